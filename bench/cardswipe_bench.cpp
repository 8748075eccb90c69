// A health card swiped into the main window's find box, on a synthetic practice of
// 20,000 patients and 200,000 visits: from Enter to the filled visit, for a patient
// the register knows, in each of the four track layouts. Message boxes are
// answered at once.
//
// The practice is made once in /tmp/pelko_bench_cardswipe (or $PELKO_BENCH_PRACTICE).
#include "../tests/reception/swipetracks.h"
#include "benchpractice.h"

#include "core/companion/agent.h"
#include "platform/ui/dialogs.h"
#include "platform/ui/registry.h"
#include "reception/findboxtrack.h"
#include "reception/prijem.h"
#include "reception/visitstore.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QKeyEvent>
#include <QLineEdit>
#include <benchmark/benchmark.h>

namespace {

const int kPatients = benchpractice::sized(20000);
const int kVisits = benchpractice::sized(200000);

using AtOnce = benchpractice::AnswerAtOnce;

void ensurePractice()
{
    if (!benchpractice::firstUse(QStringLiteral("/tmp/pelko_bench_cardswipe"), kPatients, kVisits)) return;
    benchpractice::keepOneBlockOfEmptyRows(
        kVisits, QStringLiteral("Prezime = NULL, Ime = NULL, ID = NULL, DatRodj = NULL, Datum = NULL, Vrijeme = NULL"));
    // The insurer is asked only while the companion runs; PELKO_BENCH_NO_COMPANION
    // leaves that request out of the figures.
    QFile heartbeat(core::heartbeatFileName);
    if (qEnvironmentVariableIsSet("PELKO_BENCH_NO_COMPANION")) heartbeat.remove();
    else if (heartbeat.open(QIODevice::WriteOnly)) heartbeat.write("x");
}

// Makes register row id the patient the track names, with its numbers.
void makeKnown(qint64 id, const QString& track)
{
    const reception::FindBoxTrack t = reception::readFindBoxTrack(track);
    db::Database d("Pelko.mdb");
    d.exec("UPDATE Popis SET Prezime = ?, Ime = ?, MB = ?, JMBG = ?, BrojOsigOsobe = ?, DatRodj = '1975-08-15', "
           "Alarm = 0, Neprijeporan = -1 WHERE ID = ?",
           {t.CardFields[reception::slotSurname], t.CardFields[reception::slotFirstName],
            t.CardFields[reception::slotMbo], t.CardFields[reception::slotPersonalNumber],
            t.CardFields[reception::slotInsuredNumber], id});
}

void swipe(benchmark::State& state, qint64 id, const QString& track)
{
    ensurePractice();
    makeKnown(id, track);
    AtOnce answers;
    ui::setDialogs(&answers);
    auto* w = ui::loadedWindow<reception::prijem>();
    if (!w) {
        w = ui::window<reception::prijem>();
        w->showWindow();
    }
    auto* box = w->ctl<QLineEdit>("Text3");
    for (auto _ : state) {
        state.PauseTiming();
        w->novpos_Click();
        box->setText(track);
        state.ResumeTiming();
        QKeyEvent press(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier, QStringLiteral("\r"));
        QCoreApplication::sendEvent(box, &press);
        state.PauseTiming();
        if (w->ctl("Label2(3)")->property("text").toString() != QString::number(id))
            state.SkipWithError("the visit did not get the patient");
        state.ResumeTiming();
    }
    ui::setDialogs(nullptr);
}

using namespace receptiontest;
void BM_Swipe_PersonalNumber(benchmark::State& s) { swipe(s, 1001, personalNumberTrack("IVAN", "HORVATIĆ")); }
void BM_Swipe_Mbo(benchmark::State& s) { swipe(s, 5002, mboTrack("ANA", "KOVAČ", "123456789", "22233344455")); }
void BM_Swipe_Separator11(benchmark::State& s) { swipe(s, 10003, separator11Track("MARA", "BABIĆ", "150875")); }
void BM_Swipe_DateFirst(benchmark::State& s) { swipe(s, 15004, dateFirstTrack("LUKA", "PERIĆ", "150875", "987654321")); }
BENCHMARK(BM_Swipe_PersonalNumber)->Unit(benchmark::kMillisecond)->Iterations(300);
BENCHMARK(BM_Swipe_Mbo)->Unit(benchmark::kMillisecond)->Iterations(300);
BENCHMARK(BM_Swipe_Separator11)->Unit(benchmark::kMillisecond)->Iterations(300);
BENCHMARK(BM_Swipe_DateFirst)->Unit(benchmark::kMillisecond)->Iterations(300);

}  // namespace

int main(int argc, char** argv) { return benchpractice::runWithWindows(argc, argv); }
