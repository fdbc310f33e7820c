#pragma once

// What a player has heard of what the game told, as far as the game can know it: a screen reader
// says each saying once the one before is said, at its default rate, and every key cuts all it
// still had to say (Orca 43 to 51 alike). Times are milliseconds on a steady clock.

#include <cstdint>
#include <string>

// How long a reader takes to say the words at its default rate, about 180 words a minute.
std::int64_t sayingTime(const std::string& words);

class Hearing {
public:
    // Words told at `now`, said after all told before them; returns when they are heard whole.
    std::int64_t tell(const std::string& words, std::int64_t now);
    // A key at `now`: the reader stops, and all it still had to say is lost.
    void cut(std::int64_t now) { m_quietFrom = now; }
    // When the reader has said all it was told.
    std::int64_t quietFrom() const { return m_quietFrom; }

private:
    std::int64_t m_quietFrom = 0;
};
