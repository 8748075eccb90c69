// The online check for a newer version of the program: the maker's download
// server holds a version file whose first line is the newest version's mark.
#include "platform/download.h"
#include "platform/ui/dialogs.h"
#include "platform/ui/launcher.h"
#include "startup/computersettings.h"
#include "startup/start.h"

#include <QFile>

namespace startup {

namespace {

int& timeoutMs()
{
    static int ms = 10000;
    return ms;
}

const QString localCopy = QStringLiteral("ver");
const QString remoteFile = QStringLiteral("www/verstm.txt");

}  // namespace

QString versionFileAddress(const QString& server)
{
    QString base = server.trimmed();
    if (!base.contains(QStringLiteral("://")))
        base.prepend(QStringLiteral("ftp://"));
    while (base.endsWith(u'/'))
        base.chop(1);
    return base + u'/' + remoteFile;
}

Step start::checkVersion()
{
    // Every failure ends the check without a word: the start goes on.
    try {
        const ComputerSettings s = computerSettings();
        if (s.versionServer.isEmpty())
            return Step::GoOn;
        if (QFile::exists(localCopy) && !QFile::remove(localCopy))
            return Step::GoOn;
        if (!net::download(versionFileAddress(s.versionServer), localCopy,
                           {s.versionUser, s.versionPassword, timeoutMs()}))
            return Step::GoOn;
        QFile f(localCopy);
        if (!f.open(QIODevice::ReadOnly))
            return Step::GoOn;
        QByteArray line = f.readLine();
        f.close();
        while (line.endsWith('\n') || line.endsWith('\r'))
            line.chop(1);
        // The mark is the last digit of the version number; a longer line is not a mark.
        const QString mark = QString::fromLatin1(line);
        if (mark.isEmpty() || mark.size() > 2 || mark == versionLabel().mid(10, 1))
            return Step::GoOn;
        // Without the maker's address there is nothing to offer.
        if (s.upgradeInstallerUrl.isEmpty())
            return Step::GoOn;
        if (!ui::confirm(QStringLiteral("Postoji novija verzija programa na Internetu!\n"
                                        "Želite li odmah nadograditi program?"),
                         QStringLiteral("Nadogradnja programa")))
            return Step::GoOn;
        ui::launcher().openUrl(s.upgradeInstallerUrl);
    } catch (const std::exception&) {
        return Step::GoOn;
    }
    endProgramNow();
    return Step::EndProgram;
}

namespace testing {
void setVersionCheckTimeout(int ms) { timeoutMs() = ms > 0 ? ms : 10000; }
}  // namespace testing

}  // namespace startup
