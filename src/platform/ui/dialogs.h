#pragma once
// Message boxes, input boxes and file dialogs of the program all go through one
// dialog service. The program runs on the Qt one; tests install a scripted one
// that answers from a queue and records every text shown.
#include <QString>
#include <QStringList>

namespace ui {

enum class Buttons { Ok, OkCancel, YesNo, YesNoCancel };
enum class Icon { None, Information, Question, Warning, Critical };
enum class Answer { Ok, Cancel, Yes, No };

struct MessageOptions {
    Buttons buttons = Buttons::Ok;
    QString title;          // empty: the program's name
    Icon icon = Icon::None;
    int defaultButton = 0;  // 0 the first button, 1 the second, 2 the third
};

struct FileDialogOptions {
    QString title;
    QString folder;     // start folder; empty: the current folder
    QString fileName;   // proposed file name or pattern ("*pac*.unl")
    // Filters in the old "Name (*.x)|*.x|All (*.*)|*.*" form or Qt's "Name (*.x);;All (*)".
    QString filter;
    int filterIndex = 0;  // 0-based, the filter chosen at first
};

class DialogService {
public:
    virtual ~DialogService() = default;
    virtual Answer message(const QString& text, const MessageOptions& options) = 0;
    // Cancel gives the empty text, as does an emptied box.
    virtual QString input(const QString& prompt, const QString& title, const QString& defaultText) = 0;
    // The chosen file's full path; empty on Cancel.
    virtual QString openFile(const FileDialogOptions& options) = 0;
    virtual QString saveFile(const FileDialogOptions& options) = 0;
    // The chosen folder's full path; empty on Cancel.
    virtual QString chooseFolder(const QString& title, const QString& startFolder) = 0;
};

// The service in use, and the one a test installs (nullptr gives back the Qt one).
DialogService& dialogs();
void setDialogs(DialogService* service);

// The Qt dialogs; modal over the program's active window.
class QtDialogService : public DialogService {
public:
    Answer message(const QString& text, const MessageOptions& options) override;
    QString input(const QString& prompt, const QString& title, const QString& defaultText) override;
    QString openFile(const FileDialogOptions& options) override;
    QString saveFile(const FileDialogOptions& options) override;
    QString chooseFolder(const QString& title, const QString& startFolder) override;
};

// Shorthands for the common cases.
inline void msg(const QString& text, const QString& title = {}, Icon icon = Icon::None)
{
    dialogs().message(text, {Buttons::Ok, title, icon, 0});
}
inline Answer ask(const QString& text, Buttons buttons, const QString& title = {}, Icon icon = Icon::None,
                  int defaultButton = 0)
{
    return dialogs().message(text, {buttons, title, icon, defaultButton});
}
// OK and Cancel: true when the user chose OK.
inline bool confirm(const QString& text, const QString& title = {}, Icon icon = Icon::None, int defaultButton = 0)
{
    return ask(text, Buttons::OkCancel, title, icon, defaultButton) == Answer::Ok;
}
inline QString inputBox(const QString& prompt, const QString& title = {}, const QString& defaultText = {})
{
    return dialogs().input(prompt, title, defaultText);
}

// "Name (*.x)|*.x|All (*.*)|*.*" becomes "Name (*.x);;All (*.*)"; a Qt filter stays.
QString qtFilter(const QString& filter);

}  // namespace ui
