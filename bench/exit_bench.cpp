// The main window's service work on a synthetic practice of 20,000 patients and
// 200,000 visits: the exit's query of the month's unclosed visits, and one run of
// the timer of the maker's messages over 100 waiting text messages.
//
// The practice is made once in /tmp/pelko_bench_prijem (or $PELKO_BENCH_PRACTICE).
#include "benchpractice.h"

#include "platform/clock.h"
#include "platform/format.h"
#include "platform/paths.h"
#include "platform/ui/registry.h"
#include "reception/prijem.h"
#include "reception/prijem_admin.h"
#include "reception/prijem_exit.h"

#include <QApplication>
#include <benchmark/benchmark.h>

namespace {

const int kPatients = benchpractice::sized(20000);
const int kVisits = benchpractice::sized(200000);

void ensurePractice()
{
    benchpractice::firstUse(QStringLiteral("/tmp/pelko_bench_prijem"), kPatients, kVisits);
}

// The month of the practice's last visit, so that the query finds that month's rows.
QDate lastVisitDay()
{
    db::Database d("Pelko.mdb");
    const QString date = d.scalar("SELECT Datum FROM Pelko WHERE Br = ?", {kVisits}).toString();
    return fmt::readDate(date, u"dd.MM.yy");
}

// Every tenth visit of the last visit's month left open while it lives, closed again after.
struct OpenVisitsOfTheMonth {
    OpenVisitsOfTheMonth() : day(lastVisitDay()), month(fmt::formatDate(day, u"MM.yy"))
    {
        d.exec("UPDATE Pelko SET CezihKrajPregleda = 0 WHERE right(Datum, 5) = ? AND Br % 10 = 0", {month});
    }
    ~OpenVisitsOfTheMonth()
    {
        d.exec("UPDATE Pelko SET CezihKrajPregleda = -1 WHERE right(Datum, 5) = ? AND Br % 10 = 0", {month});
    }
    db::Database d{"Pelko.mdb"};
    QDate day;
    QString month;
};

void UnclosedVisitsOfTheMonth_layer(benchmark::State& state)
{
    ensurePractice();
    OpenVisitsOfTheMonth open;
    // The exit opens the practice's file for the question, so both sides open it
    // for each run (and read through a cold page cache, as the program does).
    int count = 0;
    for (auto _ : state) {
        db::Database pelko("Pelko.mdb");
        count = reception::unclosedVisits(pelko, open.day).count;
        benchmark::DoNotOptimize(count);
    }
    state.counters["visits"] = count;
}
// Raw SQLite: the month's open visits in number order (the month is the end of the
// visit date, written "dd.mm.yy").
void UnclosedVisitsOfTheMonth_raw(benchmark::State& state)
{
    ensurePractice();
    OpenVisitsOfTheMonth open;
    const std::string sql = "SELECT Br, Datum, Prezime, Ime FROM Pelko WHERE substr(Datum, -5) = ? "
                            "AND CezihKrajPregleda = 0 ORDER BY Br";
    qint64 rows = 0;
    for (auto _ : state) {
        benchpractice::Raw r;
        sqlite3_stmt* s = r.st(sql);
        benchpractice::Raw::bind(s, 1, open.month);
        benchmark::DoNotOptimize(benchpractice::Raw::drain(s, &rows));
    }
    state.counters["visits"] = double(rows);
}
PELKO_TWIN(UnclosedVisitsOfTheMonth);

void BM_TimerRunOverHundredTexts(benchmark::State& state)
{
    ensurePractice();
    benchpractice::AnswerAtOnce answers;
    ui::setDialogs(&answers);
    paths::testing::setMainComputer(true);
    pclock::set(QDateTime(QDate(2017, 8, 30), QTime(14, 12)));
    db::Database kovra("kovradb.mdb");
    kovra.exec("DELETE FROM AdminMessage");
    for (int i = 0; i < 100; ++i)
        kovra.exec("INSERT INTO AdminMessage (Tekst, Vrsta, TimeCreated, PorukaPrikazana) VALUES (?, 'TXT', ?, 0)",
                   {QStringLiteral("Poruka broj %1 iz Pelkoa.").arg(i),
                    fmt::isoDateTime(pclock::now().addSecs(-i))});
    auto* w = ui::window<reception::prijem>();
    reception::AdminMessages messages(*w);
    for (auto _ : state) {
        state.PauseTiming();
        kovra.exec("UPDATE AdminMessage SET PorukaPrikazana = 0");
        state.ResumeTiming();
        messages.run();
    }
    state.counters["boxes"] = answers.shown;
    ui::setDialogs(nullptr);
    pclock::reset();
}
BENCHMARK(BM_TimerRunOverHundredTexts)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) { return benchpractice::runWithWindows(argc, argv); }
