#include "radio_button.h"

#include "radio_accessible.h"

#include <QAccessibleWidget>

namespace {

// Qt describes a button that is not auto-exclusive as a check box; these are radio buttons.
class RadioButtonAccessible : public QAccessibleWidget {
public:
    explicit RadioButtonAccessible(QRadioButton* button)
        : QAccessibleWidget(button, QAccessible::RadioButton)
    {
    }

    QAccessible::State state() const override
    {
        QAccessible::State s = QAccessibleWidget::state();
        s.checkable = true;
        s.checked = button()->isChecked();
        return s;
    }

    QString text(QAccessible::Text t) const override
    {
        return t == QAccessible::Name ? button()->text() : QAccessibleWidget::text(t);
    }

    QStringList actionNames() const override { return {pressAction()}; }

    void doAction(const QString& name) override
    {
        if (name == pressAction())
            button()->click();
    }

    AccessibleRelations relations(QAccessible::Relation match) const override
    {
        return QAccessibleWidget::relations(match) + radioButtonRelations(button(), match);
    }

private:
    QRadioButton* button() const { return static_cast<QRadioButton*>(widget()); }
};

QAccessibleInterface* accessibleRadioButton(const QString&, QObject* object)
{
    auto* button = dynamic_cast<TRadioButton*>(object);
    return button ? new RadioButtonAccessible(button) : nullptr;
}

} // namespace

// Qt's own exclusivity reaches into nested frames; here it stops at the parent's own children.
TRadioButton::TRadioButton(QWidget* parent) : QRadioButton(parent), TControl(this)
{
    static const bool accessible = (QAccessible::installFactory(accessibleRadioButton), true);
    (void)accessible;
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

void TRadioButton::SetProperty(PropertyReader& r)
{
    const std::string& key = r.key().text;
    if (key == "Caption")
        setText(QString::fromStdString(r.string()));
    else if (key == "Checked")
        SetChecked(r.boolean());
    else
        TControl::SetProperty(r);
}
