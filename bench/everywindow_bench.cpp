// Twenty openings of every registered window on a synthetic practice of 20,000
// patients and 200,000 visits: each opening after the window was unloaded and its
// deferred deletes were processed, the main window on the last visit with a
// procedure, so that a window that works on the current patient or visit has one.
//
// Each window is a benchmark of its own ("TwentyOpenings/<window>"), so that a
// window that keeps memory is named. For each: the resident memory after the first
// opening and after the twentieth (each measured with the window unloaded and the
// allocator's free lists given back), the growth of the peak over the twenty, the
// objects alive after the twentieth opening beyond those after the tenth, whether
// the window was still shown after its first opening, and the message boxes it
// raised. A window fails when its peak grows more than 10 MB over one opening,
// when its memory grows more than 2 MB over the twenty openings, or when its
// openings leave objects behind. A table of every window ends the run;
// PELKO_TRACE_OPENINGS=1 prints the memory after each opening.
//
// The practice is made once in /tmp/pelko_bench_everywindow (or $PELKO_BENCH_PRACTICE).
#include "benchpractice.h"

#include "app/installwindows.h"
#include "app/programfolder.h"
#include "core/companion/channel.h"
#include "core/loaders/practicedata_loader.h"
#include "platform/paths.h"
#include "platform/ui/launcher.h"
#include "startup/computersettings.h"
#include "startup/start.h"
#include "startup/startsequence.h"
#include "startup/upgrades.h"

#include <QHash>
#include <QTemporaryDir>
#include <malloc.h>
#include <mutex>
#include <unordered_set>

// Qt's hooks for tools that follow objects: called for every QObject made and
// destroyed. Exported by QtCore for debuggers; index 3 adds, 4 removes.
extern Q_DECL_IMPORT quintptr qtHookData[];

