// The co-payment window on a synthetic practice of 20,000 patients and 200,000
// visits, with a co-payment for every visit billed to the insurer: the first show,
// an activation from the main window, an entry, and the find by month and number.
//
// The practice is made once in /tmp/pelko_bench_copay (or $PELKO_BENCH_PRACTICE).
#include "benchpractice.h"

#include "core/state/sharedstate.h"
#include "insurance/sudjelpac.h"
#include "platform/ui/datacontrol.h"
#include "platform/ui/registry.h"
#include "reception/prijem.h"

#include <QLineEdit>
#include <QPushButton>
#include <benchmark/benchmark.h>

namespace {

constexpr int kPatients = 20000;
constexpr int kVisits = 200000;

benchpractice::AnswerAtOnce answers;

reception::prijem* mainWindow()
{
    static bool ready = false;
    if (!ready) {
        benchpractice::use(benchpractice::folder(QStringLiteral("/tmp/pelko_bench_copay")), kPatients, kVisits);
        ui::setDialogs(&answers);
        insurance::installCoPaymentWindow();
        ready = true;
    }
    if (auto* w = ui::loadedWindow<reception::prijem>()) return w;
    auto* w = ui::window<reception::prijem>();
    w->showWindow();
    w->data()->setPosition(kVisits - 1);
    w->ucitpodpac();
    return w;
}

insurance::sudjelpac* openCoPayment()
{
    auto* main = mainWindow();
    auto* w = ui::window<insurance::sudjelpac>();
    ui::openFrom(main, w);
    return w;
}

void BM_FirstShow(benchmark::State& state)
{
    auto* main = mainWindow();
    for (auto _ : state) {
        state.PauseTiming();
        ui::unload<insurance::sudjelpac>();
        main->showWindow();
        QCoreApplication::processEvents();
        state.ResumeTiming();
        auto* w = ui::window<insurance::sudjelpac>();
        ui::openFrom(main, w);
        QCoreApplication::processEvents();
        benchmark::DoNotOptimize(w->data()->position());
    }
}
BENCHMARK(BM_FirstShow)->Unit(benchmark::kMillisecond)->Iterations(20);

void BM_Activation(benchmark::State& state)
{
    auto* main = mainWindow();
    auto* w = openCoPayment();
    for (auto _ : state) {
        state.PauseTiming();
        w->back();
        state.ResumeTiming();
        ui::openFrom(main, w);
        benchmark::DoNotOptimize(w->ctl<QLineEdit>("Text1(2)")->text());
    }
}
BENCHMARK(BM_Activation)->Unit(benchmark::kMillisecond);

void BM_Entry(benchmark::State& state)
{
    auto* main = mainWindow();
    auto* w = openCoPayment();
    for (auto _ : state) {
        state.PauseTiming();
        if (!w->isVisible()) ui::openFrom(main, w);
        state.ResumeTiming();
        w->upisiSudjelovanje();
        if (w->isVisible()) state.SkipWithError("the entry was not stored");
    }
    state.counters["messages"] = answers.shown;
}
BENCHMARK(BM_Entry)->Unit(benchmark::kMillisecond);

void BM_FindRecord(benchmark::State& state)
{
    auto* w = openCoPayment();
    w->ctl<QLineEdit>("Text2(0)")->setText("05/2017");
    w->ctl<QLineEdit>("Text2(1)")->setText("300");
    for (auto _ : state) {
        state.PauseTiming();
        w->data()->moveLast();
        state.ResumeTiming();
        w->pronadjiSlog();
    }
    state.counters["position"] = w->data()->position();
}
BENCHMARK(BM_FindRecord)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) { return benchpractice::runWithWindows(argc, argv); }
