#pragma once

// Makes the interfaces of pictures with cells, each with an announcer of its own from the moment
// a tool first asks for it, and tells a tool of a picture that stands for its window's focus.
void installImageAccessibility();
