// The start on a synthetic practice of 20,000 patients and 200,000 visits: from the
// load of the start window to its waiting password box, on a day with no step due
// (the folder preparation and the code lists included), and the compaction of the
// practice's main database.
//
// The practice is made once in /tmp/pelko_bench_start (or $PELKO_BENCH_PRACTICE).
#include "../tools/synthpractice/synthpractice.h"

#include "app/programfolder.h"
#include "core/state/sharedstate.h"
#include "platform/clock.h"
#include "platform/ui/registry.h"
#include "startup/compaction.h"
#include "startup/computersettings.h"
#include "startup/singlecopy.h"
#include "startup/start.h"
#include "startup/startsequence.h"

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
    const QString folder = qEnvironmentVariableIsSet("PELKO_BENCH_PRACTICE")
                               ? qEnvironmentVariable("PELKO_BENCH_PRACTICE")
                               : QStringLiteral("/tmp/pelko_bench_start");
    QDir().mkpath(folder);
    QDir::setCurrent(folder);
    bool have = false;
    if (QFile::exists("Pelko.mdb")) {
        db::Database d("Pelko.mdb");
        have = d.hasTable("Popis") && d.hasTable("Pelko") &&
               d.scalar("SELECT count(*) FROM Popis").toInt() == kPatients &&
               d.scalar("SELECT count(*) FROM Pelko WHERE Prezime <> ''").toInt() == kVisits;
    }
    if (!have) {
        for (const QString& f : QDir().entryList({"*.mdb"})) QFile::remove(f);
        synth::Options o;
        o.patients = kPatients;
        o.visits = kVisits;
        synth::generate(o);
    }
    // An ordinary Tuesday: no compaction, no hosts file, no message.
    pclock::set(QDateTime(QDate(2018, 3, 6), QTime(9, 0)));
    startup::testing::setComputerSettings(startup::ComputerSettings{});
    startup::testing::setVpnClientPaths({QStringLiteral("/nonexistent/vpnui")});
    startup::start::setFolderPreparation(&app::openProgramFolder);
    ready = true;
}

void BM_StartToPasswordBox(benchmark::State& state)
{
    ensurePractice();
    for (auto _ : state) {
        auto* w = ui::window<startup::start>();
        if (w->outcome() != startup::Step::GoOn || !w->isVisible())
            state.SkipWithError("the start did not reach the password box");
        state.PauseTiming();
        ui::destroyAllWindows();
        core::resetState();
        startup::testing::releaseSingleCopies();
        state.ResumeTiming();
    }
}
BENCHMARK(BM_StartToPasswordBox)->Unit(benchmark::kMillisecond)->Iterations(10);

void BM_CompactMainDatabase(benchmark::State& state)
{
    ensurePractice();
    const QDateTime at(QDate(2018, 3, 23), QTime(8, 15, 2));
    state.counters["bytes"] = double(QFileInfo("Pelko.mdb").size());
    for (auto _ : state) {
        if (startup::compactDatabase("Pelko.mdb", at) != startup::CompactionResult::Done)
            state.SkipWithError("compaction failed");
        state.PauseTiming();
        QFile::remove(startup::compactionKeptName("Pelko.mdb", at));
        state.ResumeTiming();
    }
}
BENCHMARK(BM_CompactMainDatabase)->Unit(benchmark::kMillisecond)->Iterations(3);

}  // namespace

int main(int argc, char** argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    ui::destroyAllWindows();
    benchmark::Shutdown();
    return 0;
}
