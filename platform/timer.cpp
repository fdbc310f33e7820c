/*
 * Runs a Qt timer from a form's Interval, Enabled and OnTimer. The setters store a value and leave
 * starting to apply(), which holds ticks back until loaded() has run.
 */
#include "platform/timer.h"

TTimer::TTimer()
{
    // Qt's coarse timers may come up to 5 % late; ticks here keep their interval.
    setTimerType(Qt::PreciseTimer);
    setInterval(1000);
    connect(this, &QTimer::timeout, this, [this] {
        if (OnTimer)
            OnTimer(this);
    });
}

void TTimer::SetEnabled(bool enabled)
{
    m_enabled = enabled;
    apply();
}

void TTimer::SetInterval(int ms)
{
    setInterval(ms);
    apply();
}

void TTimer::setProperty(PropertyReader& r)
{
    const std::string& key = r.key().text;
    if (key == "Interval")
        SetInterval(r.integer(kIntervals));
    else if (key == "Enabled")
        SetEnabled(r.boolean());
    else if (key == "OnTimer")
        OnTimer = r.notifyEvent();
    else
        TComponent::setProperty(r);
}

void TTimer::loaded()
{
    m_loaded = true;
    apply();
}

void TTimer::apply()
{
    // At interval 0 Qt would fire on every pass of the event loop, so the timer stops instead;
    // start() on a running timer begins its interval anew.
    if (m_loaded && m_enabled && interval() > 0)
        start();
    else
        stop();
}
