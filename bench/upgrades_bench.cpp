// The drug-list replacement with 10,000 drugs in the practice's list and 10,000 in
// the shipped one (9,000 codes in both, 1,000 vanished, 1,000 new): the swap of the
// three tables and the merge, in a fresh temporary folder for each run.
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

constexpr int kDrugs = 10000;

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

void BM_ReplaceDrugList(benchmark::State& state)
{
    Silent silent;
    ui::setDialogs(&silent);
    pclock::set(QDateTime(QDate(2017, 7, 27), QTime(9, 0)));
    const QString previous = QDir::currentPath();
    for (auto _ : state) {
        state.PauseTiming();
        QTemporaryDir dir;
        QDir::setCurrent(dir.path());
        {
            db::Database p("Pelko.mdb", db::Database::Mode::Create);
            fill(p, 0);
            db::Database l("Lista.mdb", db::Database::Mode::Create);
            l.execScript("CREATE TABLE Lista (Sifra TEXT); CREATE TABLE Indikacije (Sifra TEXT);");
            db::Database u("upg270717.mdb", db::Database::Mode::Create);
            fill(u, 1000);
            u.execScript("CREATE TABLE Lista (Sifra TEXT, Naziv TEXT); CREATE TABLE Indikacije (Sifra TEXT);");
        }
        state.ResumeTiming();
        startup::replaceDrugList();
        state.PauseTiming();
        QDir::setCurrent(previous);
        state.ResumeTiming();
    }
    ui::setDialogs(nullptr);
}
BENCHMARK(BM_ReplaceDrugList)->Unit(benchmark::kMillisecond)->Iterations(5);

}  // namespace

int main(int argc, char** argv) { return benchpractice::runWithWindows(argc, argv); }
