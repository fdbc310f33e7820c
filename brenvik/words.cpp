#include "brenvik/words.h"

#include "platform/translation.h"

#include <algorithm>
#include <initializer_list>
#include <string_view>

namespace {

// The phrase with %1, %2, ... replaced by the values in order.
std::string phrase(std::string_view pattern, std::initializer_list<std::string> values)
{
    std::string words;
    for (std::size_t i = 0; i < pattern.size(); ++i) {
        const std::size_t n = i + 1 < pattern.size() ? std::size_t(pattern[i + 1] - '1') : 0;
        if (pattern[i] == '%' && i + 1 < pattern.size() && n < values.size()) {
            words += values.begin()[n];
            ++i;
        } else {
            words += pattern[i];
        }
    }
    return words;
}

std::string number(int n)
{
    return std::to_string(n);
}

// English needs no plural beyond one; another language may, for 2 to 4 rows.
std::string rowsGoneWords(int rows)
{
    //: a landing took out one full row
    if (rows == 1)
        return translate("Brenvik", "1 row gone");
    //: a landing took out %n full rows, 2 to 4
    return translate("Brenvik", "%n rows gone", nullptr, rows);
}

} // namespace

std::string shapeName(std::int32_t p)
{
    // Each piece is named by the letter it looks like, or by what it is.
    switch (p) {
    case 1:
        //: the piece shaped as the letter J
        return translate("Brenvik", "J");
    case 2:
        //: the piece of two by two cells
        return translate("Brenvik", "square");
    case 3:
        //: the piece shaped as the letter T
        return translate("Brenvik", "T");
    case 4:
        //: the piece of four cells in a line
        return translate("Brenvik", "bar");
    case 5:
        //: the piece shaped as the letter L
        return translate("Brenvik", "L");
    case 6:
        //: the piece shaped as the letter S
        return translate("Brenvik", "S");
    default:
        //: the piece shaped as the letter Z
        return translate("Brenvik", "Z");
    }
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
    //: the one well column, 1 to 10 from the left, that an upright bar covers
    if (first == last)
        return phrase(translate("Brenvik", "column %1"), {number(x + first - 1)});
    //: the well columns, 1 to 10 from the left, that a piece covers
    return phrase(translate("Brenvik", "columns %1 to %2"),
                  {number(x + first - 1), number(x + last - 1)});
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
    //: the falling piece can fall no further
    if (rows == 0)
        return translate("Brenvik", "landed");
    //: how many rows the falling piece can still fall
    return phrase(translate("Brenvik", "falls %1"), {number(rows)});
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
    return phrase("%1, %2", {shapeName(at.piece), placeWords(well, at)});
}

std::string placeWords(const Well& well, const PiecePlace& at)
{
    return phrase("%1, %2",
                  {columnsWords(at.piece, at.rotation, at.x), depthWords(fallDepth(well, at))});
}

std::string landingWords(const Well& well, const PiecePlace& next, int rowsGone)
{
    if (rowsGone == 0)
        return pieceWords(well, next);
    return phrase("%1. %2", {pieceWords(well, next), rowsGoneWords(rowsGone)});
}

std::string wellWords(const Well& well, const PiecePlace& at)
{
    std::string columns;
    for (int h : heights(well)) {
        if (!columns.empty())
            columns += ' ';
        columns += number(h);
    }
    //: the stack's height in each well column from the left, as S says it
    return phrase("%1. %2",
                  {pieceWords(well, at), phrase(translate("Brenvik", "heights %1"), {columns})});
}

std::string refusedPieceWords(const Well& well, const PiecePlace& at)
{
    return phrase("%1, %2", {pieceWords(well, at), refusedWords()});
}

std::string refusedWords()
{
    //: a move or turn that the well does not allow
    return translate("Brenvik", "refused");
}
