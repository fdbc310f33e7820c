#include "testkit.h"

#include "platform/halt.h"

#include <QAbstractButton>
#include <QTimer>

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
