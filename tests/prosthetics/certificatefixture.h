/*
 * Builds, for each test, a world in which the certificate window can run. Shared state, hand-over
 * and printer choice are reset, the clock is fixed at 10:00 on the fixture's day, a recording
 * printer is installed, the prosthetic windows are registered, and the practice, doctor, patient
 * and visit are filled in. The current visit's number is read back from the main window's label,
 * so the window and the tests see the same value. The destructor destroys the windows first and
 * then clears the hooks and state the constructor set. The helpers open the window from the main
 * window, create certificates with scripted answers, pick aids in the grid and read saved
 * certificates back from Pelko.mdb.
 */
#pragma once
// The certificate window opened from a stand-in main window that shows the current
// visit's patient, over a program folder with the demo price list, a patient whose
// register row is loaded, a settable clock and scripted dialogs.
#include "core/cases/cases.h"
#include "core/print/handover.h"
#include "core/print/selection.h"
#include "core/state/sharedstate.h"
#include "core/visitslots/visitslots.h"
#include "platform/clock.h"
#include "platform/db/database.h"
#include "platform/print/printerhub.h"
#include "platform/print/recordingprinter.h"
#include "platform/ui/datacontrol.h"
#include "platform/ui/datagrid.h"
#include "platform/ui/registry.h"
#include "prosthetics/install.h"
#include "prosthetics/potvoprotpom.h"
#include "support/programfolder.h"
#include "support/scripteddialogs.h"
#include "support/visitslotsstandin.h"
#include "support/windowdriver.h"

#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QTabWidget>
#include <QTest>
#include <gtest/gtest.h>

namespace aidtest {

// The main window as the certificate window reads it: the current visit's patient
// and number.
class MainWindow : public ui::Window {
public:
    // Registered under the name "prijem". The five labels get the object names that the ctl
    // lookups below use, Label2(0) to Label2(3) and Label1(15).
    MainWindow() : ui::Window("prijem")
    {
        for (int i = 0; i < 4; ++i) (new QLabel(this))->setObjectName(QString("Label2(%1)").arg(i));
        (new QLabel(this))->setObjectName("Label1(15)");
    }
    void setPatient(const QString& id, const QString& surname, const QString& name)
    {
        // Id, surname and name go to Label2(3), Label2(0) and Label2(1); Label2(2) stays empty.
        ctl<QLabel>("Label2(3)")->setText(id);
        ctl<QLabel>("Label2(0)")->setText(surname);
        ctl<QLabel>("Label2(1)")->setText(name);
    }
    void setVisit(const QString& number) { ctl<QLabel>("Label1(15)")->setText(number); }
};

inline const QString practiceCode = QStringLiteral("302614070");
// The question names the patient set in the constructor, name before surname, in upper case.
inline const QString createQuestion = QStringLiteral("Želite li kreirati novu potvrdu za pacijenta ANA HORVAT?");
inline const QString reminder =
    QStringLiteral("Molim nemojte zaboraviti poslati potvrdu na portal (kliknite na Pošalji potvrdu na portal!)");

class CertificateWindow : public ::testing::Test {
protected:
    CertificateWindow()
    {
        // Global state is reset before anything below writes into it, so nothing carries over from
        // an earlier test.
        core::resetState();
        print::resetHandOver();
        print::resetPrinterSelection();
        // today is a member and is already initialised here, since members are built before the
        // constructor body runs.
        pclock::set(QDateTime(today, QTime(10, 0)));
        printer = std::make_shared<print::RecordingPrinter>("HP LaserJet");
        print::PrinterHub::instance().install({printer}, 0);
        core::setCurrentVisitSlots(&visit);
        prosthetics::installProstheticWindows();
        auto& pr = core::state().practiceData;
        pr[core::PracticeData::PracticeCode] = practiceCode;
        pr[core::PracticeData::DoctorCode] = QString("1234567");
        // Patient id 7, born 2 April 1970, with the default MBO and no insured number or
        // exemption.
        setPatient(7, "HORVAT", "ANA", QDate(1970, 4, 2));
        main()->setVisit("501");
        // The source reads the label's text on every call, so a later setVisit changes the visit
        // the window sees, while the date part stays fixed.
        core::setCurrentVisitSource([this] { return core::CurrentVisitParts{main()->ctl<QLabel>("Label1(15)")->text(),
                                                                             "10.03.26"}; });
        // The MKB table is left with a single row, so K08.1 is the only diagnosis a lookup can
        // find.
        db::Database lista("Lista.mdb");
        lista.execScript("DELETE FROM MKB;"
                         "INSERT INTO MKB VALUES ('K08.1', 'Gubitak zuba', 'Amissio dentium', '');");
    }
    ~CertificateWindow() override
    {
        // Windows are destroyed and pending events processed before the hooks are cleared, so no
        // window still reaches the visit source or slots; the source's lambda captures this
        // fixture.
        ui::destroyAllWindows();
        testsupport::processEvents();
        core::setCurrentVisitSource({});
        core::setCurrentVisitSlots(nullptr);
        print::PrinterHub::instance().reset();
        print::resetHandOver();
        print::resetPrinterSelection();
        pclock::reset();
        core::resetState();
    }

