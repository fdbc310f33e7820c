#pragma once

#include <string>

// What the program needs of the desktop session before the toolkit starts, and what it learns of
// the session at the end.

// Why no display server would take the program, in the toolkit's own order of platforms; empty
// when one would, or when the platform needs none.
std::string displayUnavailable();

// With no session bus, keeps the toolkit's accessibility and menu code from starting one.
void avoidStartingABus();

// Whether the connection to the display server broke.
bool displayConnectionLost();
