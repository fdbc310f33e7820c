/*
 * A one-line text field that the form or the program can fill.
 */
#pragma once

#include "platform/controls/control.h"

#include <QLineEdit>
#include <string>

class TEdit : public QLineEdit, public TControl {
public:
    explicit TEdit(QWidget* parent = nullptr);

    std::string Text() const;
    void SetText(const std::string& text);

    /* Hides QObject::setProperty for calls on a TEdit. */
    void setProperty(PropertyReader& r) override;
};
