// The capitation window on an answer table of 100,000 rows (10,000 answers of ten
// periods; sixteen times as many with PELKO_BENCH_SIZE=large): one tick of its five-second timer, which finds the latest answer, binds
// the grid to its rows, lays it out and stands on the last period.
//
// The practice is made once in /tmp/pelko_bench_capitation (or $PELKO_BENCH_PRACTICE).
#include "benchpractice.h"

#include "core/companion/queue.h"
#include "insurance/infoglav.h"
#include "platform/clock.h"
#include "platform/ui/datacontrol.h"
#include "platform/ui/registry.h"
#include "platform/ui/timer.h"

#include <QApplication>
#include <benchmark/benchmark.h>

namespace {

const int kRows = benchpractice::sized(100000);

void ensurePractice()
{
    if (!benchpractice::firstUse(QStringLiteral("/tmp/pelko_bench_capitation"), 100, 100)) return;
    db::Database k(core::kovraDatabaseName);
    if (k.scalar("SELECT count(*) FROM HZZO_O_InfoGlavarina").toInt() != kRows) {
        db::Transaction tx(k);
        k.exec("DELETE FROM HZZO_O_InfoGlavarina");
        db::Statement st(k, "INSERT INTO HZZO_O_InfoGlavarina (RequestId, DatumOd, DatumDo, BrojOsiguranika, "
                            "Glavarina, Iznos) VALUES (?, ?, ?, ?, ?, ?)");
        for (int i = 0; i < kRows; ++i) {
            const QDate from = QDate(2016, 1, 1).addMonths(9 - i % 10);
            st.reset();
            st.bindAll({1000 + i / 10, from, from.addMonths(1).addDays(-1), 1400 + i % 200, 21000.0 + i % 97,
                        6000.0 + i % 13});
            st.step();
        }
        tx.commit();
    }
}

void BM_CapitationTimerTick(benchmark::State& state)
{
    ensurePractice();
    pclock::set(QDateTime(QDate(2026, 11, 12), QTime(9, 0)));
    auto* w = ui::window<insurance::infoglav>();
    w->Timer1->setEnabled(true);
    for (auto _ : state) {
        pclock::advance(5000);  // one tick of Timer1
        benchmark::DoNotOptimize(w->Data1->position());
    }
    if (w->Data1->rowCount() != 10 || w->Data1->position() != 9) state.SkipWithError("the latest answer is not shown");
    pclock::reset();
}
BENCHMARK(BM_CapitationTimerTick)->Unit(benchmark::kMillisecond);

// The window opened twenty times, its grid filled from the latest answer each time
// (the doctor's MBO is not set: the message about it is answered at once).
void BM_CapitationTwentyOpenings(benchmark::State& state)
{
    ensurePractice();
    benchpractice::AnswerAtOnce dialogs;
    ui::setDialogs(&dialogs);
    benchpractice::twentyOpenings<insurance::infoglav>(state,
                                                       [] { ui::window<insurance::infoglav>()->showWindow(); });
    ui::setDialogs(nullptr);
}
BENCHMARK(BM_CapitationTwentyOpenings)->Unit(benchmark::kMillisecond)->Iterations(1);

}  // namespace

int main(int argc, char** argv) { return benchpractice::runWithWindows(argc, argv); }
