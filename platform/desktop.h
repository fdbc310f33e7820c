#pragma once

#include <string>

// The program's desktop identity: the application id that its desktop entry, metainfo and icon
// are named by, and the window icon embedded in it under ":/icon".
std::string desktopId(const std::string& title);
void applyDesktopIdentity(const std::string& title);
