// The certificate window driven as a user drives it: a new certificate with its
// questions, the aids picked from the price list with the totals, the key filters,
// the diagnosis look-up, the lists on the other tabs and the way back.
#include "certificatefixture.h"

#include <QComboBox>

namespace aidtest {
namespace {

using testsupport::press;
using testsupport::typeInto;

// The fixture's patient 7, ANA HORVAT, gets a new certificate once both questions are answered Ok.
// The stored row carries the number shown in Label2, the year 26, the date 2026-03-10, the
// patient's MB and ViseOd65 false.
TEST_F(CertificateWindow, NewCertificateIsNumberedAndShown)
{
    open();
    dialogs.message(ui::Answer::Ok, createQuestion).message(ui::Answer::Ok, reminder);
    press(w(), "kl1(0)");
    EXPECT_EQ(count(), 1);
    EXPECT_EQ(text("Label2"), "30261407000016");
    EXPECT_EQ(text("Label3"), "ANA HORVAT");
    EXPECT_EQ(text("Label5"), "7");
    EXPECT_EQ(dialogs.shown().at(0).title, "Kreiranje nove potvrde");
    // row reads the listed columns in the order given, so r[4] is MB and r[5] is ViseOd65; r[3],
    // Pacijent, is read but not checked.
    const auto r = row(lastId(), "BrojPotvrde, God, Datum, Pacijent, MB, ViseOd65");
    EXPECT_EQ(r[0].toString(), "30261407000016");
    EXPECT_EQ(r[1].toInt(), 26);
    EXPECT_EQ(r[2].toString(), "2026-03-10");
    EXPECT_EQ(r[4].toString(), "123456789");
    EXPECT_FALSE(r[5].toBool());
}

// Cancel at the first question ends the press before any row is written, so the table stays empty.
TEST_F(CertificateWindow, CancelAtTheQuestionAddsNothing)
{
    open();
    dialogs.message(ui::Answer::Cancel, createQuestion);
    press(w(), "kl1(0)");
    EXPECT_EQ(count(), 0);
}

TEST_F(CertificateWindow, AnEarlierCertificateWarnsOnlyWithin365Days)
{
    // At 364 days back the earlier certificate is inside the year and brings the warning. At 365
    // there is no warning, and a second certificate is numbered after the first. Each run clears
    // the table and writes one earlier certificate at that distance from today.
    for (int daysBack : {364, 365}) {
        SCOPED_TRACE(daysBack);
        {
            db::Database pelko("Pelko.mdb");
            pelko.exec("DELETE FROM PotvrdeOPomagalima");
            pelko.exec("INSERT INTO PotvrdeOPomagalima (IDPac, BrojPotvrde, Datum) VALUES (7, '30261407000016', ?)",
                       {today.addDays(-daysBack)});
        }
        open();
        dialogs.message(ui::Answer::Ok, createQuestion);
        if (daysBack == 364) {
            const QString warning = "U protekloj godini već postoji povrda za pacijenta ANA HORVAT od " +
                                    today.addDays(-364).toString("dd.MM.yy") +
                                    ".\nJeste li sigurni da želite kreirati novu potvrdu?";
            // Cancelling the warning keeps only the earlier certificate, so the count is 1. The
            // warning names the earlier certificate's date in dd.MM.yy.
            dialogs.message(ui::Answer::Cancel, warning);
            press(w(), "kl1(0)");
            EXPECT_EQ(dialogs.shown().back().title, "Druga potvrda unazad 365 dana");
            EXPECT_EQ(count(), 1);
        } else {
            dialogs.message(ui::Answer::Ok, reminder);
            press(w(), "kl1(0)");
            EXPECT_EQ(count(), 2);
            EXPECT_EQ(text("Label2"), "30261407000020");
        }
        // back closes the window, so the next run opens it afresh on the rewritten table.
        w()->back();
    }
}

TEST_F(CertificateWindow, AgeAndExemptionOfTheNewCertificate)
{
    struct Case {
        const char* name;
        db::Value birth;
        QString exemption;
        QString stored;
        bool over65;
    };
    // Each case sets the patient's birth and exemption; the stored code, the over-65 flag, Check1
    // and Text1(6) must all agree. "90" is stored as "70", and a patient born 17 years ago gets
    // "70" over "55". A birth of "05.06.16" counts as 2016, a child, not as someone over 65.
    const Case cases[] = {
        {"90 becomes 70", QDate(1970, 1, 1), "90", "70", false},
        {"09 stays", QDate(1970, 1, 1), "09", "09", false},
        {"born 17 years ago gets 70", today.addYears(-17), "55", "70", false},
        {"born in 2016 is a child, not over 65", "05.06.16", "", "70", false},
        {"over 65", QDate(1940, 1, 1), "", "", true},
    };
    open();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        setPatient(7, "HORVAT", "ANA", c.birth, "123456789", "", c.exemption);
        // Clearing the earlier certificates keeps the within-a-year warning out of the queued
        // answers.
        db::Database("Pelko.mdb").exec("DELETE FROM PotvrdeOPomagalima");  // no warning of the one before
        // The first answer gives no text, so it takes the create question whatever its wording.
        dialogs.message(ui::Answer::Ok).message(ui::Answer::Ok, reminder);
        press(w(), "kl1(0)");
        const auto r = row(lastId(), "SifraOslobadjanja, ViseOd65");
        EXPECT_EQ(r[0].toString(), c.stored);
        EXPECT_EQ(r[1].toBool(), c.over65);
        EXPECT_EQ(w()->ctl<QCheckBox>("Check1")->isChecked(), c.over65);
        EXPECT_EQ(text("Text1(6)"), c.stored);
    }
}

TEST_F(CertificateWindow, MissingBirthDateIsToldAndTheRowStaysNumbered)
{
    // With no birth date the window tells the user to check the age, yet the row still gets its
    // number and the 11-digit value passed here as its MB.
    setPatient(7, "HORVAT", "ANA", db::Value(), "", "12345678901");
    open();
    dialogs.message(ui::Answer::Ok, createQuestion)
        .message(ui::Answer::Ok, "Nije upisan datum rođenja pacijenta. Provjerite je li pacijent stariji od 65 g!");
    press(w(), "kl1(0)");
    const auto r = row(lastId(), "BrojPotvrde, MB");
    EXPECT_EQ(r[0].toString(), "30261407000016");
    EXPECT_EQ(r[1].toString(), "12345678901");
}

TEST_F(CertificateWindow, PickedAidsFillTheLinesAndTheTotals)
{
    open();
    create();
    pickAid("93081");
    EXPECT_EQ(text("Label4(10)"), "93081");
    EXPECT_EQ(text("Label4(11)"), "1");
    // A second pick of the same code raises the line's quantity instead of filling another line.
    // At quantity 2 the line's amount is 500,00; five elements add three at 45,00, so 500,00 +
    // 135,00 = 635,00, with Label4(13) at 0,00 and the total in Label4(14).
    pickAid("93081");
    EXPECT_EQ(text("Label4(11)"), "2");
    EXPECT_EQ(text("Label4(12)"), "500,00");
    typeInto(w(), "Text3", "5");  // three elements beyond the second at 45,00
    EXPECT_EQ(text("Label4(12)"), "635,00");
    EXPECT_EQ(text("Label4(13)"), "0,00");
    EXPECT_EQ(text("Label4(14)"), "635,00");
    // Command2 adds 93081 again here, so the quantity goes to 3.
    testsupport::press(w(), "Command2");  // the add button takes the row the grid stands on
    EXPECT_EQ(text("Label4(11)"), "3");

    // Double-clicking a total is ignored. Double-clicking a line's quantity empties that line, the
    // element count and the amount.
    doubleClick("Label4(13)");  // a total: nothing happens
    EXPECT_EQ(text("Label4(10)"), "93081");
    doubleClick("Label4(11)");
    EXPECT_EQ(text("Label4(10)"), "");
    EXPECT_EQ(text("Label4(11)"), "");
    EXPECT_EQ(text("Text3"), "");
    EXPECT_EQ(text("Label4(12)"), "0,00");

    // Delete on the focused code empties the line the same way.
    pickAid("93081");  // from the keyboard: the line's code focused, Delete
    w()->ctl("Label4(10)")->setFocus();
    testsupport::pressKey(w(), Qt::Key_Delete);
    EXPECT_EQ(text("Label4(10)"), "");

    // The code with a leading space is kept as typed and fills a different line from 93081; its
    // 180,00 is 100,44 plus a surcharge of 79,56.
    pickAid(" 93080");
    EXPECT_EQ(text("Label4(10)"), " 93080");
    EXPECT_EQ(text("Label4(12)"), "180,00");  // 100,44 and the surcharge
    // 52342 lands in Label4(0), the first line, while the codes above sat in Label4(10).
    pickAid("52342");
    EXPECT_EQ(text("Label4(0)"), "52342");

    w()->back();  // the lines are kept with the certificate
    // Pom1 and K1 hold 52342 and its quantity, and Pom6 and K6 hold " 93080". BrElem is empty
    // because no 93081 line remains.
    const auto r = row(lastId(), "Pom1, K1, Pom6, K6, BrElem");
    EXPECT_EQ(r[0].toString(), "52342");
    EXPECT_EQ(r[1].toString(), "1");
    EXPECT_EQ(r[2].toString(), " 93080");
    EXPECT_EQ(r[3].toString(), "1");
    EXPECT_EQ(r[4].toString(), "");
}

TEST_F(CertificateWindow, KeyFiltersOfTheJawsElementsAndScheme)
{
    open();
    create();
    // Only G and D are kept, upper-cased; x and 1 are dropped as they are typed.
    typeInto(w(), "Text2(0)", "gx1d");
    EXPECT_EQ(text("Text2(0)"), "GD");  // typed, though the scheme check refuses it later
    QTest::keyClick(w()->ctl("Text2(0)"), Qt::Key_Backspace);
    EXPECT_EQ(text("Text2(0)"), "G");

    // While no 93081 line exists, Text3 refuses a count with this message. Once such a line
    // exists, letters are dropped and digits kept.
    dialogs.message(ui::Answer::Ok, "Broj elemenata se upisuje samo za postupak 93081!");
    typeInto(w(), "Text3", "3");
    EXPECT_EQ(text("Text3"), "");
    pickAid("93081");
    typeInto(w(), "Text3", "a4");
    EXPECT_EQ(text("Text3"), "4");

    // Return moves focus to the next zb box, and from zb(63) it wraps to zb(0).
    w()->ctl("zb(62)")->setFocus();
    testsupport::pressKey(w(), Qt::Key_Return);
    EXPECT_EQ(w()->focusWidget()->objectName(), "zb(63)");
    testsupport::pressKey(w(), Qt::Key_Return);
    EXPECT_EQ(w()->focusWidget()->objectName(), "zb(0)");
    // zb(0) takes all seven characters, but zb(16) takes only three.
    typeInto(w(), "zb(0)", "MKJLJXY");
    EXPECT_EQ(text("zb(0)"), "MKJLJXY");
    typeInto(w(), "zb(16)", "ABCD");
    EXPECT_EQ(text("zb(16)"), "ABC");
}

TEST_F(CertificateWindow, DiagnosisIsCapitalisedAndDescribedWhenLeft)
{
    open();
    create();
    // The window must be active so that moving the focus raises the leave handling, which
    // capitalises the code and looks it up.
    w()->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(w()));
    typeInto(w(), "Text1(0)", "k08.1");
    w()->ctl("Text1(1)")->setFocus();
    EXPECT_EQ(text("Text1(0)"), "K08.1");
    EXPECT_EQ(text("Text1(3)"), "Amissio dentium");
    // X99 is not in the list, so Text1(3) keeps the description from K08.1, and only the code is
    // saved.
    typeInto(w(), "Text1(0)", "x99");
    w()->ctl("Text1(1)")->setFocus();
    EXPECT_EQ(text("Text1(0)"), "X99");
    EXPECT_EQ(text("Text1(3)"), "Amissio dentium");  // an unknown code changes nothing else
    w()->back();
    const auto r = row(lastId(), "Dg1, DgOpis");
    EXPECT_EQ(r[0].toString(), "X99");
}

