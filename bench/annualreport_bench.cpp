// The annual statistical report for 2016 on a synthetic practice of 20,000 patients and
// 200,000 visits (sixteen times both with PELKO_BENCH_SIZE=large): each side as its
// button prints it on a recording printer, and beside each raw SQLite reading the same
// rows and computing the same counts.
//
// The practice is made once in /tmp/pelko_bench_annual (or $PELKO_BENCH_PRACTICE).
#include "benchpractice.h"

#include "platform/print/printerhub.h"
#include "platform/print/recordingprinter.h"
#include "platform/text/collation.h"
#include "reports/annualreport.h"
#include "reports/godstatizv.h"

#include <QHash>
#include <QLineEdit>
#include <QSet>
#include <benchmark/benchmark.h>
#include <sqlite3.h>

#include <algorithm>
#include <array>
#include <stdexcept>
#include <vector>

namespace {

const int kPatients = benchpractice::sized(20000);
// Both counts grow together, e.g. 200,000 visits by default and 3.2 million with
// PELKO_BENCH_SIZE=large.
const int kVisits = benchpractice::sized(200000);

int collateHr(void*, int na, const void* a, int nb, const void* b)
{
    return collation::compareUtf8(static_cast<const char*>(a), size_t(na), static_cast<const char*>(b), size_t(nb));
}

// Every input box gets "3" and every message box is counted by AnswerAtOnce; side fails a
// benchmark when any message box was shown.
class Answers : public benchpractice::AnswerAtOnce {
public:
    QString input(const QString&, const QString&, const QString&) override { return QStringLiteral("3"); }
};
Answers answers;
// Set the first time window() runs; side clears it before each print so that its operations are
// those of one print.
std::shared_ptr<print::RecordingPrinter> printer;

reports::godstatizv* window()
{
    // The window is made and set up only on the first call; every later call returns the same
    // window.
    static reports::godstatizv* w = nullptr;
    if (w) return w;
    // use makes the practice in its folder, or reuses it when its counts match, and makes that
    // folder the current folder for the relative file names below.
    benchpractice::use(benchpractice::folder(QStringLiteral("/tmp/pelko_bench_annual")), kPatients, kVisits);
    ui::setDialogs(&answers);
    printer = benchpractice::installRecordingPrinter();
    w = ui::window<reports::godstatizv>();
    w->showWindow();
    // The report's year is typed into Text1 once; both sides print for it.
    w->ctl<QLineEdit>("Text1")->setText("2016");
    return w;
}

void side(benchmark::State& state, int index)
{
    auto* w = window();
    for (auto _ : state) {
        printer->clear();
        // Index 0 prints the front side and 1 the back side, each on the recording printer.
        w->Command1_Click(index);
    }
    if (answers.shown > 0) state.SkipWithError("a message was shown");
    // ops reports how many operations the last iteration's print recorded.
    state.counters["ops"] = double(printer->ops().size());
}
void BM_FrontSide(benchmark::State& state) { side(state, 0); }
BENCHMARK(BM_FrontSide)->Name("FrontSide/layer")->Unit(benchmark::kMillisecond);
void BM_BackSide(benchmark::State& state) { side(state, 1); }
BENCHMARK(BM_BackSide)->Name("BackSide/layer")->Unit(benchmark::kMillisecond);

// ---- raw SQLite ----

using benchpractice::openRawReadOnly;
sqlite3_stmt* prepareRaw(sqlite3* db, const char* sql)
{
    sqlite3_stmt* st = nullptr;
    // A statement that fails to prepare throws with SQLite's message and stops the benchmark.
    if (sqlite3_prepare_v2(db, sql, -1, &st, nullptr) != SQLITE_OK) throw std::runtime_error(sqlite3_errmsg(db));
    return st;
}
QString text(sqlite3_stmt* st, int col)
{
    const unsigned char* t = sqlite3_column_text(st, col);
    // A NULL column gives a null QString, and the length comes from sqlite3_column_bytes.
    return t ? QString::fromUtf8(reinterpret_cast<const char*>(t), sqlite3_column_bytes(st, col)) : QString();
}
// Only the first ten characters are read, so "1980-05-07 00:00:00" gives 7 May 1980.
QDate isoDate(const QString& t) { return QDate::fromString(t.left(10), "yyyy-MM-dd"); }
// The visit's copy of the birth date as the synthetic practice writes it.
QDate visitBirth(const QString& t)
{
    const QDate d = QDate::fromString(t, "dd.MM.yyyy");
    // Without a four-digit year the two-digit form is read, which QDate puts in the 1900s, and 100
    // years are added: "07.05.15" gives 1915, then 2015.
    return d.isValid() ? d : QDate::fromString(t, "dd.MM.yy").addYears(100);
}

// The year 2016 read day by day through the index on the visit date, as the
// program reads it, with the patients of the register that have a birth date.
struct RawYear {
    // Each day appears twice, once in each format, and dates holds the same day at the same index;
    // 2016 has 366 days, so both vectors hold 732 entries.
    std::vector<QByteArray> days;  // "dd.MM.yy" and "dd.MM.yyyy"
    std::vector<QDate> dates;
};
const RawYear& rawYear()
{
    static RawYear y;
    // The static vectors are filled on the first call only; later calls return them as they are.
    if (y.days.empty())
        for (QDate d(2016, 1, 1); d.year() == 2016; d = d.addDays(1))
            for (const char* f : {"dd.MM.yy", "dd.MM.yyyy"}) {
                y.days.push_back(d.toString(f).toLatin1());
                y.dates.push_back(d);
            }
    return y;
}
QSet<qint64> knownPatients(sqlite3* db)
{
    QSet<qint64> known;
    sqlite3_stmt* p = prepareRaw(db, "SELECT ID, DatRodj FROM Popis");
    // A patient counts as known only when the birth date parses as an ISO date; visits of other
    // patients are dropped by both raw sides.
    while (sqlite3_step(p) == SQLITE_ROW)
        if (isoDate(text(p, 1)).isValid()) known.insert(sqlite3_column_int64(p, 0));
    sqlite3_finalize(p);
    return known;
}
template <class F>
void rawYearVisits(sqlite3* db, const char* sql, F f)
{
    sqlite3_stmt* v = prepareRaw(db, sql);
    const RawYear& y = rawYear();
    for (size_t i = 0; i < y.days.size(); ++i) {
        sqlite3_reset(v);
        // The first parameter is the visit date. SQLITE_STATIC is used because the day strings
        // live in the static RawYear for the whole run.
        sqlite3_bind_text(v, 1, y.days[i].constData(), int(y.days[i].size()), SQLITE_STATIC);
        while (sqlite3_step(v) == SQLITE_ROW) f(v, y.dates[i]);
    }
    sqlite3_finalize(v);
}
template <class T>
void sortVisits(std::vector<T>& v)
{
    std::sort(v.begin(), v.end(), [](const T& a, const T& b) {
        // Visits are ordered by patient ID, then day, then Br, so the first row of each patient is
        // that patient's earliest visit of the year.
        return a.id != b.id ? a.id < b.id : a.day != b.day ? a.day < b.day : a.br < b.br;
    });
}

// The same cells as the front side for all patients: registered, visited, visits,
// examinations and the four procedure groups by age group.
void BM_FrontSideRaw(benchmark::State& state)
{
    // window() makes the practice and its folder current before the raw connection opens Pelko.mdb
    // there.
    window();
    const QDate today = QDate::currentDate();
    double check = 0;
    for (auto _ : state) {
        sqlite3* db = openRawReadOnly();
        std::array<qint64, 4> registered{}, visited{};
        std::array<std::array<double, 4>, 6> cells{};
        sqlite3_stmt* p = prepareRaw(db, "SELECT DatRodj FROM Popis WHERE coalesce(Neprijeporan, 0) <> 0");
        while (sqlite3_step(p) == SQLITE_ROW) {
            const QDate b = isoDate(text(p, 0));
            // Registered patients (Neprijeporan not zero) with a valid birth date are counted by
            // their age group today.
            if (b.isValid()) ++registered[size_t(reports::annualAgeGroup(today, b))];
        }
        sqlite3_finalize(p);
        const QSet<qint64> known = knownPatients(db);
        struct V {
            qint64 id, br;
            QDate day, birth;
            int exams;
            std::array<double, 4> q;
        };
        std::vector<V> rows;
        // Caches procedureGroup for each procedure code so that each code is looked up once per
        // iteration.
        QHash<QByteArray, int> groups;
        rawYearVisits(db, "SELECT Br, ID, DatRodj, D00, D01, D02, D03, D04, D05, D06, D07, D08, D09, D10, D11, D12, D13, "
                          "D14, D15, Kd00, Kd01, Kd02, Kd03, Kd04, Kd05, Kd06, Kd07, Kd08, Kd09, Kd10, Kd11, Kd12, Kd13, "
                          "Kd14, Kd15 FROM Pelko WHERE Datum = ?",
                      [&](sqlite3_stmt* v, const QDate& day) {
                          bool ok = false;
                          const qint64 id = text(v, 1).toLongLong(&ok);
                          const QDate birth = visitBirth(text(v, 2));
                          // A visit is skipped when its ID text is not a number, its birth date
                          // does not parse, or its patient is not known.
                          if (!ok || !birth.isValid() || !known.contains(id)) return;
                          V r{id, sqlite3_column_int64(v, 0), day, birth, 0, {}};
                          // D00 to D15 are columns 3 to 18 and Kd00 to Kd15 are columns 19 to 34.
                          // Group 0 counts an examination, groups 1 to 4 add their quantity to
                          // q[g-1] with a NULL quantity counting 1, and other groups add nothing;
                          // e.g. a group-2 code with a NULL quantity adds 1 to q[1].
                          for (int k = 0; k < 16; ++k) {
                              const unsigned char* c = sqlite3_column_text(v, 3 + k);
                              if (!c) continue;
                              const QByteArray code(reinterpret_cast<const char*>(c));
                              auto g = groups.constFind(code);
                              if (g == groups.constEnd())
                                  g = groups.insert(code, reports::procedureGroup(QString::fromLatin1(code)));
                              if (*g == 0) ++r.exams;
                              if (*g > 0)
                                  r.q[size_t(*g - 1)] += sqlite3_column_type(v, 19 + k) == SQLITE_NULL
                                                             ? 1
                                                             : sqlite3_column_double(v, 19 + k);
                          }
                          rows.push_back(r);
                      });
        // The connection is closed before sorting; the rest of the count works on the rows in
        // memory.
        sqlite3_close(db);
        sortVisits(rows);
        qint64 previous = -1;
        int g = 0;
        for (const V& r : rows) {
            if (r.id != previous) {
                previous = r.id;
                // The age group comes from the patient's first visit after the sort and is kept
                // for all of that patient's visits; visited counts each patient once.
                g = reports::annualAgeGroup(r.day, r.birth);
                ++visited[size_t(g)];
            }
            // Cell rows: 0 visits, 1 examinations, 2 to 5 the four procedure groups.
            cells[0][size_t(g)] += 1;
            cells[1][size_t(g)] += r.exams;
            for (size_t k = 0; k < 4; ++k) cells[2 + k][size_t(g)] += r.q[k];
        }
        // A few cells are combined into check so that the computation is not optimised away.
        check = double(registered[0] + visited[1]) + cells[0][2] + cells[5][3];
        // The twin's cells are the program's (not timed).
        state.PauseTiming();
        db::Database pelko("Pelko.mdb");
        const reports::FrontSide f = reports::countFrontSide(pelko, "16", QChar(), today);
        // Listed in the same order as the raw cell rows, so index b compares the same cell.
        const reports::Cells* program[] = {&f.visits, &f.examinations, &f.fillings, &f.extractions, &f.periodontal,
                                           &f.prosthetic};
        bool same = f.registered == registered && f.visited == visited;
        for (size_t b = 0; b < 6; ++b)
            for (size_t g = 0; g < 4; ++g) same = same && (*program[b])[g].value_or(0) == cells[b][g];
        if (!same) state.SkipWithError("the raw cells differ from the program's");
        state.ResumeTiming();
    }
    benchmark::DoNotOptimize(check);
}
BENCHMARK(BM_FrontSideRaw)->Name("FrontSide/raw")->Unit(benchmark::kMillisecond);

// The same cells as the back side: the diagnoses K00-K14 by age group, each patient,
// diagnosis and tooth once.
void BM_BackSideRaw(benchmark::State& state)
{
    window();
    double check = 0;
    for (auto _ : state) {
        sqlite3* db = openRawReadOnly();
        const QSet<qint64> known = knownPatients(db);
        struct V {
            qint64 id, br;
            QDate day;
            int group;
            std::vector<std::pair<QByteArray, int>> pairs;
        };
        std::vector<V> rows;
        QHash<QByteArray, int> rowOf;
        rawYearVisits(db, "SELECT Br, ID, DatRodj, K0P, K0, K1P, K1, K2P, K2, K3P, K3, K4P, K4, K5P, K5, K6P, K6, K7P, "
                          "K7, K8P, K8, K9P, K9 FROM Pelko WHERE Datum = ? AND Dg IS NOT NULL",
                      [&](sqlite3_stmt* v, const QDate& day) {
                          bool ok = false;
                          // The ID's bytes are kept because they begin the key of each diagnosis
                          // pair.
                          const QByteArray idText(reinterpret_cast<const char*>(sqlite3_column_text(v, 1)));
                          const qint64 id = idText.toLongLong(&ok);
                          const QDate birth = visitBirth(text(v, 2));
                          if (!ok || !birth.isValid() || !known.contains(id)) return;
                          V r{id, sqlite3_column_int64(v, 0), day, reports::annualAgeGroup(day, birth), {}};
                          // Up to ten diagnoses, the code at column 3+2i and the tooth at 4+2i;
                          // the first empty code ends the list.
                          for (int i = 0; i < 10; ++i) {
                              const unsigned char* d = sqlite3_column_text(v, 3 + 2 * i);
                              if (!d || !*d) break;
                              const unsigned char* t = sqlite3_column_text(v, 4 + 2 * i);
                              const QByteArray dg(reinterpret_cast<const char*>(d));
                              auto row = rowOf.constFind(dg);
                              if (row == rowOf.constEnd()) row = rowOf.insert(dg, reports::diagnosisRow(QString::fromLatin1(dg)));
                              // The key is the ID text, the diagnosis and the tooth, or "00"
                              // without a tooth; e.g. patient "7" with diagnosis d and no tooth
                              // gives "7" + d + "00".
                              r.pairs.emplace_back(idText + dg + (t && *t ? reinterpret_cast<const char*>(t) : "00"), *row);
                          }
                          // A visit without any diagnosis pair adds nothing and is not kept.
                          if (!r.pairs.empty()) rows.push_back(std::move(r));
                      });
        sqlite3_close(db);
        sortVisits(rows);
        QSet<QByteArray> seen;
        // Rows 0 to 16 take the rows that diagnosisRow returns, and row 17 is the total for each
        // age group.
        std::array<std::array<qint64, 4>, 18> cells{};
        for (const V& r : rows)
            for (const auto& [key, row] : r.pairs) {
                // A key counts only at its first appearance in the sorted visits, so a repeated
                // patient, diagnosis and tooth is counted once a year.
                if (seen.contains(key)) continue;
                seen.insert(key);
                // A key whose diagnosis has no row is still marked as seen but adds to no cell.
                if (row < 0) continue;
                ++cells[size_t(row)][size_t(r.group)];
                ++cells[17][size_t(r.group)];
            }
        check = double(cells[17][0] + cells[17][3]);
        state.PauseTiming();
        db::Database pelko("Pelko.mdb");
        const reports::BackSide b = reports::countBackSide(pelko, "16", QChar(), QDate::currentDate());
        bool same = true;
        for (size_t i = 0; i < 18; ++i)
            for (size_t g = 0; g < 4; ++g) same = same && b[i][g].value_or(0) == cells[i][g];
        if (!same) state.SkipWithError("the raw cells differ from the program's");
        state.ResumeTiming();
    }
    benchmark::DoNotOptimize(check);
}
BENCHMARK(BM_BackSideRaw)->Name("BackSide/raw")->Unit(benchmark::kMillisecond);

}  // namespace

// Runs the benchmarks on the offscreen platform unless another is set, then prints the twin ratios
// and the peak memory.
int main(int argc, char** argv) { return benchpractice::runWithWindows(argc, argv); }
