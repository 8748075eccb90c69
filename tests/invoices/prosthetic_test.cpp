// Prosthetic invoices through the invoice window: a new invoice from the current
// visit, items from the price list, the element count, and the amounts stored in
// the row after every change.
#include "invoicefixture.h"
#include "invoices/invoicecolumns.h"

#include <QApplication>
#include <QKeyEvent>

namespace invoicestest {
namespace {

using testsupport::press;

// Tests for prosthetic invoices in the invoice window. One part covers creating a row from the
// current visit, whose patient, diagnosis and dates the helpers place into the "prijem" window and
// the shared patient data. The other part covers adding price-list items, the element count,
// deleting items, the insurance boxes and a new technician point value. Each test queues its
// expected messages and answers in the order the window shows them. It then reads the stored
// amounts back from ProtSkupRacuni to check the recomputation done after every change. The
// creation button reads the visit state, so visitOf must run before Command3 is pressed.
class ProstheticTest : public InvoiceWindowTest {
protected:
    // The current visit's patient, born that many days before today.
    void visitOf(qint64 ageDays, const QString& dg = "K08.1")
    {
        // The creation button takes the patient's name, ID and diagnosis from these labels and
        // boxes of the "prijem" window, so they are set there rather than in the database.
        auto* main = ui::windowByName("prijem");
        main->ctl("Label2(0)")->setProperty("text", "HORVAT");
        main->ctl("Label2(1)")->setProperty("text", "IVO");
        main->ctl("Label2(3)")->setProperty("text", "17");
        main->ctl("Text6")->setProperty("text", dg);
        core::PatientData& p = core::state().patientData;
        p[core::PatientData::BirthDate] =
            ageDays < 0 ? db::Value() : db::Value(pclock::today().addDays(-ageDays));
        p[core::PatientData::BranchOffice] = QString("041");
        p[core::PatientData::InsuranceCategory] = QString("O");
    }
    // The row of the newest invoice, by column name.
    db::Value created(const QString& column)
    {
        // Newest means highest ID; the column name is pasted into the SQL text, so only names
        // written in the tests are passed.
        return pelko.scalar("SELECT " + column + " FROM ProtSkupRacuni ORDER BY ID DESC LIMIT 1");
    }
    qint64 newestId() { return pelko.scalar("SELECT MAX(ID) FROM ProtSkupRacuni").toInt(); }

