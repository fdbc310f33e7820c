#include "ladrim/words.h"

#include "platform/controls/board_lines.h"
#include "platform/controls/image.h"
#include "platform/runtime.h"
#include "platform/translation.h"

namespace {

// The letter in a cell, both from 1; empty where there is none.
std::string letterIn(const std::int32_t (&board)[10][10], int row, int col)
{
    const std::int32_t code = board[col - 1][row - 1];
    return code == 1 ? "O" : code == 2 ? "X" : "";
}

} // namespace

std::string pressSaid(bool placed, bool oToMove)
{
    //: whose turn it is; %1 is the player's letter, X or O
    const std::string next = fillIn(translate("Ladrim", "%1 to move"), {oToMove ? "O" : "X"});
    //: a press on a taken cell, refused; %1 is whose turn it still is
    return placed ? next : fillIn(translate("Ladrim", "taken, %1"), {next});
}

std::string glanceSaid(const std::int32_t (&board)[10][10], int lastRow, int lastCol, int glance,
                       int row, int col)
{
    if (glance != TImage::glLastMove)
        return linesSaid(glance, row, col, 10, 10,
                         [&board](int r, int c) { return letterIn(board, r, c); });
    //: what L says before the first letter is placed
    if (lastRow == 0)
        return translate("Ladrim", "no move yet");
    //: what L says: %1 is the letter of the last move, X or O, then its row and column
    return fillIn(translate("Ladrim", "last move %1 at row %2, column %3"),
                  {letterIn(board, lastRow, lastCol), IntToStr(lastRow), IntToStr(lastCol)});
}
