/*
 * Turns the text of a description into a tree of FormBlocks, line by line. Indentation alone
 * decides ownership: a stack of open blocks is cut back to those indented less than the current
 * line, and the innermost one left receives the line as a child or as properties. Words are split
 * by tokenizeLine; their meaning is not checked here.
 */
#include "platform/form/reader.h"

#include "platform/form/faults.h"

#include <sstream>

namespace {

bool isHeader(const std::vector<Token>& tokens)
{
    // A lone colon is no header, as it would leave an empty name.
    return tokens.size() == 2 && !tokens[0].quoted && tokens[0].text.size() > 1 &&
           tokens[0].text.back() == ':' && !tokens[1].quoted;
}

} // namespace

FormBlock readFormDescription(const std::string& file, const std::string& text)
{
    FormBlock root;
    bool haveRoot = false;
    // The pointers lead into the children lists. A std::list does not move its elements when it
    // grows, so they stay valid; in a vector they could dangle.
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
        std::vector<Token> tokens = tokenizeLine(file, line.substr(indent), number);
        // With blocks open at 0 and 2, a line at 4 belongs to the inner one, while a line at 2
        // closes it and belongs to the outer one.
        while (!open.empty() && open.back().first >= indent)
            open.pop_back();
        if (isHeader(tokens)) {
            FormBlock block;
            block.name = tokens[0];
            block.name.text.pop_back();
            block.className = tokens[1];
            FormBlock* placed = nullptr;
            if (open.empty()) {
                // No block is open before the first header, or at a later line with no
                // indentation.
                if (haveRoot || indent != 0)
                    throw FormError(file, number, block.name.text, "a second form");
                root = std::move(block);
                haveRoot = true;
                placed = &root;
            } else {
                open.back().second->children.push_back(std::move(block));
                placed = &open.back().second->children.back();
            }
            open.emplace_back(indent, placed);
        } else {
            // The line starts with a character that is not a space, so it has at least one token
            // to report.
            if (open.empty())
                throw FormError(file, number, tokens[0].text, "property outside any object");
            open.back().second->lines.push_back(std::move(tokens));
        }
    }
    if (!haveRoot)
        throw FormError(file, 1, file, "no form in");
    return root;
}
