/*
 * Installs itself as the launcher and, when destroyed, reinstalls the one it replaced; every open
 * or start request appends a Call and reports success without launching anything, and findProgram
 * answers only from the installed set.
 */
#include "support/recordinglauncher.h"

namespace testsupport {

namespace {
// The most recently built recorder, so nested recorders hand the launcher back in reverse order.
ui::Launcher* current = nullptr;
}

RecordingLauncher::RecordingLauncher() : previous_(current)
{
    current = this;
    ui::setLauncher(this);
}

RecordingLauncher::~RecordingLauncher()
{
    current = previous_;
    ui::setLauncher(previous_);
}

bool RecordingLauncher::openDocument(const QString& path)
{
    calls_.push_back({Kind::Document, path, {}, false});
    return true;
}

bool RecordingLauncher::openUrl(const QString& url)
{
    calls_.push_back({Kind::Url, url, {}, false});
    return true;
}

bool RecordingLauncher::openPicture(const QString& path)
{
    calls_.push_back({Kind::Picture, path, {}, false});
    return true;
}

bool RecordingLauncher::start(const QString& program, const QStringList& args, bool wait, int* exitCode)
{
    calls_.push_back({Kind::Program, program, args, wait});
    if (exitCode)
        *exitCode = exitCode_;
    return true;
}

QString RecordingLauncher::findProgram(const QStringList& candidates)
{
    // Candidates are tried in the given order, so the first installed one wins; none installed
    // gives an empty string.
    for (const QString& c : candidates)
        if (installed_.contains(c))
            return c;
    return {};
}

}  // namespace testsupport
