// The DTP picker on a synthetic practice of 20,000 patients and 200,000 visits, each
// visit with a chart note: the picker shown from a visit (slots, amounts, the chart
// note of the day and the visit's diagnosis), and a choice of DM002 with the
// frequency look-up over the patient's visits.
//
// The practice is made once in /tmp/pelko_bench_dtp (or $PELKO_BENCH_PRACTICE).
#include "benchpractice.h"

#include "core/state/sharedstate.h"
#include "platform/ui/registry.h"
#include "procedures/dtpizbor.h"
#include "reception/prijem.h"

#include <QApplication>
#include <QListWidget>
#include <QPushButton>
#include <benchmark/benchmark.h>

namespace {

const int kPatients = benchpractice::sized(20000);
const int kVisits = benchpractice::sized(200000);

benchpractice::AnswerAtOnce answers;

void ensurePractice()
{
    if (!benchpractice::firstUse(QStringLiteral("/tmp/pelko_bench_dtp"), kPatients, kVisits)) return;
    db::Database d("Pelko.mdb");
    // One chart note for every visit, as a practice that keeps its chart has them.
    if (d.scalar("SELECT count(*) FROM Karton").toInt() < kVisits) {
        db::Transaction tx(d);
        d.exec("DELETE FROM Karton");
        d.exec("INSERT INTO Karton (IDPac, Datum, Vrijeme, Dg, Dg2, Zub0) "
               "SELECT CAST(ID AS INTEGER), datevalue(Datum), datevalue(Datum) || ' ' || Vrijeme, Dg, 'K04.0', '36' "
               "FROM Pelko WHERE Br <= ? AND Prezime <> ''",
               {kVisits});
        tx.commit();
    }
    // The visit the picker is opened from is still open.
    d.exec("UPDATE Pelko SET CezihKrajPregleda = 0 WHERE Br BETWEEN ? AND ?", {kVisits / 2 - 10, kVisits / 2 + 10});
    procedures::installDtpPicker();
    ui::setDialogs(&answers);
}

procedures::dtpizbor* picker()
{
    ensurePractice();
    if (auto* p = ui::loadedWindow<procedures::dtpizbor>(); p && p->isVisible()) return p;
    auto* w = ui::loadedWindow<reception::prijem>();
    if (!w) {
        w = ui::window<reception::prijem>();
        w->showWindow();
    }
    w->data()->setPosition(kVisits / 2);
    w->findChild<QPushButton*>("pzrn")->click();
    return ui::loadedWindow<procedures::dtpizbor>();
}

void BM_Activation(benchmark::State& state)
{
    auto* p = picker();
    if (!p) return state.SkipWithError("the picker did not open");
    for (auto _ : state) {
        state.PauseTiming();
        p->hideWindow();
        QCoreApplication::processEvents();
        state.ResumeTiming();
        p->showWindow();
        benchmark::DoNotOptimize(p->lineCode(0));
    }
}
BENCHMARK(BM_Activation)->Unit(benchmark::kMillisecond);

void BM_ChooseDm002(benchmark::State& state)
{
    auto* p = picker();
    if (!p) return state.SkipWithError("the picker did not open");
    auto* list = p->findChild<QListWidget*>("List1(0)");
    list->setCurrentRow(0);  // DM002
    for (auto _ : state) {
        state.PauseTiming();
        for (int k = 0; k < 16; ++k)
            if (p->lineCode(k) == "DM002") p->removeLine(k);
        state.ResumeTiming();
        p->choose(0);
    }
}
BENCHMARK(BM_ChooseDm002)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) { return benchpractice::runWithWindows(argc, argv); }
