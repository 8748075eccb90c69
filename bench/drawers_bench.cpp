// The drawers of the group invoice on a synthetic practice of 20,000 patients and
// 200,000 closed visits (2013 to 2017; the visits of 2017, about 42,000, are the
// ones drawn, some 71,000 drawer rows):
//  - the first fill of the whole practice, against raw SQLite inserting the same
//    rows and marking the same visits;
//  - the fill of one month of closed visits;
//  - an activation of the drawer window that finds nothing new to draw, and
//    twenty openings of the window with the growth of the peak memory;
//  - the memory the drawer window takes to open over the whole practice, walked to
//    its last row (run it alone, --benchmark_filter=WindowMemory, and compare the
//    default size with PELKO_BENCH_SIZE=large: it should not grow with the practice);
//  - the group invoice's selection and marking of 3,000 items with its header row,
//    against raw SQLite doing the same.
//
// The practice is made once in /tmp/pelko_bench_drawers (or $PELKO_BENCH_PRACTICE).
#include "benchpractice.h"

#include "core/drawers/drawers.h"
#include "core/loaders/catalogue_loader.h"
#include "core/state/sharedstate.h"
#include "invoices/groupinvoice.h"
#include "invoices/ladica.h"
#include "platform/clock.h"
#include "platform/ui/datacontrol.h"
#include "platform/ui/registry.h"

#include <QFile>
#include <benchmark/benchmark.h>
#include <malloc.h>
#include <sqlite3.h>

namespace {

constexpr int kPatients = 20000;
constexpr int kVisits = 200000;

benchpractice::AnswerAtOnce answers;

void practice()
{
    if (!benchpractice::firstUse(QStringLiteral("/tmp/pelko_bench_drawers"), benchpractice::sized(kPatients),
                                 benchpractice::sized(kVisits)))
        return;
    {
        // A practice made before the index of the visits not drawn took the year.
        db::Database pelko(QStringLiteral("Pelko.mdb"));
        if (!pelko.scalar(QStringLiteral("SELECT sql FROM sqlite_master WHERE name = 'PelkoZaLadice'"))
                 .toString()
                 .contains(QStringLiteral("substr"))) {
            pelko.exec(QStringLiteral("DROP INDEX IF EXISTS PelkoZaLadice"));
            schema::ensureAll();
        }
    }
    // The correction of 2017's prices is done once per installation: not measured.
    core::writeDrawerPriceMarker();
    pclock::set(QDateTime(QDate(2018, 1, 15), QTime(9, 0)));
    ui::setDialogs(&answers);
    core::loadDtpTable();
}

// Nothing drawn yet: the visits unmarked, the drawers empty.
void undrawAll(db::Database& pelko)
{
    db::Transaction tx(pelko);
    pelko.exec(QStringLiteral("UPDATE Pelko SET P9 = NULL WHERE P9 = '1'"));
    pelko.exec(QStringLiteral("DELETE FROM Ladice"));
    tx.commit();
}

// Every visit drawn. The fill draws what is not drawn yet, so a practice that an
// earlier run left drawn is not drawn again from nothing (minutes at the large size).
void drawWhole(db::Database& pelko) { core::fillDrawers(pelko); }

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

// The same rows and marks through the C API: the visits not drawn read with their
// sixteen slots and their patient's category (one join, the fill's condition), then
// the rows the fill wrote inserted in one transaction with the visits' marks.
// The visits not drawn with their slots and their patient's category.
std::string visitsSqlText()
{
    std::string columns;
    for (int k = 0; k < 16; ++k) columns += ", v.D" + std::string(k < 10 ? "0" : "") + std::to_string(k);
    for (int k = 0; k < 16; ++k) columns += ", v.Kd" + std::string(k < 10 ? "0" : "") + std::to_string(k);
    return "SELECT v.Br, v.Datum, v.ID, v.Prezime, v.Ime, p.KatOsig, v.P9" + columns +
           " FROM Pelko v LEFT JOIN Popis p ON p.ID = v.ID WHERE v.CezihKrajPregleda <> 0 AND (v.P9 IS NULL OR "
           "v.P9 <> '1') AND substr(v.Datum, -2) >= '17' AND substr(v.Datum, -2) <= ?";
}
const std::string visitsSql = visitsSqlText();
qint64 read_ = 0;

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
        sqlite3_stmt* read = raw.st(visitsSql);
        sqlite3_bind_text(read, 1, "19", -1, SQLITE_STATIC);
        benchmark::DoNotOptimize(benchpractice::Raw::drain(read, &read_));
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
    state.counters["visits_read"] = double(read_);
}

