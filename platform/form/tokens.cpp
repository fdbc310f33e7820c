/*
 * Cuts a line into tokens in one pass from left to right, so that Font "Arial" 11px gives three,
 * the middle one marked as quoted.
 */
#include "platform/form/tokens.h"

#include "platform/form/faults.h"

std::vector<Token> tokenizeLine(const std::string& file, const std::string& line, int number)
{
    std::vector<Token> tokens;
    std::size_t i = 0;
    while (i < line.size()) {
        if (line[i] == ' ') {
            ++i;
        } else if (line[i] == '"') {
            // The next quote always closes the text, as there is no escape; "" gives an empty
            // quoted token.
            const std::size_t close = line.find('"', i + 1);
            if (close == std::string::npos)
                throw FormError(file, number, line.substr(i), "unterminated text");
            tokens.push_back({line.substr(i + 1, close - i - 1), true, number});
            i = close + 1;
        } else {
            // A quote ends a word even without a space before it.
            std::size_t end = line.find_first_of(" \"", i);
            if (end == std::string::npos)
                end = line.size();
            tokens.push_back({line.substr(i, end - i), false, number});
            i = end;
        }
    }
    return tokens;
}
