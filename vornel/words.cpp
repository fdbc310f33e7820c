#include "vornel/words.h"

#include "platform/controls/board_lines.h"
#include "platform/controls/image.h"
#include "platform/runtime.h"
#include "vornel/main_form.h"

namespace {

const char* playerName(bool circle)
{
    return circle ? "kruzok" : "krizik";
}

// The marks in a cell, both from 1; empty where there are none.
std::string marksIn(int row, int col)
{
    const Cell& c = cells[row - 1][col - 1];
    return c.hasCircle && c.hasCross ? "kruzok and krizik"
           : c.hasCircle             ? "kruzok"
           : c.hasCross              ? "krizik"
                                     : "";
}

std::string lastMoveSaid()
{
    if (lastRow == 0)
        return "no move yet";
    // The move before the one to come; the first was a circle's.
    return fillIn("last move %1 at row %2, column %3",
                  {playerName(moveNumber % 2 == 0), IntToStr(lastRow), IntToStr(lastCol)});
}

} // namespace

std::string pressSaid(bool circle, bool hadCircle, bool hadCross)
{
    const bool again = circle ? hadCircle : hadCross;
    const bool over = circle ? hadCross : hadCircle;
    std::string next = fiveSaid();
    if (next.empty())
        next = fillIn("%1 to move", {playerName(!circle)});
    if (again)
        return fillIn("%1 again, the move used, %2", {playerName(circle), next});
    if (over)
        return fillIn("over %1, %2", {playerName(!circle), next});
    return next;
}

std::string glanceSaid(int glance, int row, int col)
{
    if (glance == TImage::glLastMove)
        return lastMoveSaid();
    return linesSaid(glance, row, col, 10, 10, marksIn);
}
