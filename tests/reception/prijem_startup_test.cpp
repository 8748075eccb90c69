// The start of the main window: its labels and colours, and the duties of the day
// on the settable clock (the Monday reset of the visit links, the reminders, the
// drug-shortage list, the resending of failed reports, the dental statuses).
#include "core/companion/queue.h"
#include "core/state/sharedstate.h"
#include "platform/clock.h"
#include "platform/paths.h"
#include "platform/schema/schema.h"
#include "platform/textfile.h"
#include "platform/ui/registry.h"
#include "reception/prijem.h"
#include "reception/startduties.h"
#include "startup/version.h"
#include "support/programfolder.h"
#include "support/scripteddialogs.h"

#include <QDir>
#include <QFile>
#include <QLabel>
#include <gtest/gtest.h>

using namespace reception;

namespace {

// The tests script these exact texts as the messages a start is expected to show, so a reworded
// reminder no longer matches its scripted answer.
const QString upgradeText = QStringLiteral(
    "Preporučuje se nadogradnja programa preko Interneta (Servis-Nadogradnja programa)\n"
    "kako bi imali posljednju i najfunkcionalniju verziju programa!");
// Shown on a Wednesday when cezihCardDLL.dll is missing under home/Program
// Files/CezihCard/Utility; the tests that must not see it create that empty file first.
const QString smartCardText = QStringLiteral(
    "Na ovom računalu nije instalirana smart kartica!\n"
    "Pomoću smart kartice možete usklađivati popis pacijenata i preuzeta pomagala te slati izvješća o "
    "sudjelovanjima u HZZO putem Interneta!\nNazovite Pelko za informacije!");
// When both month files are missing the start shows the portal reminder before the co-payment one,
// and the month-start test scripts them in that order.
const QString portalText = QStringLiteral("Molim pošaljite mjesečno izvješće za prethodni mjesec na portal!");
const QString coPaymentText = QStringLiteral("Molim pošaljite sudjelovanja za prethodni mjesec na portal!");

// Days of one week in March 2017. At 09:05:07 on Monday the clock gives the archive name
// Vuru-20170313090507.mdb, and on Saturday the marker stamp 110317090507.
const QDate saturday(2017, 3, 11);
const QDate monday(2017, 3, 13);
const QDate tuesday(2017, 3, 14);
const QDate wednesday(2017, 3, 15);

// Each test starts with day duties on, an empty home folder, a workstation that is not the main
// computer, a named doctor and practice code, and the clock on Saturday; the destructor undoes
// each of these in turn.
class PrijemStart : public ::testing::Test {
protected:
    PrijemStart()
    {
        // The last test switches this off again to show the window without its duties.
        setDayDutiesEnabled(true);
        QDir().mkpath(folder.file("home"));
        paths::testing::setHome(folder.file("home"));
        paths::testing::setMainComputer(false);
        core::PracticeData& pd = core::state().practiceData;
        pd[core::PracticeData::DoctorFirstName] = QStringLiteral("Ana");
        pd[core::PracticeData::DoctorSurname] = QStringLiteral("Babić");
        pd[core::PracticeData::PracticeCode] = QStringLiteral("123456789");
        // Saturday shows no Monday reset, no Wednesday reminder and no resend of reports, so a
        // plain start() meets no message.
        at(saturday);
    }
    ~PrijemStart() override
    {
        ui::destroyAllWindows();
        core::resetState();
        // Cleared because one test installs a lambda that captures a local counter, which must not
        // outlive that test.
        dentalStatusQueueing() = nullptr;
        setDayDutiesEnabled(false);
        paths::testing::reset();
        pclock::reset();
    }
    // Every start in a test happens at 09:05:07 of the given day, so the stamps built from the
    // clock are fixed.
    void at(const QDate& d) { pclock::set(QDateTime(d, QTime(9, 5, 7))); }
    // The previous main window is destroyed first, so each call runs the window's start, and with
    // it the day duties, again.
    prijem* start()
    {
        ui::destroyAllWindows();
        w = ui::window<prijem>();
        w->showWindow();
        return w;
    }
    QString label(const QString& name) { return w->ctl<QLabel>(name)->text(); }
    QString vuruCase() { return db::Database("Vuru.mdb").scalar("SELECT IDSlucaja FROM SlucajPosjeta").toString(); }
    db::Value datumDanas() { return db::Database("Pelko.mdb").scalar("SELECT DatumDanas FROM Genbr"); }
    // The pattern matches only the dated archives, not the template Arhiva/Vuru.mdb.
    QStringList archivedLinks() { return QDir("Arhiva").entryList({"Vuru-*.mdb"}, QDir::Files); }

