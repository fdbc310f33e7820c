/*
 * Turns the indented text of a form description into a tree of FormBlock values. Each line is
 * split into tokens, then taken either as a header that opens a block or as a property of the
 * innermost open block; indentation alone decides the nesting. An error met on the way throws
 * FormError with the file and line number, so a caller gets a whole tree or none.
 */
#include "form_reader.h"

#include <sstream>

namespace {

std::vector<Token> tokenize(const std::string& file, const std::string& line, int number)
{
    std::vector<Token> tokens;
    std::size_t i = 0;
    while (i < line.size()) {
        if (line[i] == ' ') {
            ++i;
        } else if (line[i] == '"') {
            // Quoted text has no escapes: it runs to the very next quote, and may be empty.
            const std::size_t close = line.find('"', i + 1);
            if (close == std::string::npos)
                throw FormError(file, number, line.substr(i), "unterminated text");
            tokens.push_back({line.substr(i + 1, close - i - 1), true, number});
            i = close + 1;
        } else {
            std::size_t end = line.find_first_of(" \"", i);
            if (end == std::string::npos)
                end = line.size();
            tokens.push_back({line.substr(i, end - i), false, number});
            i = end;
        }
    }
    return tokens;
}

bool isHeader(const std::vector<Token>& tokens)
{
    return tokens.size() == 2 && !tokens[0].quoted && tokens[0].text.size() > 1 &&
           tokens[0].text.back() == ':' && !tokens[1].quoted;
}

} // namespace

FormBlock readFormDescription(const std::string& file, const std::string& text)
{
    FormBlock root;
    bool haveRoot = false;
    std::vector<std::pair<std::size_t, FormBlock*>> open; // indentation and block, innermost last
    std::istringstream in(text);
    std::string line;
    for (int number = 1; std::getline(in, line); ++number) {
        if (!line.empty() && line.back() == '\r')
            line.pop_back();
        const std::size_t indent = line.find_first_not_of(' ');
        if (indent == std::string::npos || line[indent] == '#')
            continue;
        if (line[indent] == '\t')
            throw FormError(file, number, "tab", "indent with spaces, not a");
        std::vector<Token> tokens = tokenize(file, line.substr(indent), number);
        // A line closes every block indented as far as itself or further: after headers at 0, 2
        // and 4, a line at 2 leaves only the block at 0 open.
        while (!open.empty() && open.back().first >= indent)
            open.pop_back();
        if (isHeader(tokens)) {
            FormBlock block;
            block.name = tokens[0];
            block.name.text.pop_back();
            block.className = tokens[1];
            FormBlock* placed = nullptr;
            if (open.empty()) {
                if (haveRoot || indent != 0)
                    throw FormError(file, number, block.name.text, "a second form");
                root = std::move(block);
                haveRoot = true;
                placed = &root;
            } else {
                open.back().second->children.push_back(std::move(block));
                // The pointer stays valid while it is on the stack: this vector grows only when a
                // later sibling arrives, and that line's indentation has popped this block by
                // then.
                placed = &open.back().second->children.back();
            }
            open.emplace_back(indent, placed);
        } else {
            // Blank lines were skipped and the text starts at a non-space, so there is a first
            // token to name.
            if (open.empty())
                throw FormError(file, number, tokens[0].text, "property outside any object");
            open.back().second->lines.push_back(std::move(tokens));
        }
    }
    if (!haveRoot)
        throw FormError(file, 1, file, "no form in");
    return root;
}
