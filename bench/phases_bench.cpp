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

class Main : public ui::Window {
public:
    Main() : ui::Window("prijem") {}
};

void ensurePractice()
{
    static bool ready = false;
    if (ready) return;
    benchpractice::use(benchpractice::folder(QStringLiteral("/tmp/pelko_bench_phases")), 1000, 1000);
    db::Database d("Pelko.mdb");
    if (d.scalar("SELECT count(*) FROM ProtFaze").toInt() != kPhases ||
        d.scalar("SELECT count(*) FROM PotvrdeOPomagalima").toInt() != kCertificates) {
        db::Transaction tx(d);
        d.exec("DELETE FROM PotvrdeOPomagalima");
        d.exec("DELETE FROM ProtFaze");
        db::Statement c(d, "INSERT INTO PotvrdeOPomagalima (ID, IDPac, BrojPotvrde, God, Datum, Pacijent, Pom1, K1, MB) "
                           "VALUES (?, ?, ?, ?, ?, ?, '52342', '1', '123456789')");
        // Four practices' numbers (sixty-four in the large practice, so that every
        // serial keeps its four digits).
        const int practices = 4 * benchpractice::scale();
        auto code = [practices](int g) {
            return g == practices - 1 ? QStringLiteral("302614070") : QString::number(111111111 + g * 1000003);
        };
        for (int n = 0; n < kCertificates; ++n) {
            const QDate day = QDate(2014, 1, 1).addDays(n / (8 * benchpractice::scale()));
            c.reset();
            c.bindAll({n + 1, n % 1000 + 1, prosthetics::aidCertificateNumber(code(n % practices), n / practices + 1),
                       day.year() % 100, day, QStringLiteral("PACIJENT %1").arg(n)});
            c.step();
        }
        db::Statement p(d, "INSERT INTO ProtFaze (IDPot, Datum, SifPost, OpisPost) VALUES (?, ?, 'D0001', "
                           "'Anatomski otisak')");
        for (int n = 0; n < kPhases; ++n) {
            p.reset();
            p.bindAll({n % kCertificates + 1, QDate(2014, 1, 1).addDays(n / (40 * benchpractice::scale()))});
            p.step();
        }
        tx.commit();
    }
    ready = true;
}

prosthetics::fazeprotrad* window()
{
    ensurePractice();
    auto* w = ui::window<prosthetics::fazeprotrad>();
    if (!w->isVisible()) ui::openFrom(ui::window<Main>(), w);
    return w;
}

void BM_Activation(benchmark::State& state)
{
    benchpractice::timeActivation(state, window(), ui::window<Main>());
}
BENCHMARK(BM_Activation)->Unit(benchmark::kMillisecond);

// The same after another workstation wrote to the practice (the list's count is
// then taken afresh).
void BM_ActivationAfterAWrite(benchmark::State& state)
{
    auto* w = window();
    auto* main = ui::window<Main>();
    db::Database other("Pelko.mdb");
    for (auto _ : state) {
        state.PauseTiming();
        w->back();
        QCoreApplication::processEvents();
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
        back ? certificates->moveNext() : certificates->movePrevious();
        back = !back;
        QCoreApplication::processEvents();
    }
    if (phases->rowCount() != kPhases / kCertificates) state.SkipWithError("not the certificate's phases");
}
BENCHMARK(BM_ChangeOfCertificate)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) { return benchpractice::runWithWindows(argc, argv); }
