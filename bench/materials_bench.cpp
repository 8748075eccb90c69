// The material book with 500 materials and 50,000 movements: each of the four
// overviews opened, and the card of all materials written to Temp.rtf beside raw
// SQLite summing the same movements.
//
// The practice is made once in /tmp/pelko_bench_materials (or $PELKO_BENCH_PRACTICE).
#include "benchpractice.h"

#include "platform/clock.h"
#include "platform/db/database.h"
#include "platform/ui/datacontrol.h"
#include "platform/ui/registry.h"
#include "private/materialbook.h"
#include "private/materijal.h"
#include "core/viewers/tempreport.h"

#include <benchmark/benchmark.h>

namespace {

constexpr int kMaterials = 500;
constexpr int kSuppliers = 20;
constexpr int kMovements = 50000;

benchpractice::AnswerAtOnce answers;

void fillBook()
{
    db::Database pelko("Pelko.mdb");
    if (pelko.scalar("SELECT count(*) FROM MatUlazIzlaz").toInt() == kMovements) return;
    db::Transaction tx(pelko);
    pelko.exec("DELETE FROM MatUlazIzlaz");
    pelko.exec("DELETE FROM Mater");
    pelko.exec("DELETE FROM Dobavlj");
    for (int i = 1; i <= kMaterials; ++i)
        pelko.exec("INSERT INTO Mater (ID, Naziv, JedMjere) VALUES (?, ?, 'kom')", {i, QStringLiteral("Materijal %1").arg(i)});
    for (int i = 1; i <= kSuppliers; ++i)
        pelko.exec("INSERT INTO Dobavlj (ID, Dobavljac) VALUES (?, ?)", {i, QStringLiteral("Dobavljač %1").arg(i)});
    const char* kinds[] = {"U", "I", "I", "R"};
    for (int i = 0; i < kMovements; ++i) {
        const QDate d = QDate(2015, 1, 1).addDays(i % 1500);
        pelko.exec("INSERT INTO MatUlazIzlaz (IDMat, IDDob, UI, Datum, Kol, BrRacuna) VALUES (?, ?, ?, ?, ?, ?)",
                   {i % kMaterials + 1, i % kSuppliers + 1, QString::fromLatin1(kinds[i % 4]),
                    d.toString(QStringLiteral("dd.MM.yy")), 1 + i % 7, i % 4 ? db::Value() : db::Value(QString::number(i))});
    }
    tx.commit();
}

priv::materijal* book()
{
    static bool ready = false;
    if (!ready) {
        benchpractice::use(benchpractice::folder(QStringLiteral("/tmp/pelko_bench_materials")), 1000, 1000);
        fillBook();
        ui::setDialogs(&answers);
        priv::installMaterialWindow();
        ready = true;
    }
    auto* w = ui::window<priv::materijal>();
    if (!w->isVisible()) w->showWindow();
    return w;
}

void BM_Overview(benchmark::State& state)
{
    auto* w = book();
    for (auto _ : state) {
        w->showOverview(int(state.range(0)));
        benchmark::DoNotOptimize(w->Data3()->rowCount());
    }
    state.counters["rows"] = double(w->Data3()->rowCount());
}
BENCHMARK(BM_Overview)->DenseRange(0, 3)->Unit(benchmark::kMillisecond)->Iterations(20);

void BM_AllCards_layer(benchmark::State& state)
{
    book();
    db::Database pelko("Pelko.mdb");
    for (auto _ : state) {
        const QStringList lines = priv::allMaterialCardLines(pelko, pclock::today());
        core::writeTempReport(QStringLiteral("Temp.rtf"), lines);
        benchmark::DoNotOptimize(lines.size());
    }
}
BENCHMARK(BM_AllCards_layer)->Name("AllCards/layer")->Unit(benchmark::kMillisecond)->Iterations(10);

// Raw SQLite reading the same movements in the same order and summing each
// material's stock.
void BM_AllCards_raw(benchmark::State& state)
{
    book();
    benchpractice::Raw raw;
    for (auto _ : state) {
        sqlite3_stmt* s = raw.st("SELECT IDMat, UI, Kol FROM MatUlazIzlaz WHERE IDMat <> 0 ORDER BY IDMat, "
                                 "substr(Datum, 7, 2), substr(Datum, 4, 2), substr(Datum, 1, 2)");
        double stock = 0, total = 0;
        qint64 current = -1;
        while (sqlite3_step(s) == SQLITE_ROW) {
            const qint64 m = sqlite3_column_int64(s, 0);
            if (m != current) {
                total += stock;
                stock = 0;
                current = m;
            }
            const bool in = sqlite3_column_text(s, 1)[0] == 'U';
            stock += in ? sqlite3_column_double(s, 2) : -sqlite3_column_double(s, 2);
        }
        sqlite3_reset(s);
        benchmark::DoNotOptimize(total + stock);
    }
}
BENCHMARK(BM_AllCards_raw)->Name("AllCards/raw")->Unit(benchmark::kMillisecond)->Iterations(10);

}  // namespace

int main(int argc, char** argv) { return benchpractice::runWithWindows(argc, argv); }
