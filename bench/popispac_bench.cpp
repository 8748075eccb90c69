// The register list on a synthetic practice of 20,000 patients and 200,000 visits
// (or sixteen times both), each beside raw SQLite doing the same work:
// every fixed selection with its count, the report of patients not seen since a
// day, the duplicate finder and the find by an identity number.
//
// The practice is made once in /tmp/pelko_bench_popispac (or $PELKO_BENCH_PRACTICE);
// nine patients in ten are undisputed, a few dozen share an MBO or an OIB.
#include "benchpractice.h"

#include "core/viewers/tempreport.h"
#include "patients/popispac.h"
#include "patients/registerchecks.h"
#include "patients/registerlists.h"
#include "platform/ui/registry.h"

#include <QApplication>
#include <QDir>
#include <benchmark/benchmark.h>

namespace {

const int kPatients = benchpractice::sized(20000);
const int kVisits = benchpractice::sized(200000);

void ensurePractice()
{
    if (!benchpractice::firstUse(QStringLiteral("/tmp/pelko_bench_popispac"), kPatients, kVisits)) return;
    db::Database d("Pelko.mdb");
    // Made once: the flags and the shared numbers stay in the practice's file.
    const bool made = d.scalar("SELECT count(*) FROM Popis WHERE Neprijeporan <> CASE WHEN ID % 10 = 0 THEN 0 ELSE -1 END"
                               " OR Izbrisan <> (ID % 201 = 7) * -1 OR Umro <> (ID % 97 = 3) * -1").toInt() == 0 &&
                      d.scalar("SELECT count(*) FROM Popis a JOIN Popis b ON b.ID = a.ID - 1"
                               " WHERE a.ID % 1000 = 1 AND a.MB IS NOT b.MB").toInt() == 0;
    if (made) return;
    d.exec("UPDATE Popis SET Neprijeporan = CASE WHEN ID % 10 = 0 THEN 0 ELSE -1 END, Privatni = (ID % 50 = 5) * -1,"
           " Umro = (ID % 97 = 3) * -1, Izbrisan = (ID % 201 = 7) * -1");
    d.exec("UPDATE Popis SET MB = (SELECT MB FROM Popis p WHERE p.ID = Popis.ID - 1) WHERE ID % 1000 = 1");
    d.exec("UPDATE Popis SET OIB = (SELECT OIB FROM Popis p WHERE p.ID = Popis.ID - 2) WHERE ID % 700 = 3");
}

patients::popispac* listWindow()
{
    ensurePractice();
    return ui::window<patients::popispac>();
}

// ---- the fixed selections: the caption with the count, the grid's first rows ----

void Selection_layer(benchmark::State& state)
{
    auto* w = listWindow();
    const int row = int(state.range(0));
    for (auto _ : state) {
        w->showFixed(row);
        QCoreApplication::processEvents();
        benchmark::DoNotOptimize(w->windowTitle());
    }
    state.SetLabel(w->windowTitle().toStdString());
    state.counters["rows"] = w->Data1()->rowCount();
}
// The same after another workstation wrote to the register (the selection's count
// is then taken afresh, not kept from the last run).
void SelectionAfterAWrite_layer(benchmark::State& state)
{
    auto* w = listWindow();
    const int row = int(state.range(0));
    db::Database other("Pelko.mdb");
    int n = 0;
    for (auto _ : state) {
        state.PauseTiming();
        other.exec("UPDATE Popis SET Alergije = ? WHERE ID = 1", {QString::number(++n % 2)});
        state.ResumeTiming();
        w->showFixed(row);
        QCoreApplication::processEvents();
        benchmark::DoNotOptimize(w->windowTitle());
    }
    state.counters["rows"] = w->Data1()->rowCount();
}
// Raw SQLite: a selection's keys in its order (the count with them) and its first
// screen of rows.
struct SelectionSql {
    std::string keys, screen;
    explicit SelectionSql(const patients::ListSelection& sel)
        : keys(("SELECT rowid FROM Popis WHERE " + sel.where + " ORDER BY " + sel.order).toStdString()),
          screen(("SELECT * FROM Popis WHERE " + sel.where + " ORDER BY " + sel.order + " LIMIT 40").toStdString())
    {
    }
};

// Reads the keys and the first screen; gives the count.
qint64 readSelection(benchpractice::Raw& r, const SelectionSql& sql)
{
    std::vector<sqlite3_int64> k;
    sqlite3_stmt* s = r.st(sql.keys);
    while (sqlite3_step(s) == SQLITE_ROW) k.push_back(sqlite3_column_int64(s, 0));
    sqlite3_reset(s);
    benchmark::DoNotOptimize(benchpractice::Raw::drain(r.st(sql.screen)));
    return qint64(k.size());
}

// Raw SQLite after the same write: the selection's keys (the count with them) and
// the first screen, on a connection whose page cache the write emptied.
void SelectionAfterAWrite_raw(benchmark::State& state)
{
    ensurePractice();
    benchpractice::Raw r;
    db::Database other("Pelko.mdb");
    const SelectionSql sql(patients::fixedSelection(int(state.range(0))));
    qint64 rows = 0;
    int n = 0;
    for (auto _ : state) {
        state.PauseTiming();
        other.exec("UPDATE Popis SET Alergije = ? WHERE ID = 1", {QString::number(++n % 2)});
        state.ResumeTiming();
        rows = readSelection(r, sql);
    }
    state.counters["rows"] = double(rows);
}
BENCHMARK(SelectionAfterAWrite_layer)->Name("SelectionAfterAWrite/layer")->Arg(1)->Unit(benchmark::kMillisecond);
BENCHMARK(SelectionAfterAWrite_raw)->Name("SelectionAfterAWrite/raw")->Arg(1)->Unit(benchmark::kMillisecond);

// Raw SQLite: the selection's keys in its order (the count with them) and the
// first screen of rows.
void Selection_raw(benchmark::State& state)
{
    ensurePractice();
    benchpractice::Raw r;
    const SelectionSql sql(patients::fixedSelection(int(state.range(0))));
    qint64 rows = 0;
    for (auto _ : state)
        rows = readSelection(r, sql);
    state.counters["rows"] = double(rows);
}
BENCHMARK(Selection_layer)->Name("Selection/layer")->DenseRange(1, 13)->Unit(benchmark::kMillisecond);
BENCHMARK(Selection_raw)->Name("Selection/raw")->DenseRange(1, 13)->Unit(benchmark::kMillisecond);

void BM_BirthYear(benchmark::State& state)
{
    auto* w = listWindow();
    for (auto _ : state) w->showSelection(patients::birthYearSelection(1975, "75"));
    state.SetLabel(w->windowTitle().toStdString());
}
BENCHMARK(BM_BirthYear)->Unit(benchmark::kMillisecond);

// ---- the report of patients not seen since a day ----

void NotSeenReport_layer(benchmark::State& state)
{
    auto* w = listWindow();
    int lines = 0;
    for (auto _ : state) {
        const QStringList report = patients::notSeenReport(w->Data1()->database(), QDate(2017, 1, 1), "01.01.17",
                                                           QDate(2018, 1, 10));
        core::writeTempReport("Temp.rtx", report);
        lines = int(report.size());
    }
    state.counters["lines"] = lines;
}
// Raw SQLite: the undisputed patients in order with the date of their last visit.
void NotSeenReport_raw(benchmark::State& state)
{
    ensurePractice();
    benchpractice::Raw r;
    const std::string sql =
        "SELECT p.Prezime, p.Ime, p.DatRodj, z.Datum FROM Popis p"
        " LEFT JOIN (SELECT ID AS vid, max(Br) AS Br, Datum FROM Pelko WHERE ID > '' GROUP BY ID) z"
        " ON z.vid = CAST(p.ID AS TEXT)"
        " WHERE p.Neprijeporan <> 0 AND p.Izbrisan = 0 ORDER BY p.Prezime, p.Ime";
    qint64 rows = 0;
    for (auto _ : state) benchmark::DoNotOptimize(benchpractice::Raw::drain(r.st(sql), &rows));
    state.counters["rows"] = double(rows);
}
PELKO_TWIN(NotSeenReport);

// ---- the duplicate finder ----

void DuplicateFinder_layer(benchmark::State& state)
{
    auto* w = listWindow();
    int lines = 0;
    for (auto _ : state) {
        const QStringList report = patients::duplicateReport(w->Data1()->database());
        core::writeTempReport("Temp.rtf", report);
        lines = int(report.size());
    }
    state.counters["lines"] = lines;
}
// Raw SQLite: the rows that share a number, for each of the numbers.
void DuplicateFinder_raw(benchmark::State& state)
{
    ensurePractice();
    benchpractice::Raw r;
    qint64 rows = 0;
    for (auto _ : state) {
        rows = 0;
        for (const char* c : {"MB", "OIB", "BrojOsigOsobe"}) {
            const std::string col(c);
            const std::string sql = "SELECT ID, Prezime, Ime, DatRodj, " + col + " FROM Popis WHERE " + col +
                                    " IN (SELECT " + col + " FROM Popis WHERE " + col + " > '' GROUP BY " + col +
                                    " HAVING count(*) > 1) ORDER BY " + col + ", Prezime, Ime";
            qint64 n = 0;
            benchmark::DoNotOptimize(benchpractice::Raw::drain(r.st(sql), &n));
            rows += n;
        }
    }
    state.counters["rows"] = double(rows);
}
PELKO_TWIN(DuplicateFinder);

// ---- the find by an identity number in the list of all patients ----

void FindByMbo_layer(benchmark::State& state)
{
    auto* w = listWindow();
    w->showFixed(patients::allPatientsRow);
    const QString mbo =
        w->Data1()->database().scalar("SELECT MB FROM Popis WHERE ID = ?", {kPatients * 3 / 4}).toString();
    for (auto _ : state) {
        w->Data1()->moveFirst();
        if (!w->Data1()->findFirst("MB = ?", {mbo})) state.SkipWithError("not found");
    }
}
void FindByMbo_raw(benchmark::State& state)
{
    ensurePractice();
    benchpractice::Raw r;
    const std::string sql = "SELECT * FROM Popis WHERE MB = ?";
    const QString mbo = QString::fromUtf8(
        db::Database("Pelko.mdb").scalar("SELECT MB FROM Popis WHERE ID = ?", {kPatients * 3 / 4}).toString().toUtf8());
    for (auto _ : state) {
        sqlite3_stmt* s = r.st(sql);
        benchpractice::Raw::bind(s, 1, mbo);
        benchmark::DoNotOptimize(benchpractice::Raw::drain(s));
    }
}
PELKO_TWIN(FindByMbo);

}  // namespace

int main(int argc, char** argv) { return benchpractice::runWithWindows(argc, argv); }
