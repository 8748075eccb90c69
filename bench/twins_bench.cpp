// The data layer and the main window beside raw SQLite doing the same work on the
// same file: the sqlite3 C API, statements prepared once, the same Croatian
// collation. Each operation runs as a pair, "<op>/layer" and "<op>/raw", and the
// run ends with a table of their ratios and the memory of the first window.
//
// The practice is made once in $PELKO_BENCH_PRACTICE (default
// /tmp/pelko_bench_twins_<visits>), with $PELKO_BENCH_VISITS visits (default
// 200,000) of 20,000 patients, or sixteen times both with PELKO_BENCH_SIZE=large.
#include "benchpractice.h"

#include "core/state/sharedstate.h"
#include "platform/text/collation.h"
#include "platform/ui/datacontrol.h"
#include "platform/ui/registry.h"
#include "reception/prijem.h"
#include "reception/visitstore.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QKeyEvent>
#include <QLineEdit>
#include <benchmark/benchmark.h>
#include <sqlite3.h>

#include <cstdio>
#include <map>
#include <stdexcept>

namespace {

// Patient count, scaled by benchpractice::sized as the file's header describes.
const int kPatients = benchpractice::sized(20000);

int visits()
{
    // Read once and cached in a function-local static, so every caller sees the same count for the
    // whole run; a set but non-numeric PELKO_BENCH_VISITS yields 0 under Qt's rules.
    static const int n = qEnvironmentVariableIsSet("PELKO_BENCH_VISITS") ? qEnvironmentVariableIntValue("PELKO_BENCH_VISITS")
                                                                           : benchpractice::sized(200000);
    return n;
}

QString practiceFolder()
{
    // The default folder name carries the visit count, e.g. 200,000 visits gives
    // /tmp/pelko_bench_twins_200000, so practices of different sizes never share a folder.
    return qEnvironmentVariableIsSet("PELKO_BENCH_PRACTICE") ? qEnvironmentVariable("PELKO_BENCH_PRACTICE")
                                                             : QString("/tmp/pelko_bench_twins_%1").arg(visits());
}

void ensurePractice()
{
    // Runs its body once per process; ready is set only at the end, so a throw part-way leaves the
    // next call to try again.
    static bool ready = false;
    if (ready) return;
    benchpractice::use(practiceFolder(), kPatients, visits());
    db::Database d("Pelko.mdb");
    // Rows past visits() plus reception::visitRowBlock are deleted and the block just past
    // visits() gets NULL surnames. With 200,000 visits, Br 200,001 onward inside the block are the
    // empty rows that firstFree finds, and rows added by earlier runs are gone.
    d.exec("DELETE FROM Pelko WHERE Br > ?", {visits() + reception::visitRowBlock});
    d.exec("UPDATE Pelko SET Prezime = NULL WHERE Br > ?", {visits()});
    ready = true;
}

long rssKb()
{
    // Linux only: 0 comes back when /proc is unreadable or holds no VmRSS line.
    QFile f("/proc/self/status");
    if (!f.open(QIODevice::ReadOnly)) return 0;
    for (const QByteArray& line : f.readAll().split('\n'))
        if (line.startsWith("VmRSS:")) return line.mid(6).trimmed().split(' ').first().toLong();
    return 0;
}

// ---- raw SQLite ----

int collateHr(void*, int na, const void* a, int nb, const void* b)
{
    // SQLite passes byte lengths and the text need not end in a NUL, so the lengths go on to the
    // comparison unchanged.
    return collation::compareUtf8(static_cast<const char*>(a), size_t(na), static_cast<const char*>(b), size_t(nb));
}

// Owns one connection and a cache of prepared statements keyed by SQL text; the destructor
// finalizes every statement before closing.
class Raw {
public:
    Raw()
    {
        // No create flag, so a missing Pelko.mdb is an error rather than a new empty file.
        if (sqlite3_open_v2("Pelko.mdb", &db_, SQLITE_OPEN_READWRITE, nullptr) != SQLITE_OK)
            throw std::runtime_error("open");
        // Registered before any statement is prepared, since SQLite refuses to prepare SQL that
        // names a collation it does not know.
        sqlite3_create_collation(db_, "HR", SQLITE_UTF8, nullptr, collateHr);
    }
    ~Raw()
    {
        for (auto& [sql, st] : stmts_) sqlite3_finalize(st);
        sqlite3_close_v2(db_);
    }
    sqlite3_stmt* st(const char* sql)
    {
        // The reference points into the map: the first use inserts a null entry, which prepare
        // then fills in place.
        sqlite3_stmt*& s = stmts_[sql];
        if (!s && sqlite3_prepare_v3(db_, sql, -1, SQLITE_PREPARE_PERSISTENT, &s, nullptr) != SQLITE_OK)
            throw std::runtime_error(sqlite3_errmsg(db_));
        // Reset rewinds the statement but keeps its old bindings, so callers bind every parameter
        // they use each time.
        sqlite3_reset(s);
        return s;
    }
    // The first column of one row, the key of a move or a look-up.
    sqlite3_int64 key(const char* sql, std::initializer_list<sqlite3_int64> args = {})
    {
        sqlite3_stmt* s = st(sql);
        int i = 1;
        for (sqlite3_int64 a : args) sqlite3_bind_int64(s, i++, a);
        // 0 stands both for no row and for a NULL value, e.g. min(Br) over no matching rows.
        const sqlite3_int64 k = sqlite3_step(s) == SQLITE_ROW ? sqlite3_column_int64(s, 0) : 0;
        sqlite3_reset(s);
        return k;
    }
    // Reads a whole visit row, every column as text or number.
    int readRow(sqlite3_int64 br)
    {
        sqlite3_stmt* s = st("SELECT * FROM Pelko WHERE rowid = ?");
        sqlite3_bind_int64(s, 1, br);
        int n = 0;
        if (sqlite3_step(s) == SQLITE_ROW)
            for (int c = 0; c < sqlite3_column_count(s); ++c) n += sqlite3_column_bytes(s, c);
        sqlite3_reset(s);
        return n;
    }
    sqlite3_int64 firstFree()
    {
        const sqlite3_int64 a = key("SELECT min(Br) FROM Pelko WHERE Prezime IS NULL");
        const sqlite3_int64 b = key("SELECT min(Br) FROM Pelko WHERE Prezime = ''");
        // Either query may find nothing (0). For a=200001 and b=0 the max gives 200001; for
        // a=200001 and b=150 the min gives 150; both 0 gives 0.
        return a && b ? std::min(a, b) : std::max(a, b);
    }
    sqlite3* db_ = nullptr;

private:
    std::map<std::string, sqlite3_stmt*> stmts_;
};

// ---- the window ----

reception::prijem* mainWindow()
{
    ensurePractice();
    return benchpractice::shownMainWindow();
}

// ---- open the visit table and move to the last row ----

void OpenMoveLast_layer(benchmark::State& state)
{
    ensurePractice();
    for (auto _ : state) {
        // Connection and recordset are built inside the loop, so their opening is timed too.
        db::Database d("Pelko.mdb");
        db::Recordset rs(d, "Pelko");
        rs.moveLast();
        benchmark::DoNotOptimize(rs.field(4));
    }
}
void OpenMoveLast_raw(benchmark::State& state)
{
    ensurePractice();
    for (auto _ : state) {
        // A fresh Raw each time, so opening, collation setup and preparing count as well; the
        // statement cache dies with r.
        Raw r;
        benchmark::DoNotOptimize(r.readRow(r.key("SELECT rowid FROM Pelko ORDER BY rowid DESC LIMIT 1")));
    }
}

// ---- the SQL of the window start-up: the register opened on the first free row ----

void StartUpSql_layer(benchmark::State& state)
{
    ensurePractice();
    for (auto _ : state) {
        db::Database d("Pelko.mdb");
        ui::DataControl data;
        data.setConnection(&d);
        data.setRecordSource("Pelko");
        data.refresh();
        // The data control is refreshed before the bookmark moves to the first free visit.
        data.setBookmark(*reception::firstFreeVisit(d));
        benchmark::DoNotOptimize(data.value(0));
    }
}
void StartUpSql_raw(benchmark::State& state)
{
    ensurePractice();
    for (auto _ : state) {
        Raw r;
        // Mirrors the layer's start-up work: the highest rowid, the first row, then the first free
        // row.
        r.key("SELECT max(rowid) FROM Pelko");
        r.readRow(r.key("SELECT rowid FROM Pelko ORDER BY rowid LIMIT 1"));
        benchmark::DoNotOptimize(r.readRow(r.firstFree()));
    }
}

// The whole window: widgets, menus, bound controls and the SQL above.
void WindowStartUp_layer(benchmark::State& state)
{
    ensurePractice();
    benchpractice::timeMainWindowStartUp(state, [] {});
}

// With SQLITE_TRACE_STMT the third argument is the statement; sqlite3_sql prints its text with
// parameters unexpanded.
int traceStmt(unsigned, void*, void* p, void*)
{
    std::fprintf(stderr, "SQL %s\n", sqlite3_sql(static_cast<sqlite3_stmt*>(p)));
    return 0;
}

// $PELKO_BENCH_TRACE prints every statement the window runs.
reception::prijem* tracedWindow()
{
    auto* w = mainWindow();
    if (qEnvironmentVariableIsSet("PELKO_BENCH_TRACE"))
        sqlite3_trace_v2(w->data()->database().handle(), SQLITE_TRACE_STMT, traceStmt, nullptr);
    return w;
}

// ---- PgUp / PgDn: the previous and the next visit ----

void PgUpPgDn_layer(benchmark::State& state)
{
    auto* w = tracedWindow();
    // Starting mid-table leaves rows in both directions.
    w->data()->setBookmark(visits() / 2);
    benchpractice::timeKeysInTurn(state, w, Qt::Key_PageUp, Qt::Key_PageDown);
}
void PgUpPgDn_raw(benchmark::State& state)
{
    ensurePractice();
    Raw r;
    sqlite3_int64 br = visits() / 2;
    int i = 0;
    for (auto _ : state) {
        // Whether there is a row on, then the row.
        if (i++ % 2) br = r.key("SELECT rowid FROM Pelko WHERE rowid > ? ORDER BY rowid LIMIT 1", {br});
        else br = r.key("SELECT rowid FROM Pelko WHERE rowid < ? ORDER BY rowid DESC LIMIT 1", {br});
        benchmark::DoNotOptimize(r.readRow(br));
    }
}

// ---- F7 / F8: twenty rows back and on ----

void F7F8_layer(benchmark::State& state)
{
    auto* w = tracedWindow();
    w->data()->setBookmark(visits() / 2);
    benchpractice::timeKeysInTurn(state, w, Qt::Key_F7, Qt::Key_F8);
}
void F7F8_raw(benchmark::State& state)
{
    ensurePractice();
    Raw r;
    sqlite3_int64 br = visits() / 2;
    int i = 0;
    for (auto _ : state) {
        if (i++ % 2) {
            // The last visit number decides whether twenty rows are left.
            r.key("SELECT Br FROM Pelko ORDER BY rowid DESC LIMIT 1");
            // OFFSET 19 lands on the twentieth row past br; with contiguous rowids, 100,000 goes
            // to 99,980 and back.
            br = r.key("SELECT rowid FROM Pelko WHERE rowid > ? ORDER BY rowid LIMIT 1 OFFSET 19", {br});
        } else {
            br = r.key("SELECT rowid FROM Pelko WHERE rowid < ? ORDER BY rowid DESC LIMIT 1 OFFSET 19", {br});
        }
        benchmark::DoNotOptimize(r.readRow(br));
    }
}

// ---- the same moves through a data control with no window ----

void DataMoves_layer(benchmark::State& state)
{
    ensurePractice();
    db::Database d("Pelko.mdb");
    ui::DataControl data;
    data.setConnection(&d);
    data.setRecordSource("Pelko");
    data.refresh();
    // One connection for the whole run, so only the moves are timed.
    data.setBookmark(visits() / 2);
    int i = 0;
    for (auto _ : state) {
        if (i++ % 2) {
            // The has-checks keep the alternation at either end of the table without moving past
            // it.
            if (data.hasNext()) data.moveNext();
        } else if (data.hasPrevious()) {
            data.movePrevious();
        }
        benchmark::DoNotOptimize(data.value(4));
    }
}
// The raw side of these moves is the same as PgUpPgDn's.
void DataMoves_raw(benchmark::State& state) { PgUpPgDn_raw(state); }

// ---- "Nova posjeta" ----

void NewVisit_layer(benchmark::State& state)
{
    auto* w = tracedWindow();
    for (auto _ : state) {
        state.PauseTiming();
        // Reset with timing paused, so each click starts from the same row.
        w->data()->setBookmark(visits() / 2);
        state.ResumeTiming();
        w->novpos_Click();
    }
}
void NewVisit_raw(benchmark::State& state)
{
    ensurePractice();
    Raw r;
    for (auto _ : state) {
        const sqlite3_int64 br = r.firstFree();
        r.key("SELECT 1 FROM Pelko WHERE rowid = ?", {br});
        benchmark::DoNotOptimize(r.readRow(br));
    }
}

// ---- the surname finder: "Hor" typed ----

const char* kFinderSql =
    "WITH RECURSIVE s(p) AS ("
    " SELECT (SELECT Prezime FROM Pelko WHERE Prezime >= ?1 ORDER BY Prezime LIMIT 1)"
    " UNION ALL"
    " SELECT (SELECT Prezime FROM Pelko WHERE Prezime > s.p ORDER BY Prezime LIMIT 1) FROM s"
    " WHERE s.p < ?2 COLLATE HR)"
    " SELECT max((SELECT max(Br) FROM Pelko WHERE Prezime = s.p)) FROM s WHERE s.p < ?2 COLLATE HR";

void SurnameHorWindow_layer(benchmark::State& state)
{
    auto* w = tracedWindow();
    benchpractice::timeTextInto(state, w->ctl<QLineEdit>("Text7"), QStringLiteral("Hor"));
}
// The finder SQL walks the distinct surnames upward from ?1, one step per surname, until one
// reaches ?2 or none is left; it returns the highest Br among them.
void SurnameHorWindow_raw(benchmark::State& state)
{
    ensurePractice();
    Raw r;
    const QByteArray from = QString("Hor").toUtf8();
    // U+10FFFF is the highest code point, so every surname beginning with "Hor" sorts below "Hor"
    // followed by it.
    const QByteArray to = (QString("Hor") + QString::fromUcs4(U"\U0010FFFF", 1)).toUtf8();
    for (auto _ : state) {
        sqlite3_stmt* s = r.st(kFinderSql);
        // SQLITE_STATIC holds because from and to outlive every step.
        sqlite3_bind_text(s, 1, from.constData(), int(from.size()), SQLITE_STATIC);
        sqlite3_bind_text(s, 2, to.constData(), int(to.size()), SQLITE_STATIC);
        const sqlite3_int64 br = sqlite3_step(s) == SQLITE_ROW ? sqlite3_column_int64(s, 0) : 0;
        sqlite3_reset(s);
        // The existence check mirrors the window's look-up before the row is read.
        r.key("SELECT 1 FROM Pelko WHERE rowid = ?", {br});
        benchmark::DoNotOptimize(r.readRow(br));
    }
}

// The finder alone: the newest visit of a surname beginning with "Hor".
void SurnameHor_layer(benchmark::State& state)
{
    ensurePractice();
    db::Database d("Pelko.mdb");
    // One statement cache for the whole run, so preparing is not timed.
    db::StatementCache statements(d);
    for (auto _ : state) benchmark::DoNotOptimize(reception::findVisitBySurname(statements, "Hor"));
}
void SurnameHor_raw(benchmark::State& state)
{
    ensurePractice();
    Raw r;
    const QByteArray from = QString("Hor").toUtf8();
    const QByteArray to = (QString("Hor") + QString::fromUcs4(U"\U0010FFFF", 1)).toUtf8();
    for (auto _ : state) {
        sqlite3_stmt* s = r.st(kFinderSql);
        sqlite3_bind_text(s, 1, from.constData(), int(from.size()), SQLITE_STATIC);
        sqlite3_bind_text(s, 2, to.constData(), int(to.size()), SQLITE_STATIC);
        benchmark::DoNotOptimize(sqlite3_step(s) == SQLITE_ROW ? sqlite3_column_int64(s, 0) : 0);
        sqlite3_reset(s);
    }
}

// Names each pair "<op>/layer" and "<op>/raw", the form TwinReporter splits on '/'.
#define TWIN(op)                                                         \
    BENCHMARK(op##_layer)->Name(#op "/layer")->Unit(benchmark::kMillisecond); \
    BENCHMARK(op##_raw)->Name(#op "/raw")->Unit(benchmark::kMillisecond)

TWIN(OpenMoveLast);
TWIN(StartUpSql);
// Layer only, with fixed iterations, so its name gains "/iterations:20" and its raw column prints
// "-".
BENCHMARK(WindowStartUp_layer)->Name("WindowStartUp/layer")->Unit(benchmark::kMillisecond)->Iterations(20);
TWIN(PgUpPgDn);
TWIN(F7F8);
TWIN(NewVisit);
TWIN(DataMoves);
TWIN(SurnameHor);
TWIN(SurnameHorWindow);

// Collects the times of each pair for the closing table.
class TwinReporter : public benchmark::ConsoleReporter {
public:
    void ReportRuns(const std::vector<Run>& runs) override
    {
        ConsoleReporter::ReportRuns(runs);
        for (const Run& r : runs) {
            // Aggregate rows such as means and runs that failed are left out; a later run of the
            // same name overwrites an earlier one.
            if (r.run_type != Run::RT_Iteration || r.error_occurred) continue;
            const std::string name = r.benchmark_name();
            // "<op>/<layer|raw>[/iterations:n]"
            const auto slash = name.find('/');
            const auto end = name.find('/', slash + 1);
            const std::string op = name.substr(0, slash);
            // "WindowStartUp/layer/iterations:20" gives slash 13, end 19 and side "layer"; for
            // "F7F8/raw" end is npos and the rest, "raw", is taken.
            const std::string side = name.substr(slash + 1, end == std::string::npos ? end : end - slash - 1);
            times[op][side] = r.GetAdjustedRealTime();
            cpu[op][side] = r.GetAdjustedCPUTime();
        }
    }
    // Op, then side, to milliseconds, the unit every benchmark here reports in.
    std::map<std::string, std::map<std::string, double>> times, cpu;
};

}  // namespace

int main(int argc, char** argv)
{
    // Offscreen unless the caller picked a platform, so the run needs no display.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    // QApplication comes first and takes its own options out of argv before benchmark::Initialize
    // parses the rest.
    QApplication app(argc, argv);
    ensurePractice();
    const long before = rssKb();
    mainWindow();
    // Events are processed so the window is fully shown before memory is read again.
    QCoreApplication::processEvents();
    const long atWindow = rssKb();

    benchmark::Initialize(&argc, argv);
    TwinReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    // On a busy machine the processor times are the steadier figures.
    std::printf("\n%d visits: operation, layer ms, raw ms, ratio; processor time: layer ms, raw ms, ratio\n", visits());
    for (const auto& [op, t] : reporter.times) {
        const auto layer = t.find("layer"), raw = t.find("raw");
        if (layer == t.end()) continue;
        const auto& c = reporter.cpu[op];
        if (raw == t.end()) {
            // An op with only a layer run fills the raw and ratio columns with 0 and "-".
            std::printf("%-17s %8.3f %8.3f %6s   %8.3f\n", op.c_str(), layer->second, 0.0, "-", c.at("layer"));
        } else {
            // Ratios are layer over raw: 2.0 ms against 0.5 ms prints 4.00.
            std::printf("%-17s %8.3f %8.3f %6.2f   %8.3f %8.3f %6.2f\n", op.c_str(), layer->second, raw->second,
                        layer->second / raw->second, c.at("layer"), c.at("raw"), c.at("layer") / c.at("raw"));
        }
    }
    std::printf("memory: %ld kB before the first window, %ld kB with it\n", before, atWindow);
    // Windows go before benchmark shutdown, while QApplication still exists.
    ui::destroyAllWindows();
    benchmark::Shutdown();
    return 0;
}
