// A connection kept open between look-ups: it sees what others write, holds no lock
// between look-ups, and follows its file's name to whatever file now bears it.
#include "platform/db/keptconnection.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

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

}  // namespace
