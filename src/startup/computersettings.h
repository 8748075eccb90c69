#pragma once
// Settings of this computer that only this program reads, kept in one small file
// beside the user's other settings (~/.config/Pelko/racunalo.ini). Nothing here has
// a default: a step whose setting is missing does nothing and says nothing.
//
//   [kartica]
//   biblioteka=/opt/cezihcard/lib/libcezihcard.so      ; the card utility's newest library
//   kopija=release/libcezihcard.so                     ; the copy the companion program loads
//   [preuzimanje]
//   nadogradnja=https://...                            ; the upgrade installer
//   web=https://...                                    ; the maker's web server (remote-support programs)
//   racuni=https://...                                 ; the maker's web folder of invoices for the program
//   [hosts]
//   datoteka=/etc/hosts
//   unosi=host1, host2/put, ...
//   [vpn]                                              ; the older VPN client, where one is installed
//   program=/opt/vpnclient/vpngui                      ; its program
//   profil=/etc/opt/vpnclient/Profiles/Cezih.pcf       ; its installed connection profile
//   tunel=/var/run/vpnclient/routechanges.txt          ; exists while its tunnel is up
//   [verzija]                                          ; the maker's version file
//   posluzitelj=ftp.example.hr                         ; server (ftp:// unless the address names another)
//   korisnik=...
//   zaporka=...
#include <QString>
#include <QStringList>
#include <optional>

namespace startup {

struct ComputerSettings {
    QString smartCardLibrary;      // the newest smart-card library, as its utility installs it
    QString smartCardLibraryCopy;  // the copy beside the companion program (relative: to the program folder)
    QString upgradeInstallerUrl;   // where the maker offers the upgrade installer
    QString makerWebServer;        // the maker's web server; empty: nothing is downloaded from it
    QString makerInvoiceFolder;    // the maker's web folder of invoices; empty: not opened
    QString hostsFile;             // the system's hosts file; empty: /etc/hosts
    QStringList hostsEntries;      // entries given the loopback address, in this order
    QString vpnClientProgram;      // the older VPN client's program; empty: not installed
    QString vpnProfile;            // its installed profile Cezih.pcf
    QString vpnTunnelFile;         // present while its tunnel is up; empty: never
    QString versionServer;         // the maker's download server; empty: no version check
    QString versionUser;
    QString versionPassword;
};

// Where the file lies.
QString computerSettingsFile();
// The settings as the file holds them now (or as a test set them).
ComputerSettings computerSettings();
// The hosts file to extend: the setting, or /etc/hosts.
QString hostsFilePath(const ComputerSettings& s);

// Reads a settings file (for tests of the format).
ComputerSettings readComputerSettings(const QString& file);

namespace testing {
// Replaces the file for this process (nothing: read the file again).
void setComputerSettings(std::optional<ComputerSettings> s);
}  // namespace testing

}  // namespace startup
