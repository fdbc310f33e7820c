#pragma once

// What a player who hears the board rather than sees it is told, in the game's words: a press,
// and a glance along the lines through the cursor's cell.

#include "vornel/cells.h"

#include <string>

// What a press did to a cell that held these marks before it: placed, placed over the other's
// mark, or placed again over the mover's own with the move used; then the five that it made, or
// whose turn it is now, unless five, the five it made in words, says that. Asked once the mark is
// in the cell, before the turn passes.
std::string pressSaid(bool circle, bool hadCircle, bool hadCross, const std::string& five);

// What R, C, D or L say (TImage::Glance), the cursor's cell given from 1: "row 3: kruzok 1,
// krizik 3", "row 3 empty", the two diagonals, "last move kruzok at row 3, column 4", on the
// board as it stands at moveNumber with its last press on lastRow and lastCol (0 before the first).
std::string glanceSaid(const Board& cells, int moveNumber, int lastRow, int lastCol, int glance,
                       int row, int col);
