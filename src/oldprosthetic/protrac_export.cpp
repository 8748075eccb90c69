// The insurer's file of old prosthetic invoices: the listed invoices written into
// "Arhiva/PROT", the file copied to its medium and the covering letter printed.
#include "core/checks/insurerfiles.h"
#include "core/state/sharedstate.h"
#include "invoices/coverletter.h"
#include "invoices/files/insurerfile.h"
#include "invoices/files/media.h"
#include "invoices/numberslots.h"
#include "invoices/prostheticprint.h"
#include "oldprosthetic/exportfile.h"
#include "oldprosthetic/protrac.h"
#include "platform/clock.h"
#include "platform/db/database.h"
#include "platform/format.h"
#include "platform/paths.h"
#include "platform/text/oldtext.h"
#include "platform/ui/datacontrol.h"
#include "platform/ui/dialogs.h"

#include <QDir>
#include <QLineEdit>
#include <cmath>

namespace oldprosthetic {

namespace {

// Ends with a slash because it is joined directly with the file name for the CD copy.
const QString exportFolder = QStringLiteral("Arhiva/PROT/");

}  // namespace

// The checks come in order: pending edit, listed numbers, year, practice code, sequence number,
// then the collected invoices. Each refusal returns before anything is written to the folder.
void protrac::exportInsurerFile()
{
    if (!savePendingEdit())
        return;
    const QStringList boxes = invoices::numberSlotTexts(Text2);
    bool any = false;
    for (const QString& b : boxes)
        any = any || !b.isEmpty();
    if (!any) {
        ui::msg(QStringLiteral("Molim najprije izaberite barem jedan račun!"));
        return;
    }
    const QString yearBox = Text3[1]->text();
    if (!oldtext::isNumeric(yearBox)) {
        ui::msg(QStringLiteral("Molim upišite godinu!"));
        return;
    }
    // The year is typed with two digits: a whole number from 0 to this year's last two digits plus
    // one. Example: 12 gives business year 2012, while 12.5 is refused by the floor test.
    const double yy = oldtext::val(yearBox);
    if (yy < 0 || yy > pclock::today().year() % 100 + 1 || yy != std::floor(yy)) {
        ui::msg(QStringLiteral("Molim ispravite godinu (piše se u formatu gg (npr. 12)"));
        return;
    }
    const int businessYear = 2000 + int(yy);
    // The file's name carries the practice's code.
    if (!core::insurerCodesPresent(core::PracticeCodeNeeded))
        return;
    const QString sequence = ui::inputBox(QStringLiteral("Upišite redni broj diskete (CD-a) u tekućoj godini!"));
    // An empty answer ends the export without a message.
    if (sequence.isEmpty())
        return;
    const std::optional<QString> serial = core::acceptedFileSerial(sequence);
    if (!serial)
        return;
    invoices::CoverLetter letter;
    letter.fileName = oldExportFileName(core::state().practiceData.practiceCode(), *serial, pclock::today());

    // Every listed invoice is read before anything is written, so that an export
    // that cannot be made leaves the folder as it was.
    const OldExport e = collectOldExport(Data1->database(), boxes, businessYear);
    if (!e.refusal.isEmpty()) {
        ui::msg(e.refusal, {}, ui::Icon::Warning);
        return;
    }
    // Unprinted invoices are reported one by one and left out, but the export goes on.
    for (const QString& n : e.notPrinted)
        ui::msg(QStringLiteral("Račun broj %1 nije isprintan te neće biti uvršten na disketu!").arg(n));
    if (!e.repeated.isEmpty())
        ui::msg(repeatedNumbersMessage(e.repeated));
    // Nothing remains to write once refused, unprinted and repeated numbers are set aside.
    if (e.written() == 0) {
        ui::msg(QStringLiteral("Nijedan upisani broj nije broj isprintanog protetskog računa iz %1. godine. Fajl "
                               "nije napravljen.")
                    .arg(businessYear));
        return;
    }

    // Each step runs only while error is empty: make the folder, archive the older file, write the
    // records, close. The first failure is reported with the not-made notice.
    QString error;
    if (!paths::ensureFolder(exportFolder))
        error = QStringLiteral("Mapa %1 se ne može napraviti.").arg(exportFolder);
    if (error.isEmpty())
        invoices::files::archiveOlderInsurerFile(exportFolder, letter.fileName, 8, 4, &error);
    if (error.isEmpty()) {
        invoices::files::InsurerFileWriter writer(QDir(exportFolder).filePath(letter.fileName));
        for (const QStringList& r : e.records)
            writer.writeInsurerRecord(r);
        writer.close(&error);
    }
    if (!error.isEmpty()) {
        ui::msg(error + QStringLiteral(" Fajl za HZZO nije napravljen!"), {}, ui::Icon::Warning);
        return;
    }

    // Offers today's date, but the text is used as typed.
    letter.mediumDate = ui::inputBox(QStringLiteral("Upišite datum formiranja medija:"),
                                    QStringLiteral("Datum formiranja medija"),
                                    fmt::formatDate(pclock::today(), u"dd.MM.yyyy"));
    const QString medium = ui::inputBox(QStringLiteral("Želite : \r\n\r\n1. Snimiti fajl na disketu (ubacite praznu "
                                                       "disketu)\r\n2. Snimiti fajl na CD (ubacite prazni CD)\r\n3. "
                                                       "Snimiti fajl na proizvoljnu adresu"),
                                        QStringLiteral("Izbor medija"), QStringLiteral("1"));
    // An empty answer skips the copy, and the file stays in the folder. "1" and "2" must match
    // exactly. Non-numeric text warns that the file stays in the folder. A numeric answer of 3
    // copies the file to a typed folder, and any other number copies nothing.
    if (!medium.isEmpty()) {
        if (medium == QLatin1String("1"))
            invoices::files::copyInsurerFileToDiskette(exportFolder, letter.fileName);
        else if (medium == QLatin1String("2"))
            invoices::files::burnInsurerFileToCd(exportFolder + letter.fileName, false);
        else if (!oldtext::isNumeric(medium))
            ui::msg(QStringLiteral("Izbor medija \"%1\" ne postoji; fajl je spremljen samo u mapi %2.")
                        .arg(medium, exportFolder));
        else if (oldtext::val(medium) == 3)
            invoices::files::copyInsurerFileToTypedFolder(exportFolder, letter.fileName);
    }

    const QString copies = ui::inputBox(QStringLiteral("Koliko kopija popratnog dopisa želite isprintati?"),
                                        QStringLiteral("Broj kopija popratnog dopisa"), QStringLiteral("2"));
    // An empty answer prints no letter; the file and its copy on the medium stay.
    if (copies.isEmpty())
        return;
    for (const LetterRow& row : e.letter) {
        // A null amount counts as 0 on the letter.
        auto amount = [&row](int i) { return row.amounts[size_t(i)].isNull() ? 0.0 : row.amounts[size_t(i)].toDouble(); };
        letter.rows.push_back({row.number, row.patient, amount(0), amount(1), amount(2)});
    }
    // The first copy that fails is reported and the remaining copies are not printed.
    for (int i = 1; i <= invoices::copiesAsked(copies); ++i) {
        const print::PrintStatus status = invoices::printProstheticCoverLetter(letter, core::state().practiceData);
        if (!status) {
            print::showFailure(status);
            return;
        }
    }
}

}  // namespace oldprosthetic
