// The co-payment files for the insurer on a synthetic practice of 20,000 patients
// and 200,000 visits, with a co-payment for every visit billed to the insurer: the
// month file (written and handed to the portal window) and a corrected file of 500
// IDs (typed one by one; no medium, no letter).
//
// The practice is made once in /tmp/pelko_bench_copay (or $PELKO_BENCH_PRACTICE).
#include "benchpractice.h"

#include "core/state/sharedstate.h"
#include "insurance/sudjelpac.h"
#include "platform/ui/launcher.h"
#include "platform/ui/registry.h"
#include "portal/handover.h"
#include "reception/prijem.h"

#include <QFileInfo>
#include <benchmark/benchmark.h>

namespace {

const int kPatients = benchpractice::sized(20000);
const int kVisits = benchpractice::sized(200000);

benchpractice::ListedAnswers answers;
benchpractice::NoLauncher launcher;
benchpractice::MemoryClipboard clipboard;

insurance::sudjelpac* window()
{
    static insurance::sudjelpac* w = nullptr;
    if (w) return w;
    benchpractice::use(benchpractice::folder(QStringLiteral("/tmp/pelko_bench_copay")), kPatients, kVisits);
    answers.cancelledQuestion = QStringLiteral("Želite li ispisati popratni dopis");
    ui::setDialogs(&answers);
    ui::setLauncher(&launcher);
    ui::setClipboard(&clipboard);
    insurance::installCoPaymentWindow();
    portal::installPortal();
    core::state().practiceData[13] = QStringLiteral("123456789");
    auto* main = ui::window<reception::prijem>();
    main->showWindow();
    w = ui::window<insurance::sudjelpac>();
    ui::openFrom(main, w);
    return w;
}

void MonthFile_layer(benchmark::State& state)
{
    auto* w = window();
    for (auto _ : state) {
        answers.inputs = {QStringLiteral("05.2017")};
        answers.next = 0;
        w->krerek();
    }
    state.counters["bytes"] = double(QFileInfo(QStringLiteral("Arhiva/HZZO/123456789005.PS17")).size());
}
// Raw SQLite: the month's rows in the file's order, each made the file's line by
// the database, written out in one piece.
void MonthFile_raw(benchmark::State& state)
{
    window();
    benchpractice::Raw r;
    const std::string sql =
        "SELECT ID || ':' || Datum || ':' || coalesce(MB, ' ') || ':' || coalesce(BrojKonvencije, ' ') || ':' || "
        "coalesce(SifraDZO, ' ') || ':' || coalesce(BrojIskDopOs, ' ') || ':' || Iznos || ':' || coalesce(DopOs, '') "
        "|| ':' || coalesce(Postupak, ' ') || ':' || coalesce(Autorizacija, ' ') || ':' FROM SudjelovanjePacijenata "
        "WHERE Datum >= '2017-05-01' AND Datum < '2017-06-01' ORDER BY Datum, ID";
    qint64 bytes = 0;
    for (auto _ : state) {
        QByteArray text;
        sqlite3_stmt* s = r.st(sql);
        while (sqlite3_step(s) == SQLITE_ROW) {
            text.append(reinterpret_cast<const char*>(sqlite3_column_text(s, 0)), sqlite3_column_bytes(s, 0));
            text.append("\r\n");
        }
        sqlite3_reset(s);
        QFile f(QStringLiteral("raw_month_file.tmp"));
        if (f.open(QIODevice::WriteOnly)) f.write(text);
        bytes = text.size();
    }
    state.counters["bytes"] = double(bytes);
}
PELKO_TWIN(MonthFile);

void BM_CorrectedFile500(benchmark::State& state)
{
    auto* w = window();
    QStringList ids;
    for (int i = 0; i < 500; ++i) ids << QString::number(100000 + i * 37);
    for (auto _ : state) {
        answers.inputs = ids;
        answers.next = 0;
        w->krfisprs();
    }
    state.counters["ids"] = double(ids.size());
}
BENCHMARK(BM_CorrectedFile500)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) { return benchpractice::runWithWindows(argc, argv); }
