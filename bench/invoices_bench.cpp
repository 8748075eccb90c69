// The invoice window on a synthetic practice of 20,000 patients and 200,000 visits
// with about 6,000 invoices of the three kinds and 30,000 items: activation onto
// the last invoice, a row change with both item lists read again, drawing a number
// (against raw SQLite reading the year's largest number), a renumbering, and adding
// an item to a prosthetic invoice of 30 items.
//
// The practice is made once in /tmp/pelko_bench_invoices (or $PELKO_BENCH_PRACTICE).
#include "benchpractice.h"

#include "core/state/sharedstate.h"
#include "invoices/invoicecolumns.h"
#include "invoices/invoiceregister.h"
#include "invoices/protskuprac.h"
#include "platform/ui/datacontrol.h"
#include "platform/ui/datagrid.h"
#include "platform/ui/launcher.h"
#include "platform/ui/registry.h"

#include <benchmark/benchmark.h>
#include <sqlite3.h>

namespace {

const int kPatients = benchpractice::sized(20000);
const int kVisits = benchpractice::sized(200000);
const int kInvoices = benchpractice::sized(6000);

benchpractice::ListedAnswers answers;
benchpractice::NoLauncher launcher;

invoices::protskuprac* window()
{
    static invoices::protskuprac* w = nullptr;
    if (w) return w;
    benchpractice::use(benchpractice::folder(QStringLiteral("/tmp/pelko_bench_invoices")), kPatients, kVisits);
    {
        db::Database pelko(QStringLiteral("Pelko.mdb"));
        if (pelko.scalar(QStringLiteral("SELECT count(*) FROM ProtSkupRacuni WHERE God < 2020")).toInt() != kInvoices)
            synth::fillInvoices(pelko, kInvoices, 5, QDate(2013, 4, 1), QDate(2017, 12, 29), 1);
    }
    ui::setDialogs(&answers);
    ui::setLauncher(&launcher);
    benchpractice::registerStandInMain();
    invoices::installInvoiceWindow();
    w = ui::window<invoices::protskuprac>();
    w->showWindow();
    return w;
}

void BM_ActivationOntoLastInvoice(benchmark::State& state)
{
    auto* w = window();
    benchpractice::timeShowingOntoLastRow(state, w);
}
BENCHMARK(BM_ActivationOntoLastInvoice)->Unit(benchmark::kMillisecond);

void BM_RowChange(benchmark::State& state)
{
    auto* w = window();
    const int rows = w->Data1->rowCount();
    int i = 0;
    for (auto _ : state) {
        w->DBGrid1->clickCell(rows - 1 - (i++ % 40), 1);
    }
    state.counters["items"] = double(w->Data3->rowCount() + w->Data5->rowCount());
}
BENCHMARK(BM_RowChange)->Unit(benchmark::kMillisecond);

void BM_DrawNumber(benchmark::State& state)
{
    window();
    db::Database pelko(QStringLiteral("Pelko.mdb"));
    pelko.exec(QStringLiteral("DELETE FROM ProtSkupRacuni WHERE God = 2021"));
    for (auto _ : state)
        invoices::addNumberedInvoice(pelko, 2017, [](int) {
            return invoices::ColumnValues{{invoices::inv::Pacijent, QStringLiteral("BENCH")}};
        });
    pelko.exec(QStringLiteral("DELETE FROM ProtSkupRacuni WHERE Pacijent = 'BENCH'"));
}
BENCHMARK(BM_DrawNumber)->Unit(benchmark::kMillisecond);

// Raw SQLite reading the largest number of a year, the read that drawing a number makes.
void BM_RawMaxBroj(benchmark::State& state)
{
    window();
    sqlite3* db = nullptr;
    sqlite3_open_v2("Pelko.mdb", &db, SQLITE_OPEN_READONLY, nullptr);
    sqlite3_stmt* st = nullptr;
    sqlite3_prepare_v2(db, "SELECT MAX(Broj) FROM ProtSkupRacuni WHERE God = ?", -1, &st, nullptr);
    for (auto _ : state) {
        sqlite3_reset(st);
        sqlite3_bind_int(st, 1, 2017);
        sqlite3_step(st);
        benchmark::DoNotOptimize(sqlite3_column_int(st, 0));
    }
    sqlite3_finalize(st);
    sqlite3_close(db);
}
BENCHMARK(BM_RawMaxBroj)->Unit(benchmark::kMillisecond);

void BM_Renumbering(benchmark::State& state)
{
    auto* w = window();
    w->Data1->moveLast();
    int i = 0;
    for (auto _ : state) {
        answers.inputs = {QString::number(30001 + (i++ % 2)), QStringLiteral("2020")};
        answers.next = 0;
        w->prombrac_Click();
    }
}
BENCHMARK(BM_Renumbering)->Unit(benchmark::kMillisecond);

// Adding a price row to a prosthetic invoice of 30 items: the item written, the
// amounts computed from all 31 and the invoice row saved.
void BM_AddItemToThirtyItems(benchmark::State& state)
{
    auto* w = window();
    db::Database pelko(QStringLiteral("Pelko.mdb"));
    const invoices::NewInvoice made = invoices::addNumberedInvoice(pelko, 2020, [](int) {
        return invoices::ColumnValues{{invoices::inv::Pacijent, QStringLiteral("BENCH PROTEZA")}};
    });
    {
        db::Transaction tx(pelko);
        const auto codes = pelko.rows(QStringLiteral("SELECT DTP FROM ProtRadDTPN ORDER BY ID"));
        if (codes.empty()) {
            state.SkipWithError("the practice has no prosthetic price list");
            return;
        }
        for (int i = 0; i < 30; ++i)
            pelko.exec(QStringLiteral("INSERT INTO ProtSkupRacuni2 (IDRac, Sifra, Kol) VALUES (?, ?, 1)"),
                       {made.id, codes[size_t(i) % codes.size()][0]});
        tx.commit();
    }
    w->Data1->refresh();
    w->layoutInvoiceListGrid();
    w->Data1->findFirst(QStringLiteral("ID = ?"), {made.id});
    w->currentInvoiceChanged();
    w->Data2->findFirst(QStringLiteral("DTP = 'DM610'"));
    for (auto _ : state) {
        state.PauseTiming();
        pelko.exec(QStringLiteral("UPDATE ProtSkupRacuni2 SET Kol = 1 WHERE IDRac = ?"), {made.id});
        w->Data3->refresh();
        state.ResumeTiming();
        w->addProstheticItem();
    }
    state.counters["items"] = double(w->Data3->rowCount());
    state.counters["total"] = w->Data1->value(invoices::inv::IznosUkupno).toDouble();
    pelko.exec(QStringLiteral("DELETE FROM ProtSkupRacuni2 WHERE IDRac = ?"), {made.id});
    pelko.exec(QStringLiteral("DELETE FROM ProtSkupRacuni WHERE ID = ?"), {made.id});
}
BENCHMARK(BM_AddItemToThirtyItems)->Unit(benchmark::kMillisecond);

// Twenty openings of the invoice window, each after it was unloaded and freed; last,
// because the window the others use is gone after it.
void BM_TwentyOpenings(benchmark::State& state)
{
    window();
    benchpractice::twentyOpenings<invoices::protskuprac>(state, [] { ui::window<invoices::protskuprac>()->showWindow(); });
}
BENCHMARK(BM_TwentyOpenings)->Unit(benchmark::kMillisecond)->Iterations(1);

}  // namespace

int main(int argc, char** argv) { return benchpractice::runWithWindows(argc, argv); }
