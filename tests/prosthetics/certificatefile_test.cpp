// The certificate file for the portal, byte for byte, and its refusals.
#include "prosthetics/certificatefile.h"
#include "support/programfolder.h"

#include <QDir>
#include <QFile>
#include <csignal>
#include <gtest/gtest.h>
#include <sys/resource.h>

namespace {

using namespace prosthetics;

// A fixed day, equal to the dateText in base(), so the date refusals do not depend on when the
// test runs.
const QDate today(2026, 3, 10);

CertificateFileInput base()
{
    CertificateFileInput in;
    in.number = "30261407000016";
    in.dateText = "10.03.2026";
    // An eleven-digit MB is written into the header split into 3 and 8 digits, and the MBO field
    // after it stays blank.
    in.mb = "12345678901";
    in.declarant = "7654321";
    in.practiceCode = "302614070";
    in.dg1 = "K08.1";
    // Dg2 "K0" does not appear in the expected header, whose Dg2 field stays blank.
    in.dg2 = "K0";
    // The exemption is written trimmed, as "70".
    in.exemption = " 70 ";
    in.lines[0] = {"52342", "2", "DG"};
    // The repair line's code is written without its leading blank.
    in.lines[5] = {" 93014", "1", "G"};
    in.cells[0] = "mkjljxy";   // work on tooth 18
    in.cells[16] = "x";        // status of tooth 18
    in.cells[48] = "MKJLJXY";  // work on tooth 48
    in.cells[47] = "abcd";     // status of tooth 38 (a cell takes 3, the file writes what it holds)
    return in;
}

// The expected bytes end every record, the last one included, with CRLF. This helper compares in
// UTF-8; the encoding on disk is checked in the Windows-1250 test below.
QByteArray bytes(const QStringList& records) { return (records.join("\r\n") + "\r\n").toUtf8(); }

TEST(CertificateFile, RecordsOfAnInsuredNumberExemptionAidsAndTeeth)
{
    const QStringList records = certificateFileRecords(base(), false);
    // Records come in the order 0 header, 1 for each aid line with the quantity as 2.00, 3 for
    // each tooth with its status and work in upper case, and 2 closing with the count of aid
    // records, here 2.
    EXPECT_EQ(bytes(records),
              QByteArray("0:30261407000016:10.03.2026:123:45678901: :7654321:302614070: :K08.1: :70: : : : : : : : : "
                         ": : : : : : : :\r\n"
                         "1:30261407000016:52342:2.00:DG:\r\n"
                         "1:30261407000016:93014:1.00:G:\r\n"
                         "3:30261407000016:18:X:MKJLJX:\r\n"
                         "3:30261407000016:48: :MKJLJXY:\r\n"
                         "3:30261407000016:38:ABCD: :\r\n"
                         "2:30261407000016:2:\r\n"));
}

TEST(CertificateFile, HeaderOfAnMboWithoutExemptionAndACancellation)
{
    // A nine-character MBO goes to the field after the two blank MB parts. The specialist is
    // written as given. Lines and cells are cleared, so only the header and the closing record
    // remain.
    CertificateFileInput in = base();
    in.mb = "12345678A";
    in.exemption = "";
    in.dg2 = "K05.1";
    in.dg3 = " K1 ";
    in.specialist = "0000471";
    in.lines = {};
    in.cells = {};
    in.over65 = true;
    // With over65 set, the field after Dg1 reads P036. Dg2 "K05.1" appears seven fields further
    // on, and Dg3 " K1 " does not appear at all.
    EXPECT_EQ(certificateFileRecords(in, false).at(0),
              "0:30261407000016:10.03.2026: : :12345678A:7654321:302614070:0000471:K08.1:P036: : : : : : :K05.1: : : "
              ": : : : : : : :");
    in.over65 = false;
    // With over65 off, the same field reads P035, and the cancellation writes S two fields after
    // it. The closing record counts 0 aids.
    const QStringList cancel = certificateFileRecords(in, true);
    EXPECT_EQ(cancel.at(0), "0:30261407000016:10.03.2026: : :12345678A:7654321:302614070:0000471:K08.1:P035: :S: : : "
                            ": :K05.1: : : : : : : : : : :");
    EXPECT_EQ(cancel.at(1), "2:30261407000016:0:");
    EXPECT_EQ(cancel.size(), 2);
}

TEST(CertificateFile, NameAndKeptName)
{
    // The name is "p_", the practice code, a dot and the four serial digits that follow the
    // practice code in the number; the last digit, 1, is dropped.
    EXPECT_EQ(certificateFileName("302614070", "30261407000421"), "p_302614070.0042");
    // The kept name inserts the time as ddMMyyHHmmss, here 100326140509, just before the
    // extension.
    EXPECT_EQ(keptCertificateFileName("p_302614070.0042", QDateTime(today, QTime(14, 5, 9))),
              "p_302614070100326140509.0042");
}

TEST(CertificateFile, RefusalsInOrder)
{
    struct Case {
        const char* name;
        // A captureless lambda converts to this plain function pointer, which lets the cases sit
        // in a const array.
        void (*change)(CertificateFileInput&);
        bool cancel;
        QString message;
    };
    // An impossible date such as 31 February is refused even for a cancellation. A date other than
    // today blocks sending but not cancelling. A ten-digit MB and a two-character Dg1 are refused.
    // Codes that differ only by a leading blank count as repeats.
    const Case cases[] = {
        {"sent today", [](CertificateFileInput&) {}, false, ""},
        {"no date", [](CertificateFileInput& c) { c.dateText = "31.02.2026"; }, true, "Neispravno upisan datum!"},
        {"created yesterday cannot be sent", [](CertificateFileInput& c) { c.dateText = "09.03.2026"; }, false,
         "Datum ne odgovara današnjem datumu!"},
        {"created yesterday can be cancelled", [](CertificateFileInput& c) { c.dateText = "09.03.2026"; }, true, ""},
        {"MB of 10", [](CertificateFileInput& c) { c.mb = "1234567890"; }, false,
         "Postupak se odbija jer nije ispravno upisan broj osigurane osobe ili MB!"},
        {"Dg1 of 2", [](CertificateFileInput& c) { c.dg1 = "K0"; }, false, "Molim upišite prvu dg.!"},
        {"codes differing by a blank", [](CertificateFileInput& c) { c.lines[1] = {"93014", "1", "D"}; }, false,
         "Ne smiju se ponavljati šifre pomagala (upišite × 2 i DG)!"},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.name);
        // Every case starts from a fresh base(), so only its one change decides the refusal.
        CertificateFileInput in = base();
        k.change(in);
        EXPECT_EQ(sendRefusal(in, k.cancel, today), k.message);
    }
    CertificateFileInput in = base();
    // A six-digit specialist code is refused, while an empty one passes.
    in.specialist = "123456";
    EXPECT_EQ(specialistRefusal(in), "Neispravna šifra specijalista!");
    in.specialist = "";
    EXPECT_EQ(specialistRefusal(in), "");
}

