#include "platform/controls/assistive_tools.h"

#include "platform/controls/image.h"
#include "platform/controls/image_accessible.h"
#include "platform/controls/image_announcer.h"

#include <QAccessible>
#include <QApplication>
#include <QPointer>
#include <QTimer>
#include <QWindow>
#include <utility>

namespace {

std::function<void(QAccessibleEvent*)>& standIn()
{
    static std::function<void(QAccessibleEvent*)> listener;
    return listener;
}

#if QT_VERSION >= QT_VERSION_CHECK(6, 8, 0)
void handOnToTheStandIn(QAccessibleEvent* event)
{
    if (standIn())
        standIn()(event);
}
#endif

QAccessibleInterface* accessibleImage(const QString&, QObject* object)
{
    auto* image = dynamic_cast<TImage*>(object);
    if (!image)
        return nullptr;
    // The table may be made anew; what was told of the picture stays.
    if (!image->findChild<ImageAnnouncer*>(QString(), Qt::FindDirectChildrenOnly))
        new ImageAnnouncer(image);
    return new ImageAccessible(image);
}

// Watched for the whole program, since a reader may not have asked for the picture yet when its
// window comes to the front.
void tellAStandInOfTheFocus(QWindow* window)
{
    if (!window || !assistiveToolListens())
        return;
    for (QWidget* widget : QApplication::topLevelWidgets()) {
        if (widget->windowHandle() != window)
            continue;
        for (QWidget* child : widget->findChildren<QWidget*>()) {
            auto* image = dynamic_cast<TImage*>(child);
            if (!image || !standsForTheFocus(image))
                continue;
            // After the window's own news, which the tool hears first.
            QPointer<TImage> target = image;
            QTimer::singleShot(0, image, [target] {
                if (!target || !standsForTheFocus(target))
                    return;
                QAccessibleEvent focused(target, QAccessible::Focus);
                tellAssistiveTools(&focused);
            });
        }
    }
}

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
    for (ImageAnnouncer* announcer : ImageAnnouncer::announcers())
        announcer->toolStartedListening();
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

void installImageAccessibility()
{
    static const bool installed = (QAccessible::installFactory(accessibleImage),
                                   ImageAnnouncer::watchTheBoxesThatPressesOpen(), true);
    (void)installed;
    static const QMetaObject::Connection watched =
        QObject::connect(qGuiApp, &QGuiApplication::focusWindowChanged, tellAStandInOfTheFocus);
    (void)watched;
}
