// The co-payment window's files for the insurer: the month file handed to the
// portal window, and the corrected file of the rows the insurer returned, with its
// delivery and the cover letter.
#include "core/checks/insurerfiles.h"
#include "core/print/engine.h"
#include "core/print/handover.h"
#include "core/print/selection.h"
#include "core/state/sharedstate.h"
#include "insurance/copaymentfile.h"
#include "insurance/copaymentreports.h"
#include "insurance/sudjelpac.h"
#include "platform/burner.h"
#include "platform/clock.h"
#include "platform/db/database.h"
#include "platform/db/error.h"
#include "platform/format.h"
#include "platform/paths.h"
#include "platform/text/oldtext.h"
#include "platform/ui/datacontrol.h"
#include "platform/ui/dialogs.h"
#include "platform/ui/launcher.h"
#include "portal/exchange.h"
#include "portal/handover.h"
#include "startup/localsettings.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <cmath>
#include <memory>

namespace insurance {

namespace {

const QString noRowsText = QStringLiteral("Nema evidentiranih sudjelovanja za ");
const QString noDisketteText = QStringLiteral("Disketa nije prisutna ili je neispravna!");

// Reads one slot of the practice data held in the shared state as text; the slot numbers come from
// core::PracticeData.
QString slotText(int slot) { return core::state().practiceData[slot].toString(); }

CoPaymentFileHead fileHead(const QString& doctorCode)
{
    // Builds the head that every record of a file starts from. It holds the practice's code and
    // name from the shared state and the doctor code the caller passes. krerek first runs that
    // code through holderCode, and krfisprs passes it as it stands.
    return {slotText(core::PracticeData::PracticeCode), slotText(core::PracticeData::PracticeName), doctorCode};
}

// Copies the file over whatever the target holds, as the old file copy did.
bool copyOver(const QString& from, const QString& to)
{
    // QFile::copy does not overwrite an existing file, so the target is removed first. When the
    // target exists and cannot be removed, the copy is not tried and false comes back.
    if (QFileInfo::exists(to) && !QFile::remove(to)) return false;
    return QFile::copy(from, to);
}

}  // namespace

void sudjelpac::krerek()
{
    // The month offered is that of five days ago, so that in the first days of a month the month
    // just ended is offered. An empty answer, as from cancelling, ends here.
    const QString typed = ui::inputBox(QStringLiteral("Za koji mjesec želite kreirati disketu i popratni dopis?"),
                                       QStringLiteral("Upišite mjesec!"),
                                       fmt::formatDate(pclock::today().addDays(-5), u"MM.yyyy"));
    if (typed.isEmpty()) return;
    if (!isMonthShape(typed)) {
        ui::msg(QStringLiteral("Neispravno upisan mjesec (mora biti u formatu mm.gggg)!"));
        return;
    }
    // The file's name and records carry the practice's code and the holder's.
    if (!core::insurerCodesPresent(core::PracticeCodeNeeded | core::DoctorCodeNeeded)) return;
    // The grid's unsaved edit is stored first so that the query below reads it. When storing
    // fails, nothing is made.
    if (!savePendingEdit()) return;
    // The records are made as the rows come, in the file's order, into the one text
    // that is written; nothing is written when a row cannot make its record.
    QString text;
    try {
        // The window's own connection: the register's pages it read are still in memory.
        db::Database& pelko = Data1->database();
        // The month and year are cut from the typed text by position. For 02.2024 the month is 2,
        // and the range runs from 2024-02-01 up to but not including 2024-03-01. A month outside 1
        // to 12 or an invalid date skips the query and ends in the no-rows message, just like a
        // month with no rows.
        const int month = typed.left(2).toInt();
        const QDate first(typed.right(4).toInt(), month, 1);
        qint64 count = 0;
        if (month >= 1 && month <= 12 && first.isValid()) {
            const CoPaymentFileHead head = fileHead(holderCode(slotText(core::PracticeData::DoctorCode)));
            db::Statement st(pelko, QStringLiteral("SELECT ") + coPaymentFileColumns() +
                                        QStringLiteral(" FROM SudjelovanjePacijenata WHERE Datum >= ? AND Datum < ? "
                                                       "ORDER BY Datum, ID"));
            st.bindAll({fmt::isoDate(first), fmt::isoDate(first.addMonths(1))});
            // Rows come by date and then by ID. The first row whose record cannot be made shows
            // its error and returns, so the text built so far is dropped and no file appears.
            while (st.step()) {
                const QString error = appendCoPaymentRecord(text, head, st.row(), CoPaymentFileKind::Month);
                if (!error.isEmpty()) {
                    ui::msg(error, {}, ui::Icon::Warning);
                    return;
                }
                ++count;
            }
        }
        if (count == 0) {
            ui::msg(noRowsText + typed);
            return;
        }
    } catch (const db::Error& e) {
        ui::msg(e.message(), {}, ui::Icon::Warning);
        return;
    }
    // The file is named from the practice code and the typed month, written, and then handed to
    // the portal window. A write failure shows its message and nothing is handed over.
    const QString name = monthFileName(slotText(core::PracticeData::PracticeCode), typed);
    QString error;
    if (!writeCoPaymentText(name, text, &error)) {
        ui::msg(error, {}, ui::Icon::Warning);
        return;
    }
    portal::handOverFile(name, QStringLiteral("Sudjelovanje"), portal::FromCoPayment);
}

void sudjelpac::krfisprs()
{
    if (!ui::confirm(QStringLiteral("Želite li kreirati fajl s ispravkama za vraćena neispravna sudjelovanja "
                                    "(preduvjet je da ste već ispravili pogreške u tablici)?"),
                     QStringLiteral("Ispravljeni fajl")))
        return;
    if (!core::insurerCodesPresent(core::PracticeCodeNeeded | core::DoctorCodeNeeded)) return;
    // The row just corrected in the grid goes out as corrected.
    if (!savePendingEdit()) return;

    // Unlike krerek, the doctor code goes into the head without passing through holderCode.
    const CoPaymentFileHead head = fileHead(slotText(core::PracticeData::DoctorCode));
    QStringList records;
    QDate lastDate;
    try {
        // Opens a connection of its own to the register for this run only. One prepared lookup by
        // ID is reused for every number typed.
        db::Database pelko(QStringLiteral("Pelko.mdb"));
        db::Statement find(pelko, QStringLiteral("SELECT ") + coPaymentFileColumns() +
                                      QStringLiteral(" FROM SudjelovanjePacijenata WHERE ID = ?"));
        QString word = QStringLiteral("prvog");
        QString refused;
        // At most 501 IDs are asked for, and an empty answer ends the asking early. Every answer
        // counts toward the limit, including ones that are not numbers or are not found.
        for (int asked = 0; asked < 501; ++asked) {
            const QString answer = ui::inputBox(QStringLiteral("Molim upišite ID (prva kolona u tablici) ") + word +
                                                    QStringLiteral(" ispravljenog sudjelovanja) pa kliknite na OK!"),
                                                QStringLiteral("ID ispravljenog sudjelovanja"));
            if (answer.isEmpty()) break;
            const std::optional<double> number = fmt::parseNumber(answer);
            if (!number) {
                ui::msg(QStringLiteral("Neispravno upisan ID - mora biti broj!"));
                continue;
            }
            // After the first number, the prompt asks for the next corrected row rather than the
            // first.
            word = QStringLiteral("slijedećeg");
            std::optional<std::vector<db::Value>> row;
            // Only whole numbers are looked up, so 12.5 skips the lookup and is reported as not
            // found. The statement is reset before each rebinding so it can run again.
            if (*number == std::floor(*number)) {
                find.reset();
                find.bind(1, qint64(*number));
                if (find.step()) row = find.row();
            }
            if (!row) {
                ui::msg(QStringLiteral("ID ") + answer + QStringLiteral(" nije pronađen!"));
                continue;
            }
            // Every found row adds its record text, even one that reports an error, and an ID
            // typed twice adds two records. Only the first such error is kept. The date of the
            // last row found later names the file.
            CoPaymentRecord record = coPaymentRecord(head, *row, CoPaymentFileKind::Corrected);
            if (!record.error.isEmpty() && refused.isEmpty()) refused = record.error;
            records << record.text;
            lastDate = coPaymentRowDate(*row);
        }
        // Any record error refuses the whole file once all IDs have been entered, and nothing is
        // written.
        if (!refused.isEmpty()) {
            ui::msg(refused, {}, ui::Icon::Warning);
            return;
        }
    } catch (const db::Error& e) {
        ui::msg(e.message(), {}, ui::Icon::Warning);
        return;
    }
    // With no row found there is nothing to write, and the run ends without a message.
    if (records.isEmpty()) return;

    const QString name = correctedFileName(head.practiceCode, lastDate);
    QString error;
    if (!writeCoPaymentFile(name, records, &error)) {
        ui::msg(error, {}, ui::Icon::Warning);
        return;
    }
    // The written file sits in the insurer-file folder. Delivery copies from there, so the file
    // stays in that folder whichever medium is chosen.
    const QString path = QDir(insurerFileFolder()).filePath(name);
    deliverCorrectedFile(path, name);

    // The cover letter is asked for only after the file is written and delivered; declining ends
    // the run.
    if (!ui::confirm(QStringLiteral("Želite li ispisati popratni dopis (ako šaljete fajl preko HZZO portala - ne "
                                    "treba ispisivati dopis)?"),
                     QStringLiteral("Popratni dopis")))
        return;
    const QString received = ui::inputBox(QStringLiteral("Upišite datum zaprimanja medija u HZZO:"),
                                          QStringLiteral("Datum zaprimanja medija"),
                                          fmt::shortDate(pclock::today()));
    print::HandOver& h = print::handOver();
    // The print values are filled by index, and index 3 is left as it stands. The first value is
    // built from the two characters seven places from the end of the file name, then /20, then the
    // name's last two characters. The count is the number of records, duplicates included.
    h.printValues[0] = name.right(7).left(2) + QStringLiteral("/20") + name.right(2);
    h.printValues[1] = head.practiceCode;
    h.printValues[2] = head.doctorCode;
    h.printValues[4] = name;
    h.printValues[5] = QString::number(records.size());
    h.printValues[6] = received;
    h.printDocumentName = QStringLiteral("RekapitulacijaSudjelovanja");
    h.printOrientation = 1;
    const print::PrintStatus drawn = print::printLayoutDocument();
    const print::PrintStatus ended = print::endDocumentAndReturn();
    // When the drawing's status converts to false, that status is the one shown; otherwise the
    // ending's status is shown.
    print::showFailure(drawn ? ended : drawn);
}

void sudjelpac::deliverCorrectedFile(const QString& path, const QString& name)
{
    // The medium is chosen by typing its number, with 4 offered by default. Any other answer,
    // empty included, does nothing more, and the file stays where it was written.
    const QString medium = ui::inputBox(
        QStringLiteral("Želite : \r\n\r\n1. Snimiti fajl na disketu (ubacite praznu disketu)\r\n"
                       "2. Snimiti fajl na CD (ubacite prazni CD)\r\n3. Snimiti fajl na proizvoljnu adresu\r\n"
                       "4. Poslati fajl na HZZO portal (Internet)"),
        QStringLiteral("Izbor medija"), QStringLiteral("4"));
    const QString keptText = QStringLiteral(" Fajl je spremljen u mapi Arhiva/HZZO programa.");
    if (medium == u"1") {
        // The disk target is mapped for writing first. An unmapped target and a failed copy both
        // give the same no-disk message.
        const std::optional<QString> target = paths::mapForWriting(QStringLiteral("a:\\") + name);
        if (!target || !copyOver(path, *target)) ui::msg(noDisketteText);
    } else if (medium == u"2") {
        // The CD route only adds the file and starts the burn. A start that fails shows the reason
        // the burner gives, along with where the file was kept.
        std::unique_ptr<burner::CdBurner> cd = burner::newBurner();
        cd->addFile(path);
        QString why;
        if (!cd->startBurn(&why))
            ui::msg(QStringLiteral("Snimanje CD-a nije pokrenuto: ") + why + u'.' + keptText, {}, ui::Icon::Warning);
    } else if (medium == u"3") {
        QString target = ui::inputBox(QStringLiteral("Molim upišite adresu (path) na koju želite snimiti fajl!"),
                                      QStringLiteral("Izbor adrese"));
        if (target.isEmpty()) return;
        if (target.size() == 2 && target[1] == u':') target += u'\\';
        const std::optional<QString> mapped = paths::mapForWriting(target + name);
        if (!mapped) {
            ui::msg(QStringLiteral("Medij ") + target + QStringLiteral(" nije prisutan!") + keptText, {},
                    ui::Icon::Warning);
        } else if (!copyOver(path, *mapped)) {
            ui::msg(QStringLiteral("Fajl se ne može snimiti na adresu ") + target + u'!' + keptText, {},
                    ui::Icon::Warning);
        }
    } else if (medium == u"4") {
        // The portal route puts the handover folder's path of the file on the clipboard. It then
        // opens the site from the local settings, with trailing slashes removed so that exactly
        // one slash joins it to the portal path. With no site set, only the clipboard is filled.
        ui::clipboard().setText(portal::handOverFolder() + name);
        QString site = startup::localSetting(QString::fromLatin1(startup::settingkey::insurerPortalSite)).trimmed();
        while (site.endsWith(u'/')) site.chop(1);
        if (!site.isEmpty()) ui::launcher().openUrl(site + QStringLiteral("/wps/myportal"));
    }
}

}  // namespace insurance
