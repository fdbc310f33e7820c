#include "brenvik/words.h"

#include "brenvik/main_form.h"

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

int fallDepth(std::int32_t p, std::int32_t r, std::int32_t x, std::int32_t y)
{
    int rows = 0;
    while (Fits(p, r, x, y + rows + 1))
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

std::array<int, 10> heights()
{
    std::array<int, 10> h{};
    for (int s = 1; s <= 10; ++s)
        for (int t = 20; t >= 1; --t)
            if (field(s, t) != 0)
                h[std::size_t(s - 1)] = 21 - t;
    return h;
}

std::string pieceWords()
{
    return shapeName(piece) + ", " + placeWords();
}

std::string placeWords()
{
    return columnsWords(piece, rotation, posX) + ", " +
           depthWords(fallDepth(piece, rotation, posX, posY));
}

std::string landingWords(int rowsGone)
{
    std::string words = "locked";
    if (rowsGone > 0) {
        words += ", ";
        words += std::to_string(rowsGone);
        words += rowsGone == 1 ? " row gone" : " rows gone";
    }
    words += ", heights";
    for (int h : heights()) {
        words += ' ';
        words += std::to_string(h);
    }
    return words;
}
