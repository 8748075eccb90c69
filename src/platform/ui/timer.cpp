#include "platform/ui/timer.h"

#include "platform/clock.h"

#include <QSet>

namespace ui {

// Every live timer, told when a test moves the clock.
struct TimerClock {
    static QSet<Timer*>& live()
    {
        static QSet<Timer*> s;
        return s;
    }
    static void listen()
    {
        static bool listening = false;
        if (listening)
            return;
        listening = true;
        pclock::onAdvance([] {
            // A timer's handler may stop or delete other timers: test each against the
            // live set before telling it.
            const QList<Timer*> timers = live().values();
            for (Timer* t : timers)
                if (live().contains(t))
                    t->clockMoved();
        });
    }
};

Timer::Timer(QObject* parent, const QString& name) : QObject(parent)
{
    setObjectName(name);
    TimerClock::listen();
    TimerClock::live().insert(this);
    connect(&real_, &QTimer::timeout, this, [this] {
        if (!pclock::isSet())
            fire();
    });
}

Timer::~Timer() { TimerClock::live().remove(this); }

void Timer::setInterval(int ms)
{
    interval_ = qMax(0, ms);
    arm();
}

void Timer::setEnabled(bool on)
{
    if (on == enabled_)
        return;
    enabled_ = on;
    arm();
}

void Timer::restart() { arm(); }

void Timer::arm()
{
    real_.stop();
    if (!enabled_ || interval_ == 0)
        return;
    onTestClock_ = pclock::isSet();
    due_ = pclock::now().addMSecs(interval_);
    real_.start(interval_);
}

void Timer::fire()
{
    due_ = pclock::now().addMSecs(interval_);
    emit timeout();
}

void Timer::clockMoved()
{
    if (!enabled_ || interval_ == 0 || !pclock::isSet())
        return;
    const QDateTime now = pclock::now();
    // First move onto the settable clock, or the clock set back before the timer
    // was armed: count the interval from the new time.
    if (!onTestClock_ || now < due_.addMSecs(-interval_)) {
        onTestClock_ = true;
        due_ = now.addMSecs(interval_);
        return;
    }
    if (now >= due_)
        fire();
}

}  // namespace ui
