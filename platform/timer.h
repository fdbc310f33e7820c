#pragma once

#include "platform/form/component.h"

#include <QTimer>

// Ticks through the message loop, one handler at a time; 1000 ms and running unless told otherwise.
class TTimer : public QTimer, public TComponent {
public:
    TTimer();

    TNotifyEvent OnTimer;

    bool Enabled() const { return m_enabled; }
    void SetEnabled(bool enabled);
    void SetInterval(int ms);

    void setProperty(PropertyReader& r) override;
    void loaded() override;

private:
    void apply();

    bool m_enabled = true;
    bool m_loaded = false;
};
