// The prescriptions window and its two choosers on a synthetic drug table of 5,000
// drugs and an ICD-10 table of 15,000 codes (sixteen times both with
// PELKO_BENCH_SIZE=large): the window's first opening, a find-box keystroke, a
// composition, the first load of the generic-name tab; a term search and a code-box
// keystroke of the ICD-10 browser; a filter switch, a header sort and a find
// keystroke of the drug list. The searches, the list's orders and the generic-name
// tab run beside raw SQLite reading the same rows.
//
// The practice is made once in /tmp/pelko_bench_prescriptions (or $PELKO_BENCH_PRACTICE).
#include "benchpractice.h"

#include "platform/ui/datacontrol.h"
#include "platform/ui/datagrid.h"
#include "platform/ui/flexgrid.h"
#include "platform/ui/registry.h"
#include "prescriptions/install.h"
#include "prescriptions/lista.h"
#include "prescriptions/mkb.h"
#include "prescriptions/recept.h"

#include <QLineEdit>
#include <QRadioButton>
#include <QTabWidget>
#include <benchmark/benchmark.h>

namespace {

const int kDrugs = benchpractice::sized(5000);
const int kIcd = benchpractice::sized(15000);

void ensurePractice()
{
    if (!benchpractice::firstUse(QStringLiteral("/tmp/pelko_bench_prescriptions"), 50, 100)) return;
    db::Database pelko("Pelko.mdb");
    db::Database lista("Lista.mdb");
    if (pelko.scalar("SELECT count(*) FROM Recepti").toInt() != kDrugs ||
        lista.scalar("SELECT count(*) FROM MKB").toInt() != kIcd)
        synth::fillDrugs(pelko, lista, kDrugs, kIcd);
    static benchpractice::AnswerAtOnce silent;
    ui::setDialogs(&silent);
    prescriptions::installPrescriptionWindows();
}

prescriptions::recept* recept()
{
    ensurePractice();
    auto* w = ui::window<prescriptions::recept>();
    if (!w->isVisible()) w->showWindow();
    return w;
}

void BM_ReceptFirstOpening(benchmark::State& state)
{
    ensurePractice();
    for (auto _ : state) {
        state.PauseTiming();
        benchpractice::unloadAndFree<prescriptions::recept>();
        state.ResumeTiming();
        ui::window<prescriptions::recept>()->showWindow();
    }
    state.counters["rows"] = ui::window<prescriptions::recept>()->ctl<ui::FlexGrid>("msf")->rows() - 1;
}
BENCHMARK(BM_ReceptFirstOpening)->Unit(benchmark::kMillisecond);

void BM_ReceptTwentyOpenings(benchmark::State& state)
{
    ensurePractice();
    benchpractice::twentyOpenings<prescriptions::recept>(state,
                                                         [] { ui::window<prescriptions::recept>()->showWindow(); });
}
BENCHMARK(BM_ReceptTwentyOpenings)->Unit(benchmark::kMillisecond)->Iterations(1);

void BM_ReceptFindKeystroke(benchmark::State& state)
{
    auto* box = recept()->ctl<QLineEdit>("Text2");
    int i = 0;
    for (auto _ : state) {
        state.PauseTiming();
        box->setText(i++ % 2 ? QStringLiteral("park") : QStringLiteral("tra"));
        state.ResumeTiming();
        benchpractice::typeKey(box, QChar(u'a'));  // "parka" matches nothing, "traa" neither
    }
}
BENCHMARK(BM_ReceptFindKeystroke)->Unit(benchmark::kMillisecond);

void BM_ReceptComposition(benchmark::State& state)
{
    auto* grid = recept()->ctl<ui::FlexGrid>("msf");
    int i = 0;
    for (auto _ : state) grid->clickCell(i++ % 2 ? 4000 : 10, 2);
}
BENCHMARK(BM_ReceptComposition)->Unit(benchmark::kMillisecond);

void ReceptGenericFirstLoad_layer(benchmark::State& state)
{
    ensurePractice();
    ui::FlexGrid* grid = nullptr;
    for (auto _ : state) {
        state.PauseTiming();
        benchpractice::unloadAndFree<prescriptions::recept>();
        auto* tabs = recept()->ctl<QTabWidget>("SSTab1");
        grid = recept()->ctl<ui::FlexGrid>("msf3");
        state.ResumeTiming();
        tabs->setCurrentIndex(3);
    }
    state.counters["rows"] = grid ? grid->rows() - 1 : 0;
}
// Raw SQLite: what the tab needs to show its first screen and measure its columns:
// the length of the list and its first 500 lines in the list's order.
void ReceptGenericFirstLoad_raw(benchmark::State& state)
{
    ensurePractice();
    benchpractice::Raw r("Pelko.mdb");
    qint64 rows = 0;
    for (auto _ : state) {
        sqlite3_stmt* count = r.st("SELECT count(*) FROM Recepti");
        if (sqlite3_step(count) == SQLITE_ROW) rows = sqlite3_column_int64(count, 0);
        sqlite3_reset(count);
        benchmark::DoNotOptimize(benchpractice::Raw::drain(
            r.st("SELECT GenerickoIme, NazivLijeka, Oblik, Cijena, Doplata, Rp, Sifra, Boja, Defektura FROM Recepti "
                 "ORDER BY GenerickoIme, NazivLijeka LIMIT 500")));
    }
    state.counters["rows"] = double(rows);
}
PELKO_TWIN(ReceptGenericFirstLoad);

prescriptions::mkb* icd()
{
    ensurePractice();
    auto* w = ui::window<prescriptions::mkb>();
    if (!w->isVisible()) w->showWindow();
    return w;
}

void MkbTermSearch_layer(benchmark::State& state)
{
    auto* box = icd()->ctl<QLineEdit>("Text2");
    int i = 0;
    for (auto _ : state) {
        box->setText(i++ % 2 ? QStringLiteral("čelj") : QStringLiteral("pulp"));
        benchpractice::key(box, Qt::Key_Return);
    }
    state.counters["rows"] = icd()->findChild<ui::DataControl*>("Data1")->rowCount();
}
// Raw SQLite: the matching codes' keys in order and the first screen of them.
void MkbTermSearch_raw(benchmark::State& state)
{
    ensurePractice();
    benchpractice::Raw r("Lista.mdb");
    // SQLite's own LIKE folds the case of ASCII letters only: the term is asked for
    // with a small and with a capital first letter.
    const std::string from = "FROM MKB WHERE Hrvatski LIKE ? OR Hrvatski LIKE ? ORDER BY Sifra";
    int i = 0;
    qint64 rows = 0;
    for (auto _ : state) {
        const QString term = i++ % 2 ? QStringLiteral("čelj") : QStringLiteral("pulp");
        const QString small = u'%' + term + u'%', capital = u'%' + term.left(1).toUpper() + term.mid(1) + u'%';
        sqlite3_stmt* s = r.st("SELECT rowid " + from);
        benchpractice::Raw::bind(s, 1, small);
        benchpractice::Raw::bind(s, 2, capital);
        benchmark::DoNotOptimize(benchpractice::Raw::drain(s, &rows));
        s = r.st("SELECT * " + from + " LIMIT 40");
        benchpractice::Raw::bind(s, 1, small);
        benchpractice::Raw::bind(s, 2, capital);
        benchmark::DoNotOptimize(benchpractice::Raw::drain(s));
    }
    state.counters["rows"] = double(rows);
}
PELKO_TWIN(MkbTermSearch);

void BM_MkbCodeKeystroke(benchmark::State& state)
{
    auto* w = icd();
    auto* box = w->ctl<QLineEdit>("Text1");
    box->setText(QStringLiteral("K"));
    int i = 0;
    for (auto _ : state) {
        state.PauseTiming();
        box->setText(QStringLiteral("K"));
        state.ResumeTiming();
        benchpractice::typeKey(box, QChar(i++ % 2 ? u'5' : u'9'));
    }
}
BENCHMARK(BM_MkbCodeKeystroke)->Unit(benchmark::kMillisecond);

prescriptions::lista* drugList()
{
    ensurePractice();
    auto* w = ui::window<prescriptions::lista>();
    if (!w->isVisible()) w->showWindow();
    return w;
}

void ListaFilterSwitch_layer(benchmark::State& state)
{
    auto* w = drugList();
    int i = 0;
    for (auto _ : state) w->ctl<QRadioButton>(ui::indexedName("Option1", i++ % 2))->click();
    w->ctl<QRadioButton>("Option1(0)")->click();
    state.counters["rows"] = w->findChild<ui::DataControl*>("Data1")->rowCount();
}
// Raw SQLite: the keys of the drugs on prescription or of all drugs in the list's
// order, and the first screen of them.
void ListaFilterSwitch_raw(benchmark::State& state)
{
    ensurePractice();
    benchpractice::Raw r("Lista.mdb");
    const std::string from[] = {"FROM LISTA WHERE substr(Indik, 1, 1) = 'R' ORDER BY R1, Zasticeno_ime_lijeka",
                                "FROM LISTA ORDER BY R1, Zasticeno_ime_lijeka"};
    int i = 0;
    qint64 rows = 0;
    for (auto _ : state) {
        const std::string& f = from[i++ % 2];
        benchmark::DoNotOptimize(benchpractice::Raw::drain(r.st("SELECT rowid " + f), &rows));
        benchmark::DoNotOptimize(benchpractice::Raw::drain(r.st("SELECT * " + f + " LIMIT 40")));
    }
    state.counters["rows"] = double(rows);
}
PELKO_TWIN(ListaFilterSwitch);

void ListaHeaderSort_layer(benchmark::State& state)
{
    auto* w = drugList();
    w->ctl<QRadioButton>("Option1(0)")->click();
    auto* grid = w->ctl<ui::DataGrid>("DBGrid1");
    int i = 0;
    for (auto _ : state) grid->clickHeading(i++ % 2 ? 14 : 4);
    state.counters["rows"] = w->findChild<ui::DataControl*>("Data1")->rowCount();
}
// Raw SQLite: the drugs on prescription by the fifth and by the fifteenth column
// (the co-payment: highest first, then by name), keys and the first screen.
void ListaHeaderSort_raw(benchmark::State& state)
{
    ensurePractice();
    benchpractice::Raw r("Lista.mdb");
    sqlite3_stmt* names = r.st("SELECT * FROM LISTA LIMIT 0");
    std::string orders[2];
    for (int k = 0; k < 2; ++k) {
        const std::string field = sqlite3_column_name(names, k ? 14 : 4);
        orders[k] = "FROM LISTA WHERE substr(Indik, 1, 1) = 'R' ORDER BY \"" + field + "\"" +
                    (field == "Dopl" ? " DESC, Zasticeno_ime_lijeka ASC" : "");
    }
    int i = 0;
    qint64 rows = 0;
    for (auto _ : state) {
        const std::string& f = orders[i++ % 2];
        benchmark::DoNotOptimize(benchpractice::Raw::drain(r.st("SELECT rowid " + f), &rows));
        benchmark::DoNotOptimize(benchpractice::Raw::drain(r.st("SELECT * " + f + " LIMIT 40")));
    }
    state.counters["rows"] = double(rows);
}
PELKO_TWIN(ListaHeaderSort);

void BM_ListaFindKeystroke(benchmark::State& state)
{
    auto* box = drugList()->ctl<QLineEdit>("Text1");
    int i = 0;
    for (auto _ : state) {
        state.PauseTiming();
        box->setText(i++ % 2 ? QStringLiteral("TRAM 04") : QStringLiteral("HIDR 0"));
        state.ResumeTiming();
        benchpractice::typeKey(box, QChar(u'9'));
    }
}
BENCHMARK(BM_ListaFindKeystroke)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) { return benchpractice::runWithWindows(argc, argv); }