TEST(CertificateFile, AColonOrLineBreakInAnyFieldIsRefusedByName)
{
    const QString tail = "). Molim ispravite podatak; potvrda nije zapisana.";
    const QString head = "Znak \":\" i prijelaz u novi red nisu dopušteni u podacima potvrde (";
    CertificateFileInput in = base();
    // base() passes first, so each refusal below comes from the single field changed after it. in
    // is reset between cases so that one change cannot hide the next.
    EXPECT_EQ(fieldRefusal(in), "");
    in.cells[50] = "A:K";
    // The message names the field: cell 50 is reported as the work cell of tooth 46.
    EXPECT_EQ(fieldRefusal(in), head + "shema, zub 46, potrebni rad" + tail);
    in = base();
    in.dg2 = "K0\n5";
    EXPECT_EQ(fieldRefusal(in), head + "Dg. 2" + tail);
    in = base();
    in.lines[5].code = "9301:";
    EXPECT_EQ(fieldRefusal(in), head + "Popravak pom." + tail);
}

TEST(CertificateFile, WrittenInWindows1250AndTheEarlierKept)
{
    testsupport::ProgramFolder folder;
    const QString dir = folder.file("Arhiva/HZZO");
    const QDateTime now(today, QTime(9, 1, 2));
    QString error;
    // Two records are written, joined by CRLF and ending with one. Č comes back as the single byte
    // 0xC8, where UTF-8 would take two bytes.
    ASSERT_TRUE(writeCertificateFile(dir, "p_302614070.0001", {"0:Č:", "2:x:"}, now, &error)) << qPrintable(error);
    QFile f(dir + "/p_302614070.0001");
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    EXPECT_EQ(f.readAll(), QByteArray("0:\xc8:\r\n2:x:\r\n"));
    f.close();
    // Writing the same name again keeps the earlier file under the name with the time 09:01:02
    // inserted, and its bytes are unchanged.
    ASSERT_TRUE(writeCertificateFile(dir, "p_302614070.0001", {"0:S:"}, now, &error));
    QFile kept(dir + "/p_302614070100326090102.0001");
    ASSERT_TRUE(kept.open(QIODevice::ReadOnly));
    EXPECT_EQ(kept.readAll(), QByteArray("0:\xc8:\r\n2:x:\r\n"));
}

TEST(CertificateFile, AFailedWriteLeavesNoHalfFileAndTheEarlierFileBack)
{
    testsupport::ProgramFolder folder;
    const QString dir = folder.file("Arhiva/HZZO");
    const QDateTime now(today, QTime(9, 1, 2));
    QString error;
    ASSERT_TRUE(writeCertificateFile(dir, "p_302614070.0001", {"0:staro:"}, now, &error));
    // A full disk: the file may grow to no more than 4 bytes.
    struct rlimit old {};
    // The old limits are saved so they can be restored right after the one write, since the limit
    // applies to the whole test process.
    getrlimit(RLIMIT_FSIZE, &old);
    struct rlimit small = old;
    small.rlim_cur = 4;
    // Going over the file size limit raises SIGXFSZ, whose default action ends the process;
    // ignoring the signal makes the write fail with an error instead.
    auto previous = std::signal(SIGXFSZ, SIG_IGN);
    setrlimit(RLIMIT_FSIZE, &small);
    const bool written = writeCertificateFile(dir, "p_302614070.0001", {"0:novi zapis koji ne stane:"}, now, &error);
    // The limit and the handler are restored before any expectation runs, so a failed check cannot
    // leave later writes capped at 4 bytes.
    setrlimit(RLIMIT_FSIZE, &old);
    std::signal(SIGXFSZ, previous);
    EXPECT_FALSE(written);
    EXPECT_TRUE(error.startsWith("Datoteku potvrde p_302614070.0001 nije moguće zapisati")) << qPrintable(error);
    QFile f(dir + "/p_302614070.0001");
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    // The earlier 10-byte file, larger than the limit but written before it was set, is still
    // whole.
    EXPECT_EQ(f.readAll(), QByteArray("0:staro:\r\n"));
    // Only the original name is left: neither a partial file nor a kept copy remains after the
    // failed write.
    EXPECT_EQ(QDir(dir).entryList(QDir::Files), QStringList({"p_302614070.0001"}));
}

}  // namespace
