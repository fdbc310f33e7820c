#include "brenvik/words.h"

#include "brenvik/main_form.h"
#include "platform/runtime.h"
#include "platform/translation.h"

#include <algorithm>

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
    const std::string from = std::to_string(x + first - 1);
    if (first == last)
        //: the one well column, 1 to 10 from the left, that an upright bar covers
        return fillIn(translate("Brenvik", "column %1"), {from});
    //: the well columns, 1 to 10 from the left, that a piece covers
    return fillIn(translate("Brenvik", "columns %1 to %2"), {from, std::to_string(x + last - 1)});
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
        //: the falling piece can fall no further
        return translate("Brenvik", "landed");
    //: how many rows the falling piece can still fall
    return fillIn(translate("Brenvik", "falls %1"), {std::to_string(rows)});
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
    std::string numbers;
    for (int h : heights()) {
        if (!numbers.empty())
            numbers += ' ';
        numbers += std::to_string(h);
    }
    if (rowsGone == 0)
        //: a piece has landed; %1 is the stack's height in each column from the left
        return fillIn(translate("Brenvik", "locked, heights %1"), {numbers});
    if (rowsGone == 1)
        //: a piece has landed and took out one full row; %1 is the stack's height in each column
        return fillIn(translate("Brenvik", "locked, 1 row gone, heights %1"), {numbers});
    // English needs no plural beyond one; another language may, for 2 to 4 rows.
    //: a piece has landed and took out %n full rows, 2 to 4; %1 is the stack's height in each
    //: column from the left
    return fillIn(translate("Brenvik", "locked, %n rows gone, heights %1", nullptr, rowsGone),
                  {numbers});
}

std::string refusedWords()
{
    //: a move or turn that the well does not allow
    return translate("Brenvik", "refused");
}
