#pragma once

#include <cstdint>
#include <string>

std::string IntToStr(int value);

// One pseudo-random generator for the program, its whole state in RandSeed.
extern std::uint32_t RandSeed;

// Seeds the generator from the clock.
void Randomize();

// A whole number in 0..range-1, each equally likely; 0 when range is not positive.
int Random(int range);
