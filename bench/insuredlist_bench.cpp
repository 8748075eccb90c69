// The monthly insured-patient list of 20,000 persons against a register of 20,000
// patients: most are found (by MBO, by insured-person number or by name and birth
// date), some are new, some can only be listed for the user.
#include "../tools/synthpractice/synthpractice.h"

#include "app/allschemas.h"
#include "platform/db/database.h"
#include "portal/insuredlist.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>

namespace {

QString field(const db::Value& v) { return v.toString().replace(':', ' '); }

void BM_ImportTwentyThousand(benchmark::State& state)
{
    QTemporaryDir dir;
    QDir::setCurrent(dir.path());
    synth::Options o;
    o.patients = 20000;
    o.visits = 0;
    synth::generate(o);
    QFile::copy("Pelko.mdb", "Pelko.mdb.orig");
    const auto rows =
        db::Database("Pelko.mdb").rows("SELECT Prezime, Ime, DatRodj, MB, BrojOsigOsobe FROM Popis ORDER BY ID");
    QStringList lines;
    for (int i = 0; i < int(rows.size()); ++i) {
        const auto& r = rows[size_t(i)];
        const QDate born = r[2].toDate();
        QString surname = field(r[0]), first = field(r[1]), mbo = field(r[3]);
        QString number = field(r[4]);
        if (i % 20 == 0) {  // a new person
            surname = QString("NOVI%1").arg(i);
            mbo = QString::number(900000000 + i);
            number = "00000000000";
        } else if (i % 20 == 1) {  // names swapped, nothing else agrees: listed
            std::swap(surname, first);
            mbo = QString::number(800000000 + i);
            number = "00000000000";
        } else if (i % 3 == 0) {  // found by name and birth date only
            mbo = QString::number(700000000 + i);
            number = "00000000000";
        }
        QStringList f(23);
        f[0] = QString("%1").arg(i, 9, 10, QChar('0'));
        f[1] = first;
        f[2] = surname;
        f[3] = born.isValid() ? born.toString("dd.MM.yyyy") : "01.01.1970";
        f[4] = mbo;
        f[5] = "M";
        f[6] = "N";
        f[7] = "123";
        f[8] = "AO";
        f[9] = "00100";
        f[10] = "ULICA";
        f[11] = "1";
        f[12] = "10000";
        f[13] = "ZAGREB";
        f[15] = number.right(8);
        f[16] = number.left(3);
        f[19] = i % 4 == 0 ? "1234567" : "";
        f[20] = i % 4 == 0 ? "31.12.2027" : "";
        lines << f.join(':') + ':';
    }
    const QString text = lines.join("\r\n") + "\r\n";
    portal::InsuredListResult r;
    for (auto _ : state) {
        state.PauseTiming();
        QFile::remove("Pelko.mdb");
        QFile::copy("Pelko.mdb.orig", "Pelko.mdb");
        state.ResumeTiming();
        r = portal::importInsuredRecords(text);
    }
    state.counters["updated"] = r.updated;
    state.counters["added"] = r.added;
    state.counters["listed"] = double(r.checkList.size());
}
BENCHMARK(BM_ImportTwentyThousand)->Unit(benchmark::kMillisecond)->Iterations(3);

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
