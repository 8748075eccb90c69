// The private invoice register on the synthetic practice with 20,000 invoices and
// 60,000 items: an activation from the main window, the adding of an item
// (Command2), and the monthly list of issued invoices beside the same query run by
// raw SQLite.
//
// The practice is made once in /tmp/pelko_bench_private (or $PELKO_BENCH_PRACTICE).
#include "benchpractice.h"

#include "core/state/sharedstate.h"
#include "core/viewers/tempreport.h"
#include "platform/clock.h"
#include "platform/db/database.h"
#include "platform/ui/datacontrol.h"
#include "platform/ui/registry.h"
#include "private/privatedocuments.h"
#include "reception/prijem.h"

#include <QPushButton>
#include <QTabWidget>
#include <benchmark/benchmark.h>

namespace {

const int kPatients = benchpractice::sized(5000);
const int kVisits = benchpractice::sized(20000);
const int kInvoices = benchpractice::sized(20000);
constexpr int kItemsPerInvoice = 3;

benchpractice::AnswerAtOnce answers;

void fillInvoices()
{
    db::Database pelko("Pelko.mdb");
    if (pelko.scalar("SELECT count(*) FROM PrivatniRacuni").toInt() >= kInvoices) return;
    db::Transaction tx(pelko);
    pelko.exec("DELETE FROM PrivatniRacuni");
    pelko.exec("DELETE FROM PrivatniRacuni2");
    if (pelko.scalar("SELECT count(*) FROM PrivatniPostupci").toInt() == 0)
        pelko.exec("INSERT INTO PrivatniPostupci (Sifra, Naziv, Cijena) VALUES ('P00001', 'Pregled', 150), "
                   "('P00002', 'Ispun', 350)");
    // Five business years, one invoice every few hours of each year.
    const QDate first(2014, 1, 1);
    db::Statement header(pelko, "INSERT INTO PrivatniRacuni (Broj, Predbroj, IDPac, Datum, PrezimeIme, DatRodj, Dg, "
                                "Iznos, God, Oznaka) VALUES (?, 'PR-', ?, ?, 'SINTETIČKI PACIJENT', '01.02.80', "
                                "'K02.1', 650, ?, 0)");
    db::Statement item(pelko, "INSERT INTO PrivatniRacuni2 (IDRac, Datum, Sifra, Cijena, Kol) VALUES (?, ?, ?, 150, 1)");
    for (int i = 0; i < kInvoices; ++i) {
        const QDate date = first.addDays(qint64(i) * 5 * 365 / kInvoices);
        header.reset();
        header.bindAll({i % (kInvoices / 5) + 1, i % kPatients + 1, date, date.year()});
        header.step();
        const qint64 id = pelko.lastInsertRowId();
        for (int k = 0; k < kItemsPerInvoice; ++k) {
            item.reset();
            item.bindAll({id, date, QStringLiteral("P0000%1").arg(k + 1)});
            item.step();
        }
    }
    header.reset();
    item.reset();
    tx.commit();
}

reception::prijem* mainWindow()
{
    static bool ready = false;
    if (!ready) {
        benchpractice::use(benchpractice::folder(QStringLiteral("/tmp/pelko_bench_private")), kPatients, kVisits);
        fillInvoices();
        ui::setDialogs(&answers);
        priv::installPrivateWindows();
        pclock::set(QDateTime(QDate(2018, 12, 20), QTime(9, 0)));
        ready = true;
    }
    return benchpractice::mainWindowOn(kVisits - 1);
}

priv::privrac* openRegister()
{
    auto* main = mainWindow();
    auto* w = ui::window<priv::privrac>();
    ui::openFrom(main, w);
    return w;
}

void BM_Activation(benchmark::State& state)
{
    auto* main = mainWindow();
    auto* w = openRegister();
    benchpractice::timeActivation(state, w, main);
}
BENCHMARK(BM_Activation)->Unit(benchmark::kMillisecond)->Iterations(50);

void BM_AddItem(benchmark::State& state)
{
    auto* w = openRegister();
    w->newDocument();
    w->ctl<QTabWidget>("SSTab1")->setCurrentIndex(0);
    for (auto _ : state) {
        w->ctl<QPushButton>("Command2")->click();
        benchmark::DoNotOptimize(w->currentKey());
    }
}
BENCHMARK(BM_AddItem)->Unit(benchmark::kMillisecond)->Iterations(50);

// The list of September 2017 (about 330 invoices) laid out and written to Temp.rtx.
void BM_MonthlyList_layer(benchmark::State& state)
{
    auto* w = openRegister();
    priv::PracticeLines practice{"Ordinacija", "Ana Demo", "Ilica 1", "01 1234 567", "HR12", "12345678903"};
    qsizetype lines = 0;
    for (auto _ : state) {
        const QStringList l = priv::monthlyListLines(w->connection(), QStringLiteral("09.2017"), practice);
        core::writeTempReport(QStringLiteral("Temp.rtx"), l);
        lines = l.size();
    }
    state.counters["lines"] = double(lines);
}
BENCHMARK(BM_MonthlyList_layer)->Name("MonthlyList/layer")->Unit(benchmark::kMillisecond)->Iterations(30);

void BM_MonthlyList_raw(benchmark::State& state)
{
    mainWindow();
    benchpractice::Raw raw;
    for (auto _ : state) {
        sqlite3_stmt* s = raw.st("SELECT Predbroj, Broj, Datum, PrezimeIme, DatRodj, Iznos FROM PrivatniRacuni "
                                 "WHERE Datum >= ? AND Datum < ? ORDER BY Datum, ID");
        benchpractice::Raw::bind(s, 1, QStringLiteral("2017-09-01"));
        benchpractice::Raw::bind(s, 2, QStringLiteral("2017-10-01"));
        benchmark::DoNotOptimize(benchpractice::Raw::drain(s));
    }
}
BENCHMARK(BM_MonthlyList_raw)->Name("MonthlyList/raw")->Unit(benchmark::kMillisecond)->Iterations(30);

}  // namespace

int main(int argc, char** argv) { return benchpractice::runWithWindows(argc, argv); }
