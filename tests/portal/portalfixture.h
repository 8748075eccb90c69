#pragma once
// A program folder with the portal window, stand-in windows for its openers, the
// test dialog service, a recording launcher, a clipboard in memory and the clock set.
#include "core/companion/agent.h"
#include "core/companion/channel.h"
#include "core/companion/kovrareceive.h"
#include "core/state/sharedstate.h"
#include "platform/clock.h"
#include "platform/db/database.h"
#include "platform/paths.h"
#include "platform/ui/registry.h"
#include "platform/ui/timer.h"
#include "portal/handover.h"
#include "portal/razmjenaportal.h"
#include "support/companionstandin.h"
#include "support/programfolder.h"
#include "support/recordinglauncher.h"
#include "support/scripteddialogs.h"
#include "support/windowdriver.h"

#include <QDir>
#include <QFile>
#include <gtest/gtest.h>

namespace portaltest {

// A window that opens the portal window, under the name of the real one.
template <int Code>
class Opener : public ui::Window {
public:
    static QString nameOf()
    {
        switch (Code) {
        case 3: return QStringLiteral("sudjelpac");
        case 4: return QStringLiteral("potvoprotpom");
        case 5: return QStringLiteral("ladica");
        case 6: return QStringLiteral("protskuprac");
        default: return QStringLiteral("prijem");
        }
    }
    Opener() : ui::Window(nameOf()) {}
};

// The companion's answers: every echo is answered, and every upload as `upload` says.
inline QByteArray echoRule()
{
    return R"({"type": "CWS_Echo", "requestId": "{ID}",
               "answers": [{"table": "CWS_O_Echo", "values": {"IdZahtjeva": "{IdentifikatorPoruke}", "Odgovor": "OK"}}],
               "reply": "{ID}|{IdentifikatorPoruke}|CWS_Echo"})";
}
inline QByteArray uploadRule(const char* response)
{
    return QByteArray(R"({"type": "CWS_Upload", "requestId": "{ID}",
               "answers": [{"table": "CWS_O_Upload", "values": {"IdZahtjeva": "{IdentifikatorPoruke}", "UploadResponse": ")") +
           response + R"("}}], "reply": "{ID}|{IdentifikatorPoruke}|CWS_Upload"})";
}

class PortalTest : public ::testing::Test {
protected:
    PortalTest()
    {
        core::resetState();
        paths::testing::setMainComputer(true);
        pclock::set(QDateTime(QDate(2026, 11, 12), QTime(10, 15, 30)));
        portal::installPortal();
        main = ui::window<Opener<1>>();
        main->showWindow();
        // The window system's activation of the main window is taken before the test acts.
        testsupport::processEvents();
    }
    ~PortalTest() override
    {
        core::unloadKovraReceive();
        ui::destroyAllWindows();
        testsupport::processEvents();
        pclock::reset();
        paths::testing::reset();
        core::resetState();
    }

    // The companion's agent wrote its heartbeat this many seconds ago.
    void heartbeat(int secondsOld = 1)
    {
        QFile f(folder.file(core::heartbeatFileName));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write("1");
        f.flush();
        f.setFileTime(pclock::now().addSecs(-secondsOld), QFileDevice::FileModificationTime);
    }
    void writeFile(const QString& relative, const QByteArray& bytes)
    {
        QDir().mkpath(QFileInfo(folder.file(relative)).path());
        QFile f(folder.file(relative));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(bytes);
    }
    QByteArray readFile(const QString& relative)
    {
        QFile f(folder.file(relative));
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    }
    std::vector<std::vector<db::Value>> rows(const QString& sql, const db::Params& params = {})
    {
        db::Database k("kovradb.mdb");
        return k.rows(sql, params);
    }
    void exec(const QString& sql, const db::Params& params = {})
    {
        db::Database k("kovradb.mdb");
        k.exec(sql, params);
    }
    qint64 count(const QString& table)
    {
        db::Database k("kovradb.mdb");
        return k.scalar("SELECT count(*) FROM " + table).toInt();
    }
    // A reply text from the companion, as the receiver gets it.
    void reply(const QString& text)
    {
        QByteArray data = text.toLatin1();
        data.append('\0');
        ui::window<core::KovraReceive>()->receive(3, data);
    }
    // Without the stand-in: the window's echo is answered and its reply arrives.
    void answerEcho()
    {
        exec("UPDATE PorukeZaSlanje SET RequestId = 'R' WHERE IdentifikatorPoruke = ?", {w()->portalEchoRequestId});
        exec("INSERT INTO CWS_O_Echo (IdZahtjeva, Odgovor) VALUES (?, 'OK')", {w()->portalEchoRequestId});
        reply("1|2|CWS_Echo");
    }

    portal::razmjenaportal* w() { return portal::portalWindow(); }
    QLabel* label(const QString& name) { return w()->ctl<QLabel>(name); }
    QString caption(const QString& name) { return label(name)->text(); }
    QColor colour(const QString& name) { return portal::backColour(label(name)); }
    ui::Timer* timer() { return w()->findChild<ui::Timer*>("Timer1"); }
    QString logText() { return QString::fromUtf8(readFile("Arhiva/Digpotpis/Razmjenalog.log")); }

    testsupport::ProgramFolder folder;
    testsupport::CompanionChannels channels{folder};
    testsupport::ScriptedDialogs dlg;
    testsupport::RecordingLauncher launcher;
    testsupport::MemoryClipboard clipboard;
    ui::Window* main = nullptr;
};

}  // namespace portaltest
