#include "vornel/main_form.h"

#include "platform/dialogs.h"
#include "platform/halt.h"
#include "platform/runtime.h"
#include "platform/translation.h"

#include <string>

namespace {

struct Direction {
    int dRow;
    int dCol;
};

constexpr Direction kRight{0, 1};
constexpr Direction kDown{1, 0};
constexpr Direction kDownRight{1, 1};
constexpr Direction kUpRight{-1, 1};

// A member pointer through an alias: clang-format 14 and later versions lay `T C::*name` out
// differently.
using CellFlag = std::uint8_t Cell::*;

// A five the scan looks for: one player's marks in one direction, and how it is struck.
struct Five {
    CellFlag flag;
    Direction direction;
    int reach; // how far the stroke runs past the centres of the two end cells, on each axis
    const char* message;
};

const char* const kCrossWins = "yess,vyhral krizik!";
const char* const kCircleWins = "yess,vyhral kruzok!";

// In the order they run at each anchor. The circles' vertical stroke reaches one pixel further.
const Five kFives[] = {
    {&Cell::hasCross, kRight, 11, kCrossWins},       {&Cell::hasCross, kDown, 11, kCrossWins},
    {&Cell::hasCross, kDownRight, 11, kCrossWins},   {&Cell::hasCross, kUpRight, 11, kCrossWins},
    {&Cell::hasCircle, kRight, 11, kCircleWins},     {&Cell::hasCircle, kDown, 12, kCircleWins},
    {&Cell::hasCircle, kDownRight, 11, kCircleWins}, {&Cell::hasCircle, kUpRight, 11, kCircleWins},
};

bool onBoard(int row, int col)
{
    return row >= 1 && row <= 10 && col >= 1 && col <= 10;
}

bool fiveFrom(int row, int col, const Five& t)
{
    const Direction d = t.direction;
    if (!onBoard(row + 4 * d.dRow, col + 4 * d.dCol))
        return false;
    for (int k = 0; k < 5; ++k)
        if (cells[row + k * d.dRow - 1][col + k * d.dCol - 1].*t.flag != 1)
            return false;
    return true;
}

// The first five of the scan, in the order it runs: the one that is struck.
bool firstFive(int& row, int& col, const Five*& found)
{
    for (row = 1; row <= 10; ++row)
        for (col = 1; col <= 10; ++col)
            for (const Five& five : kFives)
                if (fiveFrom(row, col, five)) {
                    found = &five;
                    return true;
                }
    return false;
}

} // namespace

void vyhra()
{
    int row = 0;
    int col = 0;
    const Five* t = nullptr;
    if (!firstFive(row, col, t))
        return;
    const Cell& a = cells[row - 1][col - 1];
    const Cell& f = cells[row + 4 * t->direction.dRow - 1][col + 4 * t->direction.dCol - 1];
    const int dx = t->direction.dCol * t->reach;
    const int dy = t->direction.dRow * t->reach;
    canvas->Pen.Color = clBlack;
    canvas->MoveTo(a.centerX - dx, a.centerY - dy);
    canvas->LineTo(f.centerX + dx, f.centerY + dy);
    ShowMessage(t->message);
    Halt();
}

bool struck(int cellRow, int cellCol)
{
    int row = 0;
    int col = 0;
    const Five* t = nullptr;
    if (!firstFive(row, col, t))
        return false;
    for (int k = 0; k < 5; ++k)
        if (row + k * t->direction.dRow == cellRow && col + k * t->direction.dCol == cellCol)
            return true;
    return false;
}

std::string fiveSaid()
{
    int row = 0;
    int col = 0;
    const Five* t = nullptr;
    if (!firstFive(row, col, t))
        return {};
    const int endRow = row + 4 * t->direction.dRow;
    const int endCol = col + 4 * t->direction.dCol;
    //: the five struck through, from its first cell to its last; %5 is the winner's mark as the
    //: game names it, kruzok or krizik
    return fillIn(
        translate("Vornel", "five struck from row %1, column %2 to row %3, column %4, %5 wins"),
        {IntToStr(row), IntToStr(col), IntToStr(endRow), IntToStr(endCol),
         t->flag == &Cell::hasCircle ? "kruzok" : "krizik"});
}
