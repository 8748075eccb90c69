// Sending one e-referral (without its dialogs: every question answered OK, no
// tooth) while kovradb.mdb holds 100,000 e-referrals (sixteen times as many with
// PELKO_BENCH_SIZE=large) with their queue rows, a
// hundred of them cancelled, and the patient has one referral of today already,
// so the same-day look-up runs in full (and no more than one, however often the
// benchmark runs).
//
// The folder is made once in /tmp/pelko_bench_erefsend (or $PELKO_BENCH_PRACTICE).
#include "benchpractice.h"

#include "core/cases/cases.h"
#include "core/state/sharedstate.h"
#include "platform/clock.h"
#include "platform/db/database.h"
#include "referrals/skzuputn.h"

#include <QComboBox>
#include <QDir>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>

namespace {

const int kReferrals = benchpractice::sized(100000);

QString mboOf(int i)
{
    // Nine digits with a valid check digit.
    QString m = QString::number(10000000 + i % 90000000);
    static const int weights[] = {7, 6, 5, 4, 3, 2, 7, 6};
    for (;;) {
        int sum = 0;
        for (int k = 0; k < 8; ++k) sum += weights[k] * m[k].digitValue();
        int c = 11 - sum % 11;
        if (c == 11) c = 0;
        if (c < 10) return m + QString::number(c);
        m = QString::number(m.toInt() + 1);
    }
}

void ensureData()
{
    static bool ready = false;
    if (ready) return;
    benchpractice::useEmpty(benchpractice::folder(QStringLiteral("/tmp/pelko_bench_erefsend")));
    db::Database kovradb("kovradb.mdb");
    // The referrals a doctor has sent before (at least as many as the benchmark's sends).
    const qint64 have = kovradb.scalar("SELECT count(*) FROM SKZZIBOLUputnica2").toInt();
    if (have < kReferrals || have > kReferrals + 100000) {
        db::Transaction tx(kovradb);
        kovradb.execScript("DELETE FROM SKZZIBOLUputnica2; DELETE FROM PorukeZaSlanje; DELETE FROM Storno;");
        const QDateTime start(QDate(2023, 1, 1), QTime(8, 0));
        db::Statement referral(kovradb, "INSERT INTO SKZZIBOLUputnica2 (Id, IdentifikatorUputnice, VrstaUputnice, "
                                        "DatumIzdavanja, MedicinskaDjelatnostUpucivanja, TipIdentifikatora, "
                                        "IdentifikacijskiBroj) VALUES (?, ?, 'C1', ?, ?, 'MBOsiguraneOsobe', ?)");
        db::Statement queue(kovradb, "INSERT INTO PorukeZaSlanje (ID, TipPoruke, IdentifikatorPoruke, Verzija, "
                                     "RequestId) VALUES (?, 'SKZZIBOLUputnica2_NMW', ?, 1, ?)");
        db::Statement storno(kovradb, "INSERT INTO Storno (Id, IdentifikatorPoruke) VALUES (?, ?)");
        auto run = [](db::Statement& s, const db::Params& p) {
            s.reset();
            s.bindAll(p);
            s.step();
        };
        for (int i = 0; i < kReferrals; ++i) {
            const qint64 id = 10000000 + i;
            run(referral, {id, QString("ROOT/0%1").arg(id), db::Value(start.addSecs(qint64(i) * 600 / benchpractice::scale())),
                           QString::number(1100000 + (i % 5) * 10000), mboOf(i % benchpractice::sized(20000))});
            run(queue, {id + kReferrals, id, QString("R%1").arg(id)});
            if (i % 1000 == 0) run(storno, {id, QString("R%1").arg(id)});
        }
        tx.commit();
    }
    db::Database lista("Lista.mdb");
    lista.exec("DELETE FROM Djelatnosti WHERE Sifra = '1100000'");
    lista.exec("INSERT INTO Djelatnosti (Sifra, Naziv) VALUES ('1100000', 'Oralna kirurgija')");
    lista.exec("DELETE FROM MKBDijagnoze WHERE MKB = 'K02.1'");
    lista.exec("INSERT INTO MKBDijagnoze (MKB) VALUES ('K02.1')");
    static benchpractice::AnswerAtOnce silent;
    ui::setDialogs(&silent);
    benchpractice::setCurrentPatient(mboOf(77));
    auto& s = core::state();
    s.patientData[4] = QString("M");
    s.anyConnectPresent = true;
    core::setCurrentVisitSource([] { return core::CurrentVisitParts{"17", "15.03.24"}; });
    ready = true;
}

// Every measured send finds the patient with one e-referral of today, as a
// doctor's day has it: the requests of earlier sends (this run's and earlier
// runs') are taken away unmeasured, or the list of today's e-referrals that the
// send shows would grow with every iteration.
void keepOneOfToday()
{
    db::Database kovradb("kovradb.mdb");
    const db::Value midnight(QDateTime(pclock::today(), QTime(0, 0)));
    const QString mbo = core::state().patientData.mbo();
    kovradb.exec("DELETE FROM SKZZIBOLUputnica2 WHERE IdentifikacijskiBroj = ? AND DatumIzdavanja > ? AND Id > "
                 "(SELECT min(Id) FROM SKZZIBOLUputnica2 WHERE IdentifikacijskiBroj = ? AND DatumIzdavanja > ?)",
                 {mbo, midnight, mbo, midnight});
}

void BM_SendReferral(benchmark::State& state)
{
    ensureData();
    auto* main = ui::window<benchpractice::StandInMainWithDiagnosis>();
    main->showWindow();
    auto* w = ui::window<referrals::skzuputn>();
    ui::openFrom(main, w, 1);
    w->ctl<QLineEdit>("Text1(0)")->setText("1100000");
    w->ctl<QLineEdit>("Text1(1)")->setText("Oralna kirurgija");
    w->ctl<QLineEdit>("Text1(4)")->setText("K02.1");
    w->ctl<QComboBox>("Combo2")->setCurrentIndex(2);
    w->ctl<QPlainTextEdit>("Text3")->setPlainText("Ortopantomogram");
    auto* button = w->ctl<QPushButton>("Command1");
    const QString queued = QStringLiteral("SELECT count(*) FROM PorukeZaSlanje");
    keepOneOfToday();
    const qint64 before = db::Database("kovradb.mdb").scalar(queued).toInt();
    for (auto _ : state) {
        button->click();
        state.PauseTiming();
        keepOneOfToday();
        state.ResumeTiming();
    }
    const qint64 after = db::Database("kovradb.mdb").scalar(queued).toInt();
    if (after - before != qint64(state.iterations())) state.SkipWithError("a send wrote no queue row");
}
BENCHMARK(BM_SendReferral)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) { return benchpractice::runWithWindows(argc, argv); }
