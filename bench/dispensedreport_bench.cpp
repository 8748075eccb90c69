// The report of the pharmacies' dispensings over a year: 30,000 dispensings of
// 100,000 e-prescriptions of the practice (or sixteen times both), against a drug
// list of 5,000 rows, from the queries to the written Temp.rtf, beside raw SQLite
// joining the same rows.
#include "benchpractice.h"

#include "core/state/practicedata.h"
#include "core/viewers/tempreport.h"
#include "platform/db/database.h"
#include "prescriptions/dispensedreport.h"

#include <QDir>
#include <QFileInfo>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>

namespace {

const int kPrescriptions = benchpractice::sized(100000);
const int kDispensings = benchpractice::sized(30000);

void makePractice()
{
    benchpractice::temporaryPractice(200, [](db::Database&) {
        db::Database kovra("kovradb.mdb");
        db::Database lista("Lista.mdb");
        const QString n = QString::number(kPrescriptions), m = QString::number(kDispensings);
        // A recursive CTE counts 1..n. Each dispensing i points at prescription 'HR' followed by
        // i*3 in eight digits, so dispensing 1 finds HR00000003 and 30,000 dispensings reach
        // HR00090000, all within the 100,000 prescriptions. Dates cycle over 365 days, so i = 365
        // falls on 2023-01-01 again.
        kovra.execScript(
            QStringLiteral(
                "BEGIN;"
                "WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < %1) "
                "INSERT INTO ReceptHRV (Id, IdentifikatorRecepta, ImePacijenta, PrezimePacijenta, "
                "DatumRodjenjaPacijenta, "
                "Napomena, SifraDijagnoze, DatumVrijemePropisivanja) SELECT i, 'HR' || printf('%08d', i), 'IME' || (i "
                "% 97), "
                "'PREZIME' || (i % 389), '1980-05-07', 'napomena', 'K02.1', "
                "date('2023-01-01', '+' || (i % 365) || ' days') || ' 09:00:00' FROM n;"
                "WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < %2) "
                "INSERT INTO OReceptHRV (Id, IdentifikatorRecepta, VrijemeIzdavanjaLijeka, "
                "InformacijaOIzdavanjuLijeka, "
                "Napomena, SifraLjekarnika, ImeLjekarnika, PrezimeLjekarnika) SELECT i, 'HR' || printf('%08d', i * 3), "
                "date('2023-01-01', '+' || (i % 365) || ' days') || ' 10:15:00', 'Izdano', 'OK', 'L12', 'MARIJA', "
                "'KOVAČ' "
                "FROM n;"
                "INSERT INTO OReceptHRVLijekovi (IdOReceptHRV, SifraLijeka, NazivLijeka, Kolicina, NacinUpotrebe) "
                "SELECT Id, 'X' || printf('%09d', Id % 6000), 'LIJEK', 1 + Id % 3, '3x1' FROM OReceptHRV;"
                "COMMIT;")
                .arg(n, m));
        // The drug list holds codes X000000000 to X000004999. Dispensing lines use Id % 6000, so
        // an Id such as 5500 (X000005500) has no row in the list and so has no price.
        lista.execScript(
            "DELETE FROM Lista;"
            "WITH RECURSIVE n(i) AS (SELECT 0 UNION ALL SELECT i + 1 FROM n WHERE i < 4999) "
            "INSERT INTO Lista (Zasticeno_ime_lijeka, Sifra_ATK, CijenaPakiranja) "
            "SELECT 'LIJEK' || i, 'X' || printf('%09d', i), 10.5 + i % 7 FROM n;");
    });
}

void DispensedReportOfAYear_layer(benchmark::State& state)
{
    makePractice();
    db::Database kovra("kovradb.mdb");
    db::Database lista("Lista.mdb");
    // A default PracticeData is passed, with nothing loaded into it.
    core::PracticeData practice;
    qint64 count = 0;
    for (auto _ : state) {
        const prescriptions::DispensedReport r =
            prescriptions::buildDispensedReport(kovra, lista, QDate(2023, 1, 1), QDate(2023, 12, 31), practice);
        // The file is written inside the timed loop, so the measured time covers the queries
        // through to Temp.rtf.
        core::writeTempReportBytes("Temp.rtf", r.bytes);
        count = r.prescriptions;
        benchmark::DoNotOptimize(count);
    }
    state.counters["dispensings"] = double(count);
    state.counters["bytes"] = double(QFileInfo(QStringLiteral("Temp.rtf")).size());
}
// Raw SQLite: the period's dispensings in order, each with its prescription's
// patient, its drug line and the drug's price from the drug list; the three sums.
void DispensedReportOfAYear_raw(benchmark::State& state)
{
    makePractice();
    benchpractice::Raw r("kovradb.mdb");
    // The drug list is attached to the same connection so that one query can join across both
    // files.
    sqlite3_exec(r.handle(), "ATTACH 'Lista.mdb' AS l", nullptr, nullptr, nullptr);
    // The grouped subquery keeps one price row per code; with min(rowid), SQLite takes the bare
    // columns from the row with the lowest rowid.
    const std::string sql =
        "SELECT o.*, p.ImePacijenta, p.PrezimePacijenta, p.DatumRodjenjaPacijenta, p.Napomena, p.SifraDijagnoze, "
        "d.SifraLijeka, d.NazivLijeka, d.Kolicina, d.NacinUpotrebe, "
        "c.CijenaPakiranja "
        "FROM OReceptHRV o LEFT JOIN ReceptHRV p ON p.IdentifikatorRecepta = o.IdentifikatorRecepta "
        "LEFT JOIN OReceptHRVLijekovi d ON d.IdOReceptHRV = o.Id "
        "LEFT JOIN (SELECT Sifra_ATK, CijenaPakiranja, min(rowid) FROM l.Lista GROUP BY Sifra_ATK) c "
        "ON c.Sifra_ATK = d.SifraLijeka "
        "WHERE o.VrijemeIzdavanjaLijeka >= '2023-01-01' AND o.VrijemeIzdavanjaLijeka <= '2023-12-31 00:00:00' "
        "ORDER BY o.VrijemeIzdavanjaLijeka, o.rowid";
    qint64 rows = 0;
    for (auto _ : state) {
        sqlite3_stmt* s = r.st(sql);
        rows = 0;
        double packages = 0, amount = 0;
        while (sqlite3_step(s) == SQLITE_ROW) {
            ++rows;
            // Every column is fetched as text, so the raw side pays the same per-value conversion
            // as building the report's rows.
            for (int c = 0; c < sqlite3_column_count(s); ++c) benchmark::DoNotOptimize(sqlite3_column_text(s, c));
            // The last three columns are quantity, use and price. A missing price reads as 0.0, so
            // that line adds its packages but nothing to the amount.
            const int last = sqlite3_column_count(s) - 1;
            packages += sqlite3_column_double(s, last - 2);
            amount += sqlite3_column_double(s, last - 2) * sqlite3_column_double(s, last);
        }
        benchmark::DoNotOptimize(packages + amount);
    }
    // The row count from the final iteration is reported. Because of the LEFT JOINs, each
    // dispensing with one drug line counts as one row.
    state.counters["dispensings"] = double(rows);
}
PELKO_TWIN(DispensedReportOfAYear);

}  // namespace

int main(int argc, char** argv) { return benchpractice::runWithWindows(argc, argv); }
