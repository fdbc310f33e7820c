#pragma once

#include <functional>
#include <string>
#include <vector>

class QAccessibleEvent;
class QAccessibleInterface;
class QObject;
class QString;
class TImage;

// What a picture that shows a grid says of its cells to assistive tools.
struct ImageCells {
    int rows = 0;
    int columns = 0;
    int cellWidth = 0; // picture pixels, from the picture's top-left corner
    int cellHeight = 0;
    std::function<std::string(int row, int column)> describe; // both from 1
    std::function<std::string()> note; // said after a keyed press, as SetCellsNote has it
    // What each cell said when last told, row by row; empty until a tool first reads the grid.
    std::vector<std::string> said;
    // The cell last told a tool as focused, from 0; -1 while none is.
    int focusedRow = -1;
    int focusedColumn = -1;
    // The cell whose press was told last, until the focus is told again.
    int notedRow = -1;
    int notedColumn = -1;
};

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
