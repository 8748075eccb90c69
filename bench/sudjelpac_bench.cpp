// The co-payment window on a synthetic practice of 20,000 patients and 200,000
// visits (sixteen times both with PELKO_BENCH_SIZE=large), with a co-payment for
// every visit billed to the insurer: the first show, an activation from the main
// window, an entry, and the find by month and number (beside raw SQLite finding the
// same row).
//
// The practice is made once in /tmp/pelko_bench_copay (or $PELKO_BENCH_PRACTICE).
#include "benchpractice.h"

#include "core/state/sharedstate.h"
#include "insurance/sudjelpac.h"
#include "platform/clock.h"
#include "platform/db/database.h"
#include "platform/ui/datacontrol.h"
#include "platform/ui/registry.h"
#include "reception/prijem.h"

#include <QLineEdit>
#include <QPushButton>
#include <benchmark/benchmark.h>

namespace {

const int kPatients = benchpractice::sized(20000);
const int kVisits = benchpractice::sized(200000);

benchpractice::AnswerAtOnce answers;

reception::prijem* mainWindow()
{
    if (benchpractice::firstUse(QStringLiteral("/tmp/pelko_bench_copay"), kPatients, kVisits)) {
        ui::setDialogs(&answers);
        insurance::installCoPaymentWindow();
    }
    return benchpractice::mainWindowOn(kVisits - 1);
}

insurance::sudjelpac* openCoPayment() { return benchpractice::openOver<insurance::sudjelpac>(mainWindow()); }

void BM_FirstShow(benchmark::State& state)
{
    auto* main = mainWindow();
    for (auto _ : state) {
        state.PauseTiming();
        benchpractice::unloadAndFree<insurance::sudjelpac>();
        main->showWindow();
        QCoreApplication::processEvents();
        state.ResumeTiming();
        auto* w = ui::window<insurance::sudjelpac>();
        ui::openFrom(main, w);
        QCoreApplication::processEvents();
        // What the window shows: its current row (its position is not asked: the
        // window shows none).
        benchmark::DoNotOptimize(w->data()->value(0));
    }
}
BENCHMARK(BM_FirstShow)->Unit(benchmark::kMillisecond)->Iterations(20);

void BM_TwentyOpenings(benchmark::State& state)
{
    auto* main = mainWindow();
    benchpractice::twentyOpenings<insurance::sudjelpac>(state, [main] {
        ui::openFrom(main, ui::window<insurance::sudjelpac>());
    });
}
BENCHMARK(BM_TwentyOpenings)->Unit(benchmark::kMillisecond)->Iterations(1);

void BM_Activation(benchmark::State& state)
{
    auto* main = mainWindow();
    auto* w = openCoPayment();
    for (auto _ : state) {
        state.PauseTiming();
        w->back();
        state.ResumeTiming();
        ui::openFrom(main, w);
        benchmark::DoNotOptimize(w->ctl<QLineEdit>("Text1(2)")->text());
    }
}
BENCHMARK(BM_Activation)->Unit(benchmark::kMillisecond);

void BM_Entry(benchmark::State& state)
{
    auto* main = mainWindow();
    auto* w = openCoPayment();
    for (auto _ : state) {
        state.PauseTiming();
        if (!w->isVisible()) ui::openFrom(main, w);
        state.ResumeTiming();
        w->upisiSudjelovanje();
        if (w->isVisible()) state.SkipWithError("the entry was not stored");
    }
    state.counters["messages"] = answers.shown;
}
BENCHMARK(BM_Entry)->Unit(benchmark::kMillisecond);

void FindRecord_layer(benchmark::State& state)
{
    auto* w = openCoPayment();
    w->ctl<QLineEdit>("Text2(0)")->setText("05/2017");
    w->ctl<QLineEdit>("Text2(1)")->setText("300");
    for (auto _ : state) {
        state.PauseTiming();
        w->data()->moveLast();
        state.ResumeTiming();
        w->pronadjiSlog();
    }
    state.counters["position"] = w->data()->position();
    state.counters["id"] = w->data()->value(0).toDouble();
}
// Raw SQLite: the month's first row in the register's order (through the index on
// the date), then the 300th row from it and its place in the register, where the
// grid shows it.
void FindRecord_raw(benchmark::State& state)
{
    mainWindow();
    benchpractice::Raw r;
    const std::string first = "SELECT min(ID) FROM SudjelovanjePacijenata WHERE Datum >= '2017-05-01' AND Datum < '2017-06-01'";
    const std::string row = "SELECT * FROM SudjelovanjePacijenata WHERE ID >= ? ORDER BY ID LIMIT 1 OFFSET 299";
    qint64 id = 0, position = 0;
    for (auto _ : state) {
        sqlite3_stmt* s = r.st(first);
        sqlite3_step(s);
        const sqlite3_int64 from = sqlite3_column_int64(s, 0);
        sqlite3_reset(s);
        s = r.st(row);
        sqlite3_bind_int64(s, 1, from);
        if (sqlite3_step(s) == SQLITE_ROW) id = sqlite3_column_int64(s, 0);
        sqlite3_reset(s);
        s = r.st("SELECT count(*) FROM SudjelovanjePacijenata WHERE ID < ?");
        sqlite3_bind_int64(s, 1, id);
        sqlite3_step(s);
        position = sqlite3_column_int64(s, 0);
        sqlite3_reset(s);
    }
    state.counters["id"] = double(id);
    state.counters["position"] = double(position);
}
PELKO_TWIN(FindRecord);

// 100,000 rows in each of the supplementary insurers' request, queue and answer
// tables, made once.
void fillInsurerTables()
{
    db::Database d("kovradb.mdb");
    if (d.scalar("SELECT count(*) FROM IO_DohvatiOthers").toInt() >= 100000) return;
    db::Transaction tx(d);
    for (int i = 0; i < 100000; ++i) {
        const QString oib = QString::number(10000000000LL + i);
        d.exec("INSERT INTO IO_DohvatiOthers (SifraOsiguravatelja, PacijentOIB) VALUES ('01808435', ?)", {oib});
        const qint64 id = d.lastInsertRowId();
        d.exec("INSERT INTO PorukeZaSlanje (ID, TipPoruke, IdentifikatorPoruke, Verzija, StatusPoruke, RequestId) "
               "VALUES (?, 'IO_DohvatiOthers', ?, 1, 30, 'R')",
               {900000000 + i, id});
        d.exec("INSERT INTO IO_O_DohvatiOthers (ID_Poruke, PolicaValjana) VALUES (?, -1)", {id});
        d.exec("INSERT INTO IO_O_DohvatiOthers_Police (IDOdgovora, BrojPolice) VALUES (?, 'P')", {d.lastInsertRowId()});
        d.exec("INSERT INTO IO_Autorizacija (SifraOsiguravatelja, PacijentOIB, DatumTroska) VALUES ('01808435', ?, "
               "'2017-01-02')",
               {oib});
        d.exec("INSERT INTO IO_Storno (SifraOsiguravatelja, PacijentOIB) VALUES ('01808435', ?)", {oib});
    }
    tx.commit();
}

void BM_PolicyQuery(benchmark::State& state)
{
    auto* w = openCoPayment();
    fillInsurerTables();
    core::state().anyConnectPresent = true;
    for (auto _ : state) w->provjeraPolice(0);
}
BENCHMARK(BM_PolicyQuery)->Unit(benchmark::kMillisecond);

void BM_PolicyPollStep(benchmark::State& state)
{
    auto* w = openCoPayment();
    fillInsurerTables();
    core::state().anyConnectPresent = true;
    w->provjeraPolice(0);  // no answer comes: every step reads the request, the queue and the answers
    for (auto _ : state) w->provjerapolice();
}
BENCHMARK(BM_PolicyPollStep)->Unit(benchmark::kMillisecond);

void BM_AuthorizationRequest(benchmark::State& state)
{
    auto* w = openCoPayment();
    fillInsurerTables();
    w->ctl<QLineEdit>("Text1(8)")->setText("29.12.17");
    for (auto _ : state) {
        state.PauseTiming();
        pclock::set(QDateTime(QDate(2017, 12, 30), QTime(10, 0)));
        state.ResumeTiming();
        w->autorizacija();
    }
    pclock::reset();
}
BENCHMARK(BM_AuthorizationRequest)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) { return benchpractice::runWithWindows(argc, argv); }
