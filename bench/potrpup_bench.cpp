// The overview of one patient's prescriptions and referrals on a practice of
// 20,000 patients with 200,000 consumption rows and 30,000 referrals: each view,
// from its query to the laid-out grid.
#include "benchpractice.h"

#include "platform/db/database.h"
#include "platform/ui/datacontrol.h"
#include "platform/ui/registry.h"
#include "prescriptions/potrpup.h"

#include <QLabel>
#include <benchmark/benchmark.h>

namespace {

// The patient with the most magistral lines, so that every view has rows to show.
QString patient;

void prepare()
{
    static bool done = false;
    if (done) return;
    benchpractice::use(benchpractice::folder("/tmp/pelko-bench-potrpup"), 20000, 0);
    db::Database pelko("Pelko.mdb");
    if (pelko.scalar("SELECT count(*) FROM RpPotrosnja").toInt() != 200000) {
        db::Database lista("Lista.mdb");
        synth::fillDrugs(pelko, lista, 200, 100);
        synth::fillConsumptionLog(pelko, 20000, 200000);
        synth::fillReferralLog(pelko, 30000, QDate(2016, 1, 1), QDate(2017, 12, 31), 1);
    }
    patient = pelko
                  .scalar("SELECT Sfp FROM RpPotrosnja WHERE Pakiranje = 99999 GROUP BY Sfp "
                          "ORDER BY count(*) DESC, Sfp LIMIT 1")
                  .toString();
    done = true;
}

void BM_OverviewView(benchmark::State& state)
{
    prepare();
    auto* w = ui::window<prescriptions::potrpup>();
    w->ctl("Label1")->setProperty("text", patient);
    const auto view = prescriptions::potrpup::View(state.range(0));
    int rows = 0;
    for (auto _ : state) {
        w->showView(view);
        rows = w->findChild<ui::DataControl*>("Data1")->rowCount();
        benchmark::DoNotOptimize(rows);
    }
    state.counters["rows"] = rows;
}
BENCHMARK(BM_OverviewView)->Arg(0)->Arg(1)->Arg(2)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) { return benchpractice::runWithWindows(argc, argv); }
