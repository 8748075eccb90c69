// The register list driven by its menu items: the selections and their captions,
// finding, opening, deleting and restoring a patient, and the written list.
#include "patients/popis.h"
#include "popispac_fixture.h"
#include "support/statementtrace.h"

#include <QKeyEvent>
#include <functional>
#include <sqlite3.h>

using namespace popispactest;

namespace {

class Selections : public RegisterList {
protected:
    Selections()
    {
        // Only HORVAT, BABIĆ and ČULIĆ are undisputed and live; PERIĆ is undisputed but deleted,
        // and each disputed row carries one status flag.
        horvat = add("HORVAT", "ANA", "1975-03-15", true,
                     "MB = '123456789', BrojOsigOsobe = '10112345678', SifraIspostave = '2', KatOsig = '1',"
                     " Spol = 'M', Grad = 'Zagreb', JMBG = '1503975305001'");
        add("BABIĆ", "ANA", "2001-06-01", true, "SifraIspostave = '1', KatOsig = '2', Spol = 'Ž', Grad = 'Split'");
        add("ČULIĆ", "ANA", "1901-06-01", true, "Spol = 'M', Grad = 'Osijek'");
        add("ANIĆ", "ANA", "1980-01-01", false);
        add("KOVAČ", "ANA", "1980-01-01", false, "Privatni = -1");
        add("LONČAR", "ANA", "1980-01-01", false, "Strani = -1");
        add("MARIĆ", "ANA", "1980-01-01", false, "Ispisan = -1");
        add("NOVAK", "ANA", "1980-01-01", false, "Umro = -1");
        // The doubled apostrophe in the SQL literal stores O'Neil.
        add("OREŠKOVIĆ", "ANA", "1980-01-01", false, "StatusOstalo = 'O''Neil'");
        add("PERIĆ", "ANA", "1975-03-15", true, "Izbrisan = -1");
    }
    qint64 horvat = 0;
};

// "Svi = 9" counts every row but the deleted PERIĆ. By age the oldest comes first (1901, 1975,
// 2001). By branch and by category ČULIĆ, with no value, comes first. By place the rows without a
// city come first, then Osijek, Split and Zagreb.
TEST_F(Selections, EachFixedSelectionShowsItsRowsAndCaption)
{
    const QString p = "Popis pacijenata: ";
    struct Case {
        const char* item;
        QString caption;
        QStringList rows;
    } cases[] = {
        {"svihpac", p + "Svi = 9",
         {"ANIĆ", "BABIĆ", "ČULIĆ", "HORVAT", "KOVAČ", "LONČAR", "MARIĆ", "NOVAK", "OREŠKOVIĆ"}},
        {"abcdob(0)", p + "Neprijeporni - po abecedi = 3", {"BABIĆ", "ČULIĆ", "HORVAT"}},
        {"abcdob(1)", p + "Neprijeporni - po dobi = 3", {"ČULIĆ", "HORVAT", "BABIĆ"}},
        {"abcdob(2)", p + "Neprijeporni - po šifri ispostave = 3", {"ČULIĆ", "BABIĆ", "HORVAT"}},
        {"abcdob(3)", p + "Neprijeporni - po kategoriji osiguranja = 3", {"ČULIĆ", "HORVAT", "BABIĆ"}},
        {"abcdob(4)", p + "Neprijeporni - po spolu = 3", {"ČULIĆ", "HORVAT", "BABIĆ"}},
        {"prijepac", p + "Prijeporni = 1", {"ANIĆ"}},
        {"privpac", p + "Privatni = 1", {"KOVAČ"}},
        {"upkoddrug", p + "Upisani kod drugog stomatologa = 1", {"LONČAR"}},
        {"ispac", p + "Ispisani = 1", {"MARIĆ"}},
        {"umrpac", p + "Umrli = 1", {"NOVAK"}},
        {"poadrmj", p + "Po mjestu (adresi) stanovanja = 9",
         {"ANIĆ", "KOVAČ", "LONČAR", "MARIĆ", "NOVAK", "OREŠKOVIĆ", "ČULIĆ", "BABIĆ", "HORVAT"}},
        {"prikizbrpac", p + "Izbrisani = 1", {"PERIĆ"}},
    };
    // The list at load is that of all patients.
    EXPECT_EQ(caption(), p + "Svi = 9");
    for (const Case& c : cases) {
        SCOPED_TRACE(c.item);
        choose(c.item);
        EXPECT_EQ(caption(), c.caption);
        EXPECT_EQ(shown(), c.rows);
        // After each selection the first row becomes the current one.
        EXPECT_EQ(currentSurname(), c.rows.first());  // the first row is current
        // Every selection keeps the same 74 columns, whatever its condition.
        EXPECT_EQ(w()->DBGrid1()->columnCount(), 74);
    }
    EXPECT_TRUE(dlg.texts().isEmpty());
}

using testsupport::statementsRunBy;

// A list is read in its order from an index that also holds what its condition
// tests: its keys never need a sort of the register, nor a visit to the table rows,
// so the list costs its own length and not the register's. Checked on the
// statements the list really runs, ties broken by key as they are.
TEST_F(Selections, EveryFixedSelectionIsReadInItsOrderFromAnIndexAlone)
{
    // The statements are traced on the list's own database connection, so only what showFixed
    // really runs is explained.
    db::Database& db = w()->Data1()->database();
    // Each fixed selection between the all-patients row and the deleted-patients row is shown in
    // turn by its row number.
    for (int row = patients::allPatientsRow; row <= patients::deletedPatientsRow; ++row) {
        SCOPED_TRACE(patients::fixedSelection(row).title.toStdString());
        int ordered = 0;
        for (const QString& sql : statementsRunBy(db, [&] { w()->showFixed(row); })) {
            if (!sql.contains("Popis") || !sql.contains("ORDER BY")) continue;
            ++ordered;
            QString plan;
            // In each EXPLAIN QUERY PLAN row the last column is the detail text in which the index
            // use and any temporary sort are named.
            for (const auto& r : db.rows("EXPLAIN QUERY PLAN " + sql)) plan += r.back().toString() + u'\n';
            EXPECT_FALSE(plan.contains("TEMP B-TREE FOR ORDER BY")) << sql.toStdString() << '\n' << plan.toStdString();
            // A statement that reads only rowids must be answered from a covering index, without
            // visits to the table.
            if (sql.startsWith("SELECT rowid FROM")) {
                EXPECT_TRUE(plan.contains("COVERING INDEX")) << sql.toStdString() << '\n' << plan.toStdString();
            }
        }
        // Each selection must run at least one ordered statement on Popis, or the check would pass
        // on nothing.
        EXPECT_GT(ordered, 0);
    }
}

TEST_F(Selections, ColumnLayoutAfterEverySelection)
{
    choose("umrpac");
    // The declared widths are in twips and are compared after conversion to pixels.
    const int widths[] = {550, 2200, 1700, 900, 500, 1000, 1350, 1150, 1150, 1150, 700};
    auto* grid = w()->DBGrid1();
    for (int c = 0; c < 11; ++c) EXPECT_EQ(grid->columnWidth(c), ui::twipsToPixels(widths[c])) << c;
    auto alignment = [grid](int c) {
        return grid->gridModel()->data(grid->gridModel()->index(0, c), Qt::TextAlignmentRole).toInt() & Qt::AlignHorizontal_Mask;
    };
    // Only the horizontal part of the alignment is compared; columns 4, 9 and 10 are centred, the
    // others checked are left-aligned.
    for (int c : {4, 9, 10}) EXPECT_EQ(alignment(c), Qt::AlignHCenter) << c;
    for (int c : {0, 1, 5, 11}) EXPECT_EQ(alignment(c), Qt::AlignLeft) << c;
    EXPECT_EQ(grid->gridModel()->headerData(1, Qt::Horizontal, Qt::DisplayRole).toString(), "Prezime");
}

// A long value widens its column while its selection is shown; the next selection
// takes the column back to its own width.
TEST_F(Selections, AColumnWidenedForOneSelectionNarrowsForTheNext)
{
    // A 60-character surname in the private list is wider than the declared 2200 twips.
    add(QString(60, u'Š'), "ANA", "1980-01-01", false, "Privatni = -1");
    auto* grid = w()->DBGrid1();
    const int declared = ui::twipsToPixels(2200);
    choose("privpac");
    // Pending events are processed before each width is read, so the width compared is the one the
    // grid has settled on.
    QCoreApplication::processEvents();
    EXPECT_GT(grid->columnWidth(1), declared);
    choose("umrpac");
    QCoreApplication::processEvents();
    EXPECT_EQ(grid->columnWidth(1), declared);
    choose("privpac");
    QCoreApplication::processEvents();
    EXPECT_GT(grid->columnWidth(1), declared);
}

TEST_F(Selections, BirthDateRangeIncludesBothEnds)
{
    // "75" is read as 1975, and both ends are included: HORVAT was born on the first day and BABIĆ
    // on the last. The caption keeps the answers as typed.
    dlg.input("15.03.75", "Upišite od kojeg datuma rođenja želite prikaz:")
        .input("1.6.2001", "Upišite do kojeg datuma rođenja želite prikaz:");
    choose("abcdob(5)");
    EXPECT_EQ(caption(), "Popis pacijenata: Neprijeporni - rođeni između 15.03.75 i 1.6.2001 = 2");
    EXPECT_EQ(shown(), (QStringList{"HORVAT", "BABIĆ"}));
    EXPECT_EQ(dlg.shown()[0].title, "Početni datum (stariji datum)");
    EXPECT_EQ(dlg.shown()[1].title, "Početni datum (mlađi datum)");

    // A non-date is told; an empty answer ends silently; the list stays.
    dlg.input("31.02.1975").message(ui::Answer::Ok, "Neispravno upisan datum rođenja!");
    choose("abcdob(5)");
    dlg.input("01.01.1900").input("abc").message(ui::Answer::Ok, "Neispravno upisan datum rođenja!");
    choose("abcdob(5)");
    // Cancelling the second prompt shows no message and leaves the earlier list in place.
    dlg.input("01.01.1900").inputCancel();
    choose("abcdob(5)");
    EXPECT_EQ(shown(), (QStringList{"HORVAT", "BABIĆ"}));
}

TEST_F(Selections, YearOfBirthComparesTheWholeYear)
{
    struct Case {
        const char* answer;
        QStringList rows;
    } cases[] = {{"75", {"HORVAT"}}, {"1975", {"HORVAT"}}, {"1901", {"ČULIĆ"}},
                 {"2001", {"BABIĆ"}}, {"01", {"BABIĆ"}},    {"1850", {}}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.answer);
        dlg.input(c.answer, "Upišite godište (u formatu 0000 (npr. 1975 ili 2001)");
        choose("odrgod");
        EXPECT_EQ(shown(), c.rows);
        EXPECT_EQ(caption(), QString("Popis pacijenata: Određeno godište - %1 = %2").arg(c.answer).arg(c.rows.size()));
    }
    // An empty list: " = 0" and no row.
    EXPECT_FALSE(w()->Data1()->hasRow());
    EXPECT_EQ(w()->DBGrid1()->model()->rowCount(), 0);
    // Not a number: nothing happens.
    dlg.input("19x5");
    choose("odrgod");
    dlg.inputCancel();
    choose("odrgod");
    EXPECT_EQ(caption(), "Popis pacijenata: Određeno godište - 1850 = 0");
}

