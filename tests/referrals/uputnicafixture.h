#pragma once
// The paper-referral window opened from a stand-in chart window that hands over as
// the chart does, over a program folder with small known lists, a stand-in main
// window with the visit's diagnosis and counter boxes, visit slots and a recording
// printer.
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
#include "referrals/laboratuputn.h"
#include "referrals/uputnica.h"
#include "support/programfolder.h"
#include "support/scripteddialogs.h"
#include "support/visitslotsstandin.h"
#include "support/windowdriver.h"

#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QRadioButton>
#include <QTabWidget>
#include <QTest>
#include <cmath>
#include <gtest/gtest.h>

namespace papertest {

class MainWindow : public ui::Window {
public:
    // Only Text6, Text5(2) and Text5(3) exist, so counter() can read just k = 2 or 3.
    MainWindow() : ui::Window("prijem")
    {
        for (const char* n : {"Text6", "Text5(2)", "Text5(3)"}) (new QLineEdit(this))->setObjectName(n);
    }
};

// The chart's hand-over: the chart's patient and its note's diagnosis.
class Chart : public ui::Window {
public:
    Chart() : ui::Window("karton") {}
    void openReferrals(const QString& patientId, const QString& diagnosis)
    {
        ui::Window* target = ui::windowByName("uputnica");
        target->setOpener(this, 6);
        target->showWindow();
        // The window is cleared through its "bris" slot only when Label9 holds a different
        // patient, so reopening for the same patient keeps what was entered before. The diagnosis
        // in Text1(4) is overwritten either way.
        if (target->ctl<QLabel>("Label9")->text() != patientId) QMetaObject::invokeMethod(target, "bris");
        target->ctl<QLabel>("Label9")->setText(patientId);
        target->ctl<QLineEdit>("Text1(4)")->setText(diagnosis);
        // The chart hides itself and leaves 6 as the chooser return code, the same value given to
        // setOpener above.
        hideWindow();
        core::state().chooserReturnCode = 6;
    }
};

class PaperReferral : public ::testing::Test {
protected:
    PaperReferral()
    {
        core::resetState();
        print::resetHandOver();
        print::resetPrinterSelection();
        // A fixed clock, 15 March 2024 at 10:00, keeps every date the window puts on a referral
        // the same on each run.
        pclock::set(QDateTime(QDate(2024, 3, 15), QTime(10, 0)));
        printer = std::make_shared<print::RecordingPrinter>("HP LaserJet");
        print::PrinterHub::instance().install({printer}, 0);
        core::setCurrentVisitSlots(&visit);
        referrals::installPaperReferralWindows();
        db::Database pelko("Pelko.mdb");
        // Besides the two seven-digit activity codes, the list holds a six-digit, an eight-digit
        // and a lettered code, so tests can see how codes of other shapes are handled.
        pelko.execScript(
            "DELETE FROM Djelatnosti; DELETE FROM Ustanove; DELETE FROM PostupciCesti; DELETE FROM PostupciLab;"
            "INSERT INTO Djelatnosti VALUES ('1100000', 'Oralna kirurgija', 5);"
            "INSERT INTO Djelatnosti VALUES ('2200000', 'Radiologija', 9);"
            "INSERT INTO Djelatnosti VALUES ('110000', 'Šest znamenki', 0);"
            "INSERT INTO Djelatnosti VALUES ('11000000', 'Osam znamenki', 0);"
            "INSERT INTO Djelatnosti VALUES ('11A0000', 'Sa slovom', 0);"
            "INSERT INTO Ustanove (Sifra, NazivUstanove, Broj) VALUES ('100000001', 'KBC Rijeka', 4);"
            "INSERT INTO Ustanove (Sifra, NazivUstanove, Broj) VALUES ('100000002', 'KB Dubrava', 1);"
            "INSERT INTO PostupciCesti (Postupak, Broj) VALUES ('Ortopantomogram', 3);"
            "INSERT INTO PostupciCesti (Postupak, Broj) VALUES ('Konzilijarni pregled', 1);"
            "INSERT INTO PostupciLab (Postupak, Broj) VALUES ('Kompletna krvna slika', 0);");
        db::Database lista("Lista.mdb");
        // K05.1 is stored with a null third column, unlike the other two codes.
        lista.execScript(
            "DELETE FROM MKB; DELETE FROM LaboratorijskePretrage;"
            "INSERT INTO MKB VALUES ('K02', 'Zubni karijes', 'Caries dentium', '');"
            "INSERT INTO MKB VALUES ('K04.0', 'Pulpitis', 'Pulpitis', '');"
            "INSERT INTO MKB VALUES ('K05.1', 'Kronični gingivitis', NULL, '');");
        auto& pd = core::state().patientData;
        // The id 1234 matches the default patient that open() hands over.
        pd[0] = 1234;
        pd[1] = QString("HORVAT");
        pd[2] = QString("ANA");
        pd[3] = QDate(1980, 5, 7);
        pd[4] = QString("Ž");
        pd[5] = QString("123456782");
        pd[7] = QString("12345678901");
        pd[9] = QString("Rijeka");
        pd[10] = QString("AO");
        pd[11] = QString("10001");
        pd[13] = QString("Korzo 5");
        pd[14] = QString("Rijeka");
        pd[33] = QString("98765432109");
        auto& pr = core::state().practiceData;
        pr[core::PracticeData::OfficeCode] = QString("026");
        pr[core::PracticeData::PracticeCode] = QString("123456789");
        pr[core::PracticeData::DoctorCode] = QString("7654321");
        pr[core::PracticeData::Place] = QString("Opatija");
    }
    ~PaperReferral() override
    {
        ui::destroyAllWindows();
        testsupport::processEvents();
        core::setCurrentVisitSlots(nullptr);
        print::PrinterHub::instance().reset();
        print::resetHandOver();
        print::resetPrinterSelection();
        pclock::reset();
        core::resetState();
    }

