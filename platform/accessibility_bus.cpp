#include "platform/accessibility_bus.h"

#include <QAccessible>
#include <QApplication>
#include <QDBusConnection>
#include <QDBusMessage>
#include <QKeyEvent>
#include <QPointer>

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

bool tellsOfAnAssistiveToolsRequest(const char* category, const QString& text)
{
    if (category && (qstrcmp(category, "qt.accessibility.atspi") == 0 ||
                     qstrncmp(category, "qt.accessibility.atspi.", 23) == 0))
        return true;
    // Qt 6.4 says these in no category of their own.
    return text.startsWith(QLatin1String("QSpiApplication::"));
}

namespace {

class OneShortcutPass : public QObject {
public:
    explicit OneShortcutPass(QObject* parent) : QObject(parent) {}

    bool eventFilter(QObject* watched, QEvent* event) override
    {
        switch (event->type()) {
        case QEvent::KeyPress:
            // The bridge sends a key again to the window it first came to; code that sends keys
            // sends them to widgets. The shortcut pass comes before the key reaches a widget.
            m_sentAgain = watched->isWindowType() && !event->spontaneous();
            break;
        case QEvent::ShortcutOverride:
            if (event->spontaneous())
                m_sentAgain = false; // a new key from the window system
            else if (m_sentAgain) {
                // Taken by the focus, as far as shortcuts go: none runs, and the key goes on.
                event->accept();
                return true;
            }
            break;
        default:
            break;
        }
        return false;
    }

private:
    bool m_sentAgain = false;
};

} // namespace

void keepKeysToOneShortcutPass()
{
    static QPointer<OneShortcutPass> filter;
    if (!filter && qApp) {
        filter = new OneShortcutPass(qApp);
        qApp->installEventFilter(filter);
    }
}
