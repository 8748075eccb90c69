// The drawers of the group invoice on a synthetic practice of 20,000 patients and
// 200,000 closed visits (2013 to 2017; the visits of 2017, about 42,000, are the
// ones drawn):
//  - the first fill of the whole practice, against raw SQLite inserting the same
//    rows and marking the same visits;
//  - the fill of one month of closed visits;
//  - an activation of the drawer window that finds nothing new to draw.
//
// The practice is made once in /tmp/pelko_bench_drawers (or $PELKO_BENCH_PRACTICE).
#include "benchpractice.h"

#include "core/drawers/drawers.h"
#include "core/loaders/catalogue_loader.h"
#include "core/state/sharedstate.h"
#include "invoices/ladica.h"
#include "platform/clock.h"
#include "platform/ui/datacontrol.h"
#include "platform/ui/registry.h"

#include <QFile>
#include <benchmark/benchmark.h>
#include <sqlite3.h>

namespace {

constexpr int kPatients = 20000;
constexpr int kVisits = 200000;

benchpractice::AnswerAtOnce answers;

void practice()
{
    static bool ready = false;
    if (ready) return;
    benchpractice::use(benchpractice::folder(QStringLiteral("/tmp/pelko_bench_drawers")), benchpractice::sized(kPatients),
                       benchpractice::sized(kVisits));
    // The correction of 2017's prices is done once per installation: not measured.
    core::writeDrawerPriceMarker();
    pclock::set(QDateTime(QDate(2018, 1, 15), QTime(9, 0)));
    ui::setDialogs(&answers);
    core::loadDtpTable();
    ready = true;
}

// Nothing drawn yet: the visits unmarked, the drawers empty.
void undrawAll(db::Database& pelko)
{
    db::Transaction tx(pelko);
    pelko.exec(QStringLiteral("UPDATE Pelko SET P9 = NULL WHERE P9 = '1'"));
    pelko.exec(QStringLiteral("DELETE FROM Ladice"));
    tx.commit();
}

// The visits of November 2017 not drawn yet.
void undrawNovember(db::Database& pelko)
{
    db::Transaction tx(pelko);
    pelko.exec(QStringLiteral("DELETE FROM Ladice WHERE BrPosjete IN (SELECT Br FROM Pelko WHERE substr(Datum, -5) = "
                              "'11.17')"));
    pelko.exec(QStringLiteral("UPDATE Pelko SET P9 = NULL WHERE substr(Datum, -5) = '11.17'"));
    tx.commit();
}

void BM_FirstFill_layer(benchmark::State& state)
{
    practice();
    db::Database pelko(QStringLiteral("Pelko.mdb"));
    qint64 rows = 0, visits = 0;
    for (auto _ : state) {
        state.PauseTiming();
        undrawAll(pelko);
        state.ResumeTiming();
        const core::DrawerFillResult r = core::fillDrawers(pelko);
        rows = r.rowsAdded;
        visits = r.visitsDrawn;
    }
    state.counters["rows"] = double(rows);
    state.counters["visits"] = double(visits);
}

// The same rows and marks through the C API: the rows the fill wrote are read
// first, then inserted again in one transaction with the visits' marks.
void BM_FirstFill_raw(benchmark::State& state)
{
    practice();
    struct Row {
        qint64 patient, visit;
        QByteArray date, code, value;
        double quantity, price;
    };
    std::vector<Row> rows;
    std::vector<qint64> visits;
    {
        db::Database pelko(QStringLiteral("Pelko.mdb"));
        undrawAll(pelko);
        core::fillDrawers(pelko);
        for (const auto& r : pelko.rows(QStringLiteral("SELECT IDPac, BrPosjete, Datum, DTP, Rezerva8, Kol, Cijena "
                                                       "FROM Ladice ORDER BY ID")))
            rows.push_back({r[0].toInt(), r[1].toInt(), r[2].toString().toUtf8(), r[3].toString().toUtf8(),
                            r[4].toString().toUtf8(), r[5].toDouble(), r[6].toDouble()});
        for (const auto& r : pelko.rows(QStringLiteral("SELECT Br FROM Pelko WHERE P9 = '1' ORDER BY Br")))
            visits.push_back(r[0].toInt());
    }
    benchpractice::Raw raw;
    for (auto _ : state) {
        state.PauseTiming();
        {
            db::Database pelko(QStringLiteral("Pelko.mdb"));
            undrawAll(pelko);
        }
        state.ResumeTiming();
        sqlite3_exec(raw.handle(), "BEGIN IMMEDIATE", nullptr, nullptr, nullptr);
        sqlite3_stmt* add = raw.st("INSERT INTO Ladice (IDPac, Datum, DTP, Kol, Cijena, BrPosjete, Rezerva8) "
                                   "VALUES (?, ?, ?, ?, ?, ?, ?)");
        for (const Row& r : rows) {
            sqlite3_reset(add);
            sqlite3_bind_int64(add, 1, r.patient);
            sqlite3_bind_text(add, 2, r.date.constData(), int(r.date.size()), SQLITE_STATIC);
            sqlite3_bind_text(add, 3, r.code.constData(), int(r.code.size()), SQLITE_STATIC);
            sqlite3_bind_double(add, 4, r.quantity);
            sqlite3_bind_double(add, 5, r.price);
            sqlite3_bind_int64(add, 6, r.visit);
            sqlite3_bind_text(add, 7, r.value.constData(), int(r.value.size()), SQLITE_STATIC);
            sqlite3_step(add);
        }
        sqlite3_stmt* mark = raw.st("UPDATE Pelko SET P9 = '1' WHERE Br = ?");
        for (qint64 v : visits) {
            sqlite3_reset(mark);
            sqlite3_bind_int64(mark, 1, v);
            sqlite3_step(mark);
        }
        sqlite3_exec(raw.handle(), "COMMIT", nullptr, nullptr, nullptr);
    }
    state.counters["rows"] = double(rows.size());
}

void BM_FillOneMonth(benchmark::State& state)
{
    practice();
    db::Database pelko(QStringLiteral("Pelko.mdb"));
    undrawAll(pelko);
    core::fillDrawers(pelko);
    qint64 visits = 0;
    for (auto _ : state) {
        state.PauseTiming();
        undrawNovember(pelko);
        state.ResumeTiming();
        visits = core::fillDrawers(pelko).visitsDrawn;
    }
    state.counters["visits"] = double(visits);
}

// The window over the drawers of the whole practice, everything drawn already.
void BM_ActivationNothingNew(benchmark::State& state)
{
    practice();
    {
        db::Database pelko(QStringLiteral("Pelko.mdb"));
        undrawAll(pelko);
        core::fillDrawers(pelko);
    }
    class Opener : public ui::Window {
    public:
        Opener() : ui::Window(QStringLiteral("protskuprac")) {}
    };
    ui::registerWindow<Opener>(QStringLiteral("protskuprac"));
    auto* opener = ui::window<Opener>();
    auto* w = ui::window<invoices::ladica>();
    opener->showWindow();
    ui::openFrom(opener, w);
    QCoreApplication::processEvents();
    benchpractice::timeActivation(state, w, opener);
    state.counters["rows"] = double(w->Data1->rowCount());
}

}  // namespace

BENCHMARK(BM_FirstFill_layer)->Name("FirstFill/layer")->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(BM_FirstFill_raw)->Name("FirstFill/raw")->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(BM_FillOneMonth)->Unit(benchmark::kMillisecond)->Iterations(10);
BENCHMARK(BM_ActivationNothingNew)->Unit(benchmark::kMillisecond);

int main(int argc, char** argv) { return benchpractice::runWithWindows(argc, argv); }
