// The certificate window over 20,000 certificates: its activation, the change to
// the list of all certificates, and the numbering of a new certificate.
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

constexpr int kCertificates = 20000;

class Main : public ui::Window {
public:
    Main() : ui::Window("prijem") {}
};

void ensurePractice()
{
    static bool ready = false;
    if (ready) return;
    benchpractice::use(benchpractice::folder(QStringLiteral("/tmp/pelko_bench_aids")), 1000, 1000);
    db::Database d("Pelko.mdb");
    if (d.scalar("SELECT count(*) FROM PotvrdeOPomagalima").toInt() != kCertificates) {
        db::Transaction tx(d);
        d.exec("DELETE FROM PotvrdeOPomagalima");
        db::Statement st(d, "INSERT INTO PotvrdeOPomagalima (IDPac, BrojPotvrde, God, Datum, Pacijent, Pom1, K1, PP1, "
                            "Dg1, MB, R00) VALUES (?, ?, ?, ?, ?, '52342', '1', 'G', 'K08.1', '123456789', 'AK')");
        // Four practices' numbers share the serials, as an old table can hold them.
        const char* codes[] = {"111111111", "222222222", "333333333", "302614070"};
        for (int n = 0; n < kCertificates; ++n) {
            const QDate day = QDate(2014, 1, 1).addDays(n / 8);
            st.reset();
            st.bindAll({n % 1000 + 1, prosthetics::aidCertificateNumber(codes[n % 4], n / 4 + 1), day.year() % 100,
                        day, QStringLiteral("PACIJENT %1").arg(n)});
            st.step();
        }
        tx.commit();
    }
    core::state().practiceData[core::PracticeData::PracticeCode] = QStringLiteral("302614070");
    core::state().patientData[0] = QStringLiteral("7");
    ready = true;
}

prosthetics::potvoprotpom* window()
{
    ensurePractice();
    auto* w = ui::window<prosthetics::potvoprotpom>();
    if (!w->isVisible()) ui::openFrom(ui::window<Main>(), w);
    return w;
}

void BM_Activation(benchmark::State& state)
{
    benchpractice::timeActivation(state, window(), ui::window<Main>());
}
BENCHMARK(BM_Activation)->Unit(benchmark::kMillisecond);

void BM_TabToList(benchmark::State& state)
{
    auto* w = window();
    auto* tabs = w->ctl<QTabWidget>("SSTab1");
    for (auto _ : state) {
        state.PauseTiming();
        tabs->setCurrentIndex(prosthetics::potvoprotpom::NewTab);
        QCoreApplication::processEvents();
        state.ResumeTiming();
        tabs->setCurrentIndex(prosthetics::potvoprotpom::ListTab);
        QCoreApplication::processEvents();
    }
}
BENCHMARK(BM_TabToList)->Unit(benchmark::kMillisecond);

void BM_Numbering(benchmark::State& state)
{
    ensurePractice();
    db::Database d("Pelko.mdb");
    const prosthetics::CertificatePatient p{7, "ANA", "HORVAT", QDate(1970, 1, 1), "123456789", "", ""};
    for (auto _ : state) {
        const auto made = prosthetics::createCertificate(d, p, "302614070", pclock::today());
        state.PauseTiming();
        if (made.id == 0) state.SkipWithError("not numbered");
        d.exec("DELETE FROM PotvrdeOPomagalima WHERE ID = ?", {made.id});
        state.ResumeTiming();
    }
}
BENCHMARK(BM_Numbering)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) { return benchpractice::runWithWindows(argc, argv); }
