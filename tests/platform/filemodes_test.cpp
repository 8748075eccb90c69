// The practice's files are its owner's and the workstations' group's only, and a
// file for the insurer is replaced in one step with the older one kept beside it.
#include "platform/db/database.h"
#include "platform/paths.h"
#include "platform/textfile.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <sys/stat.h>

namespace {

unsigned modeOf(const QString& path)
{
    struct stat st {};
    return ::stat(QFile::encodeName(path).constData(), &st) == 0 ? unsigned(st.st_mode & 0777) : 0u;
}

QByteArray contentOf(const QString& path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("(missing)");
}

TEST(FileModes, NewDatabasesFilesAndFoldersAreTheOwnersAndTheGroupsOnly)
{
    QTemporaryDir dir;
    const QString base = dir.path();
    { db::Database d(base + "/Nova.mdb", db::Database::Mode::Create); d.exec("CREATE TABLE t (x)"); }
    EXPECT_EQ(modeOf(base + "/Nova.mdb"), 0660u);
    ASSERT_TRUE(textfile::write(base + "/Arhiva/HZZO/izvoz.txt", u"tekst", textfile::Encoding::Win1250));
    EXPECT_EQ(modeOf(base + "/Arhiva/HZZO/izvoz.txt"), 0660u);
    EXPECT_EQ(modeOf(base + "/Arhiva/HZZO"), 0770u);
    ASSERT_TRUE(paths::ensureFolder(base + "/Mapa"));
    EXPECT_EQ(modeOf(base + "/Mapa"), 0770u);
    QFile plain(base + "/obicni.txt");
    ASSERT_TRUE(plain.open(QIODevice::WriteOnly));
    plain.close();
    EXPECT_EQ(modeOf(base + "/obicni.txt"), 0660u);
}

TEST(ReplaceFile, TheOlderFileIsKeptAndTheNameTakesTheNewOneWhole)
{
    QTemporaryDir dir;
    const QString path = dir.filePath("1234567012.PS26");
    ASSERT_TRUE(textfile::writeInsurerFile(path, u"prvi\n"));
    EXPECT_EQ(contentOf(path), "prvi\r\n");
    // A temporary file that a killed run left is cleared by the next one.
    QFile left(dir.filePath(".1234567012.PS26.novi"));
    ASSERT_TRUE(left.open(QIODevice::WriteOnly));
    left.write("pola");
    left.close();
    QString error;
    ASSERT_TRUE(textfile::writeInsurerFile(path, u"drugi Ž\n", "1234567012.P131226070000PS26", &error))
        << error.toStdString();
    EXPECT_EQ(contentOf(path), "drugi \x8E\r\n");
    EXPECT_EQ(contentOf(dir.filePath("1234567012.P131226070000PS26")), "prvi\r\n");
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden).size(), 2);
    // A kept name that is taken: nothing changes.
    EXPECT_FALSE(textfile::writeInsurerFile(path, u"treći\n", "1234567012.P131226070000PS26", &error));
    EXPECT_EQ(contentOf(path), "drugi \x8E\r\n");
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden).size(), 2);
}

}  // namespace
