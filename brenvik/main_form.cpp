#include "brenvik/main_form.h"

#include "brenvik/words.h"
#include "platform/runtime.h"

#include <string>

TForm1* Form1 = nullptr;
Well field = {};
std::int32_t piece = 0;
std::int32_t rotation = 0;
std::int32_t posX = 0;
std::int32_t posY = 0;
// Each piece is named with its landing's news; the first with the first arrow, as a tick at the
// start would cut the window's own words short.
bool pieceNamed = false;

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
    pieceNamed = false;
    Image1->SetCells(20, 10, 15, 15, [](int row, int col) -> std::string {
        const int i = col - posX + 1;
        const int j = row - posY + 1;
        if (i >= 1 && i <= 4 && j >= 1 && j <= 4 && shapes(piece, rotation, j, i) == 1)
            return "piece";
        return field(col, row) == 0 ? "empty" : "block";
    });
}

void TForm1::Timer1Timer(TObject*)
{
    if (Fits(piece, rotation, posX, posY + 1)) {
        ++posY;
        DrawField();
        return;
    }
    for (int i = 1; i <= 4; ++i)
        for (int j = 1; j <= 4; ++j)
            field(posX + i - 1, posY + j - 1) += shapes(piece, rotation, j, i);
    const int rowsGone = removeFullRows();
    newPiece();
    // The piece that does not fit is drawn first, over the cells that block it.
    DrawField();
    pieceNamed = true;
    if (!Fits(piece, rotation, posX, posY)) {
        Timer1->SetEnabled(false);
        Image1->SetAccessibleDescription("The game is over: the new piece does not fit.");
    } else {
        Image1->Tell(landingWords(field, rowsGone) + ". " + pieceWords(field, falling()));
    }
}

// Down never locks: only a tick does. After the end the last piece still moves.
// A refused move or turn is told as refused, never as silence.
void TForm1::FormKeyDown(TObject*, Word& Key, TShiftState)
{
    std::string words;
    switch (Key) {
    case VK_LEFT:
        if (Fits(piece, rotation, posX - 1, posY)) {
            --posX;
            words = placeWords(field, falling());
        } else {
            words = refusedWords;
        }
        break;
    case VK_UP:
        if (Fits(piece, rotation % 4 + 1, posX, posY)) {
            rotation = rotation % 4 + 1;
            words = pieceWords(field, falling());
        } else {
            words = refusedWords;
        }
        break;
    case VK_RIGHT:
        if (Fits(piece, rotation, posX + 1, posY)) {
            ++posX;
            words = placeWords(field, falling());
        } else {
            words = refusedWords;
        }
        break;
    case VK_DOWN:
        if (Fits(piece, rotation, posX, posY + 1))
            ++posY;
        words = depthWords(fallDepth(field, falling()));
        break;
    default:
        break;
    }
    DrawField();
    if (!words.empty() && words != refusedWords && !pieceNamed) {
        words = pieceWords(field, falling());
        pieceNamed = true;
    }
    if (!words.empty())
        Image1->Tell(words);
}
