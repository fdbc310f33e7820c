/*
 * Formats numbers, fills phrases and draws pseudo-random numbers. The generator's state is the
 * global RandSeed, so setting it to a known value repeats a sequence.
 */
#include "platform/runtime.h"

#include <chrono>

std::uint32_t RandSeed = 0;

std::string IntToStr(int value)
{
    return std::to_string(value);
}

std::string fillIn(const std::string& phrase, std::initializer_list<std::string> values)
{
    std::string filled;
    for (std::size_t i = 0; i < phrase.size(); ++i) {
        // '1' to '9' give 0 to 8. A character below '1' wraps to a huge index, so "%0" stays as
        // written, as does "%3" when only two values are given.
        const std::size_t n = i + 1 < phrase.size() ? std::size_t(phrase[i + 1] - '1') : 9;
        if (phrase[i] != '%' || n >= 9 || n >= values.size()) {
            filled += phrase[i];
            continue;
        }
        filled += values.begin()[n];
        ++i;
    }
    return filled;
}

void Randomize()
{
    const auto now = std::chrono::system_clock::now().time_since_epoch();
    const auto ns = std::chrono::duration_cast<std::chrono::nanoseconds>(now).count();
    RandSeed = std::uint32_t(ns ^ (ns >> 32));
}

int Random(int range)
{
    if (range <= 0)
        return 0;
    // Unsigned arithmetic wraps modulo 2^32 by design. If the new state is 0x80000000, a range of
    // 6 gives 3.
    RandSeed = RandSeed * 1664525u + 1013904223u;
    // The high bits of the state, scaled onto the range, are the well-mixed ones.
    return int((std::uint64_t(RandSeed) * std::uint64_t(range)) >> 32);
}
