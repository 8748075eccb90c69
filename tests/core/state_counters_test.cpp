// Counters and time identifiers: the values handed out, their text forms, the
// failures, and several processes sharing one counter row.
#include "app/allschemas.h"
#include "core/counters/counters.h"
#include "core/state/sharedstate.h"
#include "platform/clock.h"
#include "platform/db/database.h"
#include "platform/schema/schema.h"
#include "support/programfolder.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <set>
#include <sys/wait.h>
#include <unistd.h>

namespace {

// TearDown puts the lock wait back to the database's default busy timeout, because one test
// shortens it to 200 ms and later tests would otherwise give up early under contention.
class Counters : public ::testing::Test {
protected:
    void SetUp() override { core::resetState(); }
    void TearDown() override
    {
        core::resetState();
        core::setCounterLockWait(db::Database::defaultBusyTimeoutMs);
    }
    // Writes column Br<field> of every Genbr row through a bound value; field 0 is the global
    // counter and other numbers are per-kind counters.
    static void setField(int field, const db::Value& v)
    {
        db::Database d("Pelko.mdb");
        d.exec(QString("UPDATE Genbr SET Br%1 = ?").arg(field), {v});
    }
    static qint64 field(int field)
    {
        db::Database d("Pelko.mdb");
        return d.scalar(QString("SELECT Br%1 FROM Genbr").arg(field)).toInt();
    }
    testsupport::ProgramFolder folder;
    core::SharedState& s = core::state();
};

}  // namespace

TEST_F(Counters, RaisesTheGlobalAndTheKindsCounter)
{
    // field0 and fieldK are the starting values, last is the expected new global value (field0 +
    // 1), and hex and dec are the expected eight-hex-digit and six-decimal-digit forms of the
    // kind's raised counter.
    struct Case {
        int kind;
        qint64 field0, fieldK;
        qint64 last;
        const char* hex;
        const char* dec;
    };
    // Worked example: kind 20 holds 1048575 and becomes 1048576, which is 00100000 in hex and
    // 048576 as its last six decimal digits; kind 5 goes from 999999 to 1000000, so its decimal
    // form is "000000".
    const Case cases[] = {
        {14, 41, 9, 42, "0000000A", "000010"},
        {20, 7, 1048575, 8, "00100000", "048576"},
        {5, 0, 999999, 1, "000F4240", "000000"},  // above 999999: the last six digits
        {2, 100, 0, 101, "00000001", "000001"},
        {21, 5, 254, 6, "000000FF", "000255"},
        {0, 41, 9, 42, "00000000", "000000"},     // kind 0: the text forms are zeros
    };
    for (const Case& c : cases) {
        setField(0, c.field0);
        // Kind 0 has no column of its own to seed.
        if (c.kind)
            setField(c.kind, c.fieldK);
        // The "stari" sentinel proves the hex form is rewritten on every call, including kind 0,
        // where it becomes zeros.
        s.kindCounterHex = "stari";
        core::nextCounterValue(c.kind);
        EXPECT_EQ(s.lastCounterValue, c.last) << c.kind;
        EXPECT_EQ(s.kindCounterHex, c.hex) << c.kind;
        EXPECT_EQ(s.kindCounterDec, c.dec) << c.kind;
        EXPECT_EQ(field(0), c.last);
        if (c.kind) {
            EXPECT_EQ(field(c.kind), c.fieldK + 1);
        }
    }
    // Kind 0 changes only field 0.
    setField(14, 9);
    // Field 14 was seeded with 9 just before this call, so an unchanged value shows that kind 0
    // raises only Br0.
    core::nextCounterValue(0);
    EXPECT_EQ(field(14), 9);
}

TEST_F(Counters, AWriterOfManyRowsReservesConsecutiveValuesAtOnce)
{
    setField(0, 41);
    setField(5, 7);
    // With Br0 at 41, reserving 10 returns the first value, 42, and the block is 42..51:
    // lastCounterValue and Br0 both end at 51, while kind field 5 is untouched and the decimal
    // text is zeros as for kind 0.
    EXPECT_EQ(core::reserveCounterValues(10), 42);
    EXPECT_EQ(s.lastCounterValue, 51);
    EXPECT_EQ(field(0), 51);
    EXPECT_EQ(field(5), 7);
    EXPECT_EQ(s.kindCounterDec, "000000");
    core::nextCounterValue(0);
    EXPECT_EQ(s.lastCounterValue, 52);  // the next caller gets none of them
    // A count of zero is rejected with invalid_argument instead of reserving nothing.
    EXPECT_THROW(core::reserveCounterValues(0), std::invalid_argument);
}

