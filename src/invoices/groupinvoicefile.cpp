/*
 * Builds the records of a group DTP invoice's insurer file from a stored run and the practice
 * data, and writes them in order through the insurer file writer. Nothing is written until any
 * older file of the same name has been archived.
 */
#include "invoices/groupinvoicefile.h"

#include "invoices/files/insurerfile.h"
#include "platform/format.h"

#include <QDir>

namespace invoices {

std::vector<QStringList> groupDtpInvoiceRecords(const GroupInvoiceRun& run, const core::PracticeData& practice)
{
    using files::insurerAmount;
    using files::insurerDate;
    const QString practiceCode = practice.text(13);
    const QString settlement = insurerDate(run.settlementDate);
    // The "10DTP" header record carries the item count and the run total. The total is the stored
    // sum of the rounded line amounts, not a sum made again here.
    std::vector<QStringList> records{{QStringLiteral("10DTP"), practiceCode, practice.text(0).left(45),
                                       run.numberText, settlement, QStringLiteral("1050000"), practice.doctorCode(),
                                       QString::number(run.itemCount()), insurerAmount(run.total)}};
    for (const GroupInvoiceItem& i : run.items) {
        // An identifier of nine characters fills only the MBO field. Any other identifier is split
        // into its first three and last eight characters with the MBO field left empty, so
        // "12345678901" gives "" then "123" and "45678901".
        const bool mbo = i.identifier.size() == 9;
        records.push_back({QStringLiteral("11DTP"), practiceCode, run.numberText, settlement,
                                  fmt::formatDate(i.date, u"dd.MM.") + QStringLiteral("20") +
                                      fmt::formatDate(i.date, u"yy"),
                                  mbo ? i.identifier : QString(), mbo ? QString() : i.identifier.left(3),
                                  mbo ? QString() : i.identifier.right(8), i.name, i.code,
                                  // The quantity as stored: "2", never "2.00".
                                  db::Value(i.quantity).toString(), insurerAmount(i.price),
                                  insurerAmount(fmt::round2(i.quantity * i.price))});
    }
    return records;
}

QString writeGroupDtpInvoiceFile(const GroupInvoiceRun& run, const core::PracticeData& practice, QString* error)
{
    const QString folder = files::insurerFilesFolder();
    QString why;
    // If archiving fails, no writer is opened, the older file stays, and the reason goes to error.
    if (!files::archiveOlderInsurerFile(folder, run.fileName, 12, 4, &why)) {
        if (error)
            *error = why;
        return {};
    }
    files::InsurerFileWriter writer(QDir(folder).filePath(run.fileName));
    for (const QStringList& record : groupDtpInvoiceRecords(run, practice))
        writer.writeInsurerRecord(record);
    // A failed close returns an empty path, so the caller offers no copy of a partial file.
    if (!writer.close(&why)) {
        if (error)
            *error = why;
        return {};
    }
    return writer.path();
}

}  // namespace invoices
