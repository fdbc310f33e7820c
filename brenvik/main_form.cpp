#include "brenvik/main_form.h"

#include "brenvik/hearing.h"
#include "brenvik/words.h"
#include "platform/runtime.h"
#include "platform/translation.h"

#include <chrono>
#include <string>

namespace {

std::int64_t steadyMilliseconds()
{
    using namespace std::chrono;
    return duration_cast<milliseconds>(steady_clock::now().time_since_epoch()).count();
}

// What the reader was told and when it will have said it; a key cuts it.
Hearing hearing;

} // namespace

TForm1* Form1 = nullptr;
Well field = {};
std::int32_t piece = 0;
std::int32_t rotation = 0;
std::int32_t posX = 0;
std::int32_t posY = 0;
std::int64_t pieceHeardBy = pieceNotTold;
std::int64_t (*readerClock)() = steadyMilliseconds;

void TForm1::Publish(TPublished& p)
{
    p.Field("Image1", Image1);
    p.Field("Timer1", Timer1);
    p.Method("FormCreate", this, &TForm1::FormCreate);
    p.Method("Timer1Timer", this, &TForm1::Timer1Timer);
    p.Method("FormKeyDown", this, &TForm1::FormKeyDown);
}

bool Fits(std::int32_t p, std::int32_t r, std::int32_t x, std::int32_t y)
{
    return fitsIn(field, p, r, x, y);
}

// Redraws every cell, so nothing of the previous picture matters; the one-pixel gaps between
// the cells are never painted and stay white.
void DrawField()
{
    TCanvas* canvas = Form1->Image1->Canvas();
    for (int s = 1; s <= 10; ++s)
        for (int t = 1; t <= 20; ++t) {
            canvas->Brush.Color = field(s, t) == 0 ? clWhite : clBlue;
            canvas->Rectangle(15 * s - 14, 15 * t - 14, 15 * s, 15 * t);
        }
    canvas->Brush.Color = clRed;
    for (int i = 1; i <= 4; ++i)
        for (int j = 1; j <= 4; ++j)
            if (shapes(piece, rotation, j, i) == 1) {
                const int s = posX + i - 1;
                const int t = posY + j - 1;
                canvas->Rectangle(15 * s - 14, 15 * t - 14, 15 * s, 15 * t);
            }
}

namespace {

PiecePlace falling()
{
    return {piece, rotation, posX, posY};
}

// Words that name the falling piece: it counts as heard a second after the reader would have said
// them whole, for the reader's delay and a word of its own before them (the echo of a letter
// key); a name said twice costs less than a piece never named.
void tellPiece(const std::string& words, std::int64_t now)
{
    pieceHeardBy = hearing.tell(words, now) + 1000;
    Form1->Image1->Tell(words);
}

// What a reader says as the window opens, before the game's own words: the window's name, the
// well's name, its role and size ("table with 20 rows 10 columns", as Orca 43 to 51 say it) and
// its description.
std::string openingWords()
{
    const QString words = Form1->accessibleName() + " frame. " + Form1->Image1->accessibleName() +
                          ". table with 20 rows 10 columns. " +
                          Form1->Image1->accessibleDescription();
    return words.toStdString();
}

void newPiece()
{
    posX = 4;
    posY = 1;
    piece = Random(7) + 1;
    rotation = 1;
}

} // namespace

int removeFullRows()
{
    int gone = 0;
    for (int t = 1; t <= 20; ++t) {
        int sum = 0;
        for (int s = 1; s <= 10; ++s)
            sum += field(s, t);
        if (sum != 10)
            continue;
        for (int k = t - 1; k >= 1; --k)
            for (int s = 1; s <= 10; ++s)
                field(s, k + 1) = field(s, k);
        // Nothing lies above row 1 to move down into it.
        for (int s = 1; s <= 10; ++s)
            field(s, 1) = 0;
        ++gone;
    }
    return gone;
}

