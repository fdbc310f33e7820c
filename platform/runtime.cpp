#include "platform/runtime.h"

#include <chrono>

std::uint32_t RandSeed = 0;

std::string IntToStr(int value)
{
    return std::to_string(value);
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
    RandSeed = RandSeed * 1664525u + 1013904223u;
    // The high bits of the state, scaled onto the range, are the well-mixed ones.
    return int((std::uint64_t(RandSeed) * std::uint64_t(range)) >> 32);
}