TEST_F(Selections, StatusTextIsMatchedWholeWithAnApostrophe)
{
    // The match ignores case and takes the whole text, and the apostrophe does not break the
    // statement; "o'ne", only a part of it, finds nothing.
    dlg.input("o'neil", "Molim upišite tekst u polju Status ostalo po kojem želite pronaći pacijente!");
    choose("postatost");
    EXPECT_EQ(caption(), "Popis pacijenata: Status: Ostalo = 1");
    EXPECT_EQ(shown(), QStringList{"OREŠKOVIĆ"});
    dlg.input("o'ne");
    choose("postatost");
    EXPECT_EQ(caption(), "Popis pacijenata: Status: Ostalo = 0");
}

TEST_F(Selections, FindWithinTheListShown)
{
    const QString choice = "Molim izaberite podatak po kojem želite tražiti pacijenta!\r\n\r\n"
                           "1  Matični broj\r\n2  Broj osigurane osobe\r\n3  JMBG";
    // In the all-patients list HORVAT stands fourth (ANIĆ, BABIĆ, ČULIĆ, HORVAT), so the grid's
    // row becomes 3.
    dlg.input("1", choice).input("123456789", "Molim upišite MB pacijenta kojeg tražite!");
    choose("pronpac");
    EXPECT_EQ(currentSurname(), "HORVAT");
    EXPECT_EQ(w()->DBGrid1()->row(), 3);
    EXPECT_EQ(dlg.shown()[0].defaultText, "1");
    EXPECT_EQ(dlg.shown()[1].title, "Upišite MB");

    struct Case {
        const char* column;
        const char* value;
        bool found;
    } cases[] = {{"2", "10112345678", true}, {"3", "1503975305001", true}, {"1", "999", false}, {"1", "12'3", false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.value);
        choose("svihpac");  // stands on ANIĆ
        dlg.input(c.column).input(c.value);
        // When nothing is found the message is shown and the current row stays on ANIĆ.
        if (!c.found) dlg.message(ui::Answer::Ok, "Pacijent nije pronađen!");
        choose("pronpac");
        EXPECT_EQ(currentSurname(), c.found ? "HORVAT" : "ANIĆ");
    }
    // A choice other than 1, 2 or 3 is told and nothing is searched.
    dlg.input("4").message(ui::Answer::Ok, "Molim upišite broj 1, 2 ili 3!");
    choose("pronpac");
    // A cancel at either prompt ends the search with no message.
    dlg.inputCancel();
    choose("pronpac");
    dlg.input("2").inputCancel();
    choose("pronpac");
    // Within the list shown only: HORVAT is not among the disputed.
    choose("prijepac");
    dlg.input("1").input("123456789").message(ui::Answer::Ok, "Pacijent nije pronađen!");
    choose("pronpac");
    EXPECT_EQ(currentSurname(), "ANIĆ");
}