TEST_F(CertificateWindow, ListOfAllCertificatesByDateAndNumberAndNoDeleting)
{
    {
        db::Database pelko("Pelko.mdb");
        // Three certificates, two of them on one date. The window opens on the last one, and the
        // list shows the numbers in ascending order.
        pelko.exec("INSERT INTO PotvrdeOPomagalima (IDPac, BrojPotvrde, Datum, Pacijent) VALUES "
                   "(8, '30261407000031', '2025-05-02', 'IVO KOS'), (9, '30261407000020', '2025-05-02', 'EVA BAN'),"
                   "(7, '30261407000016', '2024-01-01', 'ANA HORVAT')");
    }
    open();
    EXPECT_EQ(text("Label3"), "IVO KOS");  // the last one of the list
    w()->ctl<QTabWidget>("SSTab1")->setCurrentIndex(1);
    EXPECT_EQ(testsupport::gridColumn(w(), "DBGrid4", 2),
              QStringList({"30261407000016", "30261407000020", "30261407000031"}));
    auto* grid = w()->ctl<ui::DataGrid>("DBGrid4");
    EXPECT_FALSE(grid->columnVisible(0));
    EXPECT_FALSE(grid->columnVisible(1));
    EXPECT_FALSE(grid->gridModel()->allowUpdate());
    // kl2 refuses to delete with this message, and all three rows remain; kl4 then turns on
    // editing of the list.
    dialogs.message(ui::Answer::Ok, "Od 15.05.14 više nije dozvoljeno brisanje potvrda! Kreirajte novu potvrdu s "
                                    "novim brojem a ova potvrda neka ostane bez obzira što nije realizirana!");
    press(w(), "kl2");
    EXPECT_EQ(count(), 3);
    press(w(), "kl4");
    EXPECT_TRUE(grid->gridModel()->allowUpdate());
}

