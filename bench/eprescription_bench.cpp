// The e-prescription's look-ups on a full companion database, the lists beside raw
// SQLite doing the same work: kovradb.mdb holds 100,000 e-prescriptions of 20,000
// patients (sixteen times both with PELKO_BENCH_SIZE=large) with their drug lines,
// queue rows and answers. Measured: the list of today's e-prescriptions of one
// patient (tab "Provjera poruka", with eight of today's prescriptions answered in
// every way), the "sent today already" look-up, and the consumption log of one
// prescription while the log holds 200,000 rows (3.2 million).
//
// The folder is made once in /tmp/pelko_bench_eprescription (or $PELKO_BENCH_PRACTICE).
#include "benchpractice.h"

#include "core/state/sharedstate.h"
#include "platform/clock.h"
#include "platform/db/database.h"
#include "platform/ui/richtext.h"
#include "prescriptions/consumptionlog.h"
#include "prescriptions/eprescription.h"
#include "prescriptions/recept.h"

#include <QDir>
#include <QTabWidget>

namespace {

const int kPrescriptions = benchpractice::sized(100000);
const int kLogRows = benchpractice::sized(200000);
const int kPatients = benchpractice::sized(20000);
const QDateTime benchNow(QDate(2026, 3, 10), QTime(12, 0));
const QString drugCodes[] = {"J01CA04011", "N02BE01011", "M01AE01011", "C10AA05011", "A02BC01011"};

// Zero-pads to nine digits, e.g. i = 5 gives "100000005"; patient 0 is "100000000".
QString mboOf(int i) { return QString("%1").arg(100000000 + i, 9, 10, QChar('0')); }

void ensureData()
{
    // Set once per process: every benchmark calls ensureData, and only the first one builds the
    // data and sets the shared state.
    static bool ready = false;
    if (ready) return;
    benchpractice::useEmpty(benchpractice::folder(QStringLiteral("/tmp/pelko_bench_eprescription")));
    pclock::set(benchNow);
    db::Database kovradb("kovradb.mdb");
    // Rebuilds only when the prescription count differs from the size asked for, so a folder left
    // by an earlier run of the same size is used as it stands.
    if (kovradb.scalar("SELECT count(*) FROM ReceptHRV").toInt() != kPrescriptions) {
        db::Transaction tx(kovradb);
        kovradb.execScript("DELETE FROM ReceptHRV; DELETE FROM ReceptHRVLijekovi; DELETE FROM PorukeZaSlanje; "
                           "DELETE FROM StatusPoruka; DELETE FROM Storno; DELETE FROM OStorno;");
        db::Statement prescription(kovradb, "INSERT INTO ReceptHRV (Id, IdentifikatorRecepta, DatumVrijemePropisivanja, "
                                            "IdentifikacijskiBrojPacijenta) VALUES (?, ?, ?, ?)");
        db::Statement drug(kovradb, "INSERT INTO ReceptHRVLijekovi (Id, IdReceptHRV, SifraLijekaSupstance) VALUES (?, ?, ?)");
        db::Statement queue(kovradb, "INSERT INTO PorukeZaSlanje (ID, TipPoruke, IdentifikatorPoruke, Verzija, Exception, "
                                     "RequestId, Prioritet) VALUES (?, 'ReceptHRV_NMW', ?, 1, ?, ?, 7)");
        db::Statement ack(kovradb, "INSERT INTO StatusPoruka (RequestId, AckTypeCode, ReasonText) VALUES (?, ?, ?)");
        db::Statement storno(kovradb, "INSERT INTO Storno (Id, IdentifikatorPoruke) VALUES (?, ?)");
        using benchpractice::run;
        // Two years and two months before the day of the run, spread evenly whatever their number.
        const QDateTime start(QDate(2024, 1, 1), QTime(8, 0));
        // Seconds between prescriptions: 600 × 100,000 / 100,000 = 600 s for the normal size, and
        // 600 × 100,000 / 1,600,000 = 37 s (integer division) for the large one; the max keeps it
        // at least one second.
        const qint64 spacing = std::max<qint64>(1, qint64(600) * 100000 / kPrescriptions);
        for (int i = 0; i < kPrescriptions; ++i) {
            // Ids step by four, so the prescription (id), its drug line (id + 1), its queue row
            // (id + 2) and its cancellation (id + 3) never meet another prescription's ids: i = 0
            // uses 1000000–1000003 and i = 1 starts at 1000004.
            const qint64 id = 1000000 + qint64(i) * 4;
            // The last eight are today's, of patient 0.
            const bool today = i >= kPrescriptions - 8;
            const QDateTime when = today ? benchNow.addSecs(-3600 + i % 8 * 60) : start.addSecs(qint64(i) * spacing);
            // Patient 0 also gets earlier prescriptions at every multiple of kPatients. Patient 5
            // gets only earlier ones, which is what SentTodayAlready needs.
            const QString mbo = mboOf(today ? 0 : i % kPatients);
            run(prescription, {id, QString("ROOT/0%1").arg(id), when, mbo});
            run(drug, {id + 1, id, drugCodes[i % 5]});
            const int fate = i % 8;  // 0-4 accepted, 5 refused, 6 failed, 7 waiting
            // A failed send (fate 6) carries the exception text and no RequestId. Every other
            // queue row gets "R<id>", which the answers and cancellations refer to.
            run(queue, {id + 2, id, fate == 6 ? db::Value(QString("Neispravan XML")) : db::Value(),
                        fate == 6 ? db::Value() : db::Value(QString("R%1").arg(id))});
            if (fate < 6)
                run(ack, {QString("R%1").arg(id), fate < 5 ? QString("Accepted") : QString("Error"),
                          fate < 5 ? db::Value() : db::Value(QString("E17"))});
            // Fate 1 is accepted and then cancelled, so the list also shows a cancelled
            // prescription.
            if (fate == 1) run(storno, {id + 3, QString("R%1").arg(id)});
        }
        tx.commit();
    }
    db::Database pelko("Pelko.mdb");
    // The log is checked and rebuilt separately from kovradb, by its own row count.
    if (pelko.scalar("SELECT count(*) FROM RpPotrosnja").toInt() != kLogRows) {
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
        db::Statement log(pelko, "INSERT INTO RpPotrosnja (Sfp, Datum, SifraLijeka, Pakiranje, Signatura, Prevencija, "
                                 "PreporukaDrSifra, Dg, Oznaka) VALUES (?, ?, ?, ?, ?, '', '', 'K04', 0)");
        for (int i = 0; i < kLogRows; ++i) {
            // The statement has to be reset before it is bound and stepped again.
            log.reset();
            // Example i = 12345: Sfp 12346, 1 Jan 2020 plus 1345 days, drug 1, package 6 and
            // signature 46, cycling through the 5 drug codes, 10 packages and 50 signatures
            // inserted above.
            log.bindAll({qint64(i % kPatients + 1), first.addDays(i % 2200), qint64(i % 5 + 1), qint64(i % 10 + 1),
                         qint64(i % 50 + 1)});
            log.step();
        }
        tx.commit();
    }
    // Rebuilt on every run, one row per drug code. For example, J01CA04011 gives the name "LIJEK
    // J01CA", which matches the drugLine of BM_LogPrescriptionConsumption.
    pelko.exec("DELETE FROM Recepti");
    for (const QString& code : drugCodes)
        pelko.exec("INSERT INTO Recepti (NazivLijeka, Oblik, Sifra, Rp, R1) VALUES (?, 'tbl. 20', ?, 'R', '1')",
                   {"LIJEK " + code.left(5), code});
    // Deleting before inserting leaves exactly one E17 description, whatever earlier runs left
    // behind.
    db::Database("Lista.mdb").exec("DELETE FROM OpisGreske WHERE ErrorCode = 'E17'");
    db::Database("Lista.mdb").exec("INSERT INTO OpisGreske (ErrorCode, Opis) VALUES ('E17', 'Lijek nije na listi')");
    // Slot 5 of the shared patient data is set to patient 0's number, the patient with today's
    // eight prescriptions.
    core::state().patientData[5] = mboOf(0);
    ready = true;
}

void RefreshSentPrescriptions_layer(benchmark::State& state)
{
    ensureData();
    // The window is shown once, outside the loop, so only the refresh is timed.
    auto* w = ui::window<prescriptions::recept>();
    w->showWindow();
    for (auto _ : state) w->refreshSentPrescriptions();
    const QString text = w->ctl("rt1")->property("plainText").toString();
    // Text with fewer than eight line breaks cannot hold today's eight prescriptions, so the run
    // is marked as an error.
    if (text.count('\n') < 8) state.SkipWithError("the list is short");
    state.counters["bytes"] = double(text.toUtf8().size());
}
// The same poll when the list has changed since the last one (here: the text was
// touched between polls), so that the list is written anew.
void BM_RefreshSentPrescriptionsWritten(benchmark::State& state)
{
    ensureData();
    auto* w = ui::window<prescriptions::recept>();
    w->showWindow();
    auto* rt1 = w->ctl<ui::RichTextView>("rt1");
    for (auto _ : state) {
        // Touching the text is untimed, so each timed refresh has a changed list to write.
        state.PauseTiming();
        rt1->insertText(QStringLiteral(" "));
        state.ResumeTiming();
        w->refreshSentPrescriptions();
    }
    const QString text = rt1->property("plainText").toString();
    // A trailing space still present means the refresh did not replace the text.
    if (text.count('\n') < 8 || text.endsWith(' ')) state.SkipWithError("the list was not written");
    state.counters["bytes"] = double(text.toUtf8().size());
}
BENCHMARK(BM_RefreshSentPrescriptionsWritten)->Unit(benchmark::kMillisecond);

// Raw SQLite: the patient's e-prescriptions of today with the drug's name and form,
// the queue row, every answer and the two cancellation marks, in one query.
void RefreshSentPrescriptions_raw(benchmark::State& state)
{
    ensureData();
    benchpractice::Raw r("kovradb.mdb");
    // Attaching Pelko.mdb lets the subqueries read the drug names and forms from Pelko.Recepti.
    sqlite3_exec(r.handle(), "ATTACH 'Pelko.mdb' AS Pelko", nullptr, nullptr, nullptr);
    const std::string sql =
        "SELECT r.DatumVrijemePropisivanja, l.SifraLijekaSupstance,"
        " (SELECT d.NazivLijeka FROM Pelko.Recepti d WHERE d.Sifra = l.SifraLijekaSupstance ORDER BY d.ID LIMIT 1),"
        " (SELECT d.Oblik FROM Pelko.Recepti d WHERE d.Sifra = l.SifraLijekaSupstance ORDER BY d.ID LIMIT 1),"
        " q.Exception, a.AckTypeCode, a.ReasonText,"
        " EXISTS (SELECT 1 FROM Storno WHERE IdentifikatorPoruke = q.RequestId),"
        " EXISTS (SELECT 1 FROM OStorno WHERE IdentifikatorPoruke = q.RequestId)"
        " FROM ReceptHRV r JOIN ReceptHRVLijekovi l ON l.IdReceptHRV = r.Id"
        " LEFT JOIN PorukeZaSlanje q ON q.ID = (SELECT ID FROM PorukeZaSlanje WHERE IdentifikatorPoruke = r.Id"
        "   AND TipPoruke IN ('ReceptHRV', 'ReceptHRV_NMW') ORDER BY ID LIMIT 1)"
        " LEFT JOIN StatusPoruka a ON a.RequestId = q.RequestId"
        " WHERE r.IdentifikacijskiBrojPacijenta = ? AND r.DatumVrijemePropisivanja > ?"
        " ORDER BY r.DatumVrijemePropisivanja, r.Id, a.ID";
    // Midnight of the run's day, converted through db::Value in the same way the timestamps were
    // stored, so the `>` comparison keeps only today's prescriptions.
    const QString since = db::Value(QDateTime(benchNow.date(), QTime(0, 0))).toString();
    qint64 rows = 0, bytes = 0;
    for (auto _ : state) {
        sqlite3_stmt* s = r.st(sql);
        benchpractice::Raw::bind(s, 1, mboOf(0));
        benchpractice::Raw::bind(s, 2, since);
        // rows and bytes are overwritten on each iteration, so the check below sees the last pass.
        bytes = benchpractice::Raw::drain(s, &rows);
    }
    // Eight rows are expected: each of today's prescriptions has one drug line and at most one
    // answer. Fates 6 and 7 have no answer but still give one row through the LEFT JOIN.
    if (rows != 8) state.SkipWithError("not today's eight prescriptions");
    state.counters["rows"] = double(rows);
    state.counters["bytes"] = double(bytes);
}
PELKO_TWIN(RefreshSentPrescriptions);

void SentTodayAlready_layer(benchmark::State& state)
{
    ensureData();
    int found = 0;
    for (auto _ : state) {
        // A patient with earlier e-prescriptions, none of today, and the patient of today.
        found += prescriptions::sentTodayAlready("J01CA04011", mboOf(5));
        found += prescriptions::sentTodayAlready("J01CA04011", mboOf(0));
    }
    if (found != int(state.iterations())) state.SkipWithError("wrong answer");
}
void SentTodayAlready_raw(benchmark::State& state)
{
    ensureData();
    benchpractice::Raw r("kovradb.mdb");
    const std::string sql = "SELECT 1 FROM ReceptHRV r JOIN ReceptHRVLijekovi l ON l.IdReceptHRV = r.Id"
                            " WHERE l.SifraLijekaSupstance = ? AND r.IdentifikacijskiBrojPacijenta = ?"
                            " AND r.DatumVrijemePropisivanja > ? LIMIT 1";
    const QString since = db::Value(QDateTime(benchNow.date(), QTime(0, 0))).toString();
    int found = 0;
    for (auto _ : state) {
        for (int patient : {5, 0}) {
            sqlite3_stmt* s = r.st(sql);
            benchpractice::Raw::bind(s, 1, QStringLiteral("J01CA04011"));
            benchpractice::Raw::bind(s, 2, mboOf(patient));
            benchpractice::Raw::bind(s, 3, since);
            // With LIMIT 1, the first step gives SQLITE_ROW only when a matching prescription of
            // today exists.
            found += sqlite3_step(s) == SQLITE_ROW;
            // Resetting lets the next pass bind and step the statement again.
            sqlite3_reset(s);
        }
    }
    if (found != int(state.iterations())) state.SkipWithError("wrong answer");
}
PELKO_TWIN(SentTodayAlready);

void BM_LogPrescriptionConsumption(benchmark::State& state)
{
    ensureData();
    prescriptions::PrescriptionUse use;
    // Sfp 777 lies within the seeded patients 1–20,000, so the log already holds rows for this
    // patient when logging is timed.
    use.patientId = "777";
    use.drugCode = "J01CA04011";
    use.drugLine = "LIJEK J01CA tbl. 20";
    use.quantityLine = "Orig. pak. 3";
    use.signatureLine = "S. 3x1";
    use.packages = "1";
    use.diagnosis = "K04";
    // Each call is timed against the log of kLogRows seeded rows.
    for (auto _ : state) prescriptions::logPrescriptionConsumption(use);
    db::Database("Pelko.mdb").exec("DELETE FROM RpPotrosnja WHERE Sfp = 777");
}
BENCHMARK(BM_LogPrescriptionConsumption)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) { return benchpractice::runWithWindows(argc, argv); }
