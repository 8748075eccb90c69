// The answers to e-referrals:
// - the list of today's sent e-referrals of a patient (page "Pregled poruka"), rebuilt
//   while kovradb.mdb holds 100,000 e-referrals, each with two procedures, its queue
//   row and an acknowledgement, and the patient has six e-referrals of today;
// - the list of all finding files over a folder of 5,000 files, with 5,000 findings.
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

namespace {

constexpr int kReferrals = 100000;
constexpr int kFiles = 5000;
const QString patientMbo = QStringLiteral("123456782");

class MainWindow : public ui::Window {
public:
    MainWindow() : ui::Window("prijem") { ui::make<QLineEdit>(this, "Text6"); }
};

QString mboOf(int i) { return QString::number(100000000 + i % 20000); }

void ensureData()
{
    static bool ready = false;
    if (ready) return;
    const QString folder = benchpractice::folder(QStringLiteral("/tmp/pelko_bench_erefans"));
    QDir().mkpath(folder);
    QDir::setCurrent(folder);
    app::declareAllTables();
    schema::ensureAll();
    const QDate today = QDate::currentDate();
    db::Database kovradb("kovradb.mdb");
    if (kovradb.scalar("SELECT count(*) FROM SKZZIBOLUputnica2").toInt() < kReferrals) {
        db::Transaction tx(kovradb);
        kovradb.execScript("DELETE FROM SKZZIBOLUputnica2; DELETE FROM SKZZIBOLUputnica2Postupci; "
                           "DELETE FROM PorukeZaSlanje; DELETE FROM StatusPoruka; DELETE FROM Storno; "
                           "DELETE FROM OStorno; DELETE FROM OSKZZIBOLUputnica2;");
        const QDateTime start(today.addDays(-700), QTime(8, 0));
        for (int i = 0; i < kReferrals; ++i) {
            const qint64 id = 1000000 + i;
            // The last six are the patient's, issued today.
            const bool mine = i >= kReferrals - 6;
            const QDateTime issued = mine ? QDateTime(today, QTime(8, 0)).addSecs(60 * (i % 6 + 1))
                                          : start.addSecs(qint64(i) * 600);
            kovradb.exec("INSERT INTO SKZZIBOLUputnica2 (Id, IdentifikatorUputnice, VrstaUputnice, DatumIzdavanja, "
                         "MedicinskaDjelatnostUpucivanja, TipIdentifikatora, IdentifikacijskiBroj) "
                         "VALUES (?, ?, 'C1', ?, ?, 'MBOsiguraneOsobe', ?)",
                         {id, QString("ROOT/0%1").arg(id), db::Value(issued),
                          QString::number(1100000 + (i % 5) * 10000), mine ? patientMbo : mboOf(i)});
            kovradb.exec("INSERT INTO SKZZIBOLUputnica2Postupci VALUES (?, ?, '22021', NULL, 'Ortopantomogram')",
                         {id * 10, id});
            kovradb.exec("INSERT INTO SKZZIBOLUputnica2Postupci VALUES (?, ?, NULL, 'OK101', 'Apikotomija')",
                         {id * 10 + 1, id});
            kovradb.exec("INSERT INTO PorukeZaSlanje (ID, TipPoruke, IdentifikatorPoruke, Verzija, RequestId) "
                         "VALUES (?, 'SKZZIBOLUputnica2_NMW', ?, 1, ?)",
                         {id + kReferrals, id, QString("R%1").arg(id)});
            kovradb.exec("INSERT INTO StatusPoruka (RequestId, AckTypeCode, ReasonText) VALUES (?, ?, ?)",
                         {QString("R%1").arg(id), i % 7 == 0 ? QString("E1") : QString("Accepted"),
                          i % 7 == 0 ? db::Value(QString("E1")) : db::Value()});
            if (i % 100 == 0) {
                kovradb.exec("INSERT INTO Storno (Id, IdentifikatorPoruke) VALUES (?, ?)",
                             {id, QString("R%1").arg(id)});
                kovradb.exec("INSERT INTO OStorno (IdentifikatorPoruke) VALUES (?)", {QString("R%1").arg(id)});
            }
            if (i < kFiles)
                kovradb.exec("INSERT INTO OSKZZIBOLUputnica2 (IdentifikatorUputnice, VrijemeObavljanja, "
                             "IdentifikacijskiBroj, PrezimePacijenta, ImePacijenta, DatumRodjenja) "
                             "VALUES (?, ?, ?, 'PREZIME', 'IME', '1970-01-01')",
                             {QString("ROOT/0%1").arg(id), db::Value(start), mboOf(i)});
        }
        tx.commit();
    }
    QDir files(QDir(folder).filePath("SKZZnal"));
    if (files.entryList(QDir::Files).size() < kFiles) {
        files.mkpath(".");
        for (int i = 0; i < kFiles; ++i) {
            QFile f(files.filePath(QString("%1%2_1.pdf").arg(mboOf(i)).arg(240101000000LL + i * 7, 12, 10, QChar('0'))));
            if (f.open(QIODevice::WriteOnly)) f.write("%PDF");
        }
    }
    static benchpractice::AnswerAtOnce silent;
    ui::setDialogs(&silent);
    auto& s = core::state();
    s.patientData[0] = 1234;
    s.patientData[1] = QString("HORVAT");
    s.patientData[2] = QString("ANA");
    s.patientData[3] = QString("07.05.1980");
    s.patientData[5] = patientMbo;
    referrals::installReferralWindows();
    ready = true;
}

void BM_RefreshSentReferrals(benchmark::State& state)
{
    ensureData();
    auto* main = ui::window<MainWindow>();
    main->showWindow();
    auto* w = ui::window<referrals::skzuputn>();
    ui::openFrom(main, w, 1);
    w->ctl<QTabWidget>("SSTab1")->setCurrentIndex(referrals::skzuputn::MessagesPage);
    auto* refresh = w->ctl<ui::LinkLabel>("al1");
    for (auto _ : state) refresh->click();
    if (!w->ctl<QWidget>("rt1")->property("plainText").toString().contains("Accepted"))
        state.SkipWithError("the list shows no answered referral");
}
BENCHMARK(BM_RefreshSentReferrals)->Unit(benchmark::kMillisecond);

void BM_ListAllFindingFiles(benchmark::State& state)
{
    ensureData();
    auto* w = ui::window<referrals::skznalaz>();
    w->showWindow();
    for (auto _ : state) w->listAllFindingFiles(int(state.range(0)));
    if (w->ctl<QListWidget>("List1")->count() < kFiles) state.SkipWithError("files missing from the list");
}
BENCHMARK(BM_ListAllFindingFiles)->Arg(1)->Arg(2)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) { return benchpractice::runWithWindows(argc, argv); }
