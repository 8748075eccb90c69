#pragma once
// The synthetic practice a benchmark runs on. It is made once in a folder of its
// own ($PELKO_BENCH_PRACTICE, or the benchmark's default) and made again only when
// it is missing or holds another number of patients or visits; its tables are
// brought to the current declarations. The folder becomes the current folder.
#include "demo/synthpractice.h"

#include "app/allschemas.h"
#include "core/loaders/practicedata_loader.h"
#include "platform/db/database.h"
#include "platform/paths.h"
#include "platform/schema/schema.h"
#include "platform/text/collation.h"

#include "reception/visitstore.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <cerrno>
#include <fcntl.h>
#include <stdexcept>
#include <string>
#include <sys/stat.h>
#include <unistd.h>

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
                                d.scalar("SELECT count(*) FROM SudjelovanjePacijenata").toInt() > 0)) &&
               // A practice made before the generator filled the practice's codes
               // writes no file for the insurer: it is made again.
               d.hasTable("OpciUstanova") &&
               !d.scalar("SELECT SifraUstanove FROM OpciUstanova").toString().trimmed().isEmpty();
    }
    if (have) {
        schema::ensureAll();
    } else {
        for (const QString& f : QDir().entryList({"*.mdb"})) QFile::remove(f);
        synth::Options o;
        o.patients = patients;
        o.visits = visits;
        synth::generate(o);
    }
    core::loadPracticeData();  // as the start window reads them
}

// The practice made ready the first time a benchmark asks for it in a run (made,
// or found in its folder): true that first time, when the caller fills in what it
// needs and sets up.
inline bool firstUse(const QString& defaultFolder, int patients, int visits)
{
    static bool done = false;
    if (done) return false;
    done = true;
    use(folder(defaultFolder), patients, visits);
    return true;
}

// A practice without patients: the folder made current and its tables declared
// and brought to the current declarations (the benchmark fills what it needs).
inline void useEmpty(const QString& folder)
{
    QDir().mkpath(folder);
    QDir::setCurrent(folder);
    app::declareAllTables();
    schema::ensureAll();
}

// A practice of that many patients and no visits made anew in a temporary folder
// for the run and filled once by the benchmark; the connection to its main file
// stays open for the benchmark.
template <class Fill>
db::Database& temporaryPractice(int patients, Fill fill)
{
    static QTemporaryDir dir;
    static db::Database* d = nullptr;
    if (d) return *d;
    QDir::setCurrent(dir.path());
    app::declareAllTables();
    synth::Options o;
    o.patients = patients;
    o.visits = 0;
    synth::generate(o);
    core::loadPracticeData();
    d = new db::Database("Pelko.mdb");
    fill(*d);
    return *d;
}

// The stock of empty visit rows as a new practice has it: one block after the
// visits, the columns named emptied.
inline void keepOneBlockOfEmptyRows(int visits, const QString& emptied = QStringLiteral("Prezime = NULL")) {
    db::Database d("Pelko.mdb");
    d.exec("DELETE FROM Pelko WHERE Br > ?", {visits + reception::visitRowBlock});
    d.exec("UPDATE Pelko SET " + emptied + " WHERE Br > ?", {visits});
}

}  // namespace benchpractice

#include "core/state/sharedstate.h"
#include "platform/codec.h"
#include "platform/print/printerhub.h"
#include "platform/print/recordingprinter.h"
#include "platform/ui/controls.h"
#include "platform/ui/dialogs.h"
#include "platform/ui/launcher.h"
#include "platform/ui/registry.h"
#include "platform/ui/window.h"
#include "prosthetics/certificates.h"
#include "reception/prijem.h"

#include <QApplication>
#include <QFile>
#include <QKeyEvent>
#include <QLineEdit>
#include <QTableView>
#include <benchmark/benchmark.h>

#include <cstdio>
#include <deque>
#include <map>
#include <memory>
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

// Two keys pressed in turn where the window's focus is, one an iteration.
inline void timeKeysInTurn(benchmark::State& state, QWidget* w, Qt::Key first, Qt::Key second)
{
    int i = 0;
    for (auto _ : state) keyInWindow(w, (i++ % 2) ? second : first);
}

