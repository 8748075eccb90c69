// A connection kept open between look-ups: it sees what others write, holds no lock
// between look-ups, and follows its file's name to whatever file now bears it.
#include "platform/db/keptconnection.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <functional>
#include <gtest/gtest.h>
#include <sqlite3.h>
#include <unistd.h>

namespace {

class KeptConnectionTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(dir.isValid());
        previous = QDir::currentPath();
        QDir::setCurrent(dir.path());
        make("k.mdb", "first");
    }
    void TearDown() override { QDir::setCurrent(previous); }
    static void make(const QString& file, const QString& text)
    {
        db::Database d(file, db::Database::Mode::Create);
        d.exec("CREATE TABLE T (ID INTEGER PRIMARY KEY, Naziv TEXT COLLATE HR)");
        d.exec("INSERT INTO T (Naziv) VALUES (?)", {text});
    }
    QTemporaryDir dir;
    QString previous;
};

TEST_F(KeptConnectionTest, SeesOthersWritesAndHoldsNoLockBetweenLookUps)
{
    db::KeptConnection kept("k.mdb");
    EXPECT_EQ(kept.scalar("SELECT Naziv FROM T WHERE ID = ?", {1}).toString(), "first");
    // Another connection takes the file for itself at once: no read lock was left behind.
    {
        db::Database other("k.mdb");
        other.setBusyTimeout(0);
        other.execScript("BEGIN EXCLUSIVE; INSERT INTO T (Naziv) VALUES ('second'); COMMIT;");
    }
    EXPECT_EQ(kept.rows("SELECT Naziv FROM T ORDER BY ID").size(), 2u);
    EXPECT_EQ(kept.scalar("SELECT Naziv FROM T WHERE ID = ?", {2}).toString(), "second");
    // A statement given the wrong number of values fails and leaves the next look-up sound.
    EXPECT_THROW(kept.scalar("SELECT Naziv FROM T WHERE ID = ?", {}), db::Error);
    EXPECT_EQ(kept.scalar("SELECT Naziv FROM T WHERE ID = ?", {1}).toString(), "first");
}

TEST_F(KeptConnectionTest, FollowsTheNameToTheFileThatNowBearsIt)
{
    db::KeptConnection kept("k.mdb");
    EXPECT_EQ(kept.scalar("SELECT Naziv FROM T").toString(), "first");
    // A copy put in place of the file under its name.
    make("copy.mdb", "restored");
    ASSERT_TRUE(QFile::remove("k.mdb"));
    ASSERT_TRUE(QFile::rename("copy.mdb", "k.mdb"));
    EXPECT_EQ(kept.scalar("SELECT Naziv FROM T").toString(), "restored");
    // Another folder made current.
    QTemporaryDir other;
    QDir::setCurrent(other.path());
    make("k.mdb", "other folder");
    EXPECT_EQ(kept.scalar("SELECT Naziv FROM T").toString(), "other folder");
    // No file under the name: the error of an ordinary opening, and sound again once it is back.
    QDir::setCurrent(QDir(other.path()).filePath(".."));
    QDir().mkpath(QDir(other.path()).filePath("empty"));
    QDir::setCurrent(QDir(other.path()).filePath("empty"));
    EXPECT_THROW(kept.scalar("SELECT Naziv FROM T"), db::Error);
    QDir::setCurrent(dir.path());
    EXPECT_EQ(kept.scalar("SELECT Naziv FROM T").toString(), "restored");
}

TEST_F(KeptConnectionTest, OneConnectionPerFileAndThread)
{
    EXPECT_EQ(&db::KeptConnection::of("k.mdb"), &db::KeptConnection::of("k.mdb"));
    EXPECT_NE(&db::KeptConnection::of("k.mdb"), &db::KeptConnection::of("k.mdb", db::Database::Mode::ReadOnly));
}

