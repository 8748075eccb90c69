// The local archive's names and the zip and unzip commands, the real tools
// included.
#include "platform/paths.h"
#include "platform/ui/launcher.h"
#include "startup/localarchive.h"
#include "support/programfolder.h"
#include "support/recordinglauncher.h"
#include "support/zipmaker.h"
#include "platform/zipfile.h"
#include <unistd.h>

#include <QDir>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

// A program folder whose path ends in the given character.
class MarkedFolder {
public:
    explicit MarkedFolder(const QString& mark) : previous_(QDir::currentPath())
    {
        QDir(base_.path()).mkpath("Pelko" + mark);
        QDir::setCurrent(base_.filePath("Pelko" + mark));
        paths::testing::setHome(home_.path());
    }
    ~MarkedFolder()
    {
        QDir::setCurrent(previous_);
        paths::testing::reset();
    }
    QString home() const { return home_.path(); }

private:
    QTemporaryDir base_, home_;
    QString previous_;
};

void writeFile(const QString& file, const QByteArray& content)
{
    QDir().mkpath(QFileInfo(file).absolutePath());
    QFile f(file);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(content);
}

}  // namespace

TEST(LocalArchive, NamesLieInTheArchiveFolderAndCarryTheFolderMark)
{
    for (const QString mark : {"1", "2"}) {
        MarkedFolder folder(mark);
        EXPECT_EQ(startup::localArchiveWindowsName(QDate(2018, 3, 5)), "C:\\Pelko\\Arhisorv" + mark + "20180305pelko.dll");
        EXPECT_EQ(startup::localArchivePath(QDate(2018, 3, 5)),
                  folder.home() + "/Pelko/Arhisorv" + mark + "20180305pelko.dll");
        EXPECT_EQ(startup::localArchivePath(std::nullopt), folder.home() + "/Pelko/Arhisorv" + mark + "pelko.dll");
    }
}

// The archive is written in the program itself: no program is started, so no
// command line and no environment ever holds the password.
TEST(LocalArchive, TheArchiveIsProtectedWithThePasswordKeepsRelativePathsAndSkipsArchives)
{
    testsupport::ProgramFolder folder(false);
    testsupport::RecordingLauncher launcher;
    writeFile("Pelko.mdb", "baza");
    writeFile("Arhiva/HZZO/racun.txt", "račun");
    writeFile("Arhisorv" + paths::folderMark() + "20180304pelko.dll", "an earlier archive");
    writeFile("Arhiva/Arhisorv1pelko.dll", "an earlier archive");
    // What a killed archive left: Info-ZIP's temporary zip and a partial archive.
    writeFile("ziAb12Cd", "PK\x03\x04 half a zip");
    writeFile("zivotopis", "not a zip: stays");
    const QString archive = folder.file("Arhisorv" + paths::folderMark() + "pelko.dll");
    writeFile("Arhisorv" + paths::folderMark() + "novipelko.dll", "partial");
    writeFile(archive, "the old archive");

    QString error;
    ASSERT_TRUE(startup::makeLocalArchive(archive, &error)) << error.toStdString();
    EXPECT_TRUE(launcher.calls().empty());
    EXPECT_FALSE(QFile::exists("ziAb12Cd"));
    EXPECT_TRUE(QFile::exists("zivotopis"));
    EXPECT_FALSE(QFile::exists("Arhisorv" + paths::folderMark() + "novipelko.dll"));
    EXPECT_EQ(QFileInfo(archive).permissions() & (QFile::ReadOther | QFile::WriteOther | QFile::ExeOther), 0);
    EXPECT_TRUE(QFileInfo(archive).permissions() & QFile::WriteGroup);

    QStringList names = zipfile::entryNames(archive);
    names.sort();
    EXPECT_EQ(names, (QStringList{"Arhiva/", "Arhiva/HZZO/", "Arhiva/HZZO/racun.txt", "Pelko.mdb", "zivotopis"}));
    QByteArray content;
    EXPECT_FALSE(zipfile::readEntry(archive, "Pelko.mdb", "krivo", &content));
    EXPECT_FALSE(zipfile::readEntry(archive, "Pelko.mdb", {}, &content));
    ASSERT_TRUE(zipfile::readEntry(archive, "Arhiva/HZZO/racun.txt", startup::localArchivePassword(), &content));
    EXPECT_EQ(QString::fromUtf8(content), "račun");

    // Nothing of this process shows the password to other users.
    for (const char* f : {"/proc/self/cmdline", "/proc/self/environ"}) {
        QFile proc(f);
        ASSERT_TRUE(proc.open(QIODevice::ReadOnly));
        EXPECT_FALSE(proc.readAll().contains("vunabet")) << f;
    }

    // The practice's unzip reads it with the password (the archive format stays).
    if (!QStandardPaths::findExecutable("unzip").isEmpty()) {
        QTemporaryDir out;
        QProcess unzip;
        unzip.setWorkingDirectory(out.path());
        unzip.start("unzip", {"-q", "-P", "vunabet", archive});
        ASSERT_TRUE(unzip.waitForFinished(60000));
        EXPECT_EQ(unzip.exitCode(), 0) << unzip.readAllStandardError().toStdString();
        QFile f(out.filePath("Arhiva/HZZO/racun.txt"));
        ASSERT_TRUE(f.open(QIODevice::ReadOnly));
        EXPECT_EQ(QString::fromUtf8(f.readAll()), "račun");
    }
}

// An archive that cannot be finished leaves the older archive whole.
TEST(LocalArchive, AFailedArchiveKeepsTheOlderOne)
{
    testsupport::ProgramFolder folder(false);
    writeFile("Pelko.mdb", "baza");
    QTemporaryDir target;
    const QString archive = target.filePath("Arhisorv1pelko.dll");
    writeFile(archive, "the old archive");
    // A folder under the temporary name stands in the new archive's way.
    QDir().mkpath(zipfile::partialArchiveName(archive) + "/x");
    QString error;
    EXPECT_FALSE(startup::makeLocalArchive(archive, &error));
    EXPECT_FALSE(error.isEmpty());
    EXPECT_EQ(testsupport::fileBytes(archive), "the old archive");
}
