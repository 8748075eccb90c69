#pragma once
// The synthetic practice a benchmark runs on. It is made once in a folder of its
// own ($PELKO_BENCH_PRACTICE, or the benchmark's default) and made again only when
// it is missing or holds another number of patients or visits; its tables are
// brought to the current declarations. The folder becomes the current folder.
#include "demo/synthpractice.h"

#include "app/allschemas.h"
#include "platform/db/database.h"
#include "platform/schema/schema.h"
#include "platform/text/collation.h"

#include <QDir>
#include <QFile>

namespace benchpractice {

// The size of the practice: the benchmarks of windows, lists and reports run on
// 20,000 patients and 200,000 visits, or with PELKO_BENCH_SIZE=large on sixteen
// times as many (320,000 and 3.2 million), so that a cost that grows with the
// practice shows beside one that does not.
inline int scale() { return qEnvironmentVariable("PELKO_BENCH_SIZE") == QLatin1String("large") ? 16 : 1; }
inline int sized(int n) { return n * scale(); }

// One row written through a statement prepared once for a whole fill.
inline void run(db::Statement& st, const db::Params& p)
{
    st.reset();
    st.bindAll(p);
    st.step();
}

// The practice's folder: $PELKO_BENCH_PRACTICE, or the benchmark's default (with
// "_large" for the large practice).
inline QString folder(const QString& defaultFolder)
{
    if (qEnvironmentVariableIsSet("PELKO_BENCH_PRACTICE")) return qEnvironmentVariable("PELKO_BENCH_PRACTICE");
    return scale() > 1 ? defaultFolder + QStringLiteral("_large") : defaultFolder;
}

inline void use(const QString& folder, int patients, int visits)
{
    QDir().mkpath(folder);
    QDir::setCurrent(folder);
    app::declareAllTables();
    bool have = false;
    if (QFile::exists("Pelko.mdb")) {
        db::Database d("Pelko.mdb");
        have = d.hasTable("Popis") && d.hasTable("Pelko") &&
               d.scalar("SELECT count(*) FROM Popis").toInt() == patients &&
               d.scalar("SELECT count(*) FROM Pelko WHERE Br <= ? AND Prezime <> ''", {visits}).toInt() == visits &&
               (visits == 0 || (d.hasTable("SudjelovanjePacijenata") &&
                                d.scalar("SELECT count(*) FROM SudjelovanjePacijenata").toInt() > 0));
    }
    if (have) {
        schema::ensureAll();
        return;
    }
    for (const QString& f : QDir().entryList({"*.mdb"})) QFile::remove(f);
    synth::Options o;
    o.patients = patients;
    o.visits = visits;
    synth::generate(o);
}

}  // namespace benchpractice

#include "platform/codec.h"
#include "platform/ui/dialogs.h"
#include "platform/ui/registry.h"
#include "platform/ui/window.h"
#include "reception/prijem.h"

#include <QApplication>
#include <QFile>
#include <QKeyEvent>
#include <QTableView>
#include <benchmark/benchmark.h>

#include <cstdio>
#include <deque>
#include <map>
#include <sqlite3.h>
#include <stdexcept>
#include <string>

