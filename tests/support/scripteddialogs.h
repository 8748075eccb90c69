#pragma once
// The test dialog service: installed for its lifetime, it answers message boxes,
// input boxes and file dialogs from a queue of expected dialogs, records every
// dialog shown, and fails the test on a dialog nobody expected (or one of another
// kind than the next expected), and on expected dialogs that never came.
//
//   testsupport::ScriptedDialogs dlg;
//   dlg.message(ui::Answer::Yes, "Želite li obrisati posjetu?");  // text checked
//   dlg.input("010317");                  // answers the next input box
//   dlg.inputCancel();                    // Cancel on the next input box
//   ... drive the window ...
//   EXPECT_EQ(dlg.texts(), QStringList{...});
#include "platform/ui/dialogs.h"

#include <QString>
#include <QStringList>
#include <deque>
#include <optional>
#include <vector>

namespace testsupport {

class ScriptedDialogs : public ui::DialogService {
public:
    enum class Kind { Message, Input, OpenFile, SaveFile, Folder };
    struct Shown {
        Kind kind;
        QString text;  // message text, input prompt, dialog title
        QString title;
        ui::Buttons buttons = ui::Buttons::Ok;
        ui::Icon icon = ui::Icon::None;
        int defaultButton = 0;
        QString defaultText;  // input boxes
        ui::FileDialogOptions file;
    };

    ScriptedDialogs();
    ~ScriptedDialogs() override;  // fails the test for answers left unused
    ScriptedDialogs(const ScriptedDialogs&) = delete;
    ScriptedDialogs& operator=(const ScriptedDialogs&) = delete;

    // The next message box gets this answer; with expectedText, its text must be
    // exactly that.
    ScriptedDialogs& message(ui::Answer answer = ui::Answer::Ok, const QString& expectedText = {});
    // The next input box gets this text (the empty text is Cancel).
    ScriptedDialogs& input(const QString& answer, const QString& expectedPrompt = {});
    ScriptedDialogs& inputCancel(const QString& expectedPrompt = {}) { return input({}, expectedPrompt); }
    // The next file or folder dialog chooses this path (empty: Cancel).
    ScriptedDialogs& openFile(const QString& path);
    ScriptedDialogs& saveFile(const QString& path);
    ScriptedDialogs& folder(const QString& path);

    // Every dialog shown, in order, and their texts.
    const std::vector<Shown>& shown() const { return shown_; }
    QStringList texts() const;
    // Texts of message boxes only.
    QStringList messages() const;
    int pending() const { return int(queue_.size()); }
    // Drops the answers not used yet without failing (for a test that stops early).
    void clear() { queue_.clear(); }

    ui::Answer message(const QString& text, const ui::MessageOptions& options) override;
    QString input(const QString& prompt, const QString& title, const QString& defaultText) override;
    QString openFile(const ui::FileDialogOptions& options) override;
    QString saveFile(const ui::FileDialogOptions& options) override;
    QString chooseFolder(const QString& title, const QString& startFolder) override;

private:
    struct Scripted {
        Kind kind;
        ui::Answer answer = ui::Answer::Ok;
        QString text;  // input answer or chosen path
        QString expected;
    };
    std::optional<Scripted> take(Kind kind, const QString& what);

    ui::DialogService* previous_ = nullptr;
    std::deque<Scripted> queue_;
    std::vector<Shown> shown_;
};

const char* kindName(ScriptedDialogs::Kind k);

}  // namespace testsupport
