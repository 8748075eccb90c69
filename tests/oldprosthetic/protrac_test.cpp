// The old prosthetic register driven by control names: numbering and the values of
// a new invoice, the age and insurance rules, items and their amounts, the lock of
// printed invoices, the ticks, new point values, renumbering, deletion, the number
// list and the patient's general data.
#include "patients/popis.h"
#include "protracfixture.h"

#include <QAction>
#include <QTest>

namespace oldprosthetictest {
namespace {

using testsupport::chooseMenu;
using testsupport::press;
using testsupport::typeInto;

TEST_F(ProtracTest, ANewInvoiceTakesTheNextNumberOfItsCalendarYearAndTheVisitsData)
{
    invoice(2012, 1);
    invoice(2012, 2);
    invoice(2012, 40);  // renumbered high; 3 to 39 missing
    invoice(2011, 99);
    invoice(2013, 120);
    open();
    press(w, "Command3");
    const qint64 id = currentId();
    // The new number is one past the highest 2012 number, 40, so it is 41. The gaps 3 to 39 are
    // not reused, and the 2011 and 2013 numbers, 99 and 120, play no part.
    EXPECT_EQ(stored(id, "Broj").toInt(), 41);
    EXPECT_EQ(stored(id, "God").toInt(), 2012);
    EXPECT_EQ(stored(id, "Pacijent").toString(), "HORVAT IVO");
    EXPECT_EQ(stored(id, "Datum").toString(), "20.05.12");
    // With today at 20.05.12 the start date is 05.05.12, fifteen days earlier. The 2014 case below
    // fits the same fifteen-day step.
    EXPECT_EQ(stored(id, "DatumOd").toString(), "05.05.12");
    EXPECT_EQ(stored(id, "DatumDo").toString(), "20.05.12");
    EXPECT_EQ(stored(id, "Dg").toString(), "K08.1");
    EXPECT_EQ(stored(id, "VrBodaDr").toDouble(), 3.0);
    EXPECT_EQ(stored(id, "VrBodaTehn").toDouble(), 2.0);
    EXPECT_EQ(stored(id, "IDPac").toInt(), 7);
    EXPECT_EQ(stored(id, "PredbrojRac").toString(), "PR");
    EXPECT_FALSE(stored(id, "Ispis").toBool());
    EXPECT_TRUE(stored(id, "IznosUkupno").isNull());  // no amounts before the first item
    EXPECT_EQ(box(0), "20.05.12");
    // A fresh invoice opens unlocked, and focus lands on box Text1(3) so typing can start at once.
    EXPECT_TRUE(w->invoiceEditable());
    EXPECT_EQ(w->focusWidget(), w->ctl("Text1(3)"));

    // The first invoice of a year; the start date falls in the previous month and
    // year; a visit without a diagnosis gives K08.
    setToday(QDate(2014, 1, 2));
    visit("BABIĆ", "IVA", 8, "");
    press(w, "Command3");
    const qint64 first = currentId();
    EXPECT_EQ(stored(first, "Broj").toInt(), 1);
    EXPECT_EQ(stored(first, "God").toInt(), 2014);
    // 2 January 2014 minus fifteen days is 18 December 2013, which crosses both the month and the
    // year. The stored Broj still restarts at 1 because God is 2014.
    EXPECT_EQ(stored(first, "DatumOd").toString(), "18.12.13");
    EXPECT_EQ(stored(first, "Dg").toString(), "K08");
    // None of the steps above may raise a dialog. An unexpected message would show up here.
    EXPECT_TRUE(dialogs.shown().empty());
}

TEST_F(ProtracTest, APatientWithoutABirthDateGetsNoInvoice)
{
    // Clearing only the birth date is enough to block creation. The queued message is answered and
    // no row is written.
    core::state().patientData[core::PatientData::BirthDate] = QString();
    open();
    dialogs.message(ui::Answer::Ok, "Molim vratite se na početnu stranicu i kliknite na Opći podaci pacijenta te "
                                    "upišite datum rođenja pacijenta!");
    press(w, "Command3");
    EXPECT_EQ(count("SELECT count(*) FROM ProtRacuni"), 0);
}

TEST_F(ProtracTest, AgeAndSupplementaryRulesOfANewInvoice)
{
    using PD = core::PatientData;
    struct Case {
        const char* name;
        qint64 ageDays;
        bool exemptFlag;
        const char* exemptionCode;
        int validToOffset;  // days from today; 1000 for no date, -1000 for no supplementary
        bool over65, exempt;
        const char* storedCode;
        bool supplementary;
    };
    // The pairs 23741/23742 and 6573/6574 differ by one day, so each pins its cutoff exactly. The
    // last three rows vary only the card date: today counts as valid, yesterday does not, and no
    // date does not either.
    const Case cases[] = {
        {"23741 days is not over 65", 23741, false, "", -1000, false, false, "", false},
        {"23742 days is", 23742, false, "", -1000, true, false, "", false},
        {"a child gets code 70", 6573, false, "", -1000, false, true, "70", false},
        {"a child keeps its own code", 6573, false, "55", -1000, false, true, "55", false},
        {"6574 days is no child", 6574, false, "", -1000, false, false, "", false},
        {"an exempt adult", 40 * 365, true, "61", -1000, false, true, "61", false},
        {"a card valid today", 40 * 365, false, "", 0, false, false, "", true},
        {"a card expired yesterday", 40 * 365, false, "", -1, false, false, "", false},
        {"a card without a date", 40 * 365, false, "", 1000, false, false, "", false},
    };
    open();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        PD& p = core::state().patientData;
        // Every case rewrites all the patient fields it uses before pressing Command3, so no value
        // leaks from one case into the next.
        bornDaysAgo(c.ageDays);
        // The patient flags use -1 for true and 0 for false. SupplementaryMark is 0 only in the
        // -1000 cases.
        p[PD::CoPaymentExempt] = c.exemptFlag ? -1 : 0;
        p[PD::ExemptionCode] = QString::fromLatin1(c.exemptionCode);
        p[PD::SupplementaryMark] = c.validToOffset == -1000 ? 0 : -1;
        p[PD::SupplementaryCardNumber] = QString("12345678");
        p[PD::SupplementaryValidTo] =
            c.validToOffset == 1000 ? db::Value() : db::Value(pclock::today().addDays(c.validToOffset));
        press(w, "Command3");
        const qint64 id = currentId();
        EXPECT_EQ(stored(id, "ViseOd65").toBool(), c.over65);
        EXPECT_EQ(stored(id, "OslSudj").toBool(), c.exempt);
        EXPECT_EQ(stored(id, "SifOslSudj").toString(), QString::fromLatin1(c.storedCode));
        EXPECT_EQ(stored(id, "Dopunsko").toBool(), c.supplementary);
        // The card number is copied to the invoice only when the supplementary rule holds.
        // Otherwise an empty string is stored.
        EXPECT_EQ(stored(id, "BrojDopunskog").toString(), c.supplementary ? "12345678" : "");
        // Tick 0 mirrors the over-65 result and tick 1 mirrors the exempt result.
        EXPECT_EQ(ticked(0), c.over65);
        EXPECT_EQ(ticked(1), c.exempt);
    }
}

TEST_F(ProtracTest, WorksFromThePriceListAreItemsWhoseAmountsAreShownAndStored)
{
    const qint64 id = invoice(2012, 1);
    open();
    addWork("G001");
    // The worked example: T 4200, H 1200, G 2285.71, co-payment 1000, B 914.29.
    EXPECT_EQ(box(13), "4.200,00");
    // Amounts are shown with a dot for thousands and a comma for decimals, and a zero amount still
    // shows as 0,00.
    EXPECT_EQ(box(14), "1.200,00");
    EXPECT_EQ(box(15), "0,00");
    EXPECT_EQ(box(16), "914,29");
    EXPECT_EQ(box(17), "1.000,00");
    EXPECT_EQ(box(18), "2.285,71");
    // These amounts come from a division and end in cents, so the test compares them within a
    // tolerance rather than exactly.
    EXPECT_NEAR(stored(id, "IznosOsnovno").toDouble(), 914.29, 1e-9);
    EXPECT_NEAR(stored(id, "IznosGlavarina").toDouble(), 2285.71, 1e-9);
    EXPECT_EQ(stored(id, "Sudjelovanje").toDouble(), 1000.0);

    // The same work again raises its quantity; another work is a second item.
    addWork("G001");
    addWork("G009");
    EXPECT_EQ(count("SELECT count(*) FROM ProtRacuni2 WHERE IDRac = ?", {id}), 2);
    EXPECT_EQ(count("SELECT Kol FROM ProtRacuni2 WHERE IDRac = ? AND Sifra = 'G001'", {id}), 2);
    // Column 2 of the item grid lists the item codes in the order they were added.
    EXPECT_EQ(testsupport::gridColumn(w, "DBGrid3", 2), (QStringList{"G001", "G009"}));
    // 2 x 4200 + (900 + 500 + 80) = 9880.
    EXPECT_EQ(stored(id, "IznosUkupno").toDouble(), 9880.0);
    EXPECT_TRUE(dialogs.shown().empty());
}

TEST_F(ProtracTest, QuantitiesStopAt255AndWorksWithoutAPriceComputeNothing)
{
    const qint64 id = invoice(2012, 1);
    // The item is seeded at the 255 limit, so the next addWork of the same code must be refused
    // with the queued message.
    item(id, "G001", 255);
    open();
    dialogs.message(ui::Answer::Ok, "Količina postupka ne može biti veća od 255!");
    addWork("G001");
    EXPECT_EQ(count("SELECT Kol FROM ProtRacuni2 WHERE IDRac = ?", {id}), 255);

    // A quantity typed into the item grid outside 0 to 255 is refused the same way.
    dialogs.message(ui::Answer::Ok, "Količina postupka ne može biti veća od 255!");
    auto* model = w->DBGrid3->gridModel();
    // Column 3 of the item grid holds the quantity. 300 is typed through the model's edit role,
    // the way a user would enter it.
    model->setData(model->index(0, 3), "300", Qt::EditRole);
    // The check runs when the record is written back, so the stored quantity stays at 255.
    w->Data3->updateRecord();
    EXPECT_EQ(count("SELECT Kol FROM ProtRacuni2 WHERE IDRac = ?", {id}), 255);

    // A work missing from the price list: told, and no amounts written.
    item(id, "X99");
    dialogs.message(ui::Answer::Ok, "Za postupak X99 nema cijene u cjeniku protetskih radova!");
    addWork("G009");
    // No amount is written, and box 13 stays empty instead of showing 0,00.
    EXPECT_TRUE(stored(id, "IznosUkupno").isNull());
    EXPECT_EQ(box(13), "");
}

TEST_F(ProtracTest, APrintedInvoiceIsLockedUntilUnlockedAndAnInvoiceWithoutItemsKeepsTheState)
{
    const qint64 printed = invoice(2012, 1, true);
    item(printed, "G001");
    const qint64 open_ = invoice(2012, 2);
    item(open_, "G004");
    invoice(2012, 3, true);  // printed, without items
    open();
    // Opening stands on the last invoice, number 3. It is printed but still editable, because no
    // row had been selected before.
    ASSERT_EQ(stored(currentId(), "Broj").toInt(), 3);
    EXPECT_TRUE(w->invoiceEditable());  // nothing selected before: open
    // Grid rows follow the numbers: row 0 is invoice 1, which is printed and has an item, so
    // selecting it locks the invoice.
    w->DBGrid1->clickCell(0, 1);
    EXPECT_FALSE(w->invoiceEditable());
    // When locked, these controls are disabled, while the point-value boxes Text1(4) and Text1(5)
    // and boxes 13 and 20 stay enabled.
    for (const char* name : {"Text1(0)", "Text1(3)", "Text1(6)", "Text1(12)", "Text1(19)", "Check1(0)", "Check1(2)"})
        EXPECT_FALSE(w->ctl(name)->isEnabled()) << name;
    for (const char* name : {"Text1(4)", "Text1(5)", "Text1(13)", "Text1(20)"})
        EXPECT_TRUE(w->ctl(name)->isEnabled()) << name;
    dialogs.message(ui::Answer::Ok, "Za promjenu već isprintanog računa kliknite na Omogući promjenu podataka");
    addWork("G009");
    // The refused addWork leaves the printed invoice with its single item.
    EXPECT_EQ(count("SELECT count(*) FROM ProtRacuni2 WHERE IDRac = ?", {printed}), 1);
    w->DBGrid1->clickCell(2, 1);  // no items: still locked
    EXPECT_FALSE(w->invoiceEditable());
    // Invoice 2 is not printed, so selecting it unlocks again.
    w->DBGrid1->clickCell(1, 1);
    EXPECT_TRUE(w->invoiceEditable());

    w->DBGrid1->clickCell(0, 1);
    // ActiveLink2 lifts the lock for the printed invoice, and after that a work can be added to
    // it.
    press(w, "ActiveLink2");
    EXPECT_TRUE(w->invoiceEditable());
    addWork("G009");
    EXPECT_EQ(count("SELECT count(*) FROM ProtRacuni2 WHERE IDRac = ?", {printed}), 2);
}

TEST_F(ProtracTest, DeletingAnItemOfAPrintedInvoiceAsksTwiceAndRecomputes)
{
    const qint64 id = invoice(2012, 1, true);
    item(id, "G001");
    item(id, "G009");
    open();
    // Answers are queued before the press and used in order. Cancel on the printed-invoice warning
    // stops before any deletion question is asked.
    dialogs.message(ui::Answer::Cancel, "Ovaj račun je već isprintan, jeste li sigurni da ga želite promjeniti?");
    press(w, "al3(1)");
    dialogs.message(ui::Answer::Ok, "Ovaj račun je već isprintan, jeste li sigurni da ga želite promjeniti?");
    dialogs.message(ui::Answer::Cancel, "Želite li izbrisati stavku G009 iz računa br. 1 za pacijenta KOVAČ ANA");
    // Here the warning is accepted but the deletion question is cancelled, so both items remain.
    press(w, "al3(1)");
    EXPECT_EQ(count("SELECT count(*) FROM ProtRacuni2"), 2);
    // Two plain Ok answers cover both questions, and the selected item, G009, is removed.
    dialogs.message(ui::Answer::Ok);
    dialogs.message(ui::Answer::Ok);
    press(w, "al3(1)");
    EXPECT_EQ(testsupport::gridColumn(w, "DBGrid3", 2), QStringList{"G001"});
    // With only G001 left, the total recomputes to its 4200, the same as in the price-list test.
    EXPECT_EQ(stored(id, "IznosUkupno").toDouble(), 4200.0);
}

TEST_F(ProtracTest, TheExemptAndSupplementaryTicksExcludeEachOther)
{
    const qint64 id = invoice(2012, 1);
    // Both invoices start with Dopunsko set to -1, so tick 2 begins ticked.
    pelko.exec("UPDATE ProtRacuni SET Dopunsko = -1 WHERE ID = ?", {id});
    const qint64 empty = invoice(2012, 2);
    pelko.exec("UPDATE ProtRacuni SET Dopunsko = -1 WHERE ID = ?", {empty});
    item(id, "G001");
    open();
    // Without items a tick changes nothing else.
    press(w, "Check1(1)");
    EXPECT_TRUE(ticked(1));
    EXPECT_TRUE(ticked(2));
    EXPECT_TRUE(stored(empty, "IznosUkupno").isNull());

    w->DBGrid1->clickCell(0, 1);
    // On invoice 1, which has an item, ticking 1 clears tick 2 and recomputes, so the G share
    // becomes 1500 instead of the 2285.71 seen without exemption.
    press(w, "Check1(1)");
    EXPECT_TRUE(ticked(1));
    EXPECT_FALSE(ticked(2));
    EXPECT_TRUE(stored(id, "OslSudj").toBool());
    EXPECT_FALSE(stored(id, "Dopunsko").toBool());
    EXPECT_EQ(stored(id, "IznosGlavarina").toDouble(), 1500.0);  // exempt
    // The reverse also holds: ticking 2 clears tick 1 and stores a supplementary amount of 1000.
    press(w, "Check1(2)");
    EXPECT_FALSE(ticked(1));
    EXPECT_TRUE(stored(id, "Dopunsko").toBool());
    EXPECT_EQ(stored(id, "IznosDopunsko").toDouble(), 1000.0);
    press(w, "Check1(0)");  // no partner
    EXPECT_TRUE(ticked(2));
    // Toggling tick 0 keeps tick 2 but changes the supplementary amount from 1000 to 840.
    EXPECT_EQ(stored(id, "IznosDopunsko").toDouble(), 840.0);
    EXPECT_TRUE(dialogs.shown().empty());
}

TEST_F(ProtracTest, AnEmptyRegisterAsksForAnInvoiceFirst)
{
    open();
    // Each of these controls needs an invoice. Every press uses up one queued message and leaves
    // the data as it was.
    for (const char* control : {"Command2", "al3(1)", "al1", "Check1(0)", "al4"}) {
        SCOPED_TRACE(control);
        dialogs.message(ui::Answer::Ok, "Molim najprije kreirajte račun!");
        press(w, control);
    }
    EXPECT_FALSE(ticked(0));
    dialogs.message(ui::Answer::Ok, "Molim najprije kreirajte račun!");
    // Renumbering from the menu is refused in the same way.
    chooseMenu(w, "prombrac");
    press(w, "al3(0)");  // nothing to delete, nothing asked
    EXPECT_EQ(dialogs.pending(), 0);
    // What was typed with no invoice is no row of its own.
    testsupport::typeInto(w, "Text1(3)", "083/1");
    press(w, "Command3");
    EXPECT_EQ(count("SELECT count(*) FROM ProtRacuni"), 1);
    EXPECT_EQ(count("SELECT Broj FROM ProtRacuni"), 1);
}

TEST_F(ProtracTest, NewPointValuesRecomputeUnlockAndKeepTheBasicAmountAndThePrintedFlag)
{
    const qint64 id = invoice(2012, 1, true);
    item(id, "G001");
    open();
    ASSERT_FALSE(w->invoiceEditable());
    // An empty answer to the first prompt ends the action with no message.
    dialogs.input("", "Molim upišite novu vrijednost boda za doktora!");
    press(w, "al1");
    dialogs.input("x", "Molim upišite novu vrijednost boda za doktora!");
    dialogs.message(ui::Answer::Ok, "Neispravno upisana vrijednost boda za dr.");
    // A value is checked right after its prompt. A bad doctor value stops before the technician is
    // asked.
    press(w, "al1");
    dialogs.input("4");
    // 2;5 is refused while 2,5 is accepted below, so the decimal separator is a comma.
    dialogs.input("2;5", "Molim upišite novu vrijednost boda za tehničara!");
    dialogs.message(ui::Answer::Ok, "Neispravno upisana vrijednost boda za tehn.");
    press(w, "al1");
    // The doctor value was valid in that run but is still not stored, because nothing is written
    // unless both values pass.
    EXPECT_EQ(stored(id, "VrBodaDr").toDouble(), 3.0);
    EXPECT_FALSE(w->invoiceEditable());

    dialogs.input("4");
    dialogs.input("2,5");
    dialogs.message(ui::Answer::Ok, "Ne zaboravite ponovno isprintati ovaj promijenjeni račun!");
    // Success unlocks the printed invoice and reminds the user to print it again, but Ispis stays
    // set.
    press(w, "al1");
    // T 4000 + 1250 + 200 = 5450, L 1090, G 3200, B 1160.
    EXPECT_EQ(stored(id, "VrBodaDr").toDouble(), 4.0);
    EXPECT_EQ(stored(id, "VrBodaTehn").toDouble(), 2.5);
    EXPECT_EQ(stored(id, "IznosUkupno").toDouble(), 5450.0);
    EXPECT_EQ(stored(id, "IznosGlavarina").toDouble(), 3200.0);
    EXPECT_EQ(stored(id, "IznosOsnovno").toDouble(), 1160.0);
    EXPECT_TRUE(stored(id, "Ispis").toBool());
    EXPECT_TRUE(w->invoiceEditable());

    // A point-value box that holds no number: told at the next computation, the
    // amounts stay.
    testsupport::typeInto(w, "Text1(5)", "x");
    dialogs.message(ui::Answer::Ok, "Neispravno upisana vrijednost boda za tehn.");
    // The bad box shows up only when the next computation runs. The total keeps its 5450.
    addWork("G009");
    EXPECT_EQ(stored(id, "IznosUkupno").toDouble(), 5450.0);
    // The box is set back to a valid value.
    w->ctl<QLineEdit>("Text1(5)")->setText("2,5");
}

TEST_F(ProtracTest, RenumberingRefusesTakenNumbersAndYearsOutsideTheRange)
{
    const qint64 id = invoice(2012, 1);
    const qint64 holder = invoice(2012, 5);
    open();
    w->DBGrid1->clickCell(0, 1);
    const QString ask = "Želite li promjeniti broj računu br. 1 iz 2012. godine?";
    // The three dialogs come in order: the confirmation, the new number, and the year, whose
    // prompt text is checked.
    dialogs.message(ui::Answer::Ok, ask).input("5").input("2012", "Upišite poslovnu godinu!");
    dialogs.message(ui::Answer::Ok, "Postupak se odbija jer već postoji račun broj 5 iz 2012. godine!");
    chooseMenu(w, "prombrac");
    // After the refusal, the register stands on the invoice that already holds number 5.
    EXPECT_EQ(currentId(), holder);  // the register stands on the holder
    // The third dialog, the year prompt, is offered the invoice's current year as its default.
    EXPECT_EQ(dialogs.shown().at(2).defaultText, "2012");

    struct Case {
        const char* number;
        const char* year;
        const char* refusal;
    };
    // The year check rejects 2007, 2014 and a non-number, yet 2013 is accepted later. A null year
    // marks cases where the number is refused before the year is asked, such as a non-number,
    // 40000 and -3.
    const Case refused[] = {{"9", "2007", "Neispravno upisana godina!"},
                            {"9", "2014", "Neispravno upisana godina!"},
                            {"9", "abc", "Neispravno upisana godina!"},
                            {"abc", nullptr, "Neispravno upisan broj računa!"},
                            {"40000", nullptr, "Neispravno upisan broj računa!"},
                            {"-3", nullptr, "Neispravno upisan broj računa!"}};
    w->DBGrid1->clickCell(0, 1);
    for (const Case& c : refused) {
        SCOPED_TRACE(c.refusal);
        dialogs.message(ui::Answer::Ok, ask).input(c.number);
        if (c.year)
            dialogs.input(c.year);
        dialogs.message(ui::Answer::Ok, c.refusal);
        chooseMenu(w, "prombrac");
    }
    // None of the refused attempts changed the invoice.
    EXPECT_EQ(stored(id, "Broj").toInt(), 1);
    // IdSloga is set so the test can check that a successful renumbering clears it.
    pelko.exec("UPDATE ProtRacuni SET IdSloga = 'X' WHERE ID = ?", {id});
    dialogs.message(ui::Answer::Ok, ask).input("9").input("2013");
    chooseMenu(w, "prombrac");
    EXPECT_EQ(stored(id, "Broj").toInt(), 9);
    EXPECT_EQ(stored(id, "God").toInt(), 2013);
    EXPECT_TRUE(stored(id, "IdSloga").isNull());
    // The register stays on the renumbered invoice.
    EXPECT_EQ(currentId(), id);
}

TEST_F(ProtracTest, DeletingAnInvoiceDeletesItsItemsWithoutAnExtraQuestionWhenPrinted)
{
    const qint64 keep = invoice(2012, 1);
    item(keep, "G001");
    const qint64 gone = invoice(2012, 2, true);
    item(gone, "G001");
    item(gone, "G004");
    open();
    // A printed invoice is deleted after the single question, with no extra printed-invoice
    // warning, and Cancel leaves all rows in place.
    dialogs.message(ui::Answer::Cancel, "Želite li izbrisati račun broj 2 za pacijenta KOVAČ ANA?");
    press(w, "al3(0)");
    EXPECT_EQ(count("SELECT count(*) FROM ProtRacuni"), 2);
    dialogs.message(ui::Answer::Ok);
    press(w, "al3(0)");
    EXPECT_EQ(count("SELECT count(*) FROM ProtRacuni"), 1);
    // The deleted invoice's items go with it, and the other invoice's item remains.
    EXPECT_EQ(count("SELECT count(*) FROM ProtRacuni2 WHERE IDRac = ?", {gone}), 0);
    EXPECT_EQ(count("SELECT count(*) FROM ProtRacuni2 WHERE IDRac = ?", {keep}), 1);
    EXPECT_EQ(currentId(), keep);
    EXPECT_EQ(testsupport::gridColumn(w, "DBGrid3", 2), QStringList{"G001"});
}

TEST_F(ProtracTest, TheNumberListTakesTheFirstThirtyInvoicesOfTheMonth)
{
    // Creating numbers 31 down to 1, with alternating years and every third one printed, shows
    // that the list sorts by number, ignores God and the printed state, and stops after thirty, so
    // 31 is left out.
    for (int n = 31; n >= 1; --n)
        invoice(n % 2 ? 2012 : 2013, n, n % 3 == 0, "14.05.12");
    // Invoice 50 is the only one dated in June, and it is picked up when month 6 is listed.
    invoice(2012, 50, false, "01.06.12");
    open();
    testsupport::typeInto(w, "Text3(0)", "5");
    testsupport::typeInto(w, "Text3(1)", "12");
    press(w, "al5");
    QStringList listed;
    for (int i = 0; i < 30; ++i)
        listed << w->ctl<QLineEdit>("Text2", i)->text();
    QStringList expected;
    for (int n = 1; n <= 30; ++n)
        expected << QString::number(n);
    EXPECT_EQ(listed, expected);

    testsupport::typeInto(w, "Text3(0)", "7");
    // No invoices fall in month 7, so all thirty boxes are emptied, not left with the previous
    // list.
    press(w, "al5");
    for (int i = 0; i < 30; ++i)
        EXPECT_EQ(w->ctl<QLineEdit>("Text2", i)->text(), "");

    struct Case {
        const char* month;
        const char* year;
        const char* refusal;
    };
    // Month 13 and a non-number are refused. Year 14 and an empty year are refused while 13 and 0
    // pass, so the year box accepts a bounded range that includes 0.
    const Case cases[] = {{"13", "12", "Neispravno upisan mjesec!"},
                          {"x", "12", "Neispravno upisan mjesec!"},
                          {"6", "14", "Neispravno upisana godina!"},
                          {"6", "", "Neispravno upisana godina!"},
                          {"6", "13", nullptr},
                          {"6", "0", nullptr}};
    for (const Case& c : cases) {
        SCOPED_TRACE(QString("%1/%2").arg(c.month, c.year).toStdString());
        testsupport::typeInto(w, "Text3(0)", c.month);
        testsupport::typeInto(w, "Text3(1)", c.year);
        if (c.refusal)
            dialogs.message(ui::Answer::Ok, c.refusal);
        press(w, "al5");
    }
    testsupport::typeInto(w, "Text3(1)", "12");
    press(w, "al5");
    EXPECT_EQ(w->ctl<QLineEdit>("Text2(0)")->text(), "50");
    // ActiveLink3 clears the listed numbers.
    press(w, "ActiveLink3");
    EXPECT_EQ(w->ctl<QLineEdit>("Text2(0)")->text(), "");
}

TEST_F(ProtracTest, TheMonthButtonsTakeTheDayFiveDaysBackAndEnterWalksTheBoxes)
{
    open();
    // 3 January 2013 minus five days is 29 December 2012, which fills month 12 and year 12.
    setToday(QDate(2013, 1, 3));
    press(w, "Command5(0)");
    press(w, "Command5(1)");
    EXPECT_EQ(w->ctl<QLineEdit>("Text3(0)")->text(), "12");
    EXPECT_EQ(w->ctl<QLineEdit>("Text3(1)")->text(), "12");
    // 6 January 2013 minus five days is 1 January 2013, which gives 01 and 13 with a leading zero.
    setToday(QDate(2013, 1, 6));
    press(w, "Command5(0)");
    press(w, "Command5(1)");
    EXPECT_EQ(w->ctl<QLineEdit>("Text3(0)")->text(), "01");
    EXPECT_EQ(w->ctl<QLineEdit>("Text3(1)")->text(), "13");

    // Enter moves focus to the next number box, and from the last box, 29, it wraps to box 0.
    typeInto(w, "Text2(28)", "4\r");
    EXPECT_EQ(w->focusWidget(), w->ctl("Text2(29)"));
    typeInto(w, "Text2(29)", "5\r");
    EXPECT_EQ(w->focusWidget(), w->ctl("Text2(0)"));
    // A double click empties only the box clicked, and its neighbour keeps 5.
    QTest::mouseDClick(w->ctl<QLineEdit>("Text2(28)"), Qt::LeftButton);
    EXPECT_EQ(w->ctl<QLineEdit>("Text2(28)")->text(), "");
    EXPECT_EQ(w->ctl<QLineEdit>("Text2(29)")->text(), "5");
}

TEST_F(ProtracTest, ThePatientsGeneralDataComeBackToThisWindow)
{
    // The patient row is inserted first and then linked to the invoice, so the general-data window
    // has a record to open.
    pelko.exec("INSERT INTO Popis (Prezime, Ime, DatRodj) VALUES ('KOVAČ', 'ANA', '1975-03-15')");
    const qint64 patient = pelko.lastInsertRowId();
    const qint64 id = invoice(2012, 1);
    pelko.exec("UPDATE ProtRacuni SET IDPac = ? WHERE ID = ?", {patient, id});
    open();
    press(w, "al4");
    auto* general = ui::loadedWindow<patients::popis>();
    ASSERT_NE(general, nullptr);
    EXPECT_TRUE(general->isVisible());
    EXPECT_TRUE(w->isVisible());
    // The general-data window opens on the invoice's patient, while this register stays visible.
    EXPECT_EQ(general->Data1()->value("ID").toInt(), patient);
    // The povr action hides the general-data window, leaves no protskuprac window loaded, and
    // leaves chooserReturnCode at 0.
    general->findChild<QAction*>("povr")->trigger();
    EXPECT_FALSE(general->isVisible());
    EXPECT_TRUE(w->isVisible());
    EXPECT_EQ(ui::loadedWindow("protskuprac"), nullptr);
    EXPECT_EQ(core::state().chooserReturnCode, 0);
}

TEST_F(ProtracTest, EscShowsTheMainWindowAgain)
{
    open();
    ui::Window* main = ui::windowByName("prijem");
    // The main window is hidden first, so that Esc can be seen bringing it back while this
    // register hides.
    main->hideWindow();
    testsupport::pressKey(w, Qt::Key_Escape);
    EXPECT_TRUE(main->isVisible());
    EXPECT_FALSE(w->isVisible());
    w->showWindow();
    // The close button also hides this register.
    testsupport::closeButton(w);
    EXPECT_FALSE(w->isVisible());
}

}  // namespace
}  // namespace oldprosthetictest
