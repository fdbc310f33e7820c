/*
 * Shows its caption as plain text from the top left corner and leaves every other property to
 * TControl.
 */
#include "platform/controls/label.h"

TLabel::TLabel(QWidget* parent) : QLabel(parent), TControl(this)
{
    setAlignment(Qt::AlignLeft | Qt::AlignTop);
    setTextFormat(Qt::PlainText);
}

void TLabel::setProperty(PropertyReader& r)
{
    if (r.key().text == "Caption")
        setText(QString::fromStdString(r.string()));
    else
        TControl::setProperty(r);
}
