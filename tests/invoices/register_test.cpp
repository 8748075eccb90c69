// The invoice register: the table as the positional readers need it, the one
// number sequence per year, renumbering and deletion through the window.
#include "invoicefixture.h"
#include "invoices/invoicecolumns.h"
#include "invoices/invoiceregister.h"

namespace invoicestest {
namespace {

using invoices::InvoiceKind;
using testsupport::chooseMenu;
using testsupport::press;

// This test needs no window: ProgramFolder gives a fresh folder, and Pelko.mdb opens as the
// database of a new practice.
TEST(InvoiceRegisterTable, PositionsAndThePriceListOfANewPractice)
{
    testsupport::ProgramFolder folder;
    db::Database pelko("Pelko.mdb");
    const auto cols = pelko.columns("ProtSkupRacuni");
    // The column count must equal inv::count, because readers index rows by position using the inv
    // constants.
    ASSERT_EQ(int(cols.size()), invoices::inv::count);
    const struct {
        int pos;
        const char* name;
    } named[] = {{0, "ID"},          {1, "Broj"},          {2, "Pacijent"},        {17, "VrBodaDr"},
                 {18, "VrBodaTehn"}, {19, "Donator"},      {20, "DDK"},            {21, "IznosUkupno"},
                 {27, "Ispis"},      {29, "God"},          {30, "PredbrojRac"},    {31, "IdSloga"},
                 {34, "BrojOsobnogR"}, {41, "SifraSudjelovanja"}, {52, "SifOslSudj"}, {74, "BrojPotvrde14"}};
    for (const auto& n : named)
        EXPECT_EQ(cols[n.pos].name, n.name) << n.pos;
    EXPECT_EQ(pelko.columns("ProtSkupRacuni3").size(), 8u);
    // A new invoice reads its yes/no columns as No and its participation code as empty.
    pelko.exec("INSERT INTO ProtSkupRacuni (Broj, God) VALUES (1, 2017)");
    const auto row = pelko.rows("SELECT Ispis, Donator, DDK, SifraSudjelovanja FROM ProtSkupRacuni").at(0);
    EXPECT_EQ(row[0].toInt(), 0);
    EXPECT_EQ(row[1].toInt(), 0);
    EXPECT_TRUE(row[3].isNull() || row[3].toString().isEmpty());

    // The demo price list.
    EXPECT_EQ(pelko.scalar("SELECT count(*) FROM ProtRadDTPN WHERE DTP = 'DM613'").toInt(), 2);
    for (const char* code : {"DM609", "DM610", "DM611", "DM612", "DM614", "DM615", "DM616"})
        EXPECT_EQ(pelko.scalar("SELECT count(*) FROM ProtRadDTPN WHERE DTP = ?", {code}).toInt(), 1) << code;
    EXPECT_EQ(pelko.scalar("SELECT CijenaDL022 FROM ProtRadDTPN WHERE DTP = 'DM713'").toDouble(), 1.0);
    EXPECT_EQ(pelko.scalar("SELECT CijenaDL022 FROM ProtRadDTPN WHERE DTP = 'DM714'").toDouble(), 1.0);
    EXPECT_GT(pelko.scalar("SELECT CijenaDL022 FROM ProtRadDTPN WHERE DTP = 'DM615'").toDouble(), 1.0);
    EXPECT_EQ(pelko.scalar("SELECT Rezerva5 FROM ProtRadDTPN WHERE DTP = 'DM615'").toString(), "DL021");
}

// The two numbers are how many leading characters each caller compares. With 10, "SKUPNI X" fails
// against "SKUPNI DTP"; with 7 it matches "SKUPNI ". With 4, "OS.RKOVAČ" is personal, but with 5
// "OS.RK" differs from "OS.R:". Lower case never matches.
TEST(InvoiceKinds, EachCallerTestsItsOwnBeginning)
{
    const struct {
        const char* patient;
        int group, personal;
        InvoiceKind kind;
    } cases[] = {
        {"SKUPNI DTP 022017", 10, 4, InvoiceKind::Group},  {"SKUPNI X", 10, 4, InvoiceKind::Prosthetic},
        {"SKUPNI X", 7, 5, InvoiceKind::Group},            {"OS.R: KOVAČ ANA", 10, 4, InvoiceKind::Personal},
        {"OS.RKOVAČ", 10, 4, InvoiceKind::Personal},       {"OS.RKOVAČ", 7, 5, InvoiceKind::Prosthetic},
        {"HORVAT IVO", 10, 4, InvoiceKind::Prosthetic},    {"", 10, 4, InvoiceKind::Prosthetic},
        {"skupni dtp 1", 10, 4, InvoiceKind::Prosthetic},
    };
    for (const auto& c : cases)
        EXPECT_EQ(invoices::invoiceKind(c.patient, c.group, c.personal), c.kind) << c.patient << c.group;
}

TEST(InvoiceNumbering, OneSequencePerYearForEveryKind)
{
    testsupport::ProgramFolder folder;
    db::Database pelko("Pelko.mdb");
    // addNumberedInvoice takes the number after the year's largest, over every kind, and passes it
    // to the callback, which builds the column values.
    const auto add = [&](int year, const QString& patient) {
        return invoices::addNumberedInvoice(pelko, year, [&](int n) {
            return invoices::ColumnValues{{invoices::inv::Pacijent, patient},
                                          {invoices::inv::BrojOsobnogR, QString::number(n) + "/1/2/17"}};
        });
    };
    EXPECT_EQ(add(2017, "HORVAT IVO").number, 1);
    EXPECT_EQ(add(2017, "OS.R: KOVAČ ANA").number, 2);
    // 2016 has its own sequence, so it starts again at 1 while 2017 continues with 3.
    EXPECT_EQ(add(2016, "BABIĆ IVA").number, 1);
    const invoices::NewInvoice group = add(2017, "SKUPNI DTP 022017");
    EXPECT_EQ(group.number, 3);
    // "3/1/2/17" shows that the callback received the drawn number 3.
    EXPECT_EQ(pelko.scalar("SELECT BrojOsobnogR FROM ProtSkupRacuni WHERE ID = ?", {group.id}).toString(), "3/1/2/17");
    EXPECT_EQ(pelko.scalar("SELECT God FROM ProtSkupRacuni WHERE ID = ?", {group.id}).toInt(), 2017);
    // A gap stays a gap; the number after the largest is drawn.
    pelko.exec("UPDATE ProtSkupRacuni SET Broj = 40 WHERE ID = ?", {group.id});
    EXPECT_EQ(add(2017, "MARIĆ MARKO").number, 41);
}

class RenumberTest : public InvoiceWindowTest {
protected:
    void SetUp() override
    {
        prosthetic = invoice(2017, 1, "HORVAT IVO");
        personal = invoice(2017, 2, "OS.R: KOVAČ ANA");
        open();
    }
    // Runs the renumbering of that invoice with the answers given (number and
    // year; an empty text is Cancel; no year asked when null).
    void renumber(qint64 id, const QString& number, const std::optional<QString>& year,
                  const char* message = nullptr)
    {
        // findFirst finds the row and clickCell makes it current through the grid, as a user
        // would. The answers are queued in asking order: the question, the number, then the year
        // and a closing message if given.
        ASSERT_TRUE(w->Data1->findFirst("ID = ?", {id}));
        w->DBGrid1->clickCell(w->Data1->position(), 1);
        dialogs.message(ui::Answer::Ok);
        dialogs.input(number, "Upišite novi broj (bez predbroja)!");
        if (year)
            dialogs.input(*year, "Upišite poslovnu godinu!");
        if (message)
            dialogs.message(ui::Answer::Ok, message);
        chooseMenu(w, "prombrac");
    }
    std::pair<int, int> numberOf(qint64 id)
    {
        // numberOf reads straight from the database, so the checks do not depend on what the
        // window shows.
        const auto r = pelko.rows("SELECT Broj, God FROM ProtSkupRacuni WHERE ID = ?", {id}).at(0);
        return {int(r[0].toInt()), int(r[1].toInt())};
    }
    qint64 prosthetic = 0, personal = 0;
};

TEST_F(RenumberTest, TheQuestionsAndANewNumberAndYear)
{
    renumber(personal, "15", QString("2016"));
    ASSERT_GE(dialogs.shown().size(), 3u);
    EXPECT_EQ(dialogs.shown()[0].text, "Želite li promjeniti broj računu br. 2 iz 2017. godine?");
    EXPECT_EQ(dialogs.shown()[0].title, "Promjena broja računu");
    EXPECT_EQ(dialogs.shown()[1].title, "Novi broj računa!");
    EXPECT_EQ(dialogs.shown()[1].defaultText, "");
    EXPECT_EQ(dialogs.shown()[2].title, "Poslovna godina računa!");
    // The number prompt starts empty and the year prompt starts with the invoice's year, 2017.
    EXPECT_EQ(dialogs.shown()[2].defaultText, "2017");
    EXPECT_EQ(numberOf(personal), std::make_pair(15, 2016));
    // A personal invoice's number text follows; the list stands on the invoice.
    EXPECT_EQ(pelko.scalar("SELECT BrojOsobnogR FROM ProtSkupRacuni WHERE ID = ?", {personal}).toString(),
              "15/1/2/16");
    EXPECT_EQ(currentId(), personal);
    // Once its year is 2016, the personal invoice sorts first, at position 0.
    EXPECT_EQ(w->Data1->position(), 0);

    // A prosthetic invoice keeps its number text until it is printed again.
    renumber(prosthetic, "9", QString("2018"));
    EXPECT_EQ(numberOf(prosthetic), std::make_pair(9, 2018));
    EXPECT_EQ(pelko.scalar("SELECT BrojOsobnogR FROM ProtSkupRacuni WHERE ID = ?", {prosthetic}).toString(),
              "1/1/2/17");
}

TEST_F(RenumberTest, ATakenNumberIsRefusedAndTheListStandsOnItsInvoice)
{
    const char* refused = "Postupak se odbija jer već postoji račun broj 1 iz 2017. godine!";
    // Number 1 of 2017 is taken by the prosthetic invoice, so the change is refused and the list
    // moves to that invoice.
    renumber(personal, "1", QString("2017"), refused);  // the prosthetic invoice's number
    EXPECT_EQ(numberOf(personal), std::make_pair(2, 2017));
    EXPECT_EQ(currentId(), prosthetic);

    // A change to the invoice's own number is refused as well, because that number is found
    // already taken.
    renumber(prosthetic, "1", QString("2017"), refused);  // its own number
    EXPECT_EQ(numberOf(prosthetic), std::make_pair(1, 2017));
}

TEST_F(RenumberTest, YearsNumbersAndCancelledPrompts)
{
    const struct {
        const char* number;
        std::optional<QString> year;
        const char* message;  // nullptr: renumbered
        int expectYear;
    } cases[] = {
        {"5", QString("2007"), "Neispravno upisana godina!", 0},
        {"5", QString("2008"), nullptr, 2008},
        {"6", QString("2018"), nullptr, 2018},
        {"7", QString("2019"), "Neispravno upisana godina!", 0},
        {"8", QString("17"), "Neispravno upisana godina!", 0},
        {"0", std::nullopt, "Neispravno upisan broj računa!", 0},
        {"-3", std::nullopt, "Neispravno upisan broj računa!", 0},
        {"1.5", std::nullopt, "Neispravno upisan broj računa!", 0},
        {"abc", std::nullopt, "Neispravno upisan broj računa!", 0},
        {"", std::nullopt, nullptr, 0},      // Cancel at the number
        {"9", QString(""), nullptr, 0},      // Cancel at the year
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.number) + " " + (c.year ? c.year->toStdString() : "-"));
        const auto before = numberOf(prosthetic);
        const int shownBefore = int(dialogs.messages().size());
        renumber(prosthetic, c.number, c.year, c.message);
        // messages() counts only message boxes, not inputs: each run adds the question, plus one
        // more when an error is shown.
        EXPECT_EQ(dialogs.messages().size(), shownBefore + (c.message ? 2 : 1));
        if (c.expectYear)
            EXPECT_EQ(numberOf(prosthetic), std::make_pair(QString(c.number).toInt(), c.expectYear));
        else
            EXPECT_EQ(numberOf(prosthetic), before);
    }
    // Cancel at the question changes nothing either.
    w->DBGrid1->clickCell(0, 1);
    // Column 0 of Data1 is the ID, which is read to find the invoice a Cancel must leave alone.
    const auto before = numberOf(w->Data1->value(0).toInt());
    dialogs.message(ui::Answer::Cancel);
    chooseMenu(w, "prombrac");
    EXPECT_EQ(numberOf(w->Data1->value(0).toInt()), before);
}