// A connection its owner is done with waits for the next opening of its file, and is
// handed out only as a fresh connection would be.
TEST_F(KeptConnectionTest, AnIdleConnectionIsTakenAgainOnlyAsAFreshOneWouldBe)
{
    make("o.mdb", "attached");
    sqlite3* first = nullptr;
    {
        db::Database d("k.mdb");
        EXPECT_EQ(d.scalar("SELECT Naziv FROM T").toString(), "first");
        first = d.handle();
    }
    // While idle it holds no lock: another connection takes the file for itself at once,
    // and what it writes, to the rows and to the tables' definitions, is seen.
    {
        db::Database other("k.mdb", db::Database::Mode::ReadOnly);
        db::Database writer("o.mdb");
        writer.setBusyTimeout(0);
        db::Database w2("k.mdb");
        EXPECT_EQ(w2.handle(), first);
        w2.setBusyTimeout(0);
        w2.execScript("BEGIN EXCLUSIVE; INSERT INTO T (Naziv) VALUES ('second'); COMMIT;");
    }
    {
        db::Database outside(QDir(dir.path()).filePath("k.mdb"));
        outside.exec("ALTER TABLE T ADD COLUMN Oznaka TEXT");
        outside.exec("UPDATE T SET Oznaka = 'x'");
    }
    {
        db::Database d("k.mdb");
        EXPECT_EQ(d.scalar("SELECT group_concat(Naziv || Oznaka, ',') FROM T").toString(), "firstx,secondx");
    }

    // What a last owner left on a connection never reaches the next one.
    struct Case {
        const char* what;
        std::function<void(db::Database&)> leave;
    };
    int traced = 0;
    const Case cases[] = {
        {"a temporary table", [](db::Database& d) { d.exec("CREATE TEMP TABLE Privremena (a)"); }},
        {"an attached file", [](db::Database& d) { d.attach("o.mdb", "druga"); }},
        {"a transaction left open", [](db::Database& d) { d.execScript("BEGIN; INSERT INTO T (Naziv) VALUES ('lost')"); }},
        {"a larger page cache", [](db::Database& d) { d.exec("PRAGMA cache_size = -262144"); }},
        {"a statement tracer",
         [&traced](db::Database& d) {
             sqlite3_trace_v2(
                 d.handle(), SQLITE_TRACE_STMT,
                 [](unsigned, void* count, void*, void*) {
                     ++*static_cast<int*>(count);
                     return 0;
                 },
                 &traced);
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        int fresh = 0;
        {
            db::Database d("k.mdb");
            d.scalar("PRAGMA cache_size");
            fresh = d.scalar("PRAGMA cache_size").toInt();
            c.leave(d);
        }
        traced = 0;
        db::Database d("k.mdb");
        d.setBusyTimeout(0);
        EXPECT_EQ(d.scalar("SELECT count(*) FROM temp.sqlite_schema").toInt(), 0);
        EXPECT_EQ(d.scalar("SELECT count(*) FROM pragma_database_list WHERE name NOT IN ('main', 'temp')").toInt(), 0);
        EXPECT_EQ(d.scalar("PRAGMA cache_size").toInt(), fresh);
        EXPECT_EQ(d.scalar("SELECT count(*) FROM T WHERE Naziv = 'lost'").toInt(), 0);
        d.execScript("BEGIN EXCLUSIVE; COMMIT;");
        EXPECT_EQ(traced, 0);
    }

    // A read-only connection is never handed to a writer.
    { db::Database reader("k.mdb", db::Database::Mode::ReadOnly); reader.scalar("SELECT 1 FROM T"); }
    db::Database d("k.mdb");
    d.exec("INSERT INTO T (Naziv) VALUES ('third')");
    EXPECT_EQ(d.scalar("SELECT count(*) FROM T").toInt(), 3);
}

TEST_F(KeptConnectionTest, AFileReplacedUnderItsNameIsNeverReadThroughTheOldOnesIdleConnection)
{
    { db::Database d("k.mdb"); EXPECT_EQ(d.scalar("SELECT Naziv FROM T").toString(), "first"); }
    make("copy.mdb", "restored");
    ASSERT_TRUE(QFile::remove("k.mdb"));
    ASSERT_TRUE(QFile::rename("copy.mdb", "k.mdb"));
    { db::Database d("k.mdb"); EXPECT_EQ(d.scalar("SELECT Naziv FROM T").toString(), "restored"); }
    // Compaction renames a new file over the old one.
    { db::Database d("k.mdb"); d.exec("UPDATE T SET Naziv = 'compacted'"); }
    db::Database::compact("k.mdb");
    { db::Database d("k.mdb"); d.exec("UPDATE T SET Naziv = 'after'"); }
    db::Database d("k.mdb", db::Database::Mode::ReadOnly);
    EXPECT_EQ(d.scalar("SELECT Naziv FROM T").toString(), "after");
    // The same file under a second name (a hard link) is written through that name.
    ASSERT_EQ(::link("k.mdb", "h.mdb"), 0);
    { db::Database viaLink("h.mdb"); viaLink.exec("UPDATE T SET Naziv = 'linked'"); }
    { db::Database d("k.mdb"); d.exec("UPDATE T SET Naziv = 'after'"); }
    // The same name in another folder is another file.
    QTemporaryDir other;
    QDir::setCurrent(other.path());
    make("k.mdb", "other folder");
    EXPECT_EQ(db::Database("k.mdb").scalar("SELECT Naziv FROM T").toString(), "other folder");
    QDir::setCurrent(dir.path());
    EXPECT_EQ(db::Database("k.mdb").scalar("SELECT Naziv FROM T").toString(), "after");
}

}  // namespace
