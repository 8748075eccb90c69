// The register list's reports and checks: patients not seen since a day, the
// duplicate finder, the insurer's counts and the chart-merge tool.
#include "patients/registerchecks.h"
#include "platform/codec.h"
#include "popispac_fixture.h"

#include <QDir>

using namespace popispactest;

namespace {

// The fixture's clock stands at 15.03.2024 9:00, so the offered default 15.03.21 lies three years
// before today and the report's range ends at 15.03.24.
TEST_F(RegisterList, NotSeenSinceADayListsByTheLastVisitNumber)
{
    const qint64 babic = add("BABIĆ", "ANA", "2001-06-01");
    // ČULIĆ has no row in Pelko at all and is still listed, so having no visit counts as not
    // having come since the day.
    add("ČULIĆ", "IVO", "1901-06-01");                  // never came
    const qint64 horvat = add("HORVAT", "ANA", "1975-03-15");
    // PERIĆ (deleted) and ANIĆ (disputed, `undisputed` false) get visits from no one and still
    // stay out of the report, because only undisputed, undeleted rows are taken.
    add("PERIĆ", "ANA", "1975-03-15", true, "Izbrisan = -1");  // deleted
    add("ANIĆ", "ANA", "1975-03-15", false);                    // disputed
    visit(babic, "10.10.23");   // entered before ...
    // The 10.10.22 row gets the higher number, so it is BABIĆ's last visit; it lies before
    // 01.01.23, and BABIĆ is listed although the 10.10.23 visit falls after the start day.
    visit(babic, "10.10.22");   // ... a visit of an earlier day: the last by number counts
    visit(horvat, "05.05.20");
    visit(horvat, "01.01.23");  // on the day itself: not listed

    // The answer is matched against the scripted prompt text; a different prompt would fail the
    // script.
    dlg.input("01.01.23", "Program će prikazati sve neprijeporne pacijente koji nisu posjetili ordinaciju od nekog "
                          "datuma!\r\nMolim upišite datum od kojeg želite prikaz:");
    testsupport::chooseMenu(w(), "packojnisbiluord");
    EXPECT_EQ(dlg.shown()[0].title, "Upišite datum");
    EXPECT_EQ(dlg.shown()[0].defaultText, "15.03.21");
    EXPECT_EQ(file("Temp.rtx"), QByteArray("Prikaz neprijepornih pacijenata koji nisu posjetili ordinaciju\r\n"
                                           "u razdoblju od 01.01.23 do 15.03.24\r\n"
                                           "\r\n"
                                           " 1    BABIĆ ANA, 01.06.2001\r\n"
                                           " 2    ČULIĆ IVO, 01.06.1901\r\n"));
    // The report is handed to the launcher once, with the full path of Temp.rtx in the current
    // directory as its only argument.
    ASSERT_EQ(launcher.calls().size(), 1u);
    EXPECT_EQ(launcher.last().args, QStringList{QDir::current().filePath("Temp.rtx")});

    // An empty answer, a day 32 and a word each get the same message; no report is written or
    // launched, so the call count stays at one.
    for (const char* bad : {"", "32.01.23", "danas"}) {
        SCOPED_TRACE(bad);
        dlg.input(bad).message(ui::Answer::Ok, "Neispravno upisan datum!");
        testsupport::chooseMenu(w(), "packojnisbiluord");
    }
    EXPECT_EQ(launcher.calls().size(), 1u);
}

TEST_F(RegisterList, DuplicatesNumberedAcrossSections)
{
    // HORVAT shares his MB with BABIĆ and his OIB with CVITAN, so he appears in both sections.
    add("HORVAT", "ANA", "1975-03-15", true, "MB = '111111111', OIB = '12345678901'");
    add("BABIĆ", "IVO", "2001-06-01", true, "MB = '111111111', Izbrisan = -1");  // deleted rows take part
    add("CVITAN", "EVA", "", true, "OIB = '12345678901'");
    add("DUJIĆ", "ANA", "1975-03-15", true);                   // no MBO
    // Empty strings, like NULLs, form no group, so ERCEG and FABRIS are never reported although
    // their values are equal.
    add("ERCEG", "ANA", "1975-03-15", true, "MB = '', BrojOsigOsobe = '', OIB = ''");  // empty ones
    add("FABRIS", "ANA", "1975-03-15", true, "BrojOsigOsobe = ''");

    testsupport::chooseMenu(w(), "prongreupop");
    // Numbering runs on across sections (the OIB section starts at 3). BABIĆ (ID 2) precedes
    // HORVAT (ID 1), so the rows are not in ID order. CVITAN has no birth date, which leaves only
    // the spaces around it.
    EXPECT_EQ(file("Temp.rtf"), QByteArray("Pacijenti koji imaju upisan isti matični broj (MBO):\r\n"
                                           "1. ID: 2       BABIĆ IVO  01.06.2001  MBO: 111111111\r\n"
                                           "2. ID: 1       HORVAT ANA  15.03.1975  MBO: 111111111\r\n"
                                           "\r\n"
                                           "Pacijenti koji imaju upisan isti OIB:\r\n"
                                           "3. ID: 3       CVITAN EVA    OIB: 12345678901\r\n"
                                           "4. ID: 1       HORVAT ANA  15.03.1975  OIB: 12345678901\r\n"
                                           "\r\n"));
    ASSERT_EQ(launcher.calls().size(), 1u);
    EXPECT_EQ(launcher.last().target, "lowriter");
    EXPECT_EQ(launcher.last().args, QStringList{QDir::current().filePath("Temp.rtf")});
    // Finding duplicates shows no message box; the report alone is the answer.
    EXPECT_TRUE(dlg.texts().isEmpty());

    // Only the OIB section: the report begins with an empty line.
    pelko().exec("UPDATE Popis SET MB = NULL WHERE Prezime = 'BABIĆ'");
    testsupport::chooseMenu(w(), "prongreupop");
    // The numbering starts again from 1 on each run.
    EXPECT_TRUE(file("Temp.rtf").startsWith("\r\nPacijenti koji imaju upisan isti OIB:\r\n1. ID: 3"));

    // Nothing shared.
    pelko().exec("UPDATE Popis SET OIB = NULL WHERE Prezime = 'CVITAN'");
    // With no shared value the message is shown instead, and the launcher's count stays at the two
    // earlier reports.
    dlg.message(ui::Answer::Ok, "Nema grešaka u popisu pacijenata!");
    testsupport::chooseMenu(w(), "prongreupop");
    EXPECT_EQ(launcher.calls().size(), 2u);
}

// "12. ID: 12345" is 13 characters and two spaces take it to 15; "1. ID: 7" gets seven. From 15
// characters on ("123. ID: 12345", "1234. ID: 123456") a single space still separates the surname.
TEST(DuplicateLine, NumberAndIdFillNineCharacters)
{
    struct Case {
        int n;
        qint64 id;
        const char* start;
    } cases[] = {{12, 12345, "12. ID: 12345  X"}, {1, 7, "1. ID: 7       X"}, {123, 12345, "123. ID: 12345 X"},
                 {1234, 123456, "1234. ID: 123456 X"}};
    for (const Case& c : cases)
        EXPECT_TRUE(patients::duplicateLine(c.n, c.id, "X", "Y", db::Value(), "").startsWith(c.start)) << c.start;
}

class Counts : public RegisterList {
protected:
    void counts(const QString& name, const QString& line, const QDateTime& written)
    {
        // The line is written in Windows-1250 with CRLF, as the portal files are read.
        folder.write(name, codec::toWin1250(line + "\r\n"));
        QFile f(folder.file(name));
        // setFileTime acts only on an open file, so the file is opened first; the time set is the
        // one the report shows as the loading time.
        ASSERT_TRUE(f.open(QIODevice::ReadWrite));
        ASSERT_TRUE(f.setFileTime(written, QFileDevice::FileModificationTime));
    }
    const QString none = "Nema podataka s HZZO portala. Molim najprije učitajte podatke s portala!";
};

TEST_F(Counts, TheNewestFileOfTheLastYearIsShownAndCopied)
{
    // Today 15.03.2024: 28 days back is in February, 56 days back in January.
    counts("dob012024.unl", "1:2:STARI:PODACI:5:01.01.2024:1:2:3:4:5:", QDateTime(QDate(2024, 1, 20), QTime(8, 0)));
    // The fields split on colons: 2 and 3 are the dentist, 5 the day, 6 and 7 the counts, and 8
    // onward the age groups. Here only 300 follows, so groups 2 and 3 are left empty.
    counts("dob022024.unl", "1:2:ANA:ĐURIĆ:5:01.02.2024:1500:1200:300:", QDateTime(QDate(2024, 2, 20), QTime(10, 11, 12)));
    const QString expected = "Podaci učitani s HZZO portala: 20.02.2024 10:11:12\r\n"
                             "Dr. med. dent.:  ANA ĐURIĆ\r\n"
                             "Stanje na dan: 01.02.2024\r\n\r\n"
                             "Broj neprijepornih: 1500\r\n"
                             "Broj aktivnih: 1200\r\n\r\n"
                             "1. dob. skup.: 300\r\n"
                             "2. dob. skup.: \r\n"
                             "3. dob. skup.: ";
    dlg.message(ui::Answer::Ok, expected);
    testsupport::chooseMenu(w(), "brnepr");
    // Only an OK button is offered, and the clipboard gets exactly the text shown.
    EXPECT_EQ(dlg.shown()[0].buttons, ui::Buttons::Ok);
    EXPECT_EQ(clipboard.text(), expected);

    // Without the February file the January one is taken; text after the last colon
    // is no field.
    QFile::remove(folder.file("dob022024.unl"));
    // "12" follows the last colon and is dropped, so group 3 is field 10, that is "11".
    counts("dob012024.unl", "1:2:ANA:B:5:6:7:8:9:10:11:12", QDateTime(QDate(2024, 1, 20), QTime(8, 0)));
    dlg.message();
    testsupport::chooseMenu(w(), "brnepr");
    EXPECT_TRUE(clipboard.text().endsWith("3. dob. skup.: 11")) << clipboard.text().toStdString();
}

TEST_F(Counts, NoFileOrAnEmptyOneIsNoData)
{
    // This month's file is not probed while 28 days back lies in another month.
    counts("dob032024.unl", "1:2:3:4:5:6:7:8:9:10:11:", QDateTime(QDate(2024, 3, 1), QTime(8, 0)));
    // Nor a month older than 13 steps of 28 days (the last one is 17.03.2023).
    counts("dob022023.unl", "1:2:3:4:5:6:7:8:9:10:11:", QDateTime(QDate(2023, 2, 1), QTime(8, 0)));
    dlg.message(ui::Answer::Ok, none);
    testsupport::chooseMenu(w(), "brnepr");
    // An empty December file is treated as no data, the same as a missing one.
    folder.write("dob122023.unl", "");
    dlg.message(ui::Answer::Ok, none);
    testsupport::chooseMenu(w(), "brnepr");
    // With no data the clipboard is never written.
    EXPECT_EQ(clipboard.text(), "");
}

TEST(CountsFiles, ProbedByMonthsOfTwentyEightDays)
{
    // The name is the month in two digits followed by the four-digit year: 09.03.2017 gives
    // dob032017.unl.
    EXPECT_EQ(patients::countsFileName(QDate(2017, 3, 9)), "dob032017.unl");
    QStringList probed;
    // The callback rejects every name, so probing runs to its limit: 13 names, the last one for
    // April 2023.
    patients::newestCountsFile(QDate(2024, 3, 30), [&probed](const QString& n) {
        probed << n;
        return false;
    });
    ASSERT_EQ(probed.size(), 13);
    EXPECT_EQ(probed.first(), "dob032024.unl");  // 28 days back is still March
    EXPECT_EQ(probed[1], "dob022024.unl");
    EXPECT_EQ(probed.last(), "dob042023.unl");
}

TEST_F(RegisterList, ChartMergeStartsTheToolOfTheProgramFolder)
{
    // When the tool is missing from the program folder, only this message appears and nothing is
    // launched.
    dlg.message(ui::Answer::Ok, "Program za spajanje kartona (Dvojnik.exe) nije pronađen u mapi programa!");
    testsupport::chooseMenu(w(), "spajkarduppac");
    EXPECT_TRUE(launcher.empty());

    // Once installed, the tool is started from the program folder's path with no arguments and
    // without waiting for it to end.
    launcher.install(QDir::current().filePath("Dvojnik.exe"));
    testsupport::chooseMenu(w(), "spajkarduppac");
    ASSERT_EQ(launcher.calls().size(), 1u);
    EXPECT_EQ(launcher.last().target, QDir::current().filePath("Dvojnik.exe"));
    EXPECT_TRUE(launcher.last().args.isEmpty());
    EXPECT_FALSE(launcher.last().wait);
}

TEST_F(RegisterList, PortalItemsStayHiddenWithoutTheirWindows)
{
    // Showing the window does not bring the two portal items back.
    w()->showWindow();
    for (const char* item : {"poststar55", "pregdownf"})
        EXPECT_FALSE(w()->findChild<QAction*>(item)->isVisible()) << item;
}

}  // namespace
