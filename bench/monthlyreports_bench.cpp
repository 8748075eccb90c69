// The monthly reports on paper for the busiest month of a synthetic practice of 20,000
// patients and 200,000 visits (or sixteen times both), each as its menu item runs it,
// printed on a recording printer, and beside each raw SQLite reading the same rows and
// computing the same figures.
//
// The practice is made once in /tmp/pelko_bench_reports (or $PELKO_BENCH_PRACTICE).
#include "benchpractice.h"

#include "core/print/selection.h"
#include "platform/print/printerhub.h"
#include "platform/print/recordingprinter.h"
#include "reports/monthlyreports.h"

#include "platform/text/collation.h"

#include <QHash>
#include <QSet>
#include <benchmark/benchmark.h>
#include <sqlite3.h>

#include <deque>
#include <map>
#include <stdexcept>

namespace {

using benchpractice::openRawReadOnly;

// Sizes passed to benchpractice::use when the practice is made.
const int kPatients = benchpractice::sized(20000);
const int kVisits = benchpractice::sized(200000);

// Each benchmark loads the answers it needs into queue and zeroes shown before a run. Afterwards,
// shown above zero means a message was shown, and last holds its text.
benchpractice::QueuedAnswers answers;
// Set in busiestMonth by installRecordingPrinter. The benchmarks clear it before each run and
// count its recorded operations.
std::shared_ptr<print::RecordingPrinter> printer;

// The busiest month as MMGGGG, and its key "mm.yy".
QString busiestMonth()
{
    // Cached for the process. The first call also makes the practice, installs the answers and the
    // printer, and rewrites the month's visits; later calls return at once.
    static QString month;
    if (!month.isEmpty()) return month;
    benchpractice::use(benchpractice::folder(QStringLiteral("/tmp/pelko_bench_reports")), kPatients, kVisits);
    ui::setDialogs(&answers);
    printer = benchpractice::installRecordingPrinter();
    db::Database d("Pelko.mdb");
    // The last five characters of a dd.MM.yy date are MM.yy, so grouping on them counts the
    // non-private dated visits per month and keeps the fullest month.
    const QString key = d.scalar("SELECT substr(Datum, -5) FROM Pelko WHERE coalesce(Privatni, 0) = 0 AND Datum IS "
                                 "NOT NULL GROUP BY substr(Datum, -5) ORDER BY count(*) DESC LIMIT 1")
                            .toString();
    // Converts MM.yy to MMGGGG: 03.19 becomes 032019, with the century taken as 20.
    month = key.left(2) + "20" + key.right(2);
    // The synthetic visits that would fail the check (no exemption, card or
    // co-payment of 10) get a supplementary card, so that the report runs whole.
    d.exec("UPDATE Pelko SET Dopunsko = '1234567890' WHERE substr(Datum, -5) = ? AND coalesce(Privatni, 0) = 0 AND "
           "length(coalesce(Oslobodjen, '')) <> 2 AND length(coalesce(Dopunsko, '')) <= 6 AND NOT EXISTS (SELECT 1 "
           "FROM SudjelovanjePacijenata s WHERE s.IDPac = CAST(Pelko.ID AS INTEGER) AND s.Iznos = 10 AND s.Datum = "
           "'20' || substr(Pelko.Datum, 7, 2) || '-' || substr(Pelko.Datum, 4, 2) || '-' || substr(Pelko.Datum, 1, 2))",
           {key});
    return month;
}

void BM_MonthlyPaper(benchmark::State& state)
{
    const QString month = busiestMonth();
    for (auto _ : state) {
        // Cleared each iteration, so the ops counter reflects a single report.
        printer->clear();
        answers.shown = 0;
        // Answers are handed out in queue order: the first one asked for is 2, the second is the
        // month.
        answers.queue = {"2", month};
        reports::printMonthlyPaperReport();
    }
    // Checked after the loop. Because shown is reset every iteration, this reports a message from
    // the last run only.
    if (answers.shown > 0) state.SkipWithError(answers.last.toUtf8().constData());
    state.counters["ops"] = double(printer->ops().size());
}
BENCHMARK(BM_MonthlyPaper)->Name("MonthlyPaper/layer")->Unit(benchmark::kMillisecond);

void BM_UseByDay(benchmark::State& state)
{
    const QString month = busiestMonth();
    for (auto _ : state) {
        printer->clear();
        answers.shown = 0;
        // This report takes a single answer, the month.
        answers.queue = {month};
        reports::printPrescriptionReferralUse();
    }
    if (answers.shown > 0) state.SkipWithError(answers.last.toUtf8().constData());
    state.counters["ops"] = double(printer->ops().size());
}
BENCHMARK(BM_UseByDay)->Name("UseByDay/layer")->Unit(benchmark::kMillisecond);

// ---- raw SQLite: the same rows and figures ----

// The month's insured visits with the register's MBO, the co-payments of 10 from
// the month on, the check and the code groups of every visit.
void BM_MonthlyPaperRaw(benchmark::State& state)
{
    const QString month = busiestMonth();
    // For month 032019 the key is 03.19 and first is 1 March 2019. That gives from 2019-03-01 and
    // until 2019-04-01, the first day past the month.
    const QByteArray key = (month.left(2) + "." + month.right(2)).toUtf8();
    const QDate first(month.right(4).toInt(), month.left(2).toInt(), 1);
    const QByteArray from = first.toString("yyyy-MM-dd").toUtf8(), until = first.addMonths(1).toString("yyyy-MM-dd").toUtf8();
    double check = 0;
    for (auto _ : state) {
        // The connection is opened and closed inside each iteration, so its cost is timed as part
        // of the raw reading.
        sqlite3* db = openRawReadOnly();
        // Co-payments of 10 in the month, kept as IDPac|yyyy-MM-dd; substr keeps only the first
        // ten characters of the date.
        sqlite3_stmt* co = benchpractice::prepareRaw(db, "SELECT IDPac, substr(Datum, 1, 10) FROM SudjelovanjePacijenata WHERE Datum >= "
                                          "? AND Datum < ? AND Iznos = 10");
        sqlite3_bind_text(co, 1, from.constData(), -1, SQLITE_STATIC);
        sqlite3_bind_text(co, 2, until.constData(), -1, SQLITE_STATIC);
        QSet<QByteArray> paid;
        while (sqlite3_step(co) == SQLITE_ROW)
            paid.insert(QByteArray::number(sqlite3_column_int64(co, 0)) + '|' +
                        reinterpret_cast<const char*>(sqlite3_column_text(co, 1)));
        sqlite3_finalize(co);
        // The columns below are read by position in Pelko's column order: 1 date, 3 patient, 7 dg,
        // 72 osl, 93 dop, and 96 to 127 codes and their amounts. A change to the table's columns
        // moves them. The register row is joined on the visit ID cast to an integer.
        sqlite3_stmt* st = benchpractice::prepareRaw(db, "SELECT v.*, r.MB FROM Pelko v LEFT JOIN Popis r ON r.ID = CAST(v.ID AS "
                                          "INTEGER) WHERE coalesce(v.Privatni, 0) = 0 AND v.ID IS NOT NULL AND v.ID <> '' "
                                          "AND substr(v.Datum, -5) = ? ORDER BY v.Br");
        sqlite3_bind_text(st, 1, key.constData(), -1, SQLITE_STATIC);
        qint64 visits = 0, codes = 0, passed = 0;
        while (sqlite3_step(st) == SQLITE_ROW) {
            ++visits;
            const char* dg = reinterpret_cast<const char*>(sqlite3_column_text(st, 7));
            const char* osl = reinterpret_cast<const char*>(sqlite3_column_text(st, 72));
            const char* dop = reinterpret_cast<const char*>(sqlite3_column_text(st, 93));
            const char* day = reinterpret_cast<const char*>(sqlite3_column_text(st, 1));
            // Converts dd.MM.yy to the payment key's date: 05.03.19 becomes 2019-03-05. A NULL
            // date gives an empty date, which matches no payment.
            const QByteArray iso = day ? QByteArray("20") + QByteArray(day + 6, 2) + '-' + QByteArray(day + 3, 2) + '-' +
                                             QByteArray(day, 2)
                                       : QByteArray();
            // A visit passes when dg is non-empty and it has either an osl of two characters, a
            // dop longer than six, or a paid co-payment of 10 on its day.
            passed += (dg && *dg) && ((osl && qstrlen(osl) == 2) || (dop && qstrlen(dop) > 6) ||
                                      paid.contains(QByteArray::number(sqlite3_column_int64(st, 3)) + '|' + iso));
            // Rebuilt for every visit. A code counts only when it has five characters and starts
            // with DM, and its third character picks the group: 0 gives 0, 1 or 2 gives 1, 3 or 4
            // gives 2, anything else 3. So DM305 lands in group 2, adding the amount from the
            // column 16 places to the right.
            std::map<QByteArray, double> groups[4];
            for (int k = 96; k < 112; ++k) {
                const char* c = reinterpret_cast<const char*>(sqlite3_column_text(st, k));
                if (!c || qstrlen(c) != 5 || c[0] != 'D' || c[1] != 'M') continue;
                const int g = c[2] == '0' ? 0 : c[2] <= '2' ? 1 : c[2] <= '4' ? 2 : 3;
                groups[g][c] += sqlite3_column_double(st, k + 16);
                ++codes;
            }
        }
        sqlite3_finalize(st);
        sqlite3_close(db);
        // Holds the totals of the last iteration only.
        check = double(visits + codes + passed);
    }
    benchmark::DoNotOptimize(check);
}
BENCHMARK(BM_MonthlyPaperRaw)->Name("MonthlyPaper/raw")->Unit(benchmark::kMillisecond);

void BM_UseByDayRaw(benchmark::State& state)
{
    const QString month = busiestMonth();
    const QByteArray key = (month.left(2) + "." + month.right(2)).toUtf8();
    double check = 0;
    for (auto _ : state) {
        sqlite3* db = openRawReadOnly();
        // The month's days from the index on the visit date, then their visits.
        std::string monthDays;
        sqlite3_stmt* d = benchpractice::prepareRaw(db, "SELECT DISTINCT Datum FROM Pelko WHERE substr(Datum, -5) = ?");
        sqlite3_bind_text(d, 1, key.constData(), -1, SQLITE_STATIC);
        // Each distinct day is quoted into an IN list such as '01.03.19','02.03.19', which becomes
        // part of the next query's text.
        while (sqlite3_step(d) == SQLITE_ROW)
            monthDays += (monthDays.empty() ? "'" : ",'") +
                         std::string(reinterpret_cast<const char*>(sqlite3_column_text(d, 0))) + "'";
        sqlite3_finalize(d);
        sqlite3_stmt* st = benchpractice::prepareRaw(
            db, ("SELECT Datum, Rp, Rpc, UpSKZ, UpBol FROM Pelko WHERE coalesce(Privatni, 0) = 0 AND Datum IN (" + monthDays +
                 ")").c_str());
        // Per day: [0] visits, [1] Rp plus Rpc, [2] UpSKZ, [3] UpBol.
        QHash<QByteArray, std::array<double, 4>> days;
        while (sqlite3_step(st) == SQLITE_ROW) {
            auto& d = days[reinterpret_cast<const char*>(sqlite3_column_text(st, 0))];
            d[0] += 1;
            d[1] += sqlite3_column_double(st, 1) + sqlite3_column_double(st, 2);
            d[2] += sqlite3_column_double(st, 3);
            d[3] += sqlite3_column_double(st, 4);
        }
        sqlite3_finalize(st);
        sqlite3_close(db);
        // The number of days seen in the last iteration.
        check = double(days.size());
    }
    benchmark::DoNotOptimize(check);
}
BENCHMARK(BM_UseByDayRaw)->Name("UseByDay/raw")->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) { return benchpractice::runWithWindows(argc, argv); }
