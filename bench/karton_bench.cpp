// The chart window on a synthetic practice of 20,000 patients and 200,000 visits,
// each visit with its chart note, the visits with a prescription or a referral with
// their consumption or referral row: the activation of the chart for a patient with
// 100 notes, and the whole chart of the patient with the most visits.
//
// The practice is made once in /tmp/pelko_bench_karton (or $PELKO_BENCH_PRACTICE).
#include "benchpractice.h"

#include "app/installwindows.h"
#include "chart/karton.h"
#include "platform/ui/linklabel.h"
#include "platform/ui/registry.h"
#include "reception/prijem.h"

#include <QApplication>
#include <QTabWidget>
#include <benchmark/benchmark.h>

namespace {

const int kPatients = benchpractice::sized(20000);
const int kVisits = benchpractice::sized(200000);

benchpractice::AnswerAtOnce answers;

// The main window on a visit of the patient, the chart opened from it.
chart::karton* chartOf(const QString& patient)
{
    auto* w = ui::loadedWindow<reception::prijem>();
    if (!w) {
        w = ui::window<reception::prijem>();
        w->showWindow();
    }
    db::Database d("Pelko.mdb");
    const qint64 br = d.scalar("SELECT max(Br) FROM Pelko WHERE ID = ?", {patient}).toInt();
    w->showWindow();
    w->data()->setBookmark(br);
    w->findChild<ui::LinkLabel*>("al2(11)")->click();
    return ui::loadedWindow<chart::karton>();
}

struct Practice {
    QString hundredNotes;  // a patient with exactly 100 notes
    QString mostVisits;
};

const Practice& practice()
{
    static Practice p = [] {
        benchpractice::use(benchpractice::folder(QStringLiteral("/tmp/pelko_bench_karton")), kPatients, kVisits);
        app::installWindows();
        ui::setDialogs(&answers);
        db::Database d("Pelko.mdb");
        Practice out;
        out.mostVisits = d.scalar("SELECT ID FROM Pelko WHERE Prezime <> '' GROUP BY ID ORDER BY count(*) DESC LIMIT 1")
                             .toString();
        // A patient with fewer visits gets 100 notes, one a day up to his last visit.
        out.hundredNotes = d.scalar("SELECT ID FROM Pelko WHERE Prezime <> '' GROUP BY ID HAVING count(*) BETWEEN 5 "
                                    "AND 20 ORDER BY ID LIMIT 1")
                               .toString();
        const QDate last = d.scalar("SELECT Datum FROM Pelko WHERE Br = (SELECT max(Br) FROM Pelko WHERE ID = ?)",
                                    {out.hundredNotes})
                               .toDate();
        db::Transaction tx(d);
        d.exec("DELETE FROM Karton WHERE IDPac = ?", {out.hundredNotes.toLongLong()});
        for (int i = 0; i < 100; ++i)
            d.exec("INSERT INTO Karton (IDPac, Datum, Vrijeme, RazlogDolaska, Dg, Zub0, Materijal0, Ord) "
                   "VALUES (?, ?, ?, 'Kontrola', 'K02.1', '36', 'Kompozit', 0)",
                   {out.hundredNotes.toLongLong(), last.addDays(-99 + i),
                    QDateTime(last.addDays(-99 + i), QTime(9, 0))});
        tx.commit();
        return out;
    }();
    return p;
}

void BM_ActivationWithHundredNotes(benchmark::State& state)
{
    auto* k = chartOf(practice().hundredNotes);
    if (!k || !k->isVisible()) return state.SkipWithError("the chart did not open");
    state.counters["notes"] = k->data()->rowCount();
    for (auto _ : state) {
        state.PauseTiming();
        k->hideWindow();
        QCoreApplication::processEvents();
        state.ResumeTiming();
        k->showWindow();
        benchmark::DoNotOptimize(k->data()->rowCount());
    }
}
BENCHMARK(BM_ActivationWithHundredNotes)->Unit(benchmark::kMillisecond);

void BM_WholeChartOfThePatientWithTheMostVisits(benchmark::State& state)
{
    auto* k = chartOf(practice().mostVisits);
    if (!k || !k->isVisible()) return state.SkipWithError("the chart did not open");
    for (auto _ : state) k->showWholeChart();
    state.counters["runs"] = double(k->wholeChartRuns().size());
    db::Database d("Pelko.mdb");
    state.counters["visits"] = double(d.scalar("SELECT count(*) FROM Pelko WHERE ID = ?", {practice().mostVisits}).toInt());
}
BENCHMARK(BM_WholeChartOfThePatientWithTheMostVisits)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) { return benchpractice::runWithWindows(argc, argv); }
