// Printing personal invoices from the invoice window: the current one with its
// button (a job of its own), and a stored one by number, inside the job of a
// batch. Printing refreshes the patient's identifiers from the register and
// marks the invoice printed once its page has been drawn.
#include "core/print/engine.h"
#include "core/print/handover.h"
#include "core/print/selection.h"
#include "core/state/sharedstate.h"
#include "invoices/invoicecolumns.h"
#include "invoices/invoiceregister.h"
#include "invoices/personalprint.h"
#include "invoices/protskuprac.h"
#include "platform/db/database.h"
#include "platform/db/error.h"
#include "platform/print/printerhub.h"
#include "platform/text/oldtext.h"
#include "platform/ui/datacontrol.h"
#include "platform/ui/dialogs.h"
#include "startup/livesettings.h"

#include <QScopedValueRollback>
#include <QLineEdit>
#include <QPushButton>
#include <QRegularExpression>
#include <functional>

namespace invoices {

namespace {

const QString pelkoFile = QStringLiteral("Pelko.mdb");

// A db::Error is logged, shown as a warning, and turned into false. Other exceptions pass through.
bool guarded(const std::function<bool()>& f)
{
    try {
        return f();
    } catch (const db::Error& e) {
        qWarning("%s", e.what());
        ui::msg(databaseFailureText(pelkoFile, e), {}, ui::Icon::Warning);
        return false;
    }
}

QString textOf(const db::Value& v) { return v.isNull() ? QString() : v.toString(); }

// The same kind test as the totals, with the Pacijent text and the arguments 10 and 4.
bool isPersonal(const QString& patientText) { return invoiceKind(patientText, 10, 4) == InvoiceKind::Personal; }

}  // namespace

void protskuprac::wirePersonalPrinting()
{
    connect(Command21, &QPushButton::clicked, this, [this] { printPersonalInvoice(); });
}

bool protskuprac::printPersonalInvoice()
{
    return guarded([this] {
        if (!Data1->isOpen())
            return false;
        if (!hasInvoices() || !isPersonal(textOf(Data1->value(inv::Pacijent)))) {
            ui::msg(QStringLiteral("Niste izabrali osobni račun"));
            return false;
        }
        // The totals are recomputed before the empty-items check, so the stored amounts are
        // current even when nothing is printed.
        computePersonalInvoiceTotals();
        if (!Data5->isOpen() || Data5->rowCount() == 0) {
            ui::msg(QStringLiteral("Molim najprije izaberite stavke (postupke ili lijekove) računa!"));
            return false;
        }
        if (!Data5->updateRecord() || !Data1->updateRecord())
            return false;
        const bool printed = printPersonalPage(true);
        // The Ispis mark set by printPersonalPage is stored here, and this save runs whether or
        // not the page printed.
        Data5->moveLast();
        Data1->updateRecord();
        return printed;
    });
}

bool protskuprac::printPersonalInvoiceByNumber(const QString& entry)
{
    // An entry that is no whole number names no invoice.
    static const QRegularExpression digits(QStringLiteral("\\A[0-9]{1,5}\\z"));
    const QString typed = entry.trimmed();
    if (!digits.match(typed).hasMatch() || typed.toInt() > 32767)
        return false;
    const int number = typed.toInt();
    const int year = 2000 + int(oldtext::val(Text5->text().right(2)));
    return guarded([&] {
        if (!Data1->isOpen())
            return false;
        {
            // rebinding_ is held true only during the search. currentInvoiceChanged then runs once
            // for the invoice found, whatever its kind.
            QScopedValueRollback<bool> quiet(rebinding_, true);
            if (!Data1->findLast(QStringLiteral("Broj = ? AND God = ?"), {number, year}))
                return false;
        }
        currentInvoiceChanged();
        if (!isPersonal(textOf(Data1->value(inv::Pacijent))))
            return false;
        // The totals, the refreshed identifiers and the mark are stored together,
        // as each invoice of the batch is done.
        computePersonalInvoiceTotals(false);
        bool printed = false;
        if (!Data5->isOpen() || Data5->rowCount() == 0)
            ui::msg(QStringLiteral("Molim najprije izaberite stavke (postupke ili lijekove) računa!"));
        else
            printed = printPersonalPage(false);
        Data1->updateRecord();
        return printed;
    });
}

bool protskuprac::printPersonalPage(bool ownJob)
{
    std::vector<QDate> dates;
    std::vector<PersonalPrintItem> items;
    // The items in list order, each with its catalogue name; the catalogue list
    // stands on the last code found.
    for (int i = 0; i < Data5->rowCount(); ++i) {
        const std::vector<db::Value> r = Data5->rowAt(i);
        PersonalPrintItem item;
        item.date = r[oitem::Datum].toDate();
        item.code = textOf(r[oitem::Sifra]);
        item.quantity = r[oitem::Kol].toDouble();
        item.price = r[oitem::Cijena].toDouble();
        item.kind = int(r[oitem::Tip].toInt());
        if (Data4->isOpen() && Data4->findFirst(QStringLiteral("Sifra = ?"), {item.code}))
            item.name = textOf(Data4->value(2));
        dates.push_back(item.date);
        items.push_back(item);
    }
    // The range of the item dates is computed here, and its latest date is what goes into the
    // footer.
    const ItemDateRange range = itemDateRange(dates);

    const QString patientId = textOf(Data1->value(inv::IDPac));
    // IDPac is converted with oldtext::val. A missing patient stops the print with a message,
    // before any page is started.
    const auto patient = Data1->database().rows(
        QStringLiteral("SELECT MB, BrojOsigOsobe, DrzavaKonvencije, BrojKonvencije, IndikatorKonvencije FROM Popis "
                       "WHERE ID = ?"),
        {qint64(oldtext::val(patientId))});
    if (patient.empty()) {
        ui::msg(QStringLiteral("Ne postoji pacijent s ID = ") + patientId);
        return false;
    }
    // The button prints one copy whenever the customisation asks for any.
    if (ownJob && oldtext::val(startup::personalInvoiceCopies()) < 1)
        return false;

    const auto& reg = patient.front();
    // The register values are written into Data1's buffer, so the print row below carries them,
    // and the caller stores them with the mark.
    for (const auto& [position, value] : registerRefresh({reg[0], reg[1], reg[2], reg[3], reg[4]}))
        Data1->setValue(position, value);
    std::vector<db::Value> row;
    for (int i = 0; i < Data1->fieldCount(); ++i)
        row.push_back(Data1->value(i));
    const core::PracticeData& practice = core::state().practiceData;
    const auto values = personalPrintValues(row, practice, range);

    print::HandOver& h = print::handOver();
    // The first personalPrintSlots values are handed to the layout document named OsobniRacun.
    for (int i = 0; i < personalPrintSlots; ++i)
        h.printValues[size_t(i)] = values[size_t(i)];
    h.printDocumentName = QStringLiteral("OsobniRacun");
    h.printOrientation = 1;
    const print::PrintStatus form = print::printLayoutDocument();
    if (!form) {
        // Only a job of its own is ended here, and a batch leaves ending its job to the caller.
        if (ownJob)
            print::endDocumentAndReturn();
        print::showFailure(form);
        return false;
    }
    using P = core::PracticeData;
    PersonalPrintFooter footer;
    // values[8] is taken as the patient's name in the footer.
    footer.patientName = values[8].toString();
    footer.nurseName = practice.text(P::NurseFirstName) + QLatin1Char(' ') + practice.text(P::NurseSurname);
    footer.doctorName = practice.text(P::DoctorFirstName) + QLatin1Char(' ') + practice.text(P::DoctorSurname);
    footer.procedures = Data1->value(inv::IznosUkupno).toDouble();
    footer.drugs = Data1->value(inv::IznosGlavarina).toDouble();
    footer.latest = range.latest;
    print::Printer& printer = print::currentPrinter();
    drawPersonalInvoiceBody(printer, items, footer);
    if (ownJob) {
        const print::PrintStatus ended = print::endDocumentAndReturn();
        if (!ended) {
            print::showFailure(ended);
            return false;
        }
    } else {
        // The next invoice of the batch starts on a page of its own.
        printer.newPage();
    }
    // The invoice is marked printed only after its page is drawn and, for its own job, the
    // document has ended without failure. Storing the mark is left to the caller.
    Data1->setValue(inv::Ispis, true);
    return true;
}

}  // namespace invoices
