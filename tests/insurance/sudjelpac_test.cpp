// The co-payment window: its entry filled from the visit and the register, the
// checks and the stored row, the finds, the corrections in the grid, the deletion
// and the way back.
#include "copayfixture.h"

#include "platform/ui/timer.h"
#include "support/recordinglauncher.h"

#include <QCheckBox>
#include <QLabel>
#include <QPushButton>

namespace copaytest {
namespace {

using testsupport::press;

// ---- activation ----

struct ActivationCase {
    // One activation case; the test puts Prezime in front of the listed register fields.
    const char* name;
    Fields patient;          // empty: no register row
    // The visit date as the visit holds it; only the dd.mm.yy form is taken over, and any other
    // form gives today.
    QString visitDate;
    QStringList expected;    // Text1(0) to Text1(10)
};

TEST_F(CoPaymentTest, ActivationFillsTheEntryFromTheVisitAndTheRegister)
{
    // Today is the fixture clock's day, as the last case's 31.08.17 shows; a card valid until
    // yesterday is dropped, and one valid until today is kept.
    const QString today = "2017-08-31", yesterday = "2017-08-30";
    // The MB box takes a 9-digit MB, takes the JMBG when the MB has 8 digits and no insured-person
    // number is set, and otherwise takes the insured-person number; with no number at all, the
    // convention number goes to Text1(3).
    const std::vector<ActivationCase> cases{
        {"8-digit MB, no insured-person number: the JMBG",
         {{"MB", "12345678"}, {"JMBG", "0101980330012"}},
         "30.08.17",
         {"HORVAT", "IVAN", "0101980330012", "", "", "", "10", "OA001", "30.08.17", "", "12345678903"}},
        {"9-digit MB before the insured-person number",
         {{"MB", "123456789"}, {"BrojOsigOsobe", "10012345678"}, {"JMBG", "0101980330012"}},
         "30.08.17",
         {"HORVAT", "IVAN", "123456789", "", "", "", "10", "OA001", "30.08.17", "", "12345678903"}},
        {"MB of another shape: the insured-person number",
         {{"MB", "12345"}, {"BrojOsigOsobe", "10012345678"}},
         "30.08.17",
         {"HORVAT", "IVAN", "10012345678", "", "", "", "10", "OA001", "30.08.17", "", "12345678903"}},
        {"no number: the convention number",
         {{"BrojKonvencije", "EU-4471"}},
         "30.08.17",
         {"HORVAT", "IVAN", "", "EU-4471", "", "", "10", "OA001", "30.08.17", "", "12345678903"}},
        {"card valid to yesterday is not taken",
         {{"MB", "123456789"}, {"Dopunsko", -1}, {"BrojIskDop", "87654321"}, {"IskDopVrijediDo", yesterday}},
         "30.08.17",
         {"HORVAT", "IVAN", "123456789", "", "", "", "10", "OA001", "30.08.17", "", "12345678903"}},
        {"card valid to today is taken with the national insurer's code",
         {{"MB", "123456789"}, {"Dopunsko", -1}, {"BrojIskDop", "87654321"}, {"IskDopVrijediDo", today}},
         "30.08.17",
         {"HORVAT", "IVAN", "123456789", "", "03580261", "87654321", "10", "OA001", "30.08.17", "",
          "12345678903"}},
        {"card without the supplementary mark is not taken",
         {{"MB", "123456789"}, {"Dopunsko", 0}, {"BrojIskDop", "87654321"}, {"IskDopVrijediDo", today}},
         "30.08.17",
         {"HORVAT", "IVAN", "123456789", "", "", "", "10", "OA001", "30.08.17", "", "12345678903"}},
        {"10-character card: Triglav",
         {{"MB", "123456789"}, {"Dopunsko", -1}, {"BrojIskDop", "T123456789"}, {"IskDopVrijediDo", "31.12.17"}},
         "30.08.17",
         {"HORVAT", "IVAN", "123456789", "", "00253359", "T123456789", "10", "OA001", "30.08.17", "",
          "12345678903"}},
        {"no register row: names and date only", {}, "30.08.17",
         {"HORVAT", "IVAN", "", "", "", "", "", "", "30.08.17", "", "12345678903"}},
        {"visit date not dd.mm.yy: today", {{"MB", "123456789"}}, "1.8.17",
         {"HORVAT", "IVAN", "123456789", "", "", "", "10", "OA001", "31.08.17", "", "12345678903"}},
    };
    // An 8-character card gets insurer code 03580261 and a 10-character one 00253359. Without a
    // register row the amount and the procedure stay empty even though the visit has a procedure,
    // while Text1(10) is filled in every case.
    for (const ActivationCase& c : cases) {
        SCOPED_TRACE(c.name);
        pelko.exec("DELETE FROM Popis");
        Fields fields = c.patient;
        fields.insert(fields.begin(), {"Prezime", "HORVAT"});
        // With no register row the visit points at ID 999, which no row has.
        const qint64 id = c.patient.empty() ? 999 : addPatient(fields);
        // The first slots may be empty: the first code found is the procedure.
        visit(QString::number(id), c.visitDate, {"", "OA001", "OA002"});
        open();
        EXPECT_EQ(boxes(), c.expected);
        // Label2 shows the patient ID the visit points at, even when no row has it.
        EXPECT_EQ(w->ctl<QLabel>("Label2")->text(), QString::number(id));
        // The window is destroyed after each case, so the next open() activates a new one.
        ui::destroyAllWindows();
    }
}

TEST_F(CoPaymentTest, ActivationKeepsTheRequestStateAndAnOibOfAnotherShapeStaysOut)
{
    visit(QString::number(addPatient({{"Prezime", "HORVAT"}, {"MB", "123456789"}})), "30.08.17");
    // The OIB handed over has 10 characters, so Text1(10) stays empty.
    open("1234567890");
    EXPECT_EQ(box(10), "");
    // What the insurers' answers left stays over a return to the window.
    w->ctl<QLabel>("Label3")->setText("Broj police: 123");
    w->ctl<QLabel>("Label4")->setText("17");
    w->ctl<QCheckBox>("Check1")->setChecked(true);
    w->ctl<QPushButton>("Command4")->setEnabled(true);
    type("Text1(2)", "typed");
    // Leaving to main and coming back refills the entry, so the MB box shows the register's MB
    // again over the typed text, while the labels, check box and button keep their state.
    ui::openFrom(w, main);
    ui::openFrom(main, w);
    EXPECT_EQ(box(2), "123456789");
    EXPECT_EQ(w->ctl<QLabel>("Label3")->text(), "Broj police: 123");
    EXPECT_EQ(w->ctl<QLabel>("Label4")->text(), "17");
    EXPECT_TRUE(w->ctl<QCheckBox>("Check1")->isChecked());
    EXPECT_TRUE(w->ctl<QPushButton>("Command4")->isEnabled());
}

// ---- entry ----

struct EntryCase {
    const char* name;
    std::vector<std::pair<QString, QString>> typed;  // boxes typed over the filled entry
    // Answers queued in order for the messages the press is expected to show.
    std::vector<std::pair<ui::Answer, QString>> dialogs;
    // Columns 1 to 13 of the stored row; empty: nothing stored.
    std::vector<db::Value> row;
};

TEST_F(CoPaymentTest, EntryChecksAndTheStoredRow)
{
    const QString authQuestion =
        "Dopunsko Croatie i Unique je potrebno autorizirati!\nŽelite li ipak upisati sudjelovanje bez autorizacije?";
    // Shown for both kinds of date error: a wrong form, and a day that does not exist.
    const QString badDate = "Neispravno upisan datum - mora biti u formatu dd.mm.gg (npr. 31.12.08)!";
    // Marks a column expected null, such as the unused amount column or a code that is not stored.
    const db::Value null;
    // In a stored row the amount the patient pays is column 9 and the amount charged to the
    // insurer column 10: with no card 10.0 lands in column 9, and any accepted card moves it to
    // column 10.
    const std::vector<EntryCase> cases{
        {"as filled: the patient pays",
         {},
         {},
         {7, "2017-08-30", "HORVAT", "IVAN", "123456789", "", "", "", 10.0, null, "OA001", "12345678903", null}},
        {"convention number without MB",
         {{"Text1(2)", ""}, {"Text1(3)", "EU-4471"}},
         {},
         {7, "2017-08-30", "HORVAT", "IVAN", "", "EU-4471", "", "", 10.0, null, "OA001", "12345678903", null}},
        {"neither MB nor convention number",
         {{"Text1(2)", ""}},
         {{ui::Answer::Ok,
           "Molim u polje MB upišite matični broj ili broj osigurane osobe ili JMBG pacijenta - ili upišite broj "
           "konvencije u polju Br. konvenc.!"}},
         {}},
        {"10-character MB", {{"Text1(2)", "1234567890"}}, {{ui::Answer::Ok, "Neispravno upisan MB pacijenta"}}, {}},
        {"date 1.8.17", {{"Text1(8)", "1.8.17"}}, {{ui::Answer::Ok, badDate}}, {}},
        {"date 31.02.17 is no day", {{"Text1(8)", "31.02.17"}}, {{ui::Answer::Ok, badDate}}, {}},
        {"six digits become a date",
         {{"Text1(8)", "310817"}},
         {},
         {7, "2017-08-31", "HORVAT", "IVAN", "123456789", "", "", "", 10.0, null, "OA001", "12345678903", null}},
        {"amount with a decimal comma",
         {{"Text1(6)", "12,50"}},
         {},
         {7, "2017-08-30", "HORVAT", "IVAN", "123456789", "", "", "", 12.5, null, "OA001", "12345678903", null}},
        {"empty amount", {{"Text1(6)", ""}}, {{ui::Answer::Ok, "Neispravno upisan iznos!"}}, {}},
        {"amount not a number", {{"Text1(6)", "deset"}}, {{ui::Answer::Ok, "Neispravno upisan iznos!"}}, {}},
        {"9-character card without a code, Cancel", {{"Text1(5)", "T12345678"}}, {{ui::Answer::Cancel, authQuestion}},
         {}},
        {"9-character card without a code, OK: Triglav, charged to the insurer",
         {{"Text1(5)", "T12345678"}},
         {{ui::Answer::Ok, authQuestion}},
         {7, "2017-08-30", "HORVAT", "IVAN", "123456789", "", "00253359", "T12345678", null, 10.0, "OA001",
          "12345678903", null}},
        {"10-character card leaves the typed code",
         {{"Text1(4)", "01165011"}, {"Text1(5)", "M123456789"}},
         {{ui::Answer::Ok, authQuestion}},
         {7, "2017-08-30", "HORVAT", "IVAN", "123456789", "", "01165011", "M123456789", null, 10.0, "OA001",
          "12345678903", null}},
        {"8-character card: the national insurer, no question",
         {{"Text1(4)", "x"}, {"Text1(5)", "87654321"}},
         {},
         {7, "2017-08-30", "HORVAT", "IVAN", "123456789", "", "03580261", "87654321", null, 10.0, "OA001",
          "12345678903", null}},
        {"19-character card with a 3-character code: Croatia, code stored",
         {{"Text1(5)", "1234567890123456789"}, {"Text1(9)", "A1B"}},
         {},
         {7, "2017-08-30", "HORVAT", "IVAN", "123456789", "", "01808435", "1234567890123456789", null, 10.0,
          "OA001", "12345678903", "A1B"}},
        {"a code of 2 characters is not stored",
         {{"Text1(5)", "1234567890123"}, {"Text1(9)", "A1"}},
         {},
         {7, "2017-08-30", "HORVAT", "IVAN", "123456789", "", "01446452", "1234567890123", null, 10.0, "OA001",
          "12345678903", null}},
    };
    // The patient is forced to ID 7, the first value of every expected row; the check stops the
    // test if the insert did not keep that ID.
    const qint64 id = addPatient({{"ID", 7}, {"Prezime", "HORVAT"}, {"MB", "123456789"}});
    ASSERT_EQ(id, 7);
    visit("7", "30.08.17", {"OA001"});
    // Every case starts from an empty table and a new window, so one press stores at most the
    // single row checked.
    for (const EntryCase& c : cases) {
        SCOPED_TRACE(c.name);
        pelko.exec("DELETE FROM SudjelovanjePacijenata");
        open();
        // Typed boxes overwrite the filled entry: a 9-character card with no code asks first and
        // on OK gets 00253359, a 10-character card keeps the typed code, an 8-character one gets
        // 03580261 without asking, and the Text1(9) code is stored only when it has three
        // characters.
        for (const auto& [control, text] : c.typed) type(control, text);
        for (const auto& [answer, text] : c.dialogs) dialogs.message(answer, text);
        press(w, "Command1");
        // Every queued answer must have been used by a shown message.
        EXPECT_EQ(dialogs.pending(), 0);
        const Rows rows = stored();
        // A refused entry stores nothing and keeps the window shown; a stored one returns to main.
        if (c.row.empty()) {
            EXPECT_TRUE(rows.empty());
            EXPECT_TRUE(w->isVisible());
        } else {
            ASSERT_EQ(rows.size(), 1u);
            // Column 0, the row's key, is left out, so the expectation starts at the patient ID.
            EXPECT_EQ(std::vector<db::Value>(rows[0].begin() + 1, rows[0].end()), c.row);
            EXPECT_FALSE(w->isVisible());
            EXPECT_TRUE(main->isVisible());
        }
        ui::destroyAllWindows();
    }
}

TEST_F(CoPaymentTest, EachEntryAddsARowAndTheGridStandsOnTheLast)
{
    visit(QString::number(addPatient({{"Prezime", "HORVAT"}, {"MB", "123456789"}})), "30.08.17");
    addCoPayment("2017-08-01", "ANIĆ");
    open();
    // One row exists before the entry, so the grid opens on position 0.
    EXPECT_EQ(w->data()->position(), 0);
    // Each press stores a row and leaves the window; showing it again from main allows the next
    // entry.
    press(w, "Command1");
    ui::openFrom(main, w);
    press(w, "Command1");
    EXPECT_EQ(stored().size(), 3u);
    ui::openFrom(main, w);
    // With three rows, reopening stands on the last one, at position 2, and the grid's row
    // follows.
    EXPECT_EQ(w->data()->position(), 2);
    EXPECT_EQ(w->grid()->row(), 2);
}

TEST_F(CoPaymentTest, TheGridFollowsTheNumbersOfTheRowsHoweverTheTableIsDeclared)
{
    visit(QString::number(addPatient({{"Prezime", "HORVAT"}, {"MB", "123456789"}})), "30.08.17");
    // As declared, the number is the row's own key.
    for (const char* surname : {"ANIĆ", "BABIĆ", "CVITAN"}) addCoPayment("2017-08-01", QString::fromUtf8(surname));
    open();
    // Opening stands on the highest ID, 3 of the three rows.
    EXPECT_EQ(currentId(), 3);
    ASSERT_TRUE(w->data()->moveFirst());
    EXPECT_EQ(currentId(), 1);
    ui::unload(w);

    // A table whose numbers are a column of their own, stored out of their order.
    const QString declared = pelko.scalar("SELECT sql FROM sqlite_master WHERE name = 'SudjelovanjePacijenata'").toString();
    QString plain = declared;
    // Removing the key declaration makes ID an ordinary column; the check below stops the test if
    // the text did not match.
    plain.replace("\"ID\" INTEGER PRIMARY KEY AUTOINCREMENT", "\"ID\" INTEGER");
    ASSERT_NE(plain, declared);
    pelko.exec("DROP TABLE SudjelovanjePacijenata");
    pelko.exec(plain);
    // The rows are inserted as 20, 5, 12; the expectations show the grid ordered by ID as 5, 12,
    // 20 and opening on 20.
    for (int id : {20, 5, 12})
        pelko.exec("INSERT INTO SudjelovanjePacijenata (ID, IDPac, Datum, Prezime) VALUES (?, 7, '2017-08-01', 'X')", {id});
    open();
    EXPECT_EQ(currentId(), 20);
    ASSERT_TRUE(w->data()->moveFirst());
    EXPECT_EQ(currentId(), 5);
    ASSERT_TRUE(w->data()->moveNext());
    EXPECT_EQ(currentId(), 12);
}

// ---- the month box and the finds ----

TEST_F(CoPaymentTest, MonthBoxProposesTheMonthOf25DaysAgo)
{
    // 25 days before 2017-06-25 is 2017-05-31, giving 05/2017; one day later it is 2017-06-01,
    // giving 06/2017; from 2018-01-10 it reaches 2017-12-16, which is in the previous year.
    const std::vector<std::pair<QDate, QString>> cases{{QDate(2017, 6, 25), "05/2017"},
                                                       {QDate(2017, 6, 26), "06/2017"},
                                                       {QDate(2018, 1, 10), "12/2017"}};
    for (const auto& [day, shown] : cases) {
        pclock::set(QDateTime(day, QTime(8, 0)));
        // Unloading makes the next ui::window call create a new window, which reads the clock
        // anew.
        ui::unload<insurance::sudjelpac>();
        EXPECT_EQ(ui::window<insurance::sudjelpac>()->ctl<QLineEdit>("Text2(0)")->text(), shown);
    }
}

// One April row, four May rows (may[0] and may[2] with MB 111111111, may[1] and may[3] with card
// T1) and two June rows, in ID order, with the month box set to 05/2017.
class CoPaymentFinds : public CoPaymentTest {
protected:
    CoPaymentFinds()
    {
        visit("", "30.08.17");
        addCoPayment("2017-04-28", "A");
        may = {addCoPayment("2017-05-02", "M1", "111111111"), addCoPayment("2017-05-03", "M2", "222222222", "T1"),
               addCoPayment("2017-05-03", "M3", "111111111"), addCoPayment("2017-05-20", "M4", "333333333", "T1")};
        addCoPayment("2017-06-01", "J1", "111111111");
        last = addCoPayment("2017-06-02", "J2");
        open();
        type("Text2(0)", "05/2017");
    }
    std::vector<qint64> may;
    // Key of the newest row, where opening puts the grid.
    qint64 last = 0;
};

TEST_F(CoPaymentFinds, RecordNumberWithinTheMonth)
{
    // Record n is the n-th row from the month's lowest ID: 1 is may[0] and 4 is may[3]; 5 and 6
    // run past May into June's two rows in ID order.
    const std::vector<std::pair<QString, qint64>> cases{{"1", may[0]}, {"3", may[2]}, {"4", may[3]},
                                                        // past the month: on in ID order
                                                        {"5", last - 1}, {"6", last}};
    for (const auto& [record, id] : cases) {
        SCOPED_TRACE(qPrintable(record));
        type("Text2(1)", record);
        press(w, "Command2");
        EXPECT_EQ(currentId(), id);
        // After each find the grid's row must follow the data position.
        EXPECT_EQ(w->grid()->row(), w->data()->position());
    }
    // Past the register's end, by one row or by many: the grid stays where it stood.
    for (const QString record : {"7", "40"}) {
        type("Text2(1)", "3");
        press(w, "Command2");
        type("Text2(1)", record);
        press(w, "Command2");
        EXPECT_EQ(currentId(), may[2]);
        EXPECT_EQ(w->grid()->row(), w->data()->position());
    }
    // A month without rows: the last row, without a message.
    type("Text2(0)", "03/2017");
    type("Text2(1)", "1");
    press(w, "Command2");
    EXPECT_EQ(currentId(), last);
}

// The month's first row is its lowest number, whatever the form of its date: a
// date written with a time, on the month's first or last day, belongs to the month;
// one on the next month's first day does not.
TEST_F(CoPaymentFinds, TheMonthBeginsAtItsLowestNumberWhateverTheDatesForm)
{
    // Key of the April row, the lowest in the table.
    const qint64 april = pelko.scalar("SELECT min(ID) FROM SudjelovanjePacijenata").toInt();
    // Only that row's date is rewritten: any form within May, with or without a time, makes it
    // May's first row; a date in April or on 1 June leaves may[0] first.
    const std::vector<std::pair<QString, qint64>> cases{
        {"2017-05-31 23:59:00", april}, {"2017-05-01 00:00:00", april}, {"2017-05-15", april},
        {"2017-05-01", april},          {"2017-06-01", may[0]},           {"2017-04-30 23:59:59", may[0]},
        {"2017-06-01 00:00:00", may[0]},
    };
    for (const auto& [date, id] : cases) {
        SCOPED_TRACE(qPrintable(date));
        pelko.exec("UPDATE SudjelovanjePacijenata SET Datum = ? WHERE ID = ?", {date, april});
        // The data is read anew, so the grid sees the changed date.
        w->data()->refresh();
        type("Text2(1)", "1");
        press(w, "Command2");
        EXPECT_EQ(currentId(), id);
        // The find is checked against a plain range query on the dates as well.
        EXPECT_EQ(currentId(), pelko.scalar("SELECT min(ID) FROM SudjelovanjePacijenata WHERE Datum >= '2017-05-01' "
                                            "AND Datum < '2017-06-01'")
                                   .toInt());
    }
}

TEST_F(CoPaymentFinds, RecordFindRefusesABadMonthOrNumber)
{
    // A month not of the form 00/0000, or a record number that is empty or not a number, shows its
    // message.
    const std::vector<std::tuple<QString, QString, QString>> cases{
        {"5/2017", "1", "Neispravno upisan mjesec/godina (mora biti u formatu 00/0000)"},
        {"05/20a7", "1", "Neispravno upisan mjesec/godina (mora biti u formatu 00/0000)"},
        {"05/2017", "", "Neispravno upisan broj sloga!"},
        {"05/2017", "tri", "Neispravno upisan broj sloga!"},
    };
    for (const auto& [month, record, message] : cases) {
        type("Text2(0)", month);
        type("Text2(1)", record);
        dialogs.message(ui::Answer::Ok, message);
        press(w, "Command2");
        // Each refusal leaves the grid on the newest row, where opening put it.
        EXPECT_EQ(currentId(), last);
    }
}

TEST_F(CoPaymentFinds, WrongNumberLinksFindTheMonthsLastMatch)
{
    const QString mbPrompt = "Želite li pronaći MB ili br. osig. osobe ili JMBG u 05/2017 mjesecu, molim upišite MB, "
                             "ili br. osig. osobe ili JMBG s liste pogrešaka i kliknite na OK";
    // 111111111 is in may[0], may[2] and June's J1; the find keeps to May and lands on the later
    // May row.
    dialogs.input("111111111", mbPrompt);
    press(w, "k2(0)");
    EXPECT_EQ(currentId(), may[2]);
    EXPECT_EQ(dialogs.shown().back().title, "Pronalaženje pogrešnog MB ili br. osig. os. ili JMBG-a");

    dialogs.input("T1", "Želite li pronaći broj dopunskog osig. u 05/2017 mjesecu, molim upišite br. dop. osig s "
                        "liste pogrešaka i kliknite na OK");
    // T1 is in may[1] and may[3]; the find lands on may[3], the later of them.
    press(w, "k2(1)");
    EXPECT_EQ(currentId(), may[3]);
    EXPECT_EQ(dialogs.shown().back().title, "Pronalaženje pogrešnog broja dopunskog osiguranja");

    // Cancel does nothing.
    dialogs.inputCancel();
    press(w, "k2(0)");
    EXPECT_EQ(currentId(), may[3]);

    // Not found, also for a number that would break a pasted criterion.
    for (const QString& typed : {QString("999999999"), QString("12'3"), QString("' OR ''='")}) {
        SCOPED_TRACE(qPrintable(typed));
        // A failed find shows its message and moves to the newest row, even though moveFirst had
        // put the grid on the first.
        w->data()->moveFirst();
        dialogs.input(typed).message(ui::Answer::Ok, "Podatak nije pronađen");
        press(w, "k2(0)");
        EXPECT_EQ(currentId(), last);
    }
    // A month box that is no month finds nothing.
    type("Text2(0)", "xx");
    // With xx in the month box the find shows the not-found message.
    dialogs.input("111111111").message(ui::Answer::Ok, "Podatak nije pronađen");
    press(w, "k2(0)");
}

// ---- deleting, correcting, help, back ----

TEST_F(CoPaymentTest, DeleteAsksWithTheRowAsShownAndCancelKeepsIt)
{
    visit("", "30.08.17");
    const qint64 first = addCoPayment("2017-05-02", "MARIĆ");
    const qint64 second = addCoPayment("2017-05-03", "ANIĆ");
    open();
    w->data()->moveFirst();
    // The question is built from the current row's name and date, with the date written as
    // 02.05.2017.
    const QString question = "Želite li izbrisati sudjelovanje za pacijenta ANA MARIĆ od 02.05.2017?";
    dialogs.message(ui::Answer::Cancel, question);
    // Cancel keeps both rows; the dialog has its own title and OK and Cancel buttons.
    press(w, "KELink");
    EXPECT_EQ(stored().size(), 2u);
    EXPECT_EQ(dialogs.shown().back().title, "Potvrda brisanja sudjelovanja");
    EXPECT_EQ(dialogs.shown().back().buttons, ui::Buttons::OkCancel);

    dialogs.message(ui::Answer::Ok, question);
    press(w, "KELink");
    const Rows rows = stored();
    ASSERT_EQ(rows.size(), 1u);
    EXPECT_EQ(rows[0][0].toInt(), second);
    EXPECT_NE(first, second);
    // After the deletion the grid stands on the remaining row.
    EXPECT_EQ(currentId(), second);

    // The last row goes too; then there is nothing to delete and nothing is asked.
    dialogs.message(ui::Answer::Ok);
    press(w, "KELink");
    EXPECT_TRUE(stored().empty());
    press(w, "KELink");
}

TEST_F(CoPaymentTest, GridEditsAreReadTheCroatianWayAndKeyColumnsAreLocked)
{
    visit("", "30.08.17");
    const qint64 id = addCoPayment("2017-05-02", "MARIĆ");
    open();
    ui::DataGrid* g = w->grid();
    QAbstractItemModel* m = g->model();
    // Column 9 holds the amount 10, while the model shows it as 10,00, with a decimal comma and
    // two places.
    EXPECT_EQ(g->text(0, 9), "10");
    EXPECT_EQ(m->data(m->index(0, 9), Qt::DisplayRole).toString(), "10,00");
    // Columns 0 and 1 are locked, and columns 2 to 13 can be edited.
    EXPECT_FALSE(m->flags(m->index(0, 0)) & Qt::ItemIsEditable);
    EXPECT_FALSE(m->flags(m->index(0, 1)) & Qt::ItemIsEditable);
    for (int c = 2; c < 14; ++c) EXPECT_TRUE(m->flags(m->index(0, c)) & Qt::ItemIsEditable) << c;

    g->clickCell(0, 9);
    // 12,50 is read with a decimal comma and is expected to be stored as 12.5.
    ASSERT_TRUE(m->setData(m->index(0, 9), "12,50", Qt::EditRole));
    ASSERT_TRUE(m->setData(m->index(0, 3), "MARKIĆ", Qt::EditRole));
    // Back writes the pending edit.
    testsupport::chooseMenu(w, "povr");
    EXPECT_EQ(pelko.scalar("SELECT Iznos FROM SudjelovanjePacijenata WHERE ID = ?", {id}).toDouble(), 12.5);
    EXPECT_EQ(pelko.scalar("SELECT Prezime FROM SudjelovanjePacijenata WHERE ID = ?", {id}).toString(), "MARKIĆ");
}

TEST_F(CoPaymentTest, BackStopsTwoPollsKeepsTheCancellationPollAndShowsTheMainWindow)
{
    visit("", "30.08.17");
    open();
    // All three timers tick every 7 seconds and are stopped when the window opens; the test starts
    // them to see which ones leaving stops.
    for (const char* t : {"Timer1", "Timer2", "Timer3"}) {
        auto* timer = w->findChild<ui::Timer*>(t);
        ASSERT_NE(timer, nullptr);
        EXPECT_EQ(timer->interval(), 7000);
        EXPECT_FALSE(timer->isEnabled());
        timer->setEnabled(true);
    }
    w->ctl<QLabel>("Label3")->setText("Broj police: 123");
    w->ctl<QCheckBox>("Check1")->setChecked(true);
    w->ctl<QPushButton>("Command4")->setEnabled(true);
    // Escape leaves: Timer1 and Timer2 stop, Timer3 keeps running, the answer label, the check box
    // and the button are cleared, and no KovraReceive window is loaded.
    testsupport::pressKey(w, Qt::Key_Escape);
    EXPECT_FALSE(w->findChild<ui::Timer*>("Timer1")->isEnabled());
    EXPECT_FALSE(w->findChild<ui::Timer*>("Timer2")->isEnabled());
    EXPECT_TRUE(w->findChild<ui::Timer*>("Timer3")->isEnabled());
    EXPECT_EQ(w->ctl<QLabel>("Label3")->text(), "");
    EXPECT_FALSE(w->ctl<QCheckBox>("Check1")->isChecked());
    EXPECT_FALSE(w->ctl<QPushButton>("Command4")->isEnabled());
    EXPECT_FALSE(w->isVisible());
    EXPECT_TRUE(main->isVisible());
    EXPECT_EQ(ui::loadedWindow("KovraReceive"), nullptr);

    // The close button is the way back too.
    ui::openFrom(main, w);
    testsupport::closeButton(w);
    EXPECT_FALSE(w->isVisible());
    EXPECT_TRUE(main->isVisible());
}

TEST_F(CoPaymentTest, HelpOpensTheInstructionsWhenThereAreAny)
{
    testsupport::RecordingLauncher launcher;
    visit("", "30.08.17");
    open();
    // Without the instructions file in the program folder nothing is launched.
    press(w, "KELink2");
    EXPECT_TRUE(launcher.calls().empty());
    // Once the PDF exists, the press opens it as a document by its full path in the folder.
    folder.write("Uputesudjelovanje.pdf", "%PDF-1.4");
    press(w, "KELink2");
    ASSERT_EQ(launcher.calls().size(), 1u);
    EXPECT_EQ(launcher.last().kind, testsupport::RecordingLauncher::Kind::Document);
    EXPECT_EQ(launcher.last().target, folder.file("Uputesudjelovanje.pdf"));
}

}  // namespace
}  // namespace copaytest