void BM_FillOneMonth(benchmark::State& state)
{
    practice();
    db::Database pelko(QStringLiteral("Pelko.mdb"));
    drawWhole(pelko);
    qint64 visits = 0;
    for (auto _ : state) {
        state.PauseTiming();
        undrawNovember(pelko);
        state.ResumeTiming();
        visits = core::fillDrawers(pelko).visitsDrawn;
    }
    state.counters["visits"] = double(visits);
}

// The group invoice's selection and marking: a limit that takes 3,000 items out of
// the year's unbilled drawers, the header row with its number.
const QString groupMark = QStringLiteral("122017");

void drawnOnce()
{
    static bool done = false;
    if (done) return;
    db::Database pelko(QStringLiteral("Pelko.mdb"));
    drawWhole(pelko);
    done = true;
}

void unmarkGroup(db::Database& pelko)
{
    pelko.exec(QStringLiteral("UPDATE Ladice SET RnBr = NULL WHERE RnBr = ?"), {groupMark});
    pelko.exec(QStringLiteral("DELETE FROM ProtSkupRacuni WHERE Pacijent = ?"), {QStringLiteral("SKUPNI DTP ") + groupMark});
}

void BM_GroupInvoice_layer(benchmark::State& state)
{
    practice();
    drawnOnce();
    db::Database pelko(QStringLiteral("Pelko.mdb"));
    qint64 items = 0;
    for (auto _ : state) {
        state.PauseTiming();
        unmarkGroup(pelko);
        state.ResumeTiming();
        invoices::GroupInvoiceRun run;
        run.monthMark = groupMark;
        run.year = 2017;
        run.settlementDate = QDate(2018, 1, 10);
        const invoices::GroupSelection sel = invoices::selectGroupInvoiceItems(pelko, groupMark, 1e12);
        run.items = sel.items;
        run.total = sel.total;
        invoices::storeGroupInvoice(pelko, run, 0, QStringLiteral("1"), QStringLiteral("1"));
        items = run.itemCount();
    }
    state.counters["items"] = double(items);
}

void BM_GroupInvoice_raw(benchmark::State& state)
{
    practice();
    drawnOnce();
    benchpractice::Raw raw;
    qint64 items = 0;
    for (auto _ : state) {
        state.PauseTiming();
        {
            db::Database pelko(QStringLiteral("Pelko.mdb"));
            unmarkGroup(pelko);
        }
        state.ResumeTiming();
        sqlite3_stmt* sel = raw.st("SELECT ID, IDPac, Datum, DTP, Kol, Cijena FROM Ladice WHERE Datum > '2016-12-31' "
                                   "AND (+RnBr IS NULL OR +RnBr = '' COLLATE HR OR +RnBr = '122017' COLLATE HR) "
                                   "ORDER BY Datum, ID");
        sqlite3_stmt* pat = raw.st("SELECT MB, BrojOsigOsobe, KatOsig, Ime, Prezime FROM Popis WHERE ID = ?");
        std::vector<qint64> ids;
        double total = 0;
        while (ids.size() < 3000 && sqlite3_step(sel) == SQLITE_ROW) {
            sqlite3_reset(pat);
            sqlite3_bind_int64(pat, 1, sqlite3_column_int64(sel, 1));
            if (sqlite3_step(pat) != SQLITE_ROW) continue;
            const int mbLen = sqlite3_column_bytes(pat, 0), insLen = sqlite3_column_bytes(pat, 1);
            if (mbLen != 9 && insLen != 11) continue;
            const unsigned char* kat = sqlite3_column_text(pat, 2);
            if (kat && kat[0] == 'H' && kat[1] == 0) continue;
            ids.push_back(sqlite3_column_int64(sel, 0));
            total += sqlite3_column_double(sel, 4) * sqlite3_column_double(sel, 5);
        }
        sqlite3_reset(sel);
        sqlite3_reset(pat);
        sqlite3_exec(raw.handle(), "BEGIN IMMEDIATE", nullptr, nullptr, nullptr);
        sqlite3_exec(raw.handle(), "UPDATE Ladice SET RnBr = NULL WHERE RnBr = '122017'", nullptr, nullptr, nullptr);
        sqlite3_stmt* mark = raw.st("UPDATE Ladice SET RnBr = '122017' WHERE ID = ?");
        for (qint64 id : ids) {
            sqlite3_reset(mark);
            sqlite3_bind_int64(mark, 1, id);
            sqlite3_step(mark);
        }
        sqlite3_stmt* head = raw.st("INSERT INTO ProtSkupRacuni (Broj, God, Pacijent, IznosUkupno) SELECT "
                                    "ifnull(MAX(Broj), 0) + 1, 2017, 'SKUPNI DTP 122017', ? FROM ProtSkupRacuni "
                                    "WHERE God = 2017");
        sqlite3_bind_double(head, 1, total);
        sqlite3_step(head);
        sqlite3_exec(raw.handle(), "COMMIT", nullptr, nullptr, nullptr);
        items = qint64(ids.size());
    }
    state.counters["items"] = double(items);
}