    testsupport::ProgramFolder folder;
    testsupport::ScriptedDialogs dialogs;
    prijem* w = nullptr;
};

TEST_F(PrijemStart, LabelsShowTheDoctorTheDateTheVersionAndTheWorkstation)
{
    // The name of the workstation folder ends in a mark shown in Label1(1) and chooses the
    // background of the doctor label; Pelko7, for example, shows "7" on (255, 208, 192).
    const struct {
        const char* folder;
        const char* mark;
        QColor colour;
    } cases[] = {
        {"Pelko7", "7", QColor(255, 208, 192)},
        {"Pelko1", "1", QColor(255, 255, 255)},
        {"Pelko0", "0", QColor(192, 192, 192)},
        {"PelkoB", "B", QColor(0, 0, 0)},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.folder);
        ASSERT_TRUE(QDir().mkpath(folder.file(c.folder)));
        // The databases are made in the new current folder before the start opens them; the
        // current folder is set back to the program folder after the loop.
        QDir::setCurrent(folder.file(c.folder));
        schema::ensureAll();
        start();
        EXPECT_EQ(label("Label1(1)"), c.mark);
        EXPECT_EQ(w->ctl<QLabel>("Label1(3)")->palette().color(QPalette::Window), c.colour);
        EXPECT_EQ(label("Label1(3)"), " Dr. Ana Babić");
        EXPECT_EQ(w->windowTitle(), "Dr. Babić");
        EXPECT_EQ(label("Label1(13)"), "11.03.17");
        EXPECT_EQ(label("Label1(10)"), QString::fromLatin1(startup::versionCaption));
        EXPECT_GT(w->currentBr(), 0);  // standing on a new visit
    }
    QDir::setCurrent(folder.path());
}

TEST_F(PrijemStart, MondayKeepsTheWeeksLinksAndStartsFromTheEmptyTemplateOnce)
{
    // Puts the empty template at Arhiva/Vuru.mdb; without it the Monday reset does nothing, as the
    // next test shows.
    ensureVisitLinkTemplate();
    ASSERT_TRUE(QFile::exists("Arhiva/Vuru.mdb"));
    db::Database("Vuru.mdb").exec("INSERT INTO SlucajPosjeta (IDPosjete, IDSlucaja) VALUES (7, 'S-1')");

    // Monday moves the week's links into an archive named after the clock, starts Vuru.mdb again
    // from the empty template, and stores the day in Genbr.DatumDanas; the template itself stays
    // empty.
    at(monday);
    start();
    EXPECT_TRUE(vuruCase().isEmpty());
    EXPECT_EQ(archivedLinks(), QStringList{"Vuru-20170313090507.mdb"});
    EXPECT_EQ(db::Database("Arhiva/Vuru-20170313090507.mdb").scalar("SELECT IDSlucaja FROM SlucajPosjeta"),
              db::Value("S-1"));
    EXPECT_EQ(datumDanas().toDate(), monday);
    EXPECT_TRUE(db::Database("Arhiva/Vuru.mdb").scalar("SELECT count(*) FROM SlucajPosjeta").toInt() == 0);

    // A second start on the same Monday, here or at another workstation, copies nothing.
    db::Database("Vuru.mdb").exec("INSERT INTO SlucajPosjeta (IDPosjete, IDSlucaja) VALUES (8, 'S-2')");
    // One hour later on the same Monday DatumDanas already holds that Monday, so the new link S-2
    // stays and no second archive is made.
    pclock::advance(3600 * 1000);
    start();
    EXPECT_EQ(vuruCase(), "S-2");
    EXPECT_EQ(archivedLinks().size(), 1);

    // Not on other days.
    at(tuesday);
    start();
    EXPECT_EQ(vuruCase(), "S-2");
}

