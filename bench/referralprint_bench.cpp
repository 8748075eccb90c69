// The printed referrals, the lists beside raw SQLite doing the same work (sixteen
// times every count with PELKO_BENCH_SIZE=large):
// - the analysis of issued referrals over a year of 30,000 log rows of the
//   synthetic practice;
// - preparing the e-referral print (today's e-referral and its state, the values,
//   the note's lines) while kovradb.mdb holds 100,000 e-referrals;
// - one search keystroke of the paper-referral window over 5,000 procedures and
//   over 20,000 institutions.
//
// The folder is made once in /tmp/pelko_bench_refprint (or $PELKO_BENCH_PRACTICE).
#include "benchpractice.h"

#include "core/state/sharedstate.h"
#include "platform/clock.h"
#include "platform/print/fonts.h"
#include "referrals/ereferralprint.h"
#include "referrals/referralanalysis.h"
#include "referrals/referralform.h"
#include "referrals/uputnica.h"

#include <QLineEdit>
#include <QRadioButton>
#include <QTabWidget>

namespace {

// All four sizes are compared below with the rows the tables hold, so running with another
// PELKO_BENCH_SIZE refills them on the next use of the folder.
const int kLogRows = benchpractice::sized(30000);
const int kReferrals = benchpractice::sized(100000);
const int kProcedures = benchpractice::sized(5000);
const int kInstitutions = benchpractice::sized(20000);

void ensureData()
{
    // Nothing is counted or filled unless firstUse answers true for this folder; the two numbers
    // are handed to it as they stand.
    if (!benchpractice::firstUse(QStringLiteral("/tmp/pelko_bench_refprint"), 2000, 20000)) return;
    db::Database pelko("Pelko.mdb");
    // Only the log rows dated from 2024-01-01 on are counted; any other count has fillReferralLog
    // write kLogRows rows spread over 2024.
    if (pelko.scalar("SELECT count(*) FROM Uputnice WHERE Datum >= '2024-01-01'").toInt() != kLogRows)
        synth::fillReferralLog(pelko, kLogRows, QDate(2024, 1, 1), QDate(2024, 12, 31), 1);
    // The two lists are checked together and, when either count differs, both are emptied and
    // refilled in one transaction.
    if (pelko.scalar("SELECT count(*) FROM PostupciSvi").toInt() != kProcedures ||
        pelko.scalar("SELECT count(*) FROM Ustanove").toInt() != kInstitutions) {
        db::Transaction tx(pelko);
        pelko.execScript("DELETE FROM PostupciSvi; DELETE FROM Ustanove;");
        db::Statement procedure(pelko, "INSERT INTO PostupciSvi (Postupak, Broj) VALUES (?, ?)");
        for (int i = 0; i < kProcedures; ++i) {
            procedure.reset();
            // Names such as "Postupak broj 123 pretraga" (i = 123, Broj 23) let the keys "1", "12"
            // and "123" match ever fewer rows, and Broj cycling through 0 to 49 gives the list's
            // order many ties.
            procedure.bindAll({QString("Postupak broj %1 pretraga").arg(i), i % 50});
            procedure.step();
        }
        db::Statement institution(pelko, "INSERT INTO Ustanove (Sifra, NazivUstanove, Broj) VALUES (?, ?, ?)");
        for (int i = 0; i < kInstitutions; ++i) {
            institution.reset();
            institution.bindAll(
                {QString::number(100000000 + i), QString("Ustanova zdravstva %1 Zagreb").arg(i), i % 30});
            institution.step();
        }
        tx.commit();
    }
    db::Database kovradb("kovradb.mdb");
    // Only the e-referral count decides, but the four companion tables are emptied with it so they
    // are rebuilt to match the referrals.
    if (kovradb.scalar("SELECT count(*) FROM SKZZIBOLUputnica2").toInt() != kReferrals) {
        db::Transaction tx(kovradb);
        kovradb.execScript("DELETE FROM SKZZIBOLUputnica2; DELETE FROM SKZZIBOLUputnica2Dijagnoze; "
                           "DELETE FROM PorukeZaSlanje; DELETE FROM Storno; DELETE FROM StatusPoruka;");
        db::Statement referral(kovradb, "INSERT INTO SKZZIBOLUputnica2 (Id, IdentifikatorUputnice, DatumIzdavanja, "
                                        "MedicinskaDjelatnostUpucivanja, IdentifikacijskiBroj) VALUES (?, ?, ?, ?, ?)");
        db::Statement diagnosis(kovradb,
                                "INSERT INTO SKZZIBOLUputnica2Dijagnoze (Id, IdUputnice, SifraDijagnoze) VALUES (?, ?, ?)");
        db::Statement queue(kovradb, "INSERT INTO PorukeZaSlanje (ID, TipPoruke, IdentifikatorPoruke, Verzija, RequestId) "
                                     "VALUES (?, 'SKZZIBOLUputnica2_NMW', ?, 1, ?)");
        db::Statement ack(kovradb, "INSERT INTO StatusPoruka (RequestId, AckTypeCode) VALUES (?, 'Accepted')");
        db::Statement storno(kovradb, "INSERT INTO Storno (Id, IdentifikatorPoruke) VALUES (?, ?)");
        using benchpractice::run;
        // Each referral is issued 300 seconds after the one before, 288 a day: with 100,000 the
        // last (i = 99,999) falls 29,999,700 seconds later, on 2024-12-13 at 13:15.
        const QDateTime start(QDate(2024, 1, 1), QTime(8, 0));
        for (int i = 0; i < kReferrals; ++i) {
            const qint64 id = 1000000 + i;
            const QString request = QString("R%1").arg(id);
            // The activity takes five values (1100000, 1110000 ... 1140000) and the patient
            // 20,000, so at any size each patient has referrals in several activities.
            run(referral, {id, QString("ROOT/0%1").arg(id), db::Value(start.addSecs(qint64(i) * 300)),
                           QString::number(1100000 + (i % 5) * 10000), QString::number(100000000 + i % 20000)});
            // Each referral gets one diagnosis (K04.0 for odd i, K05.3 for even), one queued
            // message whose RequestId "R<id>" is acknowledged as Accepted, and distinct ids offset
            // by kReferrals and twice that.
            run(diagnosis, {id + 2 * kReferrals, id, i % 2 ? "K04.0" : "K05.3"});
            run(queue, {id + kReferrals, id, request});
            run(ack, {request});
            // Only every thousandth referral is cancelled; the last one, i = 99,999 (or
            // 1,599,999), is not, so the print benchmark finds it accepted.
            if (i % 1000 == 0) run(storno, {id, request});
        }
        tx.commit();
    }
}

void IssuedReferralAnalysis_layer(benchmark::State& state)
{
    ensureData();
    db::Database pelko("Pelko.mdb");
    QStringList lines;
    for (auto _ : state) {
        lines = referrals::issuedReferralReport(pelko, QDate(2024, 1, 1), QDate(2024, 12, 31), "P");
        benchmark::DoNotOptimize(lines);
    }
    // The total is read from the report's last line: "Ukupno uputnica: " is 17 characters, which
    // is why the count is taken from position 17 on.
    if (lines.isEmpty() || !lines.last().startsWith("Ukupno uputnica: ")) state.SkipWithError("no total");
    state.counters["lines"] = double(lines.size());
    state.counters["rows"] = lines.isEmpty() ? 0.0 : lines.last().mid(17).toDouble();
}
// Raw SQLite: the year's referrals counted by kind and by activity (the name of a
// referral with a kind before any other), each a grouping over the period.
void IssuedReferralAnalysis_raw(benchmark::State& state)
{
    ensureData();
    benchpractice::Raw r;
    // The inner join counts only log rows whose VrUp names a kind; the year is bounded half-open
    // so every time of 2024-12-31 is included.
    const std::string kinds =
        "SELECT k.Vrsta, count(*) FROM Uputnice u JOIN VrstaUputnice k ON k.Broj = u.VrUp"
        " WHERE u.Datum >= '2024-01-01' AND u.Datum < '2025-01-01' GROUP BY k.Vrsta";
    const std::string activities =
        "SELECT coalesce(u.SifraDjel, ''), count(*), max(k.Broj IS NOT NULL), u.Djelatnost"
        " FROM Uputnice u LEFT JOIN VrstaUputnice k ON k.Broj = u.VrUp"
        " WHERE u.Datum >= '2024-01-01' AND u.Datum < '2025-01-01' GROUP BY 1 ORDER BY 1 COLLATE NOCASE";
    qint64 counted = 0;
    for (auto _ : state) {
        sqlite3_stmt* s = r.st(kinds);
        counted = 0;
        while (sqlite3_step(s) == SQLITE_ROW) counted += sqlite3_column_int64(s, 1);
        // The cached statement is reset so that the next iteration can step it from its first row
        // again.
        sqlite3_reset(s);
        benchmark::DoNotOptimize(benchpractice::Raw::drain(r.st(activities)));
    }
    state.counters["rows"] = double(counted);
}
PELKO_TWIN(IssuedReferralAnalysis);

void BM_EReferralPrintPreparation(benchmark::State& state)
{
    ensureData();
    // The last day of the e-referrals, with the patient of the latest one.
    pclock::set(QDateTime(QDate(2024, 1, 1).addDays(qint64(kReferrals - 1) * 300 / 86400), QTime(23, 0)));
    const int last = kReferrals - 1;
    // The same formulas as the fill, for the last index: patient 100019999, activity 1140000,
    // diagnosis K04.0 (99,999 is odd).
    const QString patient = QString::number(100000000 + last % 20000);
    const QString activity = QString::number(1100000 + (last % 5) * 10000);
    const QString diagnosis = last % 2 ? "K04.0" : "K05.3";
    referrals::EReferralEntries e;
    e.activityCode = activity;
    e.diagnosis = diagnosis;
    e.kind = 0;
    e.kindText = "A1 Konzilijarni pregled";
    print::FontSpec font;
    font.name = "Times New Roman CE";
    // A 40-character sentence four times, 160 characters for splitNoteLines to break by the width
    // the font gives in millimetres.
    const QString note = QString("Bol u donjoj čeljusti, otok i crvenilo. ").repeated(4);
    for (auto _ : state) {
        // The database is opened inside the loop, so opening it is timed with every preparation.
        db::Database kovradb("kovradb.mdb");
        const auto today = pclock::today();
        const auto latest = referrals::latestEReferralToday(kovradb, patient, activity, diagnosis, today);
        const QString id = referrals::acceptedEReferralToday(kovradb, patient, activity, diagnosis, today);
        const QStringList lines =
            referrals::splitNoteLines(note, [&font](const QString& s) { return print::textWidthMm(font, s); });
        const auto values =
            referrals::eReferralPrintValues(e, core::state().patientData, core::state().practiceData, today, lines, id);
        benchmark::DoNotOptimize(values);
        // Checked in every iteration, so a fill that lost today's accepted e-referral marks the
        // run as an error instead of timing empty lookups.
        if (!latest.found || id.isEmpty()) state.SkipWithError("today's e-referral not found");
    }
    // The clock fixed above is undone so that later benchmarks in the same process do not run on
    // that day.
    pclock::reset();
}
BENCHMARK(BM_EReferralPrintPreparation)->Unit(benchmark::kMillisecond);

// Typing and then erasing a character; no two consecutive keys are equal, so each iteration hands
// the box a new text.
const QStringList searchKeys = {"1", "12", "123", "12"};

void PaperReferralSearch_layer(benchmark::State& state)
{
    ensureData();
    // Static so the address handed to setDialogs stays valid after this function returns.
    static benchpractice::AnswerAtOnce silent;
    ui::setDialogs(&silent);
    referrals::installPaperReferralWindows();
    auto* w = static_cast<referrals::uputnica*>(ui::windowByName("uputnica"));
    w->showWindow();
    auto* search = w->ctl<QLineEdit>("Text2");
    // Arg(1) measures the institutions and Arg(0) the procedures, as registered at the end of the
    // file.
    const bool institutions = state.range(0) == 1;
    if (institutions) {
        w->showInstitutions();
    } else {
        w->ctl<QTabWidget>("SSTab1")->setCurrentIndex(referrals::uputnica::ProceduresTab);
        w->ctl<QRadioButton>("Option1(2)")->click();
    }
    int k = 0;
    for (auto _ : state) search->setText(searchKeys[k++ % searchKeys.size()]);
    state.SetLabel(institutions ? "institutions" : "procedures");
    state.counters["table_rows"] = institutions ? kInstitutions : kProcedures;
}
// Raw SQLite: the matching rows' keys in the list's order and the first screen of them.
void PaperReferralSearch_raw(benchmark::State& state)
{
    ensureData();
    benchpractice::Raw r;
    const bool institutions = state.range(0) == 1;
    const std::string from = institutions ? "FROM Ustanove WHERE NazivUstanove LIKE ? ORDER BY Broj DESC"
                                          : "FROM PostupciSvi WHERE Postupak LIKE ? ORDER BY Broj DESC";
    // The first statement reads the key of every match in the list's order, the second the full
    // rows of the first 40 only.
    const std::string keys = "SELECT rowid " + from, screen = "SELECT * " + from + " LIMIT 40";
    int k = 0;
    for (auto _ : state) {
        // The key is looked for anywhere in the name, as in "%12%", so the LIKE cannot be served
        // by an index and every name is read.
        const QString pattern = u'%' + searchKeys[k++ % searchKeys.size()] + u'%';
        sqlite3_stmt* s = r.st(keys);
        benchpractice::Raw::bind(s, 1, pattern);
        benchmark::DoNotOptimize(benchpractice::Raw::drain(s));
        s = r.st(screen);
        benchpractice::Raw::bind(s, 1, pattern);
        benchmark::DoNotOptimize(benchpractice::Raw::drain(s));
    }
}
BENCHMARK(PaperReferralSearch_layer)->Name("PaperReferralSearch/layer")->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);
BENCHMARK(PaperReferralSearch_raw)->Name("PaperReferralSearch/raw")->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) { return benchpractice::runWithWindows(argc, argv); }
