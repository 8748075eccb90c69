// The insurer's dental statuses on a practice of 10,000 patients with 20,000
// statuses: the start-up run with nothing left to send, a run that queues 100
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

QTemporaryDir& practice()
{
    static QTemporaryDir dir;
    static bool made = false;
    if (!made) {
        made = true;
        QDir::setCurrent(dir.path());
        app::declareAllTables();
        synth::Options o;
        o.patients = 10000;
        o.visits = 0;
        synth::generate(o);
        db::Database d("Pelko.mdb");
        db::Transaction tx(d);
        d.exec("UPDATE Popis SET MB = printf('%09d', 100000000 + ID)");
        for (int i = 0; i < 20000; ++i)
            d.exec("INSERT INTO StatusHZZO (IDPac, Datum, Z11, Z21, Z36, Komunikacijska) VALUES (?, ?, 'K', 'E', 'P', "
                   "'2024-01-01 10:00:00')",
                   {1 + i % 10000, QDate(2018, 1, 1).addDays(i % 2500)});
        tx.commit();
        core::state().practiceData[core::PracticeData::DoctorCode] = "1234567";
    }
    return dir;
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
            d.exec("UPDATE StatusHZZO SET Komunikacijska = NULL WHERE ID % 200 = 0");
        }
        state.ResumeTiming();
        queued = chart::komunikacijska();
    }
    state.counters["queued"] = queued;
}
BENCHMARK(BM_RunQueuingHundred)->Unit(benchmark::kMillisecond)->Iterations(5);

void BM_WindowOpenedForAPatient(benchmark::State& state)
{
    practice();
    benchpractice::AnswerAtOnce dialogs;
    ui::setDialogs(&dialogs);
    auto* w = ui::window<chart::statushzzo>();
    int id = 1;
    for (auto _ : state) {
        w->hideWindow();
        w->showFor("HORVAT", "ANA", QString::number(id));
        id = id % 10000 + 1;
    }
    ui::destroyAllWindows();
    ui::setDialogs(nullptr);
}
BENCHMARK(BM_WindowOpenedForAPatient)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) { return benchpractice::runWithWindows(argc, argv); }
