// Printing the current prosthetic invoice: the checks of the invoice as shown, the
// amounts, the copies asked for, and per copy the insurer columns of the invoice
// and of its items (written together, before anything is drawn) and the printout.
#include "core/print/selection.h"
#include "core/state/sharedstate.h"
#include "invoices/invoicecolumns.h"
#include "invoices/prostheticprint.h"
#include "invoices/prostheticprintout.h"
#include "invoices/protskuprac.h"
#include "platform/db/database.h"
#include "platform/db/error.h"
#include "platform/ui/datacontrol.h"
#include "platform/ui/dialogs.h"

#include <QScopedValueRollback>
#include <QCheckBox>
#include <QLineEdit>
#include <QPushButton>

namespace invoices {

namespace {

// A Null field reads as an empty string instead of going through toString, so putBack's comparison
// and the printout's texts treat a Null field and an empty one alike.
QString textOf(const db::Value& v) { return v.isNull() ? QString() : v.toString(); }

// Runs one print step and turns a db::Error into a logged warning and a message that names
// Pelko.mdb. Any other exception type is not caught here.
void guardedPrint(const std::function<void()>& f)
{
    try {
        f();
    } catch (const db::Error& e) {
        qWarning("%s", e.what());
        ui::msg(databaseFailureText(QStringLiteral("Pelko.mdb"), e), {}, ui::Icon::Warning);
    }
}

}  // namespace

void protskuprac::wirePrinting()
{
    // The whole printing path runs inside guardedPrint. A database error anywhere in
    // Command1_Click, including inside each copy's printProstheticInvoice, ends in a single
    // message.
    connect(Command1, &QPushButton::clicked, this, [this] { guardedPrint([this] { Command1_Click(); }); });
}

// Gathers the invoice's texts as the window shows them rather than as they are stored. The patient
// comes from the row, the dates and certificate from Text1 boxes 0 to 3, and the insurance fields
// are filled into f by readInsuranceFields from Text1 and Check1.
PrintFields protskuprac::shownPrintFields() const
{
    PrintFields f;
    f.patientText = textOf(Data1->value(inv::Pacijent));
    f.datum = Text1[0]->text();
    f.datumOd = Text1[1]->text();
    f.datumDo = Text1[2]->text();
    f.certificate = Text1[3]->text();
    readInsuranceFields(Text1, Check1, f);
    return f;
}

void protskuprac::Command1_Click()
{
    // The invoice is checked as shown; a refusal leaves its row as it is stored.
    if (!Data1->isOpen() || !Data1->hasRow())
        return;
    // Pending edits in the item grid are saved first so that the item query below reads them. A
    // refused save stops printing.
    if (Data3->isOpen() && !Data3->updateRecord())
        return;
    PrintFields f = shownPrintFields();
    // The items are read from the table in ID order, with each code trimmed, so the check sees
    // exactly what was just saved.
    std::vector<ProstheticItemRow> items;
    for (const auto& r : Data1->database().rows(
             QStringLiteral("SELECT Sifra, Kol, BrElem FROM ProtSkupRacuni2 WHERE IDRac = ? ORDER BY ID"), {currentId()}))
        items.push_back({textOf(r[0]).trimmed(), int(r[1].toInt()), textOf(r[2])});
    const std::optional<PrintRefusal> refusal = checkProstheticPrint(f, items);
    // The normalised texts go back into the row; they are stored with its next save.
    const auto putBack = [this](int field, const QString& text) {
        // Comparing first means a field is set only when its text differs, so an unchanged field
        // is left untouched.
        if (textOf(Data1->value(field)) != text)
            Data1->setValue(field, text);
    };
    // The write-back runs before the refusal is handled, so these four texts return to the row
    // whether or not printing goes on.
    putBack(inv::Dg, f.dg);
    putBack(inv::BrojDopunskog, f.supplementaryNumber);
    putBack(inv::Kat, f.kat);
    putBack(inv::DrzavaKonvencije, f.conventionCountry);
    if (refusal) {
        ui::msg(refusal->message);
        // A refusal that concerns the certificate puts the focus on Text1[3], the box the
        // certificate was read from.
        if (refusal->focusCertificate)
            Text1[3]->setFocus();
        return;
    }
    // The amounts are recomputed and saved before any copy is drawn. A missing price or a refused
    // save stops here.
    if (!computeAmounts())
        return;

    // A refused copy was told; the copies after it are still tried.
    printProstheticCopies(Check1[2]->isChecked(), [this](bool supplementary) {
        // The callback always returns true. A copy that failed inside printProstheticInvoice has
        // already shown its own message, and the callback's result does not reflect that failure.
        printProstheticInvoice(supplementary ? supplementaryLayout : basicLayout);
        return true;
    });
}

bool protskuprac::printProstheticInvoice(const QString& layout)
{
    // This save also stores the texts that putBack set, before the patient and the amounts are
    // read from the row.
    if (!Data1->isOpen() || !Data1->hasRow() || !Data1->updateRecord())
        return false;
    db::Database& pelko = Data1->database();
    const qint64 id = currentId();

    PrintPatient patient;
    std::vector<db::Value> patientRow;
    // The patient is found by the invoice's IDPac. With no match, patientRow stays empty and
    // patientField returns an empty string for every index.
    if (const auto rows = pelko.rows(QStringLiteral("SELECT * FROM Popis WHERE ID = ?"), {Data1->value(inv::IDPac)});
        !rows.empty())
        patientRow = rows.front();
    const auto patientField = [&patientRow](int i) {
        return size_t(i) < patientRow.size() ? textOf(patientRow[size_t(i)]) : QString();
    };
    patient = printPatientOf(patientRow);
    // A patient who cannot be identified stops the copy before anything is stored or drawn.
    if (!patientIdentifiable(patient)) {
        ui::msg(unidentifiedPatientMessage());
        return false;
    }

    const PrintFields f = shownPrintFields();
    PrintInvoice invoice;
    invoice.number = int(Data1->value(inv::Broj).toInt());
    invoice.prefix = textOf(Data1->value(inv::PredbrojRac));
    invoice.storedDate = textOf(Data1->value(inv::Datum));
    invoice.dg = textOf(Data1->value(inv::Dg));
    invoice.total = Data1->value(inv::IznosUkupno).toDouble();
    invoice.participation = Data1->value(inv::Sudjelovanje).toDouble();
    invoice.supplementaryAmount = Data1->value(inv::IznosDopunsko).toDouble();
    invoice.capitation = Data1->value(inv::IznosGlavarina).toDouble();
    // The printed flag, the insurer columns and the items' columns are stored
    // together, before anything is drawn.
    const StoredRecord stored =
        storeProstheticInsurerRecord(pelko, id, f, invoice, patient, core::state().practiceData);
    // When nothing was written, stored.missingCode names the item without a price and no copy is
    // drawn.
    if (!stored.written) {
        ui::msg(missingPriceMessage(stored.missingCode));
        return false;
    }
    // The row is reloaded so that the insurer columns written by storeProstheticInsurerRecord,
    // such as BrojOsobnogR or PrezimePac, can be read below through Data1.
    Data1->reloadRow();
    setInvoiceFieldsLocked(2);
    if (Data3->isOpen()) {
        // Holding loadingItems_ true makes elementCountChanged ignore the Text6 changes caused by
        // the refresh. The rollback restores the previous value when the block ends.
        QScopedValueRollback<bool> quiet(loadingItems_, true);
        if (Data3->refresh())
            layoutProstheticItemGrid();
    }

    // The printout mixes stored values (insurer columns and amounts) with the boxes as shown:
    // Text1 0 to 3, 6 to 10, 12 and 19.
    PrintoutSource s;
    s.basicNumber = textOf(Data1->value(inv::BrojOsobnogR));
    s.supplementaryNumber = textOf(Data1->value(inv::BrojDopunskogR));
    s.surname = textOf(Data1->value(inv::PrezimePac));
    s.firstName = textOf(Data1->value(inv::ImePac));
    s.address = textOf(Data1->value(inv::AdresaPac));
    s.createdTime = textOf(Data1->value(inv::VrijemeKreiranja));
    s.storedDate = textOf(Data1->value(inv::Datum));
    s.datum = Text1[0]->text();
    s.datumOd = Text1[1]->text();
    s.datumDo = Text1[2]->text();
    s.certificate = Text1[3]->text();
    s.supplementaryCard = Text1[6]->text();
    s.dg = Text1[7]->text();
    s.isp = Text1[8]->text();
    s.kat = Text1[9]->text();
    s.conventionNumber = Text1[10]->text();
    s.conventionCountry = Text1[12]->text();
    s.exemptionCode = Text1[19]->text();
    s.exempt = Check1[1]->isChecked();
    s.total = Data1->value(inv::IznosUkupno);
    s.participation = Data1->value(inv::Sudjelovanje);
    s.supplementaryAmount = Data1->value(inv::IznosDopunsko);
    s.capitation = Data1->value(inv::IznosGlavarina);
    s.basic = Data1->value(inv::IznosOsnovno);
    // Reads the seventh column of the Popis row by position. It is empty when no patient row was
    // found.
    s.jmbg = patientField(6);
    s.mbo = patient.mbo;
    s.insuredNumber = patient.insuredNumber;

    std::vector<PrintoutItem> printed;
    for (const auto& row :
         pelko.rows(QStringLiteral("SELECT * FROM ProtSkupRacuni2 WHERE IDRac = ? ORDER BY ID"), {id}))
        printed.push_back(printoutItem(row));
    const print::PrintStatus drawn = drawProstheticCopy(prostheticPrintValues(s, layout, core::state().practiceData),
                                                        layout, prostheticItemLines(printed, s.datumDo));
    // The document is ended even after a failed draw. When both steps fail, only the drawing
    // failure is shown.
    const print::PrintStatus ended = print::endDocumentAndReturn();
    if (!drawn) {
        print::showFailure(drawn);
        return false;
    }
    if (!ended) {
        print::showFailure(ended);
        return false;
    }
    return true;
}

}  // namespace invoices
