// The certificate window over 20,000 certificates (320,000 with
// PELKO_BENCH_SIZE=large): its activation, the change to the list of all
// certificates (beside raw SQLite reading the screen of the list), and the
// numbering of a new certificate.
//
// The practice is made once in /tmp/pelko_bench_aids (or $PELKO_BENCH_PRACTICE).
#include "benchpractice.h"

#include "core/state/sharedstate.h"
#include "platform/clock.h"
#include "platform/ui/registry.h"
#include "prosthetics/certificates.h"
#include "prosthetics/potvoprotpom.h"

#include <QApplication>
#include <QTabWidget>
#include <benchmark/benchmark.h>

namespace {

// The count follows PELKO_BENCH_SIZE through sized: 20,000 by default and 320,000 with the large
// practice; ensurePractice compares the table's row count with it.
const int kCertificates = benchpractice::sized(20000);

void ensurePractice()
{
    // firstUse returns true only on the first call in a run, so the fill and the state settings
    // below happen once; every later call returns here at once.
    if (!benchpractice::firstUse(QStringLiteral("/tmp/pelko_bench_aids"), 1000, 1000)) return;
    db::Database d("Pelko.mdb");
    // The table is filled again only when its count differs, so a practice kept in the folder from
    // an earlier run of the same size skips the fill.
    if (d.scalar("SELECT count(*) FROM PotvrdeOPomagalima").toInt() != kCertificates) {
        // One transaction holds all the inserts of the fill, and the commit makes them lasting.
        db::Transaction tx(d);
        benchpractice::fillAidCertificates(d, kCertificates);
        tx.commit();
    }
    // fillAidCertificates writes the last practice's numbers under this code, so new certificates
    // are numbered among those serials.
    core::state().practiceData[core::PracticeData::PracticeCode] = QStringLiteral("302614070");
    // The current patient is 7, the same ID that BM_Numbering's patient carries.
    core::state().patientData[0] = QStringLiteral("7");
}

prosthetics::potvoprotpom* window()
{
    ensurePractice();
    auto* w = ui::window<prosthetics::potvoprotpom>();
    if (!w->isVisible()) ui::openFrom(ui::window<benchpractice::StandInMain>(), w);
    return w;
}

void BM_Activation(benchmark::State& state)
{
    benchpractice::timeActivation(state, window(), ui::window<benchpractice::StandInMain>());
}
BENCHMARK(BM_Activation)->Unit(benchmark::kMillisecond);

void TabToList_layer(benchmark::State& state)
{
    auto* w = window();
    auto* tabs = w->ctl<QTabWidget>("SSTab1");
    for (auto _ : state) {
        state.PauseTiming();
        // Switching to the new-certificate tab untimed makes each timed switch a real change to
        // the list; processEvents lets the tab's handlers run.
        tabs->setCurrentIndex(prosthetics::potvoprotpom::NewTab);
        QCoreApplication::processEvents();
        state.ResumeTiming();
        tabs->setCurrentIndex(prosthetics::potvoprotpom::ListTab);
        QCoreApplication::processEvents();
    }
    // The rows on the list's screen, to compare with the raw twin's row count.
    state.counters["rows"] = benchpractice::screenRows(w);
}
// Raw SQLite: the screen of the list of all certificates in its order.
void TabToList_raw(benchmark::State& state)
{
    ensurePractice();
    benchpractice::Raw r;
    const std::string sql = "SELECT * FROM PotvrdeOPomagalima ORDER BY Datum, BrojPotvrde LIMIT 40";
    qint64 rows = 0;
    // drain steps through every row and sums the column bytes so that each is read; rows keeps the
    // last iteration's count.
    for (auto _ : state) benchmark::DoNotOptimize(benchpractice::Raw::drain(r.st(sql), &rows));
    state.counters["rows"] = double(rows);
}
// Registers the pair as "TabToList/layer" and "TabToList/raw", so TwinReporter prints their ratio.
PELKO_TWIN(TabToList);

void BM_Numbering(benchmark::State& state)
{
    ensurePractice();
    db::Database d("Pelko.mdb");
    const prosthetics::CertificatePatient p{7, "ANA", "HORVAT", QDate(1970, 1, 1), "123456789", "", ""};
    for (auto _ : state) {
        const auto made = prosthetics::createCertificate(d, p, "302614070", pclock::today());
        state.PauseTiming();
        // A certificate with an ID of 0 fails the benchmark; deleting the new row untimed starts
        // every iteration on the same table.
        if (made.id == 0) state.SkipWithError("not numbered");
        d.exec("DELETE FROM PotvrdeOPomagalima WHERE ID = ?", {made.id});
        state.ResumeTiming();
    }
}
BENCHMARK(BM_Numbering)->Unit(benchmark::kMillisecond);

}  // namespace

// Runs on the offscreen platform unless another is set, with the twin ratios printed at the end.
int main(int argc, char** argv) { return benchpractice::runWithWindows(argc, argv); }
