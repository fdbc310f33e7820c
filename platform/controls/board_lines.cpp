#include "platform/controls/board_lines.h"

#include "platform/controls/image.h"
#include "platform/runtime.h"
#include "platform/translation.h"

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
            //: a mark on the row that R reads: %1 is the mark, %3 its column
            look(row, c, translate("Board", "%1 %3"));
        //: R on a row with no mark; %1 is the row
        if (found.empty())
            return fillIn(translate("Board", "row %1 empty"), {IntToStr(row)});
        //: R: the row, then its marks, each with its column
        return fillIn(translate("Board", "row %1: %2"), {IntToStr(row), listed(found)});
    case TImage::glColumn:
        for (int r = 1; r <= rows; ++r)
            //: a mark on the column that C reads: %1 is the mark, %2 its row
            look(r, column, translate("Board", "%1 %2"));
        //: C on a column with no mark; %1 is the column
        if (found.empty())
            return fillIn(translate("Board", "column %1 empty"), {IntToStr(column)});
        //: C: the column, then its marks, each with its row
        return fillIn(translate("Board", "column %1: %2"), {IntToStr(column), listed(found)});
    case TImage::glDiagonals: {
        std::string said[2];
        for (int way = 0; way < 2; ++way) {
            const int step = way == 0 ? 1 : -1; // down to the right, then down to the left
            const int back = std::min(row - 1, step > 0 ? column - 1 : columns - column);
            found.clear();
            for (int r = row - back, c = column - back * step; r <= rows && c >= 1 && c <= columns;
                 ++r, c += step)
                //: a mark on a diagonal that D reads: %1 is the mark, %2 its row, %3 its column
                look(r, c, translate("Board", "%1 at row %2 column %3"));
            //: D: the diagonal down to the right, with no mark
            const std::string rightEmpty = translate("Board", "down right empty");
            //: D: the diagonal down to the right, then its marks
            const std::string right = translate("Board", "down right: %1");
            //: D: the diagonal down to the left, with no mark
            const std::string leftEmpty = translate("Board", "down left empty");
            //: D: the diagonal down to the left, then its marks
            const std::string left = translate("Board", "down left: %1");
            said[way] = found.empty() ? (way == 0 ? rightEmpty : leftEmpty)
                                      : fillIn(way == 0 ? right : left, {listed(found)});
        }
        return fillIn("%1. %2", {said[0], said[1]});
    }
    default:
        return {};
    }
}
