// The monthly pages over the older procedure catalogues: day by day per code
// ("po postupcima") and per branch office and insurance category ("po ispostavama
// i kategorijama"), driven from the main window's menu; the listings the
// recording printer saw, Temp.rtx and the word processor.
#include "reportsfixture.h"

#include "core/print/handover.h"
#include "core/print/selection.h"
#include "platform/print/printer.h"
#include "reports/branchreport.h"

#include <QRegularExpression>

namespace reportstest {
namespace {

using testsupport::chooseMenu;

const QString procedurePrompt =
    QStringLiteral("Molim upišite mjesec i godinu za koji želite izvješće po postupcima (u formatu MMGGGG)!");
const QString branchPrompt = QStringLiteral(
    "Molim upišite mjesec i godinu za koji želite izvješće po ispostavama i kategorijama (u formatu MMGGGG)!");
const QString badMonth = QStringLiteral("Neispravno upisan mjesec i godina!");

// Horizontal centre of a recorded text in millimetres: its left x plus half its width as measured
// for its font. The tests pick out centred columns by this value, because the x of a centred text
// changes with its length.
double centre(const print::TextOp& t) { return t.x + print::textWidthMm(t.font, t.text) / 2; }

class OldCatalogueReports : public ReportsTest {
protected:
    // Each test starts from fixed practice data and a clock fixed at 10 June 2017. All four
    // catalogue tables, the register Popis and the office list are emptied. Only offices '001' and
    // '002' are then named, so '777' and missing offices have no name to show. PointValue 0.59 is
    // the factor behind the branch amounts, where 1.13 points give 0,66.
    OldCatalogueReports()
    {
        auto& pd = core::state().practiceData;
        pd[core::PracticeData::PracticeName] = QString("Ordinacija Ana Zubić");
        pd[core::PracticeData::PracticeCode] = QString("123456789");
        pd[core::PracticeData::DoctorFirstName] = QString("Ana");
        pd[core::PracticeData::DoctorSurname] = QString("Zubić");
        pd[core::PracticeData::DoctorCode] = QString("7654321");
        pd[core::PracticeData::NurseFirstName] = QString("Iva");
        pd[core::PracticeData::NurseSurname] = QString("Marić");
        pd[core::PracticeData::PlaceLocative] = QString("Rijeci");
        pd[core::PracticeData::ActivityName] = QString("Dentalna medicina");
        pd[core::PracticeData::ActivityCode] = QString("4010");
        pd[core::PracticeData::PointValue] = QString("0.59");
        pclock::set(QDateTime(QDate(2017, 6, 10), QTime(9, 0)));
        for (const char* t : {"KonzervativaPostupci", "ProtetikaPostupci", "PreventivaPostupci", "DTPPostupci"})
            pelko.exec(QStringLiteral("DELETE FROM %1").arg(t));
        pelko.exec("DELETE FROM Popis");
        db::Database lista("Lista.mdb");
        lista.exec("DELETE FROM Ispostave");
        lista.exec("INSERT INTO Ispostave (Sifra, Naziv) VALUES ('001', 'Centar'), ('002', 'Sjever')");
    }

