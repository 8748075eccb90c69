// The monthly insured-patient list of 20,000 persons against a register of 20,000
// patients: most are found (by MBO, by insured-person number or by name and birth
// date), some are new, some can only be listed for the user.
#include "benchpractice.h"

#include "core/companion/queue.h"
#include "platform/ui/launcher.h"
#include "portal/razmjenaportal.h"
#include "../tools/synthpractice/synthpractice.h"

#include "app/allschemas.h"
#include "platform/db/database.h"
#include "platform/codec.h"
#include "portal/insuredlist.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>

namespace {

QString field(const db::Value& v) { return v.toString().replace(':', ' '); }

// A synthetic practice of 20,000 patients in the current folder (kept as
// Pelko.mdb.orig) and the insurer's list for it.
QString makePracticeAndList()
{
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
    return lines.join("\r\n") + "\r\n";
}

void BM_ImportTwentyThousand(benchmark::State& state)
{
    QTemporaryDir dir;
    QDir::setCurrent(dir.path());
    const QString text = makePracticeAndList();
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

// No editor is opened for the report.
class UnzipOnly : public ui::DesktopLauncher {
public:
    QString findProgram(const QStringList&) override { return {}; }
    bool openDocument(const QString&) override { return true; }
};

// From the companion's reply to the end of the import: the zip copied into the
// program folder, its lists unpacked, kept under its stamped name, the list imported and the
// taken aids loaded, through the portal window.
void BM_DownloadFromReplyToImport(benchmark::State& state)
{
    QTemporaryDir dir;
    QDir::setCurrent(dir.path());
    const QString text = makePracticeAndList();
    QDir().mkdir("preuzeto");
    {
        // The companion's download folder.
        QFile settings("Postavke.ini");
        settings.open(QIODevice::WriteOnly);
        settings.write("[Kovra]\nMapaPreuzimanja=preuzeto\n");
    }
    {
        QFile list("pac112026.unl"), aids("karPom112026.unl");
        list.open(QIODevice::WriteOnly);
        list.write(codec::toWin1250(text));
        list.close();
        aids.open(QIODevice::WriteOnly);
        for (int i = 0; i < 5000; ++i) aids.write("a:b:c:d:e:KOS:IVO:1:2:01.02.2026:e:f:g:h:\r\n");
        aids.close();
        QProcess::execute("zip", {"-q", "lista202611.zip", "pac112026.unl", "karPom112026.unl"});
        QFile::remove("pac112026.unl");
        QFile::remove("karPom112026.unl");
    }
    benchpractice::AnswerAtOnce dialogs;
    ui::setDialogs(&dialogs);
    UnzipOnly launcher;
    ui::setLauncher(&launcher);
    auto* w = ui::window<portal::razmjenaportal>();
    const QString downloaded = QDir::current().filePath("preuzeto/lista202611.zip");
    {
        db::Database kovra(core::kovraDatabaseName);
        kovra.exec("INSERT INTO PorukeZaSlanje (ID, TipPoruke, IdentifikatorPoruke) VALUES (2, "
                   "'CWS_ListaPacijenataLastZip', 1)");
        kovra.exec("INSERT INTO CWS_O_ListaPacijenataLastZip (IdZahtjeva, Datoteka) VALUES (1, ?)", {downloaded});
    }
    for (auto _ : state) {
        state.PauseTiming();
        QFile::remove("Pelko.mdb");
        QFile::copy("Pelko.mdb.orig", "Pelko.mdb");
        QFile::remove(downloaded);
        QFile::copy("lista202611.zip", downloaded);
        for (const QString& f : QDir().entryList({"Dowpac*.zix"})) QFile::remove(f);
        w->portalRequestId = 1;
        state.ResumeTiming();
        w->provporlz();
    }
    if (QDir().entryList({"Dowpac*.zix"}).size() != 1) state.SkipWithError("the zip was not kept");
    db::Database aids("HZZOProtetika.mdb");
    state.counters["aids"] = double(aids.scalar("SELECT count(*) FROM HZZOProtetika").toInt());
    ui::destroyAllWindows();
    ui::setLauncher(nullptr);
    ui::setDialogs(nullptr);
}
BENCHMARK(BM_DownloadFromReplyToImport)->Unit(benchmark::kMillisecond)->Iterations(3);

}  // namespace

int main(int argc, char** argv)
{
    app::declareAllTables();
    return benchpractice::runWithWindows(argc, argv);
}
