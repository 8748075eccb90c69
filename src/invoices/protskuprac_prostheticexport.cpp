// The prosthetic export of the invoice window: the listed prosthetic invoices of a
// month into one insurer file in Arhiva/PROT, the medium it goes to, the PDF of the
// invoices that is signed for the portal, and the covering letter for bookkeeping.
#include "core/state/sharedstate.h"
#include "core/checks/insurerfiles.h"
#include "invoices/coverletter.h"
#include "invoices/files/insurerfile.h"
#include "invoices/files/media.h"
#include "invoices/files/prostheticfile.h"
#include "invoices/invoiceregister.h"
#include "invoices/numberslots.h"
#include "invoices/prostheticprint.h"
#include "invoices/prostheticprintout.h"
#include "invoices/protskuprac.h"
#include "platform/clock.h"
#include "platform/db/database.h"
#include "platform/db/error.h"
#include "platform/format.h"
#include "platform/ui/datacontrol.h"
#include "platform/ui/dialogs.h"

#include <QDir>
#include <QLineEdit>
#include <QPushButton>
#include <QRegularExpression>

namespace invoices {

namespace {

// The invoices' year box: two digits up to next year's; 0 is the year 2000.
std::optional<int> invoiceYear(const QString& box)
{
    // Accepts one to four digits with optional surrounding spaces, for example " 12 " gives 12.
    static const QRegularExpression digits(QStringLiteral("\\A\\s*([0-9]{1,4})\\s*\\z"));
    const QRegularExpressionMatch m = digits.match(box);
    if (!m.hasMatch()) {
        ui::msg(QStringLiteral("Molim upišite godinu!"));
        return std::nullopt;
    }
    const int yy = m.captured(1).toInt();
    // The highest year accepted is one above the current year's last two digits. Any four-digit
    // year exceeds that and is refused.
    if (yy > pclock::today().year() % 100 + 1) {
        ui::msg(QStringLiteral("Molim ispravite godinu (piše se u formatu gg (npr. 12)"));
        return std::nullopt;
    }
    return yy;
}

// The letters asked for, each a document of its own; a printer's refusal stops them.
void printLetters(const CoverLetter& letter, int copies)
{
    // Zero or fewer copies print nothing.
    for (int i = 0; i < copies; ++i) {
        const print::PrintStatus s = printProstheticCoverLetter(letter, core::state().practiceData);
        if (!s) {
            print::showFailure(s);
            return;
        }
    }
}

}  // namespace

void protskuprac::wireProstheticExport()
{
    // Only a db::Error is caught, which becomes a warning and a message naming Pelko.mdb.
    connect(Command4, &QPushButton::clicked, this, [this] {
        try {
            Command4_Click();
        } catch (const db::Error& e) {
            qWarning("%s", e.what());
            ui::msg(databaseFailureText(QStringLiteral("Pelko.mdb"), e), {}, ui::Icon::Warning);
        }
    });
}

void protskuprac::Command4_Click()
{
    // The checks run in this order, and each one stops the export before anything is read or
    // written.
    if (!businessYearAccepted(Text5->text()) || !fileSequenceGiven(Text4->text()))
        return;
    // The file's name and the portal copy's carry the practice's and the office's codes.
    if (!core::insurerCodesPresent(core::PracticeCodeNeeded | core::OfficeCodeNeeded))
        return;
    const std::optional<int> yy = invoiceYear(Text3[1]->text());
    if (!yy)
        return;
    const QString practiceCode = core::state().practiceData.text(core::PracticeData::PracticeCode);
    // The file name is built from the practice code, Text4 and Text5. The signed copy's name is
    // derived from it and must be free before anything is written.
    const QString name = files::insurerInvoiceFileName(practiceCode, Text4->text(), Text5->text());
    const QString signedName = files::signedCopyName(name);
    if (!files::signedCopyFree(signedName, Text4->text()))
        return;
    // Pending invoice edits are saved so the batch below reads them.
    if (Data1->isOpen() && !Data1->updateRecord())
        return;
    const QStringList slotTexts = numberSlotTexts(Text2);
    // Empty number slots are allowed, but at least one slot must be filled.
    if (std::all_of(slotTexts.begin(), slotTexts.end(), [](const QString& s) { return s.isEmpty(); })) {
        ui::msg(QStringLiteral("Molim najprije izaberite barem jedan račun!"));
        return;
    }

    // Everything is read and checked before the file is touched.
    db::Database pelko(QStringLiteral("Pelko.mdb"));
    // The two-digit year becomes a full year, for example 12 becomes 2012.
    const files::ProstheticBatch batch = files::readProstheticBatch(pelko, slotTexts, 2000 + *yy);
    if (!batch.refusal.isEmpty()) {
        ui::msg(batch.refusal);
        return;
    }
    if (batch.numbers.isEmpty()) {
        ui::msg(QStringLiteral("Nijedan upisani broj nije broj protetskog računa iz %1. godine. Fajl nije napravljen.")
                    .arg(2000 + *yy));
        return;
    }
    // Repeated numbers are only reported and the export goes on. The batch holds each of them
    // once.
    if (!batch.repeated.isEmpty())
        ui::msg(QStringLiteral("Računi broj %1 upisani su više puta; u fajl i u popratni dopis upisuju se jednom.")
                    .arg(batch.repeated.join(QStringLiteral(", "))));

    const QString folder = files::prostheticFilesFolder();
    QString error;
    // An existing file is first moved out of the way. A failure stops the export before the new
    // file is opened.
    if (!files::archiveOlderInsurerFile(folder, name, 8, 4, &error)) {
        ui::msg(error, {}, ui::Icon::Warning);
        return;
    }
    files::InsurerFileWriter writer(folder + name);
    // The records are written in batch order. Closing the writer reports any write failure.
    for (const QStringList& record : batch.records)
        writer.writeInsurerRecord(record);
    if (!writer.close(&error)) {
        ui::msg(error, {}, ui::Icon::Warning);
        return;
    }

    CoverLetter letter;
    letter.fileName = name;
    letter.rows = batch.letterRows;
    // The medium date is asked only after the file is written. It defaults to today and goes only
    // into the letter.
    letter.mediumDate = ui::inputBox(QStringLiteral("Upišite datum formiranja medija:"),
                                     QStringLiteral("Datum formiranja medija"),
                                     fmt::shortDate(pclock::today()));
    switch (files::exportMediumOf(files::chooseExportMedium())) {
    case files::ExportMedium::Diskette:
        files::copyInsurerFileToDiskette(folder, name);
        break;
    case files::ExportMedium::Cd:
        files::burnInsurerFileToCd(folder + name);
        break;
    case files::ExportMedium::TypedFolder:
        files::copyInsurerFileToTypedFolder(folder, name);
        break;
    // The portal path asks for its own letter count, capped at three, and then returns. The other
    // media fall through to the general question below, which defaults to two.
    case files::ExportMedium::Portal: {
        if (Data5->isOpen())
            Data5->updateRecord();
        const core::PracticeData& practice = core::state().practiceData;
        ProstheticByNumberReads reads(pelko);
        files::makePortalCopies(
            QDir::current().absoluteFilePath(folder + name), files::portalCopiesFolder() + signedName, batch.numbers,
            [&](const QString& number) {
                const ByNumberResult r = reads.print(number.toInt(), *yy, practice);
                if (r.found && !r.status)
                    print::showFailure(r.status);
            },
            [this] { layoutPersonalItemGrid(); });
        const QString answer = ui::inputBox(
            QStringLiteral("Ako želite ispisati popratni dopis za knjigovodstvo, upišite broj primjeraka!\r\n\r\n(Ne "
                           "zaboravite poslati digitalno potpisani račun na portal: Opcije-Digitalni potpis i slanje "
                           "računa na portal)"),
            QStringLiteral("Broj primjeraka popratnog dopisa za knjigovodstvo"), QStringLiteral("1"));
        printLetters(letter, std::min(copiesAsked(answer), 3));
        return;
    }
    case files::ExportMedium::None:
        break;
    }
    const QString answer = ui::inputBox(QStringLiteral("Koliko kopija popratnog dopisa želite isprintati?"),
                                        QStringLiteral("Broj kopija popratnog dopisa"), QStringLiteral("2"));
    // An empty answer prints no letters. Any other answer goes through copiesAsked with no cap.
    if (!answer.isEmpty())
        printLetters(letter, copiesAsked(answer));
}

}  // namespace invoices
