// The printed prosthetic invoice: its item lines, its print values, the drawing on
// the recording printer, and stored invoices printed by number into one job.
#include "core/print/handover.h"
#include "core/print/selection.h"
#include "core/state/practicedata.h"
#include "core/state/sharedstate.h"
#include "invoices/prostheticprintout.h"
#include "platform/db/database.h"
#include "platform/format.h"
#include "platform/print/printerhub.h"
#include "platform/print/recordingprinter.h"
#include "support/programfolder.h"

#include <gtest/gtest.h>

namespace {

using invoices::ItemLine;
using invoices::PrintoutItem;

// Procedure lines are kind P035 and technician lines P036, both at point value 52.00; the
// technician side always has 3.00 points, and a null points pointer stores a null value so the
// amount cannot be computed.
PrintoutItem item(const QString& code, int quantity, const char* points, const QString& techCode = "DL013",
                  const db::Value& elements = db::Value())
{
    PrintoutItem it;
    it.code = code;
    it.quantity = quantity;
    it.kind = "P035";
    it.lineCode = code;
    it.pointValue = QString("52.00");
    it.points = points ? db::Value(QString(points)) : db::Value();
    it.name = "Postupak " + code;
    it.techKind = "P036";
    it.techCode = techCode;
    it.techPointValue = QString("52.00");
    it.techPoints = QString("3.00");
    it.techName = "Lab " + techCode;
    it.elements = elements;
    return it;
}

// Joins the seven printed texts with '|' so a whole line compares as one string.
QString row(const ItemLine& l)
{
    return QStringList{l.date, l.codeAndName, l.quantity, l.kind, l.points, l.pointValue, l.amount}.join('|');
}

// All lines are dated 10.01.17.
QStringList rows(const std::vector<PrintoutItem>& items)
{
    QStringList out;
    for (const ItemLine& l : invoices::prostheticItemLines(items, "10.01.17"))
        out << row(l);
    return out;
}

// Amounts are points × 52.00 × quantity: DM713 is shown as DM613 at 1.50 × 52 = 78.00, and a
// repair adds a DL020 line at 1.53 × 52 = 79.56; five DM615 elements bill 5 − 2 = 3 extra DL022
// elements at 0.76 × 52 × 3 = 118.56, not multiplied by the quantity 2.
TEST(ProstheticItemLines, ProcedureTechnicianExtraElementAndRepairLines)
{
    const struct {
        const char* name;
        std::vector<PrintoutItem> items;
        QStringList lines;
    } cases[] = {
        {"a repair with its DL020 line",
         {item("DM713", 1, "1.50")},
         {"10.01.17|DM613  Postupak DM713| 1 |P035|1.50|52.00|78.00",
          "10.01.17|DL013  Lab DL013| 1 |P036|3.00|52.00|156.00",
          "10.01.17|DL020  Lab. reparatura loma zubne proteze| 1|P036|1.53|52.00|79.56"}},
        {"DM714 shown as DM614",
         {item("DM714", 1, "1.50")},
         {"10.01.17|DM614  Postupak DM714| 1 |P035|1.50|52.00|78.00",
          "10.01.17|DL013  Lab DL013| 1 |P036|3.00|52.00|156.00",
          "10.01.17|DL020  Lab. reparatura loma zubne proteze| 1|P036|1.53|52.00|79.56"}},
        {"five elements, quantity 2: three extra elements billed without the quantity",
         {item("DM615", 2, "0.76", "DL021", QString("5"))},
         {"10.01.17|DM615  Postupak DM615| 2 |P035|0.76|52.00|79.04",
          "10.01.17|DL021  Lab DL021| 2 |P036|3.00|52.00|312.00",
          "10.01.17|DL022  Lab. repar. zubne proteze - dodatni element| 3 |P036|0.76|52.00|118.56"}},
        {"three elements", {item("DM616", 1, "2.00", "DL021", QString("3"))},
         {"10.01.17|DM616  Postupak DM616| 1 |P035|2.00|52.00|104.00",
          "10.01.17|DL021  Lab DL021| 1 |P036|3.00|52.00|156.00",
          "10.01.17|DL022  Lab. repar. zubne proteze - dodatni element| 1 |P036|0.76|52.00|39.52"}},
        {"a large amount keeps its decimal point", {item("DM609", 1, "23.74")},
         {"10.01.17|DM609  Postupak DM609| 1 |P035|23.74|52.00|1234.48",
          "10.01.17|DL013  Lab DL013| 1 |P036|3.00|52.00|156.00"}},
        {"no points: the amount stays empty", {item("DM609", 1, nullptr)},
         {"10.01.17|DM609  Postupak DM609| 1 |P035||52.00|",
          "10.01.17|DL013  Lab DL013| 1 |P036|3.00|52.00|156.00"}},
    };
    for (const auto& c : cases)
        EXPECT_EQ(rows(c.items), c.lines) << c.name;

    // Two elements, none, an empty count: no extra-element line.
    for (const db::Value& elements : {db::Value(QString("2")), db::Value(), db::Value(QString(""))})
        EXPECT_EQ(rows({item("DM615", 1, "2.00", "DL021", elements)}).size(), 2);
}

TEST(ProstheticPrintoutTexts, DatesMarksAndAmounts)
{
    // Two-digit years expand to 20yy; the due date is 45 days after the stored date: 20.12.16 + 45
    // days = 03.02.2017.
    EXPECT_EQ(invoices::eightDigitDate("05.11.16"), "05112016");
    EXPECT_EQ(invoices::eightDigitDate(""), "");
    EXPECT_EQ(invoices::dueDateDigits("20.12.16"), "03022017");
    EXPECT_EQ(invoices::dueDateDigits(""), "");
    // The leading space of the exempt mark moves the cross into the second box of the form.
    EXPECT_EQ(invoices::exemptionMark(true), " ×");
    EXPECT_EQ(invoices::exemptionMark(false), "×");
    EXPECT_EQ(invoices::itemLineAmount(1234.5), "1234.50");
    // 0.005 rounds up to "0.01"; a quantity is printed with one space on either side.
    EXPECT_EQ(invoices::itemLineAmount(0.005), "0.01");
    EXPECT_EQ(invoices::printedQuantity(3), " 3 ");
}

TEST(ProstheticPrintoutTexts, AnItemsNumberIsReadAsAPointedNumberOrAsTheUsersOwn)
{
    // The plain forms, the forms only the general reading takes, and texts that are
    // no number: each gives what the decimal-point reading (or else the user's own
    // form with a decimal comma) gives.
    const char* texts[] = {"52.00", "-1.5", "3", "007", "0.1", " 0.76 ", "1.", ".5", "-.5", "+2.5", "1e3",
                           "1,5", "1.234,5", "-", ".", "1.2.3", "", "--1", "1-", "12345678901234567890.12345",
                           "123456789012345678901234567890", "DL021"};
    for (const char* t : texts) {
        // The reference reading is trimmed because " 0.76 " is passed to itemNumber untrimmed, so
        // itemNumber must trim it too.
        const QString text = QString::fromUtf8(t).trimmed();
        bool ok = false;
        const double pointed = text.toDouble(&ok);
        // The reference: QString's decimal-point reading when it accepts the text, otherwise
        // fmt::parseNumber.
        const std::optional<double> expected = ok ? std::optional<double>(pointed) : fmt::parseNumber(text);
        const std::optional<double> got = invoices::itemNumber(db::Value(QString::fromUtf8(t)));
        // Presence is asserted first so the values below are only dereferenced when both exist.
        ASSERT_EQ(got.has_value(), expected.has_value()) << t;
        if (got)
            EXPECT_EQ(*got, *expected) << t;
    }
    EXPECT_EQ(invoices::itemNumber(db::Value()), std::nullopt);
}

// A stored invoice with both a basic and a supplementary number and zero participation.
invoices::PrintoutSource source()
{
    invoices::PrintoutSource s;
    s.basicNumber = "12/ORD1/1/117";
    s.supplementaryNumber = "12/ORD1/1/217";
    s.surname = "HORVAT";
    s.firstName = "IVO";
    s.address = "Ilica 1 Zagreb";
    s.createdTime = "10:15:30";
    s.storedDate = "20.12.16";
    s.datum = "05.11.16";
    s.datumOd = "01.10.16";
    s.datumDo = "02.11.16";
    s.jmbg = "0101980330012";
    s.insuredNumber = "04112345678";
    s.mbo = "123456789";
    s.total = 1234.5;
    s.participation = 0.0;
    return s;
}

// Indexes are the fields of the form: dates become eight digits, names print as first name then
// surname, practice fields 28–29 and 25–26 form the two names, and the amounts use a decimal comma
// with dot grouping ("1.234,50").
TEST(ProstheticPrintValues, BothLayouts)
{
    core::PracticeData practice;
    practice[0] = QString("Ordinacija Demo");
    practice[25] = QString("Ana");
    practice[26] = QString("Demo");
    practice[28] = QString("Iva");
    practice[29] = QString("Sestra");
    invoices::PrintoutSource s = source();
    const QStringList basic = invoices::prostheticPrintValues(s, invoices::basicLayout, practice);
    ASSERT_EQ(basic.size(), 52);
    EXPECT_EQ(basic[0], "12/ORD1/1/117");
    EXPECT_EQ(basic[1], "Ordinacija Demo");
    EXPECT_EQ(basic[7], "00   12/ORD1/1/117");
    EXPECT_EQ(basic[8], "IVO HORVAT");
    EXPECT_EQ(basic[37], "IVO HORVAT");
    EXPECT_EQ(basic[11], "05112016");
    EXPECT_EQ(basic[35], "05112016");
    EXPECT_EQ(basic[13], "01102016");
    EXPECT_EQ(basic[14], "02112016");
    EXPECT_EQ(basic[36], "03022017");
    EXPECT_EQ(basic[19], "041");
    EXPECT_EQ(basic[20], "12345678");
    EXPECT_EQ(basic[32], "×");
    EXPECT_EQ(basic[38], "Iva Sestra");
    EXPECT_EQ(basic[39], "Ana Demo");
    EXPECT_EQ(basic[40], "1.234,50");
    EXPECT_EQ(basic[41], "0,00");
    EXPECT_EQ(basic[42], "");  // Null
    EXPECT_EQ(basic[45], "12/ORD1/1/217");
    EXPECT_EQ(basic[51], "10:15:30");

    const QStringList supplementary = invoices::prostheticPrintValues(s, invoices::supplementaryLayout, practice);
    // The supplementary layout puts the supplementary number in the form's number slot, while
    // index 0 keeps the basic number.
    EXPECT_EQ(supplementary[7], "00   12/ORD1/1/217");
    EXPECT_EQ(supplementary[0], "12/ORD1/1/117");
    // Without supplementary insurance, any layout but the basic one gets "00   " alone.
    s.supplementaryNumber.clear();
    // With the exempt flag set, the mark becomes " ×".
    s.exempt = true;
    const QStringList other = invoices::prostheticPrintValues(s, "protetskiracunosnovno", practice);
    EXPECT_EQ(other[7], "00   ");
    EXPECT_EQ(other[45], "");
    EXPECT_EQ(other[32], " ×");
}

// The recording printer as the current printer, with the layouts in Lista.mdb.
class PrintoutTest : public ::testing::Test {
protected:
    // Clears shared state, hand-over and printer selection, then installs one recording printer as
    // printer 0, so every drawing in a test lands in printer->ops().
    PrintoutTest()
    {
        core::resetState();
        print::resetHandOver();
        print::resetPrinterSelection();
        printer = std::make_shared<print::RecordingPrinter>("HP LaserJet");
        print::PrinterHub::instance().install({printer}, 0);
    }
    ~PrintoutTest() override
    {
        // Removes the recorded printer and state so the next test does not draw onto this one.
        print::PrinterHub::instance().reset();
        core::resetState();
    }
    // The texts drawn at that x from 134 mm down, in order (the form's column heads
    // stand above them).
    QStringList textsAt(double x, int page = 0) const
    {
        // Page 0 takes texts from every page; x matches within 0.01 mm.
        QStringList out;
        for (const print::RecordedOp& op : printer->ops())
            if (op.kind == print::RecordedOp::Kind::Text && qAbs(op.text.x - x) < 0.01 &&
                (page == 0 || op.page == page) && op.text.y >= 134)
                out << op.text.text;
        return out;
    }
    // Counts page breaks, not pages: one copy that ends with a break gives 1, and an overflow onto
    // a second page with no closing break also gives 1.
    int pages() const
    {
        int n = 0;
        for (const print::RecordedOp& op : printer->ops())
            n += op.kind == print::RecordedOp::Kind::NewPage;
        return n;
    }
    testsupport::ProgramFolder folder;
    // The by-number tests insert their invoices into this database and print from it.
    db::Database pelko{"Pelko.mdb"};
    std::shared_ptr<print::RecordingPrinter> printer;
};

// Twenty items give 40 lines, a procedure and a technician line each; lines start at 134 mm, and
// any line past 265 mm moves to a second page starting at 20 mm.
TEST_F(PrintoutTest, ItemLinesUnderTheFormAndOnANewPagePast265)
{
    std::vector<PrintoutItem> items;
    for (int i = 0; i < 20; ++i)
        items.push_back(item("DM609", 1, "1.00"));
    const auto lines = invoices::prostheticItemLines(items, "10.01.17");
    ASSERT_EQ(lines.size(), 40u);
    QStringList values(52);
    values[40] = "1.234,50";
    // Only the total is set among the 52 values, which is enough to find the form's text among the
    // item lines.
    ASSERT_TRUE(invoices::drawProstheticCopy(values, invoices::basicLayout, lines));
    EXPECT_EQ(print::handOver().printDocumentName, invoices::basicLayout);
    EXPECT_EQ(print::currentPrinter().fontName(), "Times New Roman CE");
    // The form's total beside the item lines' decimal point.
    bool total = false;
    for (const print::TextOp& t : printer->texts())
        total = total || t.text == "1.234,50";
    EXPECT_TRUE(total);

    std::vector<const print::TextOp*> dates;
    for (const print::RecordedOp& op : printer->ops())
        if (op.kind == print::RecordedOp::Kind::Text && op.text.text == "10.01.17")
            dates.push_back(&op.text);
    ASSERT_EQ(dates.size(), 40u);
    EXPECT_DOUBLE_EQ(dates.front()->y, 134);
    EXPECT_DOUBLE_EQ(dates.front()->x, 8);
    EXPECT_EQ(dates.front()->font.size, 10);
    EXPECT_FALSE(dates.front()->font.bold);
    EXPECT_EQ(pages(), 1);
    int onFirst = 0;
    for (const print::RecordedOp& op : printer->ops())
        if (op.kind == print::RecordedOp::Kind::Text && op.text.text == "10.01.17") {
            if (op.page == 1) {
                ++onFirst;
                // Allows 5 mm beyond 265 for the last line placed before the break.
                EXPECT_LE(op.text.y, 265 + 5);
            } else {
                EXPECT_GE(op.text.y, 20);
            }
        }
    EXPECT_GT(onFirst, 20);
    EXPECT_LT(onFirst, 40);
    // The first line of the second page at 20 mm.
    for (const print::RecordedOp& op : printer->ops())
        if (op.kind == print::RecordedOp::Kind::Text && op.page == 2) {
            EXPECT_DOUBLE_EQ(op.text.y, 20);
            break;
        }

    // Right-aligned columns end at their edge.
    for (const print::RecordedOp& op : printer->ops())
        if (op.kind == print::RecordedOp::Kind::Text && op.text.text == "52.00" && op.page == 1) {
            // A right-aligned text starts at its edge minus its own width, so x plus width lands
            // on 172 mm.
            const double right = op.text.x + print::textWidthMm(op.text.font, op.text.text);
            EXPECT_NEAR(right, 172, 0.01);
            break;
        }
    EXPECT_EQ(textsAt(114, 1).front(), " 1 ");
    EXPECT_EQ(textsAt(133.5, 1).front(), "P035");
    // Drawing a copy never ends the print job; the caller ends it.
    EXPECT_EQ(printer->documentsEnded(), 0);
}

class ByNumberTest : public PrintoutTest {
protected:
    // Adds a patient and an invoice that points to it; OslSudj and Dopunsko store -1 for yes and 0
    // for no, and an invoice without supplementary insurance gets an empty supplementary number.
    qint64 invoice(int number, int year, bool supplementary, bool exempt = false)
    {
        pelko.exec("INSERT INTO Popis (Prezime, Ime, MB, JMBG, BrojOsigOsobe) VALUES ('HORVAT', 'IVO', '123456789', "
                   "'0101980330012', '04112345678')");
        const qint64 patient = pelko.lastInsertRowId();
        pelko.exec("INSERT INTO ProtSkupRacuni (Broj, God, Pacijent, Datum, DatumOd, DatumDo, OslSudj, Dopunsko, "
                   "IDPac, IznosUkupno, Ispis, IdSloga, BrojOsobnogR, BrojDopunskogR, PrezimePac, ImePac, AdresaPac, "
                   "VrijemeKreiranja) VALUES (?, ?, 'HORVAT IVO', '15.03.17', '10.01.17', '10.02.17', ?, ?, ?, "
                   "1234.5, -1, '10', ?, ?, 'HORVAT', 'IVO', NULL, '10:15:30')",
                   {number, year, exempt ? -1 : 0, supplementary ? -1 : 0, patient,
                    QString("%1/ORD1/1/117").arg(number), supplementary ? QString("%1/ORD1/1/217").arg(number) : ""});
        return pelko.lastInsertRowId();
    }
    // The item code goes into both Sifra and Rezerva5, with fixed P035 kind, 1.00 points and DL013
    // technician work at 2.00 points.
    void itemOf(qint64 invoiceId, const QString& code)
    {
        pelko.exec("INSERT INTO ProtSkupRacuni2 (IDRac, Sifra, Kol, Rezerva4, Rezerva5, Rezerva7, Rezerva8, Rezerva9, "
                   "Rezerva10, Rezerva11, Rezerva13, Rezerva14, Rezerva15) VALUES (?, ?, 1, 'P035', ?, '52.00', "
                   "'1.00', 'Naziv', 'P035', 'DL013', '52.00', '2.00', 'Lab')",
                   {invoiceId, code, code});
    }
    // Every row of the three tables in ID order, with nulls shown as "<null>", so comparing dumps
    // shows whether printing changed any data.
    QString dump()
    {
        QStringList out;
        for (const char* t : {"ProtSkupRacuni", "ProtSkupRacuni2", "Popis"})
            for (const auto& r : pelko.rows(QString("SELECT * FROM %1 ORDER BY ID").arg(t))) {
                QStringList cells;
                for (const db::Value& v : r)
                    cells << (v.isNull() ? "<null>" : v.toString());
                out << cells.join('|');
            }
        return out.join('\n');
    }
    // Prints with the practice data from the shared state.
    invoices::ByNumberResult byNumber(int number, int yy)
    {
        return invoices::printProstheticInvoiceByNumber(pelko, number, yy, core::state().practiceData);
    }
};

TEST_F(ByNumberTest, OneCopyOrTwoEachEndedWithAPageBreakNeverTheJob)
{
    const qint64 basicOnly = invoice(5, 2017, false, true);
    itemOf(basicOnly, "DM611");
    itemOf(basicOnly, "DM609");
    const qint64 both = invoice(6, 2017, true);
    itemOf(both, "DM610");
    invoice(6, 2016, false);  // another year's number 6
    // An item added later but with a lower ID comes first.
    pelko.exec("UPDATE ProtSkupRacuni2 SET ID = 0 WHERE Sifra = 'DM609'");
    const QString before = dump();

    const invoices::ByNumberResult first = byNumber(5, 17);
    EXPECT_TRUE(first.found);
    EXPECT_TRUE(first.status);
    EXPECT_EQ(pages(), 1);
    EXPECT_EQ(printer->documentsEnded(), 0);
    // Items print in ID order, each followed by its technician line.
    EXPECT_EQ(textsAt(25), (QStringList{"DM609  Naziv", "DL013  Lab", "DM611  Naziv", "DL013  Lab"}));
    EXPECT_EQ(textsAt(8).front(), "10.02.17");  // the end of the treatment
    EXPECT_TRUE(print::handOver().printDocumentName == invoices::basicLayout);

    printer->clear();
    const invoices::ByNumberResult second = byNumber(6, 17);
    EXPECT_TRUE(second.found);
    // Two page breaks: the basic and the supplementary copy each end with one, and the same items
    // appear on both pages.
    EXPECT_EQ(pages(), 2);
    EXPECT_EQ(printer->documentsEnded(), 0);
    EXPECT_EQ(print::handOver().printDocumentName, invoices::supplementaryLayout);
    QStringList numbers;
    for (const print::TextOp& t : printer->texts())
        if (t.text.startsWith("00   "))
            numbers << t.text;
    // Each copy prints its own number after the "00   " prefix.
    EXPECT_EQ(numbers, (QStringList{"00   6/ORD1/1/117", "00   6/ORD1/1/217"}));
    EXPECT_EQ(textsAt(25, 1), textsAt(25, 2));
    EXPECT_EQ(dump(), before);  // nothing written
}

TEST_F(ByNumberTest, ExemptionMarksNullsAndMissingRows)
{
    itemOf(invoice(5, 2017, false, true), "DM611");
    itemOf(invoice(7, 2017, false, false), "DM611");
    // Removes the patient of invoice 7, which then has to print without its patient's numbers.
    pelko.exec("DELETE FROM Popis WHERE ID = (SELECT IDPac FROM ProtSkupRacuni WHERE Broj = 7)");
    ASSERT_TRUE(byNumber(5, 17).found);
    ASSERT_TRUE(byNumber(7, 17).found);
    std::vector<double> marks;
    for (const print::TextOp& t : printer->texts())
        if (t.text == "×")
            marks.push_back(t.x);
    // The exempt patient's " ×" puts the sign into the second of the two boxes.
    ASSERT_EQ(marks.size(), 2u);
    // Invoice 5 is exempt and prints first, so its cross lies 4 mm right of invoice 7's.
    EXPECT_NEAR(marks[0] - marks[1], 4, 0.01);
    int patientNumbers = 0;
    for (const print::TextOp& t : printer->texts())
        patientNumbers += t.text == "123456789";
    EXPECT_EQ(patientNumbers, 1);  // the invoice whose patient is gone prints the slots empty

    printer->clear();
    // A number that does not exist draws nothing, and year 16 has no invoice 5.
    const invoices::ByNumberResult none = byNumber(8, 17);
    EXPECT_FALSE(none.found);
    EXPECT_TRUE(printer->ops().empty());
    EXPECT_FALSE(byNumber(5, 16).found);
}

// The run mixes a missing number (8), an invoice whose patient is gone (7) and a repeat (5);
// printing through one reads object must draw the same texts at the same positions as separate
// calls.
TEST_F(ByNumberTest, ARunOfNumbersOnOnePreparedReadPrintsAsEachAlone)
{
    itemOf(invoice(5, 2017, false, true), "DM611");
    const qint64 seven = invoice(7, 2017, true, false);
    itemOf(seven, "DM610");
    itemOf(seven, "DM609");
    pelko.exec("DELETE FROM Popis WHERE ID = (SELECT IDPac FROM ProtSkupRacuni WHERE Broj = 7)");
    const auto shown = [this] {
        QStringList out;
        for (const print::TextOp& t : printer->texts())
            out << QString("%1@%2,%3").arg(t.text).arg(t.x).arg(t.y);
        return out;
    };
    const std::vector<int> run{5, 8, 7, 5};
    for (int n : run)
        byNumber(n, 17);
    const QStringList alone = shown();
    ASSERT_FALSE(alone.isEmpty());

    printer->clear();
    // Built once over the database and reused for every number in the run.
    invoices::ProstheticByNumberReads reads(pelko);
    std::vector<bool> found;
    for (int n : run)
        found.push_back(reads.print(n, 17, core::state().practiceData).found);
    EXPECT_EQ(found, (std::vector<bool>{true, false, true, true}));
    EXPECT_EQ(shown(), alone);
}

}  // namespace
