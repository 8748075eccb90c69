// The registers' period report on a practice with 20 registers and 10,000 entries
// spread over three years (or sixteen times the entries and the patients): the
// report of every register over one year, beside raw SQLite reading the same rows.
#include "benchpractice.h"

#include "platform/db/database.h"
#include "platform/format.h"
#include "procedures/registers.h"

#include <QDir>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>

namespace {

const int kPatients = benchpractice::sized(20000);
const int kEntries = benchpractice::sized(10000);

db::Database& practice()
{
    return benchpractice::temporaryPractice(kPatients, [](db::Database& d) {
        db::Transaction tx(d);
        for (int r = 1; r <= 20; ++r)
            d.exec("INSERT INTO Evidencije (Naziv) VALUES (?)", {QString("Evidencija %1").arg(r)});
        const QDate first(2022, 1, 1);
        db::Statement ins =
            d.prepare(QStringLiteral("INSERT INTO Evid (Sfp, Datum, IDEvid, Napomena, Oznaka) VALUES (?, ?, ?, ?, 0)"));
        for (int i = 0; i < kEntries; ++i) {
            ins.reset();
            ins.bindAll({1 + int((qint64(i) * 7919) % kPatients), fmt::isoDate(first.addDays((i * 37) % 1095)),
                         1 + i % 20, i % 3 ? QString() : QString("napomena %1").arg(i)});
            ins.step();
        }
        tx.commit();
    });
}

void RegistersReportOfAYear_layer(benchmark::State& state)
{
    db::Database& d = practice();
    const auto all = procedures::registers(d);
    qsizetype lines = 0;
    for (auto _ : state) {
        const QStringList report = procedures::registersReport(d, all, QDate(2023, 1, 1), QDate(2023, 12, 31));
        lines = report.size();
        benchmark::DoNotOptimize(lines);
    }
    state.counters["lines"] = double(lines);
}
// Raw SQLite: each register's entries of the year with their patients, in order.
void RegistersReportOfAYear_raw(benchmark::State& state)
{
    practice();
    benchpractice::Raw r;
    const std::string sql =
        "SELECT Evid.Datum, Popis.Prezime, Popis.Ime, Popis.DatRodj, Evid.Napomena FROM Evid JOIN Popis ON "
        "Evid.Sfp = Popis.ID WHERE Evid.IDEvid = ? AND Evid.Datum >= '2023-01-01' AND Evid.Datum <= '2023-12-31' "
        "ORDER BY Evid.Datum, Evid.ID";
    qint64 rows = 0;
    for (auto _ : state) {
        rows = 0;
        for (int reg = 1; reg <= 20; ++reg) {
            sqlite3_stmt* s = r.st(sql);
            sqlite3_bind_int(s, 1, reg);
            qint64 n = 0;
            benchmark::DoNotOptimize(benchpractice::Raw::drain(s, &n));
            rows += n;
        }
    }
    state.counters["rows"] = double(rows);
}
PELKO_TWIN(RegistersReportOfAYear);

}  // namespace

int main(int argc, char** argv) { return benchpractice::runWithWindows(argc, argv); }
