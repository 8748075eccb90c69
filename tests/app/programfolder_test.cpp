// The start in a program folder: a new practice with its demo data only in a folder
// that holds none of the program's databases, built whole or not at all; every
// fault of an existing folder told in Croatian with nothing written; a lost list
// database made again, empty, and said so.
#include "app/programfolder.h"
#include "platform/clock.h"
#include "reception/startduties.h"
#include "platform/db/database.h"
#include "platform/schema/schema.h"
#include "startup/upgrades.h"
#include "support/programfolder.h"
#include "support/scripteddialogs.h"

#include <QDir>
#include <QFile>
#include <QMap>
#include <QScopeGuard>
#include <gtest/gtest.h>
#include <sys/stat.h>

namespace {

// Every file of the folder with its bytes.
QMap<QString, QByteArray> snapshot()
{
    QMap<QString, QByteArray> files;
    for (const QFileInfo& fi : QDir().entryInfoList(QDir::Files | QDir::Hidden | QDir::System)) {
        QFile f(fi.filePath());
        files.insert(fi.fileName(), f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("<unreadable>"));
    }
    return files;
}

void writeFile(const QString& name, const QByteArray& bytes)
{
    QFile f(name);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
    f.write(bytes);
}

QByteArray readFile(const QString& name)
{
    QFile f(name);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

struct Fault {
    const char* name;
    std::function<void()> make;
    const char* expected;  // the first line of the message
    const char* file;      // the file the message names (empty: the folder)
};

class ProgramFolderStart : public ::testing::Test {
protected:
    ~ProgramFolderStart() override
    {
        app::setFreeSpaceProbe({});
        ::chmod(QFile::encodeName(folder.path()).constData(), 0700);
    }
    testsupport::ProgramFolder folder;
    testsupport::ScriptedDialogs dialogs;
};

TEST_F(ProgramFolderStart, EveryFaultOfAnExistingFolderIsToldAndNothingIsWritten)
{
    const auto chmodFile = [](const char* name, mode_t mode) { ::chmod(name, mode); };
    const std::vector<Fault> faults = {
        {"garbage", [] { writeFile("Pelko.mdb", QByteArray(5000, 'x')); },
         "Datoteka Pelko.mdb je oštećena ili nije baza podataka.", "Pelko.mdb"},
        {"half", [] { const QByteArray b = readFile("Pelko.mdb"); writeFile("Pelko.mdb", b.left(b.size() / 2)); },
         "Datoteka Pelko.mdb je oštećena ili nije baza podataka.", "Pelko.mdb"},
        {"zero bytes", [] { writeFile("Pelko.mdb", {}); },
         "Datoteka Pelko.mdb je prazna (0 bajtova) i nije baza podataka.", "Pelko.mdb"},
        {"read-only", [&] { chmodFile("Pelko.mdb", 0444); },
         "Datoteka Pelko.mdb je samo za čitanje, a program u nju mora upisivati.", "Pelko.mdb"},
        {"unreadable", [&] { chmodFile("Pelko.mdb", 0); },
         "Datoteku Pelko.mdb nije moguće pročitati: korisnik nema pravo pristupa toj datoteci.", "Pelko.mdb"},
        {"read-only folder", [this] { ::chmod(QFile::encodeName(folder.path()).constData(), 0555); },
         "Mapa programa je samo za čitanje.", ""},
        {"full disk", [] { app::setFreeSpaceProbe([](const QString&) { return qint64(100000); }); },
         "Na disku na kojem je mapa programa nema dovoljno slobodnog mjesta.", ""},
        {"no Pelko.mdb beside the others", [] { QFile::remove("Pelko.mdb"); },
         "U mapi programa nema datoteke Pelko.mdb, a ima drugih datoteka programa (", ""},
        {"Lista.mdb damaged", [] { writeFile("Lista.mdb", "Lista"); },
         "Datoteka Lista.mdb je oštećena ili nije baza podataka.", "Lista.mdb"},
        {"Vuru.mdb damaged", [] { const QByteArray b = readFile("Vuru.mdb"); writeFile("Vuru.mdb", b.left(2048) + QByteArray(30000, '\0')); },
         "Datoteka Vuru.mdb je oštećena ili nije baza podataka.", "Vuru.mdb"},
        {"kovradb.mdb empty", [] { writeFile("kovradb.mdb", {}); },
         "Datoteka kovradb.mdb je prazna (0 bajtova) i nije baza podataka.", "kovradb.mdb"},
    };
    const QMap<QString, QByteArray> clean = snapshot();
    for (const Fault& fault : faults) {
        SCOPED_TRACE(fault.name);
        for (auto it = clean.begin(); it != clean.end(); ++it) {
            ::chmod(QFile::encodeName(it.key()).constData(), 0644);
            writeFile(it.key(), it.value());
        }
        fault.make();
        const QMap<QString, QByteArray> before = snapshot();
        testsupport::ScriptedDialogs dialogs;
        dialogs.message(ui::Answer::Ok);
        EXPECT_FALSE(app::openProgramFolder());
        ASSERT_EQ(dialogs.shown().size(), 1u);
        const auto& shown = dialogs.shown().back();
        EXPECT_EQ(shown.text.section('\n', 0, 0).left(int(strlen(fault.expected))), QString::fromUtf8(fault.expected));
        EXPECT_EQ(shown.icon, ui::Icon::Critical);
        EXPECT_TRUE(shown.text.contains("Što učiniti: ")) << qPrintable(shown.text);
        const QString where = QDir::toNativeSeparators(*fault.file ? QDir::current().absoluteFilePath(fault.file)
                                                                   : QDir::currentPath());
        EXPECT_TRUE(shown.text.contains("Mjesto: " + where)) << qPrintable(shown.text);
        // Nothing in English before the place and the technical text.
        const QString plain = shown.text.section(QStringLiteral("\n\nMjesto: "), 0, 0);
        for (const char* english : {"database", "file", "disk I/O", "SELECT", "error"})
            EXPECT_FALSE(plain.contains(QLatin1String(english), Qt::CaseInsensitive)) << english;
        ::chmod(QFile::encodeName(folder.path()).constData(), 0700);
        ::chmod("Pelko.mdb", 0644);
        EXPECT_EQ(snapshot(), before) << "a file was written";
        app::setFreeSpaceProbe({});
    }
}

TEST_F(ProgramFolderStart, ALostListDatabaseIsMadeAgainEmptyAndTheUserIsTold)
{
    for (const char* lost : {"Lista.mdb", "Vuru.mdb", "kovradb.mdb"}) {
        SCOPED_TRACE(lost);
        ASSERT_TRUE(QFile::remove(lost));
        const QMap<QString, QByteArray> before = snapshot();
        testsupport::ScriptedDialogs told;
        told.message(ui::Answer::Ok);
        EXPECT_TRUE(app::openProgramFolder());
        ASSERT_EQ(told.messages().size(), 1);
        EXPECT_EQ(told.messages()[0],
                  QStringLiteral("Datoteka %1 nije pronađena u mapi programa pa je stvorena nova, prazna datoteka "
                                 "%1.\n\nPopise koje je ta datoteka sadržavala (šifrarnike) treba ponovno učitati.")
                      .arg(lost));
        QMap<QString, QByteArray> after = snapshot();
        ASSERT_TRUE(after.contains(lost));
        after.remove(lost);
        EXPECT_EQ(after, before) << "another file was written";
        EXPECT_FALSE(QFile::exists(QString(lost) + ".novo"));
        db::Database made(lost);
        for (const schema::Table& t : schema::tables())
            if (t.database == lost) {
                EXPECT_TRUE(made.hasTable(t.name)) << qPrintable(t.name);
            }
    }
    // The national lists are not replaced by the demo lists; the print layouts that
    // come with the program are there.
    db::Database lista("Lista.mdb");
    EXPECT_EQ(lista.scalar("SELECT count(*) FROM DTP").toInt(), 0);
    EXPECT_EQ(lista.scalar("SELECT count(*) FROM MKBDijagnoze").toInt(), 0);
    EXPECT_GT(lista.scalar("SELECT count(*) FROM ProbniIspis").toInt(), 0);
}

TEST_F(ProgramFolderStart, AnUpToDateFolderStartsWithoutAWordOrAWrite)
{
    const QMap<QString, QByteArray> before = snapshot();
    EXPECT_TRUE(app::openProgramFolder());
    EXPECT_TRUE(dialogs.shown().empty());
    EXPECT_EQ(snapshot(), before);
}

class NewProgramFolder : public ::testing::Test {
protected:
    ~NewProgramFolder() override { app::setFreeSpaceProbe({}); }
    testsupport::ProgramFolder folder{false};
    testsupport::ScriptedDialogs dialogs;
};

TEST_F(NewProgramFolder, AnEmptyFolderGetsTheDemoPracticeWithVisitsToBrowse)
{
    writeFile("Pelko.mdb.novo", "left by a start cut short");
    ASSERT_TRUE(app::openProgramFolder());
    EXPECT_TRUE(dialogs.shown().empty());
    for (const QString& database : schema::databases()) EXPECT_TRUE(QFile::exists(database)) << qPrintable(database);
    EXPECT_TRUE(QDir().entryList({"*.novo*"}).isEmpty());
    // Made at the current schema: every dated upgrade is recorded as done.
    // Every dated step is recorded as done, and so is the drawers' price correction.
    EXPECT_EQ(QDir().entryList({"upg*.pel"}).size(), startup::upgradeStepDates().size() + 1);
    EXPECT_TRUE(QFile::exists("upg180717.pel"));
    db::Database pelko("Pelko.mdb");
    EXPECT_TRUE(pelko.scalar("SELECT NazivUstanove FROM OpciUstanova").toString().startsWith("DEMO"));
    const int patients = int(pelko.scalar("SELECT count(*) FROM Popis").toInt());
    EXPECT_GE(patients, 200);
    EXPECT_LE(patients, 1000);
    const int visits = int(pelko.scalar("SELECT count(*) FROM Pelko WHERE Prezime <> ''").toInt());
    EXPECT_GE(visits, 500);
    EXPECT_GT(pelko.scalar("SELECT count(*) FROM Pelko WHERE D15 <> ''").toInt(), 0);  // all sixteen slots
    // Visits of the last months up to yesterday, and empty rows for new ones after them.
    EXPECT_GT(pelko.scalar("SELECT count(*) FROM Pelko WHERE Prezime IS NULL AND Br > ?", {visits}).toInt(), 0);
    // A second start opens the same practice.
    const QByteArray bytes = readFile("Pelko.mdb");
    EXPECT_TRUE(app::openProgramFolder());
    EXPECT_EQ(readFile("Pelko.mdb"), bytes);
}

// The demo practice has sent the reports of its past months, as a working practice
// has: its first start reminds of nothing; the month after, the reminders come as
// they come to every practice.
TEST_F(NewProgramFolder, TheDemoPracticesFirstStartRemindsOfNothing)
{
    pclock::set(QDateTime(QDate(2026, 12, 13), QTime(8, 0)));
    const auto restore = qScopeGuard([] { pclock::reset(); });
    ASSERT_TRUE(app::openProgramFolder());
    db::Database pelko("Pelko.mdb");
    const QString practice = pelko.scalar("SELECT SifraUstanove FROM OpciUstanova").toString();
    EXPECT_EQ(reception::monthStartReminders(pclock::today(), practice, true), QStringList());
    EXPECT_EQ(reception::monthStartReminders(QDate(2027, 1, 13), practice, true).size(), 2);
}

TEST_F(NewProgramFolder, ANewPracticeCutShortLeavesNoFileBehind)
{
    // The register cannot be made: the files made before it are removed again.
    ASSERT_TRUE(QDir().mkdir("Pelko.mdb.novo"));
    dialogs.message(ui::Answer::Ok);
    EXPECT_FALSE(app::openProgramFolder());
    ASSERT_EQ(dialogs.messages().size(), 1);
    EXPECT_TRUE(dialogs.messages()[0].startsWith(
        "Nova ordinacija nije stvorena. U mapi programa nije ostala nijedna njezina datoteka."));
    EXPECT_EQ(QDir().entryList(QDir::Files), QStringList());
}

TEST_F(NewProgramFolder, NoNewPracticeOnAFullDisk)
{
    app::setFreeSpaceProbe([](const QString&) { return qint64(1) << 20; });
    dialogs.message(ui::Answer::Ok);
    EXPECT_FALSE(app::openProgramFolder());
    ASSERT_EQ(dialogs.messages().size(), 1);
    EXPECT_TRUE(dialogs.messages()[0].startsWith("Na disku na kojem je mapa programa nema dovoljno slobodnog mjesta."));
    EXPECT_EQ(QDir().entryList(QDir::Files), QStringList());
}

}  // namespace
