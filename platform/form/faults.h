#pragma once

#include <stdexcept>
#include <string>

// A fault in a form description: the file, the line and the word it is about.
class FormError : public std::runtime_error {
public:
    FormError(std::string file, int line, std::string word, const std::string& what);
    std::string file;
    int line;
    std::string word;
};

// The bounds of a described number, both included.
struct Range {
    int min;
    int max;

    constexpr bool contains(int value) const { return value >= min && value <= max; }
};

// Beyond these a description is wrong, not large: places and sizes in pixels (scaled ones too),
// font sizes in pixels or points, text heights, tab orders, timer intervals in ms (up to a day),
// and the ratio by which a form may scale.
constexpr Range kPlaces{-10000, 10000};
constexpr Range kSizes{0, 10000};
constexpr Range kFontSizes{1, 500};
constexpr Range kTextHeights{1, 500};
constexpr Range kTabOrders{0, 10000};
constexpr Range kIntervals{0, 86'400'000};
constexpr double kMinScale = 0.5;
constexpr double kMaxScale = 8.0;