    // Adds one catalogue row. A null QString is stored as a database Null rather than an empty
    // string, so a row can have no code at all.
    void catalogue(const char* table, const QString& code, double points)
    {
        pelko.exec(QStringLiteral("INSERT INTO %1 (Sifra, Bod) VALUES (?, ?)").arg(table),
                   {code.isNull() ? db::Value() : db::Value(code), points});
    }
    // Registers a patient in Popis with a fixed first name and birth date. A null office becomes
    // Null, while an empty QString is stored as an empty string. The category is passed as given.
    void registered(qint64 id, const QString& surname, const QString& office, const QString& category)
    {
        pelko.exec("INSERT INTO Popis (ID, Prezime, Ime, DatRodj, SifraIspostave, KatOsig) VALUES (?, ?, 'ANA', "
                   "'1980-02-01', ?, ?)",
                   {id, surname, office.isNull() ? db::Value() : db::Value(office), category});
    }
    // Records an insured visit on the given day under a placeholder surname, with the extra fields
    // appended after the three fixed ones. Its return is the result of visit(), which the branch
    // test uses to find the patient's lines in Temp.rtx.
    qint64 insured(const QString& day, qint64 patient, reception::FieldValues more = {})
    {
        reception::FieldValues f{{"Datum", day}, {"ID", QString::number(patient)}, {"Prezime", "X"}};
        f.insert(f.end(), more.begin(), more.end());
        return visit(f);
    }
    // Runs a procedure report from the menu. The main window is opened on first use, the typed
    // month is queued for the prompt, and an Ok answer is queued for an expected message. The
    // final check that no dialog is left pending fails the test if the report skipped the prompt
    // or the message.
    void byProcedure(const QString& item, const QString& month, const QString& message = {})
    {
        if (!main) openMain();
        dialogs.input(month, procedurePrompt);
        if (!message.isEmpty()) dialogs.message(ui::Answer::Ok, message);
        chooseMenu(main, item);
        EXPECT_EQ(dialogs.pending(), 0);
    }
    // Same as byProcedure for the branch report, which has no refusal message queued here.
    void byBranch(const QString& item, const QString& month)
    {
        if (!main) openMain();
        dialogs.input(month, branchPrompt);
        chooseMenu(main, item);
        EXPECT_EQ(dialogs.pending(), 0);
    }
    // The texts drawn at the day labels' column.
    QStringList dayLabels() const
    {
        QStringList labels;
        // Keeps texts whose x is 4.5 mm and that start with two digits and a dot, such as
        // "02.05.17". Figures drawn in other columns are left out.
        for (const auto& t : printer->texts())
            if (std::abs(t.x - 4.5) < 0.01 && QRegularExpression("^\\d\\d\\.").match(t.text).hasMatch())
                labels << t.text;
        return labels;
    }
    // Texts recorded on one page, counting pages from 1, in drawing order. Ops of every other kind
    // are skipped.
    QStringList textsOnPage(int page) const
    {
        QStringList t;
        for (const auto& op : printer->ops())
            if (op.page == page && op.kind == print::RecordedOp::Kind::Text) t << op.text.text;
        return t;
    }
};

// ---- by procedures ------------------------------------------------------------------

TEST_F(OldCatalogueReports, ProcedureMonthOfTheConservativeCatalogue)
{
    // The conservative catalogue gets six rows: one without a code, one code listed twice, and a
    // letter code PZZ01 that is accepted when written in capitals.
    const char* k = "KonzervativaPostupci";
    catalogue(k, "91404", 3);
    catalogue(k, QString(), 9);  // no code: no entry
    catalogue(k, "91101", 1.125);
    catalogue(k, "91404", 5);  // listed twice: the first entry takes it
    catalogue(k, "91999", 0.5);
    catalogue(k, "PZZ01", 2);
    // Quantity Null counts 1; prescriptions and referrals summed.
    insured("02.05.17", 1, {{"K0P", "91404"}, {"K0", db::Value()}, {"K1P", "91101"}, {"K1", "1"},
                            {"Rp", "2"}, {"Rpc", "1"}, {"UpSKZ", "1"}, {"UpBol", "1"}});
    // Quantity "" counts 0: the visit counts, the code gets no column.
    insured("02.05.17", 2, {{"K0P", "91999"}, {"K0", ""}});
    // Not in the catalogue: the visit only. Four digits and small letters: nothing.
    insured("03.05.17", 3, {{"K0P", "99999"}, {"K1P", "9140"}, {"K2P", "pzz01"}, {"K3P", "91101"}, {"K3", "1"}});
    // Quantity "2.5" rounds to 2 (halves to even); "0" counts 0.
    insured("31.05.17", 1, {{"K9P", "PZZ01"}, {"K9", "2.5"}, {"K0P", "91404"}, {"K0", "0"}});
    // Not counted: private, without patient, another month; a code of another group.
    insured("04.05.17", 1, {{"K0P", "91404"}, {"Privatni", -1}});
    // An empty ID means no patient, so this visit is not counted even though its code is in the
    // catalogue.
    visit({{"Datum", "04.05.17"}, {"ID", ""}, {"K0P", "91404"}});
    // June falls outside the May report.
    insured("04.06.17", 1, {{"K0P", "91404"}});
    // A P pair belongs to another field group, which the conservative page does not read.
    insured("05.05.17", 1, {{"P0P", "91404"}});
    // Co-payments of the month count whatever their visit; Null does not.
    coPayment(1, "2017-05-02", 10.0, db::Value());
    // Patient 9 has no visit at all, yet this co-payment in May is still counted.
    coPayment(9, "2017-05-20", 5.0, db::Value());
    coPayment(1, "2017-05-21", db::Value(), 10.0);
    coPayment(1, "2017-06-01", 10.0, db::Value());

    // Menu item "poskpp(0)" prints the conservative catalogue, as the "Konzervativa" title checked
    // below shows. Item 3 prints DTP and item 2 prints the preventive catalogue.
    byProcedure("poskpp(0)", "052017");
    ASSERT_EQ(printer->documentsEnded(), 1);
    EXPECT_EQ(printer->documentNames(), QStringList{"Izvjesce"});
    // The recorded printer lines, joined by newlines with a final newline, must match the stored
    // golden file byte for byte.
    expectGoldenBytes(printer->lines().join(u'\n').toUtf8() + '\n', "poskpp_konzervativa.txt");
    const QStringList texts = textsOnPage(1);
    EXPECT_TRUE(texts.contains("Konzervativa"));
    EXPECT_TRUE(texts.contains("9,26"));   // print value 11: 3 + 1,13 + 1,13 + 4, the rounded items
    // Patient 1's first visit and patient 3's K3P pair each give 91101 once at 1.125 points, so 2
    // × 1.125 = 2,25.
    EXPECT_TRUE(texts.contains("2,25"));   // 91101 over the month, unrounded
    EXPECT_FALSE(texts.contains("91999"));  // quantity 0 only
    // 91404 is used on several visits and listed twice in the catalogue, yet it gets a single
    // column.
    EXPECT_EQ(texts.count("91404"), 1);
}

TEST_F(OldCatalogueReports, ProcedureMonthOfTheDtpCatalogue)
{
    catalogue("DTPPostupci", "PZZ01", 1.5);
    catalogue("DTPPostupci", "PZZ02", 2);
    // The DTP pairs begin at T0P; the preventive pairs before them are not read.
    insured("10.03.13", 1, {{"T0P", "PZZ01"}, {"T0", "2"}, {"T9P", "PZZ02"}, {"T9", db::Value()},
                            {"R9P", "PZZ02"}, {"Rp", "3"}});
    coPayment(1, "2013-03-10", 10.0, db::Value());
    // Item 3 is the DTP catalogue, given month 03/2013.
    byProcedure("poskpp(3)", "032013");
    ASSERT_EQ(printer->documentsEnded(), 1);
    expectGoldenBytes(printer->lines().join(u'\n').toUtf8() + '\n', "poskpp_dtp.txt");
    // The prescriptions, referrals and co-payments belong to the conservative page.
    for (const auto& t : printer->texts())
        if (t.y > 38) EXPECT_LT(t.x, 250) << t.text.toStdString();
}

TEST_F(OldCatalogueReports, ProcedureMonthsTypedAndOffered)
{
    // On 3 June the offered month is still May, as the reporthelpers test of offeredLooseMonth
    // shows.
    pclock::set(QDateTime(QDate(2017, 6, 3), QTime(9, 0)));
    // An empty answer still records the prompt, so its default text and title can be checked.
    byProcedure("poskpp(0)", "");
    EXPECT_EQ(dialogs.shown().back().defaultText, "052017");
    EXPECT_EQ(dialogs.shown().back().title, "Mjesec i godina");
    // Month 13 and year 1999 are refused with badMonth, and no drawing op is recorded for either.
    byProcedure("poskpp(0)", "132017", badMonth);
    byProcedure("poskpp(0)", "051999", badMonth);
    EXPECT_EQ(printer->ops().size(), 0u);

    const struct {
        const char* month;
        int labels;
    } months[] = {{"022016", 29}, {"022024", 29}, {"022017", 28}, {"04.2017", 30}, {"002017", 0}, {"ab2017", 0}};
    for (const auto& m : months) {
        SCOPED_TRACE(m.month);
        printer->clear();
        byProcedure("poskpp(1)", m.month);
        ASSERT_EQ(printer->documentsEnded(), 1);
        EXPECT_EQ(dayLabels().size(), m.labels);
        // Every day row prints its visits, labelled or not: rows 1 to 31 and the month.
        int visits = 0;
        // Counts "0" texts centred at 20 mm, the visits column: 31 day rows plus the month row,
        // whatever the month's length.
        for (const auto& t : printer->texts()) visits += t.text == "0" && std::abs(centre(t) - 20) < 0.01;
        EXPECT_EQ(visits, 32);
    }
}

TEST_F(OldCatalogueReports, MoreThanThirtyFiveCodesContinueOnFurtherPages)
{
    // Forty preventive codes, 91000 to 91039, each worth one point.
    for (int c = 0; c < 40; ++c) catalogue("PreventivaPostupci", QString::number(91000 + c), 1);
    // Four visits of ten R pairs each use every code exactly once, with quantity 1.
    for (int c = 0; c < 40; c += 10) {
        reception::FieldValues f;
        for (int pair = 0; pair < 10; ++pair) {
            f.push_back({QStringLiteral("R%1P").arg(pair), QString::number(91000 + c + pair)});
            f.push_back({QStringLiteral("R%1").arg(pair), "1"});
        }
        insured("08.05.17", 1, f);
    }
    byProcedure("poskpp(2)", "052017");
    ASSERT_EQ(printer->documentsEnded(), 1);
    const QStringList first = textsOnPage(1), second = textsOnPage(2);
    // Page one ends after its 35th code, 91034. Page two carries only 91035 to 91039.
    EXPECT_TRUE(first.contains("91034"));
    EXPECT_FALSE(first.contains("91035"));
    for (int c = 35; c < 40; ++c) EXPECT_TRUE(second.contains(QString::number(91000 + c))) << c;
    EXPECT_FALSE(second.contains("91000"));
    // The second page has its layout and its day rows with the month's totals.
    for (const QStringList& page : {first, second}) {
        EXPECT_TRUE(page.contains("IZVJEŠĆE PO POSTUPCIMA"));
        EXPECT_TRUE(page.contains("08.05.17"));
        // Forty items at one point each give 40,00, and the total is repeated on both pages.
        EXPECT_TRUE(page.contains("40,00"));
    }
    // The five leftover codes fit on page two, so no third page is drawn.
    EXPECT_TRUE(textsOnPage(3).isEmpty());
}

TEST_F(OldCatalogueReports, PdfOutputReturnsToTheFormerPrinter)
{
    // A second recorder named as a PDF printer is installed beside the fixture's printer, which
    // stays the current one at index 0.
    auto pdf = std::make_shared<print::RecordingPrinter>("Bullzip PDF Printer");
    print::PrinterHub::instance().install({printer, pdf}, 0);
    // The switch reader answering true sends both reports to the PDF printer. Resetting it to
    // empty keeps later tests on the normal path.
    print::setPdfSwitchReader([] { return true; });
    byProcedure("poskpp(0)", "052017");
    byBranch("ispkatkpp(0)", "052017");
    print::setPdfSwitchReader({});
    EXPECT_EQ(pdf->documentNames(), (QStringList{"Izvjesce", "IspKat"}));
    EXPECT_EQ(printer->documentsEnded(), 0);
    // After each report the current printer name is back to the fixture's printer.
    EXPECT_EQ(print::currentPrinterName(), "HP LaserJet");
}

// ---- by branch offices and categories ----------------------------------------------

TEST_F(OldCatalogueReports, BranchMonth)
{
    const char* k = "KonzervativaPostupci";
    catalogue(k, "91404", 1.13);
    catalogue(k, "91101", 3);
    // The branch report counts 91404 at 1.13 points, its first entry.
    catalogue(k, "91404", 7);  // listed twice: counted once, at its first entry
    registered(1, "HORVAT", "002", "AO");
    // Office "1" is padded to 001, yet stays apart from "001" in the office list checked below.
    registered(2, "BABIĆ", "1", "AO");
    registered(3, "KOVAČ", "001", "J");
    registered(4, "NOVAK", QString(), QString());   // neither office nor category
    registered(5, "RADIĆ", "777", "DZ");            // an office the list does not know
    registered(6, "PERIĆ", "", "dz");               // small letters sort after capitals
    // 1.13 × 0.59 = 0,6667: cut to 0,66.
    insured("02.05.17", 1, {{"K0P", "91404"}, {"K0", db::Value()}});
    // "9140" has four digits and 88888 is not in the catalogue, so only 91101 counts here.
    insured("02.05.17", 2, {{"K0P", "91101"}, {"K0", "2"}, {"K1P", "9140"}, {"K2P", "88888"}});
    // The second 91404 pair has quantity "", which counts zero.
    insured("03.05.17", 3, {{"K0P", "91404"}, {"K0", "1"}, {"K1P", "91404"}, {"K1", ""}});
    // The returned visit id is kept to find patient 4's line in Temp.rtx.
    const qint64 novak = insured("03.05.17", 4, {{"K0P", "91101"}, {"K0", "1"}});
    insured("04.05.17", 5, {{"K0P", "91101"}, {"K0", "1"}});
    insured("04.05.17", 6, {{"K0P", "91404"}});
    // Without procedures: listed all the same, and in no printed row.
    const qint64 novak2 = insured("05.05.17", 4, {{"Rp", "1"}});
    // Not counted: not in the register, private, another month.
    insured("05.05.17", 99, {{"K0P", "91101"}});
    insured("05.05.17", 1, {{"K0P", "91101"}, {"Privatni", -1}});
    insured("05.04.17", 1, {{"K0P", "91101"}});

    // The dotted month form is accepted here as well.
    byBranch("ispkatkpp(0)", "05.2017");
    ASSERT_EQ(printer->documentsEnded(), 1);
    EXPECT_EQ(printer->documentNames(), QStringList{"IspKat"});
    expectGoldenBytes(printer->lines().join(u'\n').toUtf8() + '\n', "ispkatkpp_konzervativa.txt");

    // Offices in the order of first appearance, Nepoznato last; "1" and "001" both
    // shown 001 with its name.
    QStringList offices;
    // Office codes are centred at 78 mm between y 33 and 115. "1" and "001" give two rows, both
    // shown as 001.
    for (const auto& t : printer->texts())
        if (t.y > 33 && t.y < 115 && std::abs(centre(t) - 78) < 0.01) offices << t.text;
    EXPECT_EQ(offices, (QStringList{"002", "001", "001", "777", "Nepoznato"}));
    QStringList categories;
    for (const auto& t : printer->texts())
        if (t.y > 201 && t.y < 258 && std::abs(centre(t) - 33.5) < 0.01) categories << t.text;
    EXPECT_EQ(categories, (QStringList{"AO", "DZ", "J", "J", "dz"}));

    // Line expected in Temp.rtx for patient 4: the visit id, surname, first name and birth date.
    const QString missing = QStringLiteral("%1.   NOVAK ANA 01.02.1980");
    // Patient 4 has two visits and lacks both office and category, so the surname appears four
    // times.
    EXPECT_EQ(fileBytes("Temp.rtx").count("NOVAK"), 4);
    expectGoldenBytes(fileBytes("Temp.rtx"), "ispkatkpp_both.rtx");
    EXPECT_TRUE(fileBytes("Temp.rtx").contains(missing.arg(novak).toUtf8()));
    EXPECT_TRUE(fileBytes("Temp.rtx").contains(missing.arg(novak2).toUtf8()));
    // The word processor is started with Temp.rtx as its only argument.
    ASSERT_FALSE(launcher.empty());
    EXPECT_EQ(launcher.last().args, QStringList{"Temp.rtx"});
}

TEST_F(OldCatalogueReports, BranchListsOfOneKindOrNone)
{
    catalogue("DTPPostupci", "PZZ01", 2);
    // Patient 1 has an empty office but a category, so only the office list goes to Temp.rtx.
    registered(1, "HORVAT", "", "AO");
    registered(2, "BABIĆ", "001", "AO");
    insured("02.05.17", 1, {{"T0P", "PZZ01"}});
    byBranch("ispkatkpp(3)", "052017");
    EXPECT_TRUE(textsOnPage(1).contains("Preventiva - DTP"));
    expectGoldenBytes(fileBytes("Temp.rtx"), "ispkatkpp_office.rtx");
    const size_t started = launcher.calls().size();
    EXPECT_EQ(started, 1u);

    // Nobody missing: no file is written, no editor started.
    QFile::remove("Temp.rtx");
    // Every patient now has office 002 and a category, so nobody is listed as missing.
    pelko.exec("UPDATE Popis SET SifraIspostave = '002'");
    printer->clear();
    byBranch("ispkatkpp(3)", "052017");
    EXPECT_EQ(printer->documentsEnded(), 1);
    EXPECT_FALSE(QFile::exists("Temp.rtx"));
    EXPECT_EQ(launcher.calls().size(), started);

    // A month without visits prints the page with totals of zero.
    printer->clear();
    // Month "002017" matches no visit. The totals row at y 258.5, right of 40 mm, prints zeros.
    byBranch("ispkatkpp(3)", "002017");
    QStringList totals;
    for (const auto& t : printer->texts())
        if (std::abs(t.y - 258.5) < 0.01 && t.x > 40) totals << t.text;
    EXPECT_EQ(totals, (QStringList{"0", "0,00", "0,00", "0,00"}));
}

TEST_F(OldCatalogueReports, ThirtyOneOfficesContinueOnAFurtherPage)
{
    catalogue("KonzervativaPostupci", "91101", 1);
    // Thirty-one patients, each in their own office 101 to 131, with one 91101 visit each.
    for (int i = 1; i <= 31; ++i) {
        registered(i, QStringLiteral("P%1").arg(i), QString::number(100 + i), "AO");
        insured("02.05.17", i, {{"K0P", "91101"}, {"K0", "1"}});
    }
    byBranch("ispkatkpp(0)", "052017");
    ASSERT_EQ(printer->documentsEnded(), 1);
    double lowestOnFirst = 0;
    int officesOnSecond = 0;
    for (const auto& op : printer->ops()) {
        if (op.kind != print::RecordedOp::Kind::Text) continue;
        const auto& t = op.text;
        // An office code is a three-character text centred at 78 mm.
        const bool officeCode = std::abs(centre(t) - 78) < 0.01 && t.text.size() == 3;
        if (op.page == 1 && officeCode) lowestOnFirst = std::max(lowestOnFirst, t.y);
        if (op.page == 2 && officeCode) ++officesOnSecond;
    }
    // The last office row on page one lies at 114 mm. With 21 offices on that page, the remaining
    // 10 move to page two.
    EXPECT_DOUBLE_EQ(lowestOnFirst, 114);
    EXPECT_EQ(officesOnSecond, 10);
    // The totals of every office, and the categories, on the second page only.
    const QStringList first = textsOnPage(1), second = textsOnPage(2);
    EXPECT_TRUE(second.contains("31,00"));
    EXPECT_FALSE(first.contains("31,00"));
    EXPECT_TRUE(second.contains("AO"));
    EXPECT_FALSE(first.contains("AO"));
    EXPECT_TRUE(second.contains("IZVJEŠĆE PO ISPOSTAVAMA I KATEGORIJAMA OSIGURANJA"));
}

TEST(OldCatalogueHelpers, QuantitiesCodesAndAmounts)
{
    using reports::oldModelQuantity;
    // A Null quantity counts as one item.
    EXPECT_EQ(oldModelQuantity(db::Value()), 1);
    const struct {
        const char* text;
        double quantity;
    } quantities[] = {{"", 0}, {"0", 0}, {"2", 2}, {"2.5", 2}, {"3.5", 4}, {"1.6x", 2}, {"x", 0}};
    for (const auto& q : quantities) EXPECT_EQ(oldModelQuantity(QString(q.text)), q.quantity) << q.text;
    for (const char* yes : {"91404", "PZZ01"}) EXPECT_TRUE(reports::isOldModelCode(yes)) << yes;
    for (const char* no : {"9140", "914041", "pzz01", "PZZ1a", "DM010", ""})
        EXPECT_FALSE(reports::isOldModelCode(no)) << no;
    // 1.13 × 0.59 = 0.6667 is cut down to 0.66, not rounded.
    EXPECT_DOUBLE_EQ(reports::pointsAmount(1.13, 0.59), 0.66);
    EXPECT_DOUBLE_EQ(reports::pointsAmount(0.29, 1), 0.29);
    // Numeric office codes are padded to three digits, and "Nepoznato" passes through unchanged.
    EXPECT_EQ(reports::shownOfficeCode("1"), "001");
    EXPECT_EQ(reports::shownOfficeCode("001"), "001");
    EXPECT_EQ(reports::shownOfficeCode("Nepoznato"), "Nepoznato");
}

}  // namespace
}  // namespace reportstest
