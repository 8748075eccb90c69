// The report of the pharmacies' dispensings over a year: 30,000 dispensings of
// 100,000 e-prescriptions of the practice, against a drug list of 5,000 rows, from
// the queries to the written Temp.rtf.
#include "benchpractice.h"

#include "core/state/practicedata.h"
#include "core/viewers/tempreport.h"
#include "platform/db/database.h"
#include "prescriptions/dispensedreport.h"

#include <QDir>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>

namespace {

void BM_DispensedReportOverAYear(benchmark::State& state)
{
    QTemporaryDir dir;
    QDir::setCurrent(dir.path());
    app::declareAllTables();
    synth::Options o;
    o.patients = 200;
    o.visits = 0;
    synth::generate(o);
    db::Database kovra("kovradb.mdb");
    db::Database lista("Lista.mdb");
    kovra.execScript(
        "WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < 100000) "
        "INSERT INTO ReceptHRV (Id, IdentifikatorRecepta, ImePacijenta, PrezimePacijenta, DatumRodjenjaPacijenta, "
        "Napomena, SifraDijagnoze, DatumVrijemePropisivanja) SELECT i, 'HR' || printf('%08d', i), 'IME' || (i % 97), "
        "'PREZIME' || (i % 389), '1980-05-07', 'napomena', 'K02.1', "
        "date('2023-01-01', '+' || (i % 365) || ' days') || ' 09:00:00' FROM n;"
        "WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < 30000) "
        "INSERT INTO OReceptHRV (Id, IdentifikatorRecepta, VrijemeIzdavanjaLijeka, InformacijaOIzdavanjuLijeka, "
        "Napomena, SifraLjekarnika, ImeLjekarnika, PrezimeLjekarnika) SELECT i, 'HR' || printf('%08d', i * 3), "
        "date('2023-01-01', '+' || (i % 365) || ' days') || ' 10:15:00', 'Izdano', 'OK', 'L12', 'MARIJA', 'KOVAČ' "
        "FROM n;"
        "INSERT INTO OReceptHRVLijekovi (IdOReceptHRV, SifraLijeka, NazivLijeka, Kolicina, NacinUpotrebe) "
        "SELECT Id, 'X' || printf('%09d', Id % 6000), 'LIJEK', 1 + Id % 3, '3x1' FROM OReceptHRV;");
    lista.execScript("DELETE FROM Lista;"
                     "WITH RECURSIVE n(i) AS (SELECT 0 UNION ALL SELECT i + 1 FROM n WHERE i < 4999) "
                     "INSERT INTO Lista (Zasticeno_ime_lijeka, Sifra_ATK, CijenaPakiranja) "
                     "SELECT 'LIJEK' || i, 'X' || printf('%09d', i), 10.5 + i % 7 FROM n;");
    core::PracticeData practice;
    qint64 count = 0;
    for (auto _ : state) {
        const prescriptions::DispensedReport r =
            prescriptions::buildDispensedReport(kovra, lista, QDate(2023, 1, 1), QDate(2023, 12, 31), practice);
        core::writeTempReport("Temp.rtf", r.lines);
        count = r.prescriptions;
        benchmark::DoNotOptimize(count);
    }
    state.counters["dispensings"] = double(count);
}
BENCHMARK(BM_DispensedReportOverAYear)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) { return benchpractice::runWithWindows(argc, argv); }
