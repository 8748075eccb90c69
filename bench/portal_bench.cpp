// The portal window on a companion queue of 200,000 rows (and as many upload
// answers; sixteen times as many with PELKO_BENCH_SIZE=large): one upload request (request row, queue row, window message with no
// companion listening) and one step of the upload answer poll, for a request that
// has been taken but not answered yet, the poll's longest path.
//
// The practice is made once in /tmp/pelko_bench_portal (or $PELKO_BENCH_PRACTICE).
#include "benchpractice.h"

#include "core/companion/queue.h"
#include "core/state/sharedstate.h"
#include "platform/clock.h"
#include "platform/ui/registry.h"
#include "platform/ui/timer.h"
#include "portal/exchange.h"
#include "portal/razmjenaportal.h"

#include <QApplication>
#include <benchmark/benchmark.h>

namespace {

const int kQueueRows = benchpractice::sized(200000);

void ensurePractice()
{
    if (!benchpractice::firstUse(QStringLiteral("/tmp/pelko_bench_portal"), 100, 100)) return;
    db::Database k(core::kovraDatabaseName);
    const qint64 have = k.scalar("SELECT count(*) FROM PorukeZaSlanje").toInt();
    if (have < kQueueRows || have > kQueueRows + 1000000) {
        db::Transaction tx(k);
        k.exec("DELETE FROM PorukeZaSlanje");
        k.exec("DELETE FROM CWS_O_Upload");
        db::Statement q(k, "INSERT INTO PorukeZaSlanje (ID, TipPoruke, IdentifikatorPoruke, Verzija, StatusPoruke, "
                           "RequestId) VALUES (?, ?, ?, 1, 2, ?)");
        db::Statement a(k, "INSERT INTO CWS_O_Upload (IdZahtjeva, UploadResponse) VALUES (?, 'SUCCESS')");
        for (int i = 0; i < kQueueRows; ++i) {
            const qint64 request = 10000000 + 2 * qint64(i);
            q.reset();
            q.bindAll({request + 1, i % 3 ? "StomIzvjesceOPosjetu_NMW" : "CWS_Upload", request, QString::number(i)});
            q.step();
            a.reset();
            a.bindAll({request});
            a.step();
        }
        tx.commit();
    }
}

void BM_PortalUploadRequest(benchmark::State& state)
{
    ensurePractice();
    for (auto _ : state) {
        const core::QueuedMessage m = portal::queuePortalRequest(
            "CWS_Upload", {{1, "SUDJ112026.txt"}, {2, "/tmp/Arhiva/HZZO/SUDJ112026.txt"}});
        core::announceQueued(m);
        benchmark::DoNotOptimize(m.queueId);
    }
}
BENCHMARK(BM_PortalUploadRequest)->Unit(benchmark::kMillisecond);

void BM_PortalPollStep(benchmark::State& state)
{
    ensurePractice();
    const core::QueuedMessage m = portal::queuePortalRequest("CWS_Upload", {{1, "a"}, {2, "b"}});
    {
        db::Database k(core::kovraDatabaseName);
        k.exec("UPDATE PorukeZaSlanje SET RequestId = 'R' WHERE ID = ?", {m.queueId});
    }
    pclock::set(QDateTime(QDate(2026, 11, 12), QTime(10, 0)));
    auto* w = ui::window<portal::razmjenaportal>();
    w->portalRequestId = m.requestId;
    w->portalUploadKind = portal::razmjenaportal::SingleFile;
    w->provjeraporuka();
    for (auto _ : state) {
        pclock::advance(1500);  // one tick of Timer1
        if (!w->Timer1->isEnabled()) state.SkipWithError("the poll stopped");
    }
    pclock::reset();
}
BENCHMARK(BM_PortalPollStep)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) { return benchpractice::runWithWindows(argc, argv); }
