// The policy status window on a companion database of 100,000 queue rows (1.6 million
// with PELKO_BENCH_SIZE=large), received
// messages and answers of each kind: one step of each poll for an answered request,
// and one step for a request still waiting.
//
// The practice is made once in /tmp/pelko_bench_statpol (or $PELKO_BENCH_PRACTICE).
#include "benchpractice.h"

#include "core/companion/queue.h"
#include "core/state/sharedstate.h"
#include "insurance/statpol.h"
#include "platform/clock.h"
#include "platform/ui/registry.h"

#include <QApplication>
#include <benchmark/benchmark.h>

namespace {

const int kRows = benchpractice::sized(100000);

void ensurePractice()
{
    if (!benchpractice::firstUse(QStringLiteral("/tmp/pelko_bench_statpol"), 100, 100)) return;
    db::Database k(core::kovraDatabaseName);
    // Only fewer than kRows answers refill the tables; a companion database with more is kept as
    // it is.
    if (k.scalar("SELECT count(*) FROM PrimljenePoruke").toInt() < kRows) {
        db::Transaction tx(k);
        // All seven tables are emptied, including the two request tables written again after the
        // fill.
        for (const char* t : {"PorukeZaSlanje", "PrimljenePoruke", "OInfoOPacijentu", "OInfoOPacijentuLijecnik",
                              "OUpitOStatusuPolice", "UpitOStatusuPolice", "InfoOPacijentu"})
            k.exec(QStringLiteral("DELETE FROM ") + t);
        db::Statement q(k, "INSERT INTO PorukeZaSlanje (ID, TipPoruke, IdentifikatorPoruke, Verzija, StatusPoruke, "
                           "RequestId) VALUES (?, ?, ?, 1, 2, ?)");
        db::Statement r(k, "INSERT INTO PrimljenePoruke (RequestId, QueryResponseTypeCode, IdentifikatorOdgovora) "
                           "VALUES (?, 'OK', ?)");
        db::Statement i(k, "INSERT INTO OInfoOPacijentu (Id, BrojPolice) VALUES (?, '012/345')");
        db::Statement d(k, "INSERT INTO OInfoOPacijentuLijecnik (IdentifikatorOdgovora, VrstaOdabranogLijecnika, "
                           "SifraLijecnika) VALUES (?, ?, '1234567')");
        db::Statement p(k, "INSERT INTO OUpitOStatusuPolice (Id, TipPolice, BrojPolice, StatusPolice, TrajanjeOd, "
                           "TrajanjeDo, Osiguravatelj) VALUES (?, ?, '12/345', 'Aktivna', '2024-01-01', "
                           "'2024-12-31', 'HZZO')");
        for (int n = 0; n < kRows; ++n) {
            // Request ids are even, 1000000 + 2n, with the queue row's ID one above; the answer is
            // tied to its request by "NET<request>" and to its detail rows by n + 1.
            const qint64 request = 1000000 + 2 * qint64(n);
            // Odd n are policy-status queries, answered with two policies (Osnovno and Dopunsko);
            // even n are patient-information queries, answered with one information row and two
            // doctors.
            const bool policy = n % 2;
            const QString net = QStringLiteral("NET%1").arg(request);
            q.reset();
            q.bindAll({request + 1, policy ? "UpitOStatusuPolice" : "InfoOPacijentu", request, net});
            q.step();
            r.reset();
            r.bindAll({net, n + 1});
            r.step();
            if (policy) {
                for (const char* type : {"Osnovno", "Dopunsko"}) {
                    p.reset();
                    p.bindAll({n + 1, type});
                    p.step();
                }
            } else {
                i.reset();
                i.bindAll({n + 1});
                i.step();
                for (const char* kind : {"IzabraniLijecnik", "IzabraniStomatolog"}) {
                    d.reset();
                    d.bindAll({n + 1, kind});
                    d.step();
                }
            }
        }
        tx.commit();
    }
    // Today's requests of the patient, answered half way through the answers: the
    // window's activation finds and reuses them.
    const qint64 policy = 1000000 + 2 * qint64(kRows / 2 + 1), info = policy + 2;
    // These two requests are replaced at every first use, even when the answers are kept, so they
    // always carry the date pclock gives today.
    k.exec("DELETE FROM UpitOStatusuPolice");
    k.exec("DELETE FROM InfoOPacijentu");
    // With 100,000 rows the policy request is 1,100,002, the request of n = 50,001 (odd, a policy
    // query), and the information request is 1,100,004, that of n = 50,002 (even, a
    // patient-information query).
    k.exec("INSERT INTO UpitOStatusuPolice (Id, MBOsiguraneOsobe, PeriodOd, PeriodDo) VALUES (?, ?, ?, ?)",
           {policy, "123456789", db::Value(pclock::today()), db::Value(pclock::today())});
    k.exec("INSERT INTO InfoOPacijentu (Id, MBOsiguraneOsobe) VALUES (?, ?)", {info, "123456789"});
}

insurance::statpol* window(const QString& mbo)
{
    ensurePractice();
    auto* main = ui::window<benchpractice::StandInMain>();
    auto* w = ui::window<insurance::statpol>();
    // A window still shown from an earlier benchmark is left first, so the new patient is handed
    // over to a closed window.
    if (w->isVisible()) w->leave();
    w->handOver(mbo, "HORVAT", "IVAN", "04.05.1980");
    ui::openFrom(main, w);
    return w;
}

void BM_Activation(benchmark::State& state)
{
    auto* w = window("123456789");
    for (auto _ : state) {
        state.PauseTiming();
        w->leave();
        state.ResumeTiming();
        ui::openFrom(ui::window<benchpractice::StandInMain>(), w);
    }
}
BENCHMARK(BM_Activation)->Unit(benchmark::kMillisecond);

void BM_PollPatientInformation(benchmark::State& state)
{
    auto* w = window("123456789");
    for (auto _ : state) w->pollPatientInformation();
    // The expected id is the information request written above, 1000000 + 2 × (kRows / 2 + 2); it
    // is checked once, after the timed loop.
    if (w->infoRequestId() != 1000000 + 2 * qint64(kRows / 2 + 2)) state.SkipWithError("not the answered request");
}
BENCHMARK(BM_PollPatientInformation)->Unit(benchmark::kMillisecond);

void BM_PollPolicyStatus(benchmark::State& state)
{
    auto* w = window("123456789");
    for (auto _ : state) w->pollPolicyStatus();
}
BENCHMARK(BM_PollPolicyStatus)->Unit(benchmark::kMillisecond);

// A request not answered yet: both polls find nothing.
void BM_PollsWaiting(benchmark::State& state)
{
    // No request row carries this number, so the polls have no answer to find.
    auto* w = window("987654321");  // new requests, not answered
    for (auto _ : state) {
        w->pollPatientInformation();
        w->pollPolicyStatus();
    }
}
BENCHMARK(BM_PollsWaiting)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) { return benchpractice::runWithWindows(argc, argv); }
