#pragma once

#include "platform/controls/control.h"

#include <QRadioButton>

// Checking one clears every other radio button of the same parent.
class TRadioButton : public QRadioButton, public TControl {
public:
    explicit TRadioButton(QWidget* parent = nullptr);

    bool Checked() const { return isChecked(); }
    void SetChecked(bool checked);

    void setProperty(PropertyReader& r) override;

protected:
    void nextCheckState() override;
    std::vector<QPalette::ColorRole> textRoles() const override;
};
