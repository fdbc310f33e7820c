#include "control.h"

#include "platform/canvas.h"

#include <QMouseEvent>
#include <cmath>

TControl::TControl(QWidget* widget) : m_widget(widget) {}

void TControl::setFont(const TFont& font)
{
    m_widget->setFont(toQFont(font));
    QPalette palette = m_widget->palette();
    for (QPalette::ColorRole role : textRoles())
        palette.setColor(role, toQColor(font.Color));
    m_widget->setPalette(palette);
}

std::vector<QPalette::ColorRole> TControl::textRoles() const
{
    return {QPalette::WindowText, QPalette::ButtonText, QPalette::Text};
}

void TControl::SetProperty(PropertyReader& r)
{
    const std::string& key = r.key().text;
    QRect g = m_widget->geometry();
    if (key == "Left")
        g.moveLeft(r.integer(kPlaces));
    else if (key == "Top")
        g.moveTop(r.integer(kPlaces));
    else if (key == "Width")
        g.setWidth(r.integer(kSizes));
    else if (key == "Height")
        g.setHeight(r.integer(kSizes));
    else if (key == "TabOrder")
        m_tabOrder = r.integer(kTabOrders);
    else if (key == "Font")
        setFont(r.font(TFont{}));
    else
        TComponent::SetProperty(r);
    if (g != m_widget->geometry())
        m_widget->setGeometry(g);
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

QPointF exactWindowPosition(const QWidget* receiver, const QMouseEvent* event)
{
    const QPointF mapped = receiver->mapTo(receiver->window(), event->position());
    const QPointF scene = event->scenePosition();
    const QPointF apart = mapped - scene;
    return std::abs(apart.x()) < 1 && std::abs(apart.y()) < 1 ? scene : mapped;
}
