// The graphic dental status: opening the window for a patient whose stored charts
// hold marks on many teeth, down to both charts painted; and the packed record
// read and written for one chart. The practice holds 2,000 patients with a chart
// each (sixteen times as many with PELKO_BENCH_SIZE=large).
#include "benchpractice.h"

#include "chart/status.h"
#include "platform/db/database.h"
#include "platform/ui/registry.h"

#include <QDir>
#include <QPixmap>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>

namespace {

chart::StatusModel busyModel()
{
    chart::StatusModel m;
    for (int p = 0; p < 64; ++p) {
        m.applyTool(1 + p % 3, p, p % 5);
        m.applyTool(7 + p % 11, p, 0);
    }
    return m;
}

void BM_StatusOpenAndPaint(benchmark::State& state)
{
    QTemporaryDir dir;
    QDir::setCurrent(dir.path());
    app::declareAllTables();
    synth::Options o;
    const int patients = benchpractice::sized(2000);
    o.patients = patients;
    o.visits = 0;
    synth::generate(o);
    {
        db::Database d("Pelko.mdb");
        const chart::StatusModel m = busyModel();
        db::Transaction tx(d);
        db::Statement st(d, "INSERT INTO Status (Vrsta, IDPac, Datum, Datum2, Pocetni, Trenutni, Biljeske) "
                            "VALUES (1, ?, '2021-01-01', '2024-01-01', ?, ?, 'bilješka')");
        const db::Value first = m.pack(0), current = m.pack(1);
        for (int id = 1; id <= patients; ++id) {
            st.reset();
            st.bindAll({id, first, current});
            st.step();
        }
        tx.commit();
    }
    auto* w = ui::window<chart::status>();
    int id = 1;
    for (auto _ : state) {
        w->hideWindow();
        w->showFor("HORVAT", "IVAN", QString::number(id));
        id = id % patients + 1;
        const QPixmap shot = w->grab();  // every control painted, both charts included
        benchmark::DoNotOptimize(shot.width());
    }
    ui::destroyAllWindows();
}
BENCHMARK(BM_StatusOpenAndPaint)->Unit(benchmark::kMillisecond);

void BM_StatusPackAndUnpack(benchmark::State& state)
{
    const chart::StatusModel m = busyModel();
    chart::StatusModel back;
    for (auto _ : state) {
        back.unpack(1, m.pack(1));
        benchmark::DoNotOptimize(back.at(40));
    }
}
BENCHMARK(BM_StatusPackAndUnpack)->Unit(benchmark::kMicrosecond);

}  // namespace

int main(int argc, char** argv) { return benchpractice::runWithWindows(argc, argv); }
