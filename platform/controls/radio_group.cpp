/*
 * Builds a captioned frame that keeps out of the focus order and takes in described child
 * controls.
 */
#include "platform/controls/radio_group.h"

TRadioGroup::TRadioGroup(QWidget* parent) : QGroupBox(parent), TControl(this)
{
    setFocusPolicy(Qt::NoFocus);
}

void TRadioGroup::setProperty(PropertyReader& r)
{
    if (r.key().text == "Caption")
        setTitle(QString::fromStdString(r.string()));
    else
        TControl::setProperty(r);
}

bool TRadioGroup::insertChild(TComponent* child)
{
    // A component that is no control is refused, its parent unchanged.
    auto* control = dynamic_cast<TControl*>(child);
    if (!control)
        return false;
    control->widget()->setParent(this);
    return true;
}
