#pragma once

#include <functional>

class QAccessibleEvent;
class QAccessibleInterface;
class QObject;
class QString;
class TImage;

// Whether an assistive tool listens: Qt's bridge is active, or a listener stands in for one.
bool assistiveToolListens();
// Where no bridge runs, as in a headless test, takes the events that a tool would get; an empty
// listener gives them back to Qt.
void standInForAnAssistiveTool(std::function<void(QAccessibleEvent*)> listener);

// Tells a listening assistive tool of each cell whose words changed since it was last told.
void announceCellChanges(TImage* image);

// Tells a listening assistive tool where the picture's keyboard cursor now stands, when it moved
// or came to show since last told: the focused cell of the table.
void announceCursor(TImage* image);

// Makes the interfaces of pictures with cells: a table of cells, each pressable where the
// picture takes presses.
void installImageAccessibility();
