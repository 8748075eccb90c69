/*
 * Builds a register of visit rows in the Pelko database of a program folder, opens the prijem
 * window on it, and reads and writes that window's controls by their names. A test fills the
 * register with registerOf or setRow, then calls open. The text, setText, br, key and goTo helpers
 * all go through w, so they need open to have run first. The destructor closes every window and
 * resets the shared state, so one test's windows and state do not reach the next.
 */
#pragma once
// A program folder with a visit register of known rows and the main window opened
// on it, driven by control names.
#include "core/state/sharedstate.h"
#include "platform/ui/registry.h"
#include "reception/prijem.h"
#include "reception/visitstore.h"
#include "support/programfolder.h"
#include "support/scripteddialogs.h"
#include "support/windowdriver.h"

#include <QLabel>
#include <gtest/gtest.h>

namespace receptiontest {

class PrijemTest : public ::testing::Test {
protected:
    ~PrijemTest() override
    {
        ui::destroyAllWindows();
        core::resetState();
    }

    // The register: rows 1 to used hold visits (surnames from the list, repeated),
    // then `free` empty rows.
    void registerOf(int used, int free, const QStringList& surnames = {"HORVAT"})
    {
        pelko.exec("DELETE FROM Pelko");
        // Clearing the table's sqlite_sequence entry restarts its autoincrement counter, so the
        // rows appended below can start again from Br 1, which the UPDATE's Br = i + 1 expects.
        pelko.exec("DELETE FROM sqlite_sequence WHERE name = 'Pelko'");
        db::Transaction tx(pelko);
        reception::appendEmptyVisitRows(pelko, used + free);
        for (int i = 0; i < used; ++i)
            pelko.exec("UPDATE Pelko SET Prezime = ?, Ime = 'ANA', ID = '1', Datum = '07.03.17' WHERE Br = ?",
                       {surnames[i % surnames.size()], i + 1});
        tx.commit();
    }
    void setRow(qint64 br, const reception::FieldValues& fields) { reception::writeVisitFields(pelko, br, fields); }
    db::Value stored(qint64 br, const QString& field)
    {
        return pelko.scalar("SELECT " + db::quoteName(field) + " FROM Pelko WHERE Br = ?", {br});
    }
    int rowCount() { return int(pelko.scalar("SELECT count(*) FROM Pelko").toInt()); }

    reception::prijem* open()
    {
        w = ui::window<reception::prijem>();
        w->showWindow();
        return w;
    }
    QString text(const QString& control) const { return w->ctl(control)->property("text").toString(); }
    void setText(const QString& control, const QString& v) { w->ctl(control)->setProperty("text", v); }
    // Reads the visit number shown in Label1(15), not the one stored in the database.
    qint64 br() const { return text("Label1(15)").toLongLong(); }
    void key(int k) { testsupport::pressKey(w, k); }
    // ASSERT_TRUE in a void helper returns only from goTo, so the calling test keeps running after
    // a failed move.
    void goTo(qint64 visit) { ASSERT_TRUE(w->data()->setBookmark(visit)); }

    testsupport::ProgramFolder folder;
    testsupport::ScriptedDialogs dialogs;
    // Declared after folder and dialogs, so it is constructed after them and destroyed before
    // them.
    db::Database pelko{"Pelko.mdb"};
    reception::prijem* w = nullptr;
};

}  // namespace receptiontest
