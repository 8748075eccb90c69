// The settings file of this computer.
#include "startup/computersettings.h"

#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

TEST(ComputerSettings, AreReadFromTheFileAndHaveNoDefaults)
{
    QTemporaryDir dir;
    const QString file = dir.filePath("racunalo.ini");
    {
        QFile f(file);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        // Three ini sections. The unosi value is a comma-separated list with spaces after the
        // commas.
        f.write("[kartica]\nbiblioteka=/opt/card/lib.so\nkopija=release/lib.so\n"
                "[preuzimanje]\nnadogradnja=https://example.invalid/Folvik5.exe\n"
                "[hosts]\ndatoteka=/srv/hosts\nunosi=a.example, b.example/put\n");
    }
    const startup::ComputerSettings s = startup::readComputerSettings(file);
    EXPECT_EQ(s.smartCardLibrary, "/opt/card/lib.so");
    EXPECT_EQ(s.smartCardLibraryCopy, "release/lib.so");
    EXPECT_EQ(s.upgradeInstallerUrl, "https://example.invalid/Folvik5.exe");
    EXPECT_EQ(startup::hostsFilePath(s), "/srv/hosts");
    // The list is split on the commas, and the space around each entry is dropped.
    EXPECT_EQ(s.hostsEntries, (QStringList{"a.example", "b.example/put"}));

    // A file that does not exist gives empty fields rather than defaults.
    const startup::ComputerSettings none = startup::readComputerSettings(dir.filePath("nema.ini"));
    EXPECT_TRUE(none.smartCardLibrary.isEmpty());
    EXPECT_TRUE(none.upgradeInstallerUrl.isEmpty());
    EXPECT_TRUE(none.hostsEntries.isEmpty());
    // Only the hosts path has a fallback: with no datoteka set, hostsFilePath returns /etc/hosts.
    EXPECT_EQ(startup::hostsFilePath(none), "/etc/hosts");
}
