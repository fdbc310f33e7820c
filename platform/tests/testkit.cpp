#include "platform/tests/testkit.h"

#include "platform/halt.h"

#include <QAbstractButton>
#include <QTimer>
#include <QWindow>
#include <algorithm>
#include <cmath>

// Qt Test's own entry for window-system mouse input, which takes fractional positions.
Q_GUI_EXPORT void qt_handleMouseEvent(QWindow* window, const QPointF& local, const QPointF& global,
                                      Qt::MouseButtons state, Qt::MouseButton button,
                                      QEvent::Type type, Qt::KeyboardModifiers mods, int timestamp);

void haltByThrowing()
{
    haltProcess = [](int exitCode) { throw HaltCalled{exitCode}; };
}

BoxAnswerer::BoxAnswerer(std::function<void()> whileOpen, int intervalMs)
    : m_whileOpen(std::move(whileOpen)), m_timer(new QTimer)
{
    m_timer->setInterval(intervalMs);
    QObject::connect(m_timer, &QTimer::timeout, [this] {
        auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
        if (!box || !box->isVisible())
            return;
        BoxSeen s{box->windowTitle(), box->text(), box->icon(), {}};
        for (QAbstractButton* b : box->buttons())
            s.buttons << b->text().remove('&');
        seen.push_back(s);
        if (m_whileOpen)
            m_whileOpen();
        box->button(QMessageBox::Ok)->click();
    });
    m_timer->start();
}

BoxAnswerer::~BoxAnswerer()
{
    delete m_timer;
}

void clickDevicePixel(QWidget* window, QPoint device)
{
    static int time = 0;
    const QPointF local = QPointF(device) / window->devicePixelRatioF();
    QWindow* w = window->windowHandle();
    const QPointF global = local + w->position();
    time += 1000;
    qt_handleMouseEvent(w, local, global, Qt::LeftButton, Qt::LeftButton, QEvent::MouseButtonPress,
                        {}, time);
    qt_handleMouseEvent(w, local, global, {}, Qt::LeftButton, QEvent::MouseButtonRelease, {},
                        time + 10);
}

int pictureZoom(const QWidget* image)
{
    return std::max(1, int(std::floor(image->devicePixelRatioF() + 1e-6)));
}

QPoint pictureOrigin(const QWidget* image)
{
    const QPointF corner =
        image->mapTo(image->window(), QPointF(0, 0)) * image->devicePixelRatioF();
    return {int(std::ceil(corner.x() - 1e-6)), int(std::ceil(corner.y() - 1e-6))};
}

QColor pixel(const QImage& picture, int x, int y)
{
    if (!picture.valid(x, y))
        return {};
    return picture.pixelColor(x, y);
}

int countPixels(const QImage& picture, QColor color, QRect area)
{
    if (area.isNull())
        area = picture.rect();
    area &= picture.rect();
    int n = 0;
    for (int y = area.top(); y <= area.bottom(); ++y)
        for (int x = area.left(); x <= area.right(); ++x)
            n += picture.pixelColor(x, y) == color;
    return n;
}