TEST_F(Selections, DeleteAndRestoreSwitchToAllPatients)
{
    choose("abcdob(0)");
    // Row 2 of the alphabetical list of the three undisputed patients is HORVAT.
    w()->DBGrid1()->clickCell(2, 1);
    ASSERT_EQ(currentSurname(), "HORVAT");
    dlg.message(ui::Answer::Ok, "Želite li izbrisati pacijenta HORVAT ANA 15.03.1975")
        .message(ui::Answer::Ok, "Pacijent je izbrisan!");
    // After the confirmation Izbrisan is set to -1 and the list switches to all patients, now 8.
    choose("izbrpac(0)");
    EXPECT_EQ(dlg.shown()[0].title, "Potvrda brisanja pacijenta");
    EXPECT_EQ(dlg.shown()[0].buttons, ui::Buttons::OkCancel);
    EXPECT_EQ(caption(), "Popis pacijenata: Svi = 8");
    EXPECT_FALSE(shown().contains("HORVAT"));
    EXPECT_EQ(pelko().scalar("SELECT Izbrisan FROM Popis WHERE ID = ?", {horvat}), db::Value(-1));

    choose("prikizbrpac");
    // The deleted list then holds HORVAT next to PERIĆ.
    EXPECT_EQ(shown(), (QStringList{"HORVAT", "PERIĆ"}));
    dlg.message(ui::Answer::Ok, "Želite li vratiti izbrisanog pacijenta HORVAT ANA 15.03.1975")
        .message(ui::Answer::Ok, "Pacijent je vraćen!");
    // Restoring sets Izbrisan back to 0, and the list again switches to all patients.
    choose("izbrpac(1)");
    EXPECT_EQ(caption(), "Popis pacijenata: Svi = 9");
    EXPECT_TRUE(shown().contains("HORVAT"));
    EXPECT_EQ(pelko().scalar("SELECT Izbrisan FROM Popis WHERE ID = ?", {horvat}), db::Value(0));

    // Cancel changes nothing but still shows all patients.
    choose("umrpac");
    // Cancelling leaves Izbrisan as it was (only PERIĆ stays deleted), yet the list still switches
    // to all patients.
    dlg.message(ui::Answer::Cancel);
    choose("izbrpac(0)");
    EXPECT_EQ(caption(), "Popis pacijenata: Svi = 9");
    EXPECT_EQ(pelko().scalar("SELECT count(*) FROM Popis WHERE Izbrisan <> 0"), db::Value(1));

    // With no row nothing is asked.
    dlg.input("1850");
    // With the empty 1850 list neither delete nor restore asks anything or switches the list.
    choose("odrgod");
    choose("izbrpac(0)");
    choose("izbrpac(1)");
    EXPECT_EQ(caption(), "Popis pacijenata: Određeno godište - 1850 = 0");
}

