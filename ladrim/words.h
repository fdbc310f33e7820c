#pragma once

// What a player who hears the board rather than sees it is told, in the game's words: a press,
// and a glance along the lines through the cursor's cell.

#include <string>

// What a press did: placed, whose turn it is now; or refused, the cell taken, the turn kept.
std::string pressSaid(bool placed);

// What R, C, D or L say (TImage::Glance), the cursor's cell given from 1: "row 3: X 1, O 3",
// "row 3 empty", the two diagonals, "last move X at row 3, column 4".
std::string glanceSaid(int glance, int row, int col);
