#pragma once

#include "platform/form/component.h"

#include <QPalette>
#include <QWidget>
#include <limits>
#include <string>
#include <vector>

// What every visible control shares: its place and size in its parent, its font, its tab order.
class TControl : public TComponent {
public:
    QWidget* widget() const { return m_widget; }
    int tabOrder() const { return m_tabOrder; }
    // After any scaling of the form.
    int Width() const { return m_widget->width(); }
    int Height() const { return m_widget->height(); }

    void setProperty(PropertyReader& r) override;
    // What assistive tools read of the control beyond its name; a screen reader reads a change
    // of the focused control's.
    void SetAccessibleDescription(const std::string& text);

protected:
    explicit TControl(QWidget* widget);
    void applyFont(const TFont& font);
    // The palette roles that take the font's colour: those of the control's own text.
    virtual std::vector<QPalette::ColorRole> textRoles() const;

private:
    QWidget* m_widget;
    int m_tabOrder = std::numeric_limits<int>::max(); // unset: after the others, as created
};
