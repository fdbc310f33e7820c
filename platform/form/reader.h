#pragma once

#include "platform/form/tokens.h"

#include <list>
#include <string>
#include <vector>

// One object of a form description: "Name: TClass", its property lines, its children.
struct FormBlock {
    Token name;
    Token className;
    std::vector<std::vector<Token>> lines;
    std::list<FormBlock> children;
};

// Reads the text of a form description: one object a block, one or more properties a line,
// two-space indentation for children, '#' for a comment line. Throws FormError.
FormBlock readFormDescription(const std::string& file, const std::string& text);
