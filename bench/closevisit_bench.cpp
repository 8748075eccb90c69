// Closing a visit with sixteen filled procedure lines, its dental encounter report
// included, on a synthetic practice; and the day's message overview with a year of
// reports and answers in kovradb.mdb.
//
// The practice is made once in /tmp/pelko_bench_close (or $PELKO_BENCH_PRACTICE).
#include "benchpractice.h"

#include "core/state/sharedstate.h"
#include "platform/clock.h"
#include "platform/ui/registry.h"
#include "platform/ui/richtext.h"
#include "reception/dailyoverview.h"
#include "reception/prijem.h"

#include <QCheckBox>
#include <QPushButton>
#include <benchmark/benchmark.h>

namespace {

constexpr int kPatients = 2000;
constexpr int kVisits = 20000;
constexpr qint64 kVisit = 1000;

benchpractice::AnswerAtOnce answers;

void ensurePractice()
{
    static bool ready = false;
    if (ready) return;
    benchpractice::use(benchpractice::folder(QStringLiteral("/tmp/pelko_bench_close")), kPatients, kVisits);
    ui::setDialogs(&answers);
    db::Database pelko("Pelko.mdb");
    const qint64 patient = pelko.scalar("SELECT ID FROM Pelko WHERE Br = ?", {kVisit}).toInt();
    pelko.exec("UPDATE Popis SET MB = '204060802', Spol = 'Ž' WHERE ID = ?", {patient});
    QStringList sets;
    db::Params params{"K02.1", "55"};
    for (int k = 0; k < 16; ++k) {
        sets << reception::prijem::codeField(k) + " = ?" << reception::prijem::quantityField(k) + " = ?"
             << reception::prijem::diagnosisField(k) + " = ?" << reception::prijem::toothField(k) + " = ?";
        params.push_back(QStringLiteral("DM0%1").arg(10 + k));
        params.push_back("1");
        params.push_back(k % 2 ? "K02.1" : "K04.0");
        params.push_back(QString::number(11 + k % 8));
    }
    params.push_back(kVisit);
    pelko.exec("UPDATE Pelko SET Dg = ?, Oslobodjen = ?, " + sets.join(", ") + " WHERE Br = ?", params);
    db::Database lista("Lista.mdb");
    if (lista.scalar("SELECT count(*) FROM MKBDijagnoze WHERE MKB = 'K02.1'").toInt() == 0)
        lista.exec("INSERT INTO MKBDijagnoze (MKB, Naziv) VALUES ('K02.1', 'Karijes dentina')");
    ready = true;
}

void BM_CloseVisitWithReport(benchmark::State& state)
{
    ensurePractice();
    auto* w = ui::window<reception::prijem>();
    w->showWindow();
    w->data()->setBookmark(kVisit);
    w->ucitpodpac();
    for (auto _ : state) {
        state.PauseTiming();
        w->data()->setValue(QStringLiteral("CezihKrajPregleda"), false);
        state.ResumeTiming();
        w->ctl<QPushButton>(QStringLiteral("Command2"))->click();
        if (!w->ctl<QCheckBox>(QStringLiteral("Check2"))->isChecked()) state.SkipWithError("the visit did not close");
    }
}
BENCHMARK(BM_CloseVisitWithReport)->Unit(benchmark::kMillisecond);

void BM_DailyOverviewOfAYear(benchmark::State& state)
{
    ensurePractice();
    {
        db::Database k("kovradb.mdb");
        if (k.scalar("SELECT count(*) FROM PrimljenePoruke").toInt() < 10000) {
            db::Transaction tx(k);
            qint64 id = 5000000;
            const QDate first(2016, 3, 8);
            for (int day = 0; day < 365; ++day)
                for (int i = 0; i < 40; ++i, ++id) {
                    const QDateTime when(first.addDays(day), QTime(8, 0).addSecs(i * 600));
                    const QString request = QStringLiteral("REQ%1").arg(id);
                    k.exec("INSERT INTO StomEncounterReport (Id, DatumVrijemePosjeta, Prezime, Ime) VALUES (?, ?, ?, ?)",
                           {id, when, QStringLiteral("PREZIME%1").arg(i), "IME"});
                    k.exec("INSERT INTO PorukeZaSlanje (ID, TipPoruke, IdentifikatorPoruke, Verzija, RequestId) "
                           "VALUES (?, 'StomIzvjesceOPosjetu_NMW', ?, 1, ?)",
                           {id + 10000000, id, request});
                    k.exec("INSERT INTO PrimljenePoruke (RequestId, AckTypeCode, ReasonText) VALUES (?, ?, ?)",
                           {request, i % 5 ? "Accepted" : "Error", i % 5 ? db::Value() : db::Value("E101")});
                }
            tx.commit();
        }
    }
    ui::RichTextView box;
    for (auto _ : state) {
        const reception::DailyOverview o = reception::readDailyOverview(QDate(2017, 1, 16));
        reception::showDailyOverview(&box, o);
        if (o.sections[2].size() != 40) state.SkipWithError("not the day's 40 reports");
    }
}
BENCHMARK(BM_DailyOverviewOfAYear)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) { return benchpractice::runWithWindows(argc, argv); }