TEST_F(Selections, PrintWritesTheListShown)
{
    // A NULL MB prints as nothing: BABIĆ's line keeps its separators before 999, and ČULIĆ, with
    // neither number, ends in spaces.
    pelko().exec("UPDATE Popis SET MB = NULL, BrojOsigOsobe = '999' WHERE Prezime = 'BABIĆ'");
    choose("abcdob(0)");
    // Row 1 (ČULIĆ) is made current to show that printing leaves it in place.
    w()->DBGrid1()->clickCell(1, 1);
    choose("ispi");
    EXPECT_EQ(file("Temp.rtx"), QByteArray("Popis pacijenata: Neprijeporni - po abecedi = 3\r\n"
                                           "\r\n"
                                           "1.    BABIĆ ANA  01.06.2001   999\r\n"
                                           "2.    ČULIĆ ANA  01.06.1901   \r\n"
                                           "3.    HORVAT ANA  15.03.1975  123456789 10112345678\r\n"));
    ASSERT_FALSE(launcher.empty());
    EXPECT_EQ(launcher.last().target, "lowriter");
    EXPECT_EQ(launcher.last().args, QStringList{QDir::current().filePath("Temp.rtx")});
    EXPECT_EQ(currentSurname(), "ČULIĆ");  // the grid's row did not move
}