namespace benchpractice {

// Every box answered at once: OK, the empty text, no file; counts the message boxes.
class AnswerAtOnce : public ui::DialogService {
public:
    ui::Answer message(const QString&, const ui::MessageOptions&) override
    {
        ++shown;
        return ui::Answer::Ok;
    }
    QString input(const QString&, const QString&, const QString&) override { return {}; }
    QString openFile(const ui::FileDialogOptions&) override { return {}; }
    QString saveFile(const ui::FileDialogOptions&) override { return {}; }
    QString chooseFolder(const QString&, const QString&) override { return {}; }
    int shown = 0;
};

// A key pressed on a control as the keyboard delivers it: a special key, or a
// character typed (its text carried with it).
inline void key(QWidget* target, Qt::Key k, const QString& text = {})
{
    QKeyEvent press(QEvent::KeyPress, k, Qt::NoModifier, text);
    QKeyEvent release(QEvent::KeyRelease, k, Qt::NoModifier, text);
    QCoreApplication::sendEvent(target, &press);
    QCoreApplication::sendEvent(target, &release);
}
inline void typeKey(QWidget* target, QChar c)
{
    key(target, c.unicode() < 0x80 ? Qt::Key(c.toUpper().unicode()) : Qt::Key_unknown, QString(c));
}
// The resident memory of the process, in kB.
inline long rssKb()
{
    QFile f(QStringLiteral("/proc/self/status"));
    if (!f.open(QIODevice::ReadOnly)) return 0;
    for (const QByteArray& line : f.readAll().split('\n'))
        if (line.startsWith("VmRSS:")) return line.mid(6).trimmed().split(' ').first().toLong();
    return 0;
}
// The peak resident memory of the process so far, in kB.
inline long peakKb()
{
    QFile f(QStringLiteral("/proc/self/status"));
    if (!f.open(QIODevice::ReadOnly)) return 0;
    for (const QByteArray& line : f.readAll().split('\n'))
        if (line.startsWith("VmHWM:")) return line.mid(6).trimmed().split(' ').first().toLong();
    return 0;
}

// Unloads a window and frees it at once, as the program's event loop does when
// control returns to it (a benchmark runs no loop).
inline void unloadAndFree(ui::Window* w)
{
    ui::unload(w);
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}
template <class T>
void unloadAndFree()
{
    unloadAndFree(ui::loadedWindow<T>());
}

// Twenty openings of a window, each after it was unloaded and freed: the memory
// after the first and after the twentieth, and the growth of the peak between them.
template <class T, class Open>
void twentyOpenings(benchmark::State& state, Open open)
{
    long first = 0, last = 0, peakFirst = 0, peakLast = 0;
    for (auto _ : state) {
        for (int i = 1; i <= 20; ++i) {
            unloadAndFree<T>();
            open();
            QCoreApplication::processEvents();
            if (i == 1) {
                first = rssKb();
                peakFirst = peakKb();
            }
        }
        unloadAndFree<T>();
        last = rssKb();
        peakLast = peakKb();
    }
    state.counters["rss_first_kB"] = double(first);
    state.counters["rss_twentieth_kB"] = double(last);
    state.counters["peak_growth_kB"] = double(peakLast - peakFirst);
}

// A key where the window's focus is.
inline void keyInWindow(QWidget* w, Qt::Key k) { key(w->focusWidget() ? w->focusWidget() : w, k); }

// The rows the window's visible grids show on their screens: the output of a step
// that shows a list's first screen.
inline int screenRows(QWidget* w)
{
    int rows = 0;
    for (auto* g : w->findChildren<QTableView*>()) {
        if (!g->isVisible() || !g->model()) continue;
        const int first = std::max(0, g->rowAt(0));
        const int last = g->rowAt(g->viewport()->height() - 1);
        rows += (last < 0 ? g->model()->rowCount() : last + 1) - first;
    }
    return rows;
}

// Collects the times of the benchmarks named "<op>/layer" and "<op>/raw" (the
// program's work and raw SQLite doing the same) and prints their ratios at the end.
class TwinReporter : public benchmark::ConsoleReporter {
public:
    void ReportRuns(const std::vector<Run>& runs) override
    {
        ConsoleReporter::ReportRuns(runs);
        for (const Run& r : runs) {
            if (r.error_occurred) continue;
            // With repetitions the median stands for the operation (it is reported
            // after the runs it summarises); the other aggregates are left out.
            const bool median = r.run_type == Run::RT_Aggregate && r.aggregate_name == "median";
            if (r.run_type != Run::RT_Iteration && !median) continue;
            std::string name = r.benchmark_name();
            if (median) name.resize(name.size() - std::string("_median").size());
            const auto slash = name.find('/');
            if (slash == std::string::npos) continue;
            // "<op>/<side>[/<argument>][/iterations:n]": the argument stays with the operation.
            const auto end = name.find('/', slash + 1);
            const std::string side = name.substr(slash + 1, end == std::string::npos ? end : end - slash - 1);
            std::string op = name.substr(0, slash);
            if (end != std::string::npos) {
                const std::string rest = name.substr(end + 1);
                const std::string arg = rest.substr(0, rest.find('/'));
                if (!arg.empty() && arg.find(':') == std::string::npos) op += "/" + arg;
            }
            if (side != "layer" && side != "raw") continue;
            times[op][side] = r.GetAdjustedRealTime();
            cpu[op][side] = r.GetAdjustedCPUTime();
        }
    }
    void printRatios(const char* title) const
    {
        if (times.empty()) return;
        std::printf("\n%s: operation, layer ms, raw ms, ratio; processor time: layer ms, raw ms, ratio\n", title);
        for (const auto& [op, t] : times) {
            const auto layer = t.find("layer"), raw = t.find("raw");
            if (layer == t.end()) continue;
            const auto& c = cpu.at(op);
            if (raw == t.end())
                std::printf("%-24s %9.3f %9.3f %6s   %9.3f\n", op.c_str(), layer->second, 0.0, "-", c.at("layer"));
            else
                std::printf("%-24s %9.3f %9.3f %6.2f   %9.3f %9.3f %6.2f\n", op.c_str(), layer->second, raw->second,
                            layer->second / raw->second, c.at("layer"), c.at("raw"), c.at("layer") / c.at("raw"));
        }
    }
    std::map<std::string, std::map<std::string, double>> times, cpu;
};

// A raw twin's insurer file: the text in Windows-1250, written under a temporary
// name and renamed into place, as the program writes its files.
inline void writeRawWin1250(const std::string& path, const std::string& text)
{
    const QByteArray bytes = codec::toWin1250(QString::fromStdString(text));
    const std::string part = path + ".tmp";
    FILE* f = std::fopen(part.c_str(), "wb");
    std::fwrite(bytes.constData(), 1, size_t(bytes.size()), f);
    std::fclose(f);
    std::rename(part.c_str(), path.c_str());
}

// The Croatian collation for a raw connection of a twin.
inline int collateHr(void*, int na, const void* a, int nb, const void* b)
{
    return collation::compareUtf8(static_cast<const char*>(a), size_t(na), static_cast<const char*>(b), size_t(nb));
}

// A statement of a raw twin; a fault in its SQL stops the benchmark.
inline sqlite3_stmt* prepareRaw(sqlite3* db, const char* sql)
{
    sqlite3_stmt* st = nullptr;
    if (sqlite3_prepare_v2(db, sql, -1, &st, nullptr) != SQLITE_OK)
        throw std::runtime_error(sqlite3_errmsg(db));
    return st;
}

// Input boxes answered from a queue (empty when it runs out); the last message kept.
class QueuedAnswers : public AnswerAtOnce {
public:
    QString input(const QString&, const QString&, const QString&) override
    {
        if (queue.empty())
            return {};
        const QString a = queue.front();
        queue.pop_front();
        return a;
    }
    ui::Answer message(const QString& text, const ui::MessageOptions& o) override
    {
        last = text;
        return AnswerAtOnce::message(text, o);
    }
    std::deque<QString> queue;
    QString last;
};

// Raw SQLite on the practice's file: the C API, statements prepared once, the same
// Croatian collation; the twin of the program's work.
class Raw {
public:
    explicit Raw(const char* file = "Pelko.mdb")
    {
        if (sqlite3_open_v2(file, &db_, SQLITE_OPEN_READWRITE, nullptr) != SQLITE_OK) throw std::runtime_error("open");
        sqlite3_create_collation(db_, "HR", SQLITE_UTF8, nullptr, &collateHr);
    }
    ~Raw()
    {
        for (auto& [sql, st] : stmts_) sqlite3_finalize(st);
        sqlite3_close_v2(db_);
    }
    Raw(const Raw&) = delete;
    Raw& operator=(const Raw&) = delete;
    sqlite3* handle() { return db_; }
    // The statement, reset and ready to bind.
    sqlite3_stmt* st(const std::string& sql)
    {
        sqlite3_stmt*& s = stmts_[sql];
        if (!s && sqlite3_prepare_v3(db_, sql.c_str(), -1, SQLITE_PREPARE_PERSISTENT, &s, nullptr) != SQLITE_OK)
            throw std::runtime_error(sqlite3_errmsg(db_));
        sqlite3_reset(s);
        sqlite3_clear_bindings(s);
        return s;
    }
    static void bind(sqlite3_stmt* s, int i, const QString& text)
    {
        const QByteArray u = text.toUtf8();
        sqlite3_bind_text(s, i, u.constData(), int(u.size()), SQLITE_TRANSIENT);
    }
    // Steps through every row; the bytes of all columns, so that each is read.
    static qint64 drain(sqlite3_stmt* s, qint64* rows = nullptr)
    {
        qint64 bytes = 0, n = 0;
        while (sqlite3_step(s) == SQLITE_ROW) {
            ++n;
            for (int c = 0; c < sqlite3_column_count(s); ++c) bytes += sqlite3_column_bytes(s, c);
        }
        sqlite3_reset(s);
        if (rows) *rows = n;
        return bytes;
    }

private:
    sqlite3* db_ = nullptr;
    std::map<std::string, sqlite3_stmt*> stmts_;
};

// The main window as a benchmark opens its windows from it: loaded and shown the
// first time on the visit of that row with its patient's data read, the same
// window after.
inline reception::prijem* mainWindowOn(int visitRow)
{
    if (auto* w = ui::loadedWindow<reception::prijem>())
        return w;
    auto* w = ui::window<reception::prijem>();
    w->showWindow();
    w->data()->setPosition(visitRow);
    w->ucitpodpac();
    return w;
}

// Times a window's activation: put away through its own return, then opened again
// over the window it came from, its events processed (drawn, its grid's rows read).
inline void timeActivation(benchmark::State& state, ui::Window* w, ui::Window* opener)
{
    for (auto _ : state) {
        state.PauseTiming();
        w->back();
        QCoreApplication::processEvents();
        state.ResumeTiming();
        ui::openFrom(opener, w);
        QCoreApplication::processEvents();
    }
}

// Names a pair of twins "<op>/layer" and "<op>/raw".
#define PELKO_TWIN(op)                                                            \
    BENCHMARK(op##_layer)->Name(#op "/layer")->Unit(benchmark::kMillisecond); \
    BENCHMARK(op##_raw)->Name(#op "/raw")->Unit(benchmark::kMillisecond)

// The main function of a benchmark of windows: the offscreen platform unless
// another is asked for, the benchmarks with the ratios of their twins, then the
// windows closed.
inline int runWithWindows(int argc, char** argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    TwinReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    reporter.printRatios(scale() > 1 ? "large practice" : "practice");
    std::printf("peak memory: %ld kB\n", peakKb());
    ui::destroyAllWindows();
    benchmark::Shutdown();
    return 0;
}

}  // namespace benchpractice
