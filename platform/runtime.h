#pragma once

#include <cstdint>
#include <initializer_list>
#include <string>

std::string IntToStr(int value);

// A whole phrase with its values put in, %1 for the first up to %9, where the phrase puts them: a
// translated phrase may order them its own way.
std::string fillIn(const std::string& phrase, std::initializer_list<std::string> values);

// One pseudo-random generator for the program, its whole state in RandSeed.
extern std::uint32_t RandSeed;

// Seeds the generator from the clock.
void Randomize();

// A whole number in 0..range-1, each equally likely; 0 when range is not positive.
int Random(int range);
