#pragma once
// A fuzz target: one input at a time, and the inputs it starts from. Built either
// for libFuzzer (clang, -DPELKO_LIBFUZZER=ON) or with fuzzmain.cpp, a deterministic
// mutation loop that runs for a number of inputs or of seconds.
#include <QByteArray>
#include <QList>
#include <cstddef>
#include <cstdint>

// Called once before the first input, and once after the last one (while the
// program's own statics still live: what the target made is undone here, not at exit).
void fuzzSetUp();
void fuzzTearDown();
void fuzzOne(const QByteArray& input);
QList<QByteArray> fuzzSeeds();

// A property the target checks; a failure ends the run with the input's bytes.
void fuzzRequire(bool condition, const char* what, const QByteArray& input);
