// The portal exchange without the window: the companion's error texts, the names
// the insurer takes, the exchange log and the whole-or-nothing copy.
#include "core/state/sharedstate.h"
#include "platform/clock.h"
#include "portal/exchange.h"
#include "support/programfolder.h"

#include <QDir>
#include <QFile>
#include <gtest/gtest.h>

using namespace portal;

namespace {

// The two characters at the end pick the text: "05" and " 5" both give the IO message, so here a
// space counts like a leading zero. 52, 99 and -1 give the exception back whole. 16, 20, 35, 50,
// "xy" and the empty exception give an empty text.
TEST(PortalExchange, ExceptionStatusTextReadsTheLastTwoCharacters)
{
    const struct {
        const char* exception;
        const char* shown;  // nullptr: the whole exception text
    } cases[] = {
        {"Upload nije uspio: 05", "IO greška"},
        {"Upload nije uspio:  5", "IO greška"},
        {"Greska 51", "Greška kod kreiranja strukture mapa"},
        {"Greska 01", "Ime datoteke ili sadržaj datoteke je neispravno"},
        {"Greska 52", nullptr},
        {"Greska 99", nullptr},
        {"Greska -1", nullptr},
        {"Greska 16", ""},
        {"Greska 20", ""},
        {"Greska 35", ""},
        {"Greska 50", ""},
        {"Greska xy", ""},
        {"", ""},
    };
    for (const auto& c : cases) {
        const QString e = QString::fromUtf8(c.exception);
        // A null expectation means the exception text itself; streaming the input makes a failed
        // case name its exception.
        EXPECT_EQ(exceptionStatusText(e), c.shown ? QString::fromUtf8(c.shown) : e) << c.exception;
    }
}

TEST(PortalExchange, InvoiceNamesAreTestedCaseSensitively)
{
    EXPECT_TRUE(isInvoicePdfName("123_Rn_1234567890123.P25.pdf.p7m"));
    EXPECT_TRUE(isInvoiceUnlName("123_Rn_1234567890123.P25.p7m"));
    // Each rejected PDF name breaks the accepted pattern in one spot: lower-case p25, upper-case
    // PDF, lower-case rn, a letter among the first three digits, twelve digits instead of
    // thirteen, no .p7m, a character before the start, or a space after the end.
    for (const char* wrong : {"123_Rn_1234567890123.p25.pdf.p7m", "123_Rn_1234567890123.P25.PDF.p7m",
                              "123_rn_1234567890123.P25.pdf.p7m", "12a_Rn_1234567890123.P25.pdf.p7m",
                              "123_Rn_123456789012.P25.pdf.p7m", "123_Rn_1234567890123.P25.pdf",
                              "x123_Rn_1234567890123.P25.pdf.p7m", "123_Rn_1234567890123.P25.pdf.p7m "})
        EXPECT_FALSE(isInvoicePdfName(wrong)) << wrong;
    // The unl form needs a lower-case ".p7m" right after P and two digits, so an upper-case
    // ending, letters after P and the PDF form all fail.
    for (const char* wrong : {"123_Rn_1234567890123.P25.P7M", "123_Rn_1234567890123.PAB.p7m",
                              "123_Rn_1234567890123.P25.pdf.p7m"})
        EXPECT_FALSE(isInvoiceUnlName(wrong)) << wrong;

    // isInvoiceFileName only checks the start: three characters of any kind before a
    // case-sensitive "_Rn_", whatever follows.
    for (const char* invoice : {"123_Rn_x.txt", "abc_Rn_", "č-?_Rn_1.unl"})
        EXPECT_TRUE(isInvoiceFileName(QString::fromUtf8(invoice))) << invoice;
    // Two or four characters before "_Rn_", a lower-case rn, a report name and the empty name all
    // fail.
    for (const char* other : {"12_Rn_x.txt", "1234_Rn_x", "123_rn_x.txt", "IZVJ112026.txt", ""})
        EXPECT_FALSE(isInvoiceFileName(other)) << other;
}

TEST(PortalExchange, TheLogGetsOneUtf8LineWithCrLfAndItsFolderIsMade)
{
    testsupport::ProgramFolder folder(false);
    // With the clock fixed at 7 March 2026 14:05:09, the stamp reads 070326140509: day, month,
    // two-digit year, hours, minutes, seconds.
    pclock::set(QDateTime(QDate(2026, 3, 7), QTime(14, 5, 9)));
    // A non-ASCII file name and message check that the line is written as UTF-8.
    ASSERT_TRUE(writeExchangeLogLine("Izvješće.txt", "Fajl je uspješno prebačen!"));
    // An empty file name still writes a line, with nothing before ": ".
    ASSERT_TRUE(writeExchangeLogLine("", "IO greška"));
    // Resetting before the file is read keeps the fixed time from reaching later steps.
    pclock::reset();
    // The test never creates Arhiva/Digpotpis, so finding the log there shows the writer made the
    // folder.
    QFile log(folder.file("Arhiva/Digpotpis/Razmjenalog.log"));
    ASSERT_TRUE(log.open(QIODevice::ReadOnly));
    // Both calls append to one file, and each line ends in CR LF.
    EXPECT_EQ(log.readAll(), QString("070326140509 Izvješće.txt: Fajl je uspješno prebačen!\r\n"
                                     "070326140509 : IO greška\r\n")
                                 .toUtf8());

    // A log that cannot be written says so.
    QFile::remove(folder.file("Arhiva/Digpotpis/Razmjenalog.log"));
    // A folder made at the log's own path cannot be opened as a file, so the write must report
    // failure.
    QDir(folder.path()).mkpath("Arhiva/Digpotpis/Razmjenalog.log");
    EXPECT_FALSE(writeExchangeLogLine("a", "b"));
}

TEST(PortalExchange, ACopyIsWholeOrNothing)
{
    testsupport::ProgramFolder folder(false);
    QByteArray bytes;
    // The 200,000 bytes cycle through all 256 values, since 7 and 256 share no factor, so a cut or
    // misordered copy cannot compare equal.
    for (int i = 0; i < 200000; ++i) bytes.append(char(i * 7 % 256));
    {
        QFile f(folder.file("a.pdf"));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(bytes);
    }
    {
        QFile old(folder.file("a.pdf.p7m"));  // an older copy is replaced
        ASSERT_TRUE(old.open(QIODevice::WriteOnly));
        old.write("old");
    }
    // The target already holds "old"; a successful copy must replace it completely.
    ASSERT_TRUE(copyWhole(folder.file("a.pdf"), folder.file("a.pdf.p7m")));
    QFile copy(folder.file("a.pdf.p7m"));
    ASSERT_TRUE(copy.open(QIODevice::ReadOnly));
    EXPECT_EQ(copy.readAll(), bytes);

    // A target that cannot be written (here a folder in its place) leaves no file.
    QDir(folder.path()).mkdir("b.pdf.p7m");
    // A folder at the target path makes the copy fail.
    EXPECT_FALSE(copyWhole(folder.file("a.pdf"), folder.file("b.pdf.p7m")));
    EXPECT_FALSE(copyWhole(folder.file("missing.pdf"), folder.file("c.pdf.p7m")));
    // Listing files, hidden ones included, would catch any temporary or partial file left by the
    // two failed copies. The b.pdf.p7m folder is not a file, so it is not listed.
    EXPECT_EQ(QDir(folder.path()).entryList(QDir::Files | QDir::Hidden, QDir::Name),
              (QStringList{"a.pdf", "a.pdf.p7m"}));
}

}  // namespace
