#pragma once
// The test launcher: installed for its lifetime, it starts nothing and records every
// request. Programs "exist" when the test names them installed. The test clipboard
// keeps its text in memory.
#include "platform/ui/launcher.h"

#include <QSet>
#include <QString>
#include <QStringList>
#include <vector>

namespace testsupport {

class RecordingLauncher : public ui::Launcher {
public:
    enum class Kind { Document, Url, Picture, Program };
    struct Call {
        Kind kind;
        QString target;  // path, address or program
        QStringList args;
        bool wait = false;
    };

    RecordingLauncher();
    ~RecordingLauncher() override;
    RecordingLauncher(const RecordingLauncher&) = delete;
    RecordingLauncher& operator=(const RecordingLauncher&) = delete;

    // Programs that findProgram finds (as given in the candidate lists).
    void install(const QString& program) { installed_.insert(program); }
    void uninstallAll() { installed_.clear(); }
    // The exit code that a waited-for program returns.
    void setExitCode(int code) { exitCode_ = code; }

    const std::vector<Call>& calls() const { return calls_; }
    bool empty() const { return calls_.empty(); }
    const Call& last() const { return calls_.back(); }

    bool openDocument(const QString& path) override;
    bool openUrl(const QString& url) override;
    bool openPicture(const QString& path) override;
    bool start(const QString& program, const QStringList& args, bool wait, int* exitCode) override;
    QString findProgram(const QStringList& candidates) override;

private:
    ui::Launcher* previous_ = nullptr;
    QSet<QString> installed_;
    int exitCode_ = 0;
    std::vector<Call> calls_;
};

class MemoryClipboard : public ui::Clipboard {
public:
    MemoryClipboard() { ui::setClipboard(this); }
    ~MemoryClipboard() override { ui::setClipboard(nullptr); }
    QString text() override { return text_; }
    void setText(const QString& text) override { text_ = text; }

private:
    QString text_;
};

}  // namespace testsupport
