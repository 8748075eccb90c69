// The insurer's file of a group DTP invoice, byte for byte, and its older file kept
// under a stamped name.
#include "core/state/sharedstate.h"
#include "invoices/files/insurerfile.h"
#include "invoices/groupinvoicefile.h"
#include "platform/clock.h"
#include "support/programfolder.h"

#include <QDir>
#include <QFile>
#include <gtest/gtest.h>

namespace {

// Returns an empty array for a file that cannot be opened, so a missing output is caught first by
// the path check after the write and not by the byte comparison.
QByteArray bytesOf(const QString& path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

TEST(GroupDtpInvoiceFile, EqualsTheGoldenFileAndKeepsTheOlderOne)
{
    testsupport::ProgramFolder folder;
    // The clock is fixed because the stamped name of the kept file is built from it:
    // "150118103005" is this setting's day, month, two-digit year, hour, minute and second.
    pclock::set(QDateTime(QDate(2018, 1, 15), QTime(10, 30, 5)));
    core::PracticeData practice;
    practice[0] = QString("Ordinacija dentalne medicine dr. Ana Anić-Horvatić");  // 50 characters
    practice[13] = QString("012345678");
    practice[27] = QString("1234567");
    invoices::GroupInvoiceRun run;
    run.numberText = "7/1/1/18";
    run.settlementDate = QDate(2018, 1, 15);
    // The practice number "012345678" gives its characters from the fifth to the eighth, "4567",
    // and the sequence "3" is padded to "0003", so the name becomes "DTP_45670003.P18".
    run.fileName = "DTP_" + invoices::files::insurerInvoiceFileName(practice.text(13), "3", "18");
    run.items.push_back({1, 1, QDate(2017, 12, 28), "123456789", "ANA ANIĆ", "DM101", 2, 10.5, "10,50", "21,00"});
    run.items.push_back(
        {2, 2, QDate(2018, 1, 3), "12345678901", "IVO ŠIMIĆ", "DM300", 1, 1234.5, "1234,50", "1234,50"});
    run.total = 1255.5;

    QString error;
    const QString path = invoices::writeGroupDtpInvoiceFile(run, practice, &error);
    ASSERT_FALSE(path.isEmpty()) << qPrintable(error);
    EXPECT_EQ(QFileInfo(path).fileName(), "DTP_45670003.P18");
    // The comparison is byte for byte, so line endings, separators and number formats must all
    // match the golden file exactly.
    EXPECT_EQ(bytesOf(path), bytesOf(QStringLiteral(PELKO_TEST_DATA) + "/invoices/groupinvoicefile.golden"));

    // A second run in the same minute keeps the first file under its stamped name.
    run.total = 21;
    run.items.pop_back();
    // Read before the second write, because that write moves this file aside to its stamped name.
    const QByteArray first = bytesOf(path);
    ASSERT_FALSE(invoices::writeGroupDtpInvoiceFile(run, practice, &error).isEmpty()) << qPrintable(error);
    EXPECT_EQ(bytesOf("Arhiva/HZZO/DTP_45670003150118103005.P18"), first);
    // The new last record ends with the total in the insurer's point form, which tells this file
    // apart from the kept first one.
    EXPECT_TRUE(bytesOf(path).endsWith("21.00:\r\n"));
    pclock::reset();
}

}  // namespace
