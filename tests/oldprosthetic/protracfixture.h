#pragma once
// A program folder with the old prosthetic register, the main window's current
// visit standing in, and the window `protrac` driven by control names.
#include "core/state/sharedstate.h"
#include "oldprosthetic/oldinvoices.h"
#include "oldprosthetic/protrac.h"
#include "platform/clock.h"
#include "platform/db/database.h"
#include "platform/format.h"
#include "platform/ui/datacontrol.h"
#include "platform/ui/datagrid.h"
#include "platform/ui/registry.h"
#include "support/programfolder.h"
#include "support/scripteddialogs.h"
#include "support/windowdriver.h"

#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <gtest/gtest.h>

namespace oldprosthetictest {

// The main window's current visit: the patient's names and register ID, and the
// visit's diagnosis.
class MainStandIn : public ui::Window {
public:
    // Registered under "prijem", the name visit() looks the window up by.
    MainStandIn() : ui::Window("prijem")
    {
        // Creates Label2(0) to Label2(3); visit() fills 0, 1 and 3 and leaves Label2(2) blank.
        for (int i = 0; i <= 3; ++i)
            ui::make<QLabel>(this, QString("Label2(%1)").arg(i));
        ui::make<QLineEdit>(this, "Text6");
    }
};

class ProtracTest : public ::testing::Test {
protected:
    ProtracTest()
    {
        core::resetState();
        // Today is 20 May 2012 at 10:15, so invoice()'s default date 15.05.12 lies five days
        // earlier.
        setToday(QDate(2012, 5, 20));
        core::PracticeData& practice = core::state().practiceData;
        practice[12] = 3.0;
        practice[16] = 2.0;
        practice[17] = QString("PR");
        oldprosthetic::installOldProstheticWindow();
        ui::registerWindow<MainStandIn>("prijem");
        visit("HORVAT", "IVO", 7, "K08.1");
        // The birth date is counted from the clock just set: 14,600 days before 20.05.2012 is
        // 30.05.1972, ten days short of forty years because ten leap days fall in between.
        bornDaysAgo(40 * 365);
    }
    ~ProtracTest() override
    {
        ui::destroyAllWindows();
        testsupport::processEvents();
        pclock::reset();
        core::resetState();
    }

    static void setToday(const QDate& d) { pclock::set(QDateTime(d, QTime(10, 15))); }
    void visit(const QString& surname, const QString& firstName, qint64 patientId, const QString& diagnosis)
    {
        ui::Window* main = ui::windowByName("prijem");
        main->ctl<QLabel>("Label2(0)")->setText(surname);
        main->ctl<QLabel>("Label2(1)")->setText(firstName);
        main->ctl<QLabel>("Label2(3)")->setText(QString::number(patientId));
        main->ctl<QLineEdit>("Text6")->setText(diagnosis);
    }
    void bornDaysAgo(qint64 days)
    {
        // Counted from pclock::today(), so it uses the date of the last setToday(); a later
        // setToday() does not move a birth date already stored.
        core::state().patientData[core::PatientData::BirthDate] = fmt::isoDate(pclock::today().addDays(-days));
    }

    // A register row; returns its ID.
    qint64 invoice(int year, int number, bool printed = false, const QString& date = "15.05.12",
                   const QString& patient = "KOVAČ ANA")
    {
        // Ispis is -1 for a printed row and 0 otherwise; VrBodaDr and VrBodaTehn are always 3 and
        // 2, and IDPac is always 0.
        pelko.exec("INSERT INTO ProtRacuni (God, Broj, Pacijent, Datum, Ispis, VrBodaDr, VrBodaTehn, IDPac) "
                   "VALUES (?, ?, ?, ?, ?, 3, 2, 0)",
                   {year, number, patient, date, printed ? -1 : 0});
        return pelko.lastInsertRowId();
    }
    void item(qint64 invoiceId, const QString& code, int quantity = 1)
    {
        pelko.exec("INSERT INTO ProtRacuni2 (IDRac, Sifra, Kol) VALUES (?, ?, ?)", {invoiceId, code, quantity});
    }

    oldprosthetic::protrac* open()
    {
        w = ui::window<oldprosthetic::protrac>();
        w->showWindow();
        testsupport::processEvents();
        return w;
    }
    // Stands the price list on the work of that code and presses the add button.
    void addWork(const QString& code)
    {
        // A failed ASSERT here returns from addWork only: the press is skipped, but the calling
        // test goes on.
        ASSERT_TRUE(w->Data2->findFirst("Sifra = ?", {code}));
        testsupport::press(w, "Command2");
    }
    QString box(int index) const { return w->ctl<QLineEdit>("Text1", index)->text(); }
    bool ticked(int index) const { return w->ctl<QCheckBox>("Check1", index)->isChecked(); }
    qint64 currentId() const { return w->Data1->value(0).toInt(); }
    db::Value stored(qint64 id, const QString& column)
    {
        // The column name is pasted into the statement and only the ID is bound, so only column
        // names written in the tests belong here.
        return pelko.scalar(QString("SELECT %1 FROM ProtRacuni WHERE ID = ?").arg(column), {id});
    }
    qint64 count(const QString& sql, const db::Params& p = {}) { return pelko.scalar(sql, p).toInt(); }

    // Declared before pelko, so the folder is constructed before the database opens and is
    // destroyed after it.
    testsupport::ProgramFolder folder;
    testsupport::ScriptedDialogs dialogs;
    db::Database pelko{"Pelko.mdb"};
    oldprosthetic::protrac* w = nullptr;
};

}  // namespace oldprosthetictest
