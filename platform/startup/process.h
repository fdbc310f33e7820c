#pragma once

#include <optional>
#include <string>

// What the program makes sure of in its own process before the toolkit starts: the standard
// streams, the resource limits, the environment values the toolkit would read, the locale and the
// runtime folder.

// Opens each closed standard stream on /dev/null, so that no connection takes its number, and
// lets a write to a stream nobody reads fail instead of killing the program.
void secureStandardStreams();

// Why a QT_* value in the environment cannot be honoured, naming the variable; none when all can.
std::optional<std::string> unusableToolkitSetting();

// Why the resource limits leave too little for the toolkit to start; none when they do not.
std::optional<std::string> tooTightLimits();

// With XDG_RUNTIME_DIR unset, the toolkit makes a folder of its own under the temporary folder,
// and says so, only to look for a file in it. While the application is made, the temporary
// folder is one where no folder can be made: the toolkit finds nothing and makes nothing.
void keepTheToolkitFromMakingARuntimeFolder();
void restoreTheTemporaryFolder();
// Whether a toolkit message only tells of that folder.
bool tellsOfTheRuntimeFolder(const char* text);

// Where the environment's locale is missing or not UTF-8, the toolkit switches to a UTF-8 one
// itself, and says so; the programs show only their own fixed texts, so this does it silently.
void preferAUtf8Locale();
