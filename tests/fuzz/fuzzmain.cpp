// The fuzz targets' own driver where libFuzzer is not at hand: the seeds, then
// mutations of them (bytes flipped, put in, taken out, repeated; field and line
// separators put in), from a fixed random sequence, so that a run is repeatable.
//   fuzz_x [--runs N] [--seconds S]     (default: 2000 inputs)
#include "fuzztarget.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <cstdio>
#include <cstdlib>
#include <random>

void fuzzRequire(bool condition, const char* what, const QByteArray& input)
{
    if (condition) return;
    std::fprintf(stderr, "fuzz property failed: %s\ninput (hex): %s\n", what, input.toHex().constData());
    std::abort();
}

#ifndef PELKO_LIBFUZZER
namespace {
QByteArray mutate(QByteArray b, std::mt19937& r)
{
    static const char pieces[][4] = {":", "\n", "\r\n", "\0", "..", "/", "\xAE", "\xC5\xBD", "9", ".", "\x81"};
    const int steps = 1 + int(r() % 6);
    for (int s = 0; s < steps; ++s) {
        const qsizetype at = b.isEmpty() ? 0 : qsizetype(r() % quint32(b.size() + 1));
        switch (r() % 7) {
        case 0:
            if (!b.isEmpty() && at < b.size()) b[at] = char(b[at] ^ char(1 << (r() % 8)));
            break;
        case 1: b.insert(at, char(r() % 256)); break;
        case 2:
            if (!b.isEmpty()) b.remove(at, qsizetype(1 + r() % 8));
            break;
        case 3: {
            const char* p = pieces[r() % std::size(pieces)];
            b.insert(at, QByteArray(p, p[0] ? qsizetype(strlen(p)) : 1));
            break;
        }
        case 4:
            if (!b.isEmpty()) b.insert(at, b.mid(qsizetype(r() % quint32(b.size())), qsizetype(1 + r() % 64)));
            break;
        case 5: b.insert(at, QByteArray(qsizetype(1 + r() % 300), char('0' + r() % 10))); break;
        case 6:
            if (!b.isEmpty() && at < b.size()) b[at] = char(r() % 256);
            break;
        }
    }
    return b.left(200000);
}
}  // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    long runs = 2000, seconds = 0;
    for (int i = 1; i + 1 < argc; ++i) {
        if (QByteArray(argv[i]) == "--runs") runs = std::atol(argv[i + 1]);
        if (QByteArray(argv[i]) == "--seconds") seconds = std::atol(argv[i + 1]);
    }
    fuzzSetUp();
    const QList<QByteArray> seeds = fuzzSeeds();
    for (const QByteArray& s : seeds) fuzzOne(s);
    std::mt19937 random(61);
    QElapsedTimer clock;
    clock.start();
    long done = 0;
    for (; seconds > 0 ? clock.elapsed() < seconds * 1000 : done < runs; ++done) {
        QByteArray input = seeds.isEmpty() ? QByteArray() : seeds[qsizetype(random() % quint32(seeds.size()))];
        // Now and then a mutation of a mutation, reaching further from the seeds.
        for (int depth = 1 + int(random() % 3); depth > 0; --depth) input = mutate(input, random);
        fuzzOne(input);
    }
    std::printf("%ld inputs in %lld ms, all clean\n", done + long(seeds.size()), clock.elapsed());
    fuzzTearDown();
    return 0;
}
#else
extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv)
{
    static QCoreApplication* app = new QCoreApplication(*argc, *argv);
    (void)app;
    fuzzSetUp();
    return 0;
}
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    fuzzOne(QByteArray(reinterpret_cast<const char*>(data), qsizetype(size)));
    return 0;
}
#endif
