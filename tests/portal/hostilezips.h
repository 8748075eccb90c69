#pragma once
// Zips that may reach the program from the portal or from the user, and what they
// may never do to the practice: every entry but the month's lists stays out, named
// in the message, and a damaged or cut zip changes nothing.
#include "support/zipmaker.h"

#include <QStringList>
#include <map>
#include <vector>

namespace hostilezips {

struct HostileZip {
    const char* what;
    std::vector<testsupport::ZipEntry> entries;
    enum Spoil { None, Cut, Damaged } spoil = None;
    QStringList named;  // what the message names as left out
};

inline std::vector<HostileZip> hostileZips()
{
    using E = testsupport::ZipEntry;
    const QByteArray aids = "a:b:c:d:e:KOS:IVO:1:2:d:e:f:g:h:\n";
    return {
        {"a database", {{"karPom112026.unl", aids}, {"Pelko.mdb", "22 bytes, no register."}}, HostileZip::None, {"Pelko.mdb"}},
        {"a link", {{"karPom112026.unl", aids}, {"Lista.mdb", "/etc/passwd", E::Link}}, HostileZip::None, {"Lista.mdb"}},
        {"a way out", {{"karPom112026.unl", aids}, {"../pac112026.unl", "x"}}, HostileZip::None, {"../pac112026.unl"}},
        {"an absolute name",
         {{"karPom112026.unl", aids}, {"/tmp/pac112026.unl", "x"}},
         HostileZip::None,
         {"/tmp/pac112026.unl"}},
        {"a folder",
         {{"karPom112026.unl", aids}, {"Arhiva/", {}, E::Folder}, {"Arhiva/pac112026.unl", "x"}},
         HostileZip::None,
         {"Arhiva/", "Arhiva/pac112026.unl"}},
        {"an unexpected name", {{"karPom112026.unl", aids}, {"Gostrel.exe", "MZ"}}, HostileZip::None, {"Gostrel.exe"}},
        {"a damaged zip", {{"karPom112026.unl", QByteArray(4000, 'k')}}, HostileZip::Damaged, {}},
        {"a cut zip", {{"karPom112026.unl", QByteArray(4000, 'k')}}, HostileZip::Cut, {}},
    };
}

// The program folder's files and their contents, but for what a list may change.
// A database counts by what it is (the windows write their own rows meanwhile): still
// a database under its name, not a link and not the zip's bytes.
inline std::map<QString, QByteArray> practiceFiles(const QString& folder)
{
    auto files = testsupport::folderContents(folder, [](const QString& name) {
        return name.endsWith(".unl") || name.startsWith("Dowpac") || name.endsWith(".log") || name == "Postavke.ini" ||
               name.endsWith("-journal");
    });
    for (auto& [name, content] : files)
        if (name.endsWith(".mdb") && content != "link") content = content.left(16);
    return files;
}

inline void spoil(const QString& zip, HostileZip::Spoil how)
{
    if (how == HostileZip::Cut) testsupport::cutZip(zip, testsupport::fileBytes(zip).size() / 2);
    if (how == HostileZip::Damaged) testsupport::damageZip(zip);
}

}  // namespace hostilezips
