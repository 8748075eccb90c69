/*
 * Each dialog call first records what was shown, then take() pops the front of the scripted queue,
 * failing the test when the queue is empty or the next entry is of another kind, and checking the
 * text when one was expected. Message boxes return the scripted answer only when it fits the
 * buttons shown, otherwise safeAnswer's pick. Input and file dialogs return the scripted text, or
 * an empty string when take gave nothing. The destructor reports every leftover entry and
 * reinstalls the previous service.
 */
#include "support/scripteddialogs.h"

#include <gtest/gtest.h>

namespace testsupport {

namespace {
// The most recent instance, so a nested one hands the service back to the one it replaced.
ui::DialogService* current = nullptr;
}

const char* kindName(ScriptedDialogs::Kind k)
{
    switch (k) {
    case ScriptedDialogs::Kind::Message: return "message box";
    case ScriptedDialogs::Kind::Input: return "input box";
    case ScriptedDialogs::Kind::OpenFile: return "file-open dialog";
    case ScriptedDialogs::Kind::SaveFile: return "file-save dialog";
    case ScriptedDialogs::Kind::Folder: return "folder dialog";
    }
    return "?";
}

ScriptedDialogs::ScriptedDialogs() : previous_(current)
{
    current = this;
    ui::setDialogs(this);
}

ScriptedDialogs::~ScriptedDialogs()
{
    // Runs before the service is handed back: one failure per unused entry, naming its expected
    // text when there is one.
    for (const Scripted& s : queue_)
        ADD_FAILURE() << "expected " << kindName(s.kind) << " never came"
                      << (s.expected.isEmpty() ? "" : (": " + s.expected).toStdString());
    current = previous_;
    ui::setDialogs(previous_);
}

ScriptedDialogs& ScriptedDialogs::message(ui::Answer answer, const QString& expectedText)
{
    queue_.push_back({Kind::Message, answer, {}, expectedText});
    return *this;
}

ScriptedDialogs& ScriptedDialogs::input(const QString& answer, const QString& expectedPrompt)
{
    // Input entries always carry Ok; an empty answer text is what comes back as Cancel.
    queue_.push_back({Kind::Input, ui::Answer::Ok, answer, expectedPrompt});
    return *this;
}

ScriptedDialogs& ScriptedDialogs::openFile(const QString& path)
{
    queue_.push_back({Kind::OpenFile, ui::Answer::Ok, path, {}});
    return *this;
}

ScriptedDialogs& ScriptedDialogs::saveFile(const QString& path)
{
    queue_.push_back({Kind::SaveFile, ui::Answer::Ok, path, {}});
    return *this;
}

ScriptedDialogs& ScriptedDialogs::folder(const QString& path)
{
    queue_.push_back({Kind::Folder, ui::Answer::Ok, path, {}});
    return *this;
}

QStringList ScriptedDialogs::texts() const
{
    QStringList out;
    for (const Shown& s : shown_)
        out << s.text;
    return out;
}

QStringList ScriptedDialogs::messages() const
{
    QStringList out;
    for (const Shown& s : shown_)
        if (s.kind == Kind::Message)
            out << s.text;
    return out;
}

std::optional<ScriptedDialogs::Scripted> ScriptedDialogs::take(Kind kind, const QString& what)
{
    if (queue_.empty()) {
        ADD_FAILURE() << "unexpected " << kindName(kind) << ": " << what.toStdString();
        return std::nullopt;
    }
    // A kind mismatch leaves the entry queued, so the destructor still reports it unless a later
    // dialog of its kind takes it.
    if (queue_.front().kind != kind) {
        ADD_FAILURE() << "expected " << kindName(queue_.front().kind) << " but a " << kindName(kind)
                      << " came: " << what.toStdString();
        return std::nullopt;
    }
    Scripted s = queue_.front();
    queue_.pop_front();
    // An empty expected text means the dialog's text is not checked.
    if (!s.expected.isEmpty()) {
        EXPECT_EQ(what.toStdString(), s.expected.toStdString()) << "text of the " << kindName(kind);
    }
    return s;
}

namespace {
bool fits(ui::Answer a, ui::Buttons b)
{
    switch (b) {
    case ui::Buttons::Ok: return a == ui::Answer::Ok;
    case ui::Buttons::OkCancel: return a == ui::Answer::Ok || a == ui::Answer::Cancel;
    case ui::Buttons::YesNo: return a == ui::Answer::Yes || a == ui::Answer::No;
    // Every answer except Ok fits YesNoCancel.
    case ui::Buttons::YesNoCancel: return a != ui::Answer::Ok;
    }
    return false;
}
// What a box answers when the test did not expect it: the safe way out.
ui::Answer safeAnswer(ui::Buttons b)
{
    // Ok gives Ok, YesNo gives No, and OkCancel and YesNoCancel give Cancel.
    return b == ui::Buttons::Ok ? ui::Answer::Ok : b == ui::Buttons::YesNo ? ui::Answer::No : ui::Answer::Cancel;
}
}  // namespace

ui::Answer ScriptedDialogs::message(const QString& text, const ui::MessageOptions& o)
{
    // Recorded before take, so shown_ lists the box even when the test fails on it.
    shown_.push_back({Kind::Message, text, o.title, o.buttons, o.icon, o.defaultButton, {}, {}});
    auto s = take(Kind::Message, text);
    if (!s)
        return safeAnswer(o.buttons);
    if (!fits(s->answer, o.buttons)) {
        ADD_FAILURE() << "scripted answer does not fit the buttons of: " << text.toStdString();
        return safeAnswer(o.buttons);
    }
    return s->answer;
}

QString ScriptedDialogs::input(const QString& prompt, const QString& title, const QString& defaultText)
{
    // Input boxes are recorded with OkCancel buttons and no icon; the default text is kept for
    // assertions.
    shown_.push_back({Kind::Input, prompt, title, ui::Buttons::OkCancel, ui::Icon::None, 0, defaultText, {}});
    auto s = take(Kind::Input, prompt);
    return s ? s->text : QString();
}

QString ScriptedDialogs::openFile(const ui::FileDialogOptions& o)
{
    // The title serves as both text and title, so texts() lists file dialogs by their titles.
    shown_.push_back({Kind::OpenFile, o.title, o.title, ui::Buttons::OkCancel, ui::Icon::None, 0, {}, o});
    auto s = take(Kind::OpenFile, o.title);
    return s ? s->text : QString();
}

QString ScriptedDialogs::saveFile(const ui::FileDialogOptions& o)
{
    shown_.push_back({Kind::SaveFile, o.title, o.title, ui::Buttons::OkCancel, ui::Icon::None, 0, {}, o});
    auto s = take(Kind::SaveFile, o.title);
    return s ? s->text : QString();
}

QString ScriptedDialogs::chooseFolder(const QString& title, const QString& startFolder)
{
    // Folder dialogs are stored in the same FileDialogOptions shape, carrying only the title and
    // the start folder.
    ui::FileDialogOptions o;
    o.title = title;
    o.folder = startFolder;
    shown_.push_back({Kind::Folder, title, title, ui::Buttons::OkCancel, ui::Icon::None, 0, {}, o});
    auto s = take(Kind::Folder, title);
    return s ? s->text : QString();
}

}  // namespace testsupport