TEST_F(CertificateWindow, TheListOfAllCertificatesIsMeasuredByItsFirstLinesAtOpening)
{
    {
        db::Database pelko("Pelko.mdb");
        // 1500 certificates are numbered 302614 followed by eight digits; only the 1400th has a
        // 150-character name.
        pelko.exec("WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < 1500) "
                   "INSERT INTO PotvrdeOPomagalima (IDPac, BrojPotvrde, Datum, Pacijent) SELECT 7, "
                   "printf('302614%08d', i), '2024-01-01', CASE WHEN i = 1400 THEN printf('%.150c', 'W') "
                   "ELSE 'ANA HORVAT' END FROM n");
    }
    open();
    // The list is laid out before it is shown: its widths come from its first
    // lines, not from reading every certificate of the practice.
    auto* grid = w()->ctl<ui::DataGrid>("DBGrid4");
    int pacijent = -1;
    for (int c = 0; c < grid->model()->columnCount(); ++c)
        if (grid->model()->headerData(c, Qt::Horizontal).toString() == "Pacijent") pacijent = c;
    ASSERT_GE(pacijent, 0);
    // The Pacijent column stays narrower than that name, so row 1400 took no part in sizing it.
    EXPECT_LT(grid->columnWidth(pacijent), grid->fontMetrics().horizontalAdvance(QString(150, u'W')));
}

