#include "ladrim/words.h"

#include "ladrim/main_form.h"
#include "platform/controls/board_lines.h"
#include "platform/controls/image.h"
#include "platform/runtime.h"

namespace {

// The letter in a cell, both from 1; empty where there is none.
std::string letterIn(int row, int col)
{
    const std::int32_t code = board[col - 1][row - 1];
    return code == 1 ? "O" : code == 2 ? "X" : "";
}

} // namespace

std::string pressSaid(bool placed)
{
    const std::string next = fillIn("%1 to move", {oToMove ? "O" : "X"});
    return placed ? next : fillIn("taken, %1", {next});
}

std::string glanceSaid(int glance, int row, int col)
{
    if (glance != TImage::glLastMove)
        return linesSaid(glance, row, col, 10, 10, letterIn);
    if (lastRow == 0)
        return "no move yet";
    return fillIn("last move %1 at row %2, column %3",
                  {letterIn(lastRow, lastCol), IntToStr(lastRow), IntToStr(lastCol)});
}
