// "Ispis potvrde" through the window on the recording printer: the two pages, the
// drawn scheme, circles and pictures, the certificate's procedure on the visit,
// the case report and the messages.
#include "certificatefixture.h"

#include <cmath>

namespace aidtest {
namespace {

using testsupport::press;
using testsupport::typeInto;

// The question shown before the front page. answer() queues a reply to it first, because the
// window shows it before anything is printed.
const QString frontPrompt = "Želite li ispisati prvu stranicu ubacite prazan list u pisač!";
// The question shown between the pages. Cancel here stops after the front page, as the test at the
// turn shows.
const QString turnPrompt = "Molim okrenite list za ispis druge stranice!";

// Adds two patients to the register Popis. Patient 7 (HORVAT ANA) is the one the certificate is
// made for. Patient 8 (KOS IVO, with no OIB) is only used to put another patient into the main
// window.
class CertificatePrint : public CertificateWindow {
protected:
    CertificatePrint()
    {
        db::Database pelko("Pelko.mdb");
        pelko.exec("INSERT INTO Popis (ID, Prezime, Ime, DatRodj, Spol, MB, KatOsig, Ulica, Grad, OIB) VALUES "
                   "(7, 'HORVAT', 'ANA', '1970-04-02', 'Ž', '123456789', 'AO', 'Korzo 5', 'Rijeka', '98765432109'),"
                   "(8, 'KOS', 'IVO', '1960-01-01', 'M', '987654321', 'AO', 'Riva 1', 'Rijeka', NULL)");
    }
    // A certificate ready to print: one aid on both jaws, a diagnosis, a scheme.
    void ready()
    {
        // The same aid 52342 is picked twice, so both jaws carry it. This is why the bill on the
        // back page is 2 × 2000 and two circles are drawn. The specialist "471" and exemption "90"
        // are typed in a raw form so the tests can see how printing rewrites them.
        open();
        create();
        pickAid("52342");
        pickAid("52342");
        typeInto(w(), "Text2(0)", "dg");
        typeInto(w(), "Text1(0)", "k08.1");
        typeInto(w(), "Text1(4)", "471");
        typeInto(w(), "Text1(6)", "90");
        typeInto(w(), "zb(0)", "AK");
        typeInto(w(), "zb(50)", "MKJLJ");
    }
    // Queues the replies in the order the window asks: front page, turn, an optional extra
    // message, then the fixture's reminder. A reply left in the queue, or one that is missing,
    // shows up as a dialog mismatch.
    void answer(bool front, bool back, const QString& extra = {})
    {
        dialogs.message(front ? ui::Answer::Ok : ui::Answer::Cancel, frontPrompt);
        dialogs.message(back ? ui::Answer::Ok : ui::Answer::Cancel, turnPrompt);
        if (!extra.isEmpty()) dialogs.message(ui::Answer::Ok, extra);
        dialogs.message(ui::Answer::Ok, reminder);
    }
    // Keeps only the recorded operations of one kind, in the order they were drawn. Tests can
    // therefore index circles[0] and circles[1] as the two jaws.
    std::vector<print::RecordedOp> ops(print::RecordedOp::Kind kind)
    {
        std::vector<print::RecordedOp> out;
        for (const auto& op : printer->ops())
            if (op.kind == kind) out.push_back(op);
        return out;
    }
    // Returns the first drawn text that equals the given text. With the default y of -1 the
    // position is ignored; any y of 0 or more must also match within 0.001 mm.
    std::optional<print::TextOp> drawn(const QString& text, double y = -1)
    {
        for (const print::TextOp& t : printer->texts())
            if (t.text == text && (y < 0 || std::abs(t.y - y) < 0.001)) return t;
        return std::nullopt;
    }
    // Reads the case reports straight from Vuru.mdb, so each test sees what printing stored, not
    // what the window holds.
    std::vector<std::vector<db::Value>> caseReports()
    {
        return db::Database("Vuru.mdb").rows("SELECT IDPosjete, IDPac, VrstaIzvjesca FROM SlucajIzvjesca");
    }
};

TEST_F(CertificatePrint, BothPagesTheSchemeTheMarksAndTheCaseReport)
{
    ready();
    answer(true, true);
    press(w(), "kl1(1)");
    // Two ended documents are the two pages. Stopom21 is the front and Stopom22 the back;
    // cancelling the front leaves only Stopom22.
    EXPECT_EQ(printer->documentsEnded(), 2);
    EXPECT_EQ(printer->documentNames(), QStringList({"Stopom21", "Stopom22"}));
    // The fields as printed are kept with the certificate.
    EXPECT_EQ(text("Text1(0)"), "K08.1");
    // The specialist code is left-padded with zeros to seven digits: "471" becomes "0000471".
    EXPECT_EQ(text("Text1(4)"), "0000471");
    // The exemption typed as 90 comes back as 70 both in the field and in the stored row, which
    // shows the printed value replaced the typed one.
    EXPECT_EQ(text("Text1(6)"), "70");
    const auto r = row(lastId(), "Dg1, Specijalist, SifraOslobadjanja");
    EXPECT_EQ(r[0].toString(), "K08.1");
    EXPECT_EQ(r[1].toString(), "0000471");
    EXPECT_EQ(r[2].toString(), "70");
    // The scheme's cells, centred in their 8 mm cells at size 7.
    for (const auto& [cellText, left, y] : {std::tuple{QString("AK"), 15.0, 205.5},
                                            std::tuple{QString("MKJLJ"), 31.0, 237.6}}) {
        // For each cell, the text is looked up at its expected baseline y. Its centre, x plus half
        // the measured width, must sit 4 mm right of the cell's left edge. For example, "AK" in
        // the cell starting at 15 mm is centred at 19 mm.
        const auto t = drawn(cellText, y);
        ASSERT_TRUE(t) << qPrintable(cellText);
        EXPECT_DOUBLE_EQ(t->font.size, 7);
        EXPECT_DOUBLE_EQ(t->y, y);
        const double width = print::textWidthMm(t->font, cellText);
        EXPECT_NEAR(t->x + width / 2, left + 4, 0.01);
    }
    // Both jaws of line 1, and the two pictures in their rectangles.
    const auto circles = ops(print::RecordedOp::Kind::Circle);
    ASSERT_EQ(circles.size(), 2u);
    EXPECT_DOUBLE_EQ(circles[0].circle.x, 119.3);
    EXPECT_DOUBLE_EQ(circles[1].circle.x, 125.0);
    EXPECT_DOUBLE_EQ(circles[1].circle.y, 146.5);
    EXPECT_DOUBLE_EQ(circles[1].circle.radius, 2.2);
    const auto pictures = ops(print::RecordedOp::Kind::Picture);
    ASSERT_EQ(pictures.size(), 2u);
    // Only the prefix of the formatted operation is compared: the kind, then left, top, width and
    // height with two decimals. Whatever follows it is not part of the check.
    EXPECT_EQ(print::RecordingPrinter::format(pictures[0]).left(33), "picture 100.00 10.00 38.75 15.00 ");
    EXPECT_EQ(print::RecordingPrinter::format(pictures[1]).left(34), "picture 180.00 251.50 16.00 14.00 ");
    // Every circle must be on the same page as the scheme, page 1 of the recording.
    for (const auto& op : circles) EXPECT_EQ(op.page, 1);
    // The bill of the back page: 2 × 2000 for an exempt patient.
    EXPECT_TRUE(drawn("4000,00"));
    EXPECT_TRUE(drawn("Plaćeno u glavarini"));
    // The values went with the back page.
    for (const db::Value& v : print::handOver().printValues) EXPECT_EQ(v.toString(), "");

    // Printing adds procedure DM015 once to the first line of the open visit, with the
    // certificate's diagnosis.
    EXPECT_EQ(visit.code[0], "DM015");
    EXPECT_EQ(visit.quantity[0], "1");
    EXPECT_EQ(visit.diagnosis[0], "K08.1");
    const auto reports = caseReports();
    ASSERT_EQ(reports.size(), 1u);
    // One case report: visit 501, patient 7, report kind 34.
    EXPECT_EQ(reports[0][0].toInt(), 501);
    EXPECT_EQ(reports[0][1].toInt(), 7);
    EXPECT_EQ(reports[0][2].toInt(), 34);

    // Printing the same certificate again raises DM015's quantity to 2 on the same line. It adds
    // no second line and no second case report.
    answer(true, true);
    press(w(), "kl1(1)");
    EXPECT_EQ(visit.code[0], "DM015");
    EXPECT_EQ(visit.quantity[0], "2");
    EXPECT_TRUE(visit.code[1].isEmpty());
    EXPECT_EQ(caseReports().size(), 1u);
}

TEST_F(CertificatePrint, TheBillKeepsHalfACentOfTheCapitation)
{
    // Two aids of 40 points at 0,025125 are D = 2,01; half of it for the exempt
    // patient is 1,005.
    core::state().practiceData[core::PracticeData::PointValue] = 0.025125;
    // With D = 2,01, the exempt half of 1,005 is shown as 1,01. That leaves 4000,00 − 1,01 =
    // 3998,99 to bill.
    ready();
    answer(true, true);
    press(w(), "kl1(1)");
    EXPECT_TRUE(drawn("4000,00"));
    EXPECT_TRUE(drawn("1,01"));
    EXPECT_TRUE(drawn("3998,99"));
    // No queued reply is left over, so printing showed no message beyond the four answer()
    // expects.
    EXPECT_EQ(dialogs.pending(), 0);
}

TEST_F(CertificatePrint, ChecksRefuseBeforeAnythingChanges)
{
    // Three refusals in a row: no aid at all; aid 93081 on the upper jaw with no element count;
    // and the count given but the jaw cleared. Each is answered and printing is attempted again.
    open();
    create();
    typeInto(w(), "Text1(6)", "90");
    typeInto(w(), "Text1(0)", "k08");
    dialogs.message(ui::Answer::Ok, "Molim izaberite barem jedno protetsko pomagalo!");
    press(w(), "kl1(1)");
    pickAid("93081");
    typeInto(w(), "Text2(5)", "G");
    dialogs.message(ui::Answer::Ok, "Molim za postupak 93081 upišite broj elemenata!");
    press(w(), "kl1(1)");
    typeInto(w(), "Text2(5)", "");
    typeInto(w(), "Text3", "3");
    dialogs.message(ui::Answer::Ok,
                    "Molim u žutim poljima označite položaj proteze: D (donja), G (gornja), DG (obje)");
    press(w(), "kl1(1)");
    // A refused print leaves the typed fields untouched. The diagnosis stays in lower case and the
    // exemption stays 90.
    EXPECT_EQ(text("Text1(0)"), "k08");
    EXPECT_EQ(text("Text1(6)"), "90");
    EXPECT_EQ(printer->documentsEnded(), 0);
    EXPECT_TRUE(visit.code[0].isEmpty());
    EXPECT_TRUE(caseReports().empty());
}

TEST_F(CertificatePrint, CancelAtTheTurnStillRecordsTheCaseAndKeepsTheValues)
{
    ready();
    answer(true, false);
    press(w(), "kl1(1)");
    // Cancel at the turn ends only the front document. printValues[46] still holds the certificate
    // number for a later back page, and the case report is stored anyway.
    EXPECT_EQ(printer->documentsEnded(), 1);
    EXPECT_EQ(print::handOver().printValues[46].toString(), "30261407000016");
    EXPECT_EQ(caseReports().size(), 1u);
}

TEST_F(CertificatePrint, CancelAtTheFrontPageAddsNoProcedure)
{
    ready();
    answer(false, true);
    press(w(), "kl1(1)");
    // With the front page refused, only the back page prints. No procedure goes on the visit, yet
    // the case report is still stored.
    EXPECT_EQ(printer->documentNames(), QStringList({"Stopom22"}));
    EXPECT_TRUE(visit.code[0].isEmpty());
    EXPECT_EQ(caseReports().size(), 1u);
}

TEST_F(CertificatePrint, AnotherPatientsVisitStaysUntouched)
{
    ready();
    // The main window now shows patient 8, so the certificate's patient 7 does not own the open
    // visit. Both pages print, with an extra message, and neither the procedure nor the case
    // report is written.
    main()->setPatient("8", "KOS", "IVO");
    answer(true, true,
           "Postupak DM015 i izvješće u slučaju pacijenta nisu upisani: u glavnom prozoru otvorena je posjeta drugog "
           "pacijenta.");
    press(w(), "kl1(1)");
    EXPECT_EQ(printer->documentsEnded(), 2);
    EXPECT_TRUE(visit.code[0].isEmpty());
    EXPECT_TRUE(caseReports().empty());

    // Back on patient 7 but with no visit open, a different message explains why nothing is
    // written to the visit.
    main()->setPatient("7", "HORVAT", "ANA");
    main()->setVisit("");
    answer(true, true,
           "Postupak DM015 i izvješće u slučaju pacijenta nisu upisani: u glavnom prozoru nije otvorena posjeta "
           "pacijenta.");
    press(w(), "kl1(1)");
    EXPECT_TRUE(visit.code[0].isEmpty());
}

TEST_F(CertificatePrint, APrinterThatRefusesAddsNoProcedure)
{
    ready();
    // The front document fails. Its failure message is answered first, then the turn is cancelled,
    // and no procedure is added for the failed page.
    printer->failNextDocument("Pisač je odbio ispis.");
    dialogs.message(ui::Answer::Ok, frontPrompt);
    dialogs.message(ui::Answer::Ok);  // the printer's own message
    dialogs.message(ui::Answer::Cancel, turnPrompt);
    dialogs.message(ui::Answer::Ok, reminder);
    press(w(), "kl1(1)");
    EXPECT_TRUE(visit.code[0].isEmpty());
}

TEST_F(CertificatePrint, APatientMissingFromTheRegisterPrintsNothing)
{
    ready();
    // The patient is removed from the register after the certificate was opened. The check runs
    // before any page is started, so nothing prints and the exemption field keeps the typed 90.
    db::Database("Pelko.mdb").exec("DELETE FROM Popis WHERE ID = 7");
    dialogs.message(ui::Answer::Ok, "Pacijent s ID = 7 ne postoji u popisu pacijenata. Potvrda nije ispisana.");
    press(w(), "kl1(1)");
    EXPECT_EQ(printer->documentsEnded(), 0);
    EXPECT_EQ(text("Text1(6)"), "90");
}

}  // namespace
}  // namespace aidtest
