// The material book with 500 materials and 50,000 movements: each of the four
// overviews opened (and read to its end) beside raw SQLite running the same query,
// and the card of all materials written to Temp.rtf beside raw SQLite summing the
// same movements.
//
// The practice is made once in /tmp/pelko_bench_materials (or $PELKO_BENCH_PRACTICE).
#include "benchpractice.h"

#include "platform/clock.h"
#include "platform/db/database.h"
#include "platform/db/recordset.h"
#include "platform/ui/datacontrol.h"
#include "platform/ui/registry.h"
#include "private/materialbook.h"
#include "private/materijal.h"
#include "core/viewers/tempreport.h"
#include "platform/codec.h"

#include <QFileInfo>
#include <benchmark/benchmark.h>
#include <cstdio>
#include <sqlite3.h>
#include <string>

namespace {

// Material IDs run from 1 to kMaterials, and each movement's IDMat cycles through them.
const int kMaterials = benchpractice::sized(500);
// Supplier IDs 1 to kSuppliers are used the same way, so movement i has supplier i % 20 + 1.
constexpr int kSuppliers = 20;
// fillBook compares the movement table's row count with this number to decide whether the book
// must be rebuilt.
const int kMovements = benchpractice::sized(50000);

// Handed to ui::setDialogs on first use, so the dialogs the material window raises go to this
// object.
benchpractice::AnswerAtOnce answers;

// Rebuilds the three tables only when the movement count differs from kMovements, so a book left
// by an earlier run with the same count is kept whatever it holds. Movements are deleted before
// the materials and suppliers they point to.
void fillBook()
{
    db::Database pelko("Pelko.mdb");
    if (pelko.scalar("SELECT count(*) FROM MatUlazIzlaz").toInt() == kMovements) return;
    // Every delete and insert below is committed together by tx.commit() at the end.
    db::Transaction tx(pelko);
    pelko.exec("DELETE FROM MatUlazIzlaz");
    pelko.exec("DELETE FROM Mater");
    pelko.exec("DELETE FROM Dobavlj");
    for (int i = 1; i <= kMaterials; ++i)
        pelko.exec("INSERT INTO Mater (ID, Naziv, JedMjere) VALUES (?, ?, 'kom')", {i, QStringLiteral("Materijal %1").arg(i)});
    for (int i = 1; i <= kSuppliers; ++i)
        pelko.exec("INSERT INTO Dobavlj (ID, Dobavljac) VALUES (?, ?)", {i, QStringLiteral("Dobavljač %1").arg(i)});
    const char* kinds[] = {"U", "I", "I", "R"};
    // One prepared insert is reused for all movements. For each row it is reset, bound with six
    // values and stepped once.
    db::Statement movement(pelko, "INSERT INTO MatUlazIzlaz (IDMat, IDDob, UI, Datum, Kol, BrRacuna) "
                                  "VALUES (?, ?, ?, ?, ?, ?)");
    for (int i = 0; i < kMovements; ++i) {
        // Dates cycle through 1,500 days from 1 January 2015 and are stored as dd.MM.yy text; for
        // i = 31 the date is 01.02.15.
        const QDate d = QDate(2015, 1, 1).addDays(i % 1500);
        movement.reset();
        // For i = 8: material 9, supplier 9, kind U, quantity 1 + 8 % 7 = 2 and bill number "8".
        // For i = 5: material 6, supplier 6, kind I, quantity 6 and a NULL bill number. Only rows
        // with i % 4 == 0, the U rows, get a bill number.
        movement.bindAll({i % kMaterials + 1, i % kSuppliers + 1, QString::fromLatin1(kinds[i % 4]),
                          d.toString(QStringLiteral("dd.MM.yy")), 1 + i % 7,
                          i % 4 ? db::Value() : db::Value(QString::number(i))});
        movement.step();
    }
    movement.reset();
    tx.commit();
}

// Returns the material window, shown. When firstUse reports a first use, this call also fills the
// book and installs the dialog answers and the material window. Every benchmark calls it before
// timing anything.
priv::materijal* book()
{
    if (benchpractice::firstUse(QStringLiteral("/tmp/pelko_bench_materials"), benchpractice::sized(1000),
                                benchpractice::sized(1000))) {
        fillBook();
        ui::setDialogs(&answers);
        priv::installMaterialWindow();
    }
    auto* w = ui::window<priv::materijal>();
    // A window hidden by an earlier benchmark is shown again, so each benchmark starts from a
    // visible window.
    if (!w->isVisible()) w->showWindow();
    return w;
}

// An overview opened from its menu item and drawn: the grid shows its first rows.
void BM_Overview_layer(benchmark::State& state)
{
    auto* w = book();
    for (auto _ : state) {
        // The argument 0 to 3 picks the overview; BM_Overview_raw uses the same argument to pick
        // kinds[which].
        w->showOverview(int(state.range(0)));
        // Processing events inside the timed loop lets the grid lay out and draw its first rows,
        // so that drawing is part of the measured time.
        QCoreApplication::processEvents();
        benchmark::DoNotOptimize(w->Data3()->rowCount());
    }
    state.counters["rows"] = double(w->Data3()->rowCount());
}
// DenseRange(0, 3) registers four runs, with arguments 0, 1, 2 and 3, each with a fixed 20
// iterations.
BENCHMARK(BM_Overview_layer)->Name("Overview/layer")->DenseRange(0, 3)->Unit(benchmark::kMillisecond)->Iterations(20);

// The empty entry adds no UI condition, so argument 0 lists all movements.
const char* const kinds[] = {"", "U", "I", "R"};

// Builds either the count query or the list query for one overview. For which = 2 the WHERE reads
// UI = 'I' AND the two join conditions. The list sorts by material name, then by the year, month
// and day substrings of the dd.MM.yy date, so dates fall in time order within a two-digit year.
std::string rawOverview(int which, bool counting)
{
    const std::string kind = kinds[which];
    const std::string where = "WHERE " + (kind.empty() ? std::string() : "UI = '" + kind + "' AND ") +
                              "MatUlazIzlaz.IDMat = Mater.ID AND MatUlazIzlaz.IDDob = Dobavlj.ID";
    // SQLite keeps the table left of CROSS JOIN as the outer loop, so Mater drives the join.
    if (counting) return "SELECT count(*) FROM Mater CROSS JOIN MatUlazIzlaz, Dobavlj " + where;
    return "SELECT MatUlazIzlaz.ID, Mater.Naziv, Dobavlj.Dobavljac, UI, Datum, Kol, BrRacuna "
           "FROM Mater CROSS JOIN MatUlazIzlaz, Dobavlj " + where +
           " ORDER BY Mater.Naziv, substr(Datum, -2) COLLATE HR, substr(Datum, 4, 2) COLLATE HR, substr(Datum, 1, 2) COLLATE HR";
}

// Raw SQLite doing what the overview does: the rows counted and the first page
// of the list read.
void BM_Overview_raw(benchmark::State& state)
{
    book();
    benchpractice::Raw raw;
    const int which = int(state.range(0));
    for (auto _ : state) {
        sqlite3_stmt* c = raw.st(rawOverview(which, true));
        sqlite3_step(c);
        const int rows = sqlite3_column_int(c, 0);
        // Reset so the same statement can be stepped again in the next iteration.
        sqlite3_reset(c);
        sqlite3_stmt* s = raw.st(rawOverview(which, false));
        qint64 bytes = 0;
        // At most db::Recordset::firstRows rows are read, fewer when the list is shorter. Every
        // column's byte size is asked for, so each value is actually fetched.
        for (int n = 0; n < db::Recordset::firstRows && sqlite3_step(s) == SQLITE_ROW; ++n)
            for (int col = 0; col < sqlite3_column_count(s); ++col) bytes += sqlite3_column_bytes(s, col);
        sqlite3_reset(s);
        benchmark::DoNotOptimize(bytes + rows);
    }
}
BENCHMARK(BM_Overview_raw)->Name("Overview/raw")->DenseRange(0, 3)->Unit(benchmark::kMillisecond)->Iterations(20);

// The whole list: the overview opened and its last row shown (Ctrl+End), which
// reads every row; beside raw SQLite reading the whole sorted list.
void BM_OverviewToEnd_layer(benchmark::State& state)
{
    auto* w = book();
    for (auto _ : state) {
        w->showOverview(int(state.range(0)));
        // Moving to the last row makes the grid read every row of the list, not just its first
        // page.
        w->Data3()->moveLast();
        QCoreApplication::processEvents();
        benchmark::DoNotOptimize(w->Data3()->value(0));
    }
}
// Only argument 0, the unfiltered list of all movements.
BENCHMARK(BM_OverviewToEnd_layer)->Name("OverviewToEnd/layer")->Arg(0)->Unit(benchmark::kMillisecond)->Iterations(10);

void BM_OverviewToEnd_raw(benchmark::State& state)
{
    book();
    benchpractice::Raw raw;
    for (auto _ : state) benchmark::DoNotOptimize(benchpractice::Raw::drain(raw.st(rawOverview(int(state.range(0)), false))));
}
BENCHMARK(BM_OverviewToEnd_raw)->Name("OverviewToEnd/raw")->Arg(0)->Unit(benchmark::kMillisecond)->Iterations(10);

void BM_AllCards_layer(benchmark::State& state)
{
    book();
    // The benchmark's own connection, opened once outside the timed loop and passed to the card
    // builder.
    db::Database pelko("Pelko.mdb");
    for (auto _ : state) {
        // Both building the cards with today's date and writing them to Temp.rtf fall inside the
        // timed loop.
        const QStringList lines = priv::allMaterialCardLines(pelko, pclock::today());
        core::writeTempReport(QStringLiteral("Temp.rtf"), lines);
        benchmark::DoNotOptimize(lines.size());
    }
    state.counters["bytes"] = double(QFileInfo(QStringLiteral("Temp.rtf")).size());
}
BENCHMARK(BM_AllCards_layer)->Name("AllCards/layer")->Unit(benchmark::kMillisecond)->Iterations(10);

// Raw SQLite reading the same movements in the same order with their material's
// name and unit, each made into its line with the running stock, and the cards
// written to a file.
void BM_AllCards_raw(benchmark::State& state)
{
    book();
    benchpractice::Raw raw;
    qint64 bytes = 0;
    for (auto _ : state) {
        // The LEFT JOIN keeps a movement whose material is missing, giving it an empty name and
        // unit; IDMat 0 is left out. Rows come grouped by material and, within one material, in
        // date order by year, month and day.
        sqlite3_stmt* s = raw.st("SELECT m.IDMat, m.UI, m.Kol, m.Datum, m.BrRacuna, t.Naziv, t.JedMjere "
                                 "FROM MatUlazIzlaz m LEFT JOIN Mater t ON t.ID = m.IDMat WHERE m.IDMat <> 0 "
                                 "ORDER BY m.IDMat, substr(m.Datum, 7, 2), substr(m.Datum, 4, 2), substr(m.Datum, 1, 2)");
        // Reads a column as text. NULL becomes an empty string, and the length comes from
        // sqlite3_column_bytes.
        const auto text = [s](int c) {
            const auto* t = reinterpret_cast<const char*>(sqlite3_column_text(s, c));
            return t ? std::string(t, size_t(sqlite3_column_bytes(s, c))) : std::string();
        };
        std::string out = "Kartice svih materijala\r\n", unit;
        double stock = 0;
        // -1 means no card is open yet. Material IDs start at 1, so the first row always opens a
        // card.
        qint64 current = -1;
        char number[64];
        while (sqlite3_step(s) == SQLITE_ROW) {
            const qint64 m = sqlite3_column_int64(s, 0);
            // A new material closes the previous card with its stock line, then opens its own card
            // with a blank line and the name, and resets the stock.
            if (m != current) {
                if (current >= 0) {
                    // %g drops trailing zeros: a stock of 12 prints as 12 and one of -3.5 as -3.5.
                    std::snprintf(number, sizeof number, "%g", stock);
                    out += "Stanje: " + std::string(number) + ' ' + unit + "\r\n";
                }
                out += "\r\n" + text(5) + "\r\n";
                unit = text(6);
                stock = 0;
                current = m;
            }
            const std::string kind = text(1);
            const double quantity = sqlite3_column_double(s, 2);
            // U adds the quantity and every other kind subtracts it: U 3, I 2 and R 1 leave 0.
            stock += kind == "U" ? quantity : -quantity;
            std::snprintf(number, sizeof number, "%g", quantity);
            out += text(3) + "   " + kind + "     × " + number;
            // Only U lines carry the bill number, which fillBook sets only on U rows.
            if (kind == "U") out += "     Br. rn.: " + text(4);
            out += "\r\n";
        }
        sqlite3_reset(s);
        // Converted to Windows-1250 before writing; the bytes counter records the encoded size.
        const QByteArray encoded = codec::toWin1250(QString::fromStdString(out));
        // A file of its own, so the Temp.rtf written by the layer benchmark is left as it was.
        FILE* f = std::fopen("Temp_raw.rtf", "wb");
        std::fwrite(encoded.constData(), 1, size_t(encoded.size()), f);
        std::fclose(f);
        bytes = encoded.size();
    }
    state.counters["bytes"] = double(bytes);
}
BENCHMARK(BM_AllCards_raw)->Name("AllCards/raw")->Unit(benchmark::kMillisecond)->Iterations(10);

// Twenty openings of the material book, each after it was unloaded and freed.
void BM_TwentyOpenings(benchmark::State& state)
{
    book();
    benchpractice::twentyOpenings<priv::materijal>(state, [] { ui::window<priv::materijal>()->showWindow(); });
}
// A single benchmark iteration; the lambda above opens the window through showWindow.
BENCHMARK(BM_TwentyOpenings)->Unit(benchmark::kMillisecond)->Iterations(1);

}  // namespace

int main(int argc, char** argv) { return benchpractice::runWithWindows(argc, argv); }