// The invoice window the drawers are opened from (and go back to).
class Opener : public ui::Window {
public:
    Opener() : ui::Window(QStringLiteral("protskuprac")) {}
};

Opener* opener()
{
    static bool registered = false;
    if (!registered) {
        ui::registerWindow<Opener>(QStringLiteral("protskuprac"));
        registered = true;
    }
    auto* o = ui::window<Opener>();
    o->showWindow();
    return o;
}

// The window over the drawers of the whole practice, everything drawn already.
void BM_ActivationNothingNew(benchmark::State& state)
{
    practice();
    {
        db::Database pelko(QStringLiteral("Pelko.mdb"));
        drawWhole(pelko);
    }
    Opener* from = opener();
    auto* w = ui::window<invoices::ladica>();
    ui::openFrom(from, w);
    QCoreApplication::processEvents();
    benchpractice::timeActivation(state, w, from);
    state.counters["rows"] = double(w->Data1->rowCount());
}

// Twenty openings of the drawers' window, each after it was unloaded and freed.
void BM_TwentyOpenings(benchmark::State& state)
{
    practice();
    {
        db::Database pelko(QStringLiteral("Pelko.mdb"));
        drawWhole(pelko);
    }
    Opener* from = opener();
    benchpractice::twentyOpenings<invoices::ladica>(state, [from] { ui::openFrom(from, ui::window<invoices::ladica>()); });
}

// The resident memory the window adds and the peak it reaches while it opens over
// the whole practice, its grid shown and walked to the last row: the memory freed
// before is given back and the peak is reset, so that the figures are the window's.
// Argument 1: everything drawn before; 0: the opening draws the whole practice.
void BM_WindowMemory(benchmark::State& state)
{
    practice();
    {
        db::Database pelko(QStringLiteral("Pelko.mdb"));
        if (state.range(0)) drawWhole(pelko);
        else undrawAll(pelko);
    }
    Opener* from = opener();
    long growth = 0, peak = 0, opened = 0;
    for (auto _ : state) {
        benchpractice::unloadAndFree<invoices::ladica>();
        malloc_trim(0);
        QFile clear(QStringLiteral("/proc/self/clear_refs"));
        if (clear.open(QIODevice::WriteOnly)) clear.write("5");  // the peak starts again from here
        clear.close();
        const long before = benchpractice::rssKb();
        auto* w = ui::window<invoices::ladica>();
        ui::openFrom(from, w);
        QCoreApplication::processEvents();
        opened = benchpractice::rssKb() - before;
        w->Data1->moveLast();
        QCoreApplication::processEvents();
        w->Data1->moveFirst();
        QCoreApplication::processEvents();
        growth = benchpractice::rssKb() - before;
        peak = benchpractice::peakKb() - before;
        state.counters["rows"] = double(w->Data1->rowCount());
    }
    state.counters["rss_opened_kB"] = double(opened);
    state.counters["rss_growth_kB"] = double(growth);
    state.counters["peak_growth_kB"] = double(peak);
}

}  // namespace

BENCHMARK(BM_FirstFill_layer)->Name("FirstFill/layer")->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(BM_FirstFill_raw)->Name("FirstFill/raw")->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(BM_GroupInvoice_layer)->Name("GroupInvoice/layer")->Unit(benchmark::kMillisecond)->Iterations(10);
BENCHMARK(BM_GroupInvoice_raw)->Name("GroupInvoice/raw")->Unit(benchmark::kMillisecond)->Iterations(10);
BENCHMARK(BM_FillOneMonth)->Unit(benchmark::kMillisecond)->Iterations(10);
BENCHMARK(BM_ActivationNothingNew)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_TwentyOpenings)->Unit(benchmark::kMillisecond)->Iterations(1);
BENCHMARK(BM_WindowMemory)->Arg(1)->Arg(0)->Unit(benchmark::kMillisecond)->Iterations(1);

int main(int argc, char** argv) { return benchpractice::runWithWindows(argc, argv); }
