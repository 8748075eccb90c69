#pragma once
// A program folder with invoices of the three kinds in the register, and the
// invoice window opened on it, driven by control names.
#include "core/state/sharedstate.h"
#include "invoices/protskuprac.h"
#include "platform/clock.h"
#include "platform/db/database.h"
#include "platform/paths.h"
#include "platform/print/pdfprinter.h"
#include "platform/print/printerhub.h"
#include "platform/print/recordingprinter.h"
#include "platform/ui/datacontrol.h"
#include "platform/ui/datagrid.h"
#include "platform/ui/registry.h"
#include "support/programfolder.h"
#include "support/recordinglauncher.h"
#include "support/scripteddialogs.h"
#include "support/windowdriver.h"

#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <gtest/gtest.h>

namespace invoicestest {

// Windows that the invoice window opens, standing in for the real ones: each
// counts its showings; its back action returns as the real one does.
class StandIn : public ui::Window {
public:
    explicit StandIn(const QString& name) : ui::Window(name) {}
    int shown = 0;

protected:
    void onActivate() override { ++shown; }
};
// The patient's general data: its list of the register, and the way back to the
// invoice window with the opener code 5.
class PopisStandIn : public StandIn {
public:
    PopisStandIn() : StandIn("popis")
    {
        data = new ui::DataControl(this, "Data1");
        data->setDatabaseName("Pelko.mdb");
        data->setRecordSource("select * from Popis order by ID");
        data->refresh();
    }
    void back() override
    {
        if (core::state().chooserReturnCode == 5)
            if (ui::Window* w = ui::windowByName("protskuprac")) {
                w->setProperty("popisosrac", true);
                w->showWindow();
            }
        core::state().chooserReturnCode = 0;
        hideWindow();
    }
    ui::DataControl* data = nullptr;
};
// The main window's current visit: the patient's names and register ID, and the
// visit's diagnosis.
struct MainStandIn : StandIn {
    MainStandIn() : StandIn("prijem")
    {
        for (int i = 0; i <= 3; ++i)
            ui::make<QLabel>(this, QString("Label2(%1)").arg(i));
        ui::make<QLineEdit>(this, "Text6");
    }
};
struct CapitationStandIn : StandIn {
    CapitationStandIn() : StandIn("infoglav") {}
};

class InvoiceWindowTest : public ::testing::Test {
protected:
    InvoiceWindowTest()
    {
        core::resetState();
        paths::testing::setMainComputer(false);
        pclock::set(QDateTime(QDate(2017, 3, 7), QTime(10, 15)));
        core::state().practiceData[38] = QString("1");
        core::state().practiceData[39] = QString("2");
        print::PrinterHub::instance().install(
            {std::make_shared<print::PdfPrinter>(), std::make_shared<print::RecordingPrinter>()}, 1);
        invoices::installInvoiceWindow();
        ui::registerWindow<MainStandIn>("prijem");
        ui::registerWindow<PopisStandIn>("popis");
        ui::registerWindow<CapitationStandIn>("infoglav");
    }
    ~InvoiceWindowTest() override
    {
        ui::destroyAllWindows();
        testsupport::processEvents();
        print::PrinterHub::instance().reset();
        pclock::reset();
        paths::testing::reset();
        core::resetState();
    }

    // A register row of the given kind: "OS.R: ..." personal, "SKUPNI DTP ..." group,
    // anything else prosthetic. Returns its ID.
    qint64 invoice(int year, int number, const QString& patient, bool printed = false, qint64 idPac = 0)
    {
        pelko.exec("INSERT INTO ProtSkupRacuni (God, Broj, Pacijent, Datum, Ispis, IDPac, BrojOsobnogR, PrezimePac, "
                   "ImePac) VALUES (?, ?, ?, '01.03.17', ?, ?, ?, ?, ?)",
                   {year, number, patient, printed ? -1 : 0, idPac,
                    QString("%1/1/2/%2").arg(number).arg(year % 100, 2, 10, QChar('0')),
                    patient.section(' ', -2, -2), patient.section(' ', -1)});
        return pelko.lastInsertRowId();
    }
    void prostheticItem(qint64 invoiceId, const QString& code)
    {
        pelko.exec("INSERT INTO ProtSkupRacuni2 (IDRac, Sifra, Kol) VALUES (?, ?, 1)", {invoiceId, code});
    }
    void personalItem(qint64 invoiceId, const QString& code)
    {
        pelko.exec("INSERT INTO ProtSkupRacuni3 (IDRac, Datum, Sifra, Cijena, Kol, OznakaStavke, Tip) "
                   "VALUES (?, '2017-03-01', ?, 40, 1, 'P', 1)",
                   {invoiceId, code});
    }
    qint64 patient(const QString& surname)
    {
        pelko.exec("INSERT INTO Popis (Prezime, Ime) VALUES (?, 'ANA')", {surname});
        return pelko.lastInsertRowId();
    }

    invoices::protskuprac* open()
    {
        w = ui::window<invoices::protskuprac>();
        w->showWindow();
        testsupport::processEvents();
        return w;
    }
    // The window is left and opened again, as from the main window.
    void reopen()
    {
        w->hideWindow();
        w->showWindow();
    }
    QLineEdit* box(const QString& name) const { return w->ctl<QLineEdit>(name); }
    qint64 currentId() const { return w->Data1->value(0).toInt(); }
    QString currentPatient() const { return w->Data1->value(2).toString(); }
    qint64 count(const QString& sql, const db::Params& p = {}) { return pelko.scalar(sql, p).toInt(); }

    testsupport::ProgramFolder folder;
    testsupport::ScriptedDialogs dialogs;
    testsupport::RecordingLauncher launcher;
    db::Database pelko{"Pelko.mdb"};
    invoices::protskuprac* w = nullptr;
};

}  // namespace invoicestest
