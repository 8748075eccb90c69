// The findings window: opened from the e-referral window, its findings with their
// diagnoses, the e-referrals with their state, the finding files of the patient and
// of the practice, and the cancellation of an e-referral.
#include "answersfixture.h"
#include "referrals/skznalaz.h"
#include "support/companionstandin.h"
#include "support/recordinglauncher.h"

#include <QDir>
#include <QFile>
#include <QPlainTextEdit>

namespace referralstest {
namespace {

using referrals::skznalaz;

// Paragraph colours expected in the details view: in the cases below, the procedures of an
// accepted referral are green, those of one still waiting black, those of a refused one red, and
// on a cancelled referral the procedures are purple and the cancelled mark red.
const QColor black(0, 0, 0), red(255, 0, 0), green(0, 128, 0), purple(128, 0, 128);
// The refusal texts and the question are compared word for word with what the window shows, so any
// change of wording in the window must be repeated here.
const QString notSent = "Ne možete stornirati izabranu uputnicu jer nije ni realizirana!";
const QString alreadyCancelled = "Ova uputnica je već stornirana!";
const QString question = "Želite li stornirati prikazanu uputnicu?";

// Fixture with patient 1234 on the visit, whose MBO is patientMbo, and three findings in kovra:
// two of that patient and one of MBO 987654321.
class Findings : public Answers {
public:
    Findings()
    {
        // Registers the referral windows before anything is opened; the "nalaziskz" menu choice in
        // openFindings depends on the findings window being available.
        referrals::installReferralWindows();
        patient(1234, "HORVAT", "ANA", "1980-05-07");
        // patientData[5] is the MBO the window selects findings, referrals and files by; a later
        // test empties it to cover a patient without one.
        core::state().patientData[5] = patientMbo;
        db::Database k = kovra();
        // Two findings of the patient (the newer first in the table), one of another.
        finding(k, 10, "2024-02-20 09:30:00", patientMbo, "HORVAT", "ANA", "1980-05-07", "Kontrola za mjesec dana");
        // Same MBO under a different surname: the all-files page must still name both of this
        // MBO's files "HORVAT ANA", taken from finding 10.
        finding(k, 11, "2024-01-10 12:00:00", patientMbo, "HORVATOVA", "ANA", "1980-05-07", "Uredno");
        // Another patient's finding: it must stay out of DBGrid1, yet its file must be named
        // "KOVAČ IVO" on the all-files page.
        finding(k, 12, "2024-01-15 08:00:00", "987654321", "KOVAČ", "IVO", "1975-11-02", "Drugi");
        // Finding 10's diagnoses are inserted with importance 2 before importance 1, so DBGrid3
        // showing K04.0 first proves the grid sorts by VaznostDijagnoze and not by insertion
        // order.
        k.execScript("INSERT INTO OSKZZIBOLUputnica2Dijagnoze (IdOdgovora, VaznostDijagnoze, SifraDijagnoze, "
                     "TipDijagnoze, Komentar) VALUES (10, 2, 'K05.1', 'Sporedna', 'Gingivitis');"
                     "INSERT INTO OSKZZIBOLUputnica2Dijagnoze (IdOdgovora, VaznostDijagnoze, SifraDijagnoze, "
                     "TipDijagnoze, Komentar) VALUES (10, 1, 'K04.0', 'Glavna', 'Pulpitis');"
                     "INSERT INTO OSKZZIBOLUputnica2Dijagnoze (IdOdgovora, VaznostDijagnoze, SifraDijagnoze, "
                     "TipDijagnoze, Komentar) VALUES (11, 1, 'K02', 'Glavna', 'Karijes');");
    }
    // Inserts one finding whose specialist code is "S" followed by the id, for example S10 for id
    // 10, always at institution U1 "KBC" with an empty error kind; the tests read these values
    // back from Text1(0) and Text1(1).
    static void finding(db::Database& k, qint64 id, const QString& when, const QString& mbo, const QString& surname,
                        const QString& first, const QString& born, const QString& opinion)
    {
        k.exec("INSERT INTO OSKZZIBOLUputnica2 (Id, VrijemeObavljanja, IdentifikacijskiBroj, PrezimePacijenta, "
               "ImePacijenta, DatumRodjenja, SifraSpecijaliste, SifraUstanoveSpecijaliste, VrstaGreske, "
               "NazivUstanoveSpecijaliste, MisljenjeKomentar) VALUES (?, ?, ?, ?, ?, ?, ?, 'U1', '', 'KBC', ?)",
               {id, when, mbo, surname, first, born, "S" + QString::number(id), opinion});
    }
    // Every helper below goes through this lookup, so each one reads the controls of the skznalaz
    // window that is currently loaded.
    skznalaz* f() { return ui::window<skznalaz>(); }
    // Opens the e-referral window first, because the findings window is only reachable through
    // that window's "nalaziskz" menu.
    skznalaz* openFindings()
    {
        open();
        testsupport::chooseMenu(w(), "nalaziskz");
        return f();
    }
    // Reads the generic "text" property, so the same helper works for both labels and line edits.
    QString box(const QString& name) { return f()->ctl(name)->property("text").toString(); }
    QString plain(const QString& name) { return f()->ctl<QPlainTextEdit>(name)->toPlainText(); }
    ui::DataGrid* fgrid(const QString& name) { return f()->ctl<ui::DataGrid>(name); }
    // Collects one column's cells from the top row to the bottom, so the tests can check the
    // grid's row order as well as its contents.
    QStringList fcolumn(const QString& name, int col)
    {
        QStringList l;
        for (int r = 0; r < fgrid(name)->model()->rowCount(); ++r) l << fgrid(name)->text(r, col);
        return l;
    }
    // The tab indexes line up with the skznalaz page constants (FindingsPage, ReferralsPage,
    // PdfPage, AllFilesPage).
    void fpage(int p) { f()->ctl<QTabWidget>("SSTab1")->setCurrentIndex(p); }
    int fcurrentPage() { return f()->ctl<QTabWidget>("SSTab1")->currentIndex(); }
    QString details() { return f()->ctl<ui::RichTextView>("rt2")->text(); }
    QStringList listed(const QString& list)
    {
        QStringList l;
        auto* lw = f()->ctl<QListWidget>(list);
        for (int i = 0; i < lw->count(); ++i) l << lw->item(i)->text();
        return l;
    }
    // Writes a four-byte "%PDF" file into SKZZnal under the program folder and sets its
    // modification time, which the all-files page shows as its date and time columns.
    void file(const QString& name, const QDateTime& modified)
    {
        QDir(folder.path()).mkpath("SKZZnal");
        const QString path = folder.file("SKZZnal/" + name);
        QFile out(path);
        ASSERT_TRUE(out.open(QIODevice::WriteOnly));
        out.write("%PDF");
        out.close();
        // The file is reopened because QFileDevice::setFileTime works only on an open file, and
        // the earlier write and close would otherwise leave the time as the moment of writing.
        QFile touched(path);
        ASSERT_TRUE(touched.open(QIODevice::ReadWrite));
        touched.setFileTime(modified, QFileDevice::FileModificationTime);
    }
};

TEST_F(Findings, OpensOnTheNewestFindingWithItsDiagnosesAndGoesBackOnNalazi)
{
    openFindings();
    ASSERT_TRUE(f()->isVisible());
    EXPECT_FALSE(w()->isVisible());
    // Each opening starts on the findings page.
    EXPECT_EQ(fcurrentPage(), skznalaz::FindingsPage);
    // The patient label is "first name surname, dd.MM.yyyy".
    EXPECT_EQ(box("Label1(0)"), "ANA HORVAT, 07.05.1980");
    // Column 15 is the opinion: the older finding comes first and finding 12 of the other MBO is
    // left out.
    EXPECT_EQ(fcolumn("DBGrid1", 15), (QStringList{"Uredno", "Kontrola za mjesec dana"}));
    // The current row is the last one, the newest finding, so its specialist, institution and
    // opinion fill the boxes below.
    EXPECT_EQ(fgrid("DBGrid1")->row(), 1);
    EXPECT_EQ(box("Text1(0)"), "S10");
    EXPECT_EQ(box("Text1(1)"), "U1");
    EXPECT_EQ(plain("Text2"), "Kontrola za mjesec dana");
    // The grids show only their chosen fields.
    for (int c = 0; c < 18; ++c)
        EXPECT_EQ(fgrid("DBGrid1")->columnVisible(c), c == 2 || c == 14 || c == 15) << c;
    for (int c = 0; c < 6; ++c) EXPECT_EQ(fgrid("DBGrid3")->columnVisible(c), c == 3 || c == 5) << c;
    EXPECT_EQ(fcolumn("DBGrid3", 3), (QStringList{"K04.0", "K05.1"}));
    // The first diagnosis by importance is current, so its type and comment are shown.
    EXPECT_EQ(box("Text1(3)"), "Glavna");
    EXPECT_EQ(box("Text1(4)"), "Pulpitis");
    // Clicking the older finding, 11, reloads DBGrid3 with that finding's single diagnosis.
    fgrid("DBGrid1")->clickCell(0, 2);
    EXPECT_EQ(fcolumn("DBGrid3", 5), QStringList{"Karijes"});

    // Back from another page: the e-referral window, and Nalazi for the next opening.
    fpage(skznalaz::PdfPage);
    testsupport::pressKey(f(), Qt::Key_Escape);
    EXPECT_FALSE(f()->isVisible());
    EXPECT_TRUE(w()->isVisible());
    EXPECT_EQ(fcurrentPage(), skznalaz::FindingsPage);

    // Another patient, without findings: empty grids, nothing reported.
    patient(77, "NOVAK", "IVA", "2001-01-02");
    core::state().patientData[5] = "111111110";
    testsupport::chooseMenu(w(), "nalaziskz");
    EXPECT_EQ(fgrid("DBGrid1")->model()->rowCount(), 0);
    EXPECT_EQ(fgrid("DBGrid3")->model()->rowCount(), 0);
    EXPECT_EQ(box("Label1(0)"), "IVA NOVAK, 02.01.2001");
    // An empty result is not reported: no dialog is shown.
    EXPECT_TRUE(dialogs.shown().empty());
}

TEST_F(Findings, ReferralsShowTheirStateAndProceduresNewestFirst)
{
    const QDateTime day(QDate(2023, 6, 1), QTime(8, 0));
    referral(1, day, "1100000", {{"22021", "", "Ortopantomogram"}, {"", "OK101", "Apikotomija"}});
    queued(1, "R1");
    ack("R1", "Accepted");
    referral(2, day.addDays(1), "2200000", {{"31010", "", "KKS"}});
    queued(2, "R2");  // sent, no acknowledgement yet
    referral(3, day.addDays(2), "1100000", {{"", "", "Tekst"}});
    queued(3, "R3");
    ack("R3", "E1", "E1");
    referral(4, day.addDays(3), "1100000", {{"22021", "", "Ortopantomogram"}});
    queued(4, "R4");
    ack("R4", "E1", "E1");
    cancelConfirmed("R4");  // cancelled, whatever the answer said
    referral(5, day.addDays(4), "7777777");  // no procedures, unknown activity
    // Queued with no message identifier and an error text, which stands for a send that failed;
    // the referral also has no procedures and activity 7777777 has no name.
    queued(5, "", "Istek vremena");
    referral(6, day.addDays(5), "1100000", {{"22021", "", "Ortopantomogram"}});
    queued(6, "R6");
    ack("R6", "Accepted");
    cancelConfirmed("R6");
    // The same activity, but under MBO 987654321, so it must not appear in DBGrid2.
    referral(7, day.addDays(6), "1100000", {{"22021", "", "OPG"}}, "987654321");  // another patient

    openFindings();
    fpage(skznalaz::ReferralsPage);
    // Column 3 holds the activity codes, oldest first; referral 7 of the other MBO is absent,
    // which leaves six rows.
    EXPECT_EQ(fcolumn("DBGrid2", 3), (QStringList{"1100000", "2200000", "1100000", "1100000", "7777777", "1100000"}));
    EXPECT_FALSE(fgrid("DBGrid2")->columnVisible(0));
    EXPECT_FALSE(fgrid("DBGrid2")->columnVisible(1));
    // The newest is current.
    EXPECT_EQ(fgrid("DBGrid2")->row(), 5);
    EXPECT_EQ(details(), "22021 Ortopantomogram\r\n" + referrals::cancelledMark);

    struct Case {
        int row;
        QString text;
        std::vector<QColor> colours;
        QString activity;
    };
    const std::vector<Case> cases = {
        {0, "22021 Ortopantomogram\r\nOK101 Apikotomija\r\n", {green, green}, "Oralna kirurgija"},
        {1, "31010 KKS\r\n", {black}, "Radiologija"},
        {2, " Tekst\r\n", {red}, "Oralna kirurgija"},
        {3, "22021 Ortopantomogram\r\n" + referrals::cancelledMark, {purple, red}, "Oralna kirurgija"},
        {4, "", {}, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.row);
        // Clicking a row rebuilds rt2 and Label1(9) from that referral.
        fgrid("DBGrid2")->clickCell(c.row, 2);
        EXPECT_EQ(details(), c.text);
        std::vector<QColor> colours;
        // Keeps only each paragraph's colour, so the check covers the state colouring and not the
        // wording.
        for (const auto& p : paragraphs(f()->ctl<ui::RichTextView>("rt2"))) colours.push_back(p.second);
        EXPECT_EQ(colours, c.colours);
        EXPECT_EQ(box("Label1(9)"), c.activity);
    }

    // The answer arriving later shows on "Osvježi prikaz".
    fgrid("DBGrid2")->clickCell(1, 2);
    ack("R2", "Accepted");
    testsupport::press(f(), "ActiveLink1");
    EXPECT_EQ(paragraphs(f()->ctl<ui::RichTextView>("rt2")).at(0).second, green);
}

TEST_F(Findings, APatientWithoutAnMboSeesReferralsSentUnderHisDocument)
{
    auto& pd = core::state().patientData;
    // With an empty MBO, the window is expected to find referral 1, which was given the identifier
    // P12345, the same value as patientData[29].
    pd[5] = "";
    pd[30] = "3";
    pd[29] = "P12345";
    referral(1, QDateTime(QDate(2024, 1, 1), QTime(8, 0)), "1100000", {{"", "", "Pregled"}}, "P12345");
    queued(1, "R1");
    // A file under patientMbo exists, so the empty Pdf list below shows that an empty MBO matches
    // no file, rather than matching every file's name.
    file("123456782240110120000_1.pdf", answersNow);
    openFindings();
    fpage(skznalaz::ReferralsPage);
    EXPECT_EQ(fgrid("DBGrid2")->model()->rowCount(), 1);
    EXPECT_EQ(details(), " Pregled\r\n");
    // No MBO: the page "Pdf" lists nothing, not every patient's file.
    fpage(skznalaz::PdfPage);
    EXPECT_TRUE(listed("File1").isEmpty());
}

TEST_F(Findings, FindingFilesOfThePatientAndOfEveryone)
{
    // Each file's time is a whole day after the previous one, so the list's date column tells the
    // files apart while the time column stays 14.05.09 throughout.
    const QDateTime t(QDate(2024, 3, 1), QTime(14, 5, 9));
    file("123456782240220093000_2.pdf", t);
    file("123456782240110120000_1.pdf", t.addDays(1));
    file("987654321240115080000_1.pdf", t.addDays(2));
    // Starts with an MBO that has no finding, so its line on the all-files page has no patient
    // text.
    file("555555555240101000000_1.pdf", t.addDays(3));  // no finding of that MBO
    file("kratko.pdf", t.addDays(4));                    // a name shorter than 27 characters
    testsupport::RecordingLauncher launcher;

    openFindings();
    fpage(skznalaz::PdfPage);
    // The Pdf page lists only the names starting with the patient's MBO, 123456782, in ascending
    // name order; the short name and the other MBOs are left out.
    EXPECT_EQ(listed("File1"), (QStringList{"123456782240110120000_1.pdf", "123456782240220093000_2.pdf"}));
    // A double-click passes the file's full path in SKZZnal to the launcher exactly once.
    testsupport::clickListEntry(f(), "File1", "123456782240220093000_2.pdf", true);
    ASSERT_EQ(launcher.calls().size(), 1u);
    EXPECT_EQ(launcher.last().target, folder.file("SKZZnal/123456782240220093000_2.pdf"));

    // By the stamp in the name: the first finding of an MBO names its patient.
    fpage(skznalaz::AllFilesPage);
    // The patient text is "surname first name dd.MM.yy", taken from the first finding of that MBO.
    const QString ana = "HORVAT ANA 07.05.80";
    // A line reads "dd.MM.yy  hh.mm.ss", then the patient text and the file name; with no patient
    // text the padding runs straight on to the name.
    const QString noOne = "04.03.24  14.05.09     555555555240101000000_1.pdf";
    const QString shortName = "05.03.24  14.05.09     kratko.pdf";
    const QString first = "02.03.24  14.05.09   " + ana + "  123456782240110120000_1.pdf";
    const QString second = "01.03.24  14.05.09   " + ana + "  123456782240220093000_2.pdf";
    const QString ivo = "03.03.24  14.05.09   KOVAČ IVO 02.11.75  987654321240115080000_1.pdf";
    // The default order follows the twelve-digit stamp after the nine-digit MBO: 240101000000,
    // 240110120000, 240115080000, 240220093000; the name too short for a stamp comes last, so the
    // modification times play no part.
    EXPECT_EQ(listed("List1"), (QStringList{noOne, first, ivo, second, shortName}));
    // The last line is current after filling.
    EXPECT_EQ(f()->ctl<QListWidget>("List1")->currentRow(), 4);
    // By patient: the empty patient texts first.
    testsupport::press(f(), "ActiveLink2(1)");
    // Sorting by patient puts the lines with an empty patient text first; lines with equal patient
    // text then follow their file names, so Ana's 240110 file comes before her 240220 file.
    EXPECT_EQ(listed("List1"), (QStringList{noOne, shortName, first, second, ivo}));
    // A double-click opens the line's own file, whatever the length of its name.
    testsupport::clickListEntry(f(), "List1", shortName, true);
    ASSERT_EQ(launcher.calls().size(), 2u);
    EXPECT_EQ(launcher.last().target, folder.file("SKZZnal/kratko.pdf"));
    testsupport::press(f(), "ActiveLink2(0)");
    // ActiveLink2(0) brings back the stamp order.
    EXPECT_EQ(listed("List1").at(0), noOne);

    // Without the folder both lists are empty, and nothing is reported.
    QDir(folder.file("SKZZnal")).removeRecursively();
    fpage(skznalaz::PdfPage);
    EXPECT_TRUE(listed("File1").isEmpty());
    fpage(skznalaz::AllFilesPage);
    EXPECT_TRUE(listed("List1").isEmpty());
    EXPECT_TRUE(dialogs.shown().empty());
}

TEST_F(Findings, EqualColumnsFollowTheNameWithoutRegardToCaseAndOnlyFilesAreListed)
{
    const QDateTime t(QDate(2024, 3, 1), QTime(14, 5, 9));
    // Short names have no stamp: all equal in the column, ordered by their names.
    for (const char* name : {"b.pdf", "C.pdf", "a.pdf", "B.pdf", ".s.pdf"}) file(name, t);
    // A subfolder must not be listed.
    QDir(folder.path()).mkpath("SKZZnal/mapa");
    // A working link to a file is listed under its own name.
    ASSERT_TRUE(QFile::link(folder.file("SKZZnal/a.pdf"), folder.file("SKZZnal/veza.pdf")));
    // A link whose target is missing must not be listed.
    ASSERT_TRUE(QFile::link(folder.file("SKZZnal/nema.pdf"), folder.file("SKZZnal/slomljena.pdf")));

    openFindings();
    fpage(skznalaz::AllFilesPage);
    QStringList names;
    for (const QString& line : listed("List1")) {
        EXPECT_TRUE(line.startsWith("01.03.24  14.05.09     ")) << line.toStdString();
        // The last space-separated field is the file name, since none of these names contains a
        // space.
        names << line.section(' ', -1);
    }
    // Equal stamps fall back to the name compared without case, keeping "B.pdf" before "b.pdf".
    EXPECT_EQ(names, (QStringList{".s.pdf", "a.pdf", "B.pdf", "b.pdf", "C.pdf", "veza.pdf"}));
}

// ---- cancellation ----

class Cancel : public Findings {
public:
    // Links the report case UP1 and UP9 to patient 1234 in Vuru.mdb; a passing cancellation is
    // expected to remove only UP1's rows, so UP9 shows that the deletion stops at the referral's
    // own links.
    Cancel()
    {
        vuruLinks("UP1");
        vuruLinks("UP9");
    }
    void vuruLinks(const QString& ident)
    {
        db::Database v("Vuru.mdb");
        v.exec("INSERT INTO SlucajIzvjesca (IDPosjete, IDPac, IDentIzvjesca, VrstaIzvjesca) VALUES (1, 1234, ?, 7)",
               {ident});
        // The next ID is count plus one, which stays unique only while no row has been deleted
        // from HZZOSKZZIBOLUputnice.
        v.exec("INSERT INTO HZZOSKZZIBOLUputnice (ID, IdentifikatorIzvjesca, IdentifikatorUputnice) VALUES "
               "((SELECT count(*) + 1 FROM HZZOSKZZIBOLUputnice), 1, ?)",
               {ident});
    }
    // Chooses the only e-referral of the patient and clicks the link.
    void cancelOnly()
    {
        // Reopens only when hidden, so repeated calls within one test reuse the same window.
        if (!f()->isVisible()) openFindings();
        // Passing through the findings page makes the referrals page current again; setting a
        // QTabWidget to the index it already has emits no change, so the page would not be
        // refilled with the rows each case has just written.
        fpage(skznalaz::FindingsPage);
        fpage(skznalaz::ReferralsPage);
        testsupport::press(f(), "al1");
    }
    // Row counts of the four tables a cancellation could write to; the defaulted == compares all
    // four.
    struct Written {
        qint64 storno, queue, cases, links;
        bool operator==(const Written&) const = default;
    };
    Written written()
    {
        return {count("kovradb.mdb", "Storno"), count("kovradb.mdb", "PorukeZaSlanje"),
                count("Vuru.mdb", "SlucajIzvjesca"), count("Vuru.mdb", "HZZOSKZZIBOLUputnice")};
    }
};

TEST_F(Cancel, EveryRefusalShowsItsMessageAndWritesNothing)
{
    struct Case {
        const char* name;
        // Fills kovra for the case; it runs after the cancellation tables have been emptied.
        std::function<void(Cancel*)> prepare;  // the referral UP1 and its answers
        bool asked;                            // the question comes before the refusal
        ui::Answer answer;
        QString refusal;                       // empty: Cancel, nothing shown
    };
    const QDateTime day(QDate(2022, 1, 5), QTime(8, 0));  // long ago: no date is tested
    auto make = [day](Cancel* t) { t->referral(1, day, "1100000", {{"22021", "", "OPG"}}); };
    const std::vector<Case> cases = {
        {"no referral", [](Cancel*) {}, false, ui::Answer::Ok, "Molim najprije odaberite uputnicu!"},
        {"cancelled mark on display",
         [&](Cancel* t) {
             make(t);
             t->queued(1, "R1");
             t->ack("R1", "Accepted");
             t->cancelConfirmed("R1");
         },
         false, ui::Answer::Ok, alreadyCancelled},
        {"Cancel",
         [&](Cancel* t) {
             make(t);
             t->queued(1, "R1");
             t->ack("R1", "Accepted");
         },
         true, ui::Answer::Cancel, ""},
        {"no queue row", make, true, ui::Answer::Ok, notSent},
        {"not sent yet",
         [&](Cancel* t) {
             make(t);
             t->queued(1, "");
         },
         true, ui::Answer::Ok, notSent},
        {"failed",
         [&](Cancel* t) {
             make(t);
             t->queued(1, "", "Istek vremena");
         },
         true, ui::Answer::Ok, notSent},
        {"refused",
         [&](Cancel* t) {
             make(t);
             t->queued(1, "R1");
             t->ack("R1", "E1", "E1");
         },
         true, ui::Answer::Ok, notSent},
        {"already requested here",
         [&](Cancel* t) {
             make(t);
             t->queued(1, "R1");
             t->ack("R1", "Accepted");
             t->cancelRequested("R1");
         },
         true, ui::Answer::Ok, alreadyCancelled},
        {"already requested by another process",
         [&](Cancel* t) {
             make(t);
             t->queued(1, "R1");
             t->ack("R1", "Accepted");
             // The companion stand-in, in its own process, writes the request row.
             t->kovra().exec("INSERT INTO PorukeZaSlanje (ID, TipPoruke, IdentifikatorPoruke) VALUES (99, 'Proba', 0)");
             testsupport::CompanionStandIn other(t->programFolder(), R"({"rules": [{"type": "Proba",
                 "answers": [{"table": "Storno", "values": {"Id": 777, "IdentifikatorPoruke": "R1"}}]}]})",
                                                 {.pollMs = 50});
             ASSERT_TRUE(other.waitForLine("taken 99 "));
             ASSERT_EQ(t->count("kovradb.mdb", "Storno"), 1);
         },
         true, ui::Answer::Ok, alreadyCancelled},
    };
    // Each case empties the referral, queue, status and cancellation tables first, so no case sees
    // rows left by the one before it.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        db::Database k = kovra();
        k.execScript("DELETE FROM SKZZIBOLUputnica2; DELETE FROM SKZZIBOLUputnica2Postupci; DELETE FROM PorukeZaSlanje;"
                     "DELETE FROM StatusPoruka; DELETE FROM Storno; DELETE FROM OStorno;");
        c.prepare(this);
        const Written before = written();
        // The answers are queued in the order the dialogs are expected: the question first, then
        // the refusal.
        if (c.asked) dialogs.message(c.answer, question);
        if (!c.refusal.isEmpty()) dialogs.message(ui::Answer::Ok, c.refusal);
        const size_t shown = dialogs.shown().size();
        cancelOnly();
        // No queued answer may be left over, so a missing question or a missing refusal fails the
        // case.
        EXPECT_EQ(dialogs.pending(), 0);
        EXPECT_EQ(dialogs.shown().size(), shown + (c.asked ? 1 : 0) + (c.refusal.isEmpty() ? 0 : 1));
        // A refusal or a Cancel leaves all four counts unchanged.
        EXPECT_EQ(written(), before);
        dialogs.clear();
    }
    // Index 2 is the question of the "Cancel" case, shown after the single refusal of each of the
    // first two cases.
    EXPECT_EQ(dialogs.shown().at(2).title, "Potvrda storniranja uputnice");
}

