#pragma once

#include <cstdint>

// One cell of the board: the marks drawn in it, and its centre in picture pixels.
struct Cell {
    std::uint8_t hasCircle;
    std::uint8_t hasCross;
    int centerX;
    int centerY;
};

using Board = Cell[10][10]; // [row - 1][col - 1]
