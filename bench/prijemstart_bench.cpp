// The start of the main window with the duties of the day, on a synthetic practice of
// 20,000 patients and 200,000 visits and a drug table of 10,000 rows: the whole
// start with every duty due except the Monday reset (every reminder answered at
// once, a short shortage list, the resending of failed reports, the dental
// statuses), and the import of a shortage list of 2,000 lines.
//
// The practice is made once in /tmp/pelko_bench_prijemstart (or $PELKO_BENCH_PRACTICE).
#include "benchpractice.h"

#include "core/companion/requests.h"
#include "core/state/sharedstate.h"
#include "platform/clock.h"
#include "platform/paths.h"
#include "platform/textfile.h"
#include "platform/ui/dialogs.h"
#include "platform/ui/registry.h"
#include "reception/prijem.h"
#include "reception/startduties.h"
#include "reception/visitstore.h"
#include "startup/version.h"

#include <QApplication>
#include <QDir>
#include <benchmark/benchmark.h>

namespace {

const int kPatients = benchpractice::sized(20000);
const int kVisits = benchpractice::sized(200000);
constexpr int kDrugs = 10000;

using AnswerOk = benchpractice::AnswerAtOnce;

QString drugCode(int i) { return QStringLiteral("B%1").arg(i, 9, 10, QLatin1Char('0')); }

void ensurePractice()
{
    if (!benchpractice::firstUse(QStringLiteral("/tmp/pelko_bench_prijemstart"), kPatients, kVisits)) return;
    benchpractice::keepOneBlockOfEmptyRows(kVisits);
    db::Database d("Pelko.mdb");
    if (d.scalar("SELECT count(*) FROM Recepti").toInt() != kDrugs) {
        db::Transaction tx(d);
        d.exec("DELETE FROM Recepti");
        for (int i = 0; i < kDrugs; ++i)
            d.exec("INSERT INTO Recepti (Sifra, NazivLijeka) VALUES (?, ?)", {drugCode(i), QStringLiteral("Lijek %1").arg(i)});
        tx.commit();
    }
    reception::ensureVisitLinkTemplate();
}

void writeShortages(int lines)
{
    QStringList out;
    for (int i = 0; i < lines; ++i)
        out << drugCode((i * 7) % kDrugs) + QStringLiteral("Nestašica na tržištu, očekuje se %1. tjedan").arg(i % 52);
    textfile::writeLines("Defektura.txt", out, textfile::Encoding::Win1250);
}

// A Tuesday past the 4th of its month and more than 70 days after this release.
QDate dutiesDay()
{
    QDate d = reception::versionDate(QString::fromLatin1(startup::versionCaption))->addDays(71);
    while (d.dayOfWeek() != Qt::Tuesday || d.day() <= 4) d = d.addDays(1);
    return d;
}

void startUp(benchmark::State& state, bool duties)
{
    ensurePractice();
    AnswerOk answers;
    ui::setDialogs(&answers);
    reception::setDayDutiesEnabled(duties);
    paths::testing::setMainComputer(true);
    reception::dentalStatusQueueing() = [] {};
    pclock::set(QDateTime(dutiesDay(), QTime(8, 0)));
    benchpractice::timeMainWindowStartUp(state, [] {
        QFile::remove("upgstatus2.pel");
        writeShortages(20);
    });
    if (duties && (QFile::exists("Defektura.txt") || !QFile::exists("upgstatus2.pel")))
        state.SkipWithError("a duty was left out");
    state.counters["messages"] = double(answers.shown) / double(state.iterations());
    ui::destroyAllWindows();
    ui::setDialogs(nullptr);
    reception::setDayDutiesEnabled(false);
    reception::dentalStatusQueueing() = nullptr;
    pclock::reset();
}
void BM_StartUpWithEveryDuty(benchmark::State& state) { startUp(state, true); }
// The same start with the duties left out, for comparison on a busy machine.
void BM_StartUpWithoutDuties(benchmark::State& state) { startUp(state, false); }
BENCHMARK(BM_StartUpWithEveryDuty)->Unit(benchmark::kMillisecond)->Iterations(10)->Repetitions(3);
BENCHMARK(BM_StartUpWithoutDuties)->Unit(benchmark::kMillisecond)->Iterations(10)->Repetitions(3);

// The duties alone, as the start runs them after the window is shown.
void BM_DutiesAlone(benchmark::State& state)
{
    ensurePractice();
    paths::testing::setMainComputer(true);
    reception::dentalStatusQueueing() = [] {};
    pclock::set(QDateTime(dutiesDay(), QTime(8, 0)));
    for (auto _ : state) {
        state.PauseTiming();
        QFile::remove("upgstatus2.pel");
        writeShortages(20);
        state.ResumeTiming();
        benchmark::DoNotOptimize(reception::monthStartReminders(pclock::today(), "123456789", true));
        reception::importDrugShortages();
        core::resendVisitReports();
        reception::queueDentalStatusesOnce();
    }
    reception::dentalStatusQueueing() = nullptr;
    pclock::reset();
}
BENCHMARK(BM_DutiesAlone)->Unit(benchmark::kMillisecond)->Iterations(20);

void BM_ShortageImport2000(benchmark::State& state)
{
    ensurePractice();
    for (auto _ : state) {
        state.PauseTiming();
        writeShortages(2000);
        state.ResumeTiming();
        if (!reception::importDrugShortages()) state.SkipWithError("import failed");
    }
}
BENCHMARK(BM_ShortageImport2000)->Unit(benchmark::kMillisecond)->Iterations(10);

}  // namespace

int main(int argc, char** argv) { return benchpractice::runWithWindows(argc, argv); }