// Times the main window's start: every window destroyed, the shared state reset and
// whatever else the benchmark puts back first (not timed), then the window made and
// shown and its events processed.
template <class Before>
void timeMainWindowStartUp(benchmark::State& state, Before before)
{
    for (auto _ : state) {
        state.PauseTiming();
        ui::destroyAllWindows();
        core::resetState();
        before();
        QCoreApplication::processEvents();
        state.ResumeTiming();
        auto* w = ui::window<reception::prijem>();
        w->showWindow();
        QCoreApplication::processEvents();
        benchmark::DoNotOptimize(w->currentBr());
    }
}

// Times a text set into a box as a search box receives it, the box emptied quietly
// before each (not timed).
inline void timeTextInto(benchmark::State& state, QLineEdit* box, const QString& text)
{
    for (auto _ : state) {
        state.PauseTiming();
        box->blockSignals(true);
        box->clear();
        box->blockSignals(false);
        state.ResumeTiming();
        box->setText(text);
    }
}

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

// A raw twin's file, written as the program writes its insurer files: under a
// temporary name beside it, the bytes on disk, then the name taken in one step and
// the folder synced. Returns what went wrong, empty when the file is in place.
inline std::string writeRawFile(const std::string& path, const std::string& bytes)
{
    const size_t slash = path.rfind('/');
    const std::string folder = slash == std::string::npos ? std::string(".") : path.substr(0, slash);
    const std::string part = folder + "/." + path.substr(slash == std::string::npos ? 0 : slash + 1) + ".novi";
    ::unlink(part.c_str());
    const int fd = ::open(part.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, paths::practiceFileMode);
    if (fd < 0) return "no temporary file";
    ::fchmod(fd, paths::practiceFileMode);
    const char* p = bytes.data();
    for (size_t left = bytes.size(); left > 0;) {
        const ssize_t n = ::write(fd, p, left);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) {
            ::close(fd);
            return "short write";
        }
        p += n;
        left -= size_t(n);
    }
    if (::fsync(fd) != 0 || ::close(fd) != 0) return "no sync";
    if (::rename(part.c_str(), path.c_str()) != 0) return "no rename";
    const int dir = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (dir >= 0) {
        ::fsync(dir);
        ::close(dir);
    }
    return {};
}

// A raw twin's insurer file from text in UTF-8: Windows-1250, written as above.
inline void writeRawWin1250(const std::string& path, const std::string& text)
{
    const QByteArray bytes = codec::toWin1250(QString::fromStdString(text));
    if (const std::string error = writeRawFile(path, bytes.toStdString()); !error.empty())
        throw std::runtime_error(path + ": " + error);
}

