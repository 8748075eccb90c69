// The insurer's answer on a patient with 100,000 answers in the companion's
// database (a year and more of patient choices; 1.6 million with
// PELKO_BENCH_SIZE=large): reading today's answer for the
// display, and the register update on leaving the window.
#include "demo/synthpractice.h"

#include "app/allschemas.h"
#include "core/state/sharedstate.h"
#include "insurance/insurerinfo.h"
#include "platform/db/database.h"
#include "platform/schema/schema.h"

#include <QCoreApplication>
#include <QDir>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>
#include <sqlite3.h>

#include <stdexcept>

namespace {

// Every answer's date is counted back from this day (day 0 is today, day 399 the oldest), and the
// readers get the same day, so the answer dated today at 08:00 is the one they should find.
const QDate today(2026, 12, 12);

// 20,000 patients and 100,000 answers, or sixteen times both with
// PELKO_BENCH_SIZE=large (the display must cost the same on either).
int scale() { return qEnvironmentVariable("PELKO_BENCH_SIZE") == QLatin1String("large") ? 16 : 1; }

// A statement prepared once on the companion's database, stepped for each row.
class Insert {
public:
    // A failed prepare throws with SQLite's own message, so a wrong column name stops the fixture
    // before any row is stepped.
    Insert(sqlite3* db, const char* sql)
    {
        if (sqlite3_prepare_v2(db, sql, -1, &st_, nullptr) != SQLITE_OK) throw std::runtime_error(sqlite3_errmsg(db));
    }
    // The statements are declared after the database in the fixture, so they are finalized before
    // it is closed.
    ~Insert() { sqlite3_finalize(st_); }
    Insert& text(int i, const QByteArray& t)
    {
        // SQLITE_TRANSIENT has SQLite copy the bytes, so a temporary such as "IME" + number may be
        // freed before run().
        sqlite3_bind_text(st_, i, t.constData(), int(t.size()), SQLITE_TRANSIENT);
        return *this;
    }
    Insert& integer(int i, qint64 v)
    {
        sqlite3_bind_int64(st_, i, v);
        return *this;
    }
    void run()
    {
        // Anything but SQLITE_DONE throws, and reset runs only after a good step; the bindings
        // survive the reset, so the next row only rebinds what changes.
        if (sqlite3_step(st_) != SQLITE_DONE) throw std::runtime_error("insert");
        sqlite3_reset(st_);
    }

private:
    sqlite3_stmt* st_ = nullptr;
};

// Made once: the synthetic practice in a temporary folder, the companion's answers, and the first
// register patient matched to today's answer.
struct Practice {
    // Declared first so the folder exists before the constructor makes it the working directory.
    QTemporaryDir dir;
    qint64 patientId = 0;
    Practice()
    {
        // The databases below are opened by bare file names, so they land in the temporary folder.
        QDir::setCurrent(dir.path());
        synth::Options o;
        o.patients = 20000 * scale();
        o.visits = 0;
        synth::generate(o);
        db::Database kovra("kovradb.mdb");
        db::Transaction tx(kovra);
        Insert answer(kovra.handle(),
                      "INSERT INTO HZZO_O_InfoOPacijentu (DatumUpita, ImePacijenta, PrezimePacijenta, DatumRodjenja, "
                      "HrvatskiBranitelj, MBOsiguraneOsobe, OIB, BrojPoliceDopunsko, DopunskoOd, DopunskoDo) "
                      "VALUES (?,?,?,'1970-01-01',0,?,'12345678901','1234567','2026-01-01','2026-12-31')");
        Insert basic(kovra.handle(),
                     "INSERT INTO HZZO_O_InfoOPacijentuOsnovno (IdOdgovora, OsnovaOsiguranja, BrojOsiguraneOsobe, "
                     "SifraPodrucnogUreda, KategorijaOsiguranja) VALUES (?, '00100', '123/45678901', '123', 'AO')");
        Insert dentist(kovra.handle(), "INSERT INTO HZZO_O_InfoOPacijentuLijecnici (IdOdgovora, VrstaLijecnika, "
                                       "SifraLijecnika, SifraPodrucnogUreda) VALUES (?, 'DEN', '1234567', '500')");
        Insert doctor(kovra.handle(), "INSERT INTO HZZO_O_InfoOPacijentuLijecnici (IdOdgovora, VrstaLijecnika, "
                                      "SifraLijecnika) VALUES (?, 'GP', '7654321')");
        // The answers over 400 days, each with two basic rows and two doctors; the
        // names and numbers repeat as the patients come again.
        const int answers = 100000 * scale();
        // The 400 date strings are formatted once instead of once per answer.
        QByteArray day[400];
        for (int d = 0; d < 400; ++d)
            day[d] = QDateTime(today.addDays(-d), QTime(8, 0)).toString("yyyy-MM-dd HH:mm:ss").toUtf8();
        for (int i = 0; i < answers; ++i) {
            // With scale 1, i = 401 gives day[1] (yesterday), IME401, PREZIME401 and MBO
            // 100000401; names cycle every 5,000, surnames every 7,000 and MBOs every 20,000, so i
            // = 123 is an older answer for the same patient.
            answer.text(1, day[i % 400])
                .text(2, "IME" + QByteArray::number(i % (5000 * scale())))
                .text(3, "PREZIME" + QByteArray::number(i % (7000 * scale())))
                .text(4, QByteArray::number(100000000 + i % (20000 * scale())))
                .run();
            // The new answer's rowid is the IdOdgovora of its two basic rows and two doctor rows.
            const qint64 id = sqlite3_last_insert_rowid(kovra.handle());
            for (int b = 0; b < 2; ++b) basic.integer(1, id).run();
            dentist.integer(1, id).run();
            doctor.integer(1, id).run();
        }
        // Today's answer for the benchmark's patient.
        kovra.exec("INSERT INTO HZZO_O_InfoOPacijentu (DatumUpita, ImePacijenta, PrezimePacijenta, DatumRodjenja, "
                   "MBOsiguraneOsobe, BrojPoliceDopunsko, DopunskoOd, DopunskoDo) "
                   "VALUES (?, 'IME123', 'PREZIME123', '1970-01-01', '100000123', '1234567', '2026-01-01', '2026-12-31')",
                   {QDateTime(today, QTime(8, 0))});
        // A single commit covers every insert, including today's answer.
        tx.commit();
        db::Database pelko("Pelko.mdb");
        // The patient with the lowest ID becomes the one the update benchmark writes to.
        patientId = pelko.scalar("SELECT min(ID) FROM Popis").toInt();
        pelko.exec("UPDATE Popis SET MB = '100000123', Prezime = 'PREZIME123', Ime = 'IME123', "
                   "DatRodj = '1970-01-01' WHERE ID = ?",
                   {patientId});
        // The display reads the patient from shared state, where the birth date is dd.MM.yyyy
        // while the database keeps yyyy-MM-dd.
        auto& p = core::state().patientData;
        p[core::PatientData::Surname] = "PREZIME123";
        p[core::PatientData::FirstName] = "IME123";
        p[core::PatientData::BirthDate] = "01.01.1970";
        p[core::PatientData::Mbo] = "100000123";
    }
};

Practice& practice()
{
    // A function-local static is built on the first benchmark that calls it and lives, with its
    // folder, until exit.
    static Practice p;
    return p;
}

void BM_DisplayByMbo(benchmark::State& state)
{
    practice();
    for (auto _ : state) {
        const auto d = insurance::readInsurerInfo(core::state().patientData, today);
        // No answer shown means the fixture did not match, and the timing would be meaningless.
        if (!d.values.answerShown) state.SkipWithError("no answer shown");
        benchmark::DoNotOptimize(d.runs.size());
    }
}
BENCHMARK(BM_DisplayByMbo)->Unit(benchmark::kMillisecond);

void BM_DisplayByNames(benchmark::State& state)
{
    practice();
    // A copy, so the shared state keeps its MBO for the other benchmarks.
    core::PatientData p = core::state().patientData;
    p[core::PatientData::Mbo] = "";
    for (auto _ : state) {
        const auto d = insurance::readInsurerInfo(p, today);
        if (!d.values.answerShown) state.SkipWithError("no answer shown");
        benchmark::DoNotOptimize(d.runs.size());
    }
}
BENCHMARK(BM_DisplayByNames)->Unit(benchmark::kMillisecond);

void BM_NoAnswerLooksForTheRequest(benchmark::State& state)
{
    practice();
    core::PatientData p = core::state().patientData;
    // No answer has this MBO (they run from 100000000 up to 20,000 × scale more), so there is no
    // skip: the empty result is what is timed.
    p[core::PatientData::Mbo] = "999999999";
    for (auto _ : state) {
        const auto d = insurance::readInsurerInfo(p, today);
        benchmark::DoNotOptimize(d.runs.size());
    }
}
BENCHMARK(BM_NoAnswerLooksForTheRequest)->Unit(benchmark::kMillisecond);

void BM_UpdateOnLeaving(benchmark::State& state)
{
    Practice& pr = practice();
    // The values are read once outside the loop, so each iteration times only the register write.
    const auto values = insurance::readInsurerInfo(core::state().patientData, today).values;
    for (auto _ : state) {
        const bool written = insurance::updateRegisterFromInsurerInfo(pr.patientId, values, "1234567", today);
        if (!written) state.SkipWithError("not written");
    }
}
BENCHMARK(BM_UpdateOnLeaving)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    // The tables must be declared before any benchmark builds the practice and opens its
    // databases.
    app::declareAllTables();
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
