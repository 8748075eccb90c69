// The phases window over 20,000 certificates and 100,000 phases (sixteen times
// both with PELKO_BENCH_SIZE=large): its activation and the change to another
// certificate, and the activation after another workstation wrote.
//
// The practice is made once in /tmp/pelko_bench_phases (or $PELKO_BENCH_PRACTICE).
#include "benchpractice.h"

#include "platform/ui/datacontrol.h"
#include "platform/ui/registry.h"
#include "prosthetics/certificates.h"
#include "prosthetics/fazeprotrad.h"

#include <QApplication>
#include <benchmark/benchmark.h>

namespace {

const int kCertificates = benchpractice::sized(20000);
const int kPhases = benchpractice::sized(100000);

void ensurePractice()
{
    if (!benchpractice::firstUse(QStringLiteral("/tmp/pelko_bench_phases"), 1000, 1000)) return;
    db::Database d("Pelko.mdb");
    // The table is refilled only when either count differs from the expected size, so an existing
    // practice of the right size is reused as it stands.
    if (d.scalar("SELECT count(*) FROM ProtFaze").toInt() != kPhases ||
        d.scalar("SELECT count(*) FROM PotvrdeOPomagalima").toInt() != kCertificates) {
        db::Transaction tx(d);
        d.exec("DELETE FROM ProtFaze");
        benchpractice::fillAidCertificates(d, kCertificates);
        db::Statement p(d,
                        "INSERT INTO ProtFaze (IDPot, Datum, SifPost, OpisPost) VALUES (?, ?, 'D0001', "
                        "'Anatomski otisak')");
        // Phase n goes to certificate n % kCertificates + 1, so with 20,000 certificates and
        // 100,000 phases each certificate gets exactly five phases (1, 20001, 40001, … for
        // certificate 1); the date moves one day every 40 × scale phases.
        for (int n = 0; n < kPhases; ++n)
            benchpractice::run(
                p, {n % kCertificates + 1, QDate(2014, 1, 1).addDays(n / (40 * benchpractice::scale()))});
        tx.commit();
    }
}

prosthetics::fazeprotrad* window()
{
    ensurePractice();
    auto* w = ui::window<prosthetics::fazeprotrad>();
    if (!w->isVisible()) ui::openFrom(ui::window<benchpractice::StandInMain>(), w);
    return w;
}

void BM_Activation(benchmark::State& state)
{
    benchpractice::timeActivation(state, window(), ui::window<benchpractice::StandInMain>());
}
BENCHMARK(BM_Activation)->Unit(benchmark::kMillisecond);

// The same after another workstation wrote to the practice (the list's count is
// then taken afresh).
void BM_ActivationAfterAWrite(benchmark::State& state)
{
    auto* w = window();
    auto* main = ui::window<benchpractice::StandInMain>();
    db::Database other("Pelko.mdb");
    for (auto _ : state) {
        // Going back and the other connection's write run with the clock paused, so only the
        // reopening is timed.
        state.PauseTiming();
        w->back();
        QCoreApplication::processEvents();
        // The CASE flips the description between two values, so every iteration really changes row
        // 1.
        other.exec("UPDATE ProtFaze SET OpisPost = CASE OpisPost WHEN 'Anatomski otisak' THEN 'Anatomski otisak.' "
                   "ELSE 'Anatomski otisak' END WHERE rowid = 1");
        state.ResumeTiming();
        ui::openFrom(main, w);
        QCoreApplication::processEvents();
    }
}
BENCHMARK(BM_ActivationAfterAWrite)->Unit(benchmark::kMillisecond);

void BM_ChangeOfCertificate(benchmark::State& state)
{
    auto* w = window();
    auto* certificates = w->findChild<ui::DataControl*>("Data1");
    auto* phases = w->findChild<ui::DataControl*>("Data2");
    bool back = false;
    for (auto _ : state) {
        // Alternating between movePrevious and moveNext keeps the cursor between two neighbouring
        // certificates instead of walking off either end.
        back ? certificates->moveNext() : certificates->movePrevious();
        back = !back;
        QCoreApplication::processEvents();
    }
    // The check expects kPhases / kCertificates rows, for example 100000 / 20000 = 5, matching the
    // spread made when the practice was filled.
    if (phases->rowCount() != kPhases / kCertificates) state.SkipWithError("not the certificate's phases");
}
BENCHMARK(BM_ChangeOfCertificate)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) { return benchpractice::runWithWindows(argc, argv); }
