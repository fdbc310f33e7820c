/*
 * A text label whose caption comes from a form description.
 */
#pragma once

#include "platform/controls/control.h"

#include <QLabel>

class TLabel : public QLabel, public TControl {
public:
    explicit TLabel(QWidget* parent = nullptr);

    void setProperty(PropertyReader& r) override;
};
