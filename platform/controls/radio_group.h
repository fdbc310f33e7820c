#pragma once

#include "platform/controls/control.h"

#include <QGroupBox>

// A captioned frame; radio buttons inside it may belong to it or to its parent.
class TRadioGroup : public QGroupBox, public TControl {
public:
    explicit TRadioGroup(QWidget* parent = nullptr);

    void setProperty(PropertyReader& r) override;
    bool insertChild(TComponent* child) override;
};
