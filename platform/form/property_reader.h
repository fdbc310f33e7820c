#pragma once

#include "platform/form/faults.h"
#include "platform/form/published.h"
#include "platform/form/tokens.h"
#include "platform/types.h"

#include <cstddef>
#include <string>
#include <vector>

// The values of one property, read in order; every read checks what it gets.
class PropertyReader {
public:
    PropertyReader(const std::string& file, const std::vector<Token>& tokens, std::size_t& next,
                   const TPublished& published);

    const Token& key() const { return m_key; }
    bool atEnd() const;

    int integer(Range range);
    std::string string();
    // A string of ours that a player meets, in the player's language: the program's context.
    std::string words();
    bool boolean();
    TColor color();
    TFont font(const TFont& base);
    TNotifyEvent notifyEvent();
    TMouseEvent mouseEvent();
    TKeyEvent keyEvent();
    std::string name();

    [[noreturn]] void fail(const std::string& what, const Token& at) const;
    [[noreturn]] void failKey(const std::string& what) const { fail(what, m_key); }

private:
    const Token& take(const char* expected);
    template <class E>
    E handler(const char* kind);

    const std::string& m_file;
    const std::vector<Token>& m_tokens;
    std::size_t& m_next;
    const TPublished& m_published;
    Token m_key;
};
