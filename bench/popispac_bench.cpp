// The register list on a synthetic practice of 20,000 patients and 200,000 visits:
// every fixed selection with its count, the report of patients not seen since a
// day, the duplicate finder and the find by an identity number.
//
// The practice is made once in /tmp/pelko_bench_popispac (or $PELKO_BENCH_PRACTICE);
// nine patients in ten are undisputed, a few dozen share an MBO or an OIB.
#include "benchpractice.h"

#include "core/viewers/tempreport.h"
#include "patients/popispac.h"
#include "patients/registerchecks.h"
#include "patients/registerlists.h"
#include "platform/ui/registry.h"

#include <QApplication>
#include <QDir>
#include <benchmark/benchmark.h>

namespace {

constexpr int kPatients = 20000;
constexpr int kVisits = 200000;

void ensurePractice()
{
    static bool ready = false;
    if (ready) return;
    benchpractice::use(benchpractice::folder(QStringLiteral("/tmp/pelko_bench_popispac")), kPatients, kVisits);
    db::Database d("Pelko.mdb");
    d.exec("UPDATE Popis SET Neprijeporan = CASE WHEN ID % 10 = 0 THEN 0 ELSE -1 END, Privatni = (ID % 50 = 5) * -1,"
           " Umro = (ID % 97 = 3) * -1, Izbrisan = (ID % 201 = 7) * -1");
    d.exec("UPDATE Popis SET MB = (SELECT MB FROM Popis p WHERE p.ID = Popis.ID - 1) WHERE ID % 1000 = 1");
    d.exec("UPDATE Popis SET OIB = (SELECT OIB FROM Popis p WHERE p.ID = Popis.ID - 2) WHERE ID % 700 = 3");
    ready = true;
}

patients::popispac* listWindow()
{
    ensurePractice();
    return ui::window<patients::popispac>();
}

void BM_Selection(benchmark::State& state)
{
    auto* w = listWindow();
    const int row = int(state.range(0));
    for (auto _ : state) {
        w->showFixed(row);
        benchmark::DoNotOptimize(w->windowTitle());
    }
    state.SetLabel(w->windowTitle().toStdString());
}
BENCHMARK(BM_Selection)->DenseRange(1, 13)->Unit(benchmark::kMillisecond);

void BM_BirthYear(benchmark::State& state)
{
    auto* w = listWindow();
    for (auto _ : state) w->showSelection(patients::birthYearSelection(1975, "75"));
    state.SetLabel(w->windowTitle().toStdString());
}
BENCHMARK(BM_BirthYear)->Unit(benchmark::kMillisecond);

void BM_NotSeenReport(benchmark::State& state)
{
    auto* w = listWindow();
    int lines = 0;
    for (auto _ : state) {
        const QStringList report = patients::notSeenReport(w->Data1()->database(), QDate(2017, 1, 1), "01.01.17",
                                                           QDate(2018, 1, 10));
        core::writeTempReport("Temp.rtx", report);
        lines = int(report.size());
    }
    state.SetLabel(std::to_string(lines) + " lines");
}
BENCHMARK(BM_NotSeenReport)->Unit(benchmark::kMillisecond);

void BM_DuplicateFinder(benchmark::State& state)
{
    auto* w = listWindow();
    int lines = 0;
    for (auto _ : state) {
        const QStringList report = patients::duplicateReport(w->Data1()->database());
        core::writeTempReport("Temp.rtf", report);
        lines = int(report.size());
    }
    state.SetLabel(std::to_string(lines) + " lines");
}
BENCHMARK(BM_DuplicateFinder)->Unit(benchmark::kMillisecond);

void BM_FindByMbo(benchmark::State& state)
{
    auto* w = listWindow();
    w->showFixed(patients::allPatientsRow);
    const QString mbo = w->Data1()->database().scalar("SELECT MB FROM Popis WHERE ID = 15000").toString();
    for (auto _ : state) {
        w->Data1()->moveFirst();
        if (!w->Data1()->findFirst("MB = ?", {mbo})) state.SkipWithError("not found");
    }
}
BENCHMARK(BM_FindByMbo)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) { return benchpractice::runWithWindows(argc, argv); }