    MainWindow* main() { return ui::window<MainWindow>(); }
    Chart* chart() { return ui::window<Chart>(); }
    referrals::uputnica* w() { return ui::window<referrals::uputnica>(); }
    // The main window is shown before the chart is opened from it; the chart's hand-over then
    // shows the uputnica window and hides the chart.
    referrals::uputnica* open(const QString& patient = "1234", const QString& diagnosis = "K04.0")
    {
        main()->showWindow();
        ui::openFrom(main(), chart());
        chart()->openReferrals(patient, diagnosis);
        return w();
    }
    // Reads the Qt "text" property, so it serves labels and line edits alike; a control without
    // that property yields an empty string.
    QString text(const QString& control) { return w()->ctl(control)->property("text").toString(); }
    QString request() { return w()->ctl<QPlainTextEdit>("Text3")->toPlainText(); }
    ui::DataGrid* grid(const QString& name) { return w()->ctl<ui::DataGrid>(name); }
    QStringList column(const QString& gridName, int col) { return testsupport::gridColumn(w(), gridName, col); }
    void doubleClickRow(const QString& gridName, int col, const QString& cell)
    {
        testsupport::doubleClickGridRow(w(), gridName, col, cell);
    }
    void chooseKind(int position)
    {
        auto* c = w()->ctl<QComboBox>("combo1");
        // setCurrentIndex does not emit activated, which only user choices raise, so the signal is
        // sent here by hand. A negative position clears the choice without sending it.
        c->setCurrentIndex(position);
        if (position >= 0) emit c->activated(position);
    }
    // A referral ready for the form print.
    void compose(const QString& activity = "Oralna kirurgija", int kind = 0)
    {
        open();
        doubleClickRow("DBGrid1", 1, activity);
        chooseKind(kind);
        doubleClickRow("DBGrid2", 1, "Ortopantomogram");
    }
    QString counter(int k) { return main()->ctl<QLineEdit>(QString("Text5(%1)").arg(k))->text(); }
    std::vector<std::vector<db::Value>> logRows()
    {
        // Opens Pelko.mdb afresh and returns every logged referral row in ID order.
        return db::Database("Pelko.mdb").rows("SELECT * FROM Uputnice ORDER BY ID");
    }
    // The text drawn at a place; the null text when none was drawn there.
    QString drawnAt(double x, double y) const
    {
        for (const print::TextOp& t : printer->texts())
            if (std::abs(t.x - x) < 0.01 && std::abs(t.y - y) < 0.01) return t.text;
        return {};
    }
    // The values drawn, by the slot of the layout row at whose place each stands.
    std::map<int, QString> drawnSlots(const QString& layout) const
    {
        std::map<int, QString> at;
        db::Database lista("Lista.mdb");
        // Each layout row with A1 of 91 or 4 gives A2 and A3 as the place and A7 as the slot. If
        // two such rows share a slot, the later row's text replaces the earlier one.
        for (const auto& r : lista.rows("SELECT A2, A3, A7 FROM " + layout + " WHERE A1 IN (91, 4)"))
            at[r[2].toInt()] = drawnAt(r[0].toDouble(), r[1].toDouble());
        return at;
    }

    testsupport::ProgramFolder folder;
    testsupport::ScriptedDialogs dialogs;
    std::shared_ptr<print::RecordingPrinter> printer;
    // Its address is handed to core in the constructor and taken back in the destructor body,
    // which runs before this member is destroyed.
    testsupport::VisitSlotsStandIn visit;
};

}  // namespace papertest
