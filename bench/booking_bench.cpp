// The appointment book with ten years of pages (3,650 days) and the e-referral check
// of the national e-booking among 100,000 e-referrals.
#include "benchpractice.h"

#include "core/companion/queue.h"
#include "platform/clock.h"
#include "platform/db/database.h"
#include "referrals/ebooking.h"
#include "referrals/naruc.h"

#include <QDir>
#include <QTemporaryDir>

namespace {

QTemporaryDir& folder()
{
    static QTemporaryDir dir;
    static bool made = false;
    if (!made) {
        made = true;
        QDir::setCurrent(dir.path());
        app::declareAllTables();
        schema::ensureAll();
        db::Database pelko("Pelko.mdb");
        db::Transaction tx(pelko);
        const QDate first(2017, 1, 1);
        for (int i = 0; i < 3650; ++i)
            pelko.exec("INSERT INTO Narucivanje (Datum, N00, N20) VALUES (?, 'ANA HORVAT', 'IVO KOS')", {first.addDays(i)});
        tx.commit();
        db::Database kovra(core::kovraDatabaseName);
        db::Transaction k(kovra);
        for (int i = 1; i <= 100000; ++i) {
            kovra.exec("INSERT INTO SKZZIBOLUputnica2 (Id, IdentifikatorUputnice, VrstaUputnice, DatumIzdavanja, "
                       "IdentifikacijskiBroj, MedicinskaDjelatnostUpucivanja) VALUES (?, ?, 'A1', ?, ?, ?)",
                       {i, QString("UP%1").arg(i), QDateTime(QDate(2026, 1, 1).addDays(i % 340), QTime(9, 0)),
                        QString::number(100000000 + i % 20000), QString::number(1000000 + 10000 * (i % 12))});
            kovra.exec("INSERT INTO PorukeZaSlanje (ID, TipPoruke, IdentifikatorPoruke, RequestId) VALUES (?, "
                       "'SKZZIBOLUputnica2', ?, ?)",
                       {200000 + i, i, QString("R%1").arg(i)});
            kovra.exec("INSERT INTO StatusPoruka (RequestId, AckTypeCode) VALUES (?, 'Accepted')", {QString("R%1").arg(i)});
        }
        k.commit();
    }
    return dir;
}

void BM_PagingForwardAndBack(benchmark::State& state)
{
    folder();
    pclock::set(QDateTime(QDate(2022, 6, 1), QTime(9, 0)));
    benchpractice::AnswerAtOnce dialogs;
    ui::setDialogs(&dialogs);
    auto* book = ui::window<referrals::naruc>();
    book->showWindow();
    bool forward = true;
    for (auto _ : state) {
        if (forward) book->naprijed(); else book->natrag();
        forward = !forward;
    }
    ui::destroyAllWindows();
    ui::setDialogs(nullptr);
    pclock::reset();
}
BENCHMARK(BM_PagingForwardAndBack)->Unit(benchmark::kMillisecond);

void BM_OpeningTheBook(benchmark::State& state)
{
    folder();
    pclock::set(QDateTime(QDate(2022, 6, 1), QTime(9, 0)));
    for (auto _ : state) {
        auto* book = ui::window<referrals::naruc>();
        book->showWindow();
        benchmark::DoNotOptimize(book->shownDay());
        ui::destroyAllWindows();
    }
    pclock::reset();
}
BENCHMARK(BM_OpeningTheBook)->Unit(benchmark::kMillisecond);

void BM_EReferralCheck(benchmark::State& state)
{
    folder();
    int i = 0;
    for (auto _ : state) {
        const auto r = referrals::checkReferral(QString::number(100000000 + (i++ % 20000)), "1050000", QDate(2026, 12, 12));
        benchmark::DoNotOptimize(r.outcome);
    }
}
BENCHMARK(BM_EReferralCheck)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) { return benchpractice::runWithWindows(argc, argv); }
