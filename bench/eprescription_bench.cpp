// The e-prescription's look-ups on a full companion database: kovradb.mdb holds
// 100,000 e-prescriptions of 20,000 patients with their drug lines, queue rows and
// answers. Measured: the list of today's e-prescriptions of one patient (tab
// "Provjera poruka", with eight of today's prescriptions answered in every way), the
// "sent today already" look-up, and the consumption log of one prescription while
// the log holds 200,000 rows.
//
// The folder is made once in /tmp/pelko_bench_eprescription (or $PELKO_BENCH_PRACTICE).
#include "benchpractice.h"

#include "core/state/sharedstate.h"
#include "platform/clock.h"
#include "platform/db/database.h"
#include "prescriptions/consumptionlog.h"
#include "prescriptions/eprescription.h"
#include "prescriptions/recept.h"

#include <QDir>
#include <QTabWidget>

namespace {

constexpr int kPrescriptions = 100000;
constexpr int kLogRows = 200000;
const QDateTime benchNow(QDate(2026, 3, 10), QTime(12, 0));
const QString drugCodes[] = {"J01CA04011", "N02BE01011", "M01AE01011", "C10AA05011", "A02BC01011"};

QString mboOf(int i) { return QString("%1").arg(100000000 + i, 9, 10, QChar('0')); }

void ensureData()
{
    static bool ready = false;
    if (ready) return;
    const QString folder = benchpractice::folder(QStringLiteral("/tmp/pelko_bench_eprescription"));
    QDir().mkpath(folder);
    QDir::setCurrent(folder);
    app::declareAllTables();
    schema::ensureAll();
    pclock::set(benchNow);
    db::Database kovradb("kovradb.mdb");
    if (kovradb.scalar("SELECT count(*) FROM ReceptHRV").toInt() < kPrescriptions) {
        db::Transaction tx(kovradb);
        kovradb.execScript("DELETE FROM ReceptHRV; DELETE FROM ReceptHRVLijekovi; DELETE FROM PorukeZaSlanje; "
                           "DELETE FROM StatusPoruka; DELETE FROM Storno; DELETE FROM OStorno;");
        const QDateTime start(QDate(2024, 1, 1), QTime(8, 0));
        for (int i = 0; i < kPrescriptions; ++i) {
            const qint64 id = 1000000 + qint64(i) * 4;
            // The last eight are today's, of patient 0.
            const bool today = i >= kPrescriptions - 8;
            const QDateTime when = today ? benchNow.addSecs(-3600 + i % 8 * 60) : start.addSecs(qint64(i) * 600);
            const QString mbo = mboOf(today ? 0 : i % 20000);
            kovradb.exec("INSERT INTO ReceptHRV (Id, IdentifikatorRecepta, DatumVrijemePropisivanja, "
                         "IdentifikacijskiBrojPacijenta) VALUES (?, ?, ?, ?)",
                         {id, QString("ROOT/0%1").arg(id), when, mbo});
            kovradb.exec("INSERT INTO ReceptHRVLijekovi (Id, IdReceptHRV, SifraLijekaSupstance) VALUES (?, ?, ?)",
                         {id + 1, id, drugCodes[i % 5]});
            const int fate = i % 8;  // 0-4 accepted, 5 refused, 6 failed, 7 waiting
            kovradb.exec("INSERT INTO PorukeZaSlanje (ID, TipPoruke, IdentifikatorPoruke, Verzija, Exception, "
                         "RequestId, Prioritet) VALUES (?, 'ReceptHRV_NMW', ?, 1, ?, ?, 7)",
                         {id + 2, id, fate == 6 ? db::Value(QString("Neispravan XML")) : db::Value(),
                          fate == 6 ? db::Value() : db::Value(QString("R%1").arg(id))});
            if (fate < 6)
                kovradb.exec("INSERT INTO StatusPoruka (RequestId, AckTypeCode, ReasonText) VALUES (?, ?, ?)",
                             {QString("R%1").arg(id), fate < 5 ? QString("Accepted") : QString("Error"),
                              fate < 5 ? db::Value() : db::Value(QString("E17"))});
            if (fate == 1) kovradb.exec("INSERT INTO Storno (Id, IdentifikatorPoruke) VALUES (?, ?)",
                                        {id + 3, QString("R%1").arg(id)});
        }
        tx.commit();
    }
    db::Database pelko("Pelko.mdb");
    if (pelko.scalar("SELECT count(*) FROM RpPotrosnja").toInt() < kLogRows) {
        db::Transaction tx(pelko);
        pelko.execScript("DELETE FROM RpPotrosnja; DELETE FROM RpSifraLijeka; DELETE FROM RpPakiranje; "
                         "DELETE FROM RpSignatura;");
        for (const QString& code : drugCodes) pelko.exec("INSERT INTO RpSifraLijeka (SifraLijeka) VALUES (?)", {code});
        for (int p = 1; p <= 10; ++p)
            pelko.exec("INSERT INTO RpPakiranje (Pakiranje, Brp) VALUES (?, 1)",
                       {QString("Orig. pak. %1").arg(p)});
        for (int g = 1; g <= 50; ++g)
            pelko.exec("INSERT INTO RpSignatura (Signatura) VALUES (?)", {QString("%1x1").arg(g)});
        const QDate first(2020, 1, 1);
        for (int i = 0; i < kLogRows; ++i)
            pelko.exec("INSERT INTO RpPotrosnja (Sfp, Datum, SifraLijeka, Pakiranje, Signatura, Prevencija, "
                       "PreporukaDrSifra, Dg, Oznaka) VALUES (?, ?, ?, ?, ?, '', '', 'K04', 0)",
                       {qint64(i % 20000 + 1), first.addDays(i % 2200), qint64(i % 5 + 1), qint64(i % 10 + 1),
                        qint64(i % 50 + 1)});
        tx.commit();
    }
    pelko.exec("DELETE FROM Recepti");
    for (const QString& code : drugCodes)
        pelko.exec("INSERT INTO Recepti (NazivLijeka, Oblik, Sifra, Rp, R1) VALUES (?, 'tbl. 20', ?, 'R', '1')",
                   {"LIJEK " + code.left(5), code});
    db::Database("Lista.mdb").exec("DELETE FROM OpisGreske WHERE ErrorCode = 'E17'");
    db::Database("Lista.mdb").exec("INSERT INTO OpisGreske (ErrorCode, Opis) VALUES ('E17', 'Lijek nije na listi')");
    core::state().patientData[5] = mboOf(0);
    ready = true;
}

void BM_RefreshSentPrescriptions(benchmark::State& state)
{
    ensureData();
    auto* w = ui::window<prescriptions::recept>();
    w->showWindow();
    for (auto _ : state) w->refreshSentPrescriptions();
    if (w->ctl("rt1")->property("plainText").toString().count('\n') < 8) state.SkipWithError("the list is short");
}
BENCHMARK(BM_RefreshSentPrescriptions)->Unit(benchmark::kMillisecond);

void BM_SentTodayAlready(benchmark::State& state)
{
    ensureData();
    int found = 0;
    for (auto _ : state) {
        // A patient with five earlier e-prescriptions, none of today, and the patient of today.
        found += prescriptions::sentTodayAlready("J01CA04011", mboOf(5));
        found += prescriptions::sentTodayAlready("J01CA04011", mboOf(0));
    }
    if (found != int(state.iterations())) state.SkipWithError("wrong answer");
}
BENCHMARK(BM_SentTodayAlready)->Unit(benchmark::kMillisecond);

void BM_LogPrescriptionConsumption(benchmark::State& state)
{
    ensureData();
    prescriptions::PrescriptionUse use;
    use.patientId = "777";
    use.drugCode = "J01CA04011";
    use.drugLine = "LIJEK J01CA tbl. 20";
    use.quantityLine = "Orig. pak. 3";
    use.signatureLine = "S. 3x1";
    use.packages = "1";
    use.diagnosis = "K04";
    for (auto _ : state) prescriptions::logPrescriptionConsumption(use);
    db::Database("Pelko.mdb").exec("DELETE FROM RpPotrosnja WHERE Sfp = 777");
}
BENCHMARK(BM_LogPrescriptionConsumption)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) { return benchpractice::runWithWindows(argc, argv); }
