// Closing a visit with sixteen filled procedure lines, its dental encounter report
// included, on a synthetic practice (2,000 patients and 20,000 visits, or sixteen
// times both); and the day's message overview with a year of reports and answers in
// kovradb.mdb (40 a day, or sixteen times as many), beside raw SQLite reading the
// same rows.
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

const int kPatients = benchpractice::sized(2000);
const int kVisits = benchpractice::sized(20000);
const int kReportsADay = benchpractice::sized(40);
// Br of the visit row that gets the sixteen procedure lines and is closed.
constexpr qint64 kVisit = 1000;

// Kept at namespace scope because ui::setDialogs keeps the pointer after ensurePractice returns.
benchpractice::AnswerAtOnce answers;

void ensurePractice()
{
    if (!benchpractice::firstUse(QStringLiteral("/tmp/pelko_bench_close"), kPatients, kVisits)) return;
    ui::setDialogs(&answers);
    db::Database pelko("Pelko.mdb");
    // The patient of visit 1000 is given an MB and Spol.
    const qint64 patient = pelko.scalar("SELECT ID FROM Pelko WHERE Br = ?", {kVisit}).toInt();
    pelko.exec("UPDATE Popis SET MB = '204060802', Spol = 'Ž' WHERE ID = ?", {patient});
    QStringList sets;
    // The first two values fill Dg and Oslobodjen. Each line then adds four values in the same
    // order as its four fields in sets, and kVisit goes last for the WHERE. That makes 2 + 64 + 1
    // = 67 parameters.
    db::Params params{"K02.1", "55"};
    for (int k = 0; k < 16; ++k) {
        sets << reception::prijem::codeField(k) + " = ?" << reception::prijem::quantityField(k) + " = ?"
             << reception::prijem::diagnosisField(k) + " = ?" << reception::prijem::toothField(k) + " = ?";
        params.push_back(QStringLiteral("DM0%1").arg(10 + k));
        params.push_back("1");
        // Lines alternate between two diagnoses. Teeth cycle 11 to 18: k = 0 gives DM010 on tooth
        // 11, and k = 15 gives DM025 with K02.1 on tooth 18.
        params.push_back(k % 2 ? "K02.1" : "K04.0");
        params.push_back(QString::number(11 + k % 8));
    }
    params.push_back(kVisit);
    pelko.exec("UPDATE Pelko SET Dg = ?, Oslobodjen = ?, " + sets.join(", ") + " WHERE Br = ?", params);
    db::Database lista("Lista.mdb");
    // The diagnosis is inserted only when it is missing, so repeated runs do not add duplicates.
    if (lista.scalar("SELECT count(*) FROM MKBDijagnoze WHERE MKB = 'K02.1'").toInt() == 0)
        lista.exec("INSERT INTO MKBDijagnoze (MKB, Naziv) VALUES ('K02.1', 'Karijes dentina')");
}

void BM_CloseVisitWithReport(benchmark::State& state)
{
    ensurePractice();
    auto* w = ui::window<reception::prijem>();
    w->showWindow();
    // The window is moved to the prepared visit, and ucitpodpac is called once before timing.
    w->data()->setBookmark(kVisit);
    w->ucitpodpac();
    for (auto _ : state) {
        state.PauseTiming();
        // The flag is reset outside the timing so that every click closes the same visit again.
        w->data()->setValue(QStringLiteral("CezihKrajPregleda"), false);
        state.ResumeTiming();
        w->ctl<QPushButton>(QStringLiteral("Command2"))->click();
        // A checked Check2 is taken as the sign that the close went through.
        if (!w->ctl<QCheckBox>(QStringLiteral("Check2"))->isChecked()) state.SkipWithError("the visit did not close");
    }
}
BENCHMARK(BM_CloseVisitWithReport)->Unit(benchmark::kMillisecond);

