// The appointment book with ten years of pages (3,650 days) and the e-referral check
// of the national e-booking among 100,000 e-referrals, beside raw SQLite doing the
// same look-up (sixteen times both with PELKO_BENCH_SIZE=large).
//
// The folder is made once in /tmp/pelko_bench_booking (or $PELKO_BENCH_PRACTICE).
#include "benchpractice.h"

#include "core/companion/queue.h"
#include "platform/clock.h"
#include "platform/db/database.h"
#include "referrals/ebooking.h"
#include "referrals/naruc.h"

#include <QDir>

namespace {

// Each size passes through benchpractice::sized, so the counts stay in the ratio 3650 : 100000 :
// 20000. Here that means five referrals per patient number.
const int kDays = benchpractice::sized(3650);
const int kReferrals = benchpractice::sized(100000);
const int kPatients = benchpractice::sized(20000);

// Builds both databases in the shared folder the first time any benchmark calls it.
void folder()
{
    // The static flag keeps later benchmarks in the same run from redoing the row counts.
    static bool made = false;
    if (made) return;
    made = true;
    benchpractice::useEmpty(benchpractice::folder(QStringLiteral("/tmp/pelko_bench_booking")));
    db::Database pelko("Pelko.mdb");
    // The table is refilled only when its row count differs, so a folder left by an earlier run
    // with the same size is reused as it is.
    if (pelko.scalar("SELECT count(*) FROM Narucivanje").toInt() != kDays) {
        // One transaction around all the inserts, so the pages are committed once rather than row
        // by row.
        db::Transaction tx(pelko);
        pelko.exec("DELETE FROM Narucivanje");
        db::Statement page(pelko, "INSERT INTO Narucivanje (Datum, N00, N20) VALUES (?, 'ANA HORVAT', 'IVO KOS')");
        const QDate first(2017, 1, 1);
        for (int i = 0; i < kDays; ++i) {
            page.reset();
            // Page i gets the day i days after the first, so the 3650 rows cover consecutive days
            // with no gaps.
            page.bindAll({first.addDays(i)});
            page.step();
        }
        tx.commit();
    }
    db::Database kovra(core::kovraDatabaseName);
    if (kovra.scalar("SELECT count(*) FROM SKZZIBOLUputnica2").toInt() != kReferrals) {
        db::Transaction k(kovra);
        // All three tables are emptied together, because the queue and answer rows are linked to
        // the referrals only by Id and RequestId.
        kovra.execScript("DELETE FROM SKZZIBOLUputnica2; DELETE FROM PorukeZaSlanje; DELETE FROM StatusPoruka;");
        db::Statement referral(kovra, "INSERT INTO SKZZIBOLUputnica2 (Id, IdentifikatorUputnice, VrstaUputnice, "
                                      "DatumIzdavanja, IdentifikacijskiBroj, MedicinskaDjelatnostUpucivanja) "
                                      "VALUES (?, ?, 'A1', ?, ?, ?)");
        db::Statement queue(kovra, "INSERT INTO PorukeZaSlanje (ID, TipPoruke, IdentifikatorPoruke, RequestId) "
                                   "VALUES (?, 'SKZZIBOLUputnica2', ?, ?)");
        db::Statement ack(kovra, "INSERT INTO StatusPoruka (RequestId, AckTypeCode) VALUES (?, 'Accepted')");
        for (int i = 1; i <= kReferrals; ++i) {
            referral.reset();
            // Referral i belongs to patient number 100000000 + i % kPatients and activity 1000000
            // + 10000 * (i % 12). For example, i = 5 gives patient 100000005 and activity 1050000,
            // which is the pair both checks look for. Issue days cycle over 340 days.
            referral.bindAll({i, QString("UP%1").arg(i), QDateTime(QDate(2026, 1, 1).addDays(i % 340), QTime(9, 0)),
                              QString::number(100000000 + i % kPatients), QString::number(1000000 + 10000 * (i % 12))});
            referral.step();
            queue.reset();
            // The queue row's ID starts above 2 * kReferrals (200001 for i = 1). Its
            // IdentifikatorPoruke is the referral's Id, and its RequestId "R<i>" is the one the
            // next insert answers.
            queue.bindAll({qint64(kReferrals) * 2 + i, i, QString("R%1").arg(i)});
            queue.step();
            ack.reset();
            ack.bindAll({QString("R%1").arg(i)});
            ack.step();
        }
        k.commit();
    }
}

void BM_PagingForwardAndBack(benchmark::State& state)
{
    folder();
    // The clock is fixed so the book opens on the same day in every run.
    pclock::set(QDateTime(QDate(2022, 6, 1), QTime(9, 0)));
    benchpractice::AnswerAtOnce dialogs;
    // Dialogs are answered at once so that none blocks paging. The pointer is cleared only after
    // the windows are destroyed.
    ui::setDialogs(&dialogs);
    auto* book = ui::window<referrals::naruc>();
    book->showWindow();
    bool forward = true;
    for (auto _ : state) {
        // Forward and back alternate, so the book swings between two neighbouring pages and never
        // walks off the 3650 filled days.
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
        // Every window is destroyed so that the next ui::window call builds a fresh book.
        ui::destroyAllWindows();
    }
    pclock::reset();
}
BENCHMARK(BM_OpeningTheBook)->Unit(benchmark::kMillisecond);

void EReferralCheck_layer(benchmark::State& state)
{
    folder();
    int i = 0, found = 0;
    for (auto _ : state) {
        // The patient number cycles through all kPatients numbers. The check day lies after every
        // issue day folder writes.
        const auto r = referrals::checkReferral(QString::number(100000000 + (i++ % kPatients)), "1050000",
                                                QDate(2026, 12, 12));
        // found counts the checks that return an id, for comparison with the raw twin's row count.
        found += !r.id.isEmpty();
    }
    state.counters["found"] = double(found);
}
// Raw SQLite: the patient's latest referral of the activity, its queue row, its first
// answer and its cancellations.
void EReferralCheck_raw(benchmark::State& state)
{
    folder();
    benchpractice::Raw r(core::kovraDatabaseName.toUtf8().constData());
    const std::string sql =
        "SELECT u.IdentifikatorUputnice, u.VrstaUputnice, u.DatumIzdavanja, q.RequestId,"
        " (SELECT AckTypeCode FROM StatusPoruka WHERE RequestId = q.RequestId ORDER BY ID LIMIT 1),"
        " (SELECT count(*) FROM Storno WHERE IdentifikatorPoruke = q.RequestId) +"
        " (SELECT count(*) FROM OStorno WHERE IdentifikatorPoruke = q.RequestId)"
        " FROM (SELECT * FROM SKZZIBOLUputnica2 WHERE IdentifikacijskiBroj = ? AND MedicinskaDjelatnostUpucivanja = ?"
        "  ORDER BY DatumIzdavanja DESC LIMIT 1) u"
        " LEFT JOIN PorukeZaSlanje q ON q.ID = (SELECT ID FROM PorukeZaSlanje WHERE IdentifikatorPoruke = u.Id"
        "  ORDER BY ID LIMIT 1)";
    int i = 0, found = 0;
    for (auto _ : state) {
        sqlite3_stmt* s = r.st(sql);
        benchpractice::Raw::bind(s, 1, QString::number(100000000 + (i++ % kPatients)));
        benchpractice::Raw::bind(s, 2, QStringLiteral("1050000"));
        qint64 rows = 0;
        // The rows that drain reports are added to found. Each iteration reads the patient's
        // single latest referral, so this matches the layer's count.
        benchmark::DoNotOptimize(benchpractice::Raw::drain(s, &rows));
        found += int(rows);
    }
    state.counters["found"] = double(found);
}
PELKO_TWIN(EReferralCheck);

}  // namespace

int main(int argc, char** argv) { return benchpractice::runWithWindows(argc, argv); }
