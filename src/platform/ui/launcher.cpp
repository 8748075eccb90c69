/*
 * Holds the program-wide launcher and clipboard. launcher() and clipboard() return an installed
 * replacement when one is set, and otherwise a function-local static desktop or system instance.
 * DesktopLauncher turns a document path or an address into a target string plus a QUrl and hands
 * both to openWithDesktop. start either detaches the program or waits for it with its output
 * forwarded, and findProgram resolves candidates by path or on the search path.
 */
#include "platform/ui/launcher.h"

#include <QClipboard>
#include <QDesktopServices>
#include <QDir>
#include <QFileInfo>
#include <QGuiApplication>
#include <QProcess>
#include <QStandardPaths>
#include <QUrl>

namespace ui {

namespace {
// These pointers do not own their objects: the caller keeps the installed object alive until it
// installs nullptr again.
Launcher* installedLauncher = nullptr;
Clipboard* installedClipboard = nullptr;

DesktopLauncher& desktopLauncher()
{
    static DesktopLauncher l;
    return l;
}

class SystemClipboard : public Clipboard {
public:
    QString text() override { return QGuiApplication::clipboard()->text(); }
    void setText(const QString& text) override { QGuiApplication::clipboard()->setText(text); }
};

// xdg-open when the desktop has it, else Qt's own route to the default application.
bool openWithDesktop(const QString& target, const QUrl& url)
{
    const QString xdg = QStandardPaths::findExecutable("xdg-open");
    // xdg-open gets the target string as given (an absolute path or the address), while the
    // fallback uses the QUrl.
    if (!xdg.isEmpty())
        return QProcess::startDetached(xdg, {target});
    return QDesktopServices::openUrl(url);
}
}  // namespace

Launcher& launcher() { return installedLauncher ? *installedLauncher : desktopLauncher(); }
void setLauncher(Launcher* l) { installedLauncher = l; }

bool DesktopLauncher::openDocument(const QString& path)
{
    // A relative path resolves against the current directory, so "a.odt" becomes that directory
    // plus "/a.odt".
    const QString full = QFileInfo(path).absoluteFilePath();
    return openWithDesktop(full, QUrl::fromLocalFile(full));
}

bool DesktopLauncher::openUrl(const QString& url)
{
    // fromUserInput turns a bare "example.com" into an http address.
    return openWithDesktop(url, QUrl::fromUserInput(url));
}

bool DesktopLauncher::openPicture(const QString& path) { return openDocument(path); }

bool DesktopLauncher::start(const QString& program, const QStringList& args, bool wait, int* exitCode)
{
    // Detached, the result only says whether the program started, and exitCode is left untouched.
    if (!wait)
        return QProcess::startDetached(program, args, QDir::currentPath());
    QProcess p;
    p.setProgram(program);
    p.setArguments(args);
    p.setProcessChannelMode(QProcess::ForwardedChannels);
    p.start();
    // -1 waits with no timeout; a program that cannot start gives false and leaves exitCode
    // untouched.
    if (!p.waitForStarted(-1))
        return false;
    p.waitForFinished(-1);
    if (exitCode)
        *exitCode = p.exitStatus() == QProcess::NormalExit ? p.exitCode() : -1;
    return true;
}

QString DesktopLauncher::findProgram(const QStringList& candidates)
{
    for (const QString& c : candidates) {
        // A slash marks a path, checked directly (a relative one against the current directory); a
        // bare name is looked up on the search path.
        if (c.contains('/')) {
            const QFileInfo fi(c);
            if (fi.isFile() && fi.isExecutable())
                return fi.absoluteFilePath();
        } else {
            const QString found = QStandardPaths::findExecutable(c);
            if (!found.isEmpty())
                return found;
        }
    }
    return {};
}

Clipboard& clipboard()
{
    static SystemClipboard system;
    return installedClipboard ? *installedClipboard : system;
}
void setClipboard(Clipboard* c) { installedClipboard = c; }

}  // namespace ui
