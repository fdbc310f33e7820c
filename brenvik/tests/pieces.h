#pragma once

// The falling piece set by hand for the tests, and the reader's clock moved by hand.

#include "brenvik/main_form.h"
#include "platform/runtime.h"

#include <cstdint>

// The reader's clock; far from 0, where nothing told can still be unheard.
inline std::int64_t now = 0;

inline std::int64_t handClock()
{
    return now;
}

// A piece already told by its name, and heard.
inline void place(int p, int r, int x, int y)
{
    piece = p;
    rotation = r;
    posX = x;
    posY = y;
    pieceHeardBy = now;
}

// A seed after which the next piece drawn is the one wanted.
inline void nextPieceWillBe(int wanted)
{
    for (std::uint32_t seed = 1;; ++seed) {
        RandSeed = seed;
        if (Random(7) + 1 == wanted) {
            RandSeed = seed;
            return;
        }
    }
}