namespace {

const int kPatients = benchpractice::sized(20000);
const int kVisits = benchpractice::sized(200000);

// Every object alive, followed through Qt's hooks while a window is measured.
class LiveObjects {
public:
    static LiveObjects& get()
    {
        static LiveObjects l;
        return l;
    }
    void start()
    {
        std::lock_guard<std::mutex> g(m_);
        live_.clear();
        qtHookData[3] = reinterpret_cast<quintptr>(&added);
        qtHookData[4] = reinterpret_cast<quintptr>(&removed);
    }
    void stop()
    {
        qtHookData[3] = 0;
        qtHookData[4] = 0;
        std::lock_guard<std::mutex> g(m_);
        live_.clear();
    }
    std::unordered_set<QObject*> snapshot()
    {
        std::lock_guard<std::mutex> g(m_);
        return live_;
    }

private:
    static void added(QObject* o)
    {
        auto& l = get();
        std::lock_guard<std::mutex> g(l.m_);
        l.live_.insert(o);
    }
    static void removed(QObject* o)
    {
        auto& l = get();
        std::lock_guard<std::mutex> g(l.m_);
        l.live_.erase(o);
    }
    std::mutex m_;
    std::unordered_set<QObject*> live_;
};

// Answers as a cautious user: OK where it is the only button, otherwise Cancel or No.
class CautiousAnswers : public benchpractice::AnswerAtOnce {
public:
    ui::Answer message(const QString& text, const ui::MessageOptions& o) override
    {
        AnswerAtOnce::message(text, o);
        last = text;
        if (o.buttons == ui::Buttons::Ok) return ui::Answer::Ok;
        return o.buttons == ui::Buttons::YesNo ? ui::Answer::No : ui::Answer::Cancel;
    }
    QString last;
};

CautiousAnswers answers;
benchpractice::NoLauncher noLauncher;

// The practice, the computer's settings and the program's windows, made once.
void preparePractice()
{
    static bool done = [] {
        static QTemporaryDir home;
        benchpractice::use(benchpractice::folder(QStringLiteral("/tmp/pelko_bench_everywindow")), kPatients, kVisits);
        {
            // The practice's and the doctor's data, as a working practice has them.
            db::Database d("Pelko.mdb");
            d.exec("UPDATE OpciUstanova SET NazivUstanove = 'Ordinacija dentalne medicine', OIB = '12345678903'");
            d.exec("UPDATE OpciDrSr SET ImeDoktora = 'Ana', PrezimeDoktora = 'Horvat', MBODr = '123456789'");
        }
        paths::testing::setHome(home.path());
        paths::testing::setMainComputer(true);
        startup::testing::setComputerSettings(startup::ComputerSettings{});
        startup::testing::setVpnClientPaths({QDir::current().filePath(QStringLiteral("nema/vpnui"))});
        startup::testing::setEndProgram([] {});
        core::companion::setChannelNames(QDir::current().filePath(QStringLiteral("KovraReceive")),
                                         QDir::current().filePath(QStringLiteral("KovraMainForm")));
        ui::setDialogs(&answers);
        ui::setLauncher(&noLauncher);
        app::openProgramFolder();
        startup::recordUpgradesDone();
        core::loadPracticeData();  // as the start window reads them
        return true;
    }();
    (void)done;
}

// The main window on the last visit with a procedure, its patient read: the
// windows of the visit's procedures have one to show.
void mainWindowOnAVisit()
{
    if (ui::loadedWindow<reception::prijem>()) return;
    db::Database d("Pelko.mdb");
    const qint64 br =
        d.scalar("SELECT max(Br) FROM Pelko WHERE Prezime <> '' AND " + reception::prijem::codeField(0) + " <> ''")
            .toInt();
    reception::prijem* w = benchpractice::mainWindowOn(0);
    w->data()->setBookmark(br);
    w->ucitpodpac();
}

// The resident memory once the allocator gave its free lists back.
long trimmedRssKb()
{
    malloc_trim(0);
    return benchpractice::rssKb();
}

// The peak of the process starts again from what it holds now.
void resetPeak()
{
    QFile f(QStringLiteral("/proc/self/clear_refs"));
    if (f.open(QIODevice::WriteOnly)) f.write("5");
}

// The objects of `after` that `before` does not hold, by class and name.
QString newObjects(const std::unordered_set<QObject*>& before, const std::unordered_set<QObject*>& after)
{
    QHash<QString, int> kinds;
    for (QObject* o : after) {
        if (before.count(o)) continue;
        const QString name = o->objectName();
        ++kinds[QString::fromLatin1(o->metaObject()->className()) + (name.isEmpty() ? QString() : " " + name)];
    }
    QStringList out;
    for (auto it = kinds.cbegin(); it != kinds.cend(); ++it) out << QStringLiteral("%1 x%2").arg(it.key()).arg(it.value());
    out.sort();
    return out.mid(0, 8).join(QStringLiteral(", "));
}

struct Measured {
    long first = 0, twentieth = 0, peakGrowth = 0;
    int kept = 0;
    bool shown = false;  // still shown once its opening's events were processed
    int messages = 0;    // message boxes answered over the twenty openings
    QString lastMessage;
    QString fault;
};
std::map<QString, Measured> results;

const long kPeakLimitKb = 10 * 1024;
const long kGrowthLimitKb = 2 * 1024;

void twentyOpenings(benchmark::State& state, const QString& name)
{
    preparePractice();
    const bool isMain = name == QLatin1String("prijem");
    static const bool trace = qEnvironmentVariableIsSet("PELKO_TRACE_OPENINGS");
    Measured m;
    for (auto _ : state) {
        std::unordered_set<QObject*> afterTenth;
        long peakFirst = 0, peakLater = 0;
        resetPeak();
        const int messagesBefore = answers.shown;
        LiveObjects::get().start();
        try {
            for (int i = 1; i <= 20; ++i) {
                if (!isMain) mainWindowOnAVisit();
                benchpractice::unloadAndFree(ui::loadedWindow(name));
                ui::Window* w = ui::windowByName(name);
                if (!w) throw std::runtime_error("no window of that name");
                w->showWindow();
                QCoreApplication::processEvents();
                if (i == 1) m.shown = w->isVisible();
                // The kernel updates the peak only now and then; the memory of the
                // shown window is taken beside it.
                const long peak = std::max(benchpractice::peakKb(), benchpractice::rssKb());
                (i == 1 ? peakFirst : peakLater) = std::max(i == 1 ? peakFirst : peakLater, peak);
                benchpractice::unloadAndFree(ui::loadedWindow(name));
                QCoreApplication::processEvents();
                QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
                const long rss = trimmedRssKb();
                if (trace) {
                    const struct mallinfo2 heap = mallinfo2();
                    std::printf("%s %d: %ld kB, %ld kB shown, %zu objects, %zu kB allocated\n", qPrintable(name), i,
                                rss, peak, LiveObjects::get().snapshot().size(), (heap.uordblks + heap.hblkhd) / 1024);
                }
                if (i == 1) m.first = rss;
                if (i == 10) afterTenth = LiveObjects::get().snapshot();
            }
        } catch (const std::exception& e) {
            LiveObjects::get().stop();
            m.fault = QStringLiteral("did not open: %1").arg(QString::fromUtf8(e.what()));
            break;
        }
        m.messages = answers.shown - messagesBefore;
        if (m.messages > 0) m.lastMessage = answers.last.simplified().left(100);
        m.twentieth = trimmedRssKb();
        m.peakGrowth = std::max(0L, peakLater - peakFirst);
        // Qt frees some objects of a destroyed control only at a later event (the
        // gestures of a list's viewport): those of the last opening are still
        // alive, as many after the tenth as after the twentieth. Objects that every
        // opening leaves make the count grow between the two.
        const std::unordered_set<QObject*> afterTwentieth = LiveObjects::get().snapshot();
        m.kept = int(afterTwentieth.size()) - int(afterTenth.size());
        const QString kept = newObjects(afterTenth, afterTwentieth);
        LiveObjects::get().stop();
        QStringList faults;
        if (m.peakGrowth > kPeakLimitKb) faults << QStringLiteral("peak grew %1 kB").arg(m.peakGrowth);
        if (m.twentieth - m.first > kGrowthLimitKb)
            faults << QStringLiteral("memory grew %1 kB").arg(m.twentieth - m.first);
        if (m.kept >= 10) faults << QStringLiteral("%1 objects more over ten openings: %2").arg(m.kept).arg(kept);
        m.fault = faults.join(QStringLiteral("; "));
    }
    if (isMain) mainWindowOnAVisit();
    results[name] = m;
    state.counters["rss_first_kB"] = double(m.first);
    state.counters["rss_twentieth_kB"] = double(m.twentieth);
    state.counters["peak_growth_kB"] = double(m.peakGrowth);
    state.counters["objects_kept"] = double(m.kept);
    if (!m.fault.isEmpty()) state.SkipWithError((name + ": " + m.fault).toStdString().c_str());
}

void printSummary()
{
    std::printf("\nwindow                  first kB  twentieth kB  growth kB  peak growth kB  objects kept (10 openings)"
                "  shown  messages\n");
    QStringList failed;
    for (const auto& [name, m] : results) {
        std::printf("%-22s %9ld %13ld %10ld %15ld %26d %6s %9d %s\n", qPrintable(name), m.first, m.twentieth,
                    m.twentieth - m.first, m.peakGrowth, m.kept, m.shown ? "yes" : "no", m.messages,
                    qPrintable(m.fault));
        if (!m.fault.isEmpty()) failed << name;
        if (!m.lastMessage.isEmpty()) std::printf("%22s the last message: %s\n", "", qPrintable(m.lastMessage));
    }
    std::printf("%d windows, %lld failed%s%s\n", int(results.size()), (long long)failed.size(),
                failed.isEmpty() ? "" : ": ", qPrintable(failed.join(", ")));
}

}  // namespace

int main(int argc, char** argv)
{
    // The offscreen platform tells of every window raised; the report stays readable.
    static const QtMessageHandler qtOwn = qInstallMessageHandler(nullptr);
    qInstallMessageHandler([](QtMsgType t, const QMessageLogContext& c, const QString& text) {
        if (!text.contains(QLatin1String("does not support raise()"))) qtOwn(t, c, text);
    });
    app::installWindows();
    for (const QString& name : ui::registeredWindowNames())
        benchmark::RegisterBenchmark(("TwentyOpenings/" + name).toStdString().c_str(),
                                     [name](benchmark::State& s) { twentyOpenings(s, name); })
            ->Iterations(1)
            ->Unit(benchmark::kMillisecond);
    const int rc = benchpractice::runWithWindows(argc, argv);
    printSummary();
    return rc;
}
