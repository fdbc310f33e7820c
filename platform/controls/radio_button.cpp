#include "platform/controls/radio_button.h"

// Qt's own exclusivity reaches into nested frames; here it stops at the parent's own children.
TRadioButton::TRadioButton(QWidget* parent) : QRadioButton(parent), TControl(this)
{
    setAutoExclusive(false);
    connect(this, &QRadioButton::toggled, this, [this](bool on) {
        if (!on || !parentWidget())
            return;
        for (QObject* sibling : parentWidget()->children())
            if (auto* other = qobject_cast<QRadioButton*>(sibling); other && other != this)
                other->setChecked(false);
    });
}

void TRadioButton::SetChecked(bool checked)
{
    setChecked(checked);
}

// A click selects; it never clears.
void TRadioButton::nextCheckState()
{
    setChecked(true);
}

// The caption takes the font's colour; the circle and its dot keep the ordinary ones.
std::vector<QPalette::ColorRole> TRadioButton::textRoles() const
{
    return {QPalette::WindowText};
}

void TRadioButton::setProperty(PropertyReader& r)
{
    const std::string& key = r.key().text;
    if (key == "Caption")
        setText(QString::fromStdString(r.string()));
    else if (key == "Checked")
        SetChecked(r.boolean());
    else
        TControl::setProperty(r);
}
