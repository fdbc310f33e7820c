#pragma once

#include "platform/controls.h"
#include "platform/form.h"
#include "platform/menus.h"

#include <cstdint>

class TForm1 : public TForm {
public:
    TImage* Image1 = nullptr;
    TMainMenu* MainMenu1 = nullptr;
    TMenuItem* hra1 = nullptr;
    TMenuItem* start1 = nullptr;
    TMenuItem* koniec1 = nullptr;
    TLabel* Label1 = nullptr;

    void FormCreate(TObject* Sender);
    void mreza();
    void Image1MouseDown(TObject* Sender, TMouseButton Button, TShiftState Shift, int X, int Y);
    // Announces a five of code, 1 ("O") or 2 ("X"), anywhere on the board; play goes on.
    void kontrola(std::int32_t code);
    void koniec1Click(TObject* Sender);
    void start1Click(TObject* Sender);

protected:
    void Publish(TPublished& p) override;
};

extern TForm1* Form1;
extern TCanvas* canvas;
extern bool oToMove;
extern std::int32_t board[10][10]; // [column][row]: 0 empty, 1 "O", 2 "X"
extern int lastRow;                // the cell of the last letter placed, from 1; 0 before the first
extern int lastCol;

// Whether code has five in a line anywhere on the board.
bool fiveOf(std::int32_t code);