// Draws nothing: the well first appears with the first tick or key.
void TForm1::FormCreate(TObject*)
{
    for (auto& column : field.cells)
        for (std::int32_t& cell : column)
            cell = 1;
    for (int s = 1; s <= 10; ++s)
        for (int t = 1; t <= 20; ++t)
            field(s, t) = 0;
    Randomize();
    newPiece();
    hearing = {};
    pieceHeardBy = pieceNotTold;
    hearing.tell(openingWords(), readerClock());
    Image1->SetCells(20, 10, 15, 15, [](int row, int col) -> std::string {
        const int i = col - posX + 1;
        const int j = row - posY + 1;
        //: a cell of the well's table that the falling piece covers
        if (i >= 1 && i <= 4 && j >= 1 && j <= 4 && shapes(piece, rotation, j, i) == 1)
            return translate("Brenvik", "piece");
        //: a free cell of the well's table
        if (field(col, row) == 0)
            return translate("Brenvik", "empty");
        //: a cell of the well's table in the stack that landed pieces left
        return translate("Brenvik", "block");
    });
}

void TForm1::Timer1Timer(TObject*)
{
    if (Fits(piece, rotation, posX, posY + 1)) {
        ++posY;
        DrawField();
        // The first piece is named once the window's own words are heard, never over them.
        const std::int64_t now = readerClock();
        if (pieceHeardBy == pieceNotTold && now >= hearing.quietFrom())
            tellPiece(pieceWords(field, falling()), now);
        return;
    }
    for (int i = 1; i <= 4; ++i)
        for (int j = 1; j <= 4; ++j)
            field(posX + i - 1, posY + j - 1) += shapes(piece, rotation, j, i);
    const int rowsGone = removeFullRows();
    newPiece();
    // The piece that does not fit is drawn first, over the cells that block it.
    DrawField();
    const std::int64_t now = readerClock();
    if (!Fits(piece, rotation, posX, posY)) {
        Timer1->SetEnabled(false);
        //: the well's description once the game is over
        Image1->SetAccessibleDescription(
            translate("Brenvik", "The game is over: the new piece does not fit."));
        pieceHeardBy = now;
    } else {
        tellPiece(landingWords(field, falling(), rowsGone), now);
    }
}

// Down never locks: only a tick does. After the end the last piece still moves.
// A refused move or turn is told as refused, never as silence. Every key but a modifier cuts what
// the reader was saying, so a key before the piece's name was heard whole names it again.
void TForm1::FormKeyDown(TObject*, Word& Key, TShiftState)
{
    const std::int64_t now = readerClock();
    const bool cuts = Key != VK_SHIFT && Key != VK_CONTROL && Key != VK_MENU;
    const bool unheard = cuts && now < pieceHeardBy;
    if (cuts)
        hearing.cut(now);
    std::string words;
    bool names = false;
    switch (Key) {
    case VK_LEFT:
        if (Fits(piece, rotation, posX - 1, posY)) {
            --posX;
            words = placeWords(field, falling());
        } else {
            words = refusedWords();
        }
        break;
    case VK_UP:
        if (Fits(piece, rotation % 4 + 1, posX, posY)) {
            rotation = rotation % 4 + 1;
            words = pieceWords(field, falling());
            names = true;
        } else {
            words = refusedWords();
        }
        break;
    case VK_RIGHT:
        if (Fits(piece, rotation, posX + 1, posY)) {
            ++posX;
            words = placeWords(field, falling());
        } else {
            words = refusedWords();
        }
        break;
    case VK_DOWN:
        if (Fits(piece, rotation, posX, posY + 1))
            ++posY;
        words = depthWords(fallDepth(field, falling()));
        break;
    case 'S':
        words = wellWords(field, falling());
        names = true;
        break;
    default:
        break;
    }
    DrawField();
    if (unheard && !names) {
        words = words == refusedWords() ? refusedPieceWords(field, falling())
                                        : pieceWords(field, falling());
        names = true;
    }
    if (names)
        tellPiece(words, now);
    else if (!words.empty()) {
        hearing.tell(words, now);
        Image1->Tell(words);
    }
}
