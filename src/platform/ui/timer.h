#pragma once
// A window timer: an interval in milliseconds and an enabled switch; it fires its
// timeout signal every interval while enabled (an interval of 0 never fires).
// While the program runs on the system clock a QTimer drives it. When a test has
// set the clock (pclock::set), real time no longer counts: the timer is due when the
// settable clock has moved on by its interval, and fires at once when a test
// advances the clock past that point. A late timer fires once, not once for every
// interval missed.
#include <QObject>
#include <QDateTime>
#include <QTimer>

namespace ui {

class Timer : public QObject {
    Q_OBJECT
public:
    explicit Timer(QObject* parent = nullptr, const QString& name = {});
    ~Timer() override;

    void setInterval(int ms);
    int interval() const { return interval_; }
    void setEnabled(bool on);
    bool isEnabled() const { return enabled_; }
    // Restarts the interval from now (as setting Enabled off and on again).
    void restart();

signals:
    void timeout();

private:
    friend struct TimerClock;
    void arm();
    void fire();
    void clockMoved();

    QTimer real_;
    int interval_ = 0;
    bool enabled_ = false;
    bool onTestClock_ = false;  // the due moment below is on the settable clock
    QDateTime due_;
};

}  // namespace ui
