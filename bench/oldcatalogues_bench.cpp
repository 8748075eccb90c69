// The monthly pages over the older catalogues on a synthetic practice of 20,000
// patients and 200,000 visits, for its busiest month of the older model: the page
// by procedures and the page by branch office and category of the conservative
// catalogue, each as its menu item prints it on a recording printer, and beside
// each raw SQLite reading the same rows and computing the same figures (day × code
// quantities and points, and office and category points and counts).
//
// The practice is made once in /tmp/pelko_bench_oldcatalogues (or
// $PELKO_BENCH_PRACTICE).
#include "benchpractice.h"

#include "platform/print/printerhub.h"
#include "platform/print/recordingprinter.h"
#include "platform/text/collation.h"
#include "platform/ui/launcher.h"
#include "reports/branchreport.h"
#include "reports/procedurereport.h"

#include <QHash>
#include <benchmark/benchmark.h>
#include <sqlite3.h>

#include <cmath>
#include <stdexcept>
#include <vector>

namespace {

// Sizes passed to firstUse when the practice is made.
const int kPatients = benchpractice::sized(20000);
const int kVisits = benchpractice::sized(200000);

// The month box answered with the busiest month; every other box at once.
class Answers : public benchpractice::AnswerAtOnce {
public:
    // Every input box gets the month, whatever its prompt; all other dialogs are left to
    // AnswerAtOnce.
    QString input(const QString&, const QString&, const QString&) override { return month; }
    // Set by setUp as MMGGGG from busiestKey.
    QString month;
};
Answers answers;
// Installed with ui::setLauncher in setUp.
benchpractice::NoLauncher launcher{QStringLiteral("lowriter")};
std::shared_ptr<print::RecordingPrinter> printer;
// Stays empty when no visit has a five-digit K0P; report then skips the run.
QString busiestKey;  // "mm.yy"

// Runs its body only when firstUse reports the practice's first use, so every benchmark can call
// it. Later calls return at once and keep the state from the first call.
void setUp()
{
    if (!benchpractice::firstUse(QStringLiteral("/tmp/pelko_bench_oldcatalogues"), kPatients, kVisits)) return;
    ui::setDialogs(&answers);
    ui::setLauncher(&launcher);
    printer = benchpractice::installRecordingPrinter();
    db::Database pelko("Pelko.mdb");
    // The busiest month among visits whose K0P is exactly five digits, taken as the MM.yy tail of
    // the dd.MM.yy date.
    busiestKey = pelko
                     .scalar("SELECT substr(Datum, -5) FROM Pelko WHERE K0P GLOB '[0-9][0-9][0-9][0-9][0-9]' "
                             "GROUP BY substr(Datum, -5) ORDER BY count(*) DESC LIMIT 1")
                     .toString();
    // Converts 03.19 to 032019.
    answers.month = busiestKey.left(2) + QStringLiteral("20") + busiestKey.right(2);
}

// Shared body of the two layer benchmarks. The printer is cleared before each run, so the ops
// counter shows one report's operations.
template <class F>
void report(benchmark::State& state, F run)
{
    setUp();
    if (busiestKey.isEmpty()) {
        state.SkipWithError("the practice has no month of the older model");
        return;
    }
    for (auto _ : state) {
        printer->clear();
        run();
    }
    // Any message counted by the answers fails the run.
    if (answers.shown > 0) state.SkipWithError("a message was shown");
    state.counters["ops"] = double(printer->ops().size());
}
void BM_ProcedureReport(benchmark::State& state) { report(state, [] { reports::printProcedureReport(0); }); }
BENCHMARK(BM_ProcedureReport)->Name("ProcedureReport/layer")->Unit(benchmark::kMillisecond);
void BM_BranchReport(benchmark::State& state) { report(state, [] { reports::printBranchReport(0); }); }
BENCHMARK(BM_BranchReport)->Name("BranchReport/layer")->Unit(benchmark::kMillisecond);

// ---- raw SQLite ----

using benchpractice::openRawReadOnly;
// The month's days "00.mm.yy" to "99.mm.yy", bound from the first parameter on.
const char* const monthDays = "Datum IN (?1, ?2, ?3, ?4, ?5, ?6, ?7, ?8, ?9, ?10, ?11, ?12, ?13, ?14, ?15, ?16, ?17, "
    "?18, ?19, ?20, ?21, ?22, ?23, ?24, ?25, ?26, ?27, ?28, ?29, ?30, ?31, ?32, ?33, ?34, ?35, ?36, ?37, ?38, ?39, ?40, "
    "?41, ?42, ?43, ?44, ?45, ?46, ?47, ?48, ?49, ?50, ?51, ?52, ?53, ?54, ?55, ?56, ?57, ?58, ?59, ?60, ?61, ?62, ?63, "
    "?64, ?65, ?66, ?67, ?68, ?69, ?70, ?71, ?72, ?73, ?74, ?75, ?76, ?77, ?78, ?79, ?80, ?81, ?82, ?83, ?84, ?85, ?86, "
    "?87, ?88, ?89, ?90, ?91, ?92, ?93, ?94, ?95, ?96, ?97, ?98, ?99, ?100)";
// Kept alive for the whole process because the keys are bound with SQLITE_STATIC, which lets
// SQLite use the buffers without copying them.
std::vector<QByteArray> dayKeys;
void bindMonthDays(sqlite3_stmt* st)
{
    // Built once from busiestKey, so setUp must have run first; d = 7 with 03.19 gives 07.03.19.
    if (dayKeys.empty())
        for (int d = 0; d < 100; ++d) dayKeys.push_back(QStringLiteral("%1.%2").arg(d, 2, 10, QChar('0')).arg(busiestKey).toLatin1());
    // Parameter d + 1 fills ?1 to ?100 in monthDays.
    for (int d = 0; d < 100; ++d) sqlite3_bind_text(st, d + 1, dayKeys[size_t(d)].constData(), int(dayKeys[size_t(d)].size()), SQLITE_STATIC);
}
// Throws std::runtime_error carrying SQLite's message when preparing fails.
sqlite3_stmt* prepareRaw(sqlite3* db, const char* sql)
{
    sqlite3_stmt* st = nullptr;
    if (sqlite3_prepare_v2(db, sql, -1, &st, nullptr) != SQLITE_OK) throw std::runtime_error(sqlite3_errmsg(db));
    return st;
}
// Decides whether a code is counted: exactly five digits, or PZZ followed by two digits. 01020 and
// PZZ12 count; PZ123, a four-character code and NULL do not.
bool counts(const unsigned char* c)
{
    if (!c) return false;
    const QByteArray s(reinterpret_cast<const char*>(c));
    if (s.size() != 5) return false;
    if (s.startsWith("PZZ")) return std::isdigit(s[3]) && std::isdigit(s[4]);
    for (char ch : s)
        if (!std::isdigit(ch)) return false;
    return true;
}
double quantity(sqlite3_stmt* st, int col)
{
    if (sqlite3_column_type(st, col) == SQLITE_NULL) return 1;
    return std::nearbyint(std::atof(reinterpret_cast<const char*>(sqlite3_column_text(st, col))));
}
// Maps each non-empty code to its position among the distinct codes, in rowid order, together with
// its points. A repeated code keeps its first row's points.
QHash<QByteArray, std::pair<int, double>> rawCatalogue(sqlite3* db)
{
    QHash<QByteArray, std::pair<int, double>> codes;
    sqlite3_stmt* c = prepareRaw(db, "SELECT Sifra, Bod FROM KonzervativaPostupci WHERE Sifra <> '' ORDER BY rowid");
    while (sqlite3_step(c) == SQLITE_ROW) {
        const QByteArray code(reinterpret_cast<const char*>(sqlite3_column_text(c, 0)));
        if (!codes.contains(code)) codes.insert(code, {int(codes.size()), sqlite3_column_double(c, 1)});
    }
    sqlite3_finalize(c);
    return codes;
}

void BM_ProcedureReportRaw(benchmark::State& state)
{
    setUp();
    double check = 0;
    for (auto _ : state) {
        sqlite3* db = openRawReadOnly();
        const auto codes = rawCatalogue(db);
        // days has one row per catalogue code, indexed by day of month, with slot 33 holding the
        // code's points. totals has one row per day with six figures: [0] visits with a counted
        // code, [1] quantity, [2] points, [3] Rp plus Rpc, [4] UpSKZ plus UpBol, [5] co-payments.
        std::vector<std::array<double, 34>> days(size_t(codes.size()));
        std::array<std::array<double, 6>, 33> totals{};
        const QByteArray sql = QByteArray("SELECT Datum, Rp, Rpc, UpSKZ, UpBol, K0P, K0, K1P, K1, K2P, K2, K3P, K3, K4P, "
                                          "K4, K5P, K5, K6P, K6, K7P, K7, K8P, K8, K9P, K9 FROM Pelko WHERE "
                                          "coalesce(Privatni, 0) = 0 AND ID <> '' AND ") + monthDays + " ORDER BY Br";
        sqlite3_stmt* v = prepareRaw(db, sql.constData());
        bindMonthDays(v);
        while (sqlite3_step(v) == SQLITE_ROW) {
            // atoi stops at the first dot, so 07.03.19 gives day 7.
            const int day = std::atoi(reinterpret_cast<const char*>(sqlite3_column_text(v, 0)));
            // Columns 1 and 2 go to figure 3; columns 3 and 4 go to figure 4.
            for (int c = 1; c <= 4; ++c) totals[size_t(day)][c < 3 ? 3 : 4] += sqlite3_column_double(v, c);
            bool marked = false;
            // The ten code and quantity pairs sit at columns 5 + 2·pair and 6 + 2·pair, starting
            // with K0P and K0.
            for (int pair = 0; pair < 10; ++pair) {
                const unsigned char* code = sqlite3_column_text(v, 5 + 2 * pair);
                if (!counts(code)) continue;
                // A visit counts as marked once any code passes counts, even when the catalogue
                // lacks that code.
                marked = true;
                const auto it = codes.constFind(QByteArray(reinterpret_cast<const char*>(code)));
                if (it == codes.cend()) continue;
                const double q = quantity(v, 6 + 2 * pair);
                days[size_t(it->first)][size_t(day)] += q;
                days[size_t(it->first)][33] += q * it->second;
                totals[size_t(day)][1] += q;
                // The day's points are rounded half up to cents per code, while slot 33 keeps the
                // unrounded product, so the two sums can differ.
                totals[size_t(day)][2] += std::floor(q * it->second * 100 + 0.5) / 100;
            }
            if (marked) totals[size_t(day)][0] += 1;
        }
        sqlite3_finalize(v);
        sqlite3_stmt* c = prepareRaw(db, "SELECT Datum, Iznos FROM SudjelovanjePacijenata WHERE Datum >= ? AND Datum < ? "
                                         "AND Iznos IS NOT NULL");
        // For busiestKey 03.19, from is 2019-03-01 and until is 2019-04-01.
        const QByteArray from = QStringLiteral("20%1-%2-01").arg(busiestKey.right(2), busiestKey.left(2)).toLatin1();
        const QByteArray until = QDate::fromString(QString::fromLatin1(from), "yyyy-MM-dd").addMonths(1).toString("yyyy-MM-dd").toLatin1();
        sqlite3_bind_text(c, 1, from.constData(), int(from.size()), SQLITE_STATIC);
        sqlite3_bind_text(c, 2, until.constData(), int(until.size()), SQLITE_STATIC);
        while (sqlite3_step(c) == SQLITE_ROW)
            totals[size_t(std::atoi(reinterpret_cast<const char*>(sqlite3_column_text(c, 0)) + 8))][5] +=
                sqlite3_column_double(c, 1);
        sqlite3_finalize(c);
        sqlite3_close(db);
        // check accumulates over every iteration.
        for (const auto& d : totals) check += d[2] + d[5];
        for (const auto& d : days) check += d[33];
    }
    benchmark::DoNotOptimize(check);
}
BENCHMARK(BM_ProcedureReportRaw)->Name("ProcedureReport/raw")->Unit(benchmark::kMillisecond);

void BM_BranchReportRaw(benchmark::State& state)
{
    setUp();
    double check = 0;
    for (auto _ : state) {
        sqlite3* db = openRawReadOnly();
        const auto codes = rawCatalogue(db);
        QHash<QByteArray, double> offices;
        QHash<QByteArray, std::pair<qint64, double>> categories;
        int missing = 0;
        // Column 0 is the visit number, columns 1 to 6 come from the register, and the code pairs
        // start at column 7.
        const QByteArray sql =
            QByteArray("SELECT v.Br, r.ID, r.Prezime, r.Ime, r.DatRodj, r.SifraIspostave, r.KatOsig, K0P, K0, K1P, K1, "
                       "K2P, K2, K3P, K3, K4P, K4, K5P, K5, K6P, K6, K7P, K7, K8P, K8, K9P, K9 FROM Pelko v LEFT JOIN "
                       "Popis r ON r.ID = CAST(v.ID AS INTEGER) WHERE coalesce(v.Privatni, 0) = 0 AND v.ID <> '' AND v.") +
            monthDays + " ORDER BY v.Br";
        sqlite3_stmt* v = prepareRaw(db, sql.constData());
        bindMonthDays(v);
        while (sqlite3_step(v) == SQLITE_ROW) {
            // Visits with no matching register row are skipped.
            if (sqlite3_column_type(v, 1) == SQLITE_NULL) continue;
            qint64 count = 0;
            double points = 0;
            for (int pair = 0; pair < 10; ++pair) {
                const unsigned char* code = sqlite3_column_text(v, 7 + 2 * pair);
                if (!counts(code)) continue;
                const auto it = codes.constFind(QByteArray(reinterpret_cast<const char*>(code)));
                if (it == codes.cend()) continue;
                const double q = quantity(v, 8 + 2 * pair);
                // The count truncates each quantity, while the points are rounded to cents per
                // code as in the procedure page.
                count += qint64(q);
                points += std::floor(q * it->second * 100 + 0.5) / 100;
            }
            const unsigned char* office = sqlite3_column_text(v, 5);
            const unsigned char* category = sqlite3_column_text(v, 6);
            // A patient lacking an office or a category adds the length of their list line to
            // missing.
            if (!office || !*office || !category || !*category) {
                // The line of the list: number, surname, first name, birth date.
                const QByteArray line = QByteArray::number(sqlite3_column_int64(v, 0)) + ".   " +
                                        reinterpret_cast<const char*>(sqlite3_column_text(v, 2)) + ' ' +
                                        reinterpret_cast<const char*>(sqlite3_column_text(v, 3));
                missing += int(line.size());
            }
            // A missing or empty office falls under Nepoznato, and a missing or empty category
            // falls under J.
            offices[office && *office ? QByteArray(reinterpret_cast<const char*>(office)) : "Nepoznato"] += points;
            auto& c = categories[category && *category ? QByteArray(reinterpret_cast<const char*>(category)) : "J"];
            c.first += count;
            c.second += points;
        }
        sqlite3_finalize(v);
        sqlite3_close(db);
        // Each office's points are scaled by 0.59 and floored to cents. The 1e-7 stops a product
        // that lands just below a whole number of cents from losing a cent, so 10 points give
        // 5.90.
        for (double p : offices) check += std::floor(p * 100 * 0.59 + 1e-7) / 100;
        for (const auto& c : categories) check += double(c.first) + c.second;
        check += missing;
    }
    benchmark::DoNotOptimize(check);
}
BENCHMARK(BM_BranchReportRaw)->Name("BranchReport/raw")->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) { return benchpractice::runWithWindows(argc, argv); }
