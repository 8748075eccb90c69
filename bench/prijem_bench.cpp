// The main window on a synthetic practice of 20,000 patients and 200,000 visits:
// start-up of the window, a new visit, the previous and next visit, the jumps of
// twenty rows, the surname finder, the stock of 3,000 empty rows, and the key to
// another column of the visit grid.
//
// The practice is made once in /tmp/pelko_bench_prijem (or $PELKO_BENCH_PRACTICE).
#include "benchpractice.h"
#include "app/allschemas.h"

#include "core/state/sharedstate.h"
#include "platform/ui/datagrid.h"
#include "platform/ui/dialogs.h"
#include "platform/ui/registry.h"
#include "reception/prijem.h"
#include "reception/visitstore.h"

#include <QAction>
#include <QApplication>
#include <QDir>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPushButton>
#include <benchmark/benchmark.h>

namespace {

const int kPatients = benchpractice::sized(20000);
const int kVisits = benchpractice::sized(200000);

void ensurePractice()
{
    if (benchpractice::firstUse(QStringLiteral("/tmp/pelko_bench_prijem"), kPatients, kVisits))
        benchpractice::keepOneBlockOfEmptyRows(kVisits);
}

reception::prijem* mainWindow()
{
    ensurePractice();
    return benchpractice::shownMainWindow();
}

void BM_WindowStartUp(benchmark::State& state)
{
    ensurePractice();
    benchpractice::timeMainWindowStartUp(state, [] {});
}
BENCHMARK(BM_WindowStartUp)->Unit(benchmark::kMillisecond)->Iterations(10);

void BM_NewVisit(benchmark::State& state)
{
    auto* w = mainWindow();
    for (auto _ : state) {
        state.PauseTiming();
        w->data()->setPosition(kVisits / 2);
        state.ResumeTiming();
        w->novpos_Click();
        if (w->currentBr() != kVisits + 1) state.SkipWithError("not on the first free row");
    }
}
BENCHMARK(BM_NewVisit)->Unit(benchmark::kMillisecond);

void BM_PgUpPgDn(benchmark::State& state)
{
    auto* w = mainWindow();
    w->data()->setPosition(kVisits / 2);
    benchpractice::timeKeysInTurn(state, w, Qt::Key_PageUp, Qt::Key_PageDown);
}
BENCHMARK(BM_PgUpPgDn)->Unit(benchmark::kMillisecond);

void BM_F7F8(benchmark::State& state)
{
    auto* w = mainWindow();
    w->data()->setPosition(kVisits / 2);
    benchpractice::timeKeysInTurn(state, w, Qt::Key_F7, Qt::Key_F8);
}
BENCHMARK(BM_F7F8)->Unit(benchmark::kMillisecond);

void surnameSearch(benchmark::State& state, const QString& typed)
{
    auto* w = mainWindow();
    benchpractice::timeTextInto(state, w->ctl<QLineEdit>("Text7"), typed);
}
void BM_SurnameSearch_Hor(benchmark::State& s) { surnameSearch(s, "Hor"); }
void BM_SurnameSearch_Zupan(benchmark::State& s) { surnameSearch(s, QString::fromUtf8("Župa")); }
void BM_SurnameSearch_NoMatch(benchmark::State& s) { surnameSearch(s, "Qx"); }
void BM_SurnameSearch_Pattern(benchmark::State& s) { surnameSearch(s, "H*ić"); }
void BM_SurnameSearch_PatternNoMatch(benchmark::State& s) { surnameSearch(s, "Q*x"); }
void BM_SurnameSearch_LeadingWildcard(benchmark::State& s) { surnameSearch(s, "*qx"); }
BENCHMARK(BM_SurnameSearch_Hor)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_SurnameSearch_Zupan)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_SurnameSearch_NoMatch)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_SurnameSearch_Pattern)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_SurnameSearch_PatternNoMatch)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_SurnameSearch_LeadingWildcard)->Unit(benchmark::kMillisecond);

void BM_SurnameEnterWalk(benchmark::State& state)
{
    auto* w = mainWindow();
    auto* box = w->ctl<QLineEdit>("Text7");
    box->setText("Hor");
    box->setFocus();
    for (auto _ : state) benchpractice::key(box, Qt::Key_Return);
}
BENCHMARK(BM_SurnameEnterWalk)->Unit(benchmark::kMillisecond);

