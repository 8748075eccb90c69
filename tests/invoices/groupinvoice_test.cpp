// The group DTP invoice through the invoice window's menu: the checks of the business
// year, the month and the limit, the selection of the drawer items, the marks and
// the header row for the two real choices, the endings that change nothing, and the
// preview.
#include "invoicefixture.h"
#include "invoices/groupinvoice.h"
#include "invoices/invoicecolumns.h"
#include "invoices/ladica.h"
#include "support/drawerpractice.h"

#include <QDir>
#include <QFile>

namespace invoicestest {
namespace {

using testsupport::chooseMenu;
using testsupport::typeInto;

class GroupInvoiceTest : public InvoiceWindowTest {
protected:
    GroupInvoiceTest()
    {
        auto& practiceData = core::state().practiceData;
        practiceData[0] = QString("Ordinacija dentalne medicine Ana Anić");
        practiceData[8] = QString("012");
        practiceData[13] = QString("0123456");
        practiceData[25] = QString("Ana");
        practiceData[26] = QString("Anić");
        testsupport::DrawerPractice::catalogue({{"DM101", 400, "1"}});
        ana = practice.patient("ANIĆ", {}, "123456789");
        open();
        typeInto(w, "Text4", "7031");
    }

    // One run of the menu item: the month, the limit, the answers to the input boxes
    // that follow, then the message boxes expected (answer and text, any text when
    // empty).
    void run(const QString& month, const QString& limit, const QStringList& more = {},
             const std::vector<std::pair<ui::Answer, QString>>& boxes = {})
    {
        dialogs.input(month).input(limit);
        for (const QString& a : more)
            dialogs.input(a);
        for (const auto& [answer, text] : boxes)
            dialogs.message(answer, text);
        chooseMenu(w, "kreskuprac");
    }
    QStringList marks()
    {
        QStringList out;
        for (const auto& r : pelko.rows("SELECT RnBr FROM Ladice ORDER BY Datum, ID"))
            out << r[0].toString();
        return out;
    }
    QStringList headers()
    {
        QStringList out;
        for (const auto& r : pelko.rows("SELECT ID, Broj, Pacijent, Datum, IznosUkupno, God, PredbrojRac, "
                                        "BrojOsobnogR, PrezimePac FROM ProtSkupRacuni ORDER BY ID")) {
            QStringList cells;
            for (const auto& v : r)
                cells << v.toString();
            out << cells.join('|');
        }
        return out;
    }
    void items(std::initializer_list<double> prices)
    {
        int day = 1;
        for (double p : prices)
            practice.drawerRow(ana, QDate(2017, 2, day++), "DM101", 1, p, 1);
    }

