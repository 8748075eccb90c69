// The drug-list replacement with 10,000 drugs in the practice's list and 10,000 in
// the shipped one (9,000 codes in both, 1,000 vanished, 1,000 new; sixteen times as
// many with PELKO_BENCH_SIZE=large): the swap of the three tables and the merge, in a
// fresh temporary folder for each run, beside its raw twin (the same swap and merge
// in plain SQL).
#include "benchpractice.h"
#include "platform/clock.h"
#include "platform/db/database.h"
#include "platform/ui/dialogs.h"
#include "startup/upgrades.h"

#include <QApplication>
#include <QDir>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>

namespace {

const int kDrugs = benchpractice::sized(10000);

const char* columns =
    "(ID INTEGER PRIMARY KEY AUTOINCREMENT, Naziv TEXT COLLATE HR, Sifra TEXT COLLATE HR, Oblik TEXT, Jacina TEXT, "
    "Pakiranje TEXT, Cijena DOUBLE, Lista TEXT, Atk TEXT, BrPak SMALLINT, Napomena TEXT, s TEXT, d TEXT)";

void fill(db::Database& d, int firstCode)
{
    d.exec(QStringLiteral("CREATE TABLE Recepti %1").arg(columns));
    db::Transaction tx(d);
    db::Statement st(d, "INSERT INTO Recepti (Naziv, Sifra, Oblik, Jacina, Pakiranje, Cijena, Lista, Atk, BrPak, "
                        "Napomena, s, d) VALUES (?, ?, 'tbl', '10 mg', '30', 12.5, 'O', 'A01', 1, '', 's', 'd')");
    for (int i = 0; i < kDrugs; ++i) {
        st.reset();
        st.bind(1, QStringLiteral("Lijek %1").arg(firstCode + i));
        st.bind(2, QStringLiteral("HR%1").arg(firstCode + i, 7, 10, QLatin1Char('0')));
        st.step();
    }
    tx.commit();
}

using Silent = benchpractice::AnswerAtOnce;

// A fresh folder: the practice's drugs, an empty list, the shipped database.
void makeFolder(QTemporaryDir& dir)
{
    QDir::setCurrent(dir.path());
    db::Database p("Pelko.mdb", db::Database::Mode::Create);
    fill(p, 0);
    db::Database l("Lista.mdb", db::Database::Mode::Create);
    l.execScript("CREATE TABLE Lista (Sifra TEXT); CREATE TABLE Indikacije (Sifra TEXT);");
    db::Database u("upg270717.mdb", db::Database::Mode::Create);
    fill(u, kDrugs / 10);
    u.execScript("CREATE TABLE Lista (Sifra TEXT, Naziv TEXT); CREATE TABLE Indikacije (Sifra TEXT);");
}

qint64 drugsAfter()
{
    return db::Database("Pelko.mdb").scalar("SELECT count(*) FROM Recepti").toInt();
}

void Replace_layer(benchmark::State& state)
{
    Silent silent;
    ui::setDialogs(&silent);
    pclock::set(QDateTime(QDate(2017, 7, 27), QTime(9, 0)));
    const QString previous = QDir::currentPath();
    qint64 drugs = 0;
    for (auto _ : state) {
        state.PauseTiming();
        QTemporaryDir dir;
        makeFolder(dir);
        state.ResumeTiming();
        startup::replaceDrugList();
        state.PauseTiming();
        drugs = drugsAfter();
        QDir::setCurrent(previous);
        state.ResumeTiming();
    }
    state.counters["drugs"] = double(drugs);
    ui::setDialogs(nullptr);
}

// The same in plain SQL: the two lists copied, the practice's table kept as the
// backup, the shipped one copied in, the backup's own columns carried to the codes
// found, the vanished codes added.
void Replace_raw(benchmark::State& state)
{
    const QString previous = QDir::currentPath();
    qint64 drugs = 0;
    for (auto _ : state) {
        state.PauseTiming();
        QTemporaryDir dir;
        makeFolder(dir);
        state.ResumeTiming();
        {
            benchpractice::Raw raw;
            // The drug table's indexes move from the backup to the new table, as the
            // program moves them.
            std::string moveIndexes;
            {
                sqlite3_stmt* st = nullptr;
                sqlite3_prepare_v2(raw.handle(),
                                   "SELECT name, sql FROM sqlite_master WHERE type = 'index' AND tbl_name = 'Recepti' "
                                   "AND sql IS NOT NULL",
                                   -1, &st, nullptr);
                while (sqlite3_step(st) == SQLITE_ROW)
                    moveIndexes += std::string("DROP INDEX \"") + reinterpret_cast<const char*>(sqlite3_column_text(st, 0)) +
                                   "\";" + reinterpret_cast<const char*>(sqlite3_column_text(st, 1)) + ";";
                sqlite3_finalize(st);
            }
            const std::string script =
                std::string("ATTACH 'Lista.mdb' AS lista; ATTACH 'upg270717.mdb' AS upg; BEGIN;"
                            "DROP TABLE IF EXISTS lista.Lista; DROP TABLE IF EXISTS lista.Indikacije;"
                            "CREATE TABLE lista.Lista AS SELECT * FROM upg.Lista;"
                            "CREATE TABLE lista.Indikacije AS SELECT * FROM upg.Indikacije;"
                            "ALTER TABLE Recepti RENAME TO Recepti270717;"
                            "CREATE TABLE main.Recepti ") +
                columns +
                ";"
                "INSERT INTO main.Recepti SELECT * FROM upg.Recepti;"
                "CREATE INDEX Recepti_Sifra_zamjena ON Recepti (Sifra);"
                "UPDATE Recepti SET BrPak = o.BrPak, s = o.s, d = o.d FROM Recepti270717 o "
                "WHERE o.Sifra = Recepti.Sifra;"
                "INSERT INTO Recepti (Naziv, Sifra, Oblik, Jacina, Pakiranje, Lista, Atk, Napomena) "
                "SELECT Naziv, Sifra, Oblik, Jacina, Pakiranje, Lista, Atk, Napomena FROM Recepti270717 o "
                "WHERE NOT EXISTS (SELECT 1 FROM Recepti r WHERE r.Sifra = o.Sifra) ORDER BY Sifra, rowid;"
                "DROP INDEX Recepti_Sifra_zamjena;" +
                moveIndexes + "COMMIT; DETACH upg; DETACH lista;";
            char* error = nullptr;
            if (sqlite3_exec(raw.handle(), script.c_str(), nullptr, nullptr, &error) != SQLITE_OK) {
                state.SkipWithError(error ? error : "raw replacement");
                sqlite3_free(error);
            }
        }
        state.PauseTiming();
        drugs = drugsAfter();
        QDir::setCurrent(previous);
        state.ResumeTiming();
    }
    state.counters["drugs"] = double(drugs);
}
BENCHMARK(Replace_layer)->Name("Replace/layer")->Unit(benchmark::kMillisecond)->Iterations(5);
BENCHMARK(Replace_raw)->Name("Replace/raw")->Unit(benchmark::kMillisecond)->Iterations(5);

}  // namespace

int main(int argc, char** argv) { return benchpractice::runWithWindows(argc, argv); }
