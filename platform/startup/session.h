#pragma once

#include <optional>
#include <string>

// What the program needs of the desktop session before the toolkit starts, and what it learns of
// the session at the end.

// Why no display server would take the program, in the toolkit's own order of platforms: none
// there, a screen it lacks or cannot draw on, no platform named. None when one would, or when
// the platform needs none.
std::optional<std::string> displayUnavailable();

// With no session bus, keeps the toolkit's accessibility and menu code from starting one.
void avoidStartingABus();

// Whether the X server the program checked at start-up has gone, waiting up to patienceMs for
// the news; safe in a signal handler. The toolkit may see the server go a moment before the watch
// does, since a dying server closes its connections one by one: kPatienceMs covers that moment.
constexpr int kPatienceMs = 50;
bool displayServerGone(int patienceMs);

// Whether the toolkit's connection to the display server broke; only once the application is made.
bool displayConnectionLost();

// From now on, a crash or an abort once the X server has gone ends the program with this line
// and exit code 1: the toolkit does not survive every moment of its start-up without one.
void endFaultsOfALostDisplay(const std::string& line);
