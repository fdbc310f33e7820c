#pragma once

// The pieces and the well as plain values, below the form that holds the game's own and the
// words that describe any: both read them, neither through the other.

#include <cstdint>

// Seven pieces in four rotations, 4 x 4 cells each; every index counts from 1.
struct ShapeTable {
    std::int32_t cells[7][4][4][4]; // [piece][rotation][row][column]

    constexpr std::int32_t operator()(int p, int r, int row, int col) const
    {
        return cells[p - 1][r - 1][row - 1][col - 1];
    }
};

// The well, columns 1..10 by rows 1..20, inside a border three cells deep on the left, the right
// and the bottom: columns -2..13, rows 1..23.
struct Well {
    std::int32_t cells[16][23]; // one column's cells together

    std::int32_t& operator()(int col, int row) { return cells[col + 2][row - 1]; }
    std::int32_t operator()(int col, int row) const { return cells[col + 2][row - 1]; }
};

extern const ShapeTable shapes;

// Whether piece p in rotation r, its box's top-left cell on column x and row y, covers no filled
// cell of the well. Only cells that hold 1 on both sides collide, so the border stops a piece like
// a filled cell and the empty corners of a box may hang over it.
bool fitsIn(const Well& well, std::int32_t p, std::int32_t r, std::int32_t x, std::int32_t y);
