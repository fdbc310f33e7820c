#include "platform/controls/board_lines.h"

#include "platform/controls/image.h"
#include "platform/runtime.h"

#include <algorithm>
#include <vector>

namespace {

std::string listed(const std::vector<std::string>& items)
{
    std::string said;
    for (const std::string& item : items)
        said = said.empty() ? item : fillIn("%1, %2", {said, item});
    return said;
}

} // namespace

std::string linesSaid(int glance, int row, int column, int rows, int columns,
                      const std::function<std::string(int row, int column)>& marks)
{
    std::vector<std::string> found;
    const auto look = [&](int r, int c, const std::string& place) {
        if (std::string m = marks(r, c); !m.empty())
            found.push_back(fillIn(place, {m, IntToStr(r), IntToStr(c)}));
    };
    switch (glance) {
    case TImage::glRow:
        for (int c = 1; c <= columns; ++c)
            look(row, c, "%1 %3");
        return found.empty() ? fillIn("row %1 empty", {IntToStr(row)})
                             : fillIn("row %1: %2", {IntToStr(row), listed(found)});
    case TImage::glColumn:
        for (int r = 1; r <= rows; ++r)
            look(r, column, "%1 %2");
        return found.empty() ? fillIn("column %1 empty", {IntToStr(column)})
                             : fillIn("column %1: %2", {IntToStr(column), listed(found)});
    case TImage::glDiagonals: {
        std::string said[2];
        for (int way = 0; way < 2; ++way) {
            const int step = way == 0 ? 1 : -1; // down to the right, then down to the left
            const int back = std::min(row - 1, step > 0 ? column - 1 : columns - column);
            found.clear();
            for (int r = row - back, c = column - back * step; r <= rows && c >= 1 && c <= columns;
                 ++r, c += step)
                look(r, c, "%1 at row %2 column %3");
            said[way] = way == 0 ? (found.empty() ? std::string("down right empty")
                                                  : fillIn("down right: %1", {listed(found)}))
                                 : (found.empty() ? std::string("down left empty")
                                                  : fillIn("down left: %1", {listed(found)}));
        }
        return fillIn("%1. %2", {said[0], said[1]});
    }
    default:
        return {};
    }
}
