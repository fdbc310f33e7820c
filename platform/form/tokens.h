#pragma once

#include <string>
#include <vector>

// A word of a form description, or a quoted text without its quotes, and the line it stands on.
struct Token {
    std::string text;
    bool quoted = false;
    int line = 0;
};

// Splits one line of a description, its indentation gone, into words and quoted texts; a quote
// left open is a FormError.
std::vector<Token> tokenizeLine(const std::string& file, const std::string& line, int number);
