#include "platform/controls/image_accessibility.h"

#include "platform/controls/assistive_tools.h"
#include "platform/controls/image.h"
#include "platform/controls/image_accessible.h"
#include "platform/controls/image_announcer.h"

#include <QAccessible>
#include <QApplication>
#include <QPointer>
#include <QTimer>
#include <QWindow>

namespace {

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

void installImageAccessibility()
{
    static const bool installed =
        (QAccessible::installFactory(accessibleImage),
         ImageAnnouncer::watchTheBoxesThatPressesOpen(), whenAStandInStarts([] {
             for (ImageAnnouncer* announcer : ImageAnnouncer::announcers())
                 announcer->toolStartedListening();
         }),
         true);
    (void)installed;
    static const QMetaObject::Connection watched =
        QObject::connect(qGuiApp, &QGuiApplication::focusWindowChanged, tellAStandInOfTheFocus);
    (void)watched;
}