    // Chooses the first price row of that code and adds it, as the button does.
    void add(const QString& code, bool doubleClick = false)
    {
        // Finds the row index of the first price row with that code in the grid's DTP column. The
        // ASSERT stops the test when the code is not listed.
        const int row = int(testsupport::gridColumn(w, "DBGrid2", invoices::price::DTP).indexOf(code));
        ASSERT_GE(row, 0) << qPrintable(code);
        w->DBGrid2->clickCell(row, invoices::price::DTP);
        if (doubleClick)
            w->DBGrid2->doubleClickCell(row, invoices::price::DTP);
        else
            press(w, "Command2");
    }
    // A prosthetic invoice made through the window, current and open.
    qint64 newInvoice()
    {
        // A 40-year-old patient is neither over 65 nor under age, so the new invoice carries no
        // exemption that would change the amounts in the tests that use it.
        visitOf(40 * 365);
        press(w, "Command3");
        return newestId();
    }
    QStringList items(qint64 id)
    {
        QStringList out;
        for (const auto& r : pelko.rows("SELECT Sifra, Kol, BrElem FROM ProtSkupRacuni2 WHERE IDRac = ? ORDER BY ID",
                                        {id}))
            out << r[0].toString() + "x" + r[1].toString() + (r[2].isNull() ? "" : "/" + r[2].toString());
        return out;
    }
    double stored(qint64 id, const char* column)
    {
        return pelko.scalar(QString("SELECT %1 FROM ProtSkupRacuni WHERE ID = ?").arg(column), {id}).toDouble();
    }
    void typeElements(const QString& keys) { testsupport::typeInto(w, "Text6", keys, false); }
};

// Creation on 7 March 2017 with a personal invoice and a group invoice already in 2017 and one in
// 2016. The new invoice gets number 3, the practice's point values 6.5 and 5.25, and the visit's
// country and donor mark. Its dates run from 20.02.17 to 07.03.17. An empty visit diagnosis gives
// "K08". All six amounts are stored as 0 and not NULL, the invoice stays open, and focus is on
// Text1(3).
TEST_F(ProstheticTest, CreationFillsTheRowFromTheVisitThePatientAndThePractice)
{
    invoice(2017, 1, "OS.R: KOVAČ ANA");
    invoice(2017, 2, "SKUPNI DTP 122016");
    invoice(2016, 9, "BABIĆ IVA");
    core::state().practiceData[12] = 6.5;
    core::state().practiceData[16] = 5.25;
    pclock::set(QDateTime(QDate(2017, 3, 7), QTime(10, 15, 30)));
    open();
    core::PatientData& p = core::state().patientData;
    visitOf(40 * 365, "");
    p[core::PatientData::ConventionCountry] = QString("DEU");
    p[core::PatientData::OrganDonor] = -1;
    press(w, "Command3");
    EXPECT_TRUE(dialogs.shown().empty());  // from the 7th on nothing is asked
    const qint64 id = newestId();
    EXPECT_EQ(currentId(), id);
    EXPECT_EQ(created("Broj").toInt(), 3);  // after the personal and the group invoice
    EXPECT_EQ(created("God").toInt(), 2017);
    EXPECT_EQ(created("Pacijent").toString(), "HORVAT IVO");
    EXPECT_EQ(created("Datum").toString(), "07.03.17");
    EXPECT_EQ(created("DatumOd").toString(), "20.02.17");
    EXPECT_EQ(created("DatumDo").toString(), "07.03.17");
    EXPECT_EQ(created("VrijemeKreiranja").toString(), "10:15:30");
    EXPECT_EQ(created("Dg").toString(), "K08");
    EXPECT_EQ(created("Isp").toString(), "041");
    EXPECT_EQ(created("VrBodaDr").toDouble(), 6.5);
    EXPECT_EQ(created("VrBodaTehn").toDouble(), 5.25);
    EXPECT_EQ(created("DrzavaKonvencije").toString(), "DEU");
    EXPECT_EQ(created("Donator").toInt(), -1);
    EXPECT_EQ(created("IDPac").toInt(), 17);
    EXPECT_EQ(created("PredbrojRac").toString(), "1/2");
    EXPECT_EQ(created("Ispis").toInt(), 0);
    EXPECT_TRUE(created("IdSloga").isNull());
    for (const char* amount : {"IznosUkupno", "IznosTehnicar", "IznosDopunsko", "IznosOsnovno", "Sudjelovanje",
                               "IznosGlavarina"})
        EXPECT_TRUE(!created(amount).isNull() && created(amount).toDouble() == 0) << amount;
    EXPECT_EQ(box("Text1(13)")->text(), "0,00");
    EXPECT_TRUE(w->invoiceOpen());
    EXPECT_EQ(w->focusWidget(), w->ctl("Text1(3)"));

    // The first invoice of a year.
    pclock::set(QDateTime(QDate(2018, 1, 9), QTime(9, 0)));
    press(w, "Command3");
    EXPECT_EQ(created("Broj").toInt(), 1);
    EXPECT_EQ(created("God").toInt(), 2018);
}

// Each row sets the date, the patient's age, exemption and supplementary card, creates an invoice
// and checks the stored flags. On 3 January a question offers 31.12.2016. OK dates the invoice
// 31.12.16, though God is still 2017; Cancel keeps 03.01.17. DatumOd is 15 days before Datum in
// every row. The two day counts 23741 and 23742 straddle the point where ViseOd65 becomes -1. A
// 17-year-old without a code gets SifOslSudj "70", and a given code is kept.
TEST_F(ProstheticTest, CreationDatesAgesExemptionsAndCardsAsATable)
{
    const QDate today(2017, 3, 7);
    const struct {
        const char* name;
        QDate today;
        std::optional<ui::Answer> question;
        qint64 ageDays;
        bool exempt;
        const char* code;
        bool cardFlag;
        const char* card;
        int cardDaysLeft;
        // expected
        const char* datum;
        const char* datumOd;
        int over65, oslSudj;
        const char* sifOsl;
        int dopunsko;
        const char* brojDop;  // nullptr: not written
    } cases[] = {
        {"3 January, OK", {2017, 1, 3}, ui::Answer::Ok, 40 * 365, false, "", false, "", 0,
         "31.12.16", "16.12.16", 0, 0, "", 0, nullptr},
        {"3 January, Cancel", {2017, 1, 3}, ui::Answer::Cancel, 40 * 365, false, "", false, "", 0,
         "03.01.17", "19.12.16", 0, 0, "", 0, nullptr},
        {"23741 days", today, std::nullopt, 23741, false, "", false, "", 0, "07.03.17", "20.02.17", 0, 0, "", 0,
         nullptr},
        {"23742 days", today, std::nullopt, 23742, false, "", false, "", 0, "07.03.17", "20.02.17", -1, 0, "", 0,
         nullptr},
        {"17 years, no code", today, std::nullopt, 17 * 365, false, "", false, "", 0, "07.03.17", "20.02.17", 0, -1,
         "70", 0, nullptr},
        {"17 years, own code", today, std::nullopt, 17 * 365, false, "55", false, "", 0, "07.03.17", "20.02.17", 0,
         -1, "55", 0, nullptr},
        {"exempt adult", today, std::nullopt, 40 * 365, true, "31", false, "", 0, "07.03.17", "20.02.17", 0, -1, "31",
         0, nullptr},
        {"card valid today", today, std::nullopt, 40 * 365, false, "", true, "12345678", 0, "07.03.17", "20.02.17", 0,
         0, "", -1, "12345678"},
        {"card valid until yesterday", today, std::nullopt, 40 * 365, false, "", true, "12345678", -1, "07.03.17",
         "20.02.17", 0, 0, "", 0, nullptr},
        {"seven-digit card", today, std::nullopt, 40 * 365, false, "", true, "1234567", 30, "07.03.17", "20.02.17", 0,
         0, "", 0, nullptr},
        {"flag not set", today, std::nullopt, 40 * 365, false, "", false, "12345678", 30, "07.03.17", "20.02.17", 0,
         0, "", 0, nullptr},
    };
    open();
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        pclock::set(QDateTime(c.today, QTime(9, 0)));
        visitOf(c.ageDays);
        core::PatientData& p = core::state().patientData;
        p[core::PatientData::CoPaymentExempt] = c.exempt ? -1 : 0;
        p[core::PatientData::ExemptionCode] = QString(c.code);
        p[core::PatientData::SupplementaryMark] = c.cardFlag ? -1 : 0;
        p[core::PatientData::SupplementaryCardNumber] = QString(c.card);
        // The card is valid up to today plus cardDaysLeft. Dopunsko becomes -1 and the number is
        // written only with the flag set, an eight-digit card and a date not yet passed, as the
        // last four rows show.
        p[core::PatientData::SupplementaryValidTo] = c.today.addDays(c.cardDaysLeft);
        if (c.question)
            dialogs.message(*c.question);
        press(w, "Command3");
        if (c.question) {
            EXPECT_EQ(dialogs.shown().back().title, "Datum kreiranja računa");
            EXPECT_EQ(dialogs.shown().back().text,
                      "Želite li kreirati račun s datumom 31.12.2016?\n\nAko kliknete OK račun će biti kreiran s "
                      "datumom 31.12.2016, ako kliknete Cancel, račun će biti formiran s datumom 03.01.2017\n(Datum "
                      "možete i naknadno promjeniti)");
        }
        EXPECT_EQ(created("Datum").toString(), c.datum);
        EXPECT_EQ(created("DatumDo").toString(), c.datum);
        EXPECT_EQ(created("DatumOd").toString(), c.datumOd);
        EXPECT_EQ(created("God").toInt(), c.today.year());
        EXPECT_EQ(created("ViseOd65").toInt(), c.over65);
        EXPECT_EQ(created("OslSudj").toInt(), c.oslSudj);
        EXPECT_EQ(created("SifOslSudj").toString(), c.sifOsl);
        EXPECT_EQ(created("Dopunsko").toInt(), c.dopunsko);
        if (c.brojDop)
            EXPECT_EQ(created("BrojDopunskog").toString(), c.brojDop);
        else
            EXPECT_TRUE(created("BrojDopunskog").isNull());
    }
}

// Without a birth date the message is shown and no row is created.
TEST_F(ProstheticTest, NoBirthDateNoInvoice)
{
    open();
    visitOf(-1);
    dialogs.message(ui::Answer::Ok, "Molim vratite se na početnu stranicu i kliknite na Opći podaci pacijenta te "
                                    "upišite datum rođenja pacijenta!");
    press(w, "Command3");
    EXPECT_EQ(count("SELECT count(*) FROM ProtSkupRacuni"), 0);
}

// Adding the same code twice, once by the button and once by a double click, gives a single item
// with Kol 2 rather than two rows. Two DM609 total 2 × 884 = 1768. The capitation takes 2 × 234 =
// 468, participation 1000 and the basic insurance the remaining 300. The total box shows 1.768,00.
TEST_F(ProstheticTest, AddingMergesByCodeAndComputesTheAmounts)
{
    open();
    const qint64 id = newInvoice();
    add("DM609");
    add("DM609", true);  // a double click acts as the button
    EXPECT_EQ(items(id), QStringList{"DM609x2"});
    // DM609 costs 234 + 650; its doctor's part is paid in the capitation.
    EXPECT_EQ(stored(id, "IznosUkupno"), 1768);
    EXPECT_EQ(stored(id, "IznosGlavarina"), 468);
    EXPECT_EQ(stored(id, "Sudjelovanje"), 1000);
    EXPECT_EQ(stored(id, "IznosOsnovno"), 300);
    EXPECT_EQ(box("Text1(13)")->text(), "1.768,00");

    // DM713 gets the element count 1 and the surcharge.
    add("DM713");
    EXPECT_EQ(items(id), (QStringList{"DM609x2", "DM713x1/1"}));
    EXPECT_DOUBLE_EQ(stored(id, "IznosUkupno"), 1768 + 234 + 79.56);
    EXPECT_DOUBLE_EQ(stored(id, "IznosTehnicar"), 1300 + 156 + 79.56);
}

// The window refuses adding in this order: a group invoice, a personal invoice, then a printed
// invoice. Each refusal has its own message, so only the item put on the printed invoice by the
// fixture remains.
TEST_F(ProstheticTest, TheThreeRefusalsOfAddingInTheirOrder)
{
    const qint64 group = invoice(2017, 1, "SKUPNI DTP 022017");
    const qint64 personal = invoice(2017, 2, "OS.R: KOVAČ ANA");
    const qint64 printed = invoice(2017, 3, "HORVAT IVO", true);
    prostheticItem(printed, "DM609");
    open();
    const struct {
        qint64 id;
        const char* message;
    } cases[] = {{group, "Ne možete dodati protetski postupak u skupni račun!"},
                 {personal, "Ne možete dodati protetski postupak u osobni račun!"},
                 {printed, "Za promjenu već isprintanog računa kliknite na Omogući promjenu podataka"}};
    for (const auto& c : cases) {
        ASSERT_TRUE(w->Data1->findFirst("ID = ?", {c.id}));
        dialogs.message(ui::Answer::Ok, c.message);
        add("DM610");
    }
    EXPECT_EQ(count("SELECT count(*) FROM ProtSkupRacuni2"), 1);
    EXPECT_EQ(items(printed), QStringList{"DM609x1"});
    // Unlocked, the printed invoice takes the item.
    press(w, "ActiveLink2");
    add("DM610");
    EXPECT_EQ(items(printed), (QStringList{"DM609x1", "DM610x1"}));
}

// The element count is taken only for DM613 to DM616. On DM609 a digit is refused with a message
// and the item stays unchanged. On DM615 a non-digit is dropped silently and "4" is stored as
// BrElem. The totals rise by 2 × 39.52. The box holds at most two characters.
TEST_F(ProstheticTest, TheElementCountTakesDigitsForItsCodesOnlyAndRecomputes)
{
    open();
    const qint64 id = newInvoice();
    add("DM609");
    dialogs.message(ui::Answer::Ok, "Broj elemenata se upisuje samo za postupak 93081 (DM615 ili DM616) ili 93080 "
                                    "(DM613 ili DM614)!");
    typeElements("4");
    EXPECT_EQ(items(id), QStringList{"DM609x1"});

    add("DM615");
    const double before = stored(id, "IznosUkupno");
    typeElements("x");  // discarded without a message
    EXPECT_EQ(box("Text6")->text(), "");
    typeElements("4");
    EXPECT_EQ(items(id), (QStringList{"DM609x1", "DM615x1/4"}));
    EXPECT_DOUBLE_EQ(stored(id, "IznosUkupno"), before + 2 * 39.52);
    EXPECT_DOUBLE_EQ(stored(id, "IznosTehnicar"), 650 + 208 + 2 * 39.52);

    add("DM613");
    typeElements("12");
    testsupport::pressKey(w, Qt::Key_Backspace);
    EXPECT_EQ(box("Text6")->text(), "1");
    EXPECT_EQ(box("Text6")->maxLength(), 2);
}

TEST_F(ProstheticTest, AQuantityStopsAt255AndAnItemWithoutPriceIsRefused)
{
    open();
    const qint64 id = newInvoice();
    add("DM609");
    // The quantity is set to the limit directly in the table; currentInvoiceChanged makes the
    // window reload it before the next add.
    pelko.exec("UPDATE ProtSkupRacuni2 SET Kol = 255 WHERE IDRac = ?", {id});
    w->currentInvoiceChanged();
    const double total = stored(id, "IznosUkupno");
    dialogs.message(ui::Answer::Ok, "Količina postupka ne može biti veća od 255!");
    add("DM609");
    EXPECT_EQ(items(id), QStringList{"DM609x255"});
    EXPECT_EQ(stored(id, "IznosUkupno"), total);

    // An item with no price row makes every later add refuse with a message naming that code,
    // leaving the total as it was.
    prostheticItem(id, "DM999");
    w->currentInvoiceChanged();
    dialogs.message(ui::Answer::Ok, "Za postupak DM999 nema cijene u cjeniku protetskih radova!");
    add("DM610");
    EXPECT_EQ(stored(id, "IznosUkupno"), total);
}

// On an invoice without items the delete link asks nothing. On a printed invoice it asks first to
// confirm the change and then to confirm deleting DM610. Cancel at the second question keeps both
// items; OK at both removes DM610. Ispis stays -1, and the total falls back to the 884 of one
// DM609.
TEST_F(ProstheticTest, DeletingAnItemAsksAndRecomputes)
{
    const qint64 empty = invoice(2017, 1, "BABIĆ IVA");
    const qint64 printed = invoice(2017, 2, "HORVAT IVO", true);
    prostheticItem(printed, "DM609");
    prostheticItem(printed, "DM610");
    open();
    ASSERT_TRUE(w->Data1->findFirst("ID = ?", {empty}));
    press(w, "al3(1)");  // nothing to delete, nothing asked
    EXPECT_TRUE(dialogs.shown().empty());

    ASSERT_TRUE(w->Data1->findFirst("ID = ?", {printed}));
    dialogs.message(ui::Answer::Ok, "Ovaj račun je već isprintan, jeste li sigurni da ga želite promjeniti?");
    dialogs.message(ui::Answer::Cancel, "Želite li izbrisati stavku DM610 iz računa br. 2 za pacijenta HORVAT IVO");
    press(w, "al3(1)");
    EXPECT_EQ(items(printed), (QStringList{"DM609x1", "DM610x1"}));
    EXPECT_EQ(dialogs.shown()[0].title, "Potvrda promjene računa");
    EXPECT_EQ(dialogs.shown()[1].title, "Potvrda brisanja stavke računa");
    dialogs.message(ui::Answer::Ok);
    dialogs.message(ui::Answer::Ok);
    press(w, "al3(1)");
    EXPECT_EQ(items(printed), QStringList{"DM609x1"});
    EXPECT_EQ(count("SELECT Ispis FROM ProtSkupRacuni WHERE ID = ?", {printed}), -1);
    EXPECT_EQ(stored(printed, "IznosUkupno"), 884);
}

// The price grid is read-only until ActiveLink1 makes its cells editable and its rows deletable. A
// doctor's price typed as 300 is written to ProtRadDTPN and used at once: 300 + 650 = 950.
// Ctrl+Delete on the grid then removes the current price row.
TEST_F(ProstheticTest, ThePriceListIsEditedOnlyAfterItsLink)
{
    open();
    const qint64 id = newInvoice();
    const int row = int(testsupport::gridColumn(w, "DBGrid2", invoices::price::DTP).indexOf("DM609"));
    auto* model = w->DBGrid2->gridModel();
    const QModelIndex cell = model->index(row, invoices::price::CijenaDr);
    EXPECT_FALSE(model->flags(cell) & Qt::ItemIsEditable);
    press(w, "ActiveLink1");
    EXPECT_TRUE(model->flags(cell) & Qt::ItemIsEditable);
    EXPECT_TRUE(w->priceRowsDeletable());
    w->DBGrid2->clickCell(row, invoices::price::CijenaDr);
    ASSERT_TRUE(model->setData(cell, "300", Qt::EditRole));
    add("DM609");  // the typed price is stored and counted
    EXPECT_EQ(pelko.scalar("SELECT CijenaDr FROM ProtRadDTPN WHERE DTP = 'DM609'").toDouble(), 300);
    EXPECT_EQ(stored(id, "IznosUkupno"), 950);

    // Ctrl+Delete deletes the current price row.
    const qint64 rows = count("SELECT count(*) FROM ProtRadDTPN");
    w->DBGrid2->clickCell(row, invoices::price::DTP);
    w->DBGrid2->setFocus();
    QKeyEvent del(QEvent::KeyPress, Qt::Key_Delete, Qt::ControlModifier);
    QCoreApplication::sendEvent(w->DBGrid2, &del);
    EXPECT_EQ(count("SELECT count(*) FROM ProtRadDTPN"), rows - 1);
    EXPECT_EQ(count("SELECT count(*) FROM ProtRadDTPN WHERE DTP = 'DM609'"), 0);
}

// Without items, ticking the exemption box leaves the supplementary box ticked. With DM609 on the
// invoice, the exemption unticks it, stores Dopunsko 0 and moves the 650 from IznosDopunsko to
// IznosOsnovno.
TEST_F(ProstheticTest, TheInsuranceBoxesExcludeEachOtherOnlyOnAnInvoiceWithItems)
{
    open();
    const qint64 id = newInvoice();
    w->ctl<QCheckBox>("Check1(2)")->click();  // no items: only the box changes
    EXPECT_TRUE(w->ctl<QCheckBox>("Check1(2)")->isChecked());
    w->ctl<QCheckBox>("Check1(1)")->click();
    EXPECT_TRUE(w->ctl<QCheckBox>("Check1(2)")->isChecked());
    w->ctl<QCheckBox>("Check1(1)")->click();  // off again
    add("DM609");  // base 884 - 234 is below the minimum: all of it is participation
    EXPECT_EQ(stored(id, "IznosDopunsko"), 650);
    EXPECT_EQ(stored(id, "Sudjelovanje"), 0);
    w->ctl<QCheckBox>("Check1(1)")->click();  // exempt: supplementary goes
    EXPECT_FALSE(w->ctl<QCheckBox>("Check1(2)")->isChecked());
    EXPECT_EQ(stored(id, "IznosDopunsko"), 0);
    EXPECT_EQ(stored(id, "Sudjelovanje"), 0);
    EXPECT_EQ(stored(id, "IznosOsnovno"), 650);
    EXPECT_EQ(count("SELECT Dopunsko FROM ProtSkupRacuni WHERE ID = ?", {id}), 0);
}

// The point value link is refused on a personal invoice and leaves VrBodaTehn NULL. On a
// prosthetic invoice, "x" is refused with a message, and Cancel leaves the invoice closed. "7,25"
// is stored as 7.25 and recomputes IznosOsnovno from the 5 set in the table back to 300, with the
// invoice open again. The fourth dialog shown is the prompt that took 7,25.
TEST_F(ProstheticTest, ANewTechnicianPointValue)
{
    const qint64 personal = invoice(2017, 1, "OS.R: KOVAČ ANA");
    open();
    ASSERT_TRUE(w->Data1->findFirst("ID = ?", {personal}));
    dialogs.message(ui::Answer::Ok, "Nova vrijednost boda upisuje se samo u protetski račun!");
    press(w, "al1");
    EXPECT_TRUE(pelko.scalar("SELECT VrBodaTehn FROM ProtSkupRacuni WHERE ID = ?", {personal}).isNull());

    const qint64 id = newInvoice();
    add("DM609");
    add("DM609");
    pelko.exec("UPDATE ProtSkupRacuni SET IznosOsnovno = 5 WHERE ID = ?", {id});
    w->Data1->reloadRow();
    w->setInvoiceFieldsLocked(2);
    dialogs.input("x", "Molim upišite novu vrijednost boda za tehničara!");
    dialogs.message(ui::Answer::Ok, "Neispravno upisana vrijednost boda za tehn.");
    press(w, "al1");
    dialogs.inputCancel();
    press(w, "al1");
    EXPECT_FALSE(w->invoiceOpen());
    dialogs.input("7,25");
    dialogs.message(ui::Answer::Ok, "Ne zaboravite ponovno isprintati ovaj promijenjeni račun!");
    press(w, "al1");
    EXPECT_EQ(stored(id, "VrBodaTehn"), 7.25);
    EXPECT_EQ(stored(id, "IznosOsnovno"), 300);  // 1768 - 468 capitation - 1000 participation
    EXPECT_TRUE(w->invoiceOpen());
    EXPECT_EQ(dialogs.shown()[3].title, "Vrijednost boda za tehn.");
}

}  // namespace
}  // namespace invoicestest
