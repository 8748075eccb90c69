/*
 * Checks how paths maps drive-letter paths onto this computer: C: onto a home folder, any other
 * letter onto the removable medium, and relative paths only switched to forward slashes. Existing
 * folders are matched in any case, and mapForWriting also makes the folders. It also covers the
 * program folder mark, reading the mount table, telling network file systems apart and deciding
 * the main computer. The Paths fixture points home and medium at temporary folders before each
 * test and clears those settings afterwards.
 */
#include "platform/paths.h"

#include "support/programfolder.h"

#include <QDir>
#include <QFileInfo>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

using namespace Qt::StringLiterals;

// Each test gets fresh home and medium folders, so paths made by one test cannot satisfy another.
class Paths : public ::testing::Test {
protected:
    void SetUp() override
    {
        // From here on a C: path maps under home, and any other drive letter maps under medium.
        paths::testing::setHome(home.path());
        paths::testing::setRemovableMedium(medium.path());
    }
    // Clears the overrides so they do not leak into tests outside this fixture.
    void TearDown() override { paths::testing::reset(); }

    // Its path is the one paths::programFolder() must report in ProgramFolderAndItsMark.
    testsupport::ProgramFolder folder{false};
    QTemporaryDir home, medium;
};

// The letters a, d and E all reach the medium, and "E:" without a backslash gives the medium root
// with a slash. Backslashes become slashes even inside an absolute Unix path, and an empty text
// stays empty.
TEST_F(Paths, WindowsPathsMapToThisComputer)
{
    const QString h = home.path(), m = medium.path();
    struct Case { QString windows; QString local; } cases[] = {
        {u"C:\\Pelko\\Arhisorv1pelko.dll"_s, h + u"/Pelko/Arhisorv1pelko.dll"_s},
        {u"c:\\Pelko\\"_s, h + u"/Pelko/"_s},
        {u"C:\\"_s, h + u"/"_s},
        {u"a:\\"_s, m + u"/"_s},
        {u"A:\\12345678.P17"_s, m + u"/12345678.P17"_s},
        {u"E:"_s, m + u"/"_s},
        {u"d:\\Arhiva\\x.txt"_s, m + u"/Arhiva/x.txt"_s},
        {u"Arhiva\\HZZO\\"_s, u"Arhiva/HZZO/"_s},
        {u"Arhiva\\HZZO\\12345678.P17"_s, u"Arhiva/HZZO/12345678.P17"_s},
        {u"Temp.rtx"_s, u"Temp.rtx"_s},
        {u"/home/ana/Pelko\\Arhiva\\PROT"_s, u"/home/ana/Pelko/Arhiva/PROT"_s},
        {u""_s, u""_s},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.windows.toStdString());
        EXPECT_EQ(paths::map(c.windows), c.local);
    }
}

// Without a medium, any letter other than C gives no value from both map and mapForWriting, while
// C: still maps to home.
TEST_F(Paths, MissingMediumIsReported)
{
    paths::testing::setRemovableMedium(std::nullopt);
    EXPECT_FALSE(paths::map(u"a:\\").has_value());
    EXPECT_FALSE(paths::map(u"D:\\x.txt").has_value());
    EXPECT_FALSE(paths::mapForWriting(u"a:\\x.txt").has_value());
    EXPECT_EQ(paths::map(u"C:\\Pelko"), home.path() + u"/Pelko"_s);
}

// Each existing part takes its spelling on disk ("PELKO" becomes "Pelko"); parts that do not exist
// keep the spelling typed.
TEST_F(Paths, ExistingNamesAreFoundInAnyCase)
{
    QDir(home.path()).mkpath(u"Pelko/Arhiva/HZZO"_s);
    // A relative folder, made in the current folder, so the relative mapping below has a
    // differently spelled match to find.
    QDir().mkpath(u"Arhiva/hzzo"_s);
    EXPECT_EQ(paths::map(u"C:\\PELKO\\arhiva\\Hzzo\\novi.txt"), home.path() + u"/Pelko/Arhiva/HZZO/novi.txt"_s);
    EXPECT_EQ(paths::map(u"ARHIVA\\HZZO\\"), u"Arhiva/hzzo/"_s);
    EXPECT_EQ(paths::map(u"c:\\Nema\\Arhiva"), home.path() + u"/Nema/Arhiva"_s);
}

