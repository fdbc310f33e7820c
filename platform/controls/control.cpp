/*
 * Carries properties read from a form description over to the Qt widget behind a control. A
 * subclass tries its own keys first and hands the rest to setProperty here, which hands what it
 * doesn't know to TComponent.
 */
#include "platform/controls/control.h"

#include "platform/qt_conversions.h"

TControl::TControl(QWidget* widget) : m_widget(widget) {}

void TControl::applyFont(const TFont& font)
{
    m_widget->setFont(toQFont(font));
    QPalette palette = m_widget->palette();
    // Roles outside textRoles() keep the colours they had.
    for (QPalette::ColorRole role : textRoles())
        palette.setColor(role, toQColor(font.Color));
    m_widget->setPalette(palette);
}

std::vector<QPalette::ColorRole> TControl::textRoles() const
{
    return {QPalette::WindowText, QPalette::ButtonText, QPalette::Text};
}

void TControl::setProperty(PropertyReader& r)
{
    const std::string& key = r.key().text;
    // Each key changes one side of this copy: moveLeft keeps the width and setWidth the left edge,
    // so Left 10 and Width 50 give the same rectangle in either order.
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
        applyFont(r.font(TFont{}));
    else if (key == "AccessibleName")
        m_widget->setAccessibleName(QString::fromStdString(r.words()));
    else if (key == "AccessibleDescription")
        m_widget->setAccessibleDescription(QString::fromStdString(r.words()));
    else
        TComponent::setProperty(r);
    if (g != m_widget->geometry())
        m_widget->setGeometry(g);
}

void TControl::SetAccessibleDescription(const std::string& text)
{
    m_widget->setAccessibleDescription(QString::fromStdString(text));
}
