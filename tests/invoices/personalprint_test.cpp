// Printing personal invoices: the button's checks and what printing writes into
// the invoice row, the page drawn below the form (item table, date boxes, totals,
// signatures, page breaks), and the printout by number inside a batch's job.
#include "core/print/handover.h"
#include "core/print/selection.h"
#include "invoicefixture.h"
#include "invoices/invoicecolumns.h"
#include "invoices/personalprint.h"
#include "startup/prilagodba.h"

#include <QRegularExpression>
#include <cmath>

namespace invoicestest {
namespace {

using testsupport::press;

// The refusal for an invoice without items, scripted in several tests below.
const QString noItems = "Molim najprije izaberite stavke (postupke ili lijekove) računa!";

class PersonalPrintTest : public InvoiceWindowTest {
protected:
    // Besides the printers and practice data, the catalogue gets TST01 and TST60 with a
    // 60-character name. Patient 7 gets register values that differ from what personal() stores:
    // convention AUT, AT999, 2 against DEU, EU123, 1.
    PersonalPrintTest()
    {
        print::resetHandOver();
        print::resetPrinterSelection();
        printer = std::make_shared<print::RecordingPrinter>("HP LaserJet");
        print::PrinterHub::instance().install({printer, std::make_shared<print::PdfPrinter>()}, 0);
        core::PracticeData& p = core::state().practiceData;
        p[core::PracticeData::PracticeName] = "Ordinacija dentalne medicine Demo";
        p[core::PracticeData::PracticeCode] = "123456789";
        p[core::PracticeData::Oib] = "12345678903";
        p[core::PracticeData::DoctorCode] = "1234567";
        p[core::PracticeData::NurseFirstName] = "Iva";
        p[core::PracticeData::NurseSurname] = "Sestra";
        p[core::PracticeData::DoctorFirstName] = "Ana";
        p[core::PracticeData::DoctorSurname] = "Demo";
        db::Database lista("Lista.mdb");
        lista.exec("DELETE FROM DTP");
        lista.exec("INSERT INTO DTP (Sifra, Naziv, Iznos) VALUES ('TST01', 'Pregled', 10)");
        lista.exec("INSERT INTO DTP (Sifra, Naziv, Iznos) VALUES ('TST60', ?, 10)", {QString(60, 'n')});
        pelko.exec("INSERT INTO Popis (ID, Prezime, Ime, MB, BrojOsigOsobe, DrzavaKonvencije, BrojKonvencije, "
                   "IndikatorKonvencije) VALUES (7, 'MÜLLER', 'HANS', '123456789', NULL, 'AUT', 'AT999', '2')");
        copies("1");
    }
    // Text1(0) of the settings window holds the number of copies.
    void copies(const QString& n) { ui::window<startup::prilagodba>()->ctl<QLineEdit>("Text1(0)")->setText(n); }

