#include "brenvik/words.h"

#include <algorithm>

std::string shapeName(std::int32_t p)
{
    static const char* const names[] = {"J", "square", "T", "bar", "L", "S", "Z"};
    return names[p - 1];
}

std::string columnsWords(std::int32_t p, std::int32_t r, std::int32_t x)
{
    int first = 4, last = 1;
    for (int i = 1; i <= 4; ++i)
        for (int j = 1; j <= 4; ++j)
            if (shapes(p, r, j, i) == 1) {
                first = std::min(first, i);
                last = std::max(last, i);
            }
    std::string words = first == last ? "column " : "columns ";
    words += std::to_string(x + first - 1);
    if (first != last)
        words += " to " + std::to_string(x + last - 1);
    return words;
}

int fallDepth(const Well& well, const PiecePlace& at)
{
    int rows = 0;
    while (fitsIn(well, at.piece, at.rotation, at.x, at.y + rows + 1))
        ++rows;
    return rows;
}

std::string depthWords(int rows)
{
    if (rows == 0)
        return "landed";
    std::string words = "falls ";
    words += std::to_string(rows);
    return words;
}

std::array<int, 10> heights(const Well& well)
{
    std::array<int, 10> h{};
    for (int s = 1; s <= 10; ++s)
        for (int t = 20; t >= 1; --t)
            if (well(s, t) != 0)
                h[std::size_t(s - 1)] = 21 - t;
    return h;
}

std::string pieceWords(const Well& well, const PiecePlace& at)
{
    return shapeName(at.piece) + ", " + placeWords(well, at);
}

std::string placeWords(const Well& well, const PiecePlace& at)
{
    return columnsWords(at.piece, at.rotation, at.x) + ", " + depthWords(fallDepth(well, at));
}

std::string landingWords(const Well& well, int rowsGone)
{
    std::string words = "locked";
    if (rowsGone > 0) {
        words += ", ";
        words += std::to_string(rowsGone);
        words += rowsGone == 1 ? " row gone" : " rows gone";
    }
    words += ", heights";
    for (int h : heights(well)) {
        words += ' ';
        words += std::to_string(h);
    }
    return words;
}
