// The DTP overviews on a synthetic practice of 20,000 patients and 200,000 visits (or
// sixteen times both): the amounts of its busiest day and busiest month written into
// the viewer, and every code's total over the year 2016 written to Temp.rtf; beside
// each, raw SQLite reading the same rows and computing the same code totals.
//
// The practice is made once in /tmp/pelko_bench_dtpoverviews (or
// $PELKO_BENCH_PRACTICE).
#include "benchpractice.h"

#include "core/loaders/catalogue_loader.h"
#include "core/state/sharedstate.h"
#include "platform/text/collation.h"
#include "platform/ui/richtext.h"
#include "reception/prikazrtf.h"
#include "reports/dtpoverviews.h"

#include <QHash>
#include <benchmark/benchmark.h>
#include <sqlite3.h>

#include <stdexcept>

namespace {

const int kPatients = benchpractice::sized(20000);
const int kVisits = benchpractice::sized(200000);

QString busiestDay, busiestMonth;  // "dd.mm.yy", "mm/gggg"

void setUp()
{
    if (!benchpractice::firstUse(QStringLiteral("/tmp/pelko_bench_dtpoverviews"), kPatients, kVisits)) return;
    core::loadDtpTable();
    db::Database pelko("Pelko.mdb");
    busiestDay = pelko.scalar("SELECT Datum FROM Pelko WHERE D00 <> '' GROUP BY Datum ORDER BY count(*) DESC LIMIT 1")
                     .toString();
    const QString key = pelko
                            .scalar("SELECT substr(Datum, -5) FROM Pelko WHERE D00 <> '' GROUP BY substr(Datum, -5) "
                                    "ORDER BY count(*) DESC LIMIT 1")
                            .toString();
    busiestMonth = key.left(2) + QStringLiteral("/20") + key.right(2);
}

void amounts(benchmark::State& state, bool month)
{
    setUp();
    auto* viewer = ui::window<reception::prikazrtf>();
    const core::DtpTable& dtp = core::state().dtpTable;
    for (auto _ : state) {
        db::Database pelko("Pelko.mdb");
        const reports::DtpAmounts a = reports::countDtpAmounts(pelko, month ? busiestMonth : busiestDay, month, dtp);
        reports::showDtpAmounts(viewer->box(), a, dtp);
    }
    state.counters["chars"] = double(viewer->box()->text().size());
}
void BM_DayAmounts(benchmark::State& state) { amounts(state, false); }
BENCHMARK(BM_DayAmounts)->Name("DayAmounts/layer")->Unit(benchmark::kMillisecond);
void BM_MonthAmounts(benchmark::State& state) { amounts(state, true); }
BENCHMARK(BM_MonthAmounts)->Name("MonthAmounts/layer")->Unit(benchmark::kMillisecond);

void BM_YearCodeTotals(benchmark::State& state)
{
    setUp();
    qsizetype lines = 0;
    for (auto _ : state) {
        db::Database pelko("Pelko.mdb");
        lines = reports::periodCodeLines(pelko, QDate(2016, 1, 1), QDate(2016, 12, 31)).size();
    }
    state.counters["lines"] = double(lines);
}
BENCHMARK(BM_YearCodeTotals)->Name("YearCodeTotals/layer")->Unit(benchmark::kMillisecond);

// ---- raw SQLite ----

using benchpractice::openRawReadOnly;

const char* slotColumns =
    "D00, D01, D02, D03, D04, D05, D06, D07, D08, D09, D10, D11, D12, D13, D14, D15, Kd00, Kd01, Kd02, Kd03, Kd04, "
    "Kd05, Kd06, Kd07, Kd08, Kd09, Kd10, Kd11, Kd12, Kd13, Kd14, Kd15";

// The code totals of the rows of a statement, up to each visit's first slot that
// is not a code of five characters.
void addCodes(sqlite3_stmt* st, QHash<QByteArray, qint64>& totals, bool fiveOnly)
{
    while (sqlite3_step(st) == SQLITE_ROW)
        for (int k = 0; k < 16; ++k) {
            const unsigned char* c = sqlite3_column_text(st, k);
            const int n = c ? sqlite3_column_bytes(st, k) : 0;
            if (fiveOnly ? n != 5 : n == 0) break;
            totals[QByteArray(reinterpret_cast<const char*>(c), n)] += sqlite3_column_int64(st, 16 + k);
        }
}

// The same reading as the program's: each day of the period through the index on
// the visit date.
void raw(benchmark::State& state, const std::vector<QByteArray>& days, bool fiveOnly)
{
    qint64 check = 0;
    for (auto _ : state) {
        sqlite3* db = openRawReadOnly();
        sqlite3_stmt* st = nullptr;
        const QByteArray sql = QByteArray("SELECT ") + slotColumns + " FROM Pelko WHERE Datum = ? ORDER BY Br";
        if (sqlite3_prepare_v2(db, sql.constData(), -1, &st, nullptr) != SQLITE_OK) throw std::runtime_error("sql");
        QHash<QByteArray, qint64> totals;
        for (const QByteArray& day : days) {
            sqlite3_reset(st);
            sqlite3_bind_text(st, 1, day.constData(), int(day.size()), SQLITE_STATIC);
            addCodes(st, totals, fiveOnly);
        }
        sqlite3_finalize(st);
        sqlite3_close(db);
        for (qint64 n : totals) check += n;
    }
    benchmark::DoNotOptimize(check);
}
void BM_DayAmountsRaw(benchmark::State& state)
{
    setUp();
    raw(state, {busiestDay.toLatin1()}, true);
}
BENCHMARK(BM_DayAmountsRaw)->Name("DayAmounts/raw")->Unit(benchmark::kMillisecond);
void BM_MonthAmountsRaw(benchmark::State& state)
{
    setUp();
    std::vector<QByteArray> days;
    for (int d = 0; d < 100; ++d)
        days.push_back(QStringLiteral("%1.%2.%3").arg(d, 2, 10, QChar('0')).arg(busiestMonth.left(2), busiestMonth.right(2)).toLatin1());
    raw(state, days, true);
}
BENCHMARK(BM_MonthAmountsRaw)->Name("MonthAmounts/raw")->Unit(benchmark::kMillisecond);
void BM_YearCodeTotalsRaw(benchmark::State& state)
{
    setUp();
    std::vector<QByteArray> days;
    for (QDate d(2016, 1, 1); d.year() == 2016; d = d.addDays(1)) days.push_back(d.toString("dd.MM.yy").toLatin1());
    raw(state, days, false);
}
BENCHMARK(BM_YearCodeTotalsRaw)->Name("YearCodeTotals/raw")->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) { return benchpractice::runWithWindows(argc, argv); }
