// The answers to e-referrals, each beside raw SQLite doing the same work:
// - the list of today's sent e-referrals of a patient (page "Pregled poruka"), rebuilt
//   while kovradb.mdb holds 100,000 e-referrals (1.6 million with
//   PELKO_BENCH_SIZE=large), each with two procedures, its queue row and an
//   acknowledgement, and the patient has six e-referrals of today;
// - the list of all finding files over a folder of 5,000 files (80,000), with as
//   many findings.
//
// The folder is made once in /tmp/pelko_bench_erefans (or $PELKO_BENCH_PRACTICE).
#include "benchpractice.h"

#include "core/state/sharedstate.h"
#include "platform/clock.h"
#include "platform/db/database.h"
#include "platform/ui/linklabel.h"
#include "platform/ui/registry.h"
#include "referrals/skznalaz.h"
#include "referrals/skzuputn.h"

#include <QDir>
#include <QFile>
#include <QLineEdit>
#include <QListWidget>
#include <QTabWidget>

#include <dirent.h>
#include <sys/stat.h>

#include <algorithm>
#include <ctime>
#include <unordered_map>

namespace {

// Sets up kovradb.mdb and a folder of finding PDFs once through ensureData, then times two views
// of the referral windows against raw equivalents. ensureData rebuilds the tables only when the
// referral count or the patient's count of today's referrals is off, and writes files only when
// too few exist. It then installs silent dialogs, the current patient and the referral windows, so
// every benchmark calls it first. The sent-referrals pair both expect the patient's six referrals
// of today. The file-list pair runs with argument 1 and 2, and with 2 the raw twin sorts by
// patient instead of by the name's digits.
const int kReferrals = benchpractice::sized(100000);
const int kFiles = benchpractice::sized(5000);
const int kPatients = benchpractice::sized(20000);
// mboOf yields 100000000 up to 100000000 + kPatients − 1, which stays below this value at both
// sizes, so only the six rows below carry it.
const QString patientMbo = QStringLiteral("123456782");

// For example, i = 20001 with 20,000 patients gives 100000001.
QString mboOf(int i) { return QString::number(100000000 + i % kPatients); }

void ensureData()
{
    // The static flag makes later calls return at once within the process.
    static bool ready = false;
    if (ready) return;
    benchpractice::useEmpty(benchpractice::folder(QStringLiteral("/tmp/pelko_bench_erefans")));
    const QDate today = QDate::currentDate();
    db::Database kovradb("kovradb.mdb");
    // Either a wrong total or anything but six of today's rows for the patient clears and refills
    // all seven tables.
    if (kovradb.scalar("SELECT count(*) FROM SKZZIBOLUputnica2").toInt() != kReferrals ||
        kovradb.scalar("SELECT count(*) FROM SKZZIBOLUputnica2 WHERE IdentifikacijskiBroj = ? AND DatumIzdavanja > ?",
                       {patientMbo, db::Value(QDateTime(today, QTime(0, 0)))})
                .toInt() != 6) {
        // The deletes and every insert run in one transaction, so the rebuild is committed whole.
        db::Transaction tx(kovradb);
        kovradb.execScript("DELETE FROM SKZZIBOLUputnica2; DELETE FROM SKZZIBOLUputnica2Postupci; "
                           "DELETE FROM PorukeZaSlanje; DELETE FROM StatusPoruka; DELETE FROM Storno; "
                           "DELETE FROM OStorno; DELETE FROM OSKZZIBOLUputnica2;");
        db::Statement referral(kovradb,
                               "INSERT INTO SKZZIBOLUputnica2 (Id, IdentifikatorUputnice, VrstaUputnice, DatumIzdavanja, "
                               "MedicinskaDjelatnostUpucivanja, TipIdentifikatora, IdentifikacijskiBroj) "
                               "VALUES (?, ?, 'C1', ?, ?, 'MBOsiguraneOsobe', ?)");
        db::Statement procedure(kovradb, "INSERT INTO SKZZIBOLUputnica2Postupci VALUES (?, ?, ?, ?, ?)");
        db::Statement queue(kovradb, "INSERT INTO PorukeZaSlanje (ID, TipPoruke, IdentifikatorPoruke, Verzija, RequestId) "
                                     "VALUES (?, 'SKZZIBOLUputnica2_NMW', ?, 1, ?)");
        db::Statement ack(kovradb, "INSERT INTO StatusPoruka (RequestId, AckTypeCode, ReasonText) VALUES (?, ?, ?)");
        db::Statement storno(kovradb, "INSERT INTO Storno (Id, IdentifikatorPoruke) VALUES (?, ?)");
        db::Statement ostorno(kovradb, "INSERT INTO OStorno (IdentifikatorPoruke) VALUES (?)");
        db::Statement finding(kovradb, "INSERT INTO OSKZZIBOLUputnica2 (IdentifikatorUputnice, VrijemeObavljanja, "
                                       "IdentifikacijskiBroj, PrezimePacijenta, ImePacijenta, DatumRodjenja) "
                                       "VALUES (?, ?, ?, 'PREZIME', 'IME', '1970-01-01')");
        using benchpractice::run;
        // The referrals of the two years before today, spread evenly, whatever their number.
        const QDateTime start(today.addDays(-700), QTime(8, 0));
        // This gives 600 seconds apart at 100,000 referrals, spanning about 694 days, inside the
        // 700 days from start, so none reaches today. At 1.6 million the integer division gives 37
        // seconds, spanning about 685 days. The value never drops below one.
        const qint64 spacing = std::max<qint64>(1, qint64(600) * 100000 / kReferrals);
        for (int i = 0; i < kReferrals; ++i) {
            const qint64 id = 1000000 + i;
            // The last six are the patient's, issued today.
            const bool mine = i >= kReferrals - 6;
            // The patient's six get i % 6 + 1 minutes past 08:00 today, i.e. 08:01 to 08:06, one
            // each.
            const QDateTime issued = mine ? QDateTime(today, QTime(8, 0)).addSecs(60 * (i % 6 + 1))
                                          : start.addSecs(qint64(i) * spacing);
            const QString request = QString("R%1").arg(id);
            run(referral, {id, QString("ROOT/0%1").arg(id), db::Value(issued), QString::number(1100000 + (i % 5) * 10000),
                           mine ? patientMbo : mboOf(i)});
            // Each referral gets two procedure rows with the unique IDs id*10 and id*10+1.
            run(procedure, {id * 10, id, QString("22021"), db::Value(), QString("Ortopantomogram")});
            run(procedure, {id * 10 + 1, id, db::Value(), QString("OK101"), QString("Apikotomija")});
            run(queue, {id + kReferrals, id, request});
            // Every seventh referral gets an E1 answer with reason text, and the rest get Accepted
            // with a NULL reason.
            run(ack, {request, i % 7 == 0 ? QString("E1") : QString("Accepted"),
                      i % 7 == 0 ? db::Value(QString("E1")) : db::Value()});
            // Every hundredth referral is also entered in Storno and OStorno.
            if (i % 100 == 0) {
                run(storno, {id, request});
                run(ostorno, {request});
            }
            // Only the first kFiles referrals get a finding, with the MBO of the file of the same
            // index, so each file's patient can be looked up.
            if (i < kFiles)
                run(finding, {QString("ROOT/0%1").arg(id), db::Value(start), mboOf(i)});
        }
        tx.commit();
    }
    QDir files(QStringLiteral("SKZZnal"));
    // Files are written only when fewer than kFiles exist. Each name is the MBO, a twelve-digit
    // zero-padded number and "_1.pdf", e.g. i = 1 gives 100000001240101000007_1.pdf.
    if (files.entryList(QDir::Files).size() < kFiles) {
        files.mkpath(".");
        for (int i = 0; i < kFiles; ++i) {
            QFile f(files.filePath(QString("%1%2_1.pdf").arg(mboOf(i)).arg(240101000000LL + i * 7, 12, 10, QChar('0'))));
            if (f.open(QIODevice::WriteOnly)) f.write("%PDF");
        }
    }
    static benchpractice::AnswerAtOnce silent;
    ui::setDialogs(&silent);
    benchpractice::setCurrentPatient(patientMbo);
    referrals::installReferralWindows();
    ready = true;
}

void RefreshSentReferrals_layer(benchmark::State& state)
{
    ensureData();
    auto* main = ui::window<benchpractice::StandInMainWithDiagnosis>();
    main->showWindow();
    auto* w = ui::window<referrals::skzuputn>();
    ui::openFrom(main, w, 1);
    // The tab is set before the loop, so each click refreshes the message page.
    w->ctl<QTabWidget>("SSTab1")->setCurrentIndex(referrals::skzuputn::MessagesPage);
    auto* refresh = w->ctl<ui::LinkLabel>("al1");
    for (auto _ : state) refresh->click();
    const QString text = w->ctl<QWidget>("rt1")->property("plainText").toString();
    // Checked after the loop on the text of the last refresh.
    if (!text.contains("Accepted")) state.SkipWithError("the list shows no answered referral");
    state.counters["bytes"] = double(text.toUtf8().size());
}
// Raw SQLite: the patient's referrals of today with their procedures, the activity's
// name, the queue row, the first answer and the two cancellation marks, in one query.
void RefreshSentReferrals_raw(benchmark::State& state)
{
    ensureData();
    benchpractice::Raw r("kovradb.mdb");
    // Attaches Pelko.mdb as p for the Djelatnosti lookup in the query. The result of ATTACH is not
    // checked.
    sqlite3_exec(r.handle(), "ATTACH 'Pelko.mdb' AS p", nullptr, nullptr, nullptr);
    // The queue row is the lowest-ID row of either message type for the referral, and the answer
    // is the lowest-ID status for that RequestId. The two EXISTS columns give 0 or 1.
    const std::string sql =
        "SELECT u.DatumIzdavanja, u.MedicinskaDjelatnostUpucivanja,"
        " (SELECT Djelatnost FROM p.Djelatnosti WHERE SifraDjelatnosti = u.MedicinskaDjelatnostUpucivanja LIMIT 1),"
        " (SELECT group_concat(ifnull(PostupakPlavaKnjiga, '') || ' ' || ifnull(PPTPPostupak, '') || ' ' ||"
        "   ifnull(TekstualniOpis, ''), ' ') FROM SKZZIBOLUputnica2Postupci WHERE IdUputnice = u.Id),"
        " q.Exception, a.AckTypeCode, a.ReasonText,"
        " EXISTS (SELECT 1 FROM Storno WHERE IdentifikatorPoruke = q.RequestId),"
        " EXISTS (SELECT 1 FROM OStorno WHERE IdentifikatorPoruke = q.RequestId)"
        " FROM SKZZIBOLUputnica2 u"
        " LEFT JOIN PorukeZaSlanje q ON q.ID = (SELECT ID FROM PorukeZaSlanje WHERE IdentifikatorPoruke = u.Id"
        "   AND TipPoruke IN ('SKZZIBOLUputnica2', 'SKZZIBOLUputnica2_NMW') ORDER BY ID LIMIT 1)"
        " LEFT JOIN StatusPoruka a ON a.ID = (SELECT ID FROM StatusPoruka WHERE RequestId = q.RequestId ORDER BY ID LIMIT 1)"
        " WHERE u.IdentifikacijskiBroj = ? AND u.DatumIzdavanja > ? ORDER BY u.DatumIzdavanja, u.Id";
    // Formatted by the same db::Value conversion the inserts used, so the SQL comparison works on
    // matching text.
    const QString since = db::Value(QDateTime(QDate::currentDate(), QTime(0, 0))).toString();
    qint64 rows = 0, bytes = 0;
    for (auto _ : state) {
        sqlite3_stmt* s = r.st(sql);
        benchpractice::Raw::bind(s, 1, patientMbo);
        benchpractice::Raw::bind(s, 2, since);
        bytes = benchpractice::Raw::drain(s, &rows);
    }
    // rows and bytes come from the last iteration.
    if (rows != 6) state.SkipWithError("not the patient's six referrals");
    state.counters["rows"] = double(rows);
    state.counters["bytes"] = double(bytes);
}
PELKO_TWIN(RefreshSentReferrals);

void ListAllFindingFiles_layer(benchmark::State& state)
{
    ensureData();
    auto* w = ui::window<referrals::skznalaz>();
    w->showWindow();
    // state.range(0) is 1 or 2, passed straight into the window's listing.
    for (auto _ : state) w->listAllFindingFiles(int(state.range(0)));
    if (w->ctl<QListWidget>("List1")->count() < kFiles) state.SkipWithError("files missing from the list");
    state.counters["rows"] = w->ctl<QListWidget>("List1")->count();
}
// Raw: the folder read with the C library, each file's time formatted, the first
// finding of each MBO read by raw SQLite into a hash, the lines sorted by the column.
void ListAllFindingFiles_raw(benchmark::State& state)
{
    ensureData();
    benchpractice::Raw r("kovradb.mdb");
    const std::string folder = QDir::current().absoluteFilePath("SKZZnal").toStdString();
    const bool byPatient = state.range(0) == 2;
    size_t rows = 0;
    for (auto _ : state) {
        // The hash is rebuilt each iteration, and try_emplace keeps the first row per MBO in rowid
        // order.
        std::unordered_map<std::string, std::string> patients;
        sqlite3_stmt* s = r.st("SELECT IdentifikacijskiBroj, PrezimePacijenta, ImePacijenta, DatumRodjenja"
                               " FROM OSKZZIBOLUputnica2 ORDER BY rowid");
        while (sqlite3_step(s) == SQLITE_ROW) {
            const auto text = [s](int c) {
                const auto* t = reinterpret_cast<const char*>(sqlite3_column_text(s, c));
                return std::string(t ? t : "");
            };
            patients.try_emplace(text(0), text(1) + ' ' + text(2) + ' ' + text(3));
        }
        // Reset so the next iteration can step the statement again from the start.
        sqlite3_reset(s);
        struct Line {
            std::string key, text;
        };
        std::vector<Line> lines;
        DIR* dir = opendir(folder.c_str());
        while (dirent* e = readdir(dir)) {
            // Only regular files are listed, so "." and ".." are skipped.
            if (e->d_type != DT_REG) continue;
            const std::string name = e->d_name;
            struct stat st {};
            ::stat((folder + '/' + name).c_str(), &st);
            tm local {};
            localtime_r(&st.st_mtime, &local);
            char when[32];
            std::strftime(when, sizeof when, "%d.%m.%y  %H.%M.%S", &local);
            // The first nine characters of the name are the MBO. Argument 2 keys on the patient
            // text, and otherwise the key is the twelve digits that follow.
            const auto p = patients.find(name.substr(0, 9));
            const std::string patient = p == patients.end() ? std::string() : p->second;
            lines.push_back({byPatient ? patient : name.substr(9, 12), std::string(when) + "   " + patient + "  " + name});
        }
        closedir(dir);
        // stable_sort keeps readdir order among equal keys, e.g. files of the same patient under
        // argument 2.
        std::stable_sort(lines.begin(), lines.end(), [](const Line& a, const Line& b) { return a.key < b.key; });
        rows = lines.size();
        benchmark::DoNotOptimize(lines.data());
    }
    if (int(rows) < kFiles) state.SkipWithError("files missing");
    state.counters["rows"] = double(rows);
}
// Registered twice under a slash name, once for each of the arguments 1 and 2.
BENCHMARK(ListAllFindingFiles_layer)->Name("ListAllFindingFiles/layer")->Arg(1)->Arg(2)->Unit(benchmark::kMillisecond);
BENCHMARK(ListAllFindingFiles_raw)->Name("ListAllFindingFiles/raw")->Arg(1)->Arg(2)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) { return benchpractice::runWithWindows(argc, argv); }
