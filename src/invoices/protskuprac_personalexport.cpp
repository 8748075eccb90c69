// "Osobni račun ---> portal": the personal invoices that the user lists go into an
// insurer file, which is then taken to a medium or made into the portal pair, and
// a covering letter may follow.
#include "core/state/sharedstate.h"
#include "core/checks/insurerfiles.h"
#include "invoices/files/insurerfile.h"
#include "invoices/files/media.h"
#include "invoices/files/personalexport.h"
#include "invoices/files/personalfile.h"
#include "invoices/files/personalletter.h"
#include "invoices/invoicecolumns.h"
#include "invoices/invoiceregister.h"
#include "invoices/numberslots.h"
#include "invoices/protskuprac.h"
#include "platform/clock.h"
#include "platform/db/database.h"
#include "platform/db/error.h"
#include "platform/format.h"
#include "platform/paths.h"
#include "platform/text/oldtext.h"
#include "platform/ui/datacontrol.h"
#include "platform/ui/dialogs.h"

#include <QDir>
#include <QLineEdit>
#include <QPushButton>
#include <map>
#include <set>

namespace invoices {

namespace {

QString textOf(const db::Value& v) { return v.isNull() ? QString() : v.toString(); }

// One invoice that went into the file.
struct Written {
    // number is the listed invoice number, records are the file records (header and items) or a
    // refusal text, and line is the invoice's row in the covering letter.
    int number = 0;
    files::PersonalRecords records;
    files::LetterLine line;
};

}  // namespace

void protskuprac::wirePersonalExport()
{
    // The export catches db errors only around its reading step, not here.
    connect(Command25, &QPushButton::clicked, this, [this] { exportPersonalInvoices(); });
}

bool protskuprac::exportPersonalInvoices()
{
    // Any failed check (business year, file sequence or insurer codes) stops the export before
    // anything is read or written.
    if (!businessYearAccepted(Text5->text()) || !fileSequenceGiven(Text4->text()) ||
        !core::insurerCodesPresent(core::PracticeCodeNeeded | core::OfficeCodeNeeded | core::DoctorCodeNeeded))
        return false;
    const core::PracticeData& practice = core::state().practiceData;
    const QString name =
        files::insurerInvoiceFileName(practice.text(core::PracticeData::PracticeCode), Text4->text(), Text5->text());
    const QString signedName = files::signedCopyName(name);
    // The export stops if the signed copy's name is not free.
    if (!files::signedCopyFree(signedName, Text4->text()))
        return false;
    // Pending edits are stored first, because the invoices are read below through a separate
    // Database on the same file.
    if (Data1->isOpen() && !Data1->updateRecord())
        return false;
    // The year comes from the last two characters of Text5. For example, "2024" gives "24", which
    // gives 2024.
    const int year = 2000 + int(oldtext::val(Text5->text().right(2)));
    const QStringList entries = files::askInvoiceNumbers();

    // The invoices of the list, each once, in list order; nothing is written before
    // every one of them has passed.
    std::vector<Written> written;
    QStringList repeated;
    try {
        db::Database pelko(QStringLiteral("Pelko.mdb"));
        // Each listed number looked up through the year's index (the last row of a
        // number counts), all in one view of the data.
        db::Transaction reading(pelko, db::Transaction::Kind::Deferred);
        db::Statement byNumber(
            pelko, QStringLiteral("SELECT * FROM ProtSkupRacuni WHERE God = ? AND Broj = ? ORDER BY ID DESC LIMIT 1"));
        db::Statement itemsOf(pelko, QStringLiteral("SELECT * FROM ProtSkupRacuni3 WHERE IDRac = ? ORDER BY ID"));
        std::set<int> taken;
        for (const QString& entry : entries) {
            const double v = oldtext::val(entry);
            // An entry is skipped when it is empty, not positive, not whole, or above 32767. For
            // example, "12.5" fails 12.5 != 12, and "40000" is too large.
            if (entry.isEmpty() || v <= 0 || v != double(qint64(v)) || v > 32767)
                continue;
            const int number = int(v);
            // The statement is reset before binding and again after copying the row, so it is
            // released before itemsOf runs.
            byNumber.reset();
            byNumber.bindAll({year, number});
            // Numbers with no invoice that year, and invoices of another kind, are skipped
            // silently.
            if (!byNumber.step())
                continue;
            const std::vector<db::Value> row = byNumber.row();
            byNumber.reset();
            if (invoiceKind(textOf(row[inv::Pacijent]), 10, 4) != InvoiceKind::Personal)
                continue;
            // Only the first occurrence is written, and each repeat is reported once. For example,
            // a list of 5, 7, 5, 5 writes 5 and 7 and reports "5". Because the kind check comes
            // first, repeated numbers of other kinds are not reported.
            if (!taken.insert(number).second) {
                if (!repeated.contains(QString::number(number)))
                    repeated << QString::number(number);
                continue;
            }
            Written w;
            w.number = number;
            std::vector<std::vector<db::Value>> items;
            itemsOf.reset();
            itemsOf.bindAll({row[inv::ID]});
            while (itemsOf.step())
                items.push_back(itemsOf.row());
            w.records = files::personalInvoiceRecords(row, items, practice);
            // One refused invoice cancels the whole export before any file is touched.
            if (!w.records.refusal.isEmpty()) {
                ui::msg(w.records.refusal);
                return false;
            }
            // The letter line takes the personal invoice number, the patient's name, the amount
            // IznosUkupno + IznosGlavarina and IznosUkupno alone. For example, 100 and 20 give 120
            // and 100.
            w.line = {textOf(row[inv::BrojOsobnogR]),
                      textOf(row[inv::ImePac]) + QLatin1Char(' ') + textOf(row[inv::PrezimePac]),
                      row[inv::IznosUkupno].toDouble() + row[inv::IznosGlavarina].toDouble(),
                      row[inv::IznosUkupno].toDouble()};
            written.push_back(std::move(w));
        }
    } catch (const db::Error& e) {
        qWarning("%s", e.what());
        ui::msg(databaseFailureText(QStringLiteral("Pelko.mdb"), e), {}, ui::Icon::Warning);
        return false;
    }
    if (!repeated.isEmpty())
        ui::msg(QStringLiteral("Računi upisani više puta idu u fajl i u popratni dopis samo jednom: ") +
                repeated.join(QStringLiteral(", ")));
    // With nothing to write, no file is made and no medium is offered.
    if (written.empty()) {
        ui::msg(QStringLiteral("Među upisanim brojevima nema nijednog osobnog računa %1. godine. Fajl nije kreiran.")
                    .arg(year));
        return false;
    }

    // The file: an older one of the name is kept aside, the new one takes the name
    // only once it is complete.
    const QString folder = files::insurerFilesFolder();
    QString why;
    // When why stays empty, the message names the folder instead.
    if (!paths::ensureFolder(folder) || !files::archiveOlderInsurerFile(folder, name, 8, 4, &why)) {
        ui::msg(QStringLiteral("Fajl %1 nije kreiran: %2").arg(name, why.isEmpty() ? folder : why), {},
                ui::Icon::Warning);
        return false;
    }
    files::InsurerFileWriter file(QDir(folder).filePath(name));
    // The records are written per invoice in list order, each header followed by its items.
    for (const Written& w : written) {
        file.writeInsurerRecord(w.records.header);
        for (const QStringList& item : w.records.items)
            file.writeInsurerRecord(item);
    }
    // A failed close stops the export before any medium or letter.
    if (!file.close(&why)) {
        ui::msg(QStringLiteral("Fajl %1 nije kreiran: %2").arg(name, why), {}, ui::Icon::Warning);
        return false;
    }

    // The date is asked before the medium is chosen and is used only by the covering letter. Its
    // default is today in short form.
    const QString mediumDate = ui::inputBox(QStringLiteral("Upišite datum formiranja medija:"),
                                            QStringLiteral("Datum formiranja medija"),
                                            fmt::shortDate(pclock::today()));
    switch (files::exportMediumOf(files::chooseExportMedium())) {
    case files::ExportMedium::Diskette:
        files::copyInsurerFileToDiskette(folder, name);
        break;
    case files::ExportMedium::Cd:
        files::burnInsurerFileToCd(QDir(folder).filePath(name));
        break;
    case files::ExportMedium::TypedFolder:
        files::copyInsurerFileToTypedFolder(folder, name);
        break;
    case files::ExportMedium::Portal: {
        // The window's sources are saved before the batch moves through them.
        if ((Data1->isOpen() && !Data1->updateRecord()) || (Data5->isOpen() && !Data5->updateRecord()))
            break;
        QStringList numbers;
        for (const Written& w : written)
            numbers << QString::number(w.number);
        pdf995SettingsChanged = true;
        // Each listed number is printed through printPersonalInvoiceByNumber, and the items grid
        // is laid out again through the second callback.
        files::makePortalCopies(
            QDir(folder).filePath(name), QDir(files::portalCopiesFolder()).filePath(signedName), numbers,
            [this](const QString& n) { printPersonalInvoiceByNumber(n); }, [this] { layoutPersonalItemGrid(); });
        break;
    }
    case files::ExportMedium::None:
        break;
    }

    // The export counts as done once the file exists, whether or not the letter is printed.
    if (!ui::confirm(QStringLiteral("Želite li ispisati popratni dopis?"), QStringLiteral("Popratni dopis")))
        return true;
    std::vector<files::LetterLine> lines;
    for (const Written& w : written)
        lines.push_back(w.line);
    files::printPersonalCoveringLetter(mediumDate, name, lines);
    return true;
}

}  // namespace invoices
