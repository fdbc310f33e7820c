#pragma once

#include "platform/types.h"

#include <optional>
#include <string>

class QFont;

// The platform's own font, for what no form describes: menus and message boxes.
QFont systemFont();

// Maps each face that the forms name to the free face installed in its place.
void installFontSubstitutes();

// The text height of a face at a character height, as this system renders it.
int measuredTextHeight(const std::string& face, int pixelHeight);

// The text height that the chosen substitute of a face has at a character height at 96 dpi;
// none for a face or a height that has no recorded substitute.
std::optional<int> substituteTextHeight(const std::string& face, int pixelHeight);
