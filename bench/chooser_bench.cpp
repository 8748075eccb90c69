// Choosing the visit's patient on a synthetic practice of 20,000 patients and
// 200,000 visits: one keystroke of the chooser's search (the search and the list
// refilled), a choice with the patient's data reloaded and the insurer's request
// queued, and the visits of a patient opened from the main window.
//
// The practice is made once in /tmp/pelko_bench_chooser (or $PELKO_BENCH_PRACTICE).
#include "benchpractice.h"

#include "core/companion/agent.h"
#include "core/state/sharedstate.h"
#include "patients/izborpacpop.h"
#include "patients/posjetepac.h"
#include "platform/ui/dialogs.h"
#include "platform/ui/registry.h"
#include "reception/prijem.h"
#include "reception/visitstore.h"

#include <QAction>
#include <QApplication>
#include <QDir>
#include <QKeyEvent>
#include <QLineEdit>
#include <QListWidget>
#include <benchmark/benchmark.h>

namespace {

constexpr int kPatients = 20000;
constexpr int kVisits = 200000;

using SilentDialogs = benchpractice::AnswerAtOnce;

void ensurePractice()
{
    static bool ready = false;
    if (ready) return;
    benchpractice::use(benchpractice::folder(QStringLiteral("/tmp/pelko_bench_chooser")), kPatients, kVisits);
    // The companion is alive, so that every choice queues its request.
    QFile beat(core::heartbeatFileName);
    if (beat.open(QIODevice::WriteOnly)) beat.write("x");
    static SilentDialogs silent;
    ui::setDialogs(&silent);
    ready = true;
}

// The main window on the first free row, every visit after the synthetic ones free.
reception::prijem* freshVisit()
{
    ensurePractice();
    auto* w = ui::loadedWindow<reception::prijem>();
    if (!w) {
        w = ui::window<reception::prijem>();
        w->showWindow();
    }
    w->data()->cancelChanges();
    db::Database d("Pelko.mdb");
    d.exec("DELETE FROM Pelko WHERE Br > ?", {kVisits + reception::visitRowBlock});
    d.exec("UPDATE Pelko SET Prezime = NULL, ID = NULL, Ime = NULL WHERE Br > ?", {kVisits});
    w->data()->refresh();
    w->novpos_Click();
    return w;
}

patients::izborpacpop* chooser()
{
    auto* w = ui::window<patients::izborpacpop>();
    if (!w->isVisible()) w->showWindow();
    return w;
}

using benchpractice::typeKey;

// The last key of the typed text, the text before it already searched.
void keystroke(benchmark::State& state, const QString& typed)
{
    freshVisit();
    auto* w = chooser();
    auto* box = w->ctl<QLineEdit>("Text1");
    auto* list = w->ctl<QListWidget>("List1");
    box->setFocus();
    for (auto _ : state) {
        state.PauseTiming();
        box->setText(typed.chopped(1));
        state.ResumeTiming();
        typeKey(box, typed.back());
        QCoreApplication::processEvents();
    }
    state.counters["lines"] = list->count();
}
void BM_ChooserKey_H(benchmark::State& s) { keystroke(s, "H"); }
void BM_ChooserKey_HOR(benchmark::State& s) { keystroke(s, "HOR"); }
void BM_ChooserKey_HORVATIC(benchmark::State& s) { keystroke(s, QString::fromUtf8("HORVATIĆ")); }
void BM_ChooserKey_Zu(benchmark::State& s) { keystroke(s, QString::fromUtf8("Žu")); }
void BM_ChooserKey_NoMatch(benchmark::State& s) { keystroke(s, "QX"); }
void BM_ChooserKey_Day1(benchmark::State& s) { keystroke(s, "1"); }
void BM_ChooserKey_Day12(benchmark::State& s) { keystroke(s, "12"); }
void BM_ChooserKey_Date(benchmark::State& s) { keystroke(s, "12.05.19"); }
BENCHMARK(BM_ChooserKey_H)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ChooserKey_HOR)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ChooserKey_HORVATIC)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ChooserKey_Zu)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ChooserKey_NoMatch)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ChooserKey_Day1)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ChooserKey_Day12)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ChooserKey_Date)->Unit(benchmark::kMillisecond);

// A click on a line of a long list: the new visit, the register row read, the
// visit filled, the patient's data reloaded and the insurer's request queued.
void BM_ChooserChoice(benchmark::State& state)
{
    for (auto _ : state) {
        state.PauseTiming();
        reception::prijem* main = freshVisit();
        main->ctl<QLineEdit>("Label2(0)")->setText("ZAUZETO");  // the choice starts a new visit
        auto* w = chooser();
        w->ctl<QLineEdit>("Text1")->setText("HOR");
        auto* list = w->ctl<QListWidget>("List1");
        const qint64 id = list->item(list->count() / 2)->data(Qt::UserRole).toLongLong();
        state.ResumeTiming();
        w->choose(id);
        QCoreApplication::processEvents();
        state.PauseTiming();
        if (core::state().patientData[0].toInt() != id) state.SkipWithError("the patient was not chosen");
        state.ResumeTiming();
    }
}
BENCHMARK(BM_ChooserChoice)->Unit(benchmark::kMillisecond)->Iterations(30);

// "Posjete pacijenta" for a patient who comes often: the visit saved, the visits
// read and laid out, the last one current.
void BM_OpenPatientVisits(benchmark::State& state)
{
    reception::prijem* main = freshVisit();
    db::Database d("Pelko.mdb");
    const QString id = d.scalar("SELECT ID FROM Pelko WHERE Br <= ? GROUP BY ID ORDER BY count(*) DESC LIMIT 1",
                                {kVisits})
                           .toString();
    const qint64 visits = d.scalar("SELECT count(*) FROM Pelko WHERE ID = ?", {id}).toInt();
    auto* visitsWindow = ui::window<patients::posjetepac>();
    for (auto _ : state) {
        state.PauseTiming();
        visitsWindow->back();
        main->ctl<QLineEdit>("Label2(3)")->setText(id);
        state.ResumeTiming();
        main->findChild<QAction*>("pospac")->trigger();
        QCoreApplication::processEvents();
    }
    state.counters["visits"] = double(visits);
    state.counters["rows"] = visitsWindow->data()->rowCount();
}
BENCHMARK(BM_OpenPatientVisits)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    ui::destroyAllWindows();
    ui::setDialogs(nullptr);
    benchmark::Shutdown();
    return 0;
}