TEST_F(Counters, FailuresHandOutNothingAndKeepThePreviousResults)
{
    // In a fresh folder Br0 starts so that the first value handed out is 1.
    core::nextCounterValue(14);
    ASSERT_EQ(s.lastCounterValue, 1);
    // Kind 3 is rejected with invalid_argument, even though kinds 2, 5, 14, 20 and 21 are
    // accepted.
    EXPECT_THROW(core::nextCounterValue(3), std::invalid_argument);

    // A Null kind counter makes the call throw db::Error, and nothing is handed out: Br0,
    // lastCounterValue and the hex text keep their earlier values; the counter is then restored to
    // 1.
    setField(14, db::Value());
    EXPECT_THROW(core::nextCounterValue(14), db::Error);
    EXPECT_EQ(field(0), 1);  // field 0 not raised either
    EXPECT_EQ(s.lastCounterValue, 1);
    EXPECT_EQ(s.kindCounterHex, "00000001");
    setField(14, 1);

    // Another workstation holds the lock longer than the wait.
    core::setCounterLockWait(200);
    // A second connection opens an immediate transaction and holds it to the end of the block, so
    // the counter call waits only the 200 ms set above and then fails as busy.
    db::Database other("Pelko.mdb");
    {
        db::Transaction held(other, db::Transaction::Kind::Immediate);
        try {
            core::nextCounterValue(14);
            ADD_FAILURE() << "no error while the row was locked";
        } catch (const db::Error& e) {
            EXPECT_TRUE(e.isBusy());
            EXPECT_TRUE(e.message().contains("zauzeta")) << e.message().toStdString();
        }
    }
    // After the busy failure Br0 and the shared value are both still 1.
    EXPECT_EQ(field(0), 1);
    EXPECT_EQ(s.lastCounterValue, 1);
    // With the lock released, counting goes on where it stopped.
    core::nextCounterValue(14);
    EXPECT_EQ(s.lastCounterValue, 2);
    // Br14 was restored to 1, so the raised kind counter 2 gives "000002".
    EXPECT_EQ(s.kindCounterDec, "000002");

    {
        // With the Genbr row deleted there is no counter row at all, so even kind 0 throws
        // db::Error.
        db::Database d("Pelko.mdb");
        d.exec("DELETE FROM Genbr");
    }
    EXPECT_THROW(core::nextCounterValue(0), db::Error);
}

namespace {
// A program folder in memory when the machine has one, so that the test measures
// the locking between processes rather than the disk's flushes.
class MemoryProgramFolder {
public:
    // The current directory moves into the temporary directory, so relative names such as
    // "Pelko.mdb" resolve there, and every declared table is created before use.
    MemoryProgramFolder()
        : dir_((QDir("/dev/shm").exists() ? QString("/dev/shm") : QDir::tempPath()) + "/pelko-XXXXXX"),
          previous_(QDir::currentPath())
    {
        QDir::setCurrent(dir_.path());
        app::declareAllTables();
        schema::ensureAll();
    }
    // The destructor body restores the directory before dir_ is destroyed and QTemporaryDir
    // removes its directory.
    ~MemoryProgramFolder() { QDir::setCurrent(previous_); }
    QString file(const QString& name) const { return dir_.filePath(name); }

private:
    QTemporaryDir dir_;
    QString previous_;
};
}  // namespace

