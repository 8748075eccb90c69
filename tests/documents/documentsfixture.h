/*
 * Test fixture for the patient documents' windows, built on the reception fixture. SetUp fixes the
 * clock at 10 March 2026 10:00, registers the document windows, resets print hand-over and printer
 * selection, installs a recording printer named "HP LaserJet" as the only and current printer,
 * opens the main window and writes the practice's name, place and doctor into the shared state.
 * patient() adds a register row and writes it into the main window's labels, so a later menu
 * choice finds a patient. openChart() writes visit row 1 and presses the chart button. TearDown
 * resets the printer hub, hand-over and clock for the tests that follow.
 */
#pragma once
// The main window with a patient in the current visit, the patient documents'
// windows registered and a recording printer current.
#include "chart/karton.h"
#include "core/visitslots/visitslots.h"
#include "documents/install.h"
#include "platform/clock.h"
#include "platform/format.h"
#include "platform/print/printerhub.h"
#include "platform/print/recordingprinter.h"
#include "core/print/handover.h"
#include "core/print/selection.h"
#include "reception/popisrows.h"
#include "reception/prijemfixture.h"

#include <map>

namespace documentstest {

class DocumentsTest : public receptiontest::PrijemTest {
protected:
    void SetUp() override
    {
        pclock::set(QDateTime(QDate(2026, 3, 10), QTime(10, 0)));
        documents::installDocumentWindows();
        print::resetHandOver();
        print::resetPrinterSelection();
        printer = std::make_shared<print::RecordingPrinter>("HP LaserJet");
        print::PrinterHub::instance().install({printer}, 0);
        registerOf(2, 5);
        open();
        auto& practice = core::state().practiceData;
        practice[core::PracticeData::PracticeName] = QString("Ordinacija dentalne medicine Ana Zubić");
        practice[core::PracticeData::Place] = QString("Rijeka");
        practice[core::PracticeData::DoctorFirstName] = QString("ANA");
        practice[core::PracticeData::DoctorSurname] = QString("ZUBIĆ");
    }
    void TearDown() override
    {
        print::PrinterHub::instance().reset();
        print::resetHandOver();
        pclock::reset();
    }
    // A register row and the visit's patient.
    qint64 patient(const QString& sex, const QString& surname = "KOVAČ", const QString& firstName = "IVA")
    {
        // Only the sex and names vary; the birth date and OIB are fixed because the document tests
        // expect them in drawn text, e.g. "rođ. 01.02.1977, OIB: 12345678903".
        const qint64 id = receptiontest::addPatient(pelko, {{"Prezime", surname},
                                                            {"Ime", firstName},
                                                            {"DatRodj", "1977-02-01"},
                                                            {"Spol", sex},
                                                            {"OIB", "12345678903"},
                                                            {"MB", "123456782"},
                                                            {"Ulica", "Ilica 1"},
                                                            {"Grad", "Zagreb"}});
        // The four labels hold surname, first name, birth date and register id; the tests give the
        // main window its patient by setting these labels.
        setText("Label2(0)", surname);
        setText("Label2(1)", firstName);
        setText("Label2(2)", "01.02.1977");
        setText("Label2(3)", QString::number(id));
        return id;
    }
    // Chooses a shown item of the main window, as the user can.
    void choose(const QString& item)
    {
        // An ASSERT inside a void helper returns only from this helper, not from the test, so a
        // missing or hidden item is reported and the menu is not chosen.
        QAction* a = w->menuItem(item);
        ASSERT_TRUE(a && a->isVisible()) << item.toStdString();
        testsupport::chooseMenu(w, item);
    }
    core::VisitSlots& visit() { return *core::currentVisitSlots(); }
    // The chart of a register patient, opened from the main window on a visit.
    chart::karton* openChart(qint64 id, const QString& surname = "HORVAT", const QString& firstName = "IVAN")
    {
        chart::installChartWindow();
        // Visit row 1 is written first, then bookmarked and reloaded, so the main window shows
        // this patient before the chart button al2(11) is pressed.
        reception::writeVisitFields(pelko, 1,
                                    {{"ID", QString::number(id)}, {"Prezime", surname}, {"Ime", firstName},
                                     {"DatRodj", "07.05.1980"}, {"Datum", "10.03.26"}, {"Vrijeme", "10:00:00"}});
        w->showWindow();
        EXPECT_TRUE(w->data()->setBookmark(1));
        w->data()->reloadRow();
        testsupport::press(w, "al2(11)");
        auto* k = ui::loadedWindow<chart::karton>();
        EXPECT_TRUE(k && k->isVisible());
        return k;
    }

    std::shared_ptr<print::RecordingPrinter> printer;
};

}  // namespace documentstest