TEST_F(PrijemStart, WithoutTheTemplateTheMondayResetWaitsForTheNextStart)
{
    // Without a template the Monday start leaves S-1 and DatumDanas null, so the next start on the
    // same day still carries out the reset.
    db::Database("Vuru.mdb").exec("INSERT INTO SlucajPosjeta (IDPosjete, IDSlucaja) VALUES (7, 'S-1')");
    at(monday);
    start();
    EXPECT_EQ(vuruCase(), "S-1");
    EXPECT_TRUE(datumDanas().isNull());
    EXPECT_TRUE(archivedLinks().isEmpty());

    ensureVisitLinkTemplate();
    start();
    EXPECT_TRUE(vuruCase().isEmpty());
    EXPECT_EQ(datumDanas().toDate(), monday);
}

TEST_F(PrijemStart, UpgradeIsRecommendedFromTheSeventyFirstDayAfterTheRelease)
{
    // 30.08.17 plus 70 days is 08.11.17, which is not yet due; 09.11.17, the 71st day, is due.
    const std::optional<QDate> released = versionDate("Ver.  7.8.1   30.08.17");
    ASSERT_TRUE(released);
    EXPECT_EQ(*released, QDate(2017, 8, 30));
    EXPECT_FALSE(upgradeDue(QDate(2017, 11, 8), *released));
    EXPECT_TRUE(upgradeDue(QDate(2017, 11, 9), *released));
    EXPECT_FALSE(versionDate("Ver."));

    // The window reads the date of this release from its version label.
    const QDate ours = *versionDate(QString::fromLatin1(startup::versionCaption));
    // The library file is there so that a Wednesday among these days shows no smart-card message
    // and only the upgrade text is scripted.
    QDir().mkpath(folder.file("home/Program Files/CezihCard/Utility"));
    QFile dll(folder.file("home/Program Files/CezihCard/Utility/cezihCardDLL.dll"));
    ASSERT_TRUE(dll.open(QIODevice::WriteOnly));
    dll.close();
    at(ours.addDays(70));
    start();
    // Scripted after the day-70 start, so that start must show no message and the day-71 start
    // answers this one.
    dialogs.message(ui::Answer::Ok, upgradeText);
    at(ours.addDays(71));
    start();
}

TEST_F(PrijemStart, WednesdayRemindsOfTheMissingSmartCardLibrary)
{
    at(wednesday);
    // The second start on the same Wednesday has the library file and no scripted message, so it
    // must remind of nothing.
    dialogs.message(ui::Answer::Ok, smartCardText);
    start();
    EXPECT_EQ(dialogs.pending(), 0);

    QDir().mkpath(folder.file("home/Program Files/CezihCard/Utility"));
    QFile dll(folder.file("home/Program Files/CezihCard/Utility/cezihCardDLL.dll"));
    ASSERT_TRUE(dll.open(QIODevice::WriteOnly));
    dll.close();
    start();
}