// A year of dental encounter reports, each sent and answered (one in five refused).
void ensureMessages()
{
    ensurePractice();
    // The static flag skips the row count after the first call in a run.
    static bool ready = false;
    if (ready) return;
    db::Database k("kovradb.mdb");
    // At the default size this is 365 * 40 = 14600 answers. All three tables are rebuilt when the
    // count differs.
    if (k.scalar("SELECT count(*) FROM PrimljenePoruke").toInt() != 365 * kReportsADay) {
        db::Transaction tx(k);
        k.exec("DELETE FROM StomEncounterReport");
        k.exec("DELETE FROM PorukeZaSlanje");
        k.exec("DELETE FROM PrimljenePoruke");
        db::Statement report = k.prepare(
            "INSERT INTO StomEncounterReport (Id, DatumVrijemePosjeta, Prezime, Ime) VALUES (?, ?, ?, ?)");
        db::Statement sent = k.prepare("INSERT INTO PorukeZaSlanje (ID, TipPoruke, IdentifikatorPoruke, Verzija, "
                                       "RequestId) VALUES (?, 'StomIzvjesceOPosjetu_NMW', ?, 1, ?)");
        // The three statements are tied together by the shared id and by RequestId "REQ<id>".
        db::Statement answer = k.prepare("INSERT INTO PrimljenePoruke (RequestId, AckTypeCode, ReasonText) VALUES (?, ?, ?)");
        qint64 id = 5000000;
        const QDate first(2016, 3, 8);
        for (int day = 0; day < 365; ++day)
            for (int i = 0; i < kReportsADay; ++i, ++id) {
                // When scale() is 1, the 40 reports of a day fall ten minutes apart from 08:00 to
                // 14:30.
                const QDateTime when(first.addDays(day), QTime(8, 0).addSecs(i * 600 / benchpractice::scale()));
                const QString request = QStringLiteral("REQ%1").arg(id);
                report.reset();
                report.bindAll({id, when, QStringLiteral("PREZIME%1").arg(i), "IME"});
                report.step();
                sent.reset();
                // The queue ID is offset by 100000000 so that it lies apart from the report ids
                // starting at 5000000.
                sent.bindAll({id + 100000000, id, request});
                sent.step();
                answer.reset();
                // Every fifth report (i = 0, 5, 10, …, 8 of 40) is refused with reason E101. The
                // others are accepted with a null reason.
                answer.bindAll({request, i % 5 ? "Accepted" : "Error", i % 5 ? db::Value() : db::Value("E101")});
                answer.step();
            }
        tx.commit();
    }
    ready = true;
}

// The day's overview as it is read: its three sections' lines.
void DailyOverviewOfAYear_layer(benchmark::State& state)
{
    ensureMessages();
    size_t lines = 0;
    for (auto _ : state) {
        // The day read lies inside the 365 days written.
        const reception::DailyOverview o = reception::readDailyOverview(QDate(2017, 1, 16));
        lines = o.sections[0].size() + o.sections[1].size() + o.sections[2].size();
        // Only encounter reports are written here, so the third section must hold exactly one
        // day's reports.
        if (o.sections[2].size() != size_t(kReportsADay)) state.SkipWithError("not the day's reports");
    }
    state.counters["lines"] = double(lines);
}

// The day's overview read and shown in its box.
void BM_DailyOverviewShown(benchmark::State& state)
{
    ensureMessages();
    ui::RichTextView box;
    for (auto _ : state) {
        const reception::DailyOverview o = reception::readDailyOverview(QDate(2017, 1, 16));
        // The overview is read again each iteration, so the timing covers both reading and
        // showing.
        reception::showDailyOverview(&box, o);
    }
}
BENCHMARK(BM_DailyOverviewShown)->Unit(benchmark::kMillisecond);

