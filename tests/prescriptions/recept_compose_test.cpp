// Choosing a drug in the prescriptions window and the lines it composes, driven by
// control names.
#include "receptfixture.h"

#include "platform/ui/datagrid.h"
#include "platform/ui/linklabel.h"
#include "platform/ui/richtext.h"

#include <QApplication>
#include <QCheckBox>
#include <QPalette>
#include <QListWidget>

namespace prescriptionstest {
namespace {

using Compose = ReceptTest;

// Each case gets its own drug, named by its index, so choosing "LIJEK n" shows that case's stored
// package count. An empty, null, zero or "1" count all give 1 with "I", and a count that starts
// with a number, such as "3 kom", gives that number.
TEST_F(Compose, OfferedNumberOfPackagesGivesTheCountAndItsLatinWords)
{
    // For "2" the count box shows 2 and the quantity line reads "Orig. pak. II (duas)". At 11 the
    // count is kept, but the quantity line is left with only its "Orig. pak. " prefix.
    const struct {
        db::Value brPak;
        QString count, quantity;
    } cases[] = {{QString(""), "1", "Orig. pak. I"},    {db::Value(), "1", "Orig. pak. I"},
                 {QString("0"), "1", "Orig. pak. I"},   {QString("1"), "1", "Orig. pak. I"},
                 {QString("2"), "2", "Orig. pak. II (duas)"}, {QString("10"), "10", "Orig. pak. X (decem)"},
                 {QString("11"), "11", "Orig. pak. "},  {QString("3 kom"), "3", "Orig. pak. III (tres)"}};
    int n = 0;
    for (const auto& c : cases) add({.name = QString("LIJEK %1").arg(n++), .brPak = c.brPak});
    add({.name = "ZADNJI"});
    open();
    n = 0;
    for (const auto& c : cases) {
        // Each failure is reported with the stored package count, so the failing case can be
        // found. A null value is printed through its toString.
        SCOPED_TRACE(c.brPak.toString().toStdString());
        choose(QString("LIJEK %1").arg(n++));
        EXPECT_EQ(text("Text1(4)"), c.count);
        EXPECT_EQ(text("Text1(1)"), c.quantity);
        // The drug line and the dosage line do not depend on the package count: every case
        // composes "tbl. 20x1" and "S. 3x1".
        EXPECT_EQ(text("Text1(0)"), QString("LIJEK %1 tbl. 20x1").arg(n - 1));
        EXPECT_EQ(text("Text1(2)"), "S. 3x1");
    }
}

TEST_F(Compose, CountAndRepetitionButtons)
{
    add({.name = "AMOKSICILIN", .brPak = QString("1")});
    open();
    choose("AMOKSICILIN");
    // The count stays at 1 instead of falling to 0, and the quantity line stays at "I".
    press("Command1(1)");  // "-" at 1
    EXPECT_EQ(text("Text1(4)"), "1");
    EXPECT_EQ(text("Text1(1)"), "Orig. pak. I");
    type("Text1(4)", "10");
    // Going from 10 to 11 leaves the count past the last numeral that has a Latin word, so only
    // the prefix remains.
    press("Command1(0)");  // "+" at 10
    EXPECT_EQ(text("Text1(4)"), "11");
    EXPECT_EQ(text("Text1(1)"), "Orig. pak. ");
    // From an empty count, "+" starts again at 1.
    type("Text1(4)", "");
    press("Command1(0)");
    EXPECT_EQ(text("Text1(4)"), "1");
    // A typed 0 stays in the box, but the quantity line is composed as for one package.
    type("Text1(4)", "0");
    EXPECT_EQ(text("Text1(4)"), "0");
    EXPECT_EQ(text("Text1(1)"), "Orig. pak. I");

    // From the count in Text9, the six presses give 2 to 6 and then stay at 6. Yet a typed 7 is
    // raised to 8, so the stop holds only when the box reaches 6.
    QStringList steps;
    for (int i = 0; i < 6; ++i) {
        press("Command3");
        steps << text("Text9");
    }
    EXPECT_EQ(steps, (QStringList{"2", "3", "4", "5", "6", "6"}));
    type("Text9", "7");
    press("Command3");
    EXPECT_EQ(text("Text9"), "8");
}

TEST_F(Compose, ThreeCharacterDiagnosisIsUpperCased)
{
    open();
    // A code typed or pasted whole: only the three-character form is upper-cased.
    for (const auto& [typed, kept] : std::vector<std::pair<QString, QString>>{
             {"k02", "K02"}, {"02", "02"}, {"k2", "k2"}, {"k02.1", "k02.1"}}) {
        // Setting the text whole, as a paste would, upper-cases "k02". It leaves "02", the
        // two-character "k2" and the longer "k02.1" as they were typed.
        w->ctl<QLineEdit>("Text4")->setText(typed);
        EXPECT_EQ(text("Text4"), kept) << typed.toStdString();
    }
    // Typing the code keeps the cursor at its end, position 3, after the upper-casing.
    type("Text4", "k02");
    EXPECT_EQ(w->ctl<QLineEdit>("Text4")->cursorPosition(), 3);
}

// An Rp mark of "R" with colour P or Z is the basic list and gets the blue marker. "R" or "RS"
// with C, N or no letter is the supplementary list and gets the red marker. An empty Rp mark is
// private and gets the grey marker, whatever the colour letter.
TEST_F(Compose, ListMarkerFollowsTheListMarkAndColourLetter)
{
    const struct {
        QString rp, boja;
        QColor colour;
        prescriptions::DrugList list;
    } cases[] = {{"R", "P", QColor(0, 0, 192), prescriptions::DrugList::Basic},
                 {"R", "Z", QColor(0, 0, 192), prescriptions::DrugList::Basic},
                 {"R", "C", QColor(255, 0, 0), prescriptions::DrugList::Supplementary},
                 {"RS", "N", QColor(255, 0, 0), prescriptions::DrugList::Supplementary},
                 {"R", "", QColor(255, 0, 0), prescriptions::DrugList::Supplementary},
                 {"", "Z", QColor(208, 208, 208), prescriptions::DrugList::Private},
                 {"", "P", QColor(208, 208, 208), prescriptions::DrugList::Private}};
    int n = 0;
    for (const auto& c : cases) add({.name = QString("L%1").arg(n++), .rp = c.rp, .boja = c.boja});
    open();
    n = 0;
    for (const auto& c : cases) {
        choose(QString("L%1").arg(n++));
        // The Rp mark and the colour letter are printed with any failure, to name the case.
        EXPECT_EQ(marker(), c.colour) << c.rp.toStdString() << "/" << c.boja.toStdString();
        EXPECT_EQ(w->chosenDrugList(), c.list);
    }
}

// The name column (3) takes its colour from the letter: P blue, Z green, C red, N orange. An
// unknown letter gives no colour, and a private drug gets the palette's button text. A shortage
// greys the background of column 1.
TEST_F(Compose, RowsAreColouredByListAndShortage)
{
    add({.name = "A PLAVI", .rp = "R", .boja = "P"});
    add({.name = "B ZELENI", .rp = "R", .boja = "Z"});
    add({.name = "C CRVENI", .rp = "R", .boja = "C", .shortage = "Nestašica"});
    add({.name = "D NARANCASTI", .rp = "R", .boja = "N"});
    add({.name = "E BEZ BOJE", .rp = "R", .boja = "X"});
    add({.name = "F PRIVATNI", .rp = "", .boja = "P"});
    open();
    auto fore = [&](const QString& name) { return grid()->cellForeColor(rowOf(name), 3); };
    EXPECT_EQ(fore("A PLAVI"), QColor(0, 0, 192));
    EXPECT_EQ(fore("B ZELENI"), QColor(0, 128, 0));
    EXPECT_EQ(fore("C CRVENI"), QColor(255, 0, 0));
    EXPECT_EQ(fore("D NARANCASTI"), QColor(255, 128, 0));
    // An invalid QColor means the cell carries no colour of its own.
    EXPECT_FALSE(fore("E BEZ BOJE").isValid());
    EXPECT_EQ(fore("F PRIVATNI"), QApplication::palette().color(QPalette::ButtonText));
    EXPECT_EQ(grid()->cellBackColor(rowOf("C CRVENI"), 1), QColor(224, 224, 224));
    EXPECT_FALSE(grid()->cellBackColor(rowOf("A PLAVI"), 1).isValid());
}

TEST_F(Compose, HiddenAndUnmarkedRows)
{
    add({.name = "VIDLJIV"});
    // An R1 of "99" keeps the drug out of the grid.
    add({.name = "SKRIVEN", .r1 = QString("99")});
    pelko.exec("INSERT INTO Recepti (NazivLijeka, Sifra) VALUES ('BEZ R1', 'X1')");  // as the drug list adds one
    open();
    // Row 0 is the heading and rowOf gives -1 for a name not shown, so a result above 0 is a shown
    // drug.
    EXPECT_GT(rowOf("VIDLJIV"), 0);
    EXPECT_EQ(rowOf("SKRIVEN"), -1);
    EXPECT_GT(rowOf("BEZ R1"), 0);
}

TEST_F(Compose, IndicationsAndAgencyLetter)
{
    db::Database lista("Lista.mdb");
    // Both lookup tables are emptied, so only the rows inserted below can match.
    lista.exec("DELETE FROM Indikacije");
    lista.exec("DELETE FROM HalmedPisma");
    lista.exec("INSERT INTO Indikacije VALUES (7, 'Sedma'), (480, 'Četiristo osamdeseta'), (900, 'Devetsto')");
    // ATK1 has two letters. The window shows "Prvo pismo", the one inserted first, not "Kasnije".
    lista.exec("INSERT INTO HalmedPisma VALUES ('ATK2', 'Drugo pismo', 'https://x.invalid/2'),"
               "('ATK1', 'Prvo pismo', 'https://x.invalid/1'), ('ATK1', 'Kasnije', 'https://x.invalid/3')");
    add({.name = "OBJE", .sifra = "ATK1", .indication1 = 7, .indication2 = 480});
    add({.name = "SAMO DRUGA", .sifra = "ATK9", .indication2 = 900});
    add({.name = "NEPOZNATA", .sifra = "ATK8", .indication1 = 12});
    open();
    choose("OBJE");
    // The two indications stand on separate lines, in the order indication 1, indication 2.
    EXPECT_EQ(plain("Text8"), "Sedma\nČetiristo osamdeseta");
    auto* al4 = w->ctl<ui::LinkLabel>("al4");
    EXPECT_TRUE(al4->isVisible());
    EXPECT_EQ(al4->toolTip(), "Prvo pismo");
    EXPECT_EQ(al4->targetUrl(), "https://x.invalid/1");
    choose("SAMO DRUGA");
    EXPECT_EQ(plain("Text8"), "\nDevetsto");  // an indication code above 500 keeps its text
    // No letter is stored for ATK9, so the link is hidden again.
    EXPECT_FALSE(al4->isVisible());
    choose("NEPOZNATA");
    // Code 12 has no text in Indikacije, and without the second indication nothing at all is
    // shown.
    EXPECT_EQ(plain("Text8"), "");
}

TEST_F(Compose, FindBoxChoosesTheFirstMatchAndComposesOnlyOnAnotherRow)
{
    add({.name = "AMOKSICILIN", .brPak = QString("2")});
    add({.name = "AMOKSIL"});
    add({.name = "ČAJEVAC D'OR"});
    add({.name = "IBUPROFEN"});
    add({.name = "kalcij"});
    open();
    // "amok" begins two names, and the first row, AMOKSICILIN, is chosen and composed with its
    // stored count 2.
    type("Text2", "amok");
    EXPECT_EQ(grid()->row(), rowOf("AMOKSICILIN"));
    EXPECT_EQ(text("Text1(4)"), "2");
    // The typed 5 survives the next letter because the row does not change, so nothing is composed
    // again.
    type("Text1(4)", "5");
    testsupport::typeKeys(w->ctl("Text2"), "s");  // "amoks": the same drug stays first
    EXPECT_EQ(text("Text1(4)"), "5");
    testsupport::typeKeys(w->ctl("Text2"), "il");  // "amoksil" is another drug
    EXPECT_EQ(grid()->row(), rowOf("AMOKSIL"));
    // Moving to another row composes again, from AMOKSIL's own count, which gives 1.
    EXPECT_EQ(text("Text1(4)"), "1");

    // Further letters that no name begins with, and a bracket that does not close.
    for (const char* nothing : {"xyz", "["}) {
        testsupport::typeKeys(w->ctl("Text2"), nothing);
        EXPECT_EQ(text("Text1(0)"), "AMOKSIL tbl. 20x1") << nothing;
        EXPECT_EQ(grid()->row(), rowOf("AMOKSIL"));
    }
    // Typing matches letters such as "č" and the apostrophe case-insensitively against the names.
    type("Text2", "čajevac d'");
    EXPECT_EQ(grid()->row(), rowOf("ČAJEVAC D'OR"));
    // A leading "?" stands for one character, so "?buprofen" reaches IBUPROFEN.
    type("Text2", "?buprofen");
    EXPECT_EQ(grid()->row(), rowOf("IBUPROFEN"));
    // A wildcard after the beginning, and capitals over a name written small.
    type("Text2", "č*d'o");
    EXPECT_EQ(grid()->row(), rowOf("ČAJEVAC D'OR"));
    type("Text2", "KAL");
    EXPECT_EQ(grid()->row(), rowOf("kalcij"));
    // Typing in the find box brings the window back from tab 2 to tab 0.
    showTab(2);
    testsupport::typeKeys(w->ctl("Text2"), "x");
    EXPECT_EQ(tab(), 0);
    w->ctl<QLineEdit>("Text2")->clear();
    EXPECT_EQ(grid()->row(), 1);  // the empty text chooses the first drug
    EXPECT_EQ(text("Text1(0)"), "AMOKSICILIN tbl. 20x1");
}

TEST_F(Compose, AnotherPackageFormComposesAgainFromTheStoredValues)
{
    add({.name = "AMOKSICILIN", .brPak = QString("2")});
    open();
    choose("AMOKSICILIN");
    // The stored count 2 is raised to 3.
    press("Command1(0)");
    EXPECT_EQ(text("Text1(4)"), "3");
    // Clicking row 1 of the package-form grid composes again from the drug's stored count 2, not
    // from the 3 in the box, now under the "Bočica" form.
    w->ctl<ui::DataGrid>("DBGrid2")->clickCell(1, 1);
    EXPECT_EQ(text("Text1(4)"), "2");
    EXPECT_EQ(text("Text1(1)"), "Bočica II (duas)");
}

TEST_F(Compose, DrugInformationListsTheGenericNameFamily)
{
    db::Database lista("Lista.mdb");
    // Lista is emptied, so only the four rows below exist: three share the generic name "gen" and
    // one does not.
    lista.exec("DELETE FROM Lista");
    lista.exec("INSERT INTO Lista (Zasticeno_ime_lijeka, Genericko_ime, Indik, Oblik_lijeka, Napomena, "
               "CijenaPakiranja, Sifra_ATK, OznakaDoplate, Dopl) VALUES "
               "('PRVI', 'gen', 'R', 'tbl', '', 10, 'A1', '1', 2.5), "
               "('DRUGI', 'gen', 'RS', 'caps', 'napomena', 12.3, 'A2', '0', 0), "
               "('TRECI', 'gen', '', 'sirup', '', 7, 'A3', '', 0), "
               "('DRUGA SKUPINA', 'ostalo', 'R', 'tbl', '', 1, 'B1', '', 0)");
    add({.name = "PRVI", .sifra = "A1"});
    add({.name = "NEMA GA", .sifra = "Z9"});
    open();
    choose("NEMA GA");
    // A drug missing from Lista brings this message when the information link is pressed, and the
    // panel stays hidden.
    dialogs.message(ui::Answer::Ok, "Lijek nije pronađen u Listi lijekova");
    press("al1");
    EXPECT_FALSE(w->ctl("text5")->isVisible());
    choose("PRVI");
    press("al1");
    ASSERT_TRUE(w->ctl("text5")->isVisible());
    // Only drugs with the chosen drug's generic name are listed. "R" and "RS" both give "(Rp)",
    // and prices have two decimals with a comma and "kn". A co-payment mark of '1' adds "Dopl.="
    // with the amount, '0' adds "Bez d. ", and an empty mark adds nothing.
    EXPECT_EQ(w->ctl<ui::RichTextView>("text5")->text(),
              "\r\nGeneričko ime: gen\r\n"
              "PRVI - tbl -  (Rp)  - C=10,00 kn Dopl.= 2,5\r\n"
              "DRUGI - caps - napomena (Rp)  - C=12,30 kn Bez d. \r\n"
              "TRECI - sirup -  - C=7,00 kn\r\n");
    key(Qt::Key_Escape);  // closes only the panel
    EXPECT_FALSE(w->ctl("text5")->isVisible());
    EXPECT_TRUE(w->isVisible());
}

}  // namespace
}  // namespace prescriptionstest
