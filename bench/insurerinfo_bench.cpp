// The insurer's answer on a patient with 100,000 answers in the companion's
// database (a year and more of patient choices): reading today's answer for the
// display, and the register update on leaving the window.
#include "../tools/synthpractice/synthpractice.h"

#include "app/allschemas.h"
#include "core/state/sharedstate.h"
#include "insurance/insurerinfo.h"
#include "platform/db/database.h"
#include "platform/schema/schema.h"

#include <QCoreApplication>
#include <QDir>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>

namespace {

const QDate today(2026, 12, 12);

struct Practice {
    QTemporaryDir dir;
    qint64 patientId = 0;
    Practice()
    {
        QDir::setCurrent(dir.path());
        synth::Options o;
        o.patients = 20000;
        o.visits = 0;
        synth::generate(o);
        db::Database kovra("kovradb.mdb");
        db::Transaction tx(kovra);
        // 100,000 answers over 400 days, each with two basic rows and two doctors.
        for (int i = 0; i < 100000; ++i) {
            kovra.exec("INSERT INTO HZZO_O_InfoOPacijentu (DatumUpita, ImePacijenta, PrezimePacijenta, DatumRodjenja, "
                       "HrvatskiBranitelj, MBOsiguraneOsobe, OIB, BrojPoliceDopunsko, DopunskoOd, DopunskoDo) "
                       "VALUES (?,?,?,?,0,?,?,?,?,?)",
                       {QDateTime(today.addDays(-(i % 400)), QTime(8, 0)), QString("IME%1").arg(i % 5000),
                        QString("PREZIME%1").arg(i % 7000), "1970-01-01", QString::number(100000000 + i % 20000),
                        "12345678901", "1234567", "2026-01-01", "2026-12-31"});
            const qint64 id = kovra.lastInsertRowId();
            for (int b = 0; b < 2; ++b)
                kovra.exec("INSERT INTO HZZO_O_InfoOPacijentuOsnovno (IdOdgovora, OsnovaOsiguranja, BrojOsiguraneOsobe, "
                           "SifraPodrucnogUreda, KategorijaOsiguranja) VALUES (?, '00100', '123/45678901', '123', 'AO')",
                           {id});
            kovra.exec("INSERT INTO HZZO_O_InfoOPacijentuLijecnici (IdOdgovora, VrstaLijecnika, SifraLijecnika, "
                       "SifraPodrucnogUreda) VALUES (?, 'DEN', '1234567', '500')",
                       {id});
            kovra.exec("INSERT INTO HZZO_O_InfoOPacijentuLijecnici (IdOdgovora, VrstaLijecnika, SifraLijecnika) "
                       "VALUES (?, 'GP', '7654321')",
                       {id});
        }
        // Today's answer for the benchmark's patient.
        kovra.exec("INSERT INTO HZZO_O_InfoOPacijentu (DatumUpita, ImePacijenta, PrezimePacijenta, DatumRodjenja, "
                   "MBOsiguraneOsobe, BrojPoliceDopunsko, DopunskoOd, DopunskoDo) "
                   "VALUES (?, 'IME123', 'PREZIME123', '1970-01-01', '100000123', '1234567', '2026-01-01', '2026-12-31')",
                   {QDateTime(today, QTime(8, 0))});
        tx.commit();
        db::Database pelko("Pelko.mdb");
        patientId = pelko.scalar("SELECT min(ID) FROM Popis").toInt();
        pelko.exec("UPDATE Popis SET MB = '100000123', Prezime = 'PREZIME123', Ime = 'IME123', "
                   "DatRodj = '1970-01-01' WHERE ID = ?",
                   {patientId});
        auto& p = core::state().patientData;
        p[core::PatientData::Surname] = "PREZIME123";
        p[core::PatientData::FirstName] = "IME123";
        p[core::PatientData::BirthDate] = "01.01.1970";
        p[core::PatientData::Mbo] = "100000123";
    }
};

Practice& practice()
{
    static Practice p;
    return p;
}

void BM_DisplayByMbo(benchmark::State& state)
{
    practice();
    for (auto _ : state) {
        const auto d = insurance::readInsurerInfo(core::state().patientData, today);
        if (!d.values.answerShown) state.SkipWithError("no answer shown");
        benchmark::DoNotOptimize(d.runs.size());
    }
}
BENCHMARK(BM_DisplayByMbo)->Unit(benchmark::kMillisecond);

void BM_DisplayByNames(benchmark::State& state)
{
    practice();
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
    app::declareAllTables();
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
