// Compaction of the databases and the hosts-file lines, by themselves and as the
// start runs them on their days.
#include "startfixture.h"

#include "platform/db/database.h"
#include "startup/compaction.h"

#include <QApplication>
#include <QDir>

using namespace starttest;
using startup::Step;

namespace {

// The result of open is ignored, so a missing file reads as empty bytes and compares equal to an
// empty one.
QByteArray readAll(const QString& file)
{
    QFile f(file);
    f.open(QIODevice::ReadOnly);
    return f.readAll();
}

// WriteOnly truncates, so the content replaces whatever the file held.
void writeFile(const QString& file, const QByteArray& content)
{
    QFile f(file);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(content);
}

// Fills a table with rows and deletes most, so that compaction has something to do.
void bloat(const QString& file)
{
    // 400 rows of 500 characters each, about 200 000 characters of text, are inserted, and then
    // every row with a rowid above 10 is deleted. The freed pages stay in the file, so compaction
    // must shrink it while exactly 10 rows remain.
    db::Database d(file);
    d.exec("CREATE TABLE Ballast (x TEXT)");
    // One transaction makes the 400 inserts a single commit instead of 400.
    db::Transaction tx(d);
    for (int i = 0; i < 400; ++i)
        d.exec("INSERT INTO Ballast VALUES (?)", {QString(500, QChar('a' + i % 26))});
    tx.commit();
    d.exec("DELETE FROM Ballast WHERE rowid > 10");
}

}  // namespace

// Each rule is checked at its limit and one byte above it: a rule is due only when the size is
// strictly greater. Moved one day later, each rule returns false even for 900000000.
TEST(CompactionRules, SizesAreCompareStrictlyAboveTheLimitOnTheirDays)
{
    const QDate the19th(2018, 3, 19), the23rd(2018, 3, 23), thursday(2018, 3, 22);
    EXPECT_FALSE(startup::companionCompactionDue(the19th, 300000000));
    EXPECT_TRUE(startup::companionCompactionDue(the19th, 300000001));
    EXPECT_FALSE(startup::companionCompactionDue(the19th.addDays(1), 900000000));
    EXPECT_FALSE(startup::mainCompactionDue(the23rd, 100000000));
    EXPECT_TRUE(startup::mainCompactionDue(the23rd, 100000001));
    EXPECT_FALSE(startup::mainCompactionDue(the19th, 900000000));
    EXPECT_FALSE(startup::companionTooLarge(thursday, 500000000));
    EXPECT_TRUE(startup::companionTooLarge(thursday, 500000001));
    EXPECT_FALSE(startup::companionTooLarge(thursday.addDays(1), 900000000));
}

// Notes whether the wait label was shown.
class ShownWatch : public QObject {
public:
    // Installed on the application, so it sees the Show events of every object; the destructor
    // removes it so it does not outlive the test.
    explicit ShownWatch(const QString& name) : name_(name) { qApp->installEventFilter(this); }
    ~ShownWatch() override { qApp->removeEventFilter(this); }
    bool shown = false;

protected:
    bool eventFilter(QObject* o, QEvent* e) override
    {
        // Matches by object name only, so any widget with that name counts. Returning false lets
        // the event through unchanged.
        if (e->type() == QEvent::Show && o->objectName() == name_)
            shown = true;
        return false;
    }

private:
    QString name_;
};

TEST_F(StartTest, RequestedCompactionKeepsTheOldFileUnderItsStampedName)
{
    // Created before run so that the show during compaction is caught; the check further down that
    // the label is hidden again proves it was shown only for the wait.
    ShownWatch waitLabel("Label5(3)");
    bloat("kovradb.mdb");
    const qint64 before = QFileInfo("kovradb.mdb").size();
    // The presence of this file is the compaction request that the start reads.
    folder.write("Kompkovradb", "x");
    at(QDate(2018, 3, 19), QTime(10, 5, 9));

    EXPECT_EQ(run(), Step::GoOn);
    EXPECT_FALSE(exists("Kompkovradb"));
    // The kept name joins a prefix of the database name with the digits of the start's time and a
    // trailing 0; the same name without the trailing 0 must not appear.
    EXPECT_TRUE(exists("kovra1903181005090.mdb"));
    EXPECT_FALSE(exists("kovra190318100509.mdb"));
    // The kept copy is the uncompacted original, the same size as before, while the live file
    // shrank. Both still hold the same 10 rows.
    EXPECT_EQ(QFileInfo(folder.file("kovra1903181005090.mdb")).size(), before);
    EXPECT_LT(QFileInfo(folder.file("kovradb.mdb")).size(), before);
    EXPECT_EQ(db::Database("kovradb.mdb").scalar("SELECT count(*) FROM Ballast").toInt(), 10);
    EXPECT_EQ(db::Database("kovra1903181005090.mdb").scalar("SELECT count(*) FROM Ballast").toInt(), 10);
    EXPECT_TRUE(waitLabel.shown);
    EXPECT_FALSE(w->ctl("Label5(3)")->isVisible());
    EXPECT_TRUE(dialogs.shown().empty());
}

