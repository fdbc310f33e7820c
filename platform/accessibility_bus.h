#pragma once

#include <QString>

// Makes sure that what the program has answered assistive tools has left it: a command such as
// "koniec" pressed through the accessibility bus ends the program right after its reply.
void sendPendingAccessibilityReplies();

// Whether a toolkit message only says that an assistive tool asked after an object the program
// has already let go (a closed box's label, say): the tool's race, nothing wrong in the program.
bool tellsOfAnAccessibleAlreadyGone(const char* category, const QString& text);
