// The start on a synthetic practice of 20,000 patients and 200,000 visits: from the
// load of the start window to its waiting password box, on a day with no step due
// (the folder preparation and the code lists included), a keystroke in the password
// box (the practice data are read again at each one), the keystroke that opens the
// main window, and the compaction of the practice's main database.
//
// The practice is made once in /tmp/pelko_bench_start (or $PELKO_BENCH_PRACTICE).
#include "benchpractice.h"

#include "app/allschemas.h"
#include "app/programfolder.h"
#include "core/state/sharedstate.h"
#include "platform/clock.h"
#include "platform/ui/registry.h"
#include "reception/prijem.h"
#include "startup/compaction.h"
#include "startup/computersettings.h"
#include "startup/singlecopy.h"
#include "startup/start.h"
#include "startup/startsequence.h"
#include "startup/upgrades.h"

#include <QApplication>
#include <QDir>
#include <QKeyEvent>
#include <QLineEdit>
#include <benchmark/benchmark.h>

namespace {

const int kPatients = benchpractice::sized(20000);
const int kVisits = benchpractice::sized(200000);

void ensurePractice()
{
    if (!benchpractice::firstUse(QStringLiteral("/tmp/pelko_bench_start"), kPatients, kVisits)) return;
    // A practice made at the current schema has no dated upgrade due.
    if (!QFile::exists(QStringLiteral("upg300817.pel")))
        startup::recordUpgradesDone();
    // An ordinary Tuesday: no compaction, no hosts file, no message.
    pclock::set(QDateTime(QDate(2018, 3, 6), QTime(9, 0)));
    startup::testing::setComputerSettings(startup::ComputerSettings{});
    startup::testing::setVpnClientPaths({QStringLiteral("/nonexistent/vpnui")});
    startup::start::setFolderPreparation(&app::openProgramFolder);
    ui::registerWindow<reception::prijem>(QStringLiteral("prijem"));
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

// One key pressed into the password box, as the keyboard sends it.
void typeKey(QWidget* box, char c) { benchpractice::typeKey(box, QChar::fromLatin1(c)); }

void BM_PasswordKeystroke(benchmark::State& state)
{
    ensurePractice();
    auto* box = ui::window<startup::start>()->ctl<QLineEdit>(QStringLiteral("Text2"));
    for (auto _ : state) {
        // A character that no accepted password holds: compared, and no match.
        typeKey(box, 'x');
        if (state.iterations() % 16 == 15) {
            state.PauseTiming();
            box->clear();
            state.ResumeTiming();
        }
    }
    ui::destroyAllWindows();
    core::resetState();
    startup::testing::releaseSingleCopies();
}
BENCHMARK(BM_PasswordKeystroke)->Unit(benchmark::kMillisecond)->MinTime(2.0);

void BM_OpeningKeystroke(benchmark::State& state)
{
    ensurePractice();
    for (auto _ : state) {
        state.PauseTiming();
        auto* w = ui::window<startup::start>();
        auto* box = w->ctl<QLineEdit>(QStringLiteral("Text2"));
        for (char c : {'9', '0', '8', '1'})
            typeKey(box, c);
        state.ResumeTiming();
        typeKey(box, '7');  // the last key of the default password
        auto* main = ui::loadedWindow<reception::prijem>();
        if (!main || !main->isVisible())
            state.SkipWithError("the password did not open the main window");
        state.PauseTiming();
        ui::destroyAllWindows();
        core::resetState();
        startup::testing::releaseSingleCopies();
        state.ResumeTiming();
    }
}
BENCHMARK(BM_OpeningKeystroke)->Unit(benchmark::kMillisecond)->Iterations(5);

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

int main(int argc, char** argv) { return benchpractice::runWithWindows(argc, argv); }
