#pragma once
// A program folder with a small register, the register list window driven through
// its menu items and grid, message and input boxes answered by the test dialog
// service, outside programs and the clipboard recorded.
#include "helpers.h"
#include "patients/popispac.h"
#include "support/programfolder.h"
#include "support/recordinglauncher.h"
#include "support/scripteddialogs.h"
#include "support/windowdriver.h"

#include "core/state/sharedstate.h"
#include "platform/clock.h"
#include "platform/db/database.h"
#include "platform/ui/registry.h"

#include <QCoreApplication>
#include <QFile>
#include <gtest/gtest.h>

namespace popispactest {

// The main window: only shown and hidden here.
class MainStandIn : public ui::Window {
public:
    MainStandIn() : ui::Window(QStringLiteral("prijem")) {}
};


class RegisterList : public ::testing::Test {
protected:
    RegisterList()
    {
        core::resetState();
        pclock::set(QDateTime(QDate(2024, 3, 15), QTime(9, 0)));
        launcher.install("lowriter");
    }
    ~RegisterList() override
    {
        ui::destroyAllWindows();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        pclock::reset();
        core::resetState();
    }

    db::Database& pelko()
    {
        if (!db_) db_ = std::make_unique<db::Database>("Pelko.mdb");
        return *db_;
    }
    // A register row; `more` sets further columns ("MB = '1', Privatni = -1").
    qint64 add(const QString& surname, const QString& name = "ANA", const QString& birth = "1975-03-15",
               bool undisputed = true, const QString& more = {})
    {
        pelko().exec("INSERT INTO Popis (Prezime, Ime, DatRodj, Neprijeporan) VALUES (?, ?, ?, ?)",
                     {surname, name, birth.isEmpty() ? db::Value() : db::Value(birth), db::Value(undisputed)});
        const qint64 id = pelko().lastInsertRowId();
        if (!more.isEmpty()) pelko().exec("UPDATE Popis SET " + more + " WHERE ID = ?", {id});
        return id;
    }
    void visit(qint64 id, const QString& date)
    {
        pelko().exec("INSERT INTO Pelko (Datum, ID, Prezime) VALUES (?, ?, 'X')", {date, QString::number(id)});
    }

    patients::popispac* w() { return ui::window<patients::popispac>(); }
    void choose(const QString& item) { testsupport::chooseMenu(w(), item); }
    // The patients of the list shown, by surname, in the grid's order.
    QStringList shown()
    {
        QStringList out;
        for (int r = 0; r < w()->Data1()->rowCount(); ++r) out << w()->DBGrid1()->text(r, 1);
        return out;
    }
    QString caption() { return w()->windowTitle(); }
    QString currentSurname() { return w()->Data1()->value("Prezime").toString(); }
    QByteArray file(const QString& name)
    {
        QFile f(folder.file(name));
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("(missing)");
    }

    testsupport::ProgramFolder folder;
    testsupport::ScriptedDialogs dlg;
    testsupport::RecordingLauncher launcher;
    testsupport::MemoryClipboard clipboard;
    std::unique_ptr<db::Database> db_;
};

}  // namespace popispactest
