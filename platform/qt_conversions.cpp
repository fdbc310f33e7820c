/*
 * Converts colours and fonts to Qt's types, and Qt's keys, buttons and positions to the layer's.
 * The functions keep no state beyond a constant key table, though the system colours depend on the
 * application's palette. Font sizes pass through characterHeight, and the state of a press builds
 * on shiftStateOf.
 */
#include "platform/qt_conversions.h"

#include <QApplication>
#include <QColor>
#include <QFont>
#include <QMouseEvent>
#include <QPalette>
#include <QWidget>
#include <cmath>
#include <cstdlib>
#include <map>

QColor toQColor(TColor color)
{
    // The two system colours are read from the palette at each call, so a result kept across a
    // theme change goes stale.
    switch (color) {
    case clBtnFace:
        return QApplication::palette().color(QPalette::Button);
    case clWindowText:
        return QApplication::palette().color(QPalette::WindowText);
    default:
        return QColor::fromRgb(color & 0xFFFFFF);
    }
}

QFont toQFont(const TFont& font)
{
    QFont result(QString::fromStdString(font.Name));
    result.setPixelSize(characterHeight(font));
    result.setBold(font.Style & fsBold);
    result.setItalic(font.Style & fsItalic);
    result.setUnderline(font.Style & fsUnderline);
    return result;
}

int pointsToPixels(int points)
{
    // A point is 1/72 inch: 8 points make 10.67 pixels and give 11, 10 points make 13.33 and give
    // 13.
    return int(std::lround(points * 96.0 / 72.0));
}

int characterHeight(const TFont& font)
{
    // The sign of Height is dropped, so -13 and 13 both give 13. Size counts only when Height is
    // 0.
    return font.Height != 0 ? std::abs(font.Height) : pointsToPixels(font.Size);
}

TShiftState shiftStateOf(const QInputEvent* event)
{
    TShiftState s = 0;
    const Qt::KeyboardModifiers m = event->modifiers();
    if (m & Qt::ShiftModifier)
        s |= ssShift;
    if (m & Qt::AltModifier)
        s |= ssAlt;
    if (m & Qt::ControlModifier)
        s |= ssCtrl;
    return s;
}

TShiftState pressShiftStateOf(const QMouseEvent* event)
{
    TShiftState shift = shiftStateOf(event);
    // During a press, buttons() already includes the button that has just gone down.
    if (event->buttons() & Qt::LeftButton)
        shift |= ssLeft;
    if (event->buttons() & Qt::RightButton)
        shift |= ssRight;
    if (event->buttons() & Qt::MiddleButton)
        shift |= ssMiddle;
    if (event->type() == QEvent::MouseButtonDblClick)
        shift |= ssDouble;
    return shift;
}

TMouseButton mouseButtonOf(const QMouseEvent* event)
{
    switch (event->button()) {
    case Qt::RightButton:
        return mbRight;
    case Qt::MiddleButton:
        return mbMiddle;
    // Any other button comes out as mbLeft too, as does an event that carries no button.
    default:
        return mbLeft;
    }
}

Word virtualKey(int qtKey)
{
    static const std::map<int, Word> keys = {
        {Qt::Key_Backspace, 8}, {Qt::Key_Return, 13},      {Qt::Key_Enter, 13},
        {Qt::Key_Shift, 16},    {Qt::Key_Control, 17},     {Qt::Key_Alt, 18},
        {Qt::Key_Pause, 19},    {Qt::Key_CapsLock, 20},    {Qt::Key_Escape, 27},
        {Qt::Key_Space, 32},    {Qt::Key_PageUp, 33},      {Qt::Key_PageDown, 34},
        {Qt::Key_End, 35},      {Qt::Key_Home, 36},        {Qt::Key_Left, VK_LEFT},
        {Qt::Key_Up, VK_UP},    {Qt::Key_Right, VK_RIGHT}, {Qt::Key_Down, VK_DOWN},
        {Qt::Key_Insert, 45},   {Qt::Key_Delete, 46},
    };
    if (auto it = keys.find(qtKey); it != keys.end())
        return it->second;
    // Qt's codes for digits and capital letters are their ASCII codes, which the virtual keys
    // share.
    if ((qtKey >= Qt::Key_0 && qtKey <= Qt::Key_9) || (qtKey >= Qt::Key_A && qtKey <= Qt::Key_Z))
        return Word(qtKey);
    // The function keys are consecutive in both sets: F5 gives 112 + 4 = 116.
    if (qtKey >= Qt::Key_F1 && qtKey <= Qt::Key_F24)
        return Word(112 + qtKey - Qt::Key_F1);
    return 0;
}

QPointF exactWindowPosition(const QWidget* receiver, const QMouseEvent* event)
{
    const QPointF mapped = receiver->mapTo(receiver->window(), event->position());
    const QPointF scene = event->scenePosition();
    const QPointF apart = mapped - scene;
    // With mapped at (100, 50), a scene point of (100.4, 49.7) is the same place unrounded and is
    // returned; one of (5, 5) is not, so mapped is.
    return std::abs(apart.x()) < 1 && std::abs(apart.y()) < 1 ? scene : mapped;
}
