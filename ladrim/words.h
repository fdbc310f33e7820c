#pragma once

// What a player who hears the board rather than sees it is told, in the game's words: a press,
// and a glance along the lines through the cursor's cell.

#include <cstdint>
#include <string>

// What a press did: placed, whose turn it is now; or refused, the cell taken, the turn kept.
std::string pressSaid(bool placed, bool oToMove);

// What R, C, D or L say (TImage::Glance), the cursor's cell given from 1: "row 3: X 1, O 3",
// "row 3 empty", the two diagonals, "last move X at row 3, column 4", on the board as it stands
// ([column][row]: 0 empty, 1 "O", 2 "X") with its last letter on lastRow and lastCol, from 1 (0
// before the first).
std::string glanceSaid(const std::int32_t (&board)[10][10], int lastRow, int lastCol, int glance,
                       int row, int col);
