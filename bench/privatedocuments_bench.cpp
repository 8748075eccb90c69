// The private invoice register on the synthetic practice with 20,000 invoices and
// 60,000 items: an activation from the main window, the adding of an item
// (Command2), and the monthly list of issued invoices beside the same query run by
// raw SQLite.
//
// The practice is made once in /tmp/pelko_bench_private (or $PELKO_BENCH_PRACTICE).
#include "benchpractice.h"

#include "core/state/sharedstate.h"
#include "core/viewers/tempreport.h"
#include "platform/codec.h"
#include "platform/clock.h"
#include "platform/db/database.h"
#include "platform/ui/datacontrol.h"
#include "platform/ui/registry.h"
#include "private/privatedocuments.h"
#include "reception/prijem.h"

#include <QPushButton>
#include <QTabWidget>
#include <benchmark/benchmark.h>
#include <cstdio>
#include <cstring>
#include <sqlite3.h>
#include <string>

namespace {

// Sizes scaled by benchpractice::sized, so a large run multiplies them all alike.
const int kPatients = benchpractice::sized(5000);
const int kVisits = benchpractice::sized(20000);
const int kInvoices = benchpractice::sized(20000);
constexpr int kItemsPerInvoice = 3;

// Dialog answerer shared by every benchmark here; mainWindow installs it on the practice's first
// use.
benchpractice::AnswerAtOnce answers;

// Fills the invoice register in one transaction unless it already holds at least kInvoices rows,
// in which case headers and items are kept as they are.
void fillInvoices()
{
    db::Database pelko("Pelko.mdb");
    if (pelko.scalar("SELECT count(*) FROM PrivatniRacuni").toInt() >= kInvoices) return;
    db::Transaction tx(pelko);
    pelko.exec("DELETE FROM PrivatniRacuni");
    pelko.exec("DELETE FROM PrivatniRacuni2");
    // The two procedures are added only to an empty procedure table, so a rerun never duplicates
    // them.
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
        // Spreads the invoices evenly over 1,825 days from the first date: with 20,000 invoices, i
        // = 4000 gives 4000 * 1825 / 20000 = 365 days, the first day of the next year.
        const QDate date = first.addDays(qint64(i) * 5 * 365 / kInvoices);
        header.reset();
        // Numbers restart every kInvoices / 5 invoices, about once a year: with 20,000, i = 3999
        // gets 4000 and i = 4000 gets 1. Patients cycle from 1 to kPatients.
        header.bindAll({i % (kInvoices / 5) + 1, i % kPatients + 1, date, date.year()});
        header.step();
        // The header's row id links its items to it, so it is read right after the header's step.
        const qint64 id = pelko.lastInsertRowId();
        for (int k = 0; k < kItemsPerInvoice; ++k) {
            item.reset();
            // Each invoice gets the codes P00001, P00002 and P00003, one for each k.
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
    // Data, dialogs, windows and the clock are set up only when the practice is first used. The
    // clock is pinned to 20 December 2018, so date-dependent behaviour stays the same across runs.
    if (benchpractice::firstUse(QStringLiteral("/tmp/pelko_bench_private"), kPatients, kVisits)) {
        fillInvoices();
        ui::setDialogs(&answers);
        priv::installPrivateWindows();
        pclock::set(QDateTime(QDate(2018, 12, 20), QTime(9, 0)));
    }
    return benchpractice::mainWindowOn(kVisits - 1);
}

priv::privrac* openRegister() { return benchpractice::openOver<priv::privrac>(mainWindow()); }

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
    // A new document, with the first tab shown, is the context for Command2 on every iteration.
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
        // The month is passed as "MM.yyyy"; its list is built and written anew on each iteration.
        const QStringList l = priv::monthlyListLines(w->connection(), QStringLiteral("09.2017"), practice);
        core::writeTempReport(QStringLiteral("Temp.rtx"), l);
        lines = l.size();
    }
    state.counters["lines"] = double(lines);
}
BENCHMARK(BM_MonthlyList_layer)->Name("MonthlyList/layer")->Unit(benchmark::kMillisecond)->Iterations(30);

