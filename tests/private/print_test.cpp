// The printout of a private invoice or offer on the recording printer: the two
// refusals, the layout's values, the item lines with their positions, the split of
// a long procedure name, the total, paging, copies and the printed mark.
#include "privatefixture.h"

#include "platform/print/fonts.h"

namespace privtest {
namespace {

using ui::Answer;

// Refusal texts expected from print(): one when the document has no items, and one when items of
// both origins are mixed.
const QString noItems = "Molim najprije izaberite stavke (postupke ili lijekove) računa!";
const QString mixed = "U ovom računu imate upisane stavke i za domaće i za strane pacijente. Molim ispravite!";

class PrintTest : public PrivateTest {
protected:
    PrintTest()
    {
        core::PracticeData& p = core::state().practiceData;
        p[core::PracticeData::PracticeName] = "DEMO Ordinacija";
        p[core::PracticeData::PracticeAddress] = "Ilica 1, Zagreb";
        p[core::PracticeData::RegistrationNumber] = "0123456";
        p[core::PracticeData::Giro] = "HR1210010051863000160";
        p[core::PracticeData::Oib] = "12345678903";
        p[core::PracticeData::DoctorFirstName] = "Ana";
        p[core::PracticeData::DoctorSurname] = "Demo";
        pelko.exec("UPDATE OpciUstanova SET Telefon = '01 1234 567', DjelatnostRacun = 'Dentalna medicina'");
        // One copy by default, so documentsEnded() counts printed documents one to one. Tests that
        // need more copies call copies() again.
        copies("1");
    }
    // A document of the window's tables with items (code, price, quantity).
    qint64 document(const priv::DocumentKind& k, int number, const std::vector<std::tuple<QString, double, double>>& lines,
                    const QString& institution = {})
    {
        // Every document is numbered in 2017 and dated 2017-09-05, which is the date the layout is
        // expected to print as "Datum: 05.09.17".
        const qint64 id = addDocument(QString::fromLatin1(k.documentTable), number, 2017, "2017-09-05");
        // The institution column is written only when one is given. Otherwise it keeps whatever
        // addDocument leaves there.
        if (!institution.isEmpty())
            pelko.exec("UPDATE " + QString::fromLatin1(k.documentTable) + " SET Ustanova = ? WHERE ID = ?", {institution, id});
        // Each tuple becomes one item row, in order. The printout numbers them in that same order,
        // "1.", "2." and so on.
        for (const auto& [code, price, quantity] : lines)
            addItemRow(QString::fromLatin1(k.itemTable), id, code, price, quantity);
        return id;
    }
    void print(const QString& refusal = {})
    {
        // The refusal is queued before F12 is pressed, and pending() == 0 afterwards checks that
        // it appeared. Without a refusal, any dialog the print shows stays pending and fails the
        // test.
        if (!refusal.isEmpty()) dialogs.message(Answer::Ok, refusal);
        testsupport::pressKey(w, Qt::Key_F12);
        EXPECT_EQ(dialogs.pending(), 0);
    }
    QStringList drawnTexts() const
    {
        QStringList out;
        for (const print::TextOp& t : printer->texts()) out << t.text;
        return out;
    }
    // The texts drawn at x below the layout (the item lines and the total).
    std::vector<print::TextOp> at(double x) const
    {
        // The 0.01 mm tolerance absorbs floating error in x. Page-one texts above 133 mm belong to
        // the header layout and are skipped. Every text on later pages is kept, so at(15) yields
        // the number column across all pages and copies.
        std::vector<print::TextOp> out;
        for (const print::RecordedOp& op : printer->ops())
            if (op.kind == print::RecordedOp::Kind::Text && std::abs(op.text.x - x) < 0.01 &&
                (op.text.y >= 133 || op.page > 1))
                out.push_back(op.text);
        return out;
    }
    // Returns the first recorded text equal to the given one, or nullptr. With several copies,
    // only the first copy's occurrence is found.
    const print::TextOp* find(const QString& text) const
    {
        for (const print::RecordedOp& op : printer->ops())
            if (op.kind == print::RecordedOp::Kind::Text && op.text.text == text) return &op.text;
        return nullptr;
    }
    // Right-aligned numbers are checked by adding this width in millimetres, taken in the op's own
    // font, to x and comparing with the column's right edge.
    static double width(const print::TextOp& t) { return print::textWidthMm(t.font, t.text); }
};

TEST_F(PrintTest, TheLayoutGetsTheDocumentsValuesInEachWindow)
{
    // Both windows print the same document data; only the address, the OIB line and the title word
    // depend on the kind.
    for (const priv::DocumentKind* k : bothKinds) {
        SCOPED_TRACE(k->windowName);
        const qint64 id = document(*k, 7, {{"P00012", 150, 1}}, "Sv. Ivan's");
        open(*k);
        // print() acts on the window's current row, so the new document has to be the one
        // selected.
        ASSERT_EQ(current(), db::Value(id));
        // The box's text is not the document's date: the stored date is printed.
        type("Text1", "01.10.17");
        // Clearing the recorder keeps texts from the previous kind's print out of this iteration's
        // checks.
        printer->clear();
        print();
        const QStringList t = drawnTexts();
        // In the shown code, printsAddress alone separates the invoice from the offer, deciding
        // "Račun" versus "Ponuda" and whether the address and OIB lines appear.
        const bool invoice = k->printsAddress;
        // Number 7 is printed zero-padded to four digits after the prefix, as "PR-0007".
        const QStringList expected = {
            "DEMO Ordinacija", "Ilica 1, Zagreb", "Telefon: 01 1234 567", "MB: 0123456",
            "Žiro račun ili IBAN: HR1210010051863000160",
            invoice ? "Račun br.  PR-0007" : "Ponuda br.  PR-0007",
            "Datum: 05.09.17", "Pacijent: HORVAT IVAN", "Datum rođ.: 01.02.80", "Dr. med. dent.: Ana Demo",
            "Dentalna medicina", "Bolnica Sv. Ivan", "Odjel 2", "Put 3", "10000 Zagreb", "HR"};
        for (const QString& e : expected) EXPECT_TRUE(t.contains(e)) << e.toStdString();
        EXPECT_EQ(t.contains("Adresa: Ilica 5 Zagreb"), invoice);
        EXPECT_EQ(t.contains("OIB: 12345678903"), invoice);
        EXPECT_EQ(printer->documentsEnded(), 1);
        // A successful print sets Ispisan to 1 on the printed document.
        EXPECT_EQ(field(id, "Ispisan").toInt(), 1);
        // Escape leaves this window before the next kind is opened.
        testsupport::pressKey(w, Qt::Key_Escape);
    }
    // An offer numbered 7 under the offer prefix.
    pelko.exec("UPDATE Ponude SET Predbroj = 'PO-'");
    open(priv::offerKind());
    printer->clear();
    print();
    // The prefix is read from the Ponude row at print time, so the new 'PO-' replaces it while the
    // number stays "0007".
    EXPECT_TRUE(drawnTexts().contains("Ponuda br.  PO-0007"));
}

TEST_F(PrintTest, NoItemsAndMixedOriginsAreRefused)
{
    // P00012 with S00003 triggers the mixed refusal. P00012 with the four-digit code 7081 is
    // accepted, as is S00003 with X00001.
    const qint64 both = document(priv::invoiceKind(), 1, {{"P00012", 150, 1}, {"S00003", 40, 1}});
    const qint64 drug = document(priv::invoiceKind(), 2, {{"P00012", 150, 1}, {"7081", 4.2, 2}});
    // A six-character code of another letter counts as neither.
    const qint64 other = document(priv::invoiceKind(), 3, {{"S00003", 40, 1}, {"X00001", 10, 1}});
    const qint64 none = document(priv::invoiceKind(), 4, {});
    open(priv::invoiceKind());
    // The itemless document was added last and is the current row, so it draws the first refusal.
    ASSERT_EQ(current(), db::Value(none));
    print(noItems);
    ASSERT_TRUE(w->Data2()->findFirst("ID = ?", {both}));
    print(mixed);
    // Neither refusal prints anything, marks the document printed or stores an amount.
    EXPECT_EQ(printer->documentsEnded(), 0);
    EXPECT_TRUE(field(both, "Ispisan").isNull());
    EXPECT_TRUE(field(both, "Iznos").isNull());
    for (qint64 id : {drug, other}) {
        ASSERT_TRUE(w->Data2()->findFirst("ID = ?", {id}));
        print();
    }
    EXPECT_EQ(printer->documentsEnded(), 2);
    // The drug's name is its name and its form; the other code is a procedure's.
    EXPECT_TRUE(drawnTexts().contains("Lidokain inj. 2%"));
    EXPECT_TRUE(drawnTexts().contains("Šesti znak"));
    // The stored amount is 150 × 1 + 4.2 × 2 = 158.4.
    EXPECT_DOUBLE_EQ(field(drug, "Iznos").toDouble(), 158.4);
}

TEST_F(PrintTest, ItemLinesStandAtTheirPositionsOnEveryCopy)
{
    // The lines give 350.25 × 3 = 1050.75 and 884.25 × 1 = 884.25, for a total of 1935.00.
    const qint64 id = document(priv::invoiceKind(), 1, {{"P00020", 350.25, 3}, {"7081", 884.25, 1}});
    open(priv::invoiceKind());
    ASSERT_EQ(current(), db::Value(id));
    copies("3");
    print();
    EXPECT_EQ(printer->documentsEnded(), 3);
    // Two items times three copies gives six numbers in drawing order, copy by copy, so each
    // copy's pair sits at indices 2·copy and 2·copy+1.
    std::vector<print::TextOp> numbers = at(15);
    ASSERT_EQ(numbers.size(), 6u);
    for (int copy = 0; copy < 3; ++copy) {
        EXPECT_EQ(numbers[size_t(2 * copy)].text, "1.");
        EXPECT_EQ(numbers[size_t(2 * copy + 1)].text, "2.");
        // Every copy starts its first item line at 133 mm in a plain size-9 font.
        EXPECT_DOUBLE_EQ(numbers[size_t(2 * copy)].y, 133);
        EXPECT_EQ(numbers[size_t(2 * copy)].font.size, 9);
        EXPECT_FALSE(numbers[size_t(2 * copy)].font.bold);
    }
    // The second line's y is taken from the first copy. The total and the rules below are measured
    // against it.
    const double second = numbers[1].y;
    EXPECT_GT(second, 133);
    // Date, code, name, then price, quantity and amount ending at their edges.
    const print::TextOp* date = find("20.09.2017");
    ASSERT_NE(date, nullptr);
    EXPECT_DOUBLE_EQ(date->x, 24);
    EXPECT_DOUBLE_EQ(find("P00020")->x, 39);
    EXPECT_DOUBLE_EQ(find("Ispun")->x, 58);
    const print::TextOp* price = find("350,25");
    // Numbers end at their column's right edge: the price at 158, the quantity at 167.5 and the
    // amount at 186 mm. The amounts use a point for thousands and a comma for decimals.
    EXPECT_NEAR(price->x + width(*price), 158, 0.01);
    const print::TextOp* quantity = find("3");
    EXPECT_NEAR(quantity->x + width(*quantity), 167.5, 0.01);
    const print::TextOp* amount = find("1.050,75");
    EXPECT_NEAR(amount->x + width(*amount), 186, 0.01);
    // The total: bold, size 10, "= 1.234,50" ending at 186 and "kn" at 187.3.
    const print::TextOp* total = find("= 1.935,00");
    ASSERT_NE(total, nullptr);
    EXPECT_NEAR(total->x + width(*total), 186, 0.01);
    EXPECT_TRUE(total->font.bold);
    EXPECT_EQ(total->font.size, 10);
    EXPECT_DOUBLE_EQ(find("Ukupan iznos: ")->x, 145);
    EXPECT_DOUBLE_EQ(find("kn")->x, 187.3);
    EXPECT_GT(total->y, second);
    int rules = 0;
    for (const print::RecordedOp& op : printer->ops())
        if (op.kind == print::RecordedOp::Kind::Line && op.line.x1 == 15 && op.line.x2 == 190 && op.line.y1 > second)
            ++rules;
    EXPECT_EQ(rules, 3);
}

TEST_F(PrintTest, ATotalOfOneThousandIsPrintedWithItsThousandsPoint)
{
    // 1234.5 is the smallest-looking case that needs a thousands point, printed as "= 1.234,50".
    // It is right-aligned at 186 mm with "kn" at 187.3 mm, as on the invoice.
    document(priv::offerKind(), 1, {{"P00012", 1234.5, 1}});
    open(priv::offerKind());
    print();
    const print::TextOp* total = find("= 1.234,50");
    ASSERT_NE(total, nullptr);
    EXPECT_NEAR(total->x + width(*total), 186, 0.01);
    EXPECT_DOUBLE_EQ(find("kn")->x, 187.3);
}

TEST_F(PrintTest, ALongProcedureNameTakesTwoLinesOnlyOnAnInvoice)
{
    // A name about 100 mm wide in the printout's font.
    print::FontSpec f;
    f.name = "Times New Roman CE";
    f.size = 9;
    QString name = "Izbjeljivanje";
    while (print::textWidthMm(f, name) < 100) name += " zubi";
    // The procedure is registered with this long name, so the printed item shows it instead of a
    // shorter fixture name.
    pelko.exec("INSERT INTO PrivatniPostupci (Sifra, Naziv, Cijena) VALUES ('P00099', ?, 500)", {name});
    for (const priv::DocumentKind* k : bothKinds) {
        SCOPED_TRACE(k->windowName);
        document(*k, 1, {{"P00099", 500, 1}, {"7081", 4.2, 1}});
        open(*k);
        printer->clear();
        print();
        const print::TextOp* price = find("500,00");
        ASSERT_NE(price, nullptr);
        // The split puts into the first half the shortest prefix wider than 81 mm: the whole
        // prefix is over 81 mm, while dropping its last character brings it to 81 mm or less. The
        // rest goes on the next line.
        if (k->splitsLongNames) {
            const std::vector<print::TextOp> names = at(58);
            ASSERT_EQ(names.size(), 3u);  // two halves and the drug
            EXPECT_EQ(names[0].text + names[1].text, name);
            EXPECT_GT(print::textWidthMm(f, names[0].text), 81);
            EXPECT_LE(print::textWidthMm(f, names[0].text.chopped(1)), 81);
            EXPECT_DOUBLE_EQ(names[0].y, 133);
            EXPECT_GT(names[1].y, names[0].y);
            // The amounts follow on the second line.
            EXPECT_DOUBLE_EQ(price->y, names[1].y);
        } else {
            // Without the split, names stand at x 66 and the long one stays whole on a single
            // line, with its price on the first item line at 133 mm.
            const std::vector<print::TextOp> names = at(66);
            ASSERT_EQ(names.size(), 2u);
            EXPECT_EQ(names[0].text, name);
            EXPECT_DOUBLE_EQ(price->y, 133);
        }
        testsupport::pressKey(w, Qt::Key_Escape);
    }
}

TEST_F(PrintTest, TheAddressLineFollowsTheRegister)
{
    struct Case {
        const char* street;
        const char* place;
        const char* line;  // nullptr: no address line
    } cases[] = {{"Ilica 5", "Zagreb", "Adresa: Ilica 5 Zagreb"},
                 {nullptr, "Zagreb", "Adresa:  Zagreb"},
                 {"", "", nullptr},
                 {"A", nullptr, nullptr}};
    const qint64 id = document(priv::invoiceKind(), 1, {{"P00012", 150, 1}});
    open(priv::invoiceKind());
    ASSERT_EQ(current(), db::Value(id));
    for (const Case& c : cases) {
        SCOPED_TRACE(c.line ? c.line : "none");
        // The invoice's address is read from the Popis row with ID 7, so this update changes what
        // each case prints.
        pelko.exec("UPDATE Popis SET Ulica = ?, Grad = ? WHERE ID = 7",
                   {c.street ? db::Value(QString::fromUtf8(c.street)) : db::Value(),
                    c.place ? db::Value(QString::fromUtf8(c.place)) : db::Value()});
        printer->clear();
        // Two copies, so a drawn address line shows up twice and an absent one zero times.
        copies("2");
        print();
        int lines = 0;
        for (const QString& t : drawnTexts())
            if (t.startsWith("Adresa:")) {
                ++lines;
                EXPECT_EQ(t, QString::fromUtf8(c.line));
            }
        EXPECT_EQ(lines, c.line ? 2 : 0);
    }
}

TEST_F(PrintTest, ItemsBelowThePageEndGoOnANewPage)
{
    std::vector<std::tuple<QString, double, double>> lines;
    // Forty-five items at 1 each total 45,00. That is more than page one's rows can hold, so
    // numbering continues on page two.
    for (int i = 0; i < 45; ++i) lines.emplace_back("7081", 1, 1);
    document(priv::invoiceKind(), 1, lines);
    open(priv::invoiceKind());
    print();
    EXPECT_EQ(printer->documentsEnded(), 1);
    int lastPage = 1;
    double lastY = 0;
    QStringList numbersOnTwo;
    for (const print::RecordedOp& op : printer->ops()) {
        if (op.kind != print::RecordedOp::Kind::Text) continue;
        // No text on any page is drawn below 270 mm.
        EXPECT_LE(op.text.y, 270) << op.text.text.toStdString();
        if (std::abs(op.text.x - 15) < 0.01 && op.page == 2) numbersOnTwo << op.text.text;
        if (op.text.text == "45.") {
            lastPage = op.page;
            lastY = op.text.y;
        }
    }
    ASSERT_FALSE(numbersOnTwo.isEmpty());
    // Item "45." lands on page two, and the total is drawn after it on the same page.
    EXPECT_EQ(lastPage, 2);
    const print::TextOp* total = find("= 45,00");
    ASSERT_NE(total, nullptr);
    EXPECT_GT(total->y, lastY);
    // The first line of page two starts at 20 mm.
    for (const print::RecordedOp& op : printer->ops())
        if (op.kind == print::RecordedOp::Kind::Text && op.text.text == numbersOnTwo.first()) {
            EXPECT_EQ(op.page, 2);
            EXPECT_DOUBLE_EQ(op.text.y, 20);
        }
}

TEST_F(PrintTest, TheDocumentIsMarkedPrintedOnlyWhenACopyReachedThePrinter)
{
    const qint64 id = document(priv::invoiceKind(), 1, {{"P00012", 150, 1}});
    open(priv::invoiceKind());
    // An empty, zero or non-numeric copy count prints nothing and leaves Ispisan null.
    for (const char* n : {"", "0", "nula"}) {
        SCOPED_TRACE(n);
        copies(QString::fromLatin1(n));
        print();
        EXPECT_EQ(printer->documentsEnded(), 0);
        EXPECT_TRUE(field(id, "Ispisan").isNull());
    }
    // The amount is computed all the same.
    EXPECT_DOUBLE_EQ(field(id, "Iznos").toDouble(), 150);
    copies("1");
    // The recorder fails the next document with this text, which is then shown as a message. The
    // document must stay unmarked.
    printer->failNextDocument("Pisač nije spreman");
    print("Pisač nije spreman");
    EXPECT_TRUE(field(id, "Ispisan").isNull());
    // The next attempt reaches the printer, and only now is Ispisan set.
    print();
    EXPECT_EQ(field(id, "Ispisan").toInt(), 1);
    // After the print, adding asks first.
    dialogs.message(Answer::Cancel, "Ovaj račun je već isprintan, jeste li sigurni da ga želite promijeniti?");
    pick(0, "P00020");
    EXPECT_EQ(itemsOf(id).size(), 1u);
}

}  // namespace
}  // namespace privtest
