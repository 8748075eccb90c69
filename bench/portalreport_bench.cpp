// The monthly report file for the insurer's portal of the busiest month of a
// synthetic practice of 20,000 patients and 200,000 visits, as its menu item runs
// it (the check, the records, the file written and handed to the portal window),
// and beside it raw SQLite reading the same rows and computing the same record
// counts and day sums.
//
// The practice is made once in /tmp/pelko_bench_portal (or $PELKO_BENCH_PRACTICE).
#include "benchpractice.h"

#include "core/companion/agent.h"
#include "core/state/practicedata.h"
#include "core/state/sharedstate.h"
#include "platform/text/collation.h"
#include "reports/portalreport.h"

#include <QDir>
#include <QHash>
#include <QSet>
#include <benchmark/benchmark.h>
#include <sqlite3.h>

#include <deque>
#include <vector>
#include <stdexcept>

namespace {

constexpr int kPatients = 20000;
constexpr int kVisits = 200000;

benchpractice::QueuedAnswers answers;

// The busiest month as MMGGGG.
QString busiestMonth()
{
    static QString month;
    if (!month.isEmpty()) return month;
    benchpractice::use(benchpractice::folder(QStringLiteral("/tmp/pelko_bench_portal")),
                       benchpractice::sized(kPatients), benchpractice::sized(kVisits));
    ui::setDialogs(&answers);
    db::Database d("Pelko.mdb");
    if (d.scalar("SELECT count(*) FROM SkupniPostupci").toInt() == 0) {
        // A practice made before the generator drew these rows.
        synth::Options o;
        db::Transaction tx(d);
        synth::fillMonthlyReportRows(d, o);
        tx.commit();
    }
    // The busiest month of the DTP model: the file is of that model (the months of
    // the older points model before it carry no DTP codes and no co-payments).
    const QString key = d.scalar("SELECT substr(Datum, -5) FROM Pelko WHERE coalesce(Privatni, 0) = 0 AND Datum IS "
                                 "NOT NULL AND coalesce(D00, '') <> '' GROUP BY substr(Datum, -5) ORDER BY count(*) "
                                 "DESC LIMIT 1")
                            .toString();
    month = key.left(2) + "20" + key.right(2);
    auto& pd = core::state().practiceData;
    pd[core::PracticeData::PracticeCode] = QString("123456789");
    pd[core::PracticeData::DoctorCode] = QString("7654321");
    pd[core::PracticeData::OfficeCode] = QString("051");
    // The companion's agent is alive, so the portal window opens without a word.
    QFile heartbeat(core::heartbeatFileName);
    if (heartbeat.open(QIODevice::WriteOnly)) heartbeat.write("1");
    return month;
}

void clearArchive()
{
    QDir archive(QStringLiteral("Arhiva/HZZO"));
    for (const QString& f : archive.entryList({"*_mjizv_*"}, QDir::Files)) archive.remove(f);
}

void BM_MonthlyPortalFile(benchmark::State& state)
{
    const QString month = busiestMonth();
    qint64 lines = 0;
    for (auto _ : state) {
        state.PauseTiming();
        clearArchive();
        answers.shown = 0;
        answers.queue = {month};
        state.ResumeTiming();
        reports::monthlyPortalReport();
    }
    if (answers.shown > 0) state.SkipWithError(answers.last.toUtf8().constData());
    QFile f(QStringLiteral("Arhiva/HZZO/123456789_mjizv_") + month + QStringLiteral(".unl"));
    if (f.open(QIODevice::ReadOnly)) lines = f.readAll().count('\n');
    state.counters["records"] = double(lines);
}
BENCHMARK(BM_MonthlyPortalFile)->Name("MonthlyPortalFile/layer")->Unit(benchmark::kMillisecond);

// Raw SQLite: the month's insured visits in Br order, their day sums and counts,
// the orders of each day, the header's counts, the procedure records with their
// codes summed per visit and one per patient and code a day, and the group
// procedures.
void BM_MonthlyPortalFileRaw(benchmark::State& state)
{
    const QString month = busiestMonth();
    const QByteArray key = (month.left(2) + "." + month.right(2)).toUtf8();
    const QDate first(month.right(4).toInt(), month.left(2).toInt(), 1);
    const QByteArray from = first.toString("yyyy-MM-dd").toUtf8();
    const QByteArray until = first.addMonths(1).toString("yyyy-MM-dd").toUtf8();
    double check = 0;
    for (auto _ : state) {
        sqlite3* db = nullptr;
        if (sqlite3_open_v2("Pelko.mdb", &db, SQLITE_OPEN_READONLY, nullptr) != SQLITE_OK)
            throw std::runtime_error("open");
        sqlite3_create_collation(db, "HR", SQLITE_UTF8, nullptr, benchpractice::collateHr);
        qint64 header = 0;
        sqlite3_stmt* co = benchpractice::prepareRaw(db, "SELECT count(CASE WHEN Iznos = 10 THEN 1 END), count(CASE WHEN DopOs = 10 "
                                          "THEN 1 END) FROM SudjelovanjePacijenata WHERE Datum >= ? AND Datum < ?");
        sqlite3_bind_text(co, 1, from.constData(), -1, SQLITE_STATIC);
        sqlite3_bind_text(co, 2, until.constData(), -1, SQLITE_STATIC);
        if (sqlite3_step(co) == SQLITE_ROW) header = sqlite3_column_int64(co, 0) + sqlite3_column_int64(co, 1);
        sqlite3_finalize(co);

        double sums[32][4] = {};
        int visitsOfDay[32] = {}, ordersOfDay[32] = {};
        for (const char* sql : {"SELECT Datum FROM PutniNalog WHERE Datum >= ? AND Datum < ?",
                                "SELECT Datum FROM SanitPrijevoz WHERE Datum >= ? AND Datum < ?",
                                "SELECT Datum FROM PotvrdeOPomagalima WHERE Datum >= ? AND Datum < ?"}) {
            sqlite3_stmt* st = benchpractice::prepareRaw(db, sql);
            sqlite3_bind_text(st, 1, from.constData(), -1, SQLITE_STATIC);
            sqlite3_bind_text(st, 2, until.constData(), -1, SQLITE_STATIC);
            while (sqlite3_step(st) == SQLITE_ROW)
                ++ordersOfDay[atoi(reinterpret_cast<const char*>(sqlite3_column_text(st, 0)) + 8) % 32];
            sqlite3_finalize(st);
        }

        // The month's visits through the index on the visit date, as the report reads them.
        QByteArray days = "?";
        for (int d = 1; d < 100; ++d) days += ", ?";
        sqlite3_stmt* st = benchpractice::prepareRaw(db, "SELECT v.*, r.MB FROM Pelko v LEFT JOIN Popis r ON r.ID = CAST(v.ID AS "
                                          "INTEGER) WHERE coalesce(v.Privatni, 0) = 0 AND v.ID IS NOT NULL AND v.ID <> '' "
                                          "AND v.Datum IN (" + days + ") ORDER BY v.Br");
        std::vector<QByteArray> dayTexts;
        for (int d = 0; d < 100; ++d) dayTexts.push_back(QByteArray::number(d).rightJustified(2, '0') + '.' + key);
        for (int d = 0; d < 100; ++d) sqlite3_bind_text(st, d + 1, dayTexts[size_t(d)].constData(), -1, SQLITE_STATIC);
        const int mbColumn = sqlite3_column_count(st) - 1;
        QSet<QByteArray> reported[32];
        qint64 records = 0;
        while (sqlite3_step(st) == SQLITE_ROW) {
            const char* day = reinterpret_cast<const char*>(sqlite3_column_text(st, 1));
            const int d = atoi(day) % 32;
            ++visitsOfDay[d];
            for (int c = 0; c < 4; ++c) sums[d][c] += sqlite3_column_double(st, 8 + c);
            const char* mb = reinterpret_cast<const char*>(sqlite3_column_text(st, mbColumn));
            if (!mb) continue;
            QHash<QByteArray, double> codes;
            for (int k = 96; k < 112; ++k) {
                const char* c = reinterpret_cast<const char*>(sqlite3_column_text(st, k));
                if (!c || qstrlen(c) != 5 || c[0] != 'D' || c[1] != 'M') continue;
                codes[c] += sqlite3_column_double(st, k + 16);
            }
            for (auto i = codes.cbegin(); i != codes.cend(); ++i) {
                const QByteArray k = QByteArray(mb) + ':' + i.key();
                if (reported[d].contains(k)) continue;
                reported[d].insert(k);
                ++records;
            }
        }
        sqlite3_finalize(st);
        sqlite3_stmt* groups = benchpractice::prepareRaw(db, "SELECT DTP, Datum, Kolicina FROM SkupniPostupci WHERE Datum >= ? AND "
                                              "Datum < ? ORDER BY Datum");
        sqlite3_bind_text(groups, 1, from.constData(), -1, SQLITE_STATIC);
        sqlite3_bind_text(groups, 2, until.constData(), -1, SQLITE_STATIC);
        while (sqlite3_step(groups) == SQLITE_ROW) ++records;
        sqlite3_finalize(groups);
        sqlite3_close(db);
        double total = double(header + records);
        for (int d = 1; d < 32; ++d) total += visitsOfDay[d] + ordersOfDay[d] + sums[d][0] + sums[d][1] + sums[d][2] + sums[d][3];
        check = total;
    }
    benchmark::DoNotOptimize(check);
}
BENCHMARK(BM_MonthlyPortalFileRaw)->Name("MonthlyPortalFile/raw")->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) { return benchpractice::runWithWindows(argc, argv); }
