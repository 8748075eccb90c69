#pragma once
// Outside programs and documents: the word processor, the web browser, the picture
// viewer and programs started by path all go through one launcher. The program uses
// the desktop's default applications (xdg-open); tests install a recording launcher.
#include <QString>
#include <QStringList>

namespace ui {

class Launcher {
public:
    virtual ~Launcher() = default;
    // A document (or a folder) in the desktop's default application for it.
    virtual bool openDocument(const QString& path) = 0;
    // A web address in the browser.
    virtual bool openUrl(const QString& url) = 0;
    // A picture in the picture viewer.
    virtual bool openPicture(const QString& path) = 0;
    // Starts a program with an argument list (no shell). Without waiting, true when
    // it started; waiting, true when it ran and *exitCode (when given) holds its code.
    virtual bool start(const QString& program, const QStringList& args = {}, bool wait = false,
                       int* exitCode = nullptr) = 0;
    // The first candidate that is an existing program: an absolute or relative path
    // of an executable file, or a bare name found on the search path. Empty when none.
    virtual QString findProgram(const QStringList& candidates) = 0;
};

Launcher& launcher();
void setLauncher(Launcher* l);  // nullptr gives back the desktop launcher

class DesktopLauncher : public Launcher {
public:
    bool openDocument(const QString& path) override;
    bool openUrl(const QString& url) override;
    bool openPicture(const QString& path) override;
    bool start(const QString& program, const QStringList& args, bool wait, int* exitCode) override;
    QString findProgram(const QStringList& candidates) override;
};

// The clipboard, behind the same kind of seam.
class Clipboard {
public:
    virtual ~Clipboard() = default;
    virtual QString text() = 0;
    virtual void setText(const QString& text) = 0;
};
Clipboard& clipboard();
void setClipboard(Clipboard* c);  // nullptr gives back the system clipboard

}  // namespace ui