// Four workstations numbering messages at once: every number is handed out once.
TEST(CounterProcesses, FourProcessesNeverShareANumber)
{
    constexpr int processes = 4;
    constexpr int calls = 1000;
    MemoryProgramFolder folder;
    {
        db::Database d("Pelko.mdb");
        // The starting values make the expected ranges checkable: 4 × 1000 calls should leave Br0
        // at 4500 and Br14 at 4077.
        d.exec("UPDATE Genbr SET Br0 = 500, Br14 = 77");
    }
    core::resetState();  // no open connection is carried into the children

    std::vector<pid_t> children;
    for (int p = 0; p < processes; ++p) {
        const pid_t pid = fork();
        // Child branch. Every way out goes through _exit, which skips destructors and atexit
        // handlers, so the child never tears down the parent's folder or test state.
        if (pid == 0) {
            int rc = 0;
            try {
                // Each child gets its own connection and writes its own numbers<p> file; exit code
                // 3 means the file could not be opened and 2 means something threw.
                core::resetState();
                QFile out(folder.file(QString("numbers%1").arg(p)));
                if (!out.open(QIODevice::WriteOnly))
                    _exit(3);
                QByteArray lines;
                // Lines are gathered in memory and written once at the end, so file writing stays
                // out of the counting loop.
                for (int i = 0; i < calls; ++i) {
                    core::nextCounterValue(core::CaseCounter);
                    lines += QByteArray::number(core::state().lastCounterValue) + ' ' +
                             core::state().kindCounterDec.toLatin1() + '\n';
                }
                out.write(lines);
                out.close();
                core::resetState();
            } catch (...) {
                rc = 2;
            }
            _exit(rc);
        }
        // A negative pid means fork failed.
        ASSERT_GT(pid, 0);
        children.push_back(pid);
    }
    for (pid_t c : children) {
        int status = 0;
        waitpid(c, &status, 0);
        // Only a normal exit with status 0 counts as success.
        EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << status;
    }
    std::set<qint64> globals;
    std::set<QByteArray> kinds;
    for (int p = 0; p < processes; ++p) {
        QFile in(folder.file(QString("numbers%1").arg(p)));
        ASSERT_TRUE(in.open(QIODevice::ReadOnly));
        for (const QByteArray& line : in.readAll().split('\n')) {
            if (line.isEmpty())
                continue;
            const auto parts = line.split(' ');
            globals.insert(parts[0].toLongLong());
            kinds.insert(parts[1]);
        }
    }
    // The sets drop duplicates, so a size of 4000 proves that no global value and no six-digit
    // kind text was handed out twice.
    EXPECT_EQ(globals.size(), size_t(processes * calls));
    EXPECT_EQ(kinds.size(), size_t(processes * calls));
    EXPECT_EQ(*globals.begin(), 501);
    // Four thousand distinct values running from 501 to 4500 must be contiguous, so no value was
    // skipped.
    EXPECT_EQ(*globals.rbegin(), 500 + processes * calls);
    db::Database d("Pelko.mdb");
    EXPECT_EQ(d.scalar("SELECT Br0 FROM Genbr").toInt(), 500 + processes * calls);
    EXPECT_EQ(d.scalar("SELECT Br14 FROM Genbr").toInt(), 77 + processes * calls);
}

TEST(TimeIdentifier, SlashZeroThenElevenHexDigitsOfLocalTimeAndARandomPart)
{
    core::resetState();
    prandom::restart();
    const double r0 = prandom::next();
    // random0 is the random part that newTimeIdentifier adds after a restart, floor(r0 × 999),
    // which lies between 0 and 998.
    const qint64 random0 = qint64(std::floor(r0 * 999));
    ASSERT_GE(random0, 0);
    ASSERT_LE(random0, 998);

    // At 12:00:00 on 30 August 2017 the time part is 15E33032E00; milliseconds
    // are dropped.
    struct Case {
        QDateTime at;
        qint64 timePart;
    };
    const Case cases[] = {
        {QDateTime(QDate(2017, 8, 30), QTime(12, 0, 0)), 0x15E33032E00LL},
        {QDateTime(QDate(2017, 8, 30), QTime(12, 0, 0, 750)), 0x15E33032E00LL},
        {QDateTime(QDate(2004, 11, 2), QTime(0, 0, 0)), 1099353600000LL},  // leading 0
    };
    for (const Case& c : cases) {
        pclock::set(c.at);
        // Restarting before each call makes every call draw r0, so the expected identifier is the
        // time part plus random0 written as eleven uppercase hex digits.
        prandom::restart();
        const QString id = core::newTimeIdentifier();
        EXPECT_EQ(id, core::state().timeIdentifier);
        ASSERT_EQ(id.size(), 13);
        EXPECT_TRUE(id.startsWith("/0"));
        // For the 2004 case, 1099353600000 + 998 is below 16^10 (1099511627776), so the hex text
        // has ten digits and rightJustified adds the leading 0.
        const QString expected = QString::number(c.timePart + random0, 16).toUpper().rightJustified(11, '0');
        EXPECT_EQ(id.mid(2), expected);
        EXPECT_EQ(id, id.toUpper());
    }
    // The clock still holds the 2004 case; without a restart the random part differs, but the
    // leading digit stays 0.
    EXPECT_EQ(core::newTimeIdentifier().mid(2, 1), "0");  // before 3 November 2004

    // Two calls within one second differ only in the random part.
    pclock::set(QDateTime(QDate(2017, 8, 30), QTime(12, 0, 0)));
    // One restart, then two calls: a draws r0 and b draws the next random value.
    prandom::restart();
    const QString a = core::newTimeIdentifier();
    const QString b = core::newTimeIdentifier();
    const qint64 na = a.mid(2).toLongLong(nullptr, 16), nb = b.mid(2).toLongLong(nullptr, 16);
    // The time part is a whole multiple of 1000 (as checked below) and the random part is below
    // 1000, so dividing by 1000 strips only the random part.
    EXPECT_EQ(na / 1000, nb / 1000);
    EXPECT_EQ(na - na % 1000, 0x15E33032E00LL);
    // The clock and state are put back so later tests see the real clock.
    pclock::reset();
    core::resetState();
}
