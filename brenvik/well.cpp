/*
 * Tests a piece for collision with the well.
 */
#include "brenvik/well.h"

bool fitsIn(const Well& well, std::int32_t p, std::int32_t r, std::int32_t x, std::int32_t y)
{
    // Only filled box cells index the well; these must lie within its border.
    for (int i = 1; i <= 4; ++i)
        for (int j = 1; j <= 4; ++j)
            if (shapes(p, r, j, i) == 1 && well(x + i - 1, y + j - 1) == 1)
                return false;
    return true;
}
