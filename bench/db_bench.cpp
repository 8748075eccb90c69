// The database layer on a visit table of 200,000 rows and 130 columns: opening it
// and moving to the last row, finding by a text criterion, appending the stock of
// 3,000 empty rows.
#include "platform/db/recordset.h"

#include <QDir>
#include <QFile>
#include <QStringList>
#include <benchmark/benchmark.h>

namespace {
const char* kFile = "/tmp/pelko_bench_200k.mdb";
constexpr int kRows = 200000;
constexpr int kCols = 130;

// An existing file is reused only when its visit table has at least kRows rows; otherwise, for
// example after an interrupted build, it is removed and built again.
void ensureFile()
{
    if (QFile::exists(kFile)) {
        db::Database d(kFile);
        if (d.hasTable("Pelko") && d.scalar("SELECT count(*) FROM Pelko").toInt() >= kRows) return;
    }
    QFile::remove(kFile);
    db::Database d(kFile, db::Database::Mode::Create);
    QStringList cols{"Br INTEGER PRIMARY KEY AUTOINCREMENT", "Datum TEXT COLLATE HR", "Vrijeme TEXT COLLATE HR",
                     "ID TEXT COLLATE HR", "Prezime TEXT COLLATE HR", "Ime TEXT COLLATE HR"};
    // Six named columns are followed by F6 to F129, which brings the count to 130.
    for (int i = int(cols.size()); i < kCols; ++i) cols << QString("F%1 TEXT COLLATE HR").arg(i);
    d.exec("CREATE TABLE Pelko (" + cols.join(',') + ")");
    // A narrow index on the visit number lets the keyset be read without the wide rows.
    d.exec("CREATE INDEX PelkoBr ON Pelko (Br)");
    const char* surnames[] = {"Horvat", "Kovačević", "Babić", "Marić", "Jurić", "Novak", "Čović", "Đurić"};
    // A single transaction around all 200,000 inserts.
    db::Transaction tx(d);
    db::Statement st(d, "INSERT INTO Pelko (Datum, Vrijeme, ID, Prezime, Ime, F96, F112) VALUES (?,?,?,?,?,?,?)");
    for (int i = 0; i < kRows; ++i) {
        st.reset();
        // IDs cycle through 20,000 values, and surnames through eight with a suffix from i % 997;
        // for i = 9 the surname is "Kovačević9".
        st.bindAll({"07.03.17", "10:00:00", QString::number(i % 20000), QString(surnames[i % 8]) + QString::number(i % 997),
                    "Ana", "DM001", "1"});
        st.step();
    }
    // One unique surname, near the end of the table, which the text search looks for.
    d.exec("UPDATE Pelko SET Prezime = 'Zadnjić' WHERE Br = ?", {kRows - 10});
    tx.commit();
}

void BM_OpenAndMoveLast(benchmark::State& state)
{
    ensureFile();
    for (auto _ : state) {
        db::Database d(kFile);
        db::Recordset rs(d, "Pelko");
        rs.moveLast();
        benchmark::DoNotOptimize(rs.field(4));
    }
}
BENCHMARK(BM_OpenAndMoveLast)->Unit(benchmark::kMillisecond);

void BM_FindByText(benchmark::State& state)
{
    ensureFile();
    db::Database d(kFile);
    db::Recordset rs(d, "Pelko");
    for (auto _ : state) {
        rs.moveFirst();
        // The criterion differs in case from the stored "Zadnjić", so the find succeeds only when
        // the comparison ignores case.
        bool found = rs.findFirst("Prezime = ?", {"zadnjić"});
        if (!found) state.SkipWithError("not found");
    }
}
BENCHMARK(BM_FindByText)->Unit(benchmark::kMillisecond);

void BM_FindLikeFromEnd(benchmark::State& state)
{
    ensureFile();
    db::Database d(kFile);
    db::Recordset rs(d, "Pelko");
    for (auto _ : state) {
        rs.moveLast();
        // Every eighth row is a Horvat, so the backward search from the last row has only a few
        // rows to pass.
        bool found = rs.findPrevious("Prezime LIKE ?", {"Hor*"});
        if (!found) state.SkipWithError("not found");
    }
}
BENCHMARK(BM_FindLikeFromEnd)->Unit(benchmark::kMillisecond);

void BM_Append3000EmptyRows(benchmark::State& state)
{
    ensureFile();
    db::Database d(kFile);
    for (auto _ : state) {
        state.PauseTiming();
        // The current highest number, taken outside the timing; the recordset below starts with no
        // rows.
        const qint64 before = d.scalar("SELECT max(Br) FROM Pelko").toInt();
        state.ResumeTiming();
        {
            db::Recordset rs(d, "SELECT * FROM Pelko WHERE Br > ?", {before});
            db::Transaction tx(d);
            for (int i = 0; i < 3000; ++i) {
                rs.addNew();
                rs.update();
            }
            tx.commit();
        }
        state.PauseTiming();
        // Removes the appended rows so each iteration starts from the same table; because of
        // AUTOINCREMENT, later rows still get higher numbers.
        d.exec("DELETE FROM Pelko WHERE Br > ?", {before});
        state.ResumeTiming();
    }
}
BENCHMARK(BM_Append3000EmptyRows)->Unit(benchmark::kMillisecond)->Iterations(5);
}  // namespace

BENCHMARK_MAIN();
