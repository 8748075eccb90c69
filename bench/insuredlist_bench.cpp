// The monthly insured-patient list of 20,000 persons against a register of 20,000
// patients (sixteen times as many of both with PELKO_BENCH_SIZE=large): most are
// found (by MBO, by insured-person number or by name and birth date), some are new,
// some can only be listed for the user. The import has a raw twin: the same lines
// matched in hash maps over one read of the register, the same rows written through
// prepared statements.
#include "benchpractice.h"

#include "core/companion/queue.h"
#include "platform/ui/launcher.h"
#include "portal/razmjenaportal.h"
#include "demo/synthpractice.h"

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

#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

namespace {

// List fields are separated by ':', so a colon inside a value becomes a space; "A:B" becomes "A
// B".
QString field(const db::Value& v) { return v.toString().replace(':', ' '); }

// A synthetic practice of 20,000 patients in the current folder (kept as
// Pelko.mdb.orig) and the insurer's list for it.
QString makePracticeAndList()
{
    // Only patients are generated, with no visits.
    synth::Options o;
    o.patients = benchpractice::sized(20000);
    o.visits = 0;
    synth::generate(o);
    // The untouched register is kept as Pelko.mdb.orig, so every run can start from it.
    QFile::copy("Pelko.mdb", "Pelko.mdb.orig");
    // The rows are read in ID order, so line i belongs to the i-th patient.
    const auto rows =
        db::Database("Pelko.mdb").rows("SELECT Prezime, Ime, DatRodj, MB, BrojOsigOsobe FROM Popis ORDER BY ID");
    QStringList lines;
    for (int i = 0; i < int(rows.size()); ++i) {
        const auto& r = rows[size_t(i)];
        const QDate born = r[2].toDate();
        QString surname = field(r[0]), first = field(r[1]), mbo = field(r[3]);
        QString number = field(r[4]);
        // i = 40 becomes NOVI40 with MBO 900000040 and an all-zero number, which matches nobody.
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
        // 23 fields, joined with ':' and a trailing ':', so the raw twin's split yields exactly
        // 23. Fields 14, 17, 18, 21 and 22 stay empty.
        QStringList f(23);
        // The line number is padded to nine digits: 42 gives "000000042".
        f[0] = QString("%1").arg(i, 9, 10, QChar('0'));
        f[1] = first;
        f[2] = surname;
        // A missing or invalid birth date becomes 01.01.1970.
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
        // The eleven-digit number is split: its first three digits go in field 16 and its last
        // eight in field 15. The raw twin joins them back as f[16] + f[15].
        f[15] = number.right(8);
        f[16] = number.left(3);
        // Every fourth line also carries 1234567 and 31.12.2027 in fields 19 and 20.
        f[19] = i % 4 == 0 ? "1234567" : "";
        f[20] = i % 4 == 0 ? "31.12.2027" : "";
        lines << f.join(':') + ':';
    }
    // Lines are separated by CRLF, and the text ends with one.
    return lines.join("\r\n") + "\r\n";
}

// The practice and its list, made once for both twins.
const QString& importFolderAndList()
{
    // The folder lives for the whole process. The current folder is set again on every call
    // because BM_DownloadFromReplyToImport moves it elsewhere, and freshRegister uses relative
    // names.
    static QTemporaryDir dir;
    static QString text;
    QDir::setCurrent(dir.path());
    // The practice and the list are made only on the first call.
    if (text.isEmpty()) text = makePracticeAndList();
    return text;
}

void freshRegister()
{
    QFile::remove("Pelko.mdb");
    QFile::copy("Pelko.mdb.orig", "Pelko.mdb");
}

// Only the import is timed. The counters come from the last of the three runs.
void Import_layer(benchmark::State& state)
{
    const QString& text = importFolderAndList();
    portal::InsuredListResult r;
    for (auto _ : state) {
        state.PauseTiming();
        freshRegister();
        state.ResumeTiming();
        r = portal::importInsuredRecords(text);
    }
    state.counters["lines"] = r.records;
    state.counters["updated"] = r.updated;
    state.counters["added"] = r.added;
    state.counters["listed"] = double(r.checkList.size());
}

// The raw twin: the register read once into hash maps by MBO, insured-person number
// and names; each line found by the same three keys (the birth date checked with the
// names), its row updated, a new person inserted, a namesake under swapped names
// listed.
void Import_raw(benchmark::State& state)
{
    const QString& text = importFolderAndList();
    int lines = 0, updated = 0, added = 0, listed = 0;
    for (auto _ : state) {
        state.PauseTiming();
        freshRegister();
        state.ResumeTiming();
        lines = updated = added = listed = 0;
        const std::string all = text.toStdString();
        benchpractice::Raw raw;
        // A negative cache_size is counted in KiB, so this gives 256 MiB. BEGIN holds the whole
        // import in one transaction, committed at the end.
        sqlite3_exec(raw.handle(), "PRAGMA cache_size = -262144; BEGIN", nullptr, nullptr, nullptr);
        // Clears the flag on every row that is not 0, NULL included; each matched row gets it set
        // back to 1 by the update.
        sqlite3_exec(raw.handle(), "UPDATE Popis SET Neprijeporan = 0 WHERE Neprijeporan <> 0 OR Neprijeporan IS NULL",
                     nullptr, nullptr, nullptr);
        std::vector<sqlite3_int64> ids;
        // The maps hold positions in ids, not row ids. A key shared by several rows keeps all of
        // them, and the lookups take the first.
        std::unordered_map<std::string, std::vector<int>> byMb, byNumber, byName, byNameBorn;
        auto text = [](sqlite3_stmt* s, int c) {
            const auto* p = reinterpret_cast<const char*>(sqlite3_column_text(s, c));
            return p ? std::string(p, size_t(sqlite3_column_bytes(s, c))) : std::string();
        };
        sqlite3_stmt* read = raw.st("SELECT ID, Prezime, Ime, MB, BrojOsigOsobe, DatRodj FROM Popis");
        while (sqlite3_step(read) == SQLITE_ROW) {
            const int i = int(ids.size());
            ids.push_back(sqlite3_column_int64(read, 0));
            if (const std::string mb = text(read, 3); !mb.empty()) byMb[mb].push_back(i);
            if (const std::string n = text(read, 4); !n.empty()) byNumber[n].push_back(i);
            // The 0x1f separator keeps "AB" + "C" apart from "A" + "BC".
            const std::string names = text(read, 1) + '\x1f' + text(read, 2);
            byName[names].push_back(i);
            byNameBorn[names + '\x1f' + text(read, 5)].push_back(i);
        }
        sqlite3_reset(read);
        sqlite3_stmt* update = raw.st(
            "UPDATE Popis SET Neprijeporan = 1, DatRodj = ?, MB = ?, BrojOsigOsobe = ?, SifraIspostave = ?, "
            "KatOsig = ?, OsnovaOsiguranja = ?, Nositelj = ?, Ulica = ?, Grad = ?, Posta = ? WHERE ID = ?");
        sqlite3_stmt* insert = raw.st(
            "INSERT INTO Popis (Prezime, Ime, Neprijeporan, DatRodj, MB, Spol, BrojOsigOsobe, SifraIspostave, KatOsig, "
            "OsnovaOsiguranja, Nositelj, Ulica, Grad, Posta) VALUES (?, ?, 1, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)");
        auto bind = [](sqlite3_stmt* s, int i, std::string_view v) {
            sqlite3_bind_text(s, i, v.data(), int(v.size()), SQLITE_TRANSIENT);
        };
        size_t at = 0;
        std::vector<std::string_view> f;
        // at moves past the CRLF each time; a last piece without CRLF runs to the end of the text.
        while (at < all.size()) {
            size_t end = all.find("\r\n", at);
            if (end == std::string::npos) end = all.size();
            const std::string_view line(all.data() + at, end - at);
            at = end + 2;
            ++lines;
            f.clear();
            // Only text followed by ':' becomes a field, so the empty piece after the trailing ':'
            // is dropped.
            for (size_t p = 0;;) {
                const size_t c = line.find(':', p);
                if (c == std::string_view::npos) break;
                f.push_back(line.substr(p, c - p));
                p = c + 1;
            }
            // A short line counts in lines but is neither matched nor written.
            if (f.size() < 23) continue;
            // born turns the line's dd.mm.yyyy into yyyy-mm-dd: 31.12.1980 becomes 1980-12-31.
            const std::string mb(f[4]), number = std::string(f[16]) + std::string(f[15]);
            // dd.mm.yyyy as the register keeps it
            const std::string born = std::string(f[3].substr(6, 4)) + '-' + std::string(f[3].substr(3, 2)) + '-' +
                                     std::string(f[3].substr(0, 2));
            int found = -1;
            // The keys are tried in this order: MBO, then the insured-person number, then names
            // with birth date. The all-zero number is not looked up, since many lines share it.
            if (auto m = byMb.find(mb); m != byMb.end()) found = m->second.front();
            if (found < 0 && number != "00000000000")
                if (auto m = byNumber.find(number); m != byNumber.end()) found = m->second.front();
            const std::string names = std::string(f[2]) + '\x1f' + std::string(f[1]);
            if (found < 0)
                if (auto m = byNameBorn.find(names + '\x1f' + born); m != byNameBorn.end()) found = m->second.front();
            // The street and the house number are joined with a space.
            const std::string street = std::string(f[10]) + ' ' + std::string(f[11]);
            if (found >= 0) {
                sqlite3_reset(update);
                bind(update, 1, born);
                bind(update, 2, mb);
                bind(update, 3, number);
                bind(update, 4, f[7]);
                bind(update, 5, f[8]);
                // Only the last three characters are kept: "00100" becomes "100". A shorter value
                // is kept whole.
                bind(update, 6, f[9].substr(f[9].size() > 3 ? f[9].size() - 3 : 0));
                bind(update, 7, f[6]);
                bind(update, 8, street);
                bind(update, 9, f[13]);
                bind(update, 10, f[12]);
                sqlite3_bind_int64(update, 11, ids[size_t(found)]);
                sqlite3_step(update);
                ++updated;
                continue;
            }
            // Reached only when no key matched. The names are tried in both orders, so a line with
            // swapped names is listed instead of inserted.
            if (byName.count(names) ||
                byName.count(std::string(f[1]) + '\x1f' + std::string(f[2]))) {
                ++listed;
                continue;
            }
            sqlite3_reset(insert);
            bind(insert, 1, f[2]);
            bind(insert, 2, f[1]);
            bind(insert, 3, born);
            bind(insert, 4, mb);
            bind(insert, 5, f[5]);
            bind(insert, 6, number);
            bind(insert, 7, f[7]);
            bind(insert, 8, f[8]);
            bind(insert, 9, f[9].substr(f[9].size() > 3 ? f[9].size() - 3 : 0));
            bind(insert, 10, f[6]);
            bind(insert, 11, street);
            bind(insert, 12, f[13]);
            bind(insert, 13, f[12]);
            sqlite3_step(insert);
            // The new person is indexed by names, and by names with birth date, so a later line
            // for the same person updates the row instead of inserting it again.
            const int i = int(ids.size());
            ids.push_back(sqlite3_last_insert_rowid(raw.handle()));
            byName[names].push_back(i);
            byNameBorn[names + '\x1f' + born].push_back(i);
            ++added;
        }
        sqlite3_reset(update);
        sqlite3_reset(insert);
        sqlite3_exec(raw.handle(), "COMMIT", nullptr, nullptr, nullptr);
    }
    state.counters["lines"] = lines;
    state.counters["updated"] = updated;
    state.counters["added"] = added;
    state.counters["listed"] = listed;
}
// Three iterations each, every one starting from the restored register.
BENCHMARK(Import_layer)->Name("Import/layer")->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(Import_raw)->Name("Import/raw")->Unit(benchmark::kMillisecond)->Iterations(3);

// No editor is opened for the report.
class UnzipOnly : public ui::DesktopLauncher {
public:
    // No program is found for the report, and opening a document reports success without opening
    // anything.
    QString findProgram(const QStringList&) override { return {}; }
    bool openDocument(const QString&) override { return true; }
};

// From the companion's reply to the end of the import: the zip copied into the
// program folder, its lists unpacked, kept under its stamped name, the list imported and the
// taken aids loaded, through the portal window.
void BM_DownloadFromReplyToImport(benchmark::State& state)
{
    // The benchmark works in its own temporary folder, with a fresh practice and list;
    // Postavke.ini points the companion's download folder at preuzeto.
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
        // The list is written in Windows-1250 and the aids file gets 5,000 lines. Both are zipped
        // with the external zip program and then removed, leaving only the zip.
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
        // The queued message (ID 2) and its reply (IdZahtjeva 1) name the downloaded zip.
        // portalRequestId is set to 1 in every run to match them.
        kovra.exec("INSERT INTO PorukeZaSlanje (ID, TipPoruke, IdentifikatorPoruke) VALUES (2, "
                   "'CWS_ListaPacijenataLastZip', 1)");
        kovra.exec("INSERT INTO CWS_O_ListaPacijenataLastZip (IdZahtjeva, Datoteka) VALUES (1, ?)", {downloaded});
    }
    for (auto _ : state) {
        // Each run starts from the original register and a new copy of the zip in the download
        // folder, with no kept Dowpac*.zix left from the previous run.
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
    // The zip must have been kept under exactly one Dowpac*.zix name.
    if (QDir().entryList({"Dowpac*.zix"}).size() != 1) state.SkipWithError("the zip was not kept");
    db::Database aids("HZZOProtetika.mdb");
    state.counters["aids"] = double(aids.scalar("SELECT count(*) FROM HZZOProtetika").toInt());
    // The windows, the launcher and the dialogs are torn down, so later benchmarks start without
    // them.
    ui::destroyAllWindows();
    ui::setLauncher(nullptr);
    ui::setDialogs(nullptr);
}
BENCHMARK(BM_DownloadFromReplyToImport)->Unit(benchmark::kMillisecond)->Iterations(3);

}  // namespace

int main(int argc, char** argv)
{
    // The tables are declared before any benchmark opens a database.
    app::declareAllTables();
    return benchpractice::runWithWindows(argc, argv);
}
