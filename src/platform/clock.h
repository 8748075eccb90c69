#pragma once
// The one source of "now" and of pseudo-random numbers. Tests set the clock; many
// rules depend on the weekday and the date. The random source is never seeded from
// the clock: every run draws the same sequence.
#include <QDateTime>
#include <functional>

namespace pclock {

QDateTime now();  // local date and time, to the millisecond
inline QDate today() { return now().date(); }

// Tests: fix the clock at a moment (it stands still until moved), move it on, or
// give it back to the system clock.
void set(const QDateTime& t);
void advance(qint64 ms);
void reset();
bool isSet();

// Called whenever the test clock moves, so that timers can fire (the windows layer
// listens here).
void onAdvance(std::function<void()> listener);

}  // namespace pclock

namespace prandom {
// A number at least 0 and below 1 from the process's fixed sequence.
double next();
// Restarts the sequence (tests).
void restart();
}  // namespace prandom
