#include "platform/clock.h"

#include <random>
#include <vector>

namespace {
// Every local date and time the program works out asks the C library for the time
// zone. Without TZ the library looks at the zone file on disk at each of those
// calls; naming the same file once spares the thousands of look-ups a report makes,
// and the zone stays the system's own.
[[maybe_unused]] const bool zoneNamed = [] {
    if (!qEnvironmentVariableIsSet("TZ")) qputenv("TZ", ":/etc/localtime");
    return true;
}();

bool fixed = false;
QDateTime fixedAt;
std::vector<std::function<void()>>& listeners()
{
    static std::vector<std::function<void()>> l;
    return l;
}
std::mt19937_64& generator()
{
    static std::mt19937_64 g(20170830ULL);
    return g;
}
}  // namespace

namespace pclock {
QDateTime now() { return fixed ? fixedAt : QDateTime::currentDateTime(); }
void set(const QDateTime& t)
{
    fixed = true;
    fixedAt = t;
    for (auto& l : listeners()) l();
}
void advance(qint64 ms)
{
    if (!fixed) {
        fixed = true;
        fixedAt = QDateTime::currentDateTime();
    }
    fixedAt = fixedAt.addMSecs(ms);
    for (auto& l : listeners()) l();
}
void reset() { fixed = false; }
bool isSet() { return fixed; }
void onAdvance(std::function<void()> listener) { listeners().push_back(std::move(listener)); }
}  // namespace pclock

namespace prandom {
double next()
{
    // 53 random bits give a value in [0, 1) that never reaches 1.
    return double(generator()() >> 11) * (1.0 / 9007199254740992.0);
}
void restart() { generator().seed(20170830ULL); }
}  // namespace prandom
