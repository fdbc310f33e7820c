#include "vornel/words.h"

#include "platform/controls/board_lines.h"
#include "platform/controls/image.h"
#include "platform/runtime.h"
#include "platform/translation.h"

namespace {

const char* playerName(bool circle)
{
    return circle ? "kruzok" : "krizik";
}

// The marks in a cell, both from 1; empty where there are none. The marks are the game's own
// words, the same in every language.
std::string marksIn(const Board& cells, int row, int col)
{
    const Cell& c = cells[row - 1][col - 1];
    //: both marks in one cell, as a line read by R, C or D lists them
    if (c.hasCircle && c.hasCross)
        return translate("Vornel", "kruzok and krizik");
    return c.hasCircle ? "kruzok" : c.hasCross ? "krizik" : "";
}

std::string lastMoveSaid(int moveNumber, int lastRow, int lastCol)
{
    //: what L says before the first move
    if (lastRow == 0)
        return translate("Vornel", "no move yet");
    // The move before the one to come; the first was a circle's.
    //: what L says: %1 is the mark of the last move, kruzok or krizik, then its row and column
    return fillIn(translate("Vornel", "last move %1 at row %2, column %3"),
                  {playerName(moveNumber % 2 == 0), IntToStr(lastRow), IntToStr(lastCol)});
}

} // namespace

std::string pressSaid(bool circle, bool hadCircle, bool hadCross, const std::string& five)
{
    const bool again = circle ? hadCircle : hadCross;
    const bool over = circle ? hadCross : hadCircle;
    std::string next = five;
    //: whose turn it is; %1 is the mark as the game names it, kruzok or krizik
    if (next.empty())
        next = fillIn(translate("Vornel", "%1 to move"), {playerName(!circle)});
    //: a press on a cell that already holds the mover's mark: the move is spent all the same; %1
    //: is the mark, %2 whose turn it is now
    if (again)
        return fillIn(translate("Vornel", "%1 again, the move used, %2"),
                      {playerName(circle), next});
    //: a mark drawn over the other player's; %1 is that other mark, %2 whose turn it is now
    if (over)
        return fillIn(translate("Vornel", "over %1, %2"), {playerName(!circle), next});
    return next;
}

std::string glanceSaid(const Board& cells, int moveNumber, int lastRow, int lastCol, int glance,
                       int row, int col)
{
    if (glance == TImage::glLastMove)
        return lastMoveSaid(moveNumber, lastRow, lastCol);
    return linesSaid(glance, row, col, 10, 10,
                     [&cells](int r, int c) { return marksIn(cells, r, c); });
}
