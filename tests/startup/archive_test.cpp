// The local archive's names and the zip and unzip commands, the real tools
// included.
#include "platform/paths.h"
#include "platform/ui/launcher.h"
#include "startup/localarchive.h"
#include "startup/ziptemporaries.h"
#include "support/programfolder.h"
#include "support/recordinglauncher.h"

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

// A file last written that many minutes ago.
void writeFileAged(const QString& file, int minutesAgo)
{
    writeFile(file, QByteArray(64, 'z'));
    QFile f(file);
    ASSERT_TRUE(f.open(QIODevice::ReadWrite));
    ASSERT_TRUE(f.setFileTime(QDateTime::currentDateTime().addSecs(-60 * minutesAgo), QFileDevice::FileModificationTime));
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

TEST(LocalArchive, ArchiveAndExtractionAreStartedWithoutWaitingFromTheProgramFolder)
{
    MarkedFolder folder("1");
    testsupport::RecordingLauncher launcher;
    const QString archive = startup::localArchivePath(std::nullopt);
    ASSERT_TRUE(startup::startArchive(archive));
    EXPECT_TRUE(QFileInfo(QFileInfo(archive).absolutePath()).isDir());  // the archive folder is made
    ASSERT_TRUE(startup::startExtract("Defektura.zip"));
    ASSERT_EQ(launcher.calls().size(), 2u);
    EXPECT_EQ(launcher.calls()[0].target, "zip");
    EXPECT_EQ(launcher.calls()[0].args.mid(3, 3), (QStringList{"-P", "vunabet", archive}));
    EXPECT_FALSE(launcher.calls()[0].wait);
    EXPECT_EQ(launcher.calls()[1].target, "unzip");
    EXPECT_EQ(launcher.calls()[1].args, (QStringList{"-o", "-q", "Defektura.zip"}));
    EXPECT_FALSE(launcher.calls()[1].wait);
}

TEST(LocalArchive, ZipTemporariesOfAKilledRunAreRemovedFirstAndKeptOutOfTheArchive)
{
    MarkedFolder folder("1");
    testsupport::RecordingLauncher launcher;
    const QString archive = startup::localArchivePath(std::nullopt);
    const QString archiveFolder = QFileInfo(archive).absolutePath();
    writeFileAged(archiveFolder + "/zi3kQ9xa", 120);  // beside the archive
    writeFileAged("ziAAAAAA", 60 * 24);                // in the program folder
    writeFileAged(archiveFolder + "/ziBBBBBB", 0);     // a zip of another program folder is writing it
    writeFileAged(archiveFolder + "/zipcodes.txt", 120);
    ASSERT_TRUE(startup::startArchive(archive));
    EXPECT_FALSE(QFile::exists(archiveFolder + "/zi3kQ9xa"));
    EXPECT_FALSE(QFile::exists("ziAAAAAA"));
    EXPECT_TRUE(QFile::exists(archiveFolder + "/ziBBBBBB"));
    EXPECT_TRUE(QFile::exists(archiveFolder + "/zipcodes.txt"));
    ASSERT_EQ(launcher.calls().size(), 1u);
    const QStringList args = launcher.calls()[0].args;
    const QStringList excluded = args.mid(args.indexOf("-x") + 1);
    EXPECT_TRUE(excluded.contains("zi??????"));
    EXPECT_TRUE(excluded.contains("*/zi??????"));
}

// The real tools. The program folder is the archive folder itself, as ~/Pelko can be.
TEST(LocalArchive, RealZipProtectsWithThePasswordKeepsRelativePathsAndSkipsArchives)
{
    if (QStandardPaths::findExecutable("zip").isEmpty() || QStandardPaths::findExecutable("unzip").isEmpty())
        GTEST_SKIP() << "zip and unzip are not installed";
    testsupport::ProgramFolder folder(false);
    writeFile("Pelko.mdb", "baza");
    writeFile("Arhiva/HZZO/racun.txt", "račun");
    writeFile("Arhisorv" + paths::folderMark() + "20180304pelko.dll", "an earlier archive");
    writeFile("Arhiva/Arhisorv1pelko.dll", "an earlier archive");
    // Temporaries of a zip still running, here and in a sub-folder, stay out.
    writeFile("ziQw12Er", "temporary");
    writeFile("Arhiva/ziQw12Er", "temporary");
    const QString archive = folder.file("Arhisorv" + paths::folderMark() + "pelko.dll");
    const startup::Command zip = startup::archiveCommand(archive);
    int code = -1;
    ASSERT_TRUE(ui::launcher().start(zip.program, zip.args, true, &code));
    ASSERT_EQ(code, 0);

    QProcess list;
    list.start("unzip", {"-Z1", archive});
    ASSERT_TRUE(list.waitForFinished(60000));
    QStringList names = QString::fromUtf8(list.readAllStandardOutput()).split('\n', Qt::SkipEmptyParts);
    names.sort();
    EXPECT_EQ(names, (QStringList{"Arhiva/", "Arhiva/HZZO/", "Arhiva/HZZO/racun.txt", "Pelko.mdb"}));

    // Extraction as the program starts it, into the current folder, replacing files.
    QTemporaryDir out;
    QDir::setCurrent(out.path());
    writeFile("Pelko.mdb", "changed");
    const startup::Command unzip = startup::extractCommand(archive);
    ASSERT_TRUE(ui::launcher().start(unzip.program, QStringList{"-P", "krivo"} + unzip.args, true, &code));
    EXPECT_NE(code, 0);  // a wrong password opens nothing
    ASSERT_TRUE(ui::launcher().start(unzip.program, QStringList{"-P", "vunabet"} + unzip.args, true, &code));
    EXPECT_EQ(code, 0);
    QDir::setCurrent(folder.path());
    auto content = [&](const QString& name) {
        QFile f(out.filePath(name));
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    };
    EXPECT_EQ(content("Pelko.mdb"), "baza");
    EXPECT_EQ(content("Arhiva/HZZO/racun.txt"), "račun");
}