// Raw SQLite: the same rows, each made into its line (number, date, name, birth
// date, amount at their columns) with the sum, encoded once and written.
void BM_MonthlyList_raw(benchmark::State& state)
{
    mainWindow();
    benchpractice::Raw raw;
    qint64 lines = 0;
    for (auto _ : state) {
        sqlite3_stmt* s = raw.st("SELECT Predbroj, Broj, Datum, PrezimeIme, DatRodj, Iznos FROM PrivatniRacuni "
                                 "WHERE Datum >= ? AND Datum < ? ORDER BY Datum, ID");
        benchpractice::Raw::bind(s, 1, QStringLiteral("2017-09-01"));
        benchpractice::Raw::bind(s, 2, QStringLiteral("2017-10-01"));
        std::string out = "Pregled izdatih privatnih računa\r\n";
        double sum = 0;
        lines = 0;
        // Pads the current line with spaces up to column at, counted from the last newline. A line
        // already past that column is left as it is.
        const auto column = [&out](size_t at) {
            const size_t start = out.rfind('\n') + 1;
            if (out.size() - start < at) out.append(at - (out.size() - start), ' ');
        };
        while (sqlite3_step(s) == SQLITE_ROW) {
            const auto text = [s](int c) {
                const auto* t = reinterpret_cast<const char*>(sqlite3_column_text(s, c));
                return t ? std::string(t, size_t(sqlite3_column_bytes(s, c))) : std::string();
            };
            const std::string date = text(2);
            const double amount = sqlite3_column_double(s, 5);
            sum += amount;
            char number[16], money[32];
            // Keeps the last four digits, zero-padded: 42 gives "0042", 12345 gives "2345".
            std::snprintf(number, sizeof number, "%04lld", sqlite3_column_int64(s, 1) % 10000);
            std::snprintf(money, sizeof money, "%.2f", amount);
            column(1);
            out += text(0) + number;
            column(11);
            // Turns an ISO date such as "2017-09-05" into "05.09.17".
            out += date.substr(8, 2) + '.' + date.substr(5, 2) + '.' + date.substr(2, 2);
            column(22);
            out += text(3);
            column(52);
            out += text(4);
            // Right-aligns the amount to end at column 70: "650.00" has 6 characters, so it starts
            // at column 64.
            column(70 - std::strlen(money));
            out += money;
            out += "\r\n";
            ++lines;
        }
        sqlite3_reset(s);
        char total[48];
        std::snprintf(total, sizeof total, "Ukupni iznos: %.2f\r\n", sum);
        out += total;
        // The whole text is encoded to Windows-1250 in one call and written as raw bytes.
        const QByteArray bytes = codec::toWin1250(QString::fromStdString(out));
        FILE* f = std::fopen("Temp_raw.rtx", "wb");
        std::fwrite(bytes.constData(), 1, size_t(bytes.size()), f);
        std::fclose(f);
    }
    state.counters["lines"] = double(lines);
}
BENCHMARK(BM_MonthlyList_raw)->Name("MonthlyList/raw")->Unit(benchmark::kMillisecond)->Iterations(30);

// Twenty openings of the private register from the main window, each after it was
// unloaded and freed.
void BM_TwentyOpenings(benchmark::State& state)
{
    // Opens the register once before the twenty timed openings, so the first of them does not also
    // pay for the practice's setup.
    openRegister();
    benchpractice::twentyOpenings<priv::privrac>(state, [] { openRegister(); });
}
BENCHMARK(BM_TwentyOpenings)->Unit(benchmark::kMillisecond)->Iterations(1);

}  // namespace

int main(int argc, char** argv) { return benchpractice::runWithWindows(argc, argv); }
