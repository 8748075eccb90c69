// Choosing the visit's patient on a synthetic practice of 20,000 patients and
// 200,000 visits (or sixteen times both): one keystroke of the chooser's search (the search and the list
// refilled), a choice with the patient's data reloaded and the insurer's request
// queued, and the visits of a patient opened from the main window. Each keystroke
// has a raw-SQLite twin reading the same first lines.
//
// The practice is made once in /tmp/pelko_bench_chooser (or $PELKO_BENCH_PRACTICE).
#include "benchpractice.h"

#include "core/companion/agent.h"
#include "core/state/sharedstate.h"
#include "patients/choosersearch.h"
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

const int kPatients = benchpractice::sized(20000);
const int kVisits = benchpractice::sized(200000);

using SilentDialogs = benchpractice::AnswerAtOnce;

void ensurePractice()
{
    if (!benchpractice::firstUse(QStringLiteral("/tmp/pelko_bench_chooser"), kPatients, kVisits)) return;
    // The companion is alive, so that every choice queues its request.
    QFile beat(core::heartbeatFileName);
    if (beat.open(QIODevice::WriteOnly)) beat.write("x");
    static SilentDialogs silent;
    ui::setDialogs(&silent);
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

// Raw SQLite reading the lines the list shows first: the surname range of the
// index, or the birth dates written as text, in the list's order.
void rawLines(benchmark::State& state, const QString& typed)
{
    ensurePractice();
    benchpractice::Raw r;
    const bool byDate = typed.at(0).isDigit();
    const std::string sql =
        byDate ? "SELECT ID, Prezime, Ime, strftime('%d.%m.%Y', DatRodj) FROM Popis WHERE strftime('%d.%m.%Y', "
                 "DatRodj) GLOB ?1 || '*' AND Izbrisan = 0 ORDER BY Prezime, Ime, DatRodj LIMIT 256"
               : "SELECT ID, Prezime, Ime, strftime('%d.%m.%Y', DatRodj) FROM Popis WHERE Prezime >= ?1 AND "
                 "Prezime <= ?2 AND Izbrisan = 0 ORDER BY Prezime, Ime, DatRodj LIMIT 256";
    const char32_t highest = 0x10FFFF;
    qint64 rows = 0;
    for (auto _ : state) {
        sqlite3_stmt* s = r.st(sql);
        benchpractice::Raw::bind(s, 1, typed);
        if (!byDate) benchpractice::Raw::bind(s, 2, typed + QString::fromUcs4(&highest, 1));
        benchmark::DoNotOptimize(benchpractice::Raw::drain(s, &rows));
    }
    state.counters["lines"] = double(rows);
}

#define CHOOSER_KEY(op, text)                                                   \
    void op##_layer(benchmark::State& s) { keystroke(s, QString::fromUtf8(text)); } \
    void op##_raw(benchmark::State& s) { rawLines(s, QString::fromUtf8(text)); }    \
    PELKO_TWIN(op)
CHOOSER_KEY(ChooserKey_H, "H");
CHOOSER_KEY(ChooserKey_HOR, "HOR");
CHOOSER_KEY(ChooserKey_HORVATIC, "HORVATIĆ");
CHOOSER_KEY(ChooserKey_Zu, "Žu");
CHOOSER_KEY(ChooserKey_NoMatch, "QX");
CHOOSER_KEY(ChooserKey_Day1, "1");
CHOOSER_KEY(ChooserKey_Day12, "12");
CHOOSER_KEY(ChooserKey_Date, "12.05.19");
CHOOSER_KEY(ChooserKey_FullDate, "12.05.1975");

// The search's first lines alone, without the list.
void BM_ChooserLinesOnly(benchmark::State& state)
{
    ensurePractice();
    db::Database d("Pelko.mdb");
    for (auto _ : state) {
        patients::ChooserSearch search(d, QStringLiteral("HOR"));
        benchmark::DoNotOptimize(search.next(256));
    }
}
BENCHMARK(BM_ChooserLinesOnly)->Unit(benchmark::kMillisecond);

// The search called directly, without the key event.
void BM_ChooserSearchCall(benchmark::State& state)
{
    freshVisit();
    auto* w = chooser();
    for (auto _ : state) w->search(QStringLiteral("HOR"));
}
BENCHMARK(BM_ChooserSearchCall)->Unit(benchmark::kMillisecond);

// The list scrolled to its end and filled further, a page at a time.
void BM_ChooserScroll(benchmark::State& state)
{
    freshVisit();
    auto* w = chooser();
    auto* box = w->ctl<QLineEdit>("Text1");
    auto* list = w->ctl<QListWidget>("List1");
    for (auto _ : state) {
        state.PauseTiming();
        box->clear();
        box->setText("H");
        const int before = list->count();
        state.ResumeTiming();
        list->setCurrentRow(before - 1);
        QCoreApplication::processEvents();
        state.PauseTiming();
        if (list->count() <= before) state.SkipWithError("the list did not fill further");
        state.ResumeTiming();
    }
}
BENCHMARK(BM_ChooserScroll)->Unit(benchmark::kMillisecond);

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
    const int result = benchpractice::runWithWindows(argc, argv);
    ui::setDialogs(nullptr);
    return result;
}