    // The current patient as the main window's opener loads it.
    void setPatient(qint64 id, const QString& surname, const QString& name, const db::Value& birth,
                    const QString& mbo = "123456789", const QString& insured = "", const QString& exemption = "")
    {
        // Fills both the main window's labels and the shared patient row at indices 0 to 3, 5, 7
        // and 22. Other indices keep what resetState left.
        main()->setPatient(QString::number(id), surname, name);
        auto& pd = core::state().patientData;
        pd[0] = QString::number(id);
        pd[1] = surname;
        pd[2] = name;
        pd[3] = birth;
        pd[5] = mbo;
        pd[7] = insured;
        pd[22] = exemption;
    }

    MainWindow* main() { return ui::window<MainWindow>(); }
    prosthetics::potvoprotpom* w() { return ui::window<prosthetics::potvoprotpom>(); }
    // The main window is shown first so the certificate window opens from a visible parent.
    prosthetics::potvoprotpom* open()
    {
        main()->showWindow();
        ui::openFrom(main(), w());
        return w();
    }
    // Reads the "text" property, so labels and line edits are read the same way.
    QString text(const QString& control) { return w()->ctl(control)->property("text").toString(); }
    // Creates a certificate through the link, answering the question and the reminder.
    void create()
    {
        // Both Ok answers are queued before the press, since they are used in turn while the press
        // runs: the first answers the question, the second the reminder.
        dialogs.message(ui::Answer::Ok).message(ui::Answer::Ok);
        testsupport::press(w(), "kl1(0)");
    }
    // Double-clicks the row of DBGrid1 whose column 1 holds the code.
    void pickAid(const QString& code) { testsupport::doubleClickGridRow(w(), "DBGrid1", 1, code); }
    void doubleClick(const QString& control) { QTest::mouseDClick(w()->ctl(control), Qt::LeftButton); }
    std::vector<db::Value> row(qint64 id, const QString& columns)
    {
        return db::Database("Pelko.mdb")
            .rows("SELECT " + columns + " FROM PotvrdeOPomagalima WHERE ID = ?", {id})
            .at(0);
    }
    qint64 lastId() { return db::Database("Pelko.mdb").scalar("SELECT max(ID) FROM PotvrdeOPomagalima").toInt(); }
    qint64 count() { return db::Database("Pelko.mdb").scalar("SELECT count(*) FROM PotvrdeOPomagalima").toInt(); }

    const QDate today{2026, 3, 10};
    testsupport::ProgramFolder folder;
    testsupport::ScriptedDialogs dialogs;
    std::shared_ptr<print::RecordingPrinter> printer;
    testsupport::VisitSlotsStandIn visit;
};

}  // namespace aidtest
