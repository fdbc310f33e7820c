#include "platform/controls/assistive_tools.h"

#include <QAccessible>
#include <utility>

namespace {

std::function<void(QAccessibleEvent*)>& standIn()
{
    static std::function<void(QAccessibleEvent*)> listener;
    return listener;
}

std::function<void()>& standInStarted()
{
    static std::function<void()> started;
    return started;
}

#if QT_VERSION >= QT_VERSION_CHECK(6, 8, 0)
void handOnToTheStandIn(QAccessibleEvent* event)
{
    if (standIn())
        standIn()(event);
}
#endif

} // namespace

bool assistiveToolListens()
{
    return standIn() || QAccessible::isActive();
}

void standInForAnAssistiveTool(std::function<void(QAccessibleEvent*)> listener)
{
    standIn() = std::move(listener);
#if QT_VERSION >= QT_VERSION_CHECK(6, 8, 0)
    QAccessible::installUpdateHandler(standIn() ? handOnToTheStandIn : nullptr);
#endif
    if (standInStarted())
        standInStarted()();
}

void whenAStandInStarts(std::function<void()> started)
{
    standInStarted() = std::move(started);
}

// From Qt 6.8 on a stand-in is Qt's own update handler, which gets every event the toolkit sends;
// Qt 6.4 drops events, even to an update handler, while no bridge is active, so there the
// stand-in gets the pictures' alone.
void tellAssistiveTools(QAccessibleEvent* event)
{
#if QT_VERSION < QT_VERSION_CHECK(6, 8, 0)
    if (standIn()) {
        standIn()(event);
        return;
    }
#endif
    QAccessible::updateAccessibility(event);
}