namespace copaytest {
namespace {

TEST_F(CoPaymentTest, TheMainWindowsLinkSavesTheVisitAndOpensTheWindow)
{
    // The register row carries an OIB, which fills Text1(10).
    const qint64 id = addPatient({{"Prezime", "HORVAT"}, {"MB", "123456789"}, {"OIB", "12345678903"}});
    visit(QString::number(id), "30.08.17", {"OA001"});
    // Birth date written into visit 1's fields.
    reception::writeVisitFields(pelko, 1, {{"DatRodj", "04.05.1980"}});
    main = ui::window<reception::prijem>();
    main->showWindow();
    // Bookmark 1 puts the main window on visit 1.
    ASSERT_TRUE(main->data()->setBookmark(1));
    auto* link = main->ctl("al2(20)");
    // The link must be visible for the press to reach it.
    ASSERT_TRUE(link->isVisibleTo(main));
    testsupport::typeInto(main, "Text6", "K02");  // an edit of the visit not saved yet
    // Pressing the link saves the pending Dg edit into visit 1 first, then hides main and shows
    // the co-payment window filled from that visit.
    press(main, "al2(20)");
    w = ui::loadedWindow<insurance::sudjelpac>();
    ASSERT_NE(w, nullptr);
    EXPECT_TRUE(w->isVisible());
    EXPECT_FALSE(main->isVisible());
    EXPECT_EQ(pelko.scalar("SELECT Dg FROM Pelko WHERE Br = 1").toString(), "K02");
    EXPECT_EQ(boxes(), (QStringList{"HORVAT", "IVAN", "123456789", "", "", "", "10", "OA001", "30.08.17", "",
                                    "12345678903"}));
    // Going back from the co-payment window shows main again.
    testsupport::chooseMenu(w, "povr");
    EXPECT_TRUE(main->isVisible());
}

}  // namespace
}  // namespace copaytest