// A file's bytes, empty when it cannot be read.
inline QByteArray readAll(const QString& path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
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

// Input boxes answered from a list, in turn (empty when it runs out); a question
// that starts with the text of cancelledQuestion gets Cancel, every other OK.
class ListedAnswers : public AnswerAtOnce {
public:
    ui::Answer message(const QString& text, const ui::MessageOptions& o) override
    {
        AnswerAtOnce::message(text, o);
        return !cancelledQuestion.isEmpty() && text.startsWith(cancelledQuestion) ? ui::Answer::Cancel : ui::Answer::Ok;
    }
    QString input(const QString&, const QString&, const QString&) override
    {
        return next < inputs.size() ? inputs[next++] : QString();
    }
    QStringList inputs;
    qsizetype next = 0;
    QString cancelledQuestion;
};

// Starts nothing; finds the program named, if any.
class NoLauncher : public ui::Launcher {
public:
    explicit NoLauncher(QString program = {}) : program_(std::move(program)) {}
    bool openDocument(const QString&) override { return true; }
    bool openUrl(const QString&) override { return true; }
    bool openPicture(const QString&) override { return true; }
    bool start(const QString&, const QStringList&, bool, int* exitCode) override
    {
        if (exitCode) *exitCode = 0;
        return true;
    }
    QString findProgram(const QStringList&) override { return program_; }

private:
    QString program_;
};

// The clipboard in memory.
class MemoryClipboard : public ui::Clipboard {
public:
    QString text() override { return text_; }
    void setText(const QString& t) override { text_ = t; }

private:
    QString text_;
};

// An empty window under the main window's name, for a window that only asks
// whether the main window is loaded.
class StandInMain : public ui::Window {
public:
    StandInMain() : ui::Window(QStringLiteral("prijem")) {}
};
inline void registerStandInMain() { ui::registerWindow<StandInMain>(QStringLiteral("prijem")); }
// The same with the visit's diagnosis box, for a window that reads it.
class StandInMainWithDiagnosis : public ui::Window {
public:
    StandInMainWithDiagnosis() : ui::Window(QStringLiteral("prijem"))
    {
        ui::make<QLineEdit>(this, QStringLiteral("Text6"));
    }
};

// A recording printer installed as the only and the default printer.
inline std::shared_ptr<print::RecordingPrinter> installRecordingPrinter(
    const QString& name = QStringLiteral("HP LaserJet")) {
    auto printer = std::make_shared<print::RecordingPrinter>(name);
    print::PrinterHub::instance().install({printer}, 0);
    return printer;
}

// A read-only raw connection to a practice's file with the Croatian collation;
// the caller closes it.
inline sqlite3* openRawReadOnly(const char* file = "Pelko.mdb") {
    sqlite3* db = nullptr;
    if (sqlite3_open_v2(file, &db, SQLITE_OPEN_READONLY, nullptr) != SQLITE_OK) throw std::runtime_error("open");
    sqlite3_create_collation(db, "HR", SQLITE_UTF8, nullptr, collateHr);
    return db;
}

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

// The aid certificates 1 to count (their IDs too) of the first thousand patients,
// eight a day from 2014 on (sixteen times as many a day in the large practice),
// the table emptied first. Several practices' numbers share the serials, as an
// old table can hold them (four, or sixty-four in the large practice, so that
// every serial keeps its four digits); the last is this practice, 302614070.
inline void fillAidCertificates(db::Database& d, int count)
{
    d.exec("DELETE FROM PotvrdeOPomagalima");
    db::Statement st(d,
                     "INSERT INTO PotvrdeOPomagalima (ID, IDPac, BrojPotvrde, God, Datum, Pacijent, Pom1, K1, PP1, "
                     "Dg1, MB, R00) VALUES (?, ?, ?, ?, ?, ?, '52342', '1', 'G', 'K08.1', '123456789', 'AK')");
    const int practices = 4 * scale();
    auto code = [practices](int g) {
        return g == practices - 1 ? QStringLiteral("302614070") : QString::number(111111111 + g * 1000003);
    };
    for (int n = 0; n < count; ++n) {
        const QDate day = QDate(2014, 1, 1).addDays(n / (8 * scale()));
        run(st, {n + 1, n % 1000 + 1, prosthetics::aidCertificateNumber(code(n % practices), n / practices + 1),
                 day.year() % 100, day, QStringLiteral("PACIJENT %1").arg(n)});
    }
}

// The current patient as the main window hands it on: ANA HORVAT, born
// 07.05.1980, patient 1234, with that insurance number.
inline void setCurrentPatient(const QString& mbo)
{
    auto& s = core::state();
    s.patientData[0] = 1234;
    s.patientData[1] = QStringLiteral("HORVAT");
    s.patientData[2] = QStringLiteral("ANA");
    s.patientData[3] = QStringLiteral("07.05.1980");
    s.patientData[5] = mbo;
}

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

// The main window loaded and shown, or the one already loaded.
inline reception::prijem* shownMainWindow()
{
    if (auto* w = ui::loadedWindow<reception::prijem>()) return w;
    auto* w = ui::window<reception::prijem>();
    w->showWindow();
    return w;
}

// A window opened over the one it is called from.
template <class T>
T* openOver(ui::Window* opener)
{
    auto* w = ui::window<T>();
    ui::openFrom(opener, w);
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

// Times a register's showing again after it was hidden, its records set on their
// first row (the showing moves them to the last).
template <class W>
void timeShowingOntoLastRow(benchmark::State& state, W* w)
{
    for (auto _ : state) {
        state.PauseTiming();
        w->Data1->setPosition(0);
        w->hideWindow();
        state.ResumeTiming();
        w->showWindow();
    }
    state.counters["invoices"] = double(w->Data1->rowCount());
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
