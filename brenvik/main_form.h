#pragma once

#include "brenvik/well.h"
#include "platform/controls.h"
#include "platform/form.h"
#include "platform/timer.h"

#include <cstdint>
#include <limits>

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

extern TForm1* Form1;
extern Well field;
extern std::int32_t piece;
extern std::int32_t rotation;
extern std::int32_t posX; // well column under pattern column 1
extern std::int32_t posY; // well row under pattern row 1
// When the falling piece's name, told to assistive tools, is heard whole (on readerClock);
// pieceNotTold before it is told.
extern std::int64_t pieceHeardBy;
inline constexpr std::int64_t pieceNotTold = std::numeric_limits<std::int64_t>::max();
// Milliseconds on a steady clock, for what a reader has said by when; tests set their own.
extern std::int64_t (*readerClock)();

// fitsIn on the game's own well.
bool Fits(std::int32_t p, std::int32_t r, std::int32_t x, std::int32_t y);
// Takes every full row out of the well, top to bottom; what lies above falls a row each time.
// Returns how many went.
int removeFullRows();
void DrawField();