    // A personal invoice of 2017 for patient 7 as creation leaves it.
    qint64 personal(int number, qint64 patientId = 7, int year = 2017)
    {
        // Stored unmarked with MBO 111111111 and convention DEU, EU123, 1, so any value taken from
        // the register shows up as a change.
        pelko.exec("INSERT INTO ProtSkupRacuni (God, Broj, Pacijent, Datum, Ispis, IDPac, BrojOsobnogR, PrezimePac, "
                   "ImePac, AdresaPac, Dg, DrzavaKonvencije, BrojKonvencije, IndikatorKonvencije, MBO) "
                   "VALUES (?, ?, 'OS.R: MÜLLER HANS', '20.02.17', 0, ?, ?, 'MÜLLER', 'HANS', 'Ilica 1 Zagreb', "
                   "'K02.1', 'DEU', 'EU123', '1', '111111111')",
                   {year, number, patientId, QString("%1/1/2/%2").arg(number).arg(year % 100)});
        return pelko.lastInsertRowId();
    }
    void item(qint64 id, const QString& date, const QString& code, double quantity, double price, int kind = 1)
    {
        pelko.exec("INSERT INTO ProtSkupRacuni3 (IDRac, Datum, Sifra, Cijena, Kol, OznakaStavke, Tip) "
                   "VALUES (?, ?, ?, ?, ?, 'P', ?)",
                   {id, date, code, price, quantity, kind});
    }
    // Opens the window on the personal-invoice menu and moves to the row with that id.
    void openOn(qint64 id)
    {
        open();
        testsupport::chooseMenu(w, "osobnirac");
        w->Data1->findFirst("ID = ?", {id});
    }
    db::Value stored(qint64 id, const QString& column)
    {
        return pelko.scalar("SELECT " + column + " FROM ProtSkupRacuni WHERE ID = ?", {id});
    }
    // Ispis read as a boolean, where 0 means unmarked.
    bool marked(qint64 id) { return stored(id, "Ispis").toBool(); }
    // The texts drawn at that height, left to right as drawn.
    QStringList drawn(double y, int page = 0) const
    {
        QStringList out;
        // Heights match within 0.01 mm; page 0 takes every page.
        for (const auto& op : printer->ops())
            if (op.kind == print::RecordedOp::Kind::Text && std::abs(op.text.y - y) < 0.01 &&
                (page == 0 || op.page == page))
                out << op.text.text;
        return out;
    }
    // The first text drawn so (at that height, when given).
    const print::TextOp* text(const QString& t, double y = -1) const
    {
        // A negative y, the default, matches any height.
        for (const auto& op : printer->ops())
            if (op.kind == print::RecordedOp::Kind::Text && op.text.text == t && (y < 0 || std::abs(op.text.y - y) < 0.01))
                return &op.text;
        return nullptr;
    }
    static double rightEdge(const print::TextOp& t) { return t.x + print::textWidthMm(t.font, t.text); }
    static double centre(const print::TextOp& t) { return t.x + print::textWidthMm(t.font, t.text) / 2; }
    // The highest page number recorded, or 0 when nothing was drawn.
    int pages() const
    {
        int n = 0;
        for (const auto& op : printer->ops())
            n = std::max(n, op.page);
        return n;
    }

