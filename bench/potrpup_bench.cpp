// The overview of one patient's prescriptions and referrals on a practice of
// 20,000 patients with 200,000 consumption rows and 30,000 referrals (or sixteen
// times each): each view, from its query to the laid-out grid, beside raw SQLite
// reading the same rows.
#include "benchpractice.h"

#include "platform/db/database.h"
#include "platform/ui/datacontrol.h"
#include "platform/ui/registry.h"
#include "prescriptions/potrpup.h"

#include <QLabel>
#include <benchmark/benchmark.h>

namespace {

// A patient whose view has rows to show: for the magistral view the one with the
// most magistral lines, for the other two one with ordinary lines and the most
// referrals (a patient's consumption lines are all of one kind).
QString patient[3];

const int kPatients = benchpractice::sized(20000);
const int kConsumption = benchpractice::sized(200000);
const int kReferrals = benchpractice::sized(30000);

void prepare()
{
    if (!benchpractice::firstUse(QStringLiteral("/tmp/pelko-bench-potrpup"), kPatients, 0)) return;
    db::Database pelko("Pelko.mdb");
    if (pelko.scalar("SELECT count(*) FROM RpPotrosnja").toInt() != kConsumption) {
        db::Database lista("Lista.mdb");
        synth::fillDrugs(pelko, lista, 200, 100);
        synth::fillConsumptionLog(pelko, kPatients, kConsumption);
        synth::fillReferralLog(pelko, kReferrals, QDate(2016, 1, 1), QDate(2017, 12, 31), 1);
    }
    patient[1] = pelko
                     .scalar("SELECT Sfp FROM RpPotrosnja WHERE Pakiranje = 99999 GROUP BY Sfp "
                             "ORDER BY count(*) DESC, Sfp LIMIT 1")
                     .toString();
    patient[0] = patient[2] = pelko
                                  .scalar("SELECT SifPac FROM Uputnice WHERE SifPac IN (SELECT Sfp FROM RpPotrosnja "
                                          "WHERE Pakiranje <> 99999) GROUP BY SifPac ORDER BY count(*) DESC, SifPac LIMIT 1")
                                  .toString();
}

void OverviewView_layer(benchmark::State& state)
{
    prepare();
    auto* w = ui::window<prescriptions::potrpup>();
    w->ctl("Label1")->setProperty("text", patient[state.range(0)]);
    const auto view = prescriptions::potrpup::View(state.range(0));
    int rows = 0;
    for (auto _ : state) {
        w->showView(view);
        rows = w->findChild<ui::DataControl*>("Data1")->rowCount();
        benchmark::DoNotOptimize(rows);
    }
    if (rows == 0) state.SkipWithError("the view shows no rows");
    state.counters["rows"] = rows;
}
// Raw SQLite: the patient's lines of the view with their names, in order.
void OverviewView_raw(benchmark::State& state)
{
    prepare();
    benchpractice::Raw r;
    const char* const sql[] = {
        "SELECT RpPotrosnja.Datum, Recepti.NazivLijeka, Recepti.Oblik, RpPakiranje.Brp, RpSignatura.Signatura, "
        "RpSifraLijeka.SifraLijeka, RpPotrosnja.Prevencija, RpPotrosnja.Dg, RpPotrosnja.PreporukaDrSifra, "
        "RpPotrosnja.ID FROM RpPotrosnja JOIN RpSifraLijeka ON RpPotrosnja.SifraLijeka = RpSifraLijeka.ID "
        "JOIN Recepti ON Recepti.Sifra = RpSifraLijeka.SifraLijeka JOIN RpPakiranje ON RpPotrosnja.Pakiranje = "
        "RpPakiranje.ID JOIN RpSignatura ON RpPotrosnja.Signatura = RpSignatura.ID "
        "WHERE RpPotrosnja.Sfp = ? AND RpPotrosnja.Pakiranje <> 99999 ORDER BY RpPotrosnja.Datum, RpPotrosnja.ID",
        "SELECT RpPotrosnja.Datum, Magistralni.Naziv, Magistralni.Sifra, RpPotrosnja.Prevencija, RpPotrosnja.Dg, "
        "RpPotrosnja.PreporukaDrSifra, RpPotrosnja.ID FROM RpPotrosnja JOIN Magistralni ON RpPotrosnja.SifraLijeka = "
        "Magistralni.ID WHERE RpPotrosnja.Sfp = ? AND RpPotrosnja.Pakiranje = 99999 "
        "ORDER BY RpPotrosnja.Datum, RpPotrosnja.ID",
        "SELECT Uputnice.Datum, VrstaUputnice.Vrsta, Uputnice.SifraDjel, Uputnice.Djelatnost, Uputnice.Ustanova, "
        "Uputnice.Dg, Uputnice.TraziSe, Uputnice.ID FROM Uputnice JOIN VrstaUputnice ON VrstaUputnice.Broj = "
        "Uputnice.VrUp WHERE Uputnice.SifPac = ? ORDER BY Uputnice.Datum, Uputnice.ID"};
    const std::string query = sql[state.range(0)];
    qint64 rows = 0;
    for (auto _ : state) {
        sqlite3_stmt* s = r.st(query);
        sqlite3_bind_int64(s, 1, patient[state.range(0)].toLongLong());
        benchmark::DoNotOptimize(benchpractice::Raw::drain(s, &rows));
    }
    state.counters["rows"] = double(rows);
}
BENCHMARK(OverviewView_layer)->Name("OverviewView/layer")->DenseRange(0, 2)->Unit(benchmark::kMillisecond);
BENCHMARK(OverviewView_raw)->Name("OverviewView/raw")->DenseRange(0, 2)->Unit(benchmark::kMillisecond);

// Twenty openings of the overview from a patient's chart, each window unloaded and
// freed before the next.
void BM_OverviewTwentyOpenings(benchmark::State& state)
{
    prepare();
    benchpractice::twentyOpenings<prescriptions::potrpup>(state, [] {
        auto* w = ui::window<prescriptions::potrpup>();
        w->ctl("Label1")->setProperty("text", patient[0]);
        w->showWindow();
    });
}
BENCHMARK(BM_OverviewTwentyOpenings)->Unit(benchmark::kMillisecond)->Iterations(1);

}  // namespace

int main(int argc, char** argv) { return benchpractice::runWithWindows(argc, argv); }
