#pragma once

#include <functional>

class QAccessibleEvent;

// Where the pictures with cells meet assistive tools: whether one listens, and the one way their
// events go out.

// Whether an assistive tool listens: Qt's bridge is active, or a listener stands in for one.
bool assistiveToolListens();
// Where no bridge runs, as in a headless test, takes the events that a tool would get; an empty
// listener gives them back to Qt. A listener that starts is a tool that starts to listen:
// whenAStandInStarts hears of it.
void standInForAnAssistiveTool(std::function<void(QAccessibleEvent*)> listener);
void whenAStandInStarts(std::function<void()> started);

// Every event that a tool gets of the pictures.
void tellAssistiveTools(QAccessibleEvent* event);
