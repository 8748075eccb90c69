// The co-payment overviews and the report for inspectors on a synthetic practice of
// 20,000 patients and 200,000 visits, with a co-payment for every visit billed to
// the insurer: each command as the menu runs it, the period typed, the temporary
// report written (the editor is not started).
//
// The practice is made once in /tmp/pelko_bench_copay (or $PELKO_BENCH_PRACTICE).
#include "benchpractice.h"

#include "insurance/sudjelpac.h"
#include "platform/ui/launcher.h"
#include "platform/ui/registry.h"
#include "reception/prijem.h"

#include <QFileInfo>
#include <benchmark/benchmark.h>

namespace {

const int kPatients = benchpractice::sized(20000);
const int kVisits = benchpractice::sized(200000);

// Input boxes get the period; message boxes are counted.
class Answers : public benchpractice::AnswerAtOnce {
public:
    QString input(const QString&, const QString&, const QString&) override { return period; }
    QString period;
};

Answers answers;
benchpractice::NoLauncher launcher{QStringLiteral("lowriter")};

insurance::sudjelpac* window()
{
    static insurance::sudjelpac* w = nullptr;
    if (w) return w;
    benchpractice::use(benchpractice::folder(QStringLiteral("/tmp/pelko_bench_copay")), kPatients, kVisits);
    ui::setDialogs(&answers);
    ui::setLauncher(&launcher);
    insurance::installCoPaymentWindow();
    auto* main = ui::window<reception::prijem>();
    main->showWindow();
    w = ui::window<insurance::sudjelpac>();
    ui::openFrom(main, w);
    return w;
}

template <void (insurance::sudjelpac::*command)()>
void run(benchmark::State& state, const char* period)
{
    auto* w = window();
    answers.period = QString::fromLatin1(period);
    answers.shown = 0;
    for (auto _ : state) (w->*command)();
    if (answers.shown > 0) state.SkipWithError("a message was shown");
    state.counters["bytes"] = double(QFileInfo(QStringLiteral("Temp.rtx")).size());
}

void InspectorsReportMonth_layer(benchmark::State& state)
{
    run<&insurance::sudjelpac::przakont>(state, "05.2017");
}
// Raw SQLite: the month's visits (dates written "dd.mm.yy", each day looked up in
// the index on the visit date) with their patients and the co-payments of those days.
void InspectorsReportMonth_raw(benchmark::State& state)
{
    window();
    benchpractice::Raw r;
    std::string days;
    for (int d = 1; d <= 31; ++d) days += (d > 1 ? ",'" : "'") + std::to_string(100 + d).substr(1) + ".05.17'";
    const std::string sql =
        "SELECT v.Datum, v.Br, v.ID, v.Ime, v.Prezime, v.DatRodj, v.Oslobodjen, v.Dopunsko, p.OslobSudj, "
        "p.SifraOslob, p.Dopunsko, p.IskDopVrijediDo, s.Iznos FROM Pelko v "
        "JOIN Popis p ON p.ID = CAST(v.ID AS INTEGER) "
        "LEFT JOIN (SELECT IDPac, Datum, min(ID), Iznos FROM SudjelovanjePacijenata "
        "WHERE Iznos > 9 AND Datum >= '2017-05-01' AND Datum < '2017-06-01' GROUP BY IDPac, Datum) s "
        "ON s.IDPac = p.ID AND strftime('%d.%m.%y', s.Datum) = v.Datum "
        "WHERE v.Datum IN (" + days + ") AND coalesce(v.Privatni, 0) = 0 ORDER BY v.Datum, v.Br";
    qint64 rows = 0;
    for (auto _ : state) benchmark::DoNotOptimize(benchpractice::Raw::drain(r.st(sql), &rows));
    state.counters["rows"] = double(rows);
}
PELKO_TWIN(InspectorsReportMonth);

void MonthOverview_layer(benchmark::State& state) { run<&insurance::sudjelpac::prsudpomj>(state, "05.2017"); }
// Raw SQLite: the month's co-payments in order and their two sums.
void MonthOverview_raw(benchmark::State& state)
{
    window();
    benchpractice::Raw r;
    const std::string rows = "SELECT ID, Datum, Prezime, Ime, Iznos, DopOs FROM SudjelovanjePacijenata "
                             "WHERE Datum >= '2017-05-01' AND Datum < '2017-06-01' ORDER BY Datum, ID";
    const std::string sums = "SELECT sum(Iznos), sum(DopOs) FROM SudjelovanjePacijenata "
                             "WHERE Datum >= '2017-05-01' AND Datum < '2017-06-01'";
    for (auto _ : state) {
        benchmark::DoNotOptimize(benchpractice::Raw::drain(r.st(rows)));
        benchmark::DoNotOptimize(benchpractice::Raw::drain(r.st(sums)));
    }
}
PELKO_TWIN(MonthOverview);

void BM_DayOverview(benchmark::State& state) { run<&insurance::sudjelpac::prsudpodan>(state, "16.05.17"); }
BENCHMARK(BM_DayOverview)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) { return benchpractice::runWithWindows(argc, argv); }
