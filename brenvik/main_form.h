#pragma once

#include "platform/controls.h"
#include "platform/form.h"
#include "platform/timer.h"

#include <cstdint>

class TForm1 : public TForm {
public:
    TImage* Image1 = nullptr;
    TTimer* Timer1 = nullptr;

    void FormCreate(TObject* Sender);
    void Timer1Timer(TObject* Sender);
    void FormKeyDown(TObject* Sender, Word& Key, TShiftState Shift);

protected:
    void Publish(TPublished& p) override;
};

// Seven pieces in four rotations, 4 x 4 cells each; every index counts from 1.
struct ShapeTable {
    std::int32_t cells[7][4][4][4]; // [piece][rotation][row][column]

    constexpr std::int32_t operator()(int p, int r, int row, int col) const
    {
        return cells[p - 1][r - 1][row - 1][col - 1];
    }
};

// The well, columns 1..10 by rows 1..20, inside a border three cells deep on the left, the right
// and the bottom: columns -2..13, rows 1..23.
struct Well {
    std::int32_t cells[16][23]; // one column's cells together

    std::int32_t& operator()(int col, int row) { return cells[col + 2][row - 1]; }
    std::int32_t operator()(int col, int row) const { return cells[col + 2][row - 1]; }
};

extern TForm1* Form1;
extern const ShapeTable shapes;
extern Well field;
extern std::int32_t piece;
extern std::int32_t rotation;
extern std::int32_t posX; // well column under pattern column 1
extern std::int32_t posY; // well row under pattern row 1
extern bool pieceNamed;   // the falling piece has been told to assistive tools by its name

bool Fits(std::int32_t p, std::int32_t r, std::int32_t x, std::int32_t y);
// Takes every full row out of the well, top to bottom; what lies above falls a row each time.
// Returns how many went.
int removeFullRows();
void DrawField();
