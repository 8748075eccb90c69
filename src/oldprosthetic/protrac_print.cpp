// Printing an old prosthetic invoice: the checks of the header, the copies asked
// for, and per copy the insurer record and the printed form with three lines per
// item under it.
#include "core/print/engine.h"
#include "core/print/handover.h"
#include "core/print/selection.h"
#include "core/state/sharedstate.h"
#include "oldprosthetic/oldinvoices.h"
#include "oldprosthetic/printrecord.h"
#include "invoices/prostheticprintout.h"
#include "oldprosthetic/protrac.h"
#include "platform/db/database.h"
#include "platform/format.h"
#include "platform/print/printerhub.h"
#include "platform/ui/datacontrol.h"
#include "platform/ui/dialogs.h"

#include <QCheckBox>
#include <QLineEdit>

namespace oldprosthetic {

namespace {

// A null value reads as an empty string.
QString textOf(const db::Value& v) { return v.isNull() ? QString() : v.toString(); }


// A stored record text read back as a number ("12.00").
double recordNumber(const db::Value& v) { return textOf(v).trimmed().toDouble(); }

// Each pair in columns is a column position in the table's declared order plus its value; the
// position is turned into the quoted column name. Everything goes into one UPDATE of the row with
// the given ID. For example, position 21 in ProtRacuni gives "IznosUkupno" = ?.
void setColumns(db::Database& pelko, const QString& table, qint64 id, const invoices::ColumnValues& columns)
{
    QStringList sets;
    db::Params params;
    const auto names = pelko.columns(table);
    for (const auto& [position, value] : columns) {
        sets << db::quoteName(names.at(size_t(position)).name) + QStringLiteral(" = ?");
        params.push_back(value);
    }
    params.push_back(id);
    pelko.exec(QStringLiteral("UPDATE %1 SET %2 WHERE ID = ?").arg(table, sets.join(QStringLiteral(", "))), params);
}

}  // namespace

// Five fields come straight from the boxes, and readInsuranceFields fills the insurance part from
// the boxes and check boxes.
OldPrintFields protrac::shownPrintFields() const
{
    OldPrintFields f;
    f.datum = Text1[0]->text();
    f.datumOd = Text1[1]->text();
    f.datumDo = Text1[2]->text();
    f.approval = Text1[3]->text();
    f.isp = Text1[8]->text();
    invoices::readInsuranceFields(Text1, Check1, f);
    return f;
}

// Checks the header against the item count, recomputes and saves the amounts, then prints the
// copies. The copy callback gets the supplementary flag and picks the document name from it. Only
// a Failed copy counts as false, so a Refused copy still counts as done for printProstheticCopies.
void protrac::printInvoice()
{
    if (!hasInvoice()) {
        ui::msg(QStringLiteral("Molim najprije kreirajte račun!"));
        return;
    }
    if (!Data3->updateRecord())
        return;
    OldPrintFields f = shownPrintFields();
    const std::optional<OldPrintRefusal> refusal = checkOldProstheticPrint(f, Data3->rowCount());
    // What the checks normalised stays in the boxes, also when a later check failed.
    const std::pair<int, QString> normalised[] = {
        {7, f.dg}, {6, f.supplementaryNumber}, {9, f.kat}, {12, f.conventionCountry}};
    for (const auto& [index, text] : normalised)
        if (Text1[index]->text() != text)
            Text1[index]->setText(text);
    if (refusal) {
        ui::msg(refusal->message);
        if (refusal->focusApproval)
            Text1[3]->setFocus();
        return;
    }
    // The print reads its amounts from the saved header row, so they are recomputed and stored
    // first.
    if (!computeOldProstheticAmounts())
        return;
    invoices::printProstheticCopies(Check1[2]->isChecked(), [this](bool supplementary) {
        return printOldProstheticInvoice(supplementary ? QStringLiteral("ProtetskiRacunDopunsko")
                                                       : QStringLiteral("ProtetskiRacunOsnovno")) != CopyResult::Failed;
    });
}

// A refusal happens before anything is printed or written. The insurer record is written only
// after the form and its item lines reached the printer, which is why every item record is built
// in advance.
protrac::CopyResult protrac::printOldProstheticInvoice(const QString& documentName)
{
    if (!hasInvoice() || !Data1->updateRecord() || !Data3->updateRecord())
        return CopyResult::Refused;
    db::Database& pelko = Data1->database();
    const qint64 id = currentId();

    // The patient's register row.
    const auto patientRows = pelko.rows(QStringLiteral("SELECT * FROM Popis WHERE ID = ?"), {Data1->value(col::IDPac)});
    if (patientRows.empty()) {
        ui::msg(QStringLiteral("Pacijent ovog računa ne postoji u popisu pacijenata. Račun nije isprintan!"));
        return CopyResult::Refused;
    }
    const auto& row = patientRows.front();
    // A column index past the end of the patient row reads as an empty string.
    auto field = [&row](int i) { return i < int(row.size()) ? textOf(row[size_t(i)]) : QString(); };
    const invoices::PrintPatient patient = invoices::printPatientOf(row);
    if (!invoices::patientIdentifiable(patient)) {
        ui::msg(invoices::unidentifiedPatientMessage());
        return CopyResult::Refused;
    }

    OldPrintFields f = shownPrintFields();
    const std::optional<double> doctorValue = fmt::parseNumber(Text1[4]->text().trimmed());
    if (!doctorValue) {
        ui::msg(QStringLiteral("Neispravno upisana vrijednost boda za dr."));
        return CopyResult::Refused;
    }
    const std::optional<double> technicianValue = fmt::parseNumber(Text1[5]->text().trimmed());
    if (!technicianValue) {
        ui::msg(QStringLiteral("Neispravno upisana vrijednost boda za tehn."));
        return CopyResult::Refused;
    }

    OldPrintInvoice inv;
    inv.number = int(Data1->value(col::Broj).toInt());
    inv.prefix = textOf(Data1->value(col::PredbrojRac));
    inv.dg = textOf(Data1->value(col::Dg));
    inv.total = Data1->value(col::IznosUkupno).toDouble();
    inv.coPayment = Data1->value(col::Sudjelovanje).toDouble();
    inv.supplementaryAmount = Data1->value(col::IznosDopunsko).toDouble();
    inv.capitation = Data1->value(col::IznosGlavarina).toDouble();
    inv.basic = Data1->value(col::IznosOsnovno).toDouble();

    // Every item's record, each from its own price row: a work missing from the price
    // list stops the copy before anything is written.
    struct ItemRecord {
        qint64 id;
        int quantity;
        invoices::ColumnValues columns;
    };
    std::vector<ItemRecord> items;
    // Items come in ID order and each takes the first price row of its code, the same choice
    // computeOldProstheticAmounts makes.
    for (const auto& r : pelko.rows(QStringLiteral("SELECT ID, Sifra, Kol FROM ProtRacuni2 WHERE IDRac = ? ORDER BY ID"),
                                    {id})) {
        const QString code = textOf(r[1]);
        const auto prices = pelko.rows(QStringLiteral("SELECT Sifra, Naziv, Sifra2, BodDr, BodTehn, Materijal FROM "
                                                      "ProtRad WHERE Sifra = ? ORDER BY ID LIMIT 1"),
                                       {code});
        if (prices.empty()) {
            ui::msg(QStringLiteral("Za postupak %1 nema cijene u cjeniku protetskih radova!").arg(code));
            return CopyResult::Refused;
        }
        const auto& p = prices.front();
        const OldPriceRow price{textOf(p[0]),   textOf(p[1]),   textOf(p[2]),
                                p[3].toDouble(), p[4].toDouble(), p[5].toDouble()};
        const int quantity = int(r[2].toInt());
        // The record columns are computed now but written only after printing succeeds.
        items.push_back({r[0].toInt(), quantity,
                         oldItemColumns(f, code, quantity, price, *doctorValue, *technicianValue)});
    }
    const invoices::ColumnValues header = oldInsurerColumns(f, inv, patient, core::state().practiceData);

    // The form.
    print::HandOver& h = print::handOver();
    // Every print slot is emptied first so values from an earlier document cannot show through
    // slots this form leaves unset.
    for (db::Value& v : h.printValues)
        v = QString();
    for (const auto& [slot, text] : oldPrintValues(documentName, header, f, inv, patient, field(6),
                                                   core::state().practiceData))
        h.printValues[size_t(slot)] = text;
    h.printDocumentName = documentName;
    h.printOrientation = 1;
    print::PrintStatus status = print::printLayoutDocument();
    if (status) {
        // Three lines per item under the form: the doctor's work, the technician's
        // work and the material, each with its amount.
        auto column = [](const invoices::ColumnValues& c, int position) {
            for (const auto& [pos, value] : c)
                if (pos == position)
                    return textOf(value);
            return QString();
        };
        std::vector<invoices::ItemLine> lines;
        for (const ItemRecord& item : items) {
            const QString quantity = invoices::printedQuantity(item.quantity);
            // The amount is the value at a, times the value at b, times the quantity, rounded to
            // two places. A negative b means a factor of 1. For example, "12.00" × "1.50" × 2
            // gives 36.00.
            auto amount = [&](int a, int b) {
                const double second = b < 0 ? 1.0 : recordNumber(column(item.columns, b));
                return invoices::itemLineAmount(fmt::round2(recordNumber(column(item.columns, a)) * second *
                                                            item.quantity));
            };
            auto line = [&](int code, int name, int kind, const QString& points, int value, const QString& sum) {
                lines.push_back({f.datumDo, column(item.columns, code) + QStringLiteral("  ") + column(item.columns, name),
                                 quantity, column(item.columns, kind), points, column(item.columns, value), sum});
            };
            line(5, 9, 4, column(item.columns, 8), 7, amount(8, 7));
            line(11, 15, 10, column(item.columns, 14), 13, amount(14, 13));
            // The material line has no points, so its amount is only the material value times the
            // quantity.
            line(18, 21, 16, QStringLiteral("0.00"), 20, amount(20, -1));
        }
        invoices::drawProstheticItemLines(print::currentPrinter(), lines);
    }
    // The document is ended even when the form failed. A failure while ending replaces a success,
    // but an earlier failure is kept.
    const print::PrintStatus ended = print::endDocumentAndReturn();
    if (status && !ended)
        status = ended;
    if (!status) {
        // Nothing reached the printer: the invoice keeps the record it had.
        print::showFailure(status);
        return CopyResult::Failed;
    }

    // The record: the invoice row and its items in one transaction.
    {
        // writingRecord_ is true exactly while this block runs and is reset on leaving it, also
        // when leaving by an exception.
        struct Writing {
            bool& flag;
            explicit Writing(bool& f) : flag(f) { flag = true; }
            ~Writing() { flag = false; }
        } writing(writingRecord_);
        // The header and every item record are committed together by the single commit after the
        // last update.
        db::Transaction tx(pelko, db::Transaction::Kind::Immediate);
        setColumns(pelko, QStringLiteral("ProtRacuni"), id, header);
        for (const ItemRecord& item : items)
            setColumns(pelko, QStringLiteral("ProtRacuni2"), item.id, item.columns);
        tx.commit();
        // The current invoice row is reloaded so the window shows the columns just written.
        Data1->reloadRow();
    }
    // The item position is restored after the refresh only if that row still exists.
    const int itemPosition = Data3->position();
    Data3->refresh();
    if (itemPosition >= 0 && itemPosition < Data3->rowCount())
        Data3->setPosition(itemPosition);
    setInvoiceEditable(2);
    return CopyResult::Printed;
}

}  // namespace oldprosthetic
