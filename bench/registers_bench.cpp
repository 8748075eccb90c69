// The registers' period report on a practice with 20 registers and 10,000 entries
// spread over three years: the report of every register over one year.
#include "../tools/synthpractice/synthpractice.h"
#include "app/allschemas.h"

#include "platform/db/database.h"
#include "platform/format.h"
#include "procedures/registers.h"

#include <QCoreApplication>
#include <QDir>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>

namespace {

void BM_ReportOfEveryRegisterOverAYear(benchmark::State& state)
{
    QTemporaryDir dir;
    QDir::setCurrent(dir.path());
    app::declareAllTables();
    synth::Options o;
    o.patients = 20000;
    o.visits = 0;
    synth::generate(o);
    db::Database d("Pelko.mdb");
    {
        db::Transaction tx(d);
        for (int r = 1; r <= 20; ++r) d.exec("INSERT INTO Evidencije (Naziv) VALUES (?)", {QString("Evidencija %1").arg(r)});
        const QDate first(2022, 1, 1);
        for (int i = 0; i < 10000; ++i)
            d.exec("INSERT INTO Evid (Sfp, Datum, IDEvid, Napomena, Oznaka) VALUES (?, ?, ?, ?, 0)",
                   {1 + (i * 7919) % 20000, fmt::isoDate(first.addDays((i * 37) % 1095)), 1 + i % 20,
                    i % 3 ? QString() : QString("napomena %1").arg(i)});
        tx.commit();
    }
    const auto all = procedures::registers(d);
    qsizetype lines = 0;
    for (auto _ : state) {
        const QStringList report = procedures::registersReport(d, all, QDate(2023, 1, 1), QDate(2023, 12, 31));
        lines = report.size();
        benchmark::DoNotOptimize(lines);
    }
    state.counters["lines"] = double(lines);
}
BENCHMARK(BM_ReportOfEveryRegisterOverAYear)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