class DeleteTest : public InvoiceWindowTest {
protected:
    // Clicks the row, queues the answer (and the expected question text when one is given) and
    // presses the delete link.
    void removeAt(int row, ui::Answer answer, const QString& question = {})
    {
        w->DBGrid1->clickCell(row, 1);
        dialogs.message(answer, question);
        press(w, "al3(0)");
    }
};

TEST_F(DeleteTest, EachKindTakesItsOwnItemsWithItAndTheGroupInvoiceStays)
{
    const qint64 group = invoice(2017, 1, "SKUPNI DTP 012017");
    const qint64 personal = invoice(2017, 2, "OS.R: KOVAČ ANA");
    const qint64 prosthetic = invoice(2017, 3, "HORVAT IVO");
    personalItem(personal, "DM001");
    // Prosthetic items sit in ProtSkupRacuni2 and personal ones in ProtSkupRacuni3. Deleting an
    // invoice clears only the table of its own kind, so rows in the other table stay.
    prostheticItem(personal, "DM609");  // a stray row of the other table stays
    prostheticItem(prosthetic, "DM609");
    prostheticItem(prosthetic, "DM610");
    personalItem(prosthetic, "DM002");
    open();

    // A group invoice gets an Ok-only box and is not deleted.
    removeAt(0, ui::Answer::Ok, "Skupni račun se ne briše na ovaj način!");
    EXPECT_EQ(count("SELECT count(*) FROM ProtSkupRacuni WHERE ID = ?", {group}), 1);
    EXPECT_EQ(dialogs.shown().back().buttons, ui::Buttons::Ok);

    removeAt(1, ui::Answer::Cancel, "Želite li izbrisati osobni račun broj 2 za pacijenta KOVAČ ANA?");
    EXPECT_EQ(dialogs.shown().back().title, "Potvrda brisanja računa");
    EXPECT_EQ(count("SELECT count(*) FROM ProtSkupRacuni3 WHERE IDRac = ?", {personal}), 1);
    removeAt(1, ui::Answer::Ok);
    EXPECT_EQ(count("SELECT count(*) FROM ProtSkupRacuni WHERE ID = ?", {personal}), 0);
    EXPECT_EQ(count("SELECT count(*) FROM ProtSkupRacuni3 WHERE IDRac = ?", {personal}), 0);
    EXPECT_EQ(count("SELECT count(*) FROM ProtSkupRacuni2 WHERE IDRac = ?", {personal}), 1);
    EXPECT_EQ(currentId(), prosthetic);  // the last row

    // After the personal invoice is gone, the prosthetic invoice is row 1.
    removeAt(1, ui::Answer::Ok, "Želite li izbrisati račun broj 3 za pacijenta HORVAT IVO?");
    EXPECT_EQ(count("SELECT count(*) FROM ProtSkupRacuni2 WHERE IDRac = ?", {prosthetic}), 0);
    EXPECT_EQ(count("SELECT count(*) FROM ProtSkupRacuni3 WHERE IDRac = ?", {prosthetic}), 1);
    EXPECT_EQ(w->Data1->rowCount(), 1);
    EXPECT_EQ(w->Data3->rowCount(), 0);

    // The deleted last number is given again; a gap below stays.
    const invoices::NewInvoice next = invoices::addNumberedInvoice(pelko, 2017, {});
    EXPECT_EQ(next.number, 2);
}

TEST_F(DeleteTest, ALockedDatabaseIsToldAndNothingIsDeleted)
{
    const qint64 prosthetic = invoice(2017, 1, "HORVAT IVO");
    prostheticItem(prosthetic, "DM609");
    open();
    // A 50 ms busy timeout makes the write fail quickly while another connection holds an
    // exclusive lock.
    w->Data1->database().setBusyTimeout(50);
    db::Database other("Pelko.mdb");
    other.exec("BEGIN EXCLUSIVE");
    // The first Ok answers the delete question and the second expects the busy message. After the
    // rollback, the invoice and its item are both still there.
    dialogs.message(ui::Answer::Ok);
    dialogs.message(ui::Answer::Ok,
                    "Baza Pelko.mdb je zauzeta na drugom računalu. Promjena nije upisana; pričekajte trenutak i "
                    "pokušajte ponovo.");
    press(w, "al3(0)");
    other.exec("ROLLBACK");
    EXPECT_EQ(count("SELECT count(*) FROM ProtSkupRacuni"), 1);
    EXPECT_EQ(count("SELECT count(*) FROM ProtSkupRacuni2"), 1);
}

}  // namespace
}  // namespace invoicestest