TEST_F(CertificateWindow, InsurersAidsSortByAnyHeading)
{
    {
        db::Database taken("HZZOProtetika.mdb");
        // The rows are inserted out of name order, and the grid opens ordered by Prezime, then
        // Ime.
        taken.exec("INSERT INTO HZZOProtetika (Prezime, Ime, BrojOsigOsobe, Datum, Podatak5) VALUES "
                   "('KOS', 'IVO', '222', '2024-02-01', 'b'), ('BAN', 'EVA', '111', '2025-01-01', 'c'),"
                   "('BAN', 'ANA', '333', '2023-03-01', 'a')");
    }
    open();
    w()->ctl<QTabWidget>("SSTab1")->setCurrentIndex(2);
    auto names = [this] { return testsupport::gridColumn(w(), "DBGrid2", 2); };
    EXPECT_EQ(names(), QStringList({"ANA", "EVA", "IVO"}));
    auto* grid = w()->ctl<ui::DataGrid>("DBGrid2");
    EXPECT_FALSE(grid->columnVisible(0));
    const struct {
        int column;
        QStringList order;
    } sorts[] = {
        {1, {"ANA", "EVA", "IVO"}},  // Prezime, then Ime
        {2, {"ANA", "EVA", "IVO"}},
        {3, {"EVA", "IVO", "ANA"}},
        {4, {"EVA", "IVO", "ANA"}},  // Datum, latest first
        {5, {"ANA", "IVO", "EVA"}},
        {6, {"ANA", "EVA", "IVO"}},  // all empty: the table's order
        {7, {"ANA", "EVA", "IVO"}},
        {8, {"ANA", "EVA", "IVO"}},
    };
    // Each heading click sorts by that column: Datum latest first, Podatak5 by its letters.
    // Columns 6 to 8 are all empty, so the names are sorted before comparing, because the rows
    // then have no fixed order.
    for (const auto& s : sorts) {
        SCOPED_TRACE(s.column);
        grid->clickHeading(s.column);
        QStringList got = names();
        if (s.column >= 6) std::sort(got.begin(), got.end());
        EXPECT_EQ(got, s.order);
    }
    // A heading that names no column of the table leaves the order.
    grid->setColumnHeading(3, "Broj; DROP TABLE HZZOProtetika");
    // Clicking 5 sets the Podatak5 order, and clicking the renamed heading 3 leaves that order in
    // place.
    grid->clickHeading(5);
    grid->clickHeading(3);
    EXPECT_EQ(names(), QStringList({"ANA", "IVO", "EVA"}));
}