TEST_F(Cancel, APassingCancellationWritesItsRowsAndRemovesOnlyTheReferralsLinks)
{
    // The clock and the doctor code together make up the start of the cancellation's identifier
    // checked below.
    pclock::set(QDateTime(QDate(2024, 3, 15), QTime(11, 0)));
    core::state().practiceData[core::PracticeData::DoctorCode] = "1234567";
    // Sent and still waiting for its acknowledgement: it may be cancelled.
    referral(1, QDateTime(QDate(2020, 2, 2), QTime(8, 0)), "1100000", {{"22021", "", "OPG"}});
    queued(1, "R1");
    dialogs.message(ui::Answer::Ok, question).message(ui::Answer::Ok, "Poruka za storniranje uputnice je poslana!");
    cancelOnly();
    ASSERT_EQ(dialogs.pending(), 0);

    db::Database k = kovra();
    const auto storno = k.rows("SELECT Id, IdentifikatorStorna, IdentifikatorPoruke, TipStorniranePoruke FROM Storno");
    ASSERT_EQ(storno.size(), 1u);
    // The cancellation identifier is the doctor code followed by the clock as yyyyMMddhhmmss:
    // "1234567" + "20240315110000".
    EXPECT_TRUE(storno[0][1].toString().startsWith("123456720240315110000"));
    EXPECT_EQ(storno[0][2].toString(), "R1");
    EXPECT_EQ(storno[0][3].toString(), "SKZZIBOLUputnica2");
    // Two queue rows: the referral's own row and the new Storno_NMW row.
    EXPECT_EQ(count("kovradb.mdb", "PorukeZaSlanje"), 2);
    const auto queue = k.rows("SELECT IdentifikatorPoruke FROM PorukeZaSlanje WHERE TipPoruke = 'Storno_NMW'");
    ASSERT_EQ(queue.size(), 1u);
    // The queue row names its Storno row by that row's Id.
    EXPECT_EQ(queue[0][0].toInt(), storno[0][0].toInt());
    // The referral and its procedures stay; only its own links go.
    EXPECT_EQ(count("kovradb.mdb", "SKZZIBOLUputnica2"), 1);
    EXPECT_EQ(count("kovradb.mdb", "SKZZIBOLUputnica2Postupci"), 1);
    db::Database v("Vuru.mdb");
    // Only UP9 remains in both Vuru.mdb tables.
    EXPECT_EQ(v.scalar("SELECT group_concat(IDentIzvjesca) FROM SlucajIzvjesca").toString(), "UP9");
    EXPECT_EQ(v.scalar("SELECT group_concat(IdentifikatorUputnice) FROM HZZOSKZZIBOLUputnice").toString(), "UP9");

    // A second click: refused after the question, nothing more written.
    dialogs.message(ui::Answer::Ok, question).message(ui::Answer::Ok, alreadyCancelled);
    testsupport::press(f(), "al1");
    EXPECT_EQ(count("kovradb.mdb", "Storno"), 1);
    EXPECT_EQ(count("kovradb.mdb", "PorukeZaSlanje"), 2);
}

}  // namespace
}  // namespace referralstest
