#pragma once

#include "platform/types.h"

#include <QPointF>

class QColor;
class QFont;
class QInputEvent;
class QMouseEvent;
class QWidget;

// The layer's types to Qt's, and Qt's input to the layer's: the one place where the two meet.

QColor toQColor(TColor color);
QFont toQFont(const TFont& font);

// Points at 96 dpi to a pixel character height, rounded as the forms were designed.
int pointsToPixels(int points);

// The character height in pixels that a font asks for: its Height, else its Size in points.
int characterHeight(const TFont& font);

// The shift keys held during an input event.
TShiftState shiftStateOf(const QInputEvent* event);
// The shift keys and the mouse buttons held during a press, and whether it is a double click's.
TShiftState pressShiftStateOf(const QMouseEvent* event);
TMouseButton mouseButtonOf(const QMouseEvent* event);

// The key code of a Qt key; 0 for a key without one.
Word virtualKey(int qtKey);

// Where a press lies in its window, in logical pixels, exactly. A press from the window system
// keeps its exact point as the scene position; the widget's position is rounded to a whole
// logical pixel by Qt 6.4, and by later Qt where the press travels on to the parent, so it lies
// less than a pixel from the scene position. An event made for the widget itself (Qt Test's)
// carries the widget's own position as its scene position too, whole pixels away.
QPointF exactWindowPosition(const QWidget* receiver, const QMouseEvent* event);