TEST_F(PrijemStart, MonthStartRemindersNameThePreviousMonthsFiles)
{
    // Only the main computer is reminded, from the 5th of a month, and only of the previous
    // month's files that are missing from Arhiva/HZZO.
    paths::testing::setMainComputer(true);
    QDir().mkpath("Arhiva/HZZO");
    auto touch = [](const QString& name) {
        QFile f("Arhiva/HZZO/" + name);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    };
    // Names are built from the practice code and the month and year of the given date:
    // _mjizv_MMyyyy.unl, or a three-digit month with .PS and a two-digit year.
    EXPECT_EQ(monthlyReportName("123456789", QDate(2017, 9, 6)), "123456789_mjizv_092017.unl");
    EXPECT_EQ(coPaymentFileName("123456789", QDate(2017, 9, 6)), "123456789009.PS17");
    EXPECT_EQ(coPaymentFileName("123456789", QDate(2017, 12, 1)), "123456789012.PS17");
    EXPECT_EQ(reportedMonth(QDate(2017, 3, 5)), QDate(2017, 2, 2));

    // No message is scripted here, so on the 4th the start must show nothing.
    at(QDate(2017, 3, 4));  // not before the 5th
    start();

    at(QDate(2017, 3, 5));  // a Sunday: February is due
    // With both February files missing both reminders show; once the report exists only the
    // co-payment one shows, and once both exist none does.
    dialogs.message(ui::Answer::Ok, portalText).message(ui::Answer::Ok, coPaymentText);
    start();
    touch("123456789_mjizv_022017.unl");
    dialogs.message(ui::Answer::Ok, coPaymentText);
    start();
    touch("123456789002.PS17");
    start();

    // Both September files are there before the start, so nothing is shown.
    at(QDate(2017, 10, 7));  // a Saturday: September
    touch("123456789_mjizv_092017.unl");
    touch("123456789009.PS17");
    start();

    // The March files are missing on 8 April, but this workstation is not the main computer, so
    // there is no reminder.
    paths::testing::setMainComputer(false);  // the other workstations are not reminded
    at(QDate(2017, 4, 8));
    start();
}

TEST_F(PrijemStart, DrugShortagesAreAppliedWholeAndTheFileThenDeleted)
{
    db::Database pelko("Pelko.mdb");
    // The third drug carries an old shortage that the import must clear, since its code is not in
    // the file.
    pelko.exec("INSERT INTO Recepti (Sifra, NazivLijeka, Defektura) VALUES ('N02BE01011', 'Paracetamol', NULL), "
               "('J01CA04', 'Amoksicilin', NULL), ('A02BC01', 'Omeprazol', 'stara nestašica')");
    const QString longText = QString(120, QLatin1Char('x'));
    // A drug code fills the first ten characters of each line and the shortage text follows. An
    // unknown code is skipped, the last line for a code wins, the 120-character text is cut to 99,
    // and no drug rows are added.
    ASSERT_TRUE(textfile::writeLines("Defektura.txt",
                                     {"N02BE01011Nestašica do 1. 5.", "X999999999Nepoznat lijek",
                                      "J01CA04   prva", "J01CA04   druga – šćčžđ", "N02BE01011" + longText},
                                     textfile::Encoding::Win1250));
    // The two-byte zip is removed together with the text file after a successful import.
    folder.write("Defektura.zip", "PK");
    start();
    auto shortage = [&](const char* code) {
        return pelko.scalar("SELECT Defektura FROM Recepti WHERE Sifra = ?", {QString::fromLatin1(code)});
    };
    EXPECT_EQ(shortage("N02BE01011"), db::Value(QString(99, QLatin1Char('x'))));
    EXPECT_EQ(shortage("J01CA04"), db::Value("druga – šćčžđ"));
    EXPECT_TRUE(shortage("A02BC01").isNull());
    EXPECT_EQ(pelko.scalar("SELECT count(*) FROM Recepti"), db::Value(3));
    EXPECT_FALSE(QFile::exists("Defektura.txt"));
    EXPECT_FALSE(QFile::exists("Defektura.zip"));
}

