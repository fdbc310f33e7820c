#pragma once

// Makes sure that what the program has answered assistive tools has left it: a command such as
// "koniec" pressed through the accessibility bus ends the program right after its reply.
void sendPendingAccessibilityReplies();
