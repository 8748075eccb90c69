// The main window's menus on a synthetic practice of 20,000 patients and 200,000
// visits: F2, the visits of the current patient (the visit stored, the visits read
// in time order and laid out, the last one current, the window shown), for the
// patient who comes most often, for an average patient and with no patient.
//
// The practice is made once in /tmp/pelko_bench_menus (or $PELKO_BENCH_PRACTICE).
#include "benchpractice.h"

#include "core/state/sharedstate.h"
#include "patients/posjetepac.h"
#include "platform/ui/registry.h"
#include "reception/prijem.h"
#include "reception/visitstore.h"

#include <QApplication>
#include <QLineEdit>
#include <benchmark/benchmark.h>

namespace {

const int kPatients = benchpractice::sized(20000);
const int kVisits = benchpractice::sized(200000);

reception::prijem* mainWindow()
{
    if (benchpractice::firstUse(QStringLiteral("/tmp/pelko_bench_menus"), kPatients, kVisits)) {
        static benchpractice::AnswerAtOnce silent;
        ui::setDialogs(&silent);
    }
    if (auto* w = ui::loadedWindow<reception::prijem>()) return w;
    auto* w = ui::window<reception::prijem>();
    w->showWindow();
    // A visit of its own for the benchmark: the last row of the register.
    w->data()->moveLast();
    return w;
}

// The patient whose visits F2 shows, chosen by the number of visits.
QString patientWithVisits(bool most)
{
    mainWindow();  // the practice first
    db::Database d("Pelko.mdb");
    if (most)
        return d.scalar("SELECT ID FROM Pelko WHERE Br <= ? AND ID <> '' GROUP BY ID ORDER BY count(*) DESC LIMIT 1",
                        {kVisits})
            .toString();
    // The median patient.
    return d.scalar("SELECT ID FROM (SELECT ID, count(*) AS n FROM Pelko WHERE Br <= ? AND ID <> '' GROUP BY ID) "
                    "ORDER BY n LIMIT 1 OFFSET (SELECT count(DISTINCT ID) FROM Pelko WHERE Br <= ? AND ID <> '') / 2",
                    {kVisits, kVisits})
        .toString();
}

void f2(benchmark::State& state, const QString& id)
{
    reception::prijem* w = mainWindow();
    auto* visits = ui::window<patients::posjetepac>();
    w->ctl<QLineEdit>("Label2(0)")->setText(id.isEmpty() ? QString() : QStringLiteral("PACIJENT"));
    w->ctl<QLineEdit>("Label2(3)")->setText(id);
    for (auto _ : state) {
        state.PauseTiming();
        visits->back();
        QCoreApplication::processEvents();
        w->ctl<QLineEdit>("Text6")->setText(w->ctl<QLineEdit>("Text6")->text() == "K02.1" ? "K04.0" : "K02.1");
        state.ResumeTiming();
        benchpractice::keyInWindow(w, Qt::Key_F2);
        QCoreApplication::processEvents();
        state.PauseTiming();
        if (!visits->isVisible()) state.SkipWithError("F2 did not show the visits");
        state.ResumeTiming();
    }
    state.counters["rows"] = visits->data()->rowCount();
}
void BM_F2_FrequentPatient(benchmark::State& s) { f2(s, patientWithVisits(true)); }
void BM_F2_MedianPatient(benchmark::State& s) { f2(s, patientWithVisits(false)); }
void BM_F2_NoPatient(benchmark::State& s) { f2(s, QString()); }
BENCHMARK(BM_F2_FrequentPatient)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_F2_MedianPatient)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_F2_NoPatient)->Unit(benchmark::kMillisecond);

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
