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
        f.write("[kartica]\nbiblioteka=/opt/card/lib.so\nkopija=release/lib.so\n"
                "[preuzimanje]\nnadogradnja=https://example.invalid/Folvik5.exe\n"
                "[hosts]\ndatoteka=/srv/hosts\nunosi=a.example, b.example/put\n"
                "[vpn]\nprogram=/opt/vpn/vpngui\nprofil=/opt/vpn/Profiles/Cezih.pcf\ntunel=/run/vpn/routechanges.txt\n"
                "[verzija]\nposluzitelj=ftp.pelko.example\nkorisnik=pelko\nzaporka=\" ab12 \"\n");
    }
    const startup::ComputerSettings s = startup::readComputerSettings(file);
    EXPECT_EQ(s.smartCardLibrary, "/opt/card/lib.so");
    EXPECT_EQ(s.smartCardLibraryCopy, "release/lib.so");
    EXPECT_EQ(s.upgradeInstallerUrl, "https://example.invalid/Folvik5.exe");
    EXPECT_EQ(startup::hostsFilePath(s), "/srv/hosts");
    EXPECT_EQ(s.hostsEntries, (QStringList{"a.example", "b.example/put"}));
    EXPECT_EQ(s.vpnClientProgram, "/opt/vpn/vpngui");
    EXPECT_EQ(s.vpnProfile, "/opt/vpn/Profiles/Cezih.pcf");
    EXPECT_EQ(s.vpnTunnelFile, "/run/vpn/routechanges.txt");
    EXPECT_EQ(s.versionServer, "ftp.pelko.example");
    EXPECT_EQ(s.versionUser, "pelko");
    EXPECT_EQ(s.versionPassword, " ab12 ");  // blanks may belong to a password

    const startup::ComputerSettings none = startup::readComputerSettings(dir.filePath("nema.ini"));
    EXPECT_TRUE(none.smartCardLibrary.isEmpty());
    EXPECT_TRUE(none.upgradeInstallerUrl.isEmpty());
    EXPECT_TRUE(none.hostsEntries.isEmpty());
    EXPECT_TRUE(none.vpnTunnelFile.isEmpty());
    EXPECT_TRUE(none.versionServer.isEmpty());
    EXPECT_EQ(startup::hostsFilePath(none), "/etc/hosts");
}
