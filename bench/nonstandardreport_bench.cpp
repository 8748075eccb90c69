// The period report of non-standard procedures over a year of 5,000 register rows
// (or sixteen times as many, for sixteen times the patients), from the query to the
// end of the document on a recording printer; the rows it reads beside raw SQLite
// reading them.
#include "benchpractice.h"

#include "platform/db/database.h"
#include "platform/format.h"
#include "platform/print/recordingprinter.h"
#include "procedures/nonstandardreport.h"

#include <QDir>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>

namespace {

const int kPatients = benchpractice::sized(200);
const int kRows = benchpractice::sized(5000);

db::Database& practice()
{
    return benchpractice::temporaryPractice(kPatients, [](db::Database& d) {
        db::Transaction tx(d);
        const QDate first(2023, 1, 1);
        const char* const texts[] = {"Izbjeljivanje zuba 11 i 21",
                                     "Estetska ljuskica 12",
                                     "Keramička krunica 36",
                                     "Inlay kompozitni 46",
                                     "ab",
                                     ""};
        db::Statement ins = d.prepare(QStringLiteral(
            "INSERT INTO IzvanstandPostupci (IDPac, Datum, Prezime, Ime, DatRodj, MBO, Postupak1, Postupak2, "
            "Postupak3, Postupak4, Postupak5, Iznos) VALUES (?, ?, ?, ?, '1980-05-07', '123456789', ?, ?, ?, '', '', "
            "?)"));
        for (int i = 0; i < kRows; ++i) {
            ins.reset();
            ins.bindAll({1 + i % kPatients, fmt::isoDate(first.addDays(i % 365)),
                         QString("PREZIME%1").arg(i % kPatients), QString("IME"), texts[i % 4], texts[(i + 1) % 6],
                         texts[(i + 3) % 6], 50.0 + i % 17});
            ins.step();
        }
        tx.commit();
    });
}

// The rows of the period as the report reads them.
void NonStandardRowsOfAYear_layer(benchmark::State& state)
{
    db::Database& d = practice();
    size_t rows = 0;
    for (auto _ : state) {
        const auto found = procedures::nonStandardRows(d, QDate(2023, 1, 1), QDate(2023, 12, 31));
        rows = found.size();
        benchmark::DoNotOptimize(rows);
    }
    state.counters["rows"] = double(rows);
}

// The whole report: the rows read, laid out and drawn, the document ended.
void BM_NonStandardReportOfAYear(benchmark::State& state)
{
    db::Database& d = practice();
    print::RecordingPrinter printer;
    size_t ops = 0, rows = 0;
    for (auto _ : state) {
        printer.clear();
        const auto found = procedures::nonStandardRows(d, QDate(2023, 1, 1), QDate(2023, 12, 31));
        procedures::drawNonStandardReport(printer, found, QDate(2023, 1, 1), QDate(2023, 12, 31));
        printer.endDoc();
        ops = printer.ops().size();
        rows = found.size();
        benchmark::DoNotOptimize(ops);
    }
    state.counters["rows"] = double(rows);
    state.counters["ops"] = double(ops);
}
BENCHMARK(BM_NonStandardReportOfAYear)->Unit(benchmark::kMillisecond);

// Raw SQLite: the period's rows in order, with the sum of their amounts.
void NonStandardRowsOfAYear_raw(benchmark::State& state)
{
    practice();
    benchpractice::Raw r;
    const std::string sql = "SELECT * FROM IzvanstandPostupci WHERE Datum >= '2023-01-01' AND Datum < '2024-01-01' "
                            "ORDER BY Datum, ID";
    qint64 rows = 0;
    for (auto _ : state) {
        sqlite3_stmt* s = r.st(sql);
        double sum = 0;
        rows = 0;
        while (sqlite3_step(s) == SQLITE_ROW) {
            ++rows;
            for (int c = 0; c < sqlite3_column_count(s); ++c) benchmark::DoNotOptimize(sqlite3_column_text(s, c));
            sum += sqlite3_column_double(s, 12);
        }
        benchmark::DoNotOptimize(sum);
    }
    state.counters["rows"] = double(rows);
}
PELKO_TWIN(NonStandardRowsOfAYear);

}  // namespace

int main(int argc, char** argv) { return benchpractice::runWithWindows(argc, argv); }
