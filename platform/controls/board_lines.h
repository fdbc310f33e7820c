#pragma once

#include <functional>
#include <string>

// What R, C and D say on a board of rows x columns cells (TImage::Glance), from the program's
// words for the marks in each cell, both from 1, empty where there are none: the cursor's row
// ("row 3: kruzok 1, krizik 3", "row 3 empty"), its column, the same way with rows, or the two
// diagonals through it, each mark with its row and column, top first. Empty for any other glance.
std::string linesSaid(int glance, int row, int column, int rows, int columns,
                      const std::function<std::string(int row, int column)>& marks);
