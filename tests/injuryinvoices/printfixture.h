/*
 * Extends RegisterTest for printing. The constructor clears the print handover and the printer
 * selection, installs two recording printers in the printer hub, fills the practice data and
 * patient 7 with values that pass the print checks, and sets one copy. Tests create an invoice
 * with workInjuryInvoice() and press F12 through print(). They then read the results back:
 * printed() reads Ispisan, record() and itemRecord() turn fixed column ranges of the current
 * register's tables into strings with NULL shown as <null>, and drawn() lists the texts printer
 * drew at one height.
 */
#pragma once
// The register fixture with a recording printer and a PDF printer, a patient who
// passes the checks, and the insurer record and drawn texts read back.
#include "registerfixture.h"

#include "core/print/handover.h"
#include "core/print/selection.h"
#include "platform/print/printerhub.h"
#include "platform/print/recordingprinter.h"
#include "startup/prilagodba.h"

namespace injurytest {

class PrintTest : public RegisterTest {
protected:
    PrintTest()
    {
        print::resetHandOver();
        print::resetPrinterSelection();
        printer = std::make_shared<print::RecordingPrinter>("HP LaserJet");
        pdf = std::make_shared<print::RecordingPrinter>("Bullzip PDF Printer");
        // Index 0 makes printer the current device, which the PDF test expects to find restored
        // after printing.
        print::PrinterHub::instance().install({printer, pdf}, 0);
        core::PracticeData& p = core::state().practiceData;
        p[core::PracticeData::PracticeCode] = "123456789";
        p[core::PracticeData::PracticeName] = "Ordinacija dentalne medicine dr. Ana Demo, specijalist oralne kirurgije";
        p[core::PracticeData::ActivityName] = "2050000";
        p[core::PracticeData::DoctorCode] = "1234567";
        p[core::PracticeData::Oib] = "12345678903";
        p[core::PracticeData::NurseFirstName] = "Iva";
        p[core::PracticeData::NurseSurname] = "Sestra";
        p[core::PracticeData::DoctorFirstName] = "Ana";
        p[core::PracticeData::DoctorSurname] = "Demo";
        pelko.exec("UPDATE Popis SET JMBG = '0102980330012', BrojOsigOsobe = '12345678901', SifraIspostave = '041', "
                   "KatOsig = 'AO', MB = '123456789', Ulica = 'Ilica 5', Grad = 'Zagreb' WHERE ID = 7");
        copies("1");
    }
    // Writes the same count into both boxes, Text1(2) and Text1(0), of the settings window.
    void copies(const QString& n)
    {
        ui::window<startup::prilagodba>()->ctl<QLineEdit>("Text1(2)")->setText(n);
        ui::window<startup::prilagodba>()->ctl<QLineEdit>("Text1(0)")->setText(n);
    }
    // A work-injury invoice with its automatic item and valid injury data.
    db::Value workInjuryInvoice(const QString& date = "1205/08", const QString& article = "2")
    {
        open<injuryinvoices::ozljnaradu>();
        create();
        type("Text2(0)", date);
        type("Text2(1)", article);
        return current();
    }
    void print(const QString& refusal = {})
    {
        // The expected refusal is queued as an Ok answer, so a pending() of 0 shows that exactly
        // the queued dialogs came up.
        if (!refusal.isEmpty()) dialogs.message(ui::Answer::Ok, refusal);
        testsupport::pressKey(w, Qt::Key_F12);
        EXPECT_EQ(dialogs.pending(), 0);
    }
    db::Value printed(const db::Value& id) { return pelko.scalar("SELECT Ispisan FROM " + header() + " WHERE ID = ?", {id}); }
    // Header record positions 1 to 41 and the address.
    QStringList record(const db::Value& id)
    {
        const Row r = pelko.rows("SELECT * FROM " + header() + " WHERE ID = ?", {id}).front();
        QStringList out;
        for (int f = 12; f <= 53; ++f) out << (r[size_t(f)].isNull() ? "<null>" : r[size_t(f)].toString());
        return out;
    }
    // Item record positions 1 to 11 (12 on a personal invoice), by code.
    QStringList itemRecord(const db::Value& id, const QString& code)
    {
        const Row r = pelko.rows("SELECT * FROM " + items() + " WHERE IDRac = ? AND Sifra = ?", {id, code}).front();
        QStringList out;
        // The personal item table carries one more record position, so its range ends one column
        // later.
        const int last = items() == "OsobniRacuni2" ? 19 : 18;
        for (int f = 8; f <= last; ++f) out << (r[size_t(f)].isNull() ? "<null>" : r[size_t(f)].toString());
        return out;
    }
    QStringList drawn(double y) const
    {
        QStringList out;
        // Heights are matched within 0.01 rather than exactly.
        for (const print::TextOp& t : printer->texts())
            if (std::abs(t.y - y) < 0.01) out << t.text;
        return out;
    }

    std::shared_ptr<print::RecordingPrinter> printer, pdf;
};

}  // namespace injurytest
