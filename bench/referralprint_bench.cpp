// The printed referrals:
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

constexpr int kLogRows = 30000;
constexpr int kReferrals = 100000;
constexpr int kProcedures = 5000;
constexpr int kInstitutions = 20000;

void ensureData()
{
    static bool ready = false;
    if (ready) return;
    benchpractice::use(benchpractice::folder(QStringLiteral("/tmp/pelko_bench_refprint")), 2000, 20000);
    db::Database pelko("Pelko.mdb");
    if (pelko.scalar("SELECT count(*) FROM Uputnice WHERE Datum >= '2024-01-01'").toInt() != kLogRows)
        synth::fillReferralLog(pelko, kLogRows, QDate(2024, 1, 1), QDate(2024, 12, 31), 1);
    if (pelko.scalar("SELECT count(*) FROM PostupciSvi").toInt() != kProcedures ||
        pelko.scalar("SELECT count(*) FROM Ustanove").toInt() != kInstitutions) {
        db::Transaction tx(pelko);
        pelko.execScript("DELETE FROM PostupciSvi; DELETE FROM Ustanove;");
        for (int i = 0; i < kProcedures; ++i)
            pelko.exec("INSERT INTO PostupciSvi (Postupak, Broj) VALUES (?, ?)",
                       {QString("Postupak broj %1 pretraga").arg(i), i % 50});
        for (int i = 0; i < kInstitutions; ++i)
            pelko.exec("INSERT INTO Ustanove (Sifra, NazivUstanove, Broj) VALUES (?, ?, ?)",
                       {QString::number(100000000 + i), QString("Ustanova zdravstva %1 Zagreb").arg(i), i % 30});
        tx.commit();
    }
    db::Database kovradb("kovradb.mdb");
    if (kovradb.scalar("SELECT count(*) FROM SKZZIBOLUputnica2").toInt() != kReferrals) {
        db::Transaction tx(kovradb);
        kovradb.execScript("DELETE FROM SKZZIBOLUputnica2; DELETE FROM SKZZIBOLUputnica2Dijagnoze; "
                           "DELETE FROM PorukeZaSlanje; DELETE FROM Storno; DELETE FROM StatusPoruka;");
        const QDateTime start(QDate(2024, 1, 1), QTime(8, 0));
        for (int i = 0; i < kReferrals; ++i) {
            const qint64 id = 1000000 + i;
            const QString request = QString("R%1").arg(id);
            kovradb.exec("INSERT INTO SKZZIBOLUputnica2 (Id, IdentifikatorUputnice, DatumIzdavanja, "
                         "MedicinskaDjelatnostUpucivanja, IdentifikacijskiBroj) VALUES (?, ?, ?, ?, ?)",
                         {id, QString("ROOT/0%1").arg(id), db::Value(start.addSecs(qint64(i) * 300)),
                          QString::number(1100000 + (i % 5) * 10000), QString::number(100000000 + i % 20000)});
            kovradb.exec("INSERT INTO SKZZIBOLUputnica2Dijagnoze (Id, IdUputnice, SifraDijagnoze) VALUES (?, ?, ?)",
                         {id + 2 * kReferrals, id, i % 2 ? "K04.0" : "K05.3"});
            kovradb.exec("INSERT INTO PorukeZaSlanje (ID, TipPoruke, IdentifikatorPoruke, Verzija, RequestId) "
                         "VALUES (?, 'SKZZIBOLUputnica2_NMW', ?, 1, ?)",
                         {id + kReferrals, id, request});
            kovradb.exec("INSERT INTO StatusPoruka (RequestId, AckTypeCode) VALUES (?, 'Accepted')", {request});
            if (i % 1000 == 0) kovradb.exec("INSERT INTO Storno (Id, IdentifikatorPoruke) VALUES (?, ?)", {id, request});
        }
        tx.commit();
    }
    ready = true;
}

void BM_IssuedReferralAnalysis(benchmark::State& state)
{
    ensureData();
    db::Database pelko("Pelko.mdb");
    for (auto _ : state) {
        const QStringList lines = referrals::issuedReferralReport(pelko, QDate(2024, 1, 1), QDate(2024, 12, 31), "P");
        benchmark::DoNotOptimize(lines);
        if (!lines.last().startsWith("Ukupno uputnica: ")) state.SkipWithError("no total");
    }
}
BENCHMARK(BM_IssuedReferralAnalysis)->Unit(benchmark::kMillisecond);

void BM_EReferralPrintPreparation(benchmark::State& state)
{
    ensureData();
    // The last day of the e-referrals, with the patient of the latest one.
    pclock::set(QDateTime(QDate(2024, 1, 1).addDays(qint64(kReferrals - 1) * 300 / 86400), QTime(23, 0)));
    const int last = kReferrals - 1;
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
    const QString note = QString("Bol u donjoj čeljusti, otok i crvenilo. ").repeated(4);
    for (auto _ : state) {
        db::Database kovradb("kovradb.mdb");
        const auto today = pclock::today();
        const auto latest = referrals::latestEReferralToday(kovradb, patient, activity, diagnosis, today);
        const QString id = referrals::acceptedEReferralToday(kovradb, patient, activity, diagnosis, today);
        const QStringList lines =
            referrals::splitNoteLines(note, [&font](const QString& s) { return print::textWidthMm(font, s); });
        const auto values =
            referrals::eReferralPrintValues(e, core::state().patientData, core::state().practiceData, today, lines, id);
        benchmark::DoNotOptimize(values);
        if (!latest.found || id.isEmpty()) state.SkipWithError("today's e-referral not found");
    }
    pclock::reset();
}
BENCHMARK(BM_EReferralPrintPreparation)->Unit(benchmark::kMillisecond);

void BM_PaperReferralSearch(benchmark::State& state)
{
    ensureData();
    static benchpractice::AnswerAtOnce silent;
    ui::setDialogs(&silent);
    referrals::installPaperReferralWindows();
    auto* w = static_cast<referrals::uputnica*>(ui::windowByName("uputnica"));
    w->showWindow();
    auto* search = w->ctl<QLineEdit>("Text2");
    const bool institutions = state.range(0) == 1;
    if (institutions) {
        w->showInstitutions();
    } else {
        w->ctl<QTabWidget>("SSTab1")->setCurrentIndex(referrals::uputnica::ProceduresTab);
        w->ctl<QRadioButton>("Option1(2)")->click();
    }
    const QStringList keys = {"1", "12", "123", "12"};
    int k = 0;
    for (auto _ : state) search->setText(keys[k++ % keys.size()]);
    state.SetLabel(institutions ? "20,000 institutions" : "5,000 procedures");
}
BENCHMARK(BM_PaperReferralSearch)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) { return benchpractice::runWithWindows(argc, argv); }