TEST_F(Selections, OpenedFromTheMainWindowOnItsPatient)
{
    auto* main = ui::window<MainStandIn>();
    main->showWindow();
    choose("abcdob(0)");
    // Opening on a patient hides the main window, shows the list and moves to that patient when
    // the list holds them.
    patients::popispac::openOn(horvat, main);
    EXPECT_TRUE(w()->isVisible());
    EXPECT_FALSE(main->isVisible());
    EXPECT_EQ(currentSurname(), "HORVAT");
    EXPECT_EQ(caption(), "Popis pacijenata: Neprijeporni - po abecedi = 3");  // the last selection stays

    // A patient that the list does not hold leaves the row where it was.
    testsupport::chooseMenu(w(), "povr");
    EXPECT_TRUE(main->isVisible());
    EXPECT_FALSE(w()->isVisible());
    // ANIĆ is disputed and so not in the alphabetical list of undisputed patients; the row stays
    // on HORVAT.
    patients::popispac::openOn(pelko().scalar("SELECT ID FROM Popis WHERE Prezime = 'ANIĆ'").toInt(), main);
    EXPECT_EQ(currentSurname(), "HORVAT");

    // Esc and the close button go back to the main window.
    testsupport::pressKey(w(), Qt::Key_Escape);
    EXPECT_TRUE(main->isVisible());
    EXPECT_FALSE(w()->isVisible());
    // With ID 0 the list is shown again, and the close button then returns to the main window.
    patients::popispac::openOn(0, main);
    testsupport::closeButton(w());
    EXPECT_TRUE(main->isVisible());
    EXPECT_FALSE(w()->isVisible());
}

TEST_F(Selections, DoubleClickOpensTheGeneralDataOverTheList)
{
    w()->showWindow();
    choose("abcdob(0)");
    // A double-click on HORVAT's row opens the general data on his ID, while the list stays
    // visible.
    w()->DBGrid1()->doubleClickCell(2, 1);
    auto* data = ui::loadedWindow<patients::popis>();
    ASSERT_NE(data, nullptr);
    EXPECT_TRUE(data->isVisible());
    EXPECT_TRUE(w()->isVisible());
    EXPECT_EQ(data->Data1()->value("ID").toInt(), horvat);
    // The shared state records return code 7 for the chooser.
    EXPECT_EQ(core::state().chooserReturnCode, 7);

    w()->DBGrid1()->clickCell(0, 1);
    // Choosing a patient loads the selected row, BABIĆ, into the general-data window that is
    // already open.
    choose("izabpac");
    EXPECT_EQ(data->Data1()->value("Prezime").toString(), "BABIĆ");
}

}  // namespace

namespace {

TEST(BirthAnswers, TwoDigitYearsNeverLieInTheFuture)
{
    // With today at 15.03.2024, "24" gives 2024 only up to that day: 15.03.24 is today, while
    // 16.03.24 would be in the future and so becomes 1924.
    const QDate today(2024, 3, 15);
    struct DateCase {
        const char* typed;
        QDate expected;
    } dates[] = {{"15.03.30", {1930, 3, 15}}, {"150330", {1930, 3, 15}}, {"15.03.24", {2024, 3, 15}},
                 {"16.03.24", {1924, 3, 16}}, {"15.03.2030", {}},        {"15032030", {}},
                 {"1.6.1901", {1901, 6, 1}},  {"15.13.75", {}}};
    for (const DateCase& c : dates) EXPECT_EQ(patients::birthDateAnswer(c.typed, today), c.expected) << c.typed;
    struct YearCase {
        const char* typed;
        std::optional<int> expected;
    } years[] = {{"24", 2024}, {"25", 1925}, {"5", 2005}, {" 1975 ", 1975}, {"1901", 1901},
                 {"", std::nullopt}, {"19.5", std::nullopt}, {"abc", std::nullopt}};
    for (const YearCase& c : years) EXPECT_EQ(patients::birthYearAnswer(c.typed, today), c.expected) << c.typed;
}

}  // namespace
