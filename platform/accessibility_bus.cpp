#include "accessibility_bus.h"

#include <QAccessible>
#include <QDBusConnection>
#include <QDBusMessage>

void sendPendingAccessibilityReplies()
{
    if (!QAccessible::isActive())
        return;
    // The toolkit's bridge talks on a connection of this name, and its replies go out from the
    // bus thread later. Messages on a connection leave in order, so once a call made now has its
    // answer, every reply before it has been written.
    QDBusConnection bus(QStringLiteral("a11y"));
    if (!bus.isConnected())
        return;
    bus.call(QDBusMessage::createMethodCall(
                 QStringLiteral("org.freedesktop.DBus"), QStringLiteral("/org/freedesktop/DBus"),
                 QStringLiteral("org.freedesktop.DBus"), QStringLiteral("GetId")),
             QDBus::Block, 2000);
}

bool tellsOfAnAssistiveToolsRequest(const char* category)
{
    return category && qstrcmp(category, "qt.accessibility.atspi") == 0;
}