TEST_F(CertificateWindow, BackSavesTheCertificateAndShowsTheMainWindow)
{
    open();
    create();
    // Escape hides the window, shows the main one and saves the typed R03 and Specijalist.
    typeInto(w(), "zb(3)", "FK");
    typeInto(w(), "Text1(4)", "1234567");
    testsupport::pressKey(w(), Qt::Key_Escape);
    EXPECT_FALSE(w()->isVisible());
    EXPECT_TRUE(main()->isVisible());
    auto r = row(lastId(), "R03, Specijalist");
    EXPECT_EQ(r[0].toString(), "FK");
    EXPECT_EQ(r[1].toString(), "1234567");

    // The title-bar close saves the same way.
    open();
    typeInto(w(), "zb(60)", "X");
    testsupport::closeButton(w());
    EXPECT_FALSE(w()->isVisible());
    EXPECT_TRUE(main()->isVisible());
    EXPECT_EQ(row(lastId(), "R60")[0].toString(), "X");

    open();
    // An impossible date brings a message, and choosing povr then leaves the window open.
    typeInto(w(), "Text1(5)", "31.02.26");  // no date: told, and the window stays
    dialogs.message(ui::Answer::Ok);
    testsupport::chooseMenu(w(), "povr");
    EXPECT_TRUE(w()->isVisible());
}

TEST_F(CertificateWindow, CheckAidSchemeTellsTheWindowsLines)
{
    open();
    create();
    // 52342 needs a position. Without one, checkAidScheme shows the message and fails; with G and
    // AK it passes, and aidSchemeValid agrees.
    pickAid("52342");
    dialogs.message(ui::Answer::Ok, "Molim u žutim poljima označite položaj proteze: D (donja), G (gornja), DG (obje)");
    EXPECT_FALSE(w()->checkAidScheme());
    typeInto(w(), "Text2(0)", "g");
    typeInto(w(), "zb(50)", "AK");
    EXPECT_TRUE(w()->checkAidScheme());
    EXPECT_TRUE(w()->aidSchemeValid());
}

}  // namespace
}  // namespace aidtest