// Raw SQLite: the day's prescriptions, referrals and encounter reports with the
// answers to them. The overview opens the message file and attaches the practice's
// file each time it is read, so the twin opens and attaches them too.
void DailyOverviewOfAYear_raw(benchmark::State& state)
{
    ensureMessages();
    // Prescriptions use a strict > ?1 and < ?2, reports use >= ?1 and < ?2, and referrals use only
    // ?1 beside a literal day.
    const char* const from = "2017-01-16 00:00:00";
    const char* const to = "2017-01-17 00:00:00";
    const std::string prescriptions =
        "SELECT ReceptHRV.DatumVrijemePropisivanja, ReceptHRV.PrezimePacijenta, ReceptHRV.ImePacijenta, "
        "Recepti.NazivLijeka, Recepti.Oblik, StatusPoruka.AckTypeCode, StatusPoruka.ReasonText "
        "FROM ReceptHRV JOIN ReceptHRVLijekovi ON ReceptHRV.Id = ReceptHRVLijekovi.IdReceptHRV "
        "JOIN Pelko.Recepti AS Recepti ON ReceptHRVLijekovi.SifraLijekaSupstance = Recepti.Sifra "
        "JOIN PorukeZaSlanje ON PorukeZaSlanje.IdentifikatorPoruke = ReceptHRV.Id "
        "JOIN StatusPoruka ON PorukeZaSlanje.RequestId = StatusPoruka.RequestId "
        "WHERE ReceptHRV.DatumVrijemePropisivanja > ?1 AND ReceptHRV.DatumVrijemePropisivanja < ?2 "
        "AND PorukeZaSlanje.TipPoruke IN ('ReceptHRV', 'ReceptHRV_NMW') "
        "ORDER BY ReceptHRV.DatumVrijemePropisivanja, ReceptHRVLijekovi.Id";
    const std::string referrals =
        "SELECT u.DatumIzdavanja, u.Prezime, u.Ime, u.Djelatnost, d.Djelatnost, p.NazivPostupka, s.AckTypeCode, "
        "s.ReasonText FROM SKZZIBOLUputnica u JOIN SKZZIBOLUputnicaPostupci p ON u.Id = p.IdentifikatorUputnice "
        "JOIN Pelko.Djelatnosti d ON u.Djelatnost = d.SifraDjelatnosti "
        "JOIN PorukeZaSlanje z ON z.IdentifikatorPoruke = u.Id JOIN StatusPoruka s ON z.RequestId = s.RequestId "
        "WHERE u.DatumIzdavanja IN ('2017-01-16', ?1) AND z.TipPoruke IN ('SKZZIBOLUputnica', 'SKZZIBOLUputnica_NMW') "
        "ORDER BY u.Id, p.ID";
    const std::string reports =
        "SELECT e.DatumVrijemePosjeta, e.Prezime, e.Ime, a.AckTypeCode, a.ReasonText FROM StomEncounterReport e "
        "JOIN PorukeZaSlanje z ON e.Id = z.IdentifikatorPoruke JOIN PrimljenePoruke a ON z.RequestId = a.RequestId "
        "WHERE z.TipPoruke IN ('StomIzvjesceOPosjetu', 'StomIzvjesceOPosjetu_NMW') "
        "AND e.DatumVrijemePosjeta >= ?1 AND e.DatumVrijemePosjeta < ?2 ORDER BY e.Id";
    qint64 lines = 0;
    for (auto _ : state) {
        benchpractice::Raw r("kovradb.mdb");
        // The attach makes the Pelko.Recepti and Pelko.Djelatnosti names in the queries
        // resolvable.
        sqlite3_exec(r.handle(), "ATTACH 'Pelko.mdb' AS Pelko", nullptr, nullptr, nullptr);
        // lines is reset on each pass, so the counter reports a single read of the day.
        lines = 0;
        for (const std::string* sql : {&prescriptions, &referrals, &reports}) {
            sqlite3_stmt* s = r.st(*sql);
            sqlite3_bind_text(s, 1, from, -1, SQLITE_STATIC);
            // The referral query uses only ?1, so its parameter count is 1 and the second bind is
            // left out.
            if (sqlite3_bind_parameter_count(s) > 1) sqlite3_bind_text(s, 2, to, -1, SQLITE_STATIC);
            qint64 n = 0;
            benchmark::DoNotOptimize(benchpractice::Raw::drain(s, &n));
            lines += n;
        }
    }
    state.counters["lines"] = double(lines);
}
PELKO_TWIN(DailyOverviewOfAYear);

}  // namespace

int main(int argc, char** argv) { return benchpractice::runWithWindows(argc, argv); }
