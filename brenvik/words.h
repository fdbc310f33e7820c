#pragma once

// What a player who hears the game rather than sees it is told, in the game's words, from the
// well and the piece handed over: short enough to follow a piece that falls a row a second. Each
// saying is made of whole phrases with their numbers put in, so that a phrase translates whole.

#include "brenvik/well.h"

#include <array>
#include <cstdint>
#include <string>

// A piece where it stands: which of the table, its rotation, and the well column and row under
// its box's top-left cell.
struct PiecePlace {
    std::int32_t piece;
    std::int32_t rotation;
    std::int32_t x;
    std::int32_t y;
};

// The name the piece table gives a piece: "J", "square", "T", "bar", "L", "S" or "Z".
std::string shapeName(std::int32_t p);
// The well columns, 1 to 10, that the piece covers with its box on column x: "columns 4 to 6",
// or "column 5" for an upright bar.
std::string columnsWords(std::int32_t p, std::int32_t r, std::int32_t x);
// How many rows the piece can still fall from where it stands.
int fallDepth(const Well& well, const PiecePlace& at);
// "falls 17", or "landed" where it can fall no further.
std::string depthWords(int rows);
// The height of the stack in each well column, from the floor to its highest filled cell.
std::array<int, 10> heights(const Well& well);

// The piece by its name: "T, columns 4 to 6, falls 17"; as a new one, after a turn, or whenever
// its name may not have been heard.
std::string pieceWords(const Well& well, const PiecePlace& at);
// The piece after a move: "columns 3 to 5, falls 17".
std::string placeWords(const Well& well, const PiecePlace& at);
// A landing, told as the next piece comes: that piece first, then the rows the landing took out,
// if any: "T, columns 4 to 6, falls 15. 2 rows gone".
std::string landingWords(const Well& well, const PiecePlace& next, int rowsGone);
// The well as it stands, asked for: the piece and the stack's height in each column from the
// left: "T, columns 4 to 6, falls 15. heights 0 0 1 1 2 1 0 0 0 0".
std::string wellWords(const Well& well, const PiecePlace& at);
// A move or turn the well does not allow.
std::string refusedWords();
// The same where the piece must be named too: "T, columns 4 to 6, falls 15, refused".
std::string refusedPieceWords(const Well& well, const PiecePlace& at);