TEST_F(PrijemStart, AShortageImportThatFailsLeavesTheDrugsAndTheFile)
{
    db::Database pelko("Pelko.mdb");
    pelko.exec("INSERT INTO Recepti (Sifra, Defektura) VALUES ('N02BE01011', NULL), ('A02BC01', 'stara')");
    // A drug row that refuses the change stands for any failure half-way.
    pelko.exec("CREATE TRIGGER refuse BEFORE UPDATE OF Defektura ON Recepti WHEN NEW.Defektura = 'kvar' "
               "BEGIN SELECT RAISE(ABORT, 'odbijeno'); END");
    ASSERT_TRUE(textfile::writeLines("Defektura.txt", {"N02BE01011nova", "A02BC01   kvar"},
                                     textfile::Encoding::Win1250));
    // A message with any text is expected; only its start is checked below.
    dialogs.message();
    start();
    ASSERT_EQ(dialogs.messages().size(), 1);
    EXPECT_TRUE(dialogs.messages()[0].startsWith("Popis nestašica lijekova (Defektura.txt) nije učitan"));
    EXPECT_TRUE(pelko.scalar("SELECT Defektura FROM Recepti WHERE Sifra = 'N02BE01011'").isNull());
    EXPECT_EQ(pelko.scalar("SELECT Defektura FROM Recepti WHERE Sifra = 'A02BC01'"), db::Value("stara"));
    EXPECT_TRUE(QFile::exists("Defektura.txt"));
}

TEST_F(PrijemStart, FailedVisitReportsAreQueuedAgainOnTuesdaysAndThursdays)
{
    // A failed report: the queue row is moved to ID 2 with status 12 and an exception. Saturday,
    // Monday and Wednesday leave it, while Tuesday sets it back to 0; Wednesday also needs the
    // smart-card answer, since the library is missing.
    db::Database k(core::kovraDatabaseName);
    k.exec("INSERT INTO StomEncounterReport (Id, DatumVrijemePosjeta) VALUES (1, ?)",
           {QDateTime(QDate(2017, 3, 1), QTime(9, 0))});
    const qint64 queued = core::addQueueRow(k, "StomIzvjesceOPosjetu_NMW", 1).queueId;
    k.exec("UPDATE PorukeZaSlanje SET ID = 2, StatusPoruke = 12, Exception = 'Greška' WHERE ID = ?", {queued});
    auto status = [&] { return k.scalar("SELECT StatusPoruke FROM PorukeZaSlanje WHERE ID = 2").toInt(); };
    for (const QDate day : {saturday, monday, wednesday}) {
        if (day == wednesday) dialogs.message(ui::Answer::Ok, smartCardText);
        at(day);
        start();
        EXPECT_EQ(status(), 12) << day.toString().toStdString();
    }
    at(tuesday);
    start();
    EXPECT_EQ(status(), 0);
}

TEST_F(PrijemStart, DentalStatusesAreQueuedOnceAndOnlyWhenTheQueueingRan)
{
    // Without a queueing hook no marker is written, so the next start still runs the queueing.
    start();  // nothing to run the queueing yet: no marker, so a later start does it
    EXPECT_FALSE(QFile::exists("upgstatus2.pel"));

    int runs = 0;
    dentalStatusQueueing() = [&] { ++runs; };
    start();
    EXPECT_EQ(runs, 1);
    // The marker holds the clock stamp of that start (day, month, year, hour, minute, second)
    // followed by the label.
    EXPECT_EQ(textfile::read("upgstatus2.pel", textfile::Encoding::Utf8).value_or("").trimmed(),
              "110317090507: Novi DTP");
    // The marker is already there, so the hook is not run again.
    start();
    EXPECT_EQ(runs, 1);
}

TEST_F(PrijemStart, AMainWindowOpenedOnItsOwnLeavesTheDutiesOut)
{
    // With duties off, even a Wednesday on the main computer shows no reminder and keeps the
    // shortage file, while the date label still follows the clock.
    setDayDutiesEnabled(false);
    paths::testing::setMainComputer(true);
    textfile::writeLines("Defektura.txt", {"N02BE01011nova"}, textfile::Encoding::Win1250);
    at(wednesday);
    start();  // no reminders
    EXPECT_TRUE(QFile::exists("Defektura.txt"));
    EXPECT_EQ(label("Label1(13)"), "15.03.17");
}

}  // namespace
