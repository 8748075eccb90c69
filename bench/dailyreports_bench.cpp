// The daily reports on the busiest day of a synthetic practice of 20,000 patients
// and 200,000 visits: the official report read and drawn on a recording printer,
// the informative report read and written to Temp.rtx, and beside them raw SQLite
// reading the same rows and computing the same figures (the ratio of the report's
// reading and counting to the raw twin is the "OfficialDay" pair). Sixteen times
// the patients and visits with PELKO_BENCH_SIZE=large.
//
// The practice is made once in /tmp/pelko_bench_reports (or $PELKO_BENCH_PRACTICE).
#include "benchpractice.h"

#include "core/loaders/catalogue_loader.h"
#include "core/state/sharedstate.h"
#include "core/viewers/tempreport.h"
#include "platform/format.h"
#include "platform/print/recordingprinter.h"
#include "reports/dailyreports.h"

#include <QFileInfo>
#include <QHash>
#include <benchmark/benchmark.h>
#include <sqlite3.h>

#include <map>
#include <stdexcept>

namespace {

using benchpractice::openRawReadOnly;
using benchpractice::prepareRaw;

const int kPatients = benchpractice::sized(20000);
const int kVisits = benchpractice::sized(200000);

// Builds the practice once and caches the day in a static, so every benchmark here reports on the
// same date; if the query finds no date, the day stays empty and the setup runs again on the next
// call.
QString busiestDay()
{
    static QString day;
    if (!day.isEmpty()) return day;
    benchpractice::use(benchpractice::folder(QStringLiteral("/tmp/pelko_bench_reports")), kPatients, kVisits);
    core::loadDtpTable();
    db::Database d("Pelko.mdb");
    // Counts the non-private visits per stored date text and keeps the date with the most; the
    // query does not fix which of several equally busy days is taken.
    day = d.scalar("SELECT Datum FROM Pelko WHERE coalesce(Privatni, 0) = 0 AND Datum IS NOT NULL GROUP BY Datum "
                   "ORDER BY count(*) DESC LIMIT 1")
              .toString();
    return day;
}

// ---- the program's reports ----

void OfficialDay_layer(benchmark::State& state)
{
    const QString day = busiestDay();
    // The day is kept both as the stored "dd.MM.yy" text, which the report matches against Datum,
    // and as a date for the report's other lookups.
    const QDate date = fmt::readDate(day, u"dd.MM.yy");
    size_t rows = 0;
    for (auto _ : state) {
        // The database is opened inside the loop, so each iteration pays for opening the file, as
        // the raw twin does.
        db::Database pelko("Pelko.mdb");
        const auto d = reports::readOfficialDay(pelko, day, date, core::state().dtpTable);
        rows = d ? d->rows.size() : 0;
        benchmark::DoNotOptimize(d);
    }
    state.counters["visits"] = double(rows);
}

void BM_OfficialPrinted(benchmark::State& state)
{
    const QString day = busiestDay();
    const QDate date = fmt::readDate(day, u"dd.MM.yy");
    print::RecordingPrinter printer;
    for (auto _ : state) {
        // Clearing the recorder each time makes the "ops" counter describe one drawn report, not
        // the sum of all iterations.
        printer.clear();
        db::Database pelko("Pelko.mdb");
        const auto d = reports::readOfficialDay(pelko, day, date, core::state().dtpTable);
        reports::drawOfficialDailyReport(printer, *d, core::state().practiceData);
        printer.endDoc();
    }
    state.counters["ops"] = double(printer.ops().size());
}
BENCHMARK(BM_OfficialPrinted)->Unit(benchmark::kMillisecond);

void InformativeDay_layer(benchmark::State& state)
{
    const QString day = busiestDay();
    int lines = 0;
    for (auto _ : state) {
        db::Database pelko("Pelko.mdb");
        const QStringList l = reports::informativeDailyReportLines(pelko, day);
        // The file is rewritten each iteration; the "bytes" counter reads the copy left by the
        // last one.
        core::writeTempReport("Temp.rtx", l);
        lines = int(l.size());
    }
    state.counters["lines"] = lines;
    state.counters["bytes"] = double(QFileInfo(QStringLiteral("Temp.rtx")).size());
}

// ---- raw SQLite: the same rows and figures ----

// The report's file is opened for each report, by the program and by the twin.
void OfficialDay_raw(benchmark::State& state)
{
    const QByteArray day = busiestDay().toUtf8();
    const QDate date = fmt::readDate(QString::fromUtf8(day), u"dd.MM.yy");
    // A half-open range from the day to the next day, in the co-payment table's "yyyy-MM-dd" form,
    // so that a Datum carrying a time still falls inside it; for 2017-05-16 the range is
    // 2017-05-16 up to 2017-05-17.
    const QByteArray from = date.toString("yyyy-MM-dd").toUtf8(), to = date.addDays(1).toString("yyyy-MM-dd").toUtf8();
    QHash<QString, double> amounts;
    const core::DtpTable& dtp = core::state().dtpTable;
    // Built once, outside the timing; the loop runs from the last record down to record 1, so when
    // a code appears twice, the amount from the lower-numbered record is the one kept.
    for (int r = dtp.recordCount(); r >= 1; --r) amounts[dtp.code(r)] = dtp(r, core::DtpTable::Amount).toDouble();
    double check = 0;
    qint64 visits = 0;
    for (auto _ : state) {
        visits = 0;
        sqlite3* db = openRawReadOnly();
        sqlite3_stmt* co = prepareRaw(db, "SELECT IDPac, BrojIskDopOs, Iznos, DopOs FROM SudjelovanjePacijenata WHERE "
                                          "Datum >= ? AND Datum < ? ORDER BY ID");
        sqlite3_bind_text(co, 1, from.constData(), -1, SQLITE_STATIC);
        sqlite3_bind_text(co, 2, to.constData(), -1, SQLITE_STATIC);
        QHash<qint64, std::vector<double>> coPayments;
        while (sqlite3_step(co) == SQLITE_ROW) coPayments[sqlite3_column_int64(co, 0)].push_back(sqlite3_column_double(co, 2));
        sqlite3_finalize(co);
        sqlite3_stmt* st = prepareRaw(db, "SELECT v.*, r.MB FROM Pelko v LEFT JOIN Popis r ON r.ID = CAST(v.ID AS "
                                          "INTEGER) WHERE v.Datum = ? AND coalesce(v.Privatni, 0) = 0 ORDER BY v.Br");
        sqlite3_bind_text(st, 1, day.constData(), -1, SQLITE_STATIC);
        QHash<qint64, size_t> taken;
        std::map<QString, double> summary;
        qint64 procedures = 0, prescriptions = 0, referrals = 0;
        double charged = 0, amount = 0;
        while (sqlite3_step(st) == SQLITE_ROW) {
            ++visits;
            const qint64 id = sqlite3_column_int64(st, 3);
            auto& list = coPayments[id];
            // Counts how many of this patient's co-payments earlier visits have used; each visit
            // takes the next unused one, so a patient with two visits and one co-payment is
            // charged once. Indexing with [] also adds an empty list for a visit without any
            // co-payment.
            size_t& t = taken[id];
            if (t < list.size()) charged += list[t++];
            prescriptions += sqlite3_column_int64(st, 8) + sqlite3_column_int64(st, 9);
            referrals += sqlite3_column_int64(st, 10) + sqlite3_column_int64(st, 11);
            // Columns 96 to 111 hold procedure codes and the columns 16 further on hold their
            // quantities; the scan stops at the first slot that is null, not five characters long
            // or not starting with "DM". For "DM001" with quantity 2, procedures grows by 2 and
            // amount by twice that code's amount.
            for (int k = 96; k < 112; ++k) {
                const unsigned char* c = sqlite3_column_text(st, k);
                if (!c || qstrlen(reinterpret_cast<const char*>(c)) != 5 || c[0] != 'D' || c[1] != 'M') break;
                const QString code = QString::fromLatin1(reinterpret_cast<const char*>(c));
                const double q = sqlite3_column_double(st, k + 16);
                // The quantity is truncated to a whole number for the count, while the summary and
                // the amount keep the fraction.
                procedures += qint64(q);
                summary[code] += q;
                amount += q * amounts.value(code);
            }
        }
        sqlite3_finalize(st);
        sqlite3_close(db);
        // Every figure is folded into one value so that the work cannot be optimised away;
        // summary.size() adds the number of distinct codes.
        check = double(procedures + prescriptions + referrals) + charged + amount + double(summary.size());
    }
    benchmark::DoNotOptimize(check);
    state.counters["visits"] = double(visits);
}
PELKO_TWIN(OfficialDay);

// The day's visits in number order, the file opened for them.
void InformativeDay_raw(benchmark::State& state)
{
    const QByteArray day = busiestDay().toUtf8();
    qint64 rows = 0;
    for (auto _ : state) {
        sqlite3* db = openRawReadOnly();
        // Unlike the official twin, this query also reads private visits.
        sqlite3_stmt* st = prepareRaw(db, "SELECT * FROM Pelko WHERE Datum = ? ORDER BY Br");
        sqlite3_bind_text(st, 1, day.constData(), -1, SQLITE_STATIC);
        benchmark::DoNotOptimize(benchpractice::Raw::drain(st, &rows));
        sqlite3_finalize(st);
        sqlite3_close(db);
    }
    state.counters["visits"] = double(rows);
}
PELKO_TWIN(InformativeDay);

}  // namespace

int main(int argc, char** argv) { return benchpractice::runWithWindows(argc, argv); }
