#pragma once

#include "control.h"
#include "radio_looks.h"

#include <QRadioButton>

// Checking one clears every other radio button of the same parent.
class TRadioButton : public QRadioButton, public TControl {
public:
    explicit TRadioButton(QWidget* parent = nullptr);

    bool Checked() const { return isChecked(); }
    void SetChecked(bool checked);

    void SetProperty(PropertyReader& r) override;

protected:
    void nextCheckState() override;
    void checkStateSet() override;
    void paintEvent(QPaintEvent* event) override;
    bool event(QEvent* event) override;
    std::vector<QPalette::ColorRole> textRoles() const override;

private:
    void prepareLooks();

    RadioLooks m_looks;
    // Set by a change of state that a kept backdrop lets the next paint show alone; that paint
    // clears it.
    bool m_repaintAlone = false;
};
