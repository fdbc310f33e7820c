#pragma once

// Makes sure that what the program has answered assistive tools has left it: a command such as
// "koniec" pressed through the accessibility bus ends the program right after its reply.
void sendPendingAccessibilityReplies();

// Whether a toolkit message is the accessibility bridge's word on what an assistive tool asked: an
// object the program has already let go (a closed box's label), a call newer tools make that the
// bridge lacks. The tool's side of the talk, nothing wrong in the program.
bool tellsOfAnAssistiveToolsRequest(const char* category);