void BM_AllocateVisitRows(benchmark::State& state)
{
    ensurePractice();
    db::Database d("Pelko.mdb");
    for (auto _ : state) {
        const qint64 first = reception::allocateVisitRows(d);
        state.PauseTiming();
        d.exec("DELETE FROM Pelko WHERE Br >= ?", {first});
        state.ResumeTiming();
    }
}
BENCHMARK(BM_AllocateVisitRows)->Unit(benchmark::kMillisecond)->Iterations(5);

// "Brisanje posjete" on a visit in the middle of the register, confirmed: the row
// blanked and read again, the window on the same row. The row is put back between
// the runs.
void BM_DeleteVisit(benchmark::State& state)
{
    auto* w = mainWindow();
    static benchpractice::AnswerAtOnce yes;
    ui::setDialogs(&yes);
    db::Database d("Pelko.mdb");
    const qint64 br = kVisits / 2;
    // The visit as the practice has it, read once: the runs before this one blanked it.
    static const std::vector<db::Value> row = [&] {
        d.exec("UPDATE Pelko SET CezihKrajPregleda = 0 WHERE Br = ?", {br});
        return d.rows("SELECT * FROM Pelko WHERE Br = ?", {br}).at(0);
    }();
    QStringList marks;
    for (size_t i = 0; i < row.size(); ++i) marks << QStringLiteral("?");
    const QString restore = "INSERT OR REPLACE INTO Pelko VALUES (" + marks.join(',') + ")";
    int notOnVisit = 0, notDeleted = 0;
    for (auto _ : state) {
        state.PauseTiming();
        d.exec(restore, db::Params(row.begin(), row.end()));
        w->data()->setBookmark(br);
        w->data()->reloadRow();
        if (w->currentBr() != br || w->data()->value(QStringLiteral("Prezime")).toString().isEmpty()) ++notOnVisit;
        state.ResumeTiming();
        w->findChild<QAction*>(QStringLiteral("brisposj"))->trigger();
        state.PauseTiming();
        if (!w->data()->value(QStringLiteral("Prezime")).toString().isEmpty()) ++notDeleted;

        state.ResumeTiming();
    }
    state.counters["not_on_visit"] = notOnVisit;
    state.counters["not_deleted"] = notDeleted;
    state.counters["messages"] = yes.shown;
    ui::setDialogs(nullptr);
}
BENCHMARK(BM_DeleteVisit)->Unit(benchmark::kMillisecond);

// NAPRIJED past the last row: the block is appended, the register read again and
// the first free row taken.
void BM_NextPastLastRow(benchmark::State& state)
{
    auto* w = mainWindow();
    for (auto _ : state) {
        state.PauseTiming();
        db::Database d("Pelko.mdb");
        d.exec("DELETE FROM Pelko WHERE Br > ?", {kVisits + reception::visitRowBlock});
        w->data()->refresh();
        w->data()->moveLast();
        state.ResumeTiming();
        w->ctl<QPushButton>("Command1(1)")->click();
    }
}
BENCHMARK(BM_NextPastLastRow)->Unit(benchmark::kMillisecond)->Iterations(5);

// The key to the next column of the visit grid (and back) on a visit reached by
// a move by key: the register found at a visit in the middle, then the key to the
// row above or below. The cell stays in its row.
void BM_NextColumnAfterMoveByKey(benchmark::State& state)
{
    auto* w = mainWindow();
    auto* grid = w->ctl<ui::DataGrid>("DBGrid1");
    // The grid is shown from the menu, as the user shows it.
    if (!grid->isVisible()) w->findChild<QAction*>(QStringLiteral("tablprik"))->trigger();
    w->data()->findFirst(QStringLiteral("Br = ?"), {kVisits / 2});
    QCoreApplication::processEvents();
    int i = 0, movedRow = 0, cellMoves = 0;
    const QMetaObject::Connection told = QObject::connect(grid, &ui::DataGrid::rowColChanged, [&] { ++cellMoves; });
    for (auto _ : state) {
        state.PauseTiming();
        const qint64 before = w->currentBr();
        benchpractice::key(grid, (i % 2) ? Qt::Key_Up : Qt::Key_Down);
        const qint64 row = w->currentBr();
        if (row == before) {
            state.SkipWithError("the key did not move the row");
            break;
        }
        state.ResumeTiming();
        benchpractice::key(grid, (i++ % 2) ? Qt::Key_Left : Qt::Key_Right);
        state.PauseTiming();
        if (w->currentBr() != row) ++movedRow;
        state.ResumeTiming();
    }
    QObject::disconnect(told);
    state.counters["row_moved"] = movedRow;
    state.counters["cell_moves"] = cellMoves;
}
BENCHMARK(BM_NextColumnAfterMoveByKey)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) { return benchpractice::runWithWindows(argc, argv); }
