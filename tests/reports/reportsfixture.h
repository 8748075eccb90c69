/*
 * Test fixture for the report tests. Each test starts with a fixed clock, an emptied Pelko visit
 * table, a recording printer as the hub's only printer, a recording launcher and the reports
 * installed. The helpers visit, patient and coPayment write rows straight into the database, which
 * the report windows then read, and openMain shows the reception window. The golden-file helpers
 * compare produced bytes with stored expected files. Shared state, the hand-over and the printer
 * selection are reset both on entry and on exit, so nothing one test leaves behind reaches the
 * next.
 */
#pragma once
// A program folder with a visit register filled by the test, the main window open
// with the reports on its menu, scripted dialogs, a recording printer and a
// recording launcher.
#include "core/print/handover.h"
#include "core/print/selection.h"
#include "core/state/sharedstate.h"
#include "platform/clock.h"
#include "platform/db/database.h"
#include "platform/print/printerhub.h"
#include "platform/print/recordingprinter.h"
#include "platform/ui/registry.h"
#include "reception/prijem.h"
#include "reception/visitstore.h"
#include "reports/install.h"
#include "support/programfolder.h"
#include "support/recordinglauncher.h"
#include "support/scripteddialogs.h"
#include "support/windowdriver.h"

#include <QFile>
#include <gtest/gtest.h>
#include <memory>

namespace reportstest {

// PELKO_TEST_DATA is pasted in front of a string literal, so the build must define it as a string
// literal too.
inline QString golden(const QString& name) { return QStringLiteral(PELKO_TEST_DATA "/reports/golden/") + name; }

// Compares bytes with a golden file; PELKO_UPDATE_GOLDEN=1 writes the golden file
// from them instead.
inline void expectGoldenBytes(const QByteArray& bytes, const QString& goldenName)
{
    // In update mode the bytes are written first and then compared like any other run, so the
    // comparison passes, while a failed write still shows as a failed assertion.
    if (qEnvironmentVariableIsSet("PELKO_UPDATE_GOLDEN")) {
        QFile out(golden(goldenName));
        ASSERT_TRUE(out.open(QIODevice::WriteOnly));
        out.write(bytes);
    }
    QFile want(golden(goldenName));
    // A missing golden file fails here, naming the file, instead of being compared as empty
    // content.
    ASSERT_TRUE(want.open(QIODevice::ReadOnly)) << goldenName.toStdString();
    EXPECT_EQ(bytes.toStdString(), want.readAll().toStdString()) << goldenName.toStdString();
}

inline QByteArray fileBytes(const QString& path)
{
    QFile f(path);
    // A missing or unreadable file yields empty bytes, so callers cannot tell it apart from an
    // empty file.
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

class ReportsTest : public ::testing::Test {
protected:
    // The members, folder first, are already built when this body runs; the state is reset and the
    // clock fixed before the printer, the launcher and the reports are installed.
    ReportsTest()
    {
        core::resetState();
        print::resetHandOver();
        print::resetPrinterSelection();
        pclock::set(QDateTime(QDate(2017, 3, 7), QTime(18, 0, 0)));
        printer = std::make_shared<print::RecordingPrinter>("HP LaserJet");
        // The recording printer becomes the hub's only printer, so anything a test prints lands in
        // its recorded operations.
        print::PrinterHub::instance().install({printer}, 0);
        launcher.install(QStringLiteral("lowriter"));
        // Emptying Pelko and removing its sqlite_sequence entry restarts the table's AUTOINCREMENT
        // counter, so visit numbers do not depend on rows the folder's database held before.
        pelko.exec("DELETE FROM Pelko");
        pelko.exec("DELETE FROM sqlite_sequence WHERE name = 'Pelko'");
        reports::installReports();
    }
    ~ReportsTest() override
    {
        // Windows are destroyed and their pending events processed before the printer hub and the
        // clock are reset, so work a window defers still runs against this test's printer and
        // time.
        ui::destroyAllWindows();
        testsupport::processEvents();
        print::PrinterHub::instance().reset();
        print::resetHandOver();
        pclock::reset();
        core::resetState();
    }

    // A visit row: its number is the next one; the fields are set by name.
    qint64 visit(const reception::FieldValues& fields)
    {
        // The new empty row's number is read back as the largest Br, which holds only while
        // nothing else adds rows in between; the named fields are then written into that row.
        reception::appendEmptyVisitRows(pelko, 1);
        const qint64 br = pelko.scalar("SELECT max(Br) FROM Pelko").toInt();
        reception::writeVisitFields(pelko, br, fields);
        return br;
    }
    void patient(qint64 id, const QString& surname, const QString& mbo)
    {
        // Ime is always the placeholder 'X'; only the ID, the surname and the MB vary.
        pelko.exec("INSERT INTO Popis (ID, Prezime, Ime, MB) VALUES (?, ?, 'X', ?)", {id, surname, mbo});
    }
    void coPayment(qint64 patient, const QString& isoDate, const db::Value& charged, const db::Value& insurer,
                   const QString& card = {})
    {
        // Both amounts take db::Value, so a test can pass a null for either.
        pelko.exec("INSERT INTO SudjelovanjePacijenata (IDPac, Datum, BrojIskDopOs, Iznos, DopOs) VALUES (?, ?, ?, ?, ?)",
                   {patient, isoDate, card, charged, insurer});
    }

    reception::prijem* openMain()
    {
        // main stays null until this is called.
        main = ui::window<reception::prijem>();
        main->showWindow();
        return main;
    }

    testsupport::ProgramFolder folder;
    testsupport::ScriptedDialogs dialogs;
    testsupport::RecordingLauncher launcher;
    std::shared_ptr<print::RecordingPrinter> printer;
    // Opened by a relative name, so it relies on folder, declared above it, being constructed
    // first.
    db::Database pelko{"Pelko.mdb"};
    reception::prijem* main = nullptr;
};

}  // namespace reportstest
