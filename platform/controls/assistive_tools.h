#pragma once

#include <functional>

class QAccessibleEvent;

// Where the pictures with cells meet assistive tools: whether one listens, the one way their
// events go out, and what the application installs for them.

// Whether an assistive tool listens: Qt's bridge is active, or a listener stands in for one.
bool assistiveToolListens();
// Where no bridge runs, as in a headless test, takes the events that a tool would get; an empty
// listener gives them back to Qt.
void standInForAnAssistiveTool(std::function<void(QAccessibleEvent*)> listener);

// Every event that a tool gets of the pictures.
void tellAssistiveTools(QAccessibleEvent* event);

// Makes the interfaces of pictures with cells, each with an announcer of its own from the moment
// a tool first asks for it.
void installImageAccessibility();
