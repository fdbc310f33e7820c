#pragma once

#include <string>

class QApplication;

// The guard before and around the toolkit's start: makes the program's one Qt application once
// the process and the session can take it. A start the program cannot honour ends here, in one
// line that names the program and the cause, with exit code 1.
// The title is the application's own, read where a line names the program, never copied.
QApplication* startTheToolkitGuarded(const std::string& title, char* programFile);

// While the guarded application lives: where the display has gone, ends the program in one line
// with exit code 1, before the toolkit's own exit handlers tear the libraries down under it.
void endIfDisplayLost();

// The application is about to go: from here the display's loss is no longer the program's end.
void toolkitEnding();
