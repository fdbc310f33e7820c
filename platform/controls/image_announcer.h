#pragma once

#include <functional>

class QAccessibleEvent;

// What assistive tools are told of the pictures with cells, as the pictures report it: the cells'
// new words, the keyboard's cursor as the focused cell, what a press did.

// Whether an assistive tool listens: Qt's bridge is active, or a listener stands in for one.
bool assistiveToolListens();
// Where no bridge runs, as in a headless test, takes the events that a tool would get; an empty
// listener gives them back to Qt.
void standInForAnAssistiveTool(std::function<void(QAccessibleEvent*)> listener);

// Makes the interfaces of pictures with cells, each with an announcer of its own from the moment
// a tool first asks for it.
void installImageAccessibility();
