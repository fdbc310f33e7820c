#pragma once

#include <functional>

// Destroys the forms without close events and ends the process; never returns.
[[noreturn]] void Halt(int exitCode = 0);

// How Halt ends the process once the forms are gone. A test may put a function here that records
// the exit code and throws, to leave the handler.
extern std::function<void(int exitCode)> haltProcess;