TEST_F(StartTest, ADatabaseInUseIsNotCompactedAndItsRequestStays)
{
    folder.write("Kompkovradb", "x");
    at(QDate(2018, 3, 19), QTime(10, 5, 9));
    // BEGIN IMMEDIATE takes SQLite's reserved lock, so the start finds the database in use; the
    // start goes on anyway, and the request file stays for a later start.
    db::Database other("kovradb.mdb");
    other.exec("BEGIN IMMEDIATE");

    EXPECT_EQ(run(), Step::GoOn);
    other.exec("ROLLBACK");
    EXPECT_TRUE(exists("Kompkovradb"));
    EXPECT_FALSE(exists("kovra1903181005090.mdb"));
}

TEST_F(StartTest, OnThe19thACompanionDatabaseOfExactlyTheLimitIsNotCompacted)
{
    {
        QFile f(folder.file("kovradb.mdb"));
        // Exactly 300000000 bytes equals the limit, which the rule does not count as due, so no
        // file matching kovra1* may appear.
        ASSERT_TRUE(f.resize(300000000));  // sparse: takes no room on the disk
    }
    at(QDate(2018, 3, 19), QTime(10, 5, 9));
    EXPECT_EQ(run(), Step::GoOn);
    EXPECT_EQ(QDir(folder.path()).entryList({"kovra1*"}), QStringList());
}

TEST_F(StartTest, OnThursdaysAVeryLargeCompanionDatabaseIsReported)
{
    {
        QFile f(folder.file("kovradb.mdb"));
        // One byte above 500000000 on a Thursday, so the report is due; the scripted message below
        // is the one the start must show.
        ASSERT_TRUE(f.resize(500000001));
    }
    at(QDate(2018, 3, 22));
    dialogs.message(ui::Answer::Ok, "Molim javite se u Pelko zbog kompaktiranja baza i ubrzanja rada aplikacije!");
    EXPECT_EQ(run(), Step::GoOn);
}

TEST_F(StartTest, AFailedCompactionLeavesTheDatabaseAsItWasAndTheStartGoesOn)
{
    // 8192 bytes of 'x' are not a database, so compaction fails. The file must come back byte for
    // byte, and the request must stay.
    writeFile(folder.file("kovradb.mdb"), QByteArray(8192, 'x'));  // no database at all
    folder.write("Kompkovradb", "x");
    at(QDate(2018, 3, 19), QTime(10, 5, 9));
    dialogs.message(ui::Answer::Ok, "Kompaktiranje baze kovradb.mdb nije uspjelo. Baza je ostala kakva je bila i "
                                    "program nastavlja s radom.");
    EXPECT_EQ(run(), Step::GoOn);
    EXPECT_EQ(readAll(folder.file("kovradb.mdb")), QByteArray(8192, 'x'));
    EXPECT_FALSE(exists("kovra1903181005090.mdb"));
    EXPECT_TRUE(exists("Kompkovradb"));  // asked again at the next start
    EXPECT_TRUE(w->isVisible());
}

