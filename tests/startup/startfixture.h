#pragma once
// A program folder, a home folder, the clock on an ordinary day (a Tuesday, no
// compaction day), no VPN client, no settings of this computer, the scripted
// dialogs and the recording launcher: the start window then runs to its password
// box without a word. Each test adds what its step needs and runs the start.
#include "core/state/sharedstate.h"
#include "platform/clock.h"
#include "platform/paths.h"
#include "platform/ui/registry.h"
#include "startup/computersettings.h"
#include "startup/singlecopy.h"
#include "startup/start.h"
#include "startup/startsequence.h"
#include "support/programfolder.h"
#include "support/recordinglauncher.h"
#include "support/scripteddialogs.h"

#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace starttest {

class StartTest : public ::testing::Test {
protected:
    StartTest()
    {
        at(QDate(2018, 3, 6));
        paths::testing::setHome(home.path());
        paths::testing::setMainComputer(true);
        startup::testing::setComputerSettings(startup::ComputerSettings{});
        startup::testing::setVpnClientPaths({folder.file("nema/vpnui")});
    }
    ~StartTest() override
    {
        ui::destroyAllWindows();
        core::resetState();
        startup::start::setFolderPreparation({});
        startup::testing::releaseSingleCopies();
        startup::testing::setComputerSettings(std::nullopt);
        startup::testing::setVpnClientPaths({});
        paths::testing::reset();
        pclock::reset();
    }

    void at(const QDate& d, const QTime& t = QTime(9, 0)) { pclock::set(QDateTime(d, t)); }
    void settings(const startup::ComputerSettings& s) { startup::testing::setComputerSettings(s); }

    // Loads the start window, which runs the whole sequence.
    startup::Step run()
    {
        w = ui::window<startup::start>();
        return w->outcome();
    }
    QString text(const QString& control) const { return w->ctl(control)->property("text").toString(); }
    bool exists(const QString& name) const { return QFile::exists(folder.file(name)); }

    testsupport::ProgramFolder folder;
    QTemporaryDir home;
    testsupport::ScriptedDialogs dialogs;
    testsupport::RecordingLauncher launcher;
    startup::start* w = nullptr;
};

}  // namespace starttest
