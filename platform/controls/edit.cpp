/*
 * Passes text between Qt's QString and the program's UTF-8 strings.
 */
#include "platform/controls/edit.h"

// QLineEdit is built before TControl, which keeps a pointer to it.
TEdit::TEdit(QWidget* parent) : QLineEdit(parent), TControl(this) {}

std::string TEdit::Text() const
{
    return text().toStdString();
}

void TEdit::SetText(const std::string& text)
{
    setText(QString::fromStdString(text));
}

void TEdit::setProperty(PropertyReader& r)
{
    if (r.key().text == "Text")
        SetText(r.string());
    else
        TControl::setProperty(r);
}
