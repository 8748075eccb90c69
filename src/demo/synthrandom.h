#pragma once
// The practice's fixed generator (SplitMix64), the same on every platform. Each
// kind of rows draws from a stream of its own, so that rows added later never
// change the rows drawn before them.
#include <QtGlobal>

namespace synth {

class Stream {
public:
    explicit Stream(quint64 seed) : s_(seed) {}
    quint64 next()
    {
        quint64 z = (s_ += 0x9E3779B97F4A7C15ULL);
        z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ULL;
        z = (z ^ (z >> 27)) * 0x94D049BB133111EBULL;
        return z ^ (z >> 31);
    }
    int below(int n) { return int(next() % quint64(n)); }
    bool chance(int percent) { return below(100) < percent; }
    // One in n.
    bool oneIn(int n) { return below(n) == 0; }

private:
    quint64 s_;
};

}  // namespace synth