    std::shared_ptr<print::RecordingPrinter> printer;
};

// Prosthetic and group rows are refused and keep their 77. An invoice without items has its total
// recomputed to 0 and is still refused. An unknown patient is refused after the total becomes 1 ×
// 10.
TEST_F(PersonalPrintTest, TheButtonsChecksComeInTheirOrderAndOnlyADrawnPageMarksTheInvoice)
{
    const qint64 prosthetic = invoice(2017, 1, "HORVAT IVO");
    const qint64 group = invoice(2017, 2, "SKUPNI DTP 022017");
    pelko.exec("UPDATE ProtSkupRacuni SET IznosUkupno = 77 WHERE ID IN (?, ?)", {prosthetic, group});
    const qint64 empty = personal(3);
    pelko.exec("UPDATE ProtSkupRacuni SET IznosUkupno = 99 WHERE ID = ?", {empty});
    const qint64 orphan = personal(4, 999);
    item(orphan, "2017-02-17", "TST01", 1, 10);
    const qint64 good = personal(5);
    item(good, "2017-02-17", "TST01", 1, 10);
    openOn(prosthetic);
    // The button is shown even on a prosthetic row; the refusal comes only when it is pressed.
    EXPECT_TRUE(w->Command21->isVisibleTo(w));
    for (qint64 id : {prosthetic, group}) {
        w->Data1->findFirst("ID = ?", {id});
        dialogs.message(ui::Answer::Ok, "Niste izabrali osobni račun");
        press(w, "Command21");
        EXPECT_EQ(stored(id, "IznosUkupno").toDouble(), 77);
    }
    w->Data1->findFirst("ID = ?", {empty});
    dialogs.message(ui::Answer::Ok, noItems);
    press(w, "Command21");
    EXPECT_EQ(stored(empty, "IznosUkupno").toDouble(), 0);  // recomputed all the same
    EXPECT_FALSE(marked(empty));

    w->Data1->findFirst("ID = ?", {orphan});
    dialogs.message(ui::Answer::Ok, "Ne postoji pacijent s ID = 999");
    press(w, "Command21");
    EXPECT_FALSE(marked(orphan));
    EXPECT_EQ(stored(orphan, "IznosUkupno").toDouble(), 10);

    // Copies: 0 prints nothing, 3 prints one page; F12 is the button.
    w->Data1->findFirst("ID = ?", {good});
    // Zero copies prints nothing and leaves the row unmarked, with no message scripted.
    copies("0");
    press(w, "Command21");
    EXPECT_FALSE(marked(good));
    // Three copies still give one document of one page.
    copies("3");
    testsupport::pressKey(w, Qt::Key_F12);
    EXPECT_TRUE(marked(good));
    EXPECT_EQ(printer->documentsEnded(), 1);
    EXPECT_EQ(printer->documentNames(), QStringList{"OsobniRacun"});
    EXPECT_EQ(pages(), 1);
    EXPECT_TRUE(printer->ops().back().kind == print::RecordedOp::Kind::EndDoc);

    // A printer that refuses the job is told, and the invoice stays unmarked.
    pelko.exec("UPDATE ProtSkupRacuni SET Ispis = 0 WHERE ID = ?", {good});
    w->Data1->reloadRow();
    printer->failNextDocument("Pisač je odbio ispis.");
    // The printer's refusal is shown to the user; only the answer is scripted, not the wording.
    dialogs.message(ui::Answer::Ok);
    press(w, "Command21");
    EXPECT_FALSE(marked(good));
    EXPECT_EQ(dialogs.pending(), 0);
}

TEST_F(PersonalPrintTest, PrintingRefreshesTheIdentifiersFromTheRegisterBeforeTheValuesAreTaken)
{
    const struct {
        const char* mb;
        const char* insured;
        bool nullConvention;
        const char* c69;
        const char* c53;
        const char* c54;
    } cases[] = {
        // A valid MBO replaces the invoice's; 53 and 54 stay.
        {"123456789", "12345678901", false, "123456789", "<null>", "<null>"},
        // An eight-digit MBO: the insured-person number fills 53 and 54, 69 stays.
        {"12345678", "98765432101", false, "111111111", "987", "65432101"},
        // Neither valid, convention Null: nothing of the register is taken.
        {"", "123", true, "111111111", "<null>", "<null>"},
    };
    // In the second case, the eleven-digit insured number is split 3 + 8 into 987 and 65432101.
    for (const auto& c : cases) {
        pelko.exec("UPDATE Popis SET MB = ?, BrojOsigOsobe = ? WHERE ID = 7", {c.mb, c.insured});
        // The Null convention is written to every register row and stays. It comes last, so the
        // earlier cases still see AUT.
        if (c.nullConvention)
            pelko.exec("UPDATE Popis SET DrzavaKonvencije = NULL, BrojKonvencije = NULL, IndikatorKonvencije = NULL");
        // Invoice numbers 1, 2 and 3 come from the case's index.
        const qint64 id = personal(int(&c - cases) + 1);
        item(id, "2017-02-17", "TST01", 2, 12.5);
        printer->clear();
        // The window opens once; later cases refresh it to see the new row.
        if (!w)
            openOn(id);
        w->Data1->refresh();
        w->Data1->findFirst("ID = ?", {id});
        press(w, "Command21");
        auto text = [&](const char* column) {
            const db::Value v = stored(id, column);
            return v.isNull() ? QString("<null>") : v.toString();
        };
        EXPECT_EQ(text("MBO"), c.c69) << c.mb;
        EXPECT_EQ(text("BrOsigDio1"), c.c53) << c.mb;
        EXPECT_EQ(text("BrOsigDio2"), c.c54) << c.mb;
        EXPECT_EQ(text("DrzavaKonvencije"), c.nullConvention ? "DEU" : "AUT");
        EXPECT_EQ(text("BrojKonvencije"), c.nullConvention ? "EU123" : "AT999");
        EXPECT_EQ(text("IndikatorKonvencije"), c.nullConvention ? "1" : "2");
        // Recomputed from the one item: 2 × 12.5 = 25.
        EXPECT_EQ(stored(id, "IznosUkupno").toDouble(), 25);
        EXPECT_TRUE(marked(id));
        // The form shows the refreshed values side by side: the insured-person number
        // at 70, the MBO at 75, the convention at 72 and 77.
        // (An empty value draws nothing.)
        QStringList parts{c.c53, c.c54};
        parts.removeAll("<null>");
        // The first text at each height is skipped; the rest are the refreshed values, and a Null
        // part draws nothing.
        EXPECT_EQ(drawn(70).mid(1), parts);
        EXPECT_EQ(drawn(75).value(1), c.c69);
        EXPECT_EQ(w->Data5->position(), w->Data5->rowCount() - 1);
    }
}

// Builds a blank row of every column and fills the slots the form prints. Practice fields are set
// to pd plus their index, so the expected list shows which index lands in which slot. The 27
// values come out in form order, with the name as first name then surname, and the number also as
// "00 12/1/2/17".
TEST(PersonalPrintValues, TheFormsSlots)
{
    std::vector<db::Value> row(invoices::inv::count, db::Value(QString()));
    using namespace invoices::inv;
    row[BrojOsobnogR] = QString("12/1/2/17");
    row[ImePac] = QString("HANS");
    row[PrezimePac] = QString("MÜLLER");
    row[AdresaPac] = QString("Ilica 1 Zagreb");
    row[BrOsigDio1] = QString("987");
    row[BrOsigDio2] = QString("65432101");
    row[MBO] = QString("123456789");
    row[BrojKonvencije] = QString("AT999");
    row[DrzavaKonvencije] = QString("AUT");
    row[Dg] = QString("K02.1");
    core::PracticeData p;
    for (int i : {0, 1, 2, 3, 6, 7, 9, 13, 24, 27})
        p[i] = QString("pd%1").arg(i);
    // Items of 17 February and 3 February 2015, in either order.
    for (const auto& dates : {std::vector<QDate>{{2015, 2, 17}, {2015, 2, 3}}, {{2015, 2, 3}, {2015, 2, 17}}}) {
        // Both item orders give the same list, with 17022015 and 03022015 in the same slots either
        // way.
        const auto v = invoices::personalPrintValues(row, p, invoices::itemDateRange(dates));
        QStringList values;
        for (const db::Value& s : v)
            values << s.toString();
        EXPECT_EQ(values, (QStringList{"12/1/2/17", "pd0", "pd13", "pd7", "pd1", "pd2", "pd3", "00 12/1/2/17",
                                      "HANS MÜLLER", "Ilica 1 Zagreb", "pd9", "17022015", "pd6", "03022015",
                                      "17022015", "", "H", "", "pd27", "987", "65432101", "123456789", "AT999",
                                      "AUT", "", "K02.1", "pd24"}));
    }
}

// Three items on one invoice: two of kind 1 and one of kind 2.
TEST_F(PersonalPrintTest, ThePageBelowTheForm)
{
    const qint64 id = personal(12);
    item(id, "2015-02-17", "TST01", 2, 12.5);
    item(id, "2015-02-03", "X999", 1, 1234.5);  // no catalogue row
    item(id, "2015-02-17", "TST60", 1, 3, 2);    // a drug, with a long name
    openOn(id);
    press(w, "Command21");
    ASSERT_EQ(printer->documentsEnded(), 1);
    // The first table row sits at 133.5: date, code and name, quantity, kind code P024, price and
    // the amount 2 × 12,50 = 25,00.
    const QStringList row1 = drawn(133.5);
    EXPECT_EQ(row1, (QStringList{"17.02.2015", "TST01 Pregled", "2", "P024", "12,50", "25,00"}));
    const print::TextOp* date = text("17.02.2015");
    ASSERT_TRUE(date);
    EXPECT_DOUBLE_EQ(date->x, 7);
    EXPECT_DOUBLE_EQ(text("TST01 Pregled")->x, 24);
    EXPECT_DOUBLE_EQ(text("2", 133.5)->x, 115);
    EXPECT_NEAR(centre(*text("P024")), 137.5, 0.01);
    EXPECT_NEAR(rightEdge(*text("12,50")), 172, 0.01);
    EXPECT_NEAR(rightEdge(*text("25,00")), 192, 0.01);
    // A code with no catalogue row is drawn with an empty name after its space.
    EXPECT_TRUE(text("X999 "));
    EXPECT_NEAR(rightEdge(*text("1.234,50")), 192, 0.01);
    // The 60-character name is cut to 46; kind 2 prints G001 in the same centred column.
    EXPECT_TRUE(text("TST60 " + QString(46, 'n')));
    EXPECT_NEAR(centre(*text("G001")), 137.5, 0.01);

    // A short table: the dates at 210, issue 17.02.2015 and due 60 days later.
    const QStringList dates = drawn(210);
    // Each digit of the date gets its own box. The due date 18.04.2015 is 60 days after
    // 17.02.2015: 11 days to the end of February, 31 in March and 18 in April.
    EXPECT_EQ(dates.mid(0, 9), (QStringList{"Datum izdavanja računa:", "1", "7", "0", "2", "2", "0", "1", "5"}));
    EXPECT_EQ(dates.mid(10), (QStringList{"1", "8", "0", "4", "2", "0", "1", "5"}));
    EXPECT_FALSE(text("Datum izdavanja računa:")->font.italic);
    EXPECT_TRUE(text("Datum dospjeća:")->font.italic);

    // Totals: everything, the capitation part, and what the basic insurance pays.
    EXPECT_EQ(drawn(222), (QStringList{"HANS MÜLLER", "UKUPNI IZNOS:", "1.262,50 kn"}));
    // The total is 25 + 1234,50 + 3 = 1.262,50. The 3,00 paid in capitation matches the kind-2
    // row, and the 1.259,50 due below is the total less it.
    EXPECT_EQ(drawn(232.5), (QStringList{"Iva Sestra", "PLAĆENO U GLAVARINI:", "3,00 kn"}));
    EXPECT_EQ(drawn(246).mid(0, 2), (QStringList{"Ana Demo", "IZNOS ZA NAPLATU"}));
    const print::TextOp* due = text("OD OSNOVNOG OSIG. HZZO-a:");
    ASSERT_TRUE(due);
    EXPECT_TRUE(due->font.bold && due->font.italic);
    EXPECT_EQ(drawn(due->y), (QStringList{"OD OSNOVNOG OSIG. HZZO-a:", "1.259,50 kn"}));
    EXPECT_TRUE(text("UKUPNI IZNOS:")->font.italic && !text("UKUPNI IZNOS:")->font.bold);
    const print::TextOp* caption = text("Ime, prezime i potpis odgovorne osobe");
    EXPECT_EQ(caption->font.size, 7);
    EXPECT_FALSE(caption->font.bold);
    EXPECT_FALSE(text("M.P.")->font.italic || text("M.P.")->font.bold);
    EXPECT_NEAR(text("M.P.")->y, 256, 0.01);
}

// Every page of a long table is framed by its own column lines, and the footer's
// lines start a page of their own when they would fall past 265.
TEST(PersonalInvoiceBody, LongTablesBreakAndEachPageGetsItsLines)
{
    std::set<std::vector<int>> footerPages;
    // Each item count from 20 to 70 draws a fresh body on its own recording printer, with 10 per
    // item and no capitation.
    for (int n = 20; n <= 70; ++n) {
        SCOPED_TRACE(n);
        print::RecordingPrinter p;
        p.setFontName("Times New Roman CE");
        std::vector<invoices::PersonalPrintItem> items(size_t(n), {{2015, 2, 17}, "TST01", "Pregled", 1, 10, 1});
        invoices::drawPersonalInvoiceBody(p, items, {"HANS MÜLLER", "Iva Sestra", "Ana Demo", 10.0 * n, 0, {2015, 2, 17}});
        std::map<int, std::pair<double, double>> rows;  // page: first and last row's top
        std::map<int, double> verticalTop, verticalBottom, rule;
        std::vector<int> footer;
        for (const auto& op : p.ops()) {
            // Row tops are tracked per page as the first and the last, and none may start past
            // 270.
            if (op.kind == print::RecordedOp::Kind::Text && op.text.text == "17.02.2015") {
                auto [it, fresh] = rows.try_emplace(op.page, op.text.y, op.text.y);
                it->second.second = op.text.y;
                EXPECT_LE(op.text.y, 265 + 5);
            }
            // The vertical at x 23 frames each page's table; the rule from 6 to 197 closes it at
            // the frame's bottom.
            if (op.kind == print::RecordedOp::Kind::Line && op.line.x1 == 23 && op.line.x2 == 23) {
                verticalTop[op.page] = op.line.y1;
                verticalBottom[op.page] = op.line.y2;
            }
            if (op.kind == print::RecordedOp::Kind::Line && op.line.x1 == 6 && op.line.x2 == 197)
                rule[op.page] = op.line.y1;
            // The three footer names are the patient, the nurse and the doctor; the first of them
            // to land on a later page starts at 20.
            if (op.kind == print::RecordedOp::Kind::Text &&
                (op.text.text == "HANS MÜLLER" || op.text.text == "Iva Sestra" || op.text.text == "Ana Demo")) {
                footer.push_back(op.page);
                if (op.page > 1 && footer.size() > 1 && footer[footer.size() - 2] < op.page)
                    EXPECT_DOUBLE_EQ(op.text.y, 20);
            }
        }
        for (const auto& [page, first] : rows) {
            // The frame starts at 122 on page 1 and at 20 on later pages, and the first row starts
            // at 133.5 and at 20.
            EXPECT_DOUBLE_EQ(verticalTop[page], page == 1 ? 122 : 20) << page;
            EXPECT_DOUBLE_EQ(first.first, page == 1 ? 133.5 : 20) << page;
            EXPECT_GT(verticalBottom[page], first.second) << page;
            EXPECT_DOUBLE_EQ(rule[page], verticalBottom[page]) << page;
        }
        ASSERT_EQ(footer.size(), 3u);
        footerPages.insert(footer);
    }
    // The table breaks, and each of the footer's three checks starts a page.
    EXPECT_TRUE(footerPages.count({1, 1, 2}));
    EXPECT_TRUE(footerPages.count({1, 2, 2}));
    EXPECT_TRUE(footerPages.count({2, 2, 2}));
}

// The entries cover what a batch meets. Invoice 5 prints. Prosthetic 6 and group 7 are passed over
// without a message, while 8 without items and 9 with an unknown patient are each reported. Of the
// two rows numbered 11, only the later prints. "12a", "115-", 3 from 2016 and the empty entry
// print nothing.
TEST_F(PersonalPrintTest, ABatchByNumberPrintsThePersonalInvoicesOfTheYearIntoOneJob)
{
    const qint64 first = personal(5);
    item(first, "2017-02-17", "TST01", 1, 10);
    invoice(2017, 6, "HORVAT IVO");
    invoice(2017, 7, "SKUPNI DTP 022017");
    personal(8);  // no items
    const qint64 orphan = personal(9, 999);
    item(orphan, "2017-02-17", "TST01", 1, 10);
    const qint64 tenth = personal(10);
    item(tenth, "2017-02-17", "TST01", 1, 10);
    const qint64 older = personal(11);
    item(older, "2017-02-17", "TST01", 1, 10);
    const qint64 later = personal(11);
    // The later row of number 11 gets a distinct printed number so its page can be told apart.
    pelko.exec("UPDATE ProtSkupRacuni SET BrojOsobnogR = '11/later' WHERE ID = ?", {later});
    item(later, "2017-02-17", "TST01", 1, 10);
    const qint64 lastYear = personal(3, 7, 2016);
    item(lastYear, "2016-02-17", "TST01", 1, 10);
    openOn(first);
    box("Text5")->setText("17");
    dialogs.message(ui::Answer::Ok, noItems);
    dialogs.message(ui::Answer::Ok, "Ne postoji pacijent s ID = 999");
    // As the batch runs it: sources saved, one job on the current printer.
    ASSERT_TRUE(w->Data1->updateRecord() && w->Data5->updateRecord());
    for (const char* entry : {"5", "6", "7", "8", "9", "10", "11", "12a", "115-", "3", ""})
        w->printPersonalInvoiceByNumber(entry);
    // The entries themselves end no document; the job stays open for the batch.
    EXPECT_EQ(printer->documentsEnded(), 0);
    EXPECT_EQ(dialogs.pending(), 0);
    QStringList numbers;
    for (int page = 1; page <= pages(); ++page)
        numbers << drawn(18.5, page).join("");
    EXPECT_EQ(numbers, (QStringList{"5/1/2/17", "10/1/2/17", "11/later"}));
    // A new page follows each printed invoice.
    EXPECT_EQ(printer->ops().back().kind, print::RecordedOp::Kind::NewPage);  // a fresh page after each
    // Ending the job hands the document to the printer and returns the previous printer.
    ASSERT_TRUE(print::endDocumentAndReturn());
    EXPECT_EQ(printer->documentsEnded(), 1);
    // Every printed invoice is stored marked, without the batch saving the window.
    for (qint64 id : {first, tenth, later})
        EXPECT_TRUE(marked(id)) << id;
    for (qint64 id : {orphan, older, lastYear})
        EXPECT_FALSE(marked(id)) << id;
    EXPECT_FALSE(pelko.scalar("SELECT Ispis FROM ProtSkupRacuni WHERE Broj = 8").toBool());
}

}  // namespace
}  // namespace invoicestest