    testsupport::DrawerPractice practice{pelko};
    qint64 ana = 0;
};

TEST_F(GroupInvoiceTest, TheBusinessYearFileNumberAndMonthAreCheckedFirst)
{
    for (const char* year : {"16", "19"}) {
        typeInto(w, "Text5", year);
        dialogs.message(ui::Answer::Ok, "Neispravno upisana poslovna godina!");
        chooseMenu(w, "kreskuprac");
    }
    typeInto(w, "Text5", "17");
    w->Text4->clear();
    dialogs.message();
    chooseMenu(w, "kreskuprac");
    EXPECT_TRUE(dialogs.messages().last().startsWith(
        "Molim upišite redni broj fajla! (polje ispod lijeve tablice)!\nPrva znamenka je zadnja znamenka godine"));
    EXPECT_EQ(w->focusWidget(), w->Text4);
    typeInto(w, "Text4", "7031");
    for (const char* month : {"05.2013", "05201", "0520133"}) {
        dialogs.input(month).message(ui::Answer::Ok, "Neispravno upisan mjesec (mora biti u formatu mmgggg)!");
        chooseMenu(w, "kreskuprac");
    }
    dialogs.inputCancel();
    chooseMenu(w, "kreskuprac");
    // The month proposed is that of twenty days ago.
    EXPECT_EQ(dialogs.shown().back().defaultText, "022017");
    EXPECT_EQ(dialogs.shown().back().title, "Izaberite mjesec!");
}

TEST_F(GroupInvoiceTest, TheLimitMustBeAWholeNumberOfDigits)
{
    items({400});
    // Letters and 0 end without a word; a point or a sign is told.
    const QString noPoints = "Morate upisati broj bez točaka i zareza! Molim ponovite postupak!";
    run("272013", "abc");
    run("272013", "0");
    run("272013", "9.00", {}, {{ui::Answer::Ok, noPoints}});
    run("272013", "-900", {}, {{ui::Answer::Ok, noPoints}});
    run("272013", "9 0x", {}, {{ui::Answer::Ok, "Neispravno upisan iznos!"}});
    EXPECT_EQ(dialogs.messages().size(), 3);
    // The limit box shows the drawers' total and the doctor's amount of month 27: 0.
    const QString prompt = dialogs.shown()[1].text;
    EXPECT_TRUE(prompt.contains("Trenutni iznos u ladici: 400\n\n")) << qPrintable(prompt);
    EXPECT_TRUE(prompt.endsWith("Ne zaboravite oduzeti iznos iz protetike za doktora: 0")) << qPrintable(prompt);
    run("272013", "900", {""});
    EXPECT_EQ(dialogs.shown().back().title, "Izbor");
    EXPECT_EQ(dialogs.shown().back().defaultText, "2");
    EXPECT_EQ(marks(), QStringList{""});
}

TEST_F(GroupInvoiceTest, ChoiceTwoMarksTheItemsUpToTheOneThatPassesTheLimitAndWritesTheHeader)
{
    items({400, 400, 400, 400});
    run("032017", "1000", {"2", "15.03.17"});
    EXPECT_EQ(marks(), (QStringList{"032017", "032017", "032017", ""}));
    EXPECT_EQ(headers(), QStringList{QString("%1|1|SKUPNI DTP 032017|15.03.17|1200|2017|1/2|1/1/2/17|SKUPNI")
                                         .arg(currentId())});
    EXPECT_EQ(currentPatient(), "SKUPNI DTP 032017");
}

TEST_F(GroupInvoiceTest, ATotalEqualToTheLimitGoesOnToTheNextItem)
{
    items({400, 400, 200, 400, 400});
    run("032017", "1000", {"1", ""});
    EXPECT_EQ(marks(), (QStringList{"032017", "032017", "032017", "032017", ""}));
    // No date gives today's.
    EXPECT_EQ(pelko.scalar("SELECT Datum FROM ProtSkupRacuni").toString(), "07.03.17");
}

TEST_F(GroupInvoiceTest, TheIdentifierIsTheMboElseTheInsuredPersonNumberElseTheItemStays)
{
    const qint64 eight = practice.patient("OSAM", {}, "12345678", "12345678901");
    const qint64 none = practice.patient("NIŠTA", {}, "12345678", "1234567890");
    const qint64 convention = practice.patient("STRANI", "H", "223456789");
    practice.drawerRow(eight, {2017, 2, 1}, "DM101", 1, 10, 1);
    practice.drawerRow(none, {2017, 2, 2}, "DM101", 1, 10, 1);
    practice.drawerRow(convention, {2017, 2, 3}, "DM101", 1, 10, 1);
    practice.drawerRow(ana, {2017, 2, 4}, "DM101", 2, 10.005, 1);
    const invoices::GroupSelection s = invoices::selectGroupInvoiceItems(pelko, "032017", 1000);
    ASSERT_EQ(s.items.size(), 2u);
    EXPECT_EQ(s.items[0].identifier, "12345678901");
    EXPECT_EQ(s.items[0].name, "ANA OSAM");
    EXPECT_EQ(s.items[1].identifier, "123456789");
    EXPECT_EQ(s.items[1].amountText, "20,01");
    EXPECT_DOUBLE_EQ(s.total, 30.01);
}

TEST_F(GroupInvoiceTest, ASecondRunOfTheMarkReusesTheRowAndItsNumberAndMovesTheMarks)
{
    items({400, 400, 400, 400});
    invoice(2017, 1, "HORVAT IVO");
    run("032017", "500", {"2", "15.03.17"});
    EXPECT_EQ(marks(), (QStringList{"032017", "032017", "", ""}));
    const QStringList first = headers();
    // Another month's invoice takes the next items, then the first one is made again.
    run("042017", "300", {"1", "16.03.17"});
    EXPECT_EQ(marks(), (QStringList{"032017", "032017", "042017", ""}));
    pelko.exec("UPDATE Ladice SET Cijena = 100 WHERE Datum = '2017-02-01'");
    run("032017", "500", {"1", "17.03.17"}, {{ui::Answer::Ok, {}}});
    EXPECT_EQ(marks(), (QStringList{"032017", "032017", "042017", "032017"}));
    const QStringList now = headers();
    ASSERT_EQ(now.size(), 3);
    EXPECT_EQ(now[1].section('|', 0, 2), first[1].section('|', 0, 2));  // same row, same number 2
    EXPECT_EQ(now[1].section('|', 3, 4), "17.03.17|900");
    EXPECT_EQ(now[2].section('|', 1, 1), "3");
    EXPECT_EQ(dialogs.shown().back().icon, ui::Icon::Warning);
    EXPECT_EQ(dialogs.shown().back().buttons, ui::Buttons::OkCancel);
    EXPECT_TRUE(dialogs.messages().last().startsWith("Račun s oznakom 032017 već postoji!\n"));
}

TEST_F(GroupInvoiceTest, EveryOtherEndingLeavesTheMarksAndTheHeadersAsTheyWere)
{
    items({400, 400, 400});
    run("032017", "500", {"2", ""});
    const QStringList marked = marks();
    const QStringList rows = headers();
    // Cancel at the question on the existing invoice.
    run("032017", "5000", {"1", ""}, {{ui::Answer::Cancel, {}}});
    // The preview, and an empty choice.
    run("032017", "5000", {"7"});
    run("032017", "5000", {""});
    // A file number whose signed copy is on its way to the portal.
    QDir().mkpath("Arhiva/Digpotpis");
    QFile copy("Arhiva/Digpotpis/012_Rn_01234567031.P17.p7m");
    ASSERT_TRUE(copy.open(QIODevice::WriteOnly));
    copy.close();
    run("052017", "5000", {"2", ""},
        {{ui::Answer::Ok, "Fajl s rednim brojem 7031 već postoji!\nMolim izaberite drugi broj!\n"
                          "(brojevi fajlova koji se šalju na portal se ne smiju ponavljati)"}});
    EXPECT_EQ(marks(), marked);
    EXPECT_EQ(headers(), rows);
    // Nothing unbilled for another mark: the first invoice keeps its items.
    pelko.exec("UPDATE Ladice SET RnBr = '012017' WHERE RnBr IS NULL");
    run("062017", "5000", {}, {{ui::Answer::Ok, "Nema nenaplaćenih DTP-a!"}});
    EXPECT_EQ(marks(), (QStringList{"032017", "032017", "012017"}));
}

TEST_F(GroupInvoiceTest, ANameThatWouldBreakTheInsurersFileStopsTheRunBeforeAnythingIsMarked)
{
    const qint64 colon = practice.patient("ANIĆ: DRUGA", {}, "323456789");
    items({400});
    practice.drawerRow(colon, {2017, 2, 5}, "DM101", 1, 10, 1);
    run("032017", "5000", {}, {{ui::Answer::Ok, {}}});
    EXPECT_TRUE(dialogs.messages().last().contains(QString("ID = %1").arg(colon)));
    EXPECT_EQ(marks(), (QStringList{"", ""}));
    EXPECT_TRUE(headers().isEmpty());
}

TEST_F(GroupInvoiceTest, AtMostThreeThousandItemsAreTakenAndTheRestStaysInTheDrawers)
{
    const std::vector<double> prices(3002, 1.0);
    {
        db::Transaction tx(pelko);
        for (size_t i = 0; i < prices.size(); ++i)
            practice.drawerRow(ana, QDate(2017, 2, 1).addDays(int(i % 300)), "DM101", 1, prices[i], 1);
        tx.commit();
    }
    const invoices::GroupSelection s = invoices::selectGroupInvoiceItems(pelko, "032017", 100000);
    EXPECT_EQ(s.items.size(), 3000u);
    EXPECT_TRUE(s.capped);
    EXPECT_DOUBLE_EQ(s.total, 3000);
}

TEST_F(GroupInvoiceTest, ThePreviewListsTheChosenItemsInColumns)
{
    const qint64 long_ = practice.patient("PREZIMEDUGAČKOGIMENA", {}, "", "12345678901");
    practice.drawerRow(long_, {2017, 2, 1}, "DM101", 2, 1234.5, 1);
    items({400});
    run("032017", "5000", {"3"});
    QFile f("Temp.rtx");
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    QFile golden(QStringLiteral(PELKO_TEST_DATA) + "/invoices/groupinvoice_preview.golden");
    ASSERT_TRUE(golden.open(QIODevice::ReadOnly));
    EXPECT_EQ(QString::fromUtf8(f.readAll()), QString::fromUtf8(golden.readAll()));
    EXPECT_EQ(marks(), (QStringList{"", ""}));
    EXPECT_TRUE(headers().isEmpty());
}

}  // namespace
}  // namespace invoicestest
