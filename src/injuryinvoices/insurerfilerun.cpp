/*
 * Drives the insurer file from the prompts to the medium. After checking the codes, it asks for
 * the business year, the invoice entries and the file serial, and it names the file with the
 * current calendar year. It then reads the selection from Pelko.mdb, archives any older file and
 * writes the records. Finally it reports repeats, asks for the medium date, copies the file and
 * may print the covering letter. writeInsurerFile catches database errors raised anywhere in the
 * run and reports them.
 */
#include "injuryinvoices/insurerfilerun.h"
#include "core/checks/insurerfiles.h"

#include "core/print/engine.h"
#include "core/state/sharedstate.h"
#include "injuryinvoices/coveringletter.h"
#include "injuryinvoices/insurerfileentries.h"
#include "injuryinvoices/insurerfilerecords.h"
#include "invoices/files/insurerfile.h"
#include "invoices/files/media.h"
#include "invoices/files/personalletter.h"
#include "platform/clock.h"
#include "platform/db/error.h"
#include "platform/paths.h"
#include "platform/text/oldtext.h"
#include "platform/ui/dialogs.h"

#include <cmath>

namespace injuryinvoices {

namespace {

const QString mediumPrompt = QStringLiteral(
    "Želite : \r\n\r\n1. Snimiti fajl na disketu (ubacite praznu disketu)\r\n2. Snimiti fajl na CD (ubacite prazni "
    "CD)\r\n3. Snimiti fajl na proizvoljnu adresu");

// The invoice numbers, one answer at a time; a refused answer is told and asked
// again. Empty when the first answer was empty.
QStringList askEntries()
{
    // The loop ends at an empty answer or once wantsMore turns false. A refused answer is shown
    // and the loop asks again without taking it.
    EntryList list;
    while (list.wantsMore()) {
        const QString answer = ui::inputBox(
            QStringLiteral("Upišite slijedeći broj računa\r\rZa intervale koristite - (crticu) (Npr. 115-156)"),
            QStringLiteral("Broj računa"));
        if (answer.isEmpty()) break;
        const QString refusal = list.add(answer);
        if (!refusal.isEmpty()) ui::msg(refusal);
    }
    return list.entries();
}

// Copies the written file to the medium the user chooses; the archive file stays.
void copyToMedium(const QString& folder, const QString& name)
{
    // "1" is offered by default. "2" passes the full path. For the third choice the answer is read
    // as a number and truncated, so any answer reading as 3 copies to a typed folder. Any other
    // answer copies nothing, and the archive file is all that remains.
    const QString answer = ui::inputBox(mediumPrompt, QStringLiteral("Izbor medija"), QStringLiteral("1"));
    if (answer == QLatin1String("1"))
        invoices::files::copyInsurerFileToDiskette(folder, name);
    else if (answer == QLatin1String("2"))
        invoices::files::burnInsurerFileToCd(folder + name);
    else if (!answer.isEmpty() && std::trunc(oldtext::val(answer)) == 3)
        invoices::files::copyInsurerFileToTypedFolder(folder, name);
}

void run(const InsurerFileKind& kind)
{
    // The file's name and records carry the practice's and the doctor's codes.
    if (!core::insurerCodesPresent(core::PracticeCodeNeeded | core::DoctorCodeNeeded)) return;
    const QString yearText = ui::inputBox(QStringLiteral("Molim upišite poslovnu godinu iz koje želite račune!"),
                                          QStringLiteral("Poslovna godina"),
                                          QString::number(pclock::today().year()));
    if (yearText.isEmpty()) return;
    if (!oldtext::isNumeric(yearText)) {
        ui::msg(QStringLiteral("Neispravno upisana poslovna godina"));
        return;
    }
    const int year = int(std::trunc(oldtext::val(yearText)));

    const QStringList entries = askEntries();
    // Entries made only of gaps or of numbers that are not positive count as no invoice at all.
    if (invoiceNumbers(entries).empty()) {
        ui::msg(QStringLiteral("Nije upisan nijedan broj računa - datoteka nije napravljena."));
        return;
    }
    const QString numberText = ui::inputBox(QStringLiteral("Upišite redni broj diskete (CD-a) u tekućoj godini!"));
    if (numberText.isEmpty()) return;
    const std::optional<QString> serial = core::acceptedFileSerial(numberText);
    // A serial that is not accepted ends the run before anything is read or written.
    if (!serial) return;
    const QString sequence = *serial;
    // The name carries the year in which the file is made, whatever the business year.
    const QString name = invoices::files::insurerInvoiceFileName(
        core::state().practiceData.text(core::PracticeData::PracticeCode), sequence,
        QString::number(pclock::today().year()));
    const QString folder = QString::fromLatin1(kind.folder);

    InsurerFileSelection selection;
    {
        // The database object lives only inside this block, for the selection.
        db::Database pelko(QStringLiteral("Pelko.mdb"));
        selection = selectInsurerFileInvoices(pelko, kind, year, entries);
    }
    // Refusal is checked before anything else because the records and the written list may be
    // partly filled after a refusal.
    if (!selection.refusal.isEmpty()) {
        ui::msg(selection.refusal);
        return;
    }
    if (selection.written.empty()) {
        ui::msg(QStringLiteral("Nijedan od upisanih računa nije ispisan u poslovnoj godini %1 - datoteka nije "
                               "napravljena.")
                    .arg(year));
        return;
    }

    QString error;
    if (!paths::ensureFolder(folder)) {
        ui::msg(QStringLiteral("Mapa %1 ne može se napraviti - datoteka nije napravljena.").arg(folder));
        return;
    }
    if (!invoices::files::archiveOlderInsurerFile(folder, name, 8, 4, &error)) {
        ui::msg(error);
        return;
    }
    invoices::files::InsurerFileWriter writer(folder + name);
    // Records are written in selection order: each invoice's header record, followed by its item
    // records.
    for (const QStringList& r : selection.records) writer.writeInsurerRecord(r);
    if (!writer.close(&error)) {
        ui::msg(error);
        return;
    }
    if (!selection.repeated.empty()) {
        QStringList numbers;
        for (int n : selection.repeated) numbers << QString::number(n);
        ui::msg(QStringLiteral("Računi navedeni više puta zapisani su u datoteku samo jednom: %1")
                    .arg(numbers.join(QStringLiteral(", "))));
    }

    // The date defaults to today as dd.MM.yyyy. It is used only by the covering letter.
    const QString mediumDate = ui::inputBox(QStringLiteral("Upišite datum formiranja medija:"),
                                            QStringLiteral("Datum formiranja medija"),
                                            pclock::today().toString(QStringLiteral("dd.MM.yyyy")));
    copyToMedium(folder, name);

    if (!ui::confirm(QStringLiteral("Želite li ispisati popratni dopis?"), QStringLiteral("Popratni dopis"))) return;
    if (kind.personal) {
        invoices::files::printPersonalCoveringLetter(mediumDate, name, selection.written);
        return;
    }
    // The work-injury letter returns its failure unshown, so it is shown here.
    const print::PrintStatus status = printWorkInjuryCoveringLetter(selection.written, name, mediumDate);
    if (!status) print::showFailure(status);
}

}  // namespace

void writeInsurerFile(const InsurerFileKind& kind)
{
    try {
        // Any db::Error thrown during the run ends it with a message instead of propagating.
        run(kind);
    } catch (const db::Error& e) {
        ui::msg(QStringLiteral("Datoteka za HZZO nije napravljena - greška u radu s bazom podataka: ") + e.message());
    }
}

}  // namespace injuryinvoices
