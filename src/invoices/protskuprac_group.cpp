// The monthly group DTP invoice of the invoice window (menu "Kreiraj skupni račun"):
// the questions, the selection of the drawer items, the preview, and for the two
// real choices the marks, the number and the header row.
#include "core/checks/insurerfiles.h"
#include "core/state/sharedstate.h"
#include "core/viewers/tempreport.h"
#include "invoices/drawerstore.h"
#include "invoices/files/insurerfile.h"
#include "invoices/files/media.h"
#include "invoices/groupinvoice.h"
#include "invoices/groupinvoiceprint.h"
#include "invoices/invoicecolumns.h"
#include "invoices/ladica.h"
#include "invoices/protskuprac.h"
#include "platform/clock.h"
#include "platform/db/error.h"
#include "platform/format.h"
#include "platform/text/oldtext.h"
#include "platform/ui/datacontrol.h"
#include "platform/ui/dialogs.h"
#include "platform/ui/registry.h"

#include <QScopedValueRollback>
#include <QDir>
#include <QFileInfo>
#include <QLabel>
#include <QLineEdit>

namespace invoices {

namespace {

// Used for the connection and for the failure text, so both name the same file.
const QString pelkoFile = QStringLiteral("Pelko.mdb");

// True only for a non-empty string made entirely of digits: "1500" passes, "1500.5" and "" do not.
bool allDigits(const QString& s)
{
    if (s.isEmpty())
        return false;
    for (QChar c : s)
        if (!c.isDigit())
            return false;
    return true;
}

// The drawer total is shown exactly as the drawer window displays it; the doctor's prosthetic
// amount is rounded to two decimals.
QString limitPrompt(const QString& drawerTotal, double doctorAmount)
{
    return QStringLiteral("Do kojeg iznosa želite kreirati skupni račun za DTP?\n\n"
                          "Iznos zaokružite na cijeli broj i upišite ga bez točaka i zareza!\n\n"
                          "Na stranici Info o glavarini možete vidjeti koji je maksimalni iznos za tekući mjesec koji "
                          "možete naplatiti od HZZO-a.\n\n"
                          "Na stranici Ladice možete provjeriti koliko imate nenaplaćenih DTP-a.\n"
                          "Također možete i učitati vraćene stavke iz prethodnih računa\n\n"
                          "Trenutni iznos u ladici: ") +
           drawerTotal + QStringLiteral("\n\nNe zaboravite oduzeti iznos iz protetike za doktora: ") +
           fmt::text(fmt::round2(doctorAmount));
}

// "Fajl s rednim brojem …": a file number whose signed copy for the portal exists
// already is never used again.
void refuseUsedPortalFileNumber(const QString& sequence)
{
    ui::msg(QStringLiteral("Fajl s rednim brojem ") + sequence +
            QStringLiteral(" već postoji!\nMolim izaberite drugi broj!\n"
                           "(brojevi fajlova koji se šalju na portal se ne smiju ponavljati)"));
}

}  // namespace

// Each check that fails ends the command with nothing stored; only choices 1 and 2 write the
// invoice, and any database error inside the try block is reported as a message.
void protskuprac::kreskuprac_Click()
{
    const QDate today = pclock::today();
    // The business year: from 2017 to next year.
    const int businessYear = 2000 + int(db::Value(Text5->text()).toInt());
    if (businessYear < 2017 || businessYear > today.year() + 1) {
        ui::msg(QStringLiteral("Neispravno upisana poslovna godina!"));
        return;
    }
    // The drawers are filled and their total computed, the window staying hidden.
    ladica* drawers = ui::window<ladica>();
    // Its Label2[1] supplies the drawer total for the amount question below.
    drawers->activate();

    if (Text4->text().isEmpty()) {
        ui::msg(QStringLiteral(
            "Molim upišite redni broj fajla! (polje ispod lijeve tablice)!\n"
            "Prva znamenka je zadnja znamenka godine, druga i treća su broj mjeseca a četvrta je broj fajla u "
            "mjesecu!\n"
            "Npr. za 11 mjesec 2015. g. broj fajla skupnog računa bi bio 5111, broj fajla za protetiku 5112, a broj "
            "fajla osobnog računa 5113!\n"
            "Za 02 mjesec 2016. g. broj fajla skupnog računa bi bio 6021, broj fajla za protetiku 6022 a broj fajla "
            "osobnog računa 6023!"));
        Text4->setFocus();
        return;
    }
    // A refused file number puts the focus back in its box for correction.
    if (!core::acceptedFileSerial(Text4->text())) {
        Text4->setFocus();
        return;
    }
    GroupInvoiceRun run;
    // The default mark is the month of the date twenty days back, as MMyyyy: on 10 March 2025 that
    // is 18 February, so "022025".
    run.monthMark = ui::inputBox(QStringLiteral("Za koji mjesec želite kreirati skupni račun za DTP?"),
                                 QStringLiteral("Izaberite mjesec!"), fmt::formatDate(today.addDays(-20), u"MMyyyy"));
    // An empty answer is taken as a cancel.
    if (run.monthMark.isEmpty())
        return;
    if (!isSixDigits(run.monthMark)) {
        ui::msg(QStringLiteral("Neispravno upisan mjesec (mora biti u formatu mmgggg)!"));
        return;
    }
    try {
        if (!Data1->updateRecord())
            return;
        db::Database pelko(pelkoFile);
        double doctorAmount = 0;
        try {
            // The month comes from the first two characters and the year from the last two:
            // "022025" gives month 2 of 2025. A failure here leaves the hint at 0.
            doctorAmount = doctorProstheticAmount(pelko, run.monthMark.left(2).toInt(),
                                                  2000 + run.monthMark.right(2).toInt());
        } catch (const db::Error&) {
            // The doctor's amount is a hint only.
        }
        const QString typedLimit = ui::inputBox(
            limitPrompt(drawers->Label2[1]->text(), doctorAmount), QStringLiteral("Izaberite iznos!"));
        // An amount of zero ends the command without a message.
        if (db::Value(typedLimit).toDouble() == 0)
            return;
        // The amount must first be a number and then digits only, so the limit is a whole amount
        // such as 1500.
        if (!fmt::parseNumber(typedLimit)) {
            ui::msg(QStringLiteral("Neispravno upisan iznos!"));
            return;
        }
        if (!allDigits(typedLimit)) {
            ui::msg(QStringLiteral("Morate upisati broj bez točaka i zareza! Molim ponovite postupak!"));
            return;
        }
        const double limit = typedLimit.toDouble();

        // The results are checked in order: nothing unbilled, a patient with characters that would
        // break the file, and no usable item; each of these stops the command.
        const GroupSelection chosen = selectGroupInvoiceItems(pelko, run.monthMark, limit);
        if (chosen.nothingUnbilled) {
            ui::msg(QStringLiteral("Nema nenaplaćenih DTP-a!"));
            return;
        }
        if (chosen.unsafePatient != 0) {
            ui::msg(QStringLiteral("Stavka pacijenta s ID = %1 ima dvotočku ili prijelom retka u imenu, šifri ili "
                                   "broju osiguranika, što bi pokvarilo fajl za HZZO. Molim ispravite podatke "
                                   "pacijenta i ponovite postupak!")
                        .arg(chosen.unsafePatient));
            return;
        }
        if (chosen.items.empty()) {
            ui::msg(QStringLiteral("Nijedna nenaplaćena stavka ne može na skupni račun: pacijenti tih stavaka nemaju "
                                   "ispravan MBO ni broj osigurane osobe ili su kategorije H. Račun nije napravljen."));
            return;
        }
        // A capped selection only warns and goes on with the items that fit.
        if (chosen.capped)
            ui::msg(QStringLiteral("Skupni račun može imati najviše %1 stavki. Račun je napravljen do tog broja "
                                   "stavki, a ostale stavke ostaju u ladici za sljedeći račun.")
                        .arg(groupInvoiceMostItems));
        run.items = chosen.items;
        run.total = chosen.total;

        // Any answer other than 1 or 2, for example 3, only shows the preview and stores nothing.
        run.choice = ui::inputBox(QStringLiteral("Želite li \n\n1  Kreiranje CD-a za HZZO\n2  Digitalni potpis --> "
                                                 "portal\n3  Ogledni prikaz na monitoru (ne šalje se u HZZO)"),
                                  QStringLiteral("Izbor"), QStringLiteral("2"));
        if (run.choice.isEmpty())
            return;
        if (run.choice != QLatin1String("1") && run.choice != QLatin1String("2")) {
            const core::PracticeData& practice = core::state().practiceData;
            core::showTempReport(groupInvoicePreviewLines(run, practice.text(0), practice.text(13),
                                                          practice.text(25) + u' ' + practice.text(26)));
            return;
        }
        // The file and the portal copy carry the practice's codes.
        if (!core::insurerCodesPresent(core::PracticeCodeNeeded | core::DoctorCodeNeeded |
                                       (run.choice == QLatin1String("2") ? core::OfficeCodeNeeded : 0u)))
            return;
        const QString typedDate = ui::inputBox(QStringLiteral("Datum obračuna?"),
                                               QStringLiteral("Upišite datum obračuna!"), fmt::shortDate(today));
        const QDate settlement = oldtext::parseDate(typedDate.trimmed());
        // An empty or unreadable date falls back to today.
        run.settlementDate = settlement.isValid() ? settlement : today;

        const core::PracticeData& practice = core::state().practiceData;
        run.year = businessYear;
        run.typedSequence = Text4->text();
        // The number is padded or cut to four characters: "512" becomes "0512", and "51234"
        // becomes "1234".
        run.sequence = (QStringLiteral("0000") + run.typedSequence).right(4);
        run.fileName =
            QStringLiteral("DTP_") + files::insurerInvoiceFileName(practice.text(13), run.typedSequence, Text5->text());
        run.signedCopyName = files::signedCopyName(run.fileName);
        run.pdfName = files::pdfTwinName(run.signedCopyName);
        // Only the portal choice checks whether a signed copy of this name already exists in the
        // portal folder.
        if (run.choice == QLatin1String("2") &&
            QFileInfo::exists(QDir(files::portalCopiesFolder()).filePath(run.signedCopyName))) {
            refuseUsedPortalFileNumber(run.sequence);
            return;
        }
        // A non-zero ID means an invoice with this month mark exists. Confirming replaces its
        // items; Cancel stops, and the message suggests adding 20 to the month for a second
        // invoice.
        const qint64 existing = existingGroupInvoice(pelko, run.monthMark);
        if (existing != 0 &&
            !ui::confirm(
                QStringLiteral("Račun s oznakom ") + run.monthMark +
                    QStringLiteral(
                        " već postoji!\nUkoliko nastavite, sve stavke iz postojećeg računa će se poništiti i "
                        "formirat će se račun s novim stavkama (do upisanog maksimalnog iznosa)!\n\n"
                        "Ako želite kreirati drugi račun u istom mjesecu, onda kliknite na Cancel, ponovite postupak, "
                        "pa u izboru mjeseca upišite npr. za 7. mjesec: 272013 (ili za 8. mjesec 282013, ili npr. za "
                        "11. mjesec 312013 - dakle dodajte 20 broju mjeseca) - kako bi se razlikovao od prvog "
                        "računa!\n\n"
                        "Želite li nastaviti s poništenjem starog računa kliknite na OK, ako želite  kreirati novi "
                        "račun i upisati novu oznaku mjeseca - kliknite na  Cancel!"),
                {}, ui::Icon::Warning))
            return;
        // False means some items were billed elsewhere in the meantime, so no invoice is made.
        if (!storeGroupInvoice(pelko, run, existing, practice.text(38), practice.text(39))) {
            ui::msg(QStringLiteral("Dio stavaka je u međuvremenu fakturiran na drugom računalu. Račun nije "
                                   "napravljen; pokrenite izradu računa ponovno."),
                    {}, ui::Icon::Warning);
            return;
        }
        {
            // While the list refreshes and moves to the new header, the per-move updates are
            // suppressed.
            QScopedValueRollback<bool> quiet(rebinding_, true);
            if (Data1->refresh()) {
                layoutInvoiceListGrid();
                // The new invoice is found by the header ID the run carries after storing. If the
                // refresh fails, the list is left unpositioned.
                Data1->findFirst(QStringLiteral("ID = ?"), {run.headerId});
            }
        }
        // This runs after the scope ends, so the item lists and the lock rule follow the new
        // current invoice once.
        currentInvoiceChanged();
        // Runs only after the invoice was stored and the list repositioned.
        finishGroupInvoice(run, practice);
    } catch (const db::Error& e) {
        // Any database error from the opening, the selection or the storing ends up here.
        qWarning("%s", e.what());
        ui::msg(databaseFailureText(pelkoFile, e), {}, ui::Icon::Warning);
    }
}

}  // namespace invoices