TEST(Compaction, AConnectionOpenedBeforeKeepsWritingIntoTheDatabaseUnderItsName)
{
    testsupport::ProgramFolder folder;
    bloat("Pelko.mdb");
    // Opened before the compaction and left idle.
    db::Database workstation("Pelko.mdb");  // open, idle, as another workstation's
    const QDateTime at(QDate(2017, 9, 23), QTime(8, 15, 2));
    // The insert through the earlier connection shows up in Pelko.mdb (10 + 1 = 11) and not in the
    // kept copy, which stays at 10.
    ASSERT_EQ(startup::compactDatabase("Pelko.mdb", at), startup::CompactionResult::Done);
    EXPECT_EQ(startup::compactionKeptName("Pelko.mdb", at), "Pelko2309170815020.mdb");
    workstation.exec("INSERT INTO Ballast VALUES ('later')");
    EXPECT_EQ(db::Database("Pelko.mdb").scalar("SELECT count(*) FROM Ballast").toInt(), 11);
    EXPECT_EQ(db::Database("Pelko2309170815020.mdb").scalar("SELECT count(*) FROM Ballast").toInt(), 10);
}

class HostsTest : public StartTest {
protected:
    // Every test in this group starts on a Friday, with the hosts file and its backup in a
    // temporary folder.
    HostsTest()
    {
        at(QDate(2018, 3, 9));  // a Friday
        startup::ComputerSettings s;
        s.hostsFile = hosts;
        s.hostsEntries = {"reklame.example", "pracenje.example/skripta"};
        settings(s);
    }
    QTemporaryDir etc;
    QString hosts = etc.filePath("hosts");
    // The backup path the hosts step writes; the following tests show that its mere presence stops
    // the step.
    QString backup = etc.filePath("hosts181115");
};

TEST_F(HostsTest, OnFridaysBlankLinesGoAndTheLoopbackLinesComeLast)
{
    writeFile(hosts, "127.0.0.1 localhost\n\n\n::1 localhost\n   \n192.168.1.2 server\n");
    EXPECT_EQ(run(), Step::GoOn);
    EXPECT_EQ(readAll(hosts), "127.0.0.1 localhost\n::1 localhost\n   \n192.168.1.2 server\n"
                              "127.0.0.1 reklame.example\n127.0.0.1 pracenje.example/skripta\n");
    EXPECT_EQ(readAll(backup), "127.0.0.1 localhost\n\n\n::1 localhost\n   \n192.168.1.2 server\n");
    // Only the hosts file and its backup remain, so no temporary file is left in the folder.
    EXPECT_EQ(QDir(etc.path()).entryList(QDir::Files), (QStringList{"hosts", "hosts181115"}));
}

TEST_F(HostsTest, WithTheBackupPresentTheFileIsLeftAlone)
{
    writeFile(hosts, "127.0.0.1 localhost\n\n");
    // Even an empty backup is enough to leave the hosts file untouched.
    writeFile(backup, "");
    run();
    EXPECT_EQ(readAll(hosts), "127.0.0.1 localhost\n\n");
}

TEST_F(HostsTest, NothingIsDoneOnOtherDaysOrWithoutEntries)
{
    writeFile(hosts, "127.0.0.1 localhost\n\n");
    // A Thursday run changes nothing. The windows are destroyed before the Friday run with no
    // entries, so that run starts afresh; it also changes nothing and writes no backup.
    at(QDate(2018, 3, 8));
    run();
    ui::destroyAllWindows();
    at(QDate(2018, 3, 9));
    startup::ComputerSettings noEntries;
    noEntries.hostsFile = hosts;
    settings(noEntries);
    run();
    EXPECT_EQ(readAll(hosts), "127.0.0.1 localhost\n\n");
    EXPECT_FALSE(QFile::exists(backup));
}

TEST(Hosts, ALongFileKeepsEveryLine)
{
    QTemporaryDir etc;
    const QString hosts = etc.filePath("hosts");
    QByteArray content;
    for (int i = 0; i < 1500; ++i)
        content += "10.0." + QByteArray::number(i / 250) + "." + QByteArray::number(i % 250) + " h" +
                   QByteArray::number(i) + "\r\n";
    writeFile(hosts, content);
    startup::extendHostsFile(hosts, {"a.example"});
    const QList<QByteArray> lines = readAll(hosts).split('\n');
    ASSERT_EQ(lines.size(), 1502);  // 1500, the loopback line, and the end after the last line
    EXPECT_EQ(lines[1499], "10.0.5.249 h1499");
    EXPECT_EQ(lines[1500], "127.0.0.1 a.example");
}