// mapForWriting makes the parent folders but never the file itself; a path ending in a backslash
// makes that last folder too.
TEST_F(Paths, FoldersToWriteIntoAreMade)
{
    EXPECT_EQ(paths::mapForWriting(u"Arhiva\\HZZO\\12345678.P17"), u"Arhiva/HZZO/12345678.P17"_s);
    EXPECT_TRUE(QFileInfo(u"Arhiva/HZZO"_s).isDir());
    EXPECT_FALSE(QFileInfo::exists(u"Arhiva/HZZO/12345678.P17"_s));
    EXPECT_EQ(paths::mapForWriting(u"C:\\Pelko\\Kopije\\"), home.path() + u"/Pelko/Kopije/"_s);
    EXPECT_TRUE(QFileInfo(home.path() + u"/Pelko/Kopije"_s).isDir());
    EXPECT_EQ(paths::mapForWriting(u"a:\\Arhiva\\PROT\\x"), medium.path() + u"/Arhiva/PROT/x"_s);
    EXPECT_TRUE(QFileInfo(medium.path() + u"/Arhiva/PROT"_s).isDir());
}

// The mark is expected to be the last character of the program folder's path: "2" inside Pelko2
// and empty at "/". The current folder is restored at the end so later relative paths resolve as
// before.
TEST_F(Paths, ProgramFolderAndItsMark)
{
    EXPECT_EQ(QFileInfo(paths::programFolder()).canonicalFilePath(), QFileInfo(folder.path()).canonicalFilePath());
    EXPECT_EQ(paths::folderMark(), folder.path().right(1));
    QDir().mkpath(u"Pelko2"_s);
    const QString before = QDir::currentPath();
    QDir::setCurrent(u"Pelko2"_s);
    EXPECT_EQ(paths::folderMark(), u"2"_s);
    QDir::setCurrent(u"/"_s);
    EXPECT_EQ(paths::folderMark(), u""_s);
    QDir::setCurrent(before);
}

// Lines follow the Linux mountinfo layout: the fifth field is the mount point with "\040" for a
// space, and the type follows the " - " separator. The garbage line is dropped, leaving 5. Only
// the /run/media mount counts as removable; the root, sshfs and cifs mounts do not, nor does
// /media itself.
TEST(PathsMounts, ReadsTheMountTable)
{
    const QByteArray info =
        "22 1 8:1 / / rw,relatime shared:1 - ext4 /dev/sda1 rw\n"
        "40 22 0:35 / /home/ana/mreža rw shared:2 - fuse.sshfs ana@server: rw\n"
        "41 22 0:36 / /mnt/ured\\040dijeljeno rw - cifs //ured/pelko rw\n"
        "42 22 8:17 / /run/media/ana/USB\\040STICK rw,nosuid shared:3 master:4 - vfat /dev/sdb1 rw\n"
        "43 22 11:0 / /media/ana/CD rw - iso9660 /dev/sr0 ro\n"
        "garbage line\n";
    const QList<paths::Mount> mounts = paths::parseMountInfo(info);
    ASSERT_EQ(mounts.size(), 5);
    EXPECT_EQ(mounts[1].folder, u"/home/ana/mreža"_s);
    EXPECT_EQ(mounts[1].type, u"fuse.sshfs"_s);
    EXPECT_EQ(mounts[2].folder, u"/mnt/ured dijeljeno"_s);
    EXPECT_EQ(mounts[3].type, u"vfat"_s);
    EXPECT_EQ(paths::firstRemovable(mounts), u"/run/media/ana/USB STICK"_s);
    EXPECT_EQ(paths::firstRemovable(mounts.mid(0, 3)), std::nullopt);
    // /media itself (an empty mount of the folder) is no medium.
    EXPECT_EQ(paths::firstRemovable({{u"/media"_s, u"tmpfs"_s}}), std::nullopt);
}

// Matching ignores case; the fuse subtypes sshfs and gvfsd-fuse count as network types, while
// plain fuse and fuseblk do not.
TEST(PathsMounts, NetworkFileSystems)
{
    for (const char* t : {"nfs", "nfs4", "cifs", "smb3", "fuse.sshfs", "FUSE.SSHFS", "fuse.gvfsd-fuse", "ceph"})
        EXPECT_TRUE(paths::isNetworkType(QString::fromLatin1(t))) << t;
    for (const char* t : {"ext4", "xfs", "btrfs", "tmpfs", "vfat", "fuseblk", "overlay", "fuse", ""})
        EXPECT_FALSE(paths::isNetworkType(QString::fromLatin1(t))) << t;
}

// isMainComputer gives the same answer on a second call and follows setMainComputer. reset at both
// ends clears any earlier decision so it cannot leak between tests.
TEST(PathsMainComputer, DecidedOnceAndSettable)
{
    paths::testing::reset();
    // A temporary folder lies on a disk of this computer.
    QTemporaryDir local;
    EXPECT_FALSE(paths::isOnNetwork(local.path()));
    const bool decided = paths::isMainComputer();
    EXPECT_EQ(paths::isMainComputer(), decided);
    paths::testing::setMainComputer(false);
    EXPECT_FALSE(paths::isMainComputer());
    paths::testing::setMainComputer(true);
    EXPECT_TRUE(paths::isMainComputer());
    paths::testing::reset();
}

}  // namespace
