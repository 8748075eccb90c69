// The chart window on a synthetic practice of 20,000 patients and 200,000 visits,
// each visit with its chart note, the visits with a prescription or a referral with
// their consumption or referral row: the activation of the chart for a patient with
// 100 notes, twenty openings of the chart, and the whole chart of the patient with
// the most visits beside raw SQLite reading the same rows.
//
// The practice is made once in /tmp/pelko_bench_karton (or $PELKO_BENCH_PRACTICE).
#include "benchpractice.h"

#include "app/installwindows.h"
#include "chart/karton.h"
#include "chart/wholechart.h"
#include "core/state/sharedstate.h"
#include "platform/ui/linklabel.h"
#include "platform/ui/registry.h"
#include "reception/prijem.h"

#include <QApplication>
#include <QTabWidget>
#include <benchmark/benchmark.h>

namespace {

const int kPatients = benchpractice::sized(20000);
const int kVisits = benchpractice::sized(200000);

benchpractice::AnswerAtOnce answers;

// The main window on a visit of the patient, the chart opened from it.
chart::karton* chartOf(const QString& patient)
{
    auto* w = ui::loadedWindow<reception::prijem>();
    if (!w) {
        w = ui::window<reception::prijem>();
        w->showWindow();
    }
    db::Database d("Pelko.mdb");
    const qint64 br = d.scalar("SELECT max(Br) FROM Pelko WHERE ID = ?", {patient}).toInt();
    w->showWindow();
    w->data()->setBookmark(br);
    w->findChild<ui::LinkLabel*>("al2(11)")->click();
    return ui::loadedWindow<chart::karton>();
}

struct Practice {
    QString hundredNotes;  // a patient with exactly 100 notes
    QString mostVisits;
};

const Practice& practice()
{
    static Practice p = [] {
        benchpractice::use(benchpractice::folder(QStringLiteral("/tmp/pelko_bench_karton")), kPatients, kVisits);
        app::installWindows();
        ui::setDialogs(&answers);
        db::Database d("Pelko.mdb");
        Practice out;
        out.mostVisits = d.scalar("SELECT ID FROM Pelko WHERE Prezime <> '' GROUP BY ID ORDER BY count(*) DESC LIMIT 1")
                             .toString();
        // A patient with fewer visits gets 100 notes, one a day up to his last visit.
        out.hundredNotes = d.scalar("SELECT ID FROM Pelko WHERE Prezime <> '' GROUP BY ID HAVING count(*) BETWEEN 5 "
                                    "AND 20 ORDER BY ID LIMIT 1")
                               .toString();
        const QDate last = d.scalar("SELECT Datum FROM Pelko WHERE Br = (SELECT max(Br) FROM Pelko WHERE ID = ?)",
                                    {out.hundredNotes})
                               .toDate();
        db::Transaction tx(d);
        d.exec("DELETE FROM Karton WHERE IDPac = ?", {out.hundredNotes.toLongLong()});
        for (int i = 0; i < 100; ++i)
            d.exec("INSERT INTO Karton (IDPac, Datum, Vrijeme, RazlogDolaska, Dg, Zub0, Materijal0, Ord) "
                   "VALUES (?, ?, ?, 'Kontrola', 'K02.1', '36', 'Kompozit', 0)",
                   {out.hundredNotes.toLongLong(), last.addDays(-99 + i),
                    QDateTime(last.addDays(-99 + i), QTime(9, 0))});
        tx.commit();
        return out;
    }();
    return p;
}

void BM_ActivationWithHundredNotes(benchmark::State& state)
{
    auto* k = chartOf(practice().hundredNotes);
    if (!k || !k->isVisible()) return state.SkipWithError("the chart did not open");
    state.counters["notes"] = k->data()->rowCount();
    for (auto _ : state) {
        state.PauseTiming();
        k->hideWindow();
        QCoreApplication::processEvents();
        state.ResumeTiming();
        k->showWindow();
        benchmark::DoNotOptimize(k->data()->rowCount());
    }
}
BENCHMARK(BM_ActivationWithHundredNotes)->Unit(benchmark::kMillisecond);

void BM_TwentyOpeningsOfTheChart(benchmark::State& state)
{
    const QString patient = practice().hundredNotes;
    benchpractice::twentyOpenings<chart::karton>(state, [&] { chartOf(patient); });
}
BENCHMARK(BM_TwentyOpeningsOfTheChart)->Iterations(1)->Unit(benchmark::kMillisecond);

// The whole chart shown: read, sorted, laid out into runs and put into its view.
void BM_WholeChartOfThePatientWithTheMostVisits(benchmark::State& state)
{
    auto* k = chartOf(practice().mostVisits);
    if (!k || !k->isVisible()) return state.SkipWithError("the chart did not open");
    for (auto _ : state) k->showWholeChart();
    state.counters["runs"] = double(k->wholeChartRuns().size());
    db::Database d("Pelko.mdb");
    state.counters["visits"] = double(d.scalar("SELECT count(*) FROM Pelko WHERE ID = ?", {practice().mostVisits}).toInt());
}
BENCHMARK(BM_WholeChartOfThePatientWithTheMostVisits)->Unit(benchmark::kMillisecond);

// The whole chart's entries as it reads them (the practice's file opened for it)
// and sorts them.
void WholeChart_layer(benchmark::State& state)
{
    const QString patient = practice().mostVisits;
    size_t entries = 0;
    for (auto _ : state) {
        db::Database pelko(QStringLiteral("Pelko.mdb"));
        std::vector<chart::ChartEntry> e = chart::readChartEntries(pelko, patient, core::state().dtpTable);
        chart::sortChartEntries(e);
        entries = e.size();
    }
    state.counters["rows"] = double(entries);
}
// Raw SQLite: the patient's notes, visits, prescriptions (with the drug's name, its
// package and its use) and referrals, and the four procedure catalogues the visits'
// codes are named from; the file opened for each chart, as the chart opens it.
void WholeChart_raw(benchmark::State& state)
{
    practice();
    const std::string patient = practice().mostVisits.toStdString();
    const char* const byPatient[] = {
        "SELECT * FROM Karton WHERE IDPac = ?1 ORDER BY Datum, Vrijeme",
        "SELECT * FROM Pelko WHERE ID = ?1 ORDER BY Datum, Vrijeme",
        "SELECT p.*, coalesce(m.Naziv, d.NazivLijeka), d.Oblik, k.Brp, g.Signatura FROM RpPotrosnja p "
        "LEFT JOIN RpSifraLijeka s ON s.ID = p.SifraLijeka LEFT JOIN Recepti d ON d.Sifra = s.SifraLijeka "
        "LEFT JOIN Magistralni m ON p.Pakiranje = 99999 AND m.ID = p.SifraLijeka "
        "LEFT JOIN RpPakiranje k ON k.ID = p.Pakiranje LEFT JOIN RpSignatura g ON g.ID = p.Signatura "
        "WHERE p.Sfp = ?1 ORDER BY p.Datum",
        "SELECT * FROM Uputnice WHERE SifPac = ?1 ORDER BY Datum"};
    const char* const catalogues[] = {"SELECT * FROM KonzervativaPostupci", "SELECT * FROM ProtetikaPostupci",
                                      "SELECT * FROM PreventivaPostupci", "SELECT * FROM DTPPostupci"};
    qint64 rows = 0;
    for (auto _ : state) {
        benchpractice::Raw r;
        rows = 0;
        for (const char* sql : catalogues) benchmark::DoNotOptimize(benchpractice::Raw::drain(r.st(sql)));
        for (const char* sql : byPatient) {
            sqlite3_stmt* s = r.st(sql);
            sqlite3_bind_text(s, 1, patient.c_str(), int(patient.size()), SQLITE_STATIC);
            qint64 n = 0;
            benchmark::DoNotOptimize(benchpractice::Raw::drain(s, &n));
            rows += n;
        }
    }
    state.counters["rows"] = double(rows);
}
PELKO_TWIN(WholeChart);

}  // namespace

int main(int argc, char** argv) { return benchpractice::runWithWindows(argc, argv); }
