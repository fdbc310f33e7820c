/*
 * A push button whose click runs OnClick, if set, with the button itself as sender.
 */
#pragma once

#include "platform/controls/control.h"

#include <QPushButton>

class TButton : public QPushButton, public TControl {
public:
    explicit TButton(QWidget* parent = nullptr);

    TNotifyEvent OnClick;

    void setProperty(PropertyReader& r) override;

protected:
    void keyPressEvent(QKeyEvent* event) override;
};
