/*
 * Turns words into milliseconds of speech and queues sayings one behind another.
 */
#include "brenvik/hearing.h"

#include <algorithm>

std::int64_t sayingTime(const std::string& words)
{
    std::int64_t count = 0;
    bool inWord = false;
    for (char c : words) {
        const bool space = c == ' ';
        count += !space && !inWord;
        inWord = !space;
    }
    // One word gives 333 ms, three give 1000.
    return count * 60'000 / 180;
}

std::int64_t Hearing::tell(const std::string& words, std::int64_t now)
{
    m_quietFrom = std::max(m_quietFrom, now) + sayingTime(words);
    return m_quietFrom;
}
