#pragma once

#include <QtGlobal>

class QString;

// Makes sure that what the program has answered assistive tools has left it: a command such as
// "koniec" pressed through the accessibility bus ends the program right after its reply.
void sendPendingAccessibilityReplies();

// Whether a toolkit message is the accessibility bridge's word on what an assistive tool asked or
// answered: an object the program has already let go (a closed box's label), a call newer tools
// make that the bridge lacks, a key the screen reader answered later than the bridge waits (a
// tenth of a second; the key goes on all the same). The tool's side of the talk, nothing wrong in
// the program.
bool tellsOfAnAssistiveToolsRequest(const char* category, const QString& text);

// The bridge holds each key from the window system until the screen reader has seen it, then
// sends it again; the second time the key is no longer the window system's, so the toolkit runs
// its shortcut pass over it once more, and a bare Alt that opened the menu bar closes it. Keeps
// a key sent again to the one shortcut pass it had.
void keepKeysToOneShortcutPass();
