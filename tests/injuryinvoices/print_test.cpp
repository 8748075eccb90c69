// Printing an invoice: the checks of both registers in their order, the insurer
// record of a work-injury invoice and its printout on the recording printer.
#include "printfixture.h"

#include "injuryinvoices/printaction.h"
#include "injuryinvoices/recordtext.h"

#include <QCheckBox>
#include <QRegularExpression>

namespace injurytest {
namespace {

using ui::Answer;

// Refusal expected when F12 is pressed on an invoice without items.
const QString noItems = "Molim najprije izaberite stavke (postupke ili lijekove) računa!";
const QString pptp =
    "PPTP postupci ne smiju ići u istom računu zajedno s drugim postupcima ili lijekovima. Molim ispravite!";

// ---- the checks ----

TEST_F(PrintTest, WorkInjuryChecksShowTheFirstFailingMessage)
{
    // Each case types an injury date, an article and an evidence number and overwrites patient
    // columns; an empty message means the print passes, sets Ispisan to 1 and ends one document.
    struct Case {
        const char* name;
        QString date, article, evidence;
        Fields patient;
        QString message;  // empty: printed
    } cases[] = {
        {"1205/08, article 2, no number", "1205/08", "2", "", {}, {}},
        {"15/2009", "1205/08", "1", "15/2009", {}, {}},
        {"OR 15/2009", "1205/08", "2", "OR 15/2009", {}, {}},
        {"no date", "", "2", "", {}, "Molim upišite Datum ozljede ili prof. bolesti"},
        {"date 12.05.08", "12.05.08", "2", "", {}, "Neispravno upisan Datum prometne ili tučnjave!"},
        {"article 3", "1205/08", "3", "", {},
         "Neispravno upisan Čl. Zakona o ZO (mora biti 1 kod prof. bolesti ili 2 kod ozljede na radu)"},
        {"article with a blank", "1205/08", " 1", "", {},
         "Neispravno upisan Čl. Zakona o ZO (mora biti 1 kod prof. bolesti ili 2 kod ozljede na radu)"},
        {"2009", "1205/08", "2", "2009", {}, "Neispravno upisan ev. br. i god. OR/PB"},
        {"15/09", "1205/08", "2", "15/09", {}, "Neispravno upisan ev. br. i god. OR/PB"},
        {"branch office of two digits", "1205/08", "2", "", {{"SifraIspostave", "41"}},
         "Neispravna šifra ispostave pacijenta! Molim ispravite u općim podacim pacijenata!"},
        {"empty category", "1205/08", "2", "", {{"KatOsig", ""}},
         "Neispravna kategorija osiguranja pacijenta! Molim ispravite u općim podacim pacijenata!"},
        {"exemption 05", "1205/08", "2", "", {{"SifraOslob", "05"}}, {}},
        {"exemption 5", "1205/08", "2", "", {{"SifraOslob", "5"}},
         "Neispravno upisana šifra oslobađanja od sudjelovanja! Molim ispravite u općim podacim pacijenata!"},
        {"ten-digit insured number", "1205/08", "2", "", {{"BrojOsigOsobe", "1234567890"}},
         "Neispravno upisan broj osigurane osobe pacijenta! Molim ispravite u općim podacim pacijenata!"},
        {"category h is not H", "1205/08", "2", "", {{"KatOsig", "h"}, {"BrojOsigOsobe", ""}},
         "Neispravno upisan broj osigurane osobe pacijenta! Molim ispravite u općim podacim pacijenata!"},
        {"category H without convention data", "1205/08", "2", "", {{"KatOsig", "H"}, {"BrojOsigOsobe", ""}},
         "Nisu upisani svi podaci za konvenciju! Molim ispravite u općim podacim pacijenata!"},
        {"category H with convention data", "1205/08", "2", "",
         {{"KatOsig", "H"}, {"BrojOsigOsobe", ""}, {"DrzavaKonvencije", "AT"}, {"BrojKonvencije", "K1"},
          {"IndikatorKonvencije", "1"}},
         {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Each case starts from a patient row that passes the patient checks and has no convention
        // data, so only the case's own overrides decide the outcome.
        pelko.exec("UPDATE Popis SET BrojOsigOsobe = '12345678901', SifraIspostave = '041', KatOsig = 'AO', "
                   "SifraOslob = NULL, DrzavaKonvencije = NULL, BrojKonvencije = NULL, IndikatorKonvencije = NULL");
        // The column name is spliced into the statement from the table above; only the value is
        // bound.
        for (const auto& [column, value] : c.patient) pelko.exec("UPDATE Popis SET " + column + " = ?", {value});
        const db::Value id = workInjuryInvoice(c.date, c.article);
        type("Text2(2)", c.evidence);
        printer->clear();
        print(c.message);
        // A refused print leaves Ispisan NULL, not 0, and ends no document.
        EXPECT_EQ(printed(id), c.message.isEmpty() ? db::Value(1) : db::Value());
        EXPECT_EQ(printer->documentsEnded(), c.message.isEmpty() ? 1 : 0);
        ui::destroyAllWindows();
    }
}

// On the personal register the items are checked first: no items, then the PPTP rule, then the
// patient lookup.
TEST_F(PrintTest, ItemsPptpAndThePatientAreCheckedFirst)
{
    open<injuryinvoices::osrac>();
    create(Answer::Cancel);
    const db::Value id = current();
    print(noItems);

    // PPTP items may stand only beside the examination 91404.
    auto item = [&](const QString& code, const db::Value& kind) {
        // Rows go straight into OsobniRacuni2, so findFirst repositions the window before
        // printing; PLM holds the kind, T for the PPTP item.
        pelko.exec("INSERT INTO OsobniRacuni2 (IDRac, Datum, Sifra, Cijena, Kol, PLM) VALUES (?, '2026-03-10', ?, 10, 1, ?)",
                   {id, code, kind});
    };
    item("PT01", "T");
    item("91404", "P");
    w->Data2()->findFirst("ID = ?", {id});
    print();
    EXPECT_EQ(printed(id), db::Value(1));
    // A third item of no kind breaks the rule, as does another P procedure below; each is deleted
    // so the next check starts from the allowed pair.
    item("7081", db::Value());
    print(pptp);
    pelko.exec("DELETE FROM OsobniRacuni2 WHERE Sifra = '7081'");
    item("99985", "P");
    print(pptp);
    pelko.exec("DELETE FROM OsobniRacuni2 WHERE Sifra = '99985'");

    // IDPac 99 matches no patient; reloadRow lets the window see the changed header.
    pelko.exec("UPDATE OsobniRacuni SET IDPac = 99 WHERE ID = ?", {id});
    w->Data2()->reloadRow();
    print("Pacijent nije pronađen u popisu!");
}

// Five prints on one personal invoice with Ispisan cleared before each, so a refusal shows as
// NULL; the 91404 added on printing ends up on the invoice only once.
TEST_F(PrintTest, PersonalInvoicesGetTheExaminationOnceAndAreMarkedOnlyWhenAllChecksPass)
{
    // At 5.45 a point, 91101 and 91404 have three points each and price at 16.35, so the total is
    // 32.7.
    core::state().practiceData[core::PracticeData::PointValue] = 5.45;
    open<injuryinvoices::osrac>();
    create(Answer::Cancel);
    const db::Value id = current();
    pick(0, "91101");
    struct Case {
        const char* name;
        QString date, article, message;
    } cases[] = {
        {"both empty pass", "", "", {}},
        {"article without a date", "", "3", "Molim upišite Datum prometne ili tučnjave!"},
        {"a date in the wrong form still gets the examination", "12.05.08", "3",
         "Neispravno upisan Datum prometne ili tučnjave!"},
        {"article 2", "1205/08", "2", "Neispravno upisan Čl. Zakona o ZO ( mora biti 3 kod prometne ili 4 kod tučnjave)"},
        {"corrected: no second examination", "1205/08", "4", {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        pelko.exec("UPDATE OsobniRacuni SET Ispisan = NULL");
        w->Data2()->reloadRow();
        type("Text2(0)", c.date);
        type("Text2(1)", c.article);
        print(c.message);
        EXPECT_EQ(printed(id), c.message.isEmpty() ? db::Value(1) : db::Value());
    }
    const Rows it = itemsOf(id);
    // Only the picked 91101 and one 91404, not one examination per print.
    ASSERT_EQ(it.size(), 2u);
    // 91404: three points at the point value, dated as the invoice.
    EXPECT_EQ(it[1], (Row{"2026-03-10", "91404", 16.35, 1.0, "P", 3.0}));
    EXPECT_NEAR(total(id).toDouble(), 32.7, 1e-9);
    EXPECT_EQ(pelko.scalar("SELECT DatumNastankaOzljede FROM OsobniRacuni").toString(), "1205/08");
}

TEST_F(PrintTest, TheExaminationAddedOnPrintingKeepsItsHalfCent)
{
    // Three points at 1,005 are 3,015.
    core::state().practiceData[core::PracticeData::PointValue] = 1.005;
    open<injuryinvoices::osrac>();
    create(Answer::Cancel);
    const db::Value id = current();
    pick(0, "91101");
    // The date form and article 4 of the passing case above.
    type("Text2(0)", "1205/08");
    type("Text2(1)", "4");
    print();
    const Rows it = itemsOf(id);
    ASSERT_EQ(it.size(), 2u);
    // procedurePrice turns 3.015 into 3.02, half a cent away from zero; with 91101 at the same
    // three points the total is 6.04, where the unrounded sum would be 6.03.
    EXPECT_EQ(it[1], (Row{"2026-03-10", "91404", 3.02, 1.0, "P", 3.0}));
    EXPECT_NEAR(total(id).toDouble(), 6.04, 1e-9);
}

// copiesOf keeps the whole part of a number and gives 0 for empty or non-numeric text.
TEST_F(PrintTest, CopiesFollowTheLiveCopiesBox)
{
    EXPECT_EQ(injuryinvoices::copiesOf("2"), 2);
    EXPECT_EQ(injuryinvoices::copiesOf("2.5"), 2);
    EXPECT_EQ(injuryinvoices::copiesOf(""), 0);
    EXPECT_EQ(injuryinvoices::copiesOf("x"), 0);
    const db::Value id = workInjuryInvoice();
    for (const auto& [box, documents] : std::vector<std::pair<QString, int>>{{"2", 2}, {"", 0}, {"2.5", 2}}) {
        SCOPED_TRACE(qPrintable(box));
        // The box is changed between prints, so each print reads it as it stands then.
        copies(box);
        printer->clear();
        print();
        EXPECT_EQ(printer->documentsEnded(), documents);
        EXPECT_EQ(printed(id), db::Value(1));
    }
}

// ---- the record ----

TEST_F(PrintTest, TheRecordOfAnInvoiceWithOnlyTheAutomaticItem)
{
    const db::Value id = workInjuryInvoice();
    // Prefix OZ and number 7 become OZ0007 through invoiceNumberText's four-digit padding.
    pelko.exec("UPDATE OZZRacuni SET Predbroj = 'OZ', Broj = 7 WHERE ID = ?", {id});
    w->Data2()->reloadRow();
    type("Text2(2)", "15/2009");
    print();
    const QString n = "<null>";
    // The practice name is cut to its first 45 characters, the insured number is split after its
    // third digit, the total 109.00 is the automatic item's 20 points at 5.45, and the last
    // position joins street and city with a space.
    EXPECT_EQ(joined(record(id)),
              joined(QStringList{"10", "123456789", "Ordinacija dentalne medicine dr. Ana Demo, sp", "OZ0007", n, "10.03.2026",
                           "00", "OZ0007", "2050000", "1234567", n, n, "10.03.2026", "10.03.2026", n, n, n, n, "041",
                           "AO", n, n, "123", "45678901", n, "HORVAT", "IVAN", n, "", "", "", n, "S52.1", "0.00",
                           "0.00", "0.00", n, "109.00", "123456789", "A6900018", n, "Ilica 5 Zagreb"}));
    // The automatic item as a record whose first position is 11: quantity, point value and points,
    // each with two decimals.
    EXPECT_EQ(joined(itemRecord(id, "99985")), joined(QStringList{"11", "123456789", "OZ0007", n, "10.03.2026", "", "10.03.2026",
                                                    "99985", "1.00", "5.45", "20.00"}));
    // The values of the form went to the engine: the evidence number right-aligned.
    const QStringList slots26and27 = drawn(110);
    EXPECT_TRUE(slots26and27.contains(QString(12, ' ') + "15")) << qPrintable(slots26and27.join('|'));
    EXPECT_TRUE(slots26and27.contains("2009"));
}

// An item of no kind is written as kind L with its code in amount form (7081.00), a material keeps
// M and its code, and an item with points gets an 11 record with point value and points.
TEST_F(PrintTest, TheRecordOfItemsOfEveryKindAndDate)
{
    const db::Value id = workInjuryInvoice();
    // The automatic item moves two days after the invoice date, so it becomes the latest item.
    pelko.exec("UPDATE OZZRacuni2 SET Datum = '2026-03-12' WHERE IDRac = ?", {id});
    auto item = [&](const QString& code, const db::Value& kind, const QString& date, double price, const db::Value& points) {
        pelko.exec("INSERT INTO OZZRacuni2 (IDRac, Datum, Sifra, Cijena, Kol, PLM, Bod) VALUES (?, ?, ?, ?, 2, ?, ?)",
                   {id, date, code, price, kind, points});
    };
    item("7081", db::Value(), "2026-03-09", 4.2, db::Value());
    item("M1001", "M", "2026-03-10", 12.5, db::Value());
    item("92101", "R", "2026-03-10", 65.4, 12);
    w->Data5()->refresh();
    print();
    const QString n = "<null>";
    EXPECT_EQ(joined(itemRecord(id, "7081")), joined(QStringList{"12", "123456789", "ZR0001", n, "10.03.2026", "", "09.03.2026", "L", "7081.00", "2.00", "4.20"}));
    EXPECT_EQ(joined(itemRecord(id, "M1001")), joined(QStringList{"12", "123456789", "ZR0001", n, "10.03.2026", "", "10.03.2026", "M",
                                                    "M1001", "2.00", "12.50"}));
    EXPECT_EQ(joined(itemRecord(id, "92101")), joined(QStringList{"11", "123456789", "ZR0001", n, "10.03.2026", "", "10.03.2026",
                                                    "92101", "2.00", "5.45", "12.00"}));
    // Items later and earlier than the invoice date.
    const QStringList r = record(id);
    // r[5] and r[13] take the latest item date and r[12] the earliest; r[37] is 109 + 2 × 4.2 + 2
    // × 12.5 + 2 × 65.4 = 273.2.
    EXPECT_EQ(r[5], "12.03.2026");
    EXPECT_EQ(r[12], "09.03.2026");
    EXPECT_EQ(r[13], "12.03.2026");
    EXPECT_EQ(r[37], "273.20");
}

TEST_F(PrintTest, APptpItemCarriesItsPrice)
{
    open<injuryinvoices::ozljnaradu>();
    create();
    const db::Value id = current();
    // Without the automatic item the PPTP item stands alone, so r[37] is its price alone.
    pelko.exec("DELETE FROM OZZRacuni2");
    pelko.exec("INSERT INTO OZZRacuni2 (IDRac, Datum, Sifra, Cijena, Kol, PLM, Zapis11) VALUES (?, '2026-03-01', 'PT1', "
               "1234.5, 1, 'T', 'staro')",
               {id});
    w->Data5()->refresh();
    type("Text2(0)", "1205/08");
    type("Text2(1)", "1");
    print();
    // A PPTP item's record has its price where a points record has point value and points, and it
    // keeps the text already in Zapis11.
    EXPECT_EQ(itemRecord(id, "PT1").mid(7), (QStringList{"PT1", "1.00", "1234.50", "staro"}));
    EXPECT_EQ(record(id)[37], "1234.50");
}

// Category H without an insured number or MB: r[28] to r[30] take the convention data, the split
// insured number stays NULL, MB gives an empty string, and a missing street leaves a leading space
// before the city. Reprinting as AO empties the convention positions and fills MB.
TEST_F(PrintTest, AReprintWritesTheConditionalPositionsAfresh)
{
    pelko.exec("UPDATE Popis SET KatOsig = 'H', BrojOsigOsobe = NULL, MB = NULL, DrzavaKonvencije = 'AT', "
               "BrojKonvencije = 'K1', IndikatorKonvencije = '3', Ulica = NULL");
    const db::Value id = workInjuryInvoice();
    print();
    QStringList r = record(id);
    EXPECT_EQ(r.mid(28, 3), (QStringList{"AT", "K1", "3"}));
    EXPECT_EQ(r.mid(22, 2), (QStringList{"<null>", "<null>"}));
    EXPECT_EQ(r[38], "");
    EXPECT_EQ(r[41], " Zagreb");

    pelko.exec("UPDATE Popis SET KatOsig = 'AO', BrojOsigOsobe = '12345678901', MB = '123456789'");
    print();
    r = record(id);
    EXPECT_EQ(r.mid(28, 3), (QStringList{"", "", ""}));
    EXPECT_EQ(r[38], "123456789");
}

// An invoice date that is no date refuses the print before any record is written: Ispisan and r[0]
// stay NULL and no document ends.
TEST_F(PrintTest, AnInvoiceDateThatIsNoDateGetsNoRecord)
{
    const db::Value id = workInjuryInvoice();
    type("Text1", "xx");
    print("Neispravno upisan Datum obračuna - mora biti u formatu dd.mm.gg (npr. 01.09.08)");
    EXPECT_TRUE(printed(id).isNull());
    EXPECT_EQ(record(id)[0], "<null>");
    EXPECT_EQ(printer->documentsEnded(), 0);
}

// amountText reads the first comma as a decimal point and gives two decimals (0.125 becomes 0.13);
// non-numeric text comes back with only that comma replaced, and NULL stays NULL.
// invoiceNumberText pads to four digits without cutting longer numbers.
TEST_F(PrintTest, TextForms)
{
    using injuryinvoices::amountText;
    EXPECT_EQ(amountText(1234.5), db::Value("1234.50"));
    EXPECT_EQ(amountText(QString("1234,5")), db::Value("1234.50"));
    EXPECT_EQ(amountText(QString("7081")), db::Value("7081.00"));
    EXPECT_EQ(amountText(QString("0.125")), db::Value("0.13"));
    EXPECT_EQ(amountText(QString("A,B,C")), db::Value("A.B,C"));
    EXPECT_TRUE(amountText(db::Value()).isNull());
    EXPECT_EQ(injuryinvoices::compactDate("07.03.2026"), "07032026");
    EXPECT_EQ(injuryinvoices::invoiceNumberText("OZ", 7), "OZ0007");
    EXPECT_EQ(injuryinvoices::invoiceNumberText("OZ", 12345), "OZ12345");
}

// ---- the printout ----

TEST_F(PrintTest, ThePrintoutOfOneItem)
{
    workInjuryInvoice();
    print();
    ASSERT_EQ(printer->documentsEnded(), 1);
    EXPECT_EQ(printer->documentNames(), QStringList{"OZZRacun"});
    // The item row at height 133.5 holds the date, the code with its description, the quantity,
    // the points with a comma, the point value with a dot and the amount with a comma.
    EXPECT_EQ(drawn(133.5).mid(0, 2), (QStringList{"10.03.2026", "99985  Obavijest i obrada računa za OR/PB"}));
    EXPECT_EQ(drawn(133.5).mid(2), (QStringList{"1", "20,00", "5.45", "109,00"}));
    const QStringList lines = printer->lines();
    // The closing rule half a millimetre under the row, the column rules down to it.
    const QString closing = lines.filter(QRegularExpression("^line 6.00 1[34]\\d.\\d\\d 197.00")).last();
    ASSERT_FALSE(closing.isEmpty()) << qPrintable(lines.join('\n'));
    const double y = closing.section(' ', 2, 2).toDouble();
    EXPECT_GT(y, 134);
    // Each of the seven column rules runs from 122 down to exactly that y.
    for (const char* x : {"6.00", "23.00", "120.00", "146.00", "159.00", "175.00", "197.00"})
        EXPECT_TRUE(lines.contains(QString("line %1 122.00 %1 %2 1 #000000").arg(x).arg(y, 0, 'f', 2)))
            << x << qPrintable(lines.join('\n'));
    // The footer at 205: dates on 210, the patient on 222.
    EXPECT_EQ(drawn(210).value(0), "Datum izdavanja računa:");
    // The issue date is drawn one digit per box, in compactDate form.
    EXPECT_EQ(drawn(210).mid(1, 8), (QStringList{"1", "0", "0", "3", "2", "0", "2", "6"}));
    EXPECT_EQ(drawn(222), QStringList{"HORVAT IVAN"});
    EXPECT_TRUE(drawn(246).contains("IZNOS ZA NAPLATU OD HZZOZZR-a:"));
    EXPECT_TRUE(drawn(246).contains("109,00 kn"));
    // The article: "X" in box 2 of the first page.
    bool mark = false;
    // The loop keeps the last X; article 2 puts it at x 97.2, 4 mm to the right of where article 1
    // puts it in the next test.
    for (const auto& op : printer->ops())
        if (op.kind == print::RecordedOp::Kind::Text && op.text.text == "X")
            mark = op.page == 1 && std::abs(op.text.x - 97.2) < 0.01 && std::abs(op.text.y - 103.5) < 0.01;
    EXPECT_TRUE(mark);
}

// Up to 21 items the column rules are drawn, from 22 they are not; at 30 and 40 items the output
// runs to a second page, which carries the patient's name.
TEST_F(PrintTest, ManyItemsDropTheColumnRulesAndBreakThePage)
{
    struct Case {
        int items;
        bool columnRules;
        int pages;
        int signaturePage;  // the page of the patient's name
    } cases[] = {{21, true, 1, 1}, {22, false, 1, 1}, {30, false, 2, 2}, {40, false, 2, 2}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.items);
        const db::Value id = workInjuryInvoice("1205/08", "1");
        // Counting from 1 because the automatic item is already there, so the invoice holds
        // exactly c.items rows.
        for (int i = 1; i < c.items; ++i)
            pelko.exec("INSERT INTO OZZRacuni2 (IDRac, Datum, Sifra, Cijena, Kol, PLM) VALUES (?, '2026-03-10', ?, 1, 1, 'L')",
                       {id, QString("L%1").arg(i)});
        w->Data5()->refresh();
        printer->clear();
        print();
        const QStringList lines = printer->lines();
        EXPECT_EQ(lines.filter(QRegularExpression("^line 23.00 122.00")).size(), c.columnRules ? 1 : 0);
        int pages = 1, rows = 0;
        double closing = 0, dates = 0;
        const print::RecordedOp* patient = nullptr;
        bool rowAt20 = false, markOnFirst = false;
        for (const auto& op : printer->ops()) {
            pages = std::max(pages, op.page);
            // The last full-width line below 133 is the closing rule.
            if (op.kind == print::RecordedOp::Kind::Line && op.line.x1 == 6 && op.line.x2 == 197 && op.line.y1 > 133)
                closing = op.line.y1;
            if (op.kind != print::RecordedOp::Kind::Text) continue;
            // Each item row draws one text at x 7, so this counts rows across all pages.
            if (op.text.x == 7) ++rows;
            if (op.page == 2 && std::abs(op.text.y - 20) < 0.01 && op.text.x == 7) rowAt20 = true;
            if (op.text.text == "X") markOnFirst = op.page == 1 && std::abs(op.text.x - 93.2) < 0.01;
            if (op.text.text == "Datum izdavanja računa:") dates = op.text.y;
            // Only the name drawn left of x 45 counts as the patient's line.
            if (op.text.text == "HORVAT IVAN" && op.text.x < 45) patient = &op;
        }
        EXPECT_EQ(rows, c.items);
        EXPECT_EQ(pages, c.pages);
        EXPECT_TRUE(markOnFirst);
        ASSERT_NE(patient, nullptr);
        EXPECT_EQ(patient->page, c.signaturePage);
        if (c.items == 40) EXPECT_TRUE(rowAt20);
        // No jump to 205 below a long table: the dates follow the closing rule.
        if (c.items <= 22) EXPECT_NEAR(dates, closing + 5, 0.01);
        // At 30 items the patient's name sits at y 20 on page 2.
        if (c.items == 30) EXPECT_NEAR(patient->text.y, 20, 0.01);
        ui::destroyAllWindows();
    }
}

// The 22 added rows and the automatic item make 23; three copies draw all 23 rows each, yet only
// the 23 stored item rows carry the invoice number in Zapis3.
TEST_F(PrintTest, ThreeCopiesFillTheRecordThreeTimes)
{
    const db::Value id = workInjuryInvoice();
    for (int i = 1; i < 23; ++i)
        pelko.exec("INSERT INTO OZZRacuni2 (IDRac, Datum, Sifra, Cijena, Kol, PLM) VALUES (?, '2026-03-10', ?, 1, 1, 'L')",
                   {id, QString("L%1").arg(i)});
    w->Data5()->refresh();
    copies("3");
    print();
    EXPECT_EQ(printer->documentsEnded(), 3);
    int rows = 0;
    for (const auto& t : printer->texts()) rows += t.x == 7 ? 1 : 0;
    EXPECT_EQ(rows, 3 * 23);
    EXPECT_EQ(pelko.scalar("SELECT count(*) FROM OZZRacuni2 WHERE IDRac = ? AND Zapis3 = 'ZR0001'", {id}).toInt(), 23);
}

TEST_F(PrintTest, PdfOutputGoesToThePdfPrinterAndComesBack)
{
    // Check1(2) of the settings window sends the output to pdf: both copies end there, none on
    // printer, and printer is current again afterwards.
    ui::window<startup::prilagodba>()->ctl<QCheckBox>("Check1(2)")->setChecked(true);
    workInjuryInvoice();
    copies("2");
    print();
    EXPECT_EQ(pdf->documentsEnded(), 2);
    EXPECT_EQ(printer->documentsEnded(), 0);
    EXPECT_EQ(&print::currentPrinter(), printer.get());
}

}  // namespace
}  // namespace injurytest
