// The insurer's dental statuses on a practice of 10,000 patients with 20,000
// statuses (sixteen times as many with PELKO_BENCH_SIZE=large): the start-up run with nothing left to send, a run that queues 100
// statuses, and the status window opened for a patient.
#include "benchpractice.h"

#include "chart/komunikacijska.h"
#include "chart/statushzzo.h"
#include "core/companion/queue.h"
#include "core/state/sharedstate.h"
#include "platform/db/database.h"
#include "platform/ui/registry.h"

#include <QDir>
#include <QTemporaryDir>

namespace {

void practice()
{
    benchpractice::temporaryPractice(benchpractice::sized(10000), [](db::Database& d) {
        db::Transaction tx(d);
        // MB becomes the ID padded to nine digits: ID 7 gives 100000007.
        d.exec("UPDATE Popis SET MB = printf('%09d', 100000000 + ID)");
        // Every status is inserted with Komunikacijska already set, which is why the start-up run
        // finds nothing to queue.
        db::Statement st(d, "INSERT INTO StatusHZZO (IDPac, Datum, Z11, Z21, Z36, Komunikacijska) VALUES (?, ?, 'K', "
                            "'E', 'P', '2024-01-01 10:00:00')");
        for (int i = 0; i < benchpractice::sized(20000); ++i) {
            st.reset();
            // Patients cycle and dates cycle over 2,500 days: with scale 1, i = 10001 gives
            // patient 2 on 2018-01-02, so each patient gets two statuses.
            st.bindAll({1 + i % benchpractice::sized(10000), QDate(2018, 1, 1).addDays(i % 2500)});
            st.step();
        }
        tx.commit();
        core::state().practiceData[core::PracticeData::DoctorCode] = "1234567";
    });
}

void BM_StartUpRunNothingToSend(benchmark::State& state)
{
    practice();
    for (auto _ : state) {
        const int queued = chart::komunikacijska();
        if (queued != 0) state.SkipWithError("something was queued");
    }
}
BENCHMARK(BM_StartUpRunNothingToSend)->Unit(benchmark::kMillisecond);

void BM_RunQueuingHundred(benchmark::State& state)
{
    practice();
    int queued = 0;
    for (auto _ : state) {
        state.PauseTiming();
        {
            db::Database d("Pelko.mdb");
            // Outside the timing, the statuses whose ID is a multiple of 200 × scale are cleared:
            // if the IDs run from 1, that is 20,000 / 200 = 100 rows, and at large 320,000 / 3,200
            // = 100.
            d.exec("UPDATE StatusHZZO SET Komunikacijska = NULL WHERE ID % ? = 0", {200 * benchpractice::scale()});
        }
        state.ResumeTiming();
        queued = chart::komunikacijska();
    }
    state.counters["queued"] = queued;
}
// Five iterations, each with its own untimed reset of the 100 statuses.
BENCHMARK(BM_RunQueuingHundred)->Unit(benchmark::kMillisecond)->Iterations(5);

void BM_WindowOpenedForAPatient(benchmark::State& state)
{
    practice();
    benchpractice::AnswerAtOnce dialogs;
    ui::setDialogs(&dialogs);
    auto* w = ui::window<chart::statushzzo>();
    int id = 1;
    for (auto _ : state) {
        // Hidden first so each iteration times a fresh showing.
        w->hideWindow();
        w->showFor("HORVAT", "ANA", QString::number(id));
        // Wraps the last patient back to 1: 10000 % 10000 + 1 = 1.
        id = id % benchpractice::sized(10000) + 1;
    }
    // The windows are destroyed and the dialogs unset before the local answers object goes out of
    // scope.
    ui::destroyAllWindows();
    ui::setDialogs(nullptr);
}
BENCHMARK(BM_WindowOpenedForAPatient)->Unit(benchmark::kMillisecond);

void BM_WindowTwentyOpenings(benchmark::State& state)
{
    practice();
    benchpractice::AnswerAtOnce dialogs;
    ui::setDialogs(&dialogs);
    int id = 1;
    benchpractice::twentyOpenings<chart::statushzzo>(state, [&id] {
        // Each opening is for the next patient.
        ui::window<chart::statushzzo>()->showFor("HORVAT", "ANA", QString::number(id++));
    });
    ui::setDialogs(nullptr);
}
BENCHMARK(BM_WindowTwentyOpenings)->Unit(benchmark::kMillisecond)->Iterations(1);

}  // namespace

int main(int argc, char** argv) { return benchpractice::runWithWindows(argc, argv); }
