// Printing a personal invoice: its insurer record, filled once per print, and its
// copies on the form "OsobniRacun" with the total split into the amount the insurer
// is asked for and the amount paid in capitation.
#include "printfixture.h"

#include "injuryinvoices/personalrecord.h"

#include <QCheckBox>
#include <QRegularExpression>

namespace injurytest {
namespace {

using ui::Answer;

class PersonalPrintTest : public PrintTest {
protected:
    // A personal invoice without items; the accident data typed.
    db::Value invoice(const QString& date = "1205/08", const QString& article = "3")
    {
        open<injuryinvoices::osrac>();
        create(Answer::Cancel);
        type("Text2(0)", date);
        type("Text2(1)", article);
        return current();
    }
    void item(const db::Value& id, const QString& code, const db::Value& kind, const db::Value& price, const db::Value& quantity = 1,
              const db::Value& points = db::Value(), const QString& date = "2026-03-10")
    {
        pelko.exec("INSERT INTO OsobniRacuni2 (IDRac, Datum, Sifra, Cijena, Kol, PLM, Bod) VALUES (?, ?, ?, ?, ?, ?, ?)",
                   {id, date, code, price, quantity, kind, points});
        w->Data5()->refresh();
    }
    void pointValue(double p) { core::state().practiceData[core::PracticeData::PointValue] = p; }
    // Texts drawn on a page at y, left to right as drawn.
    QStringList drawnOn(int page, double y) const
    {
        QStringList out;
        for (const auto& op : printer->ops())
            if (op.kind == print::RecordedOp::Kind::Text && op.page == page && std::abs(op.text.y - y) < 0.01)
                out << op.text.text;
        return out;
    }
    // The marks of the article: page and x of every "X".
    std::vector<std::pair<int, double>> marks() const
    {
        std::vector<std::pair<int, double>> out;
        for (const auto& op : printer->ops())
            if (op.kind == print::RecordedOp::Kind::Text && op.text.text == "X" && std::abs(op.text.y - 103.5) < 0.01)
                out.push_back({op.page, op.text.x});
        return out;
    }
};

const QString n = "<null>";

// ---- the record ----

TEST_F(PersonalPrintTest, TheRecordFieldByField)
{
    const db::Value id = invoice();
    pelko.exec("UPDATE OsobniRacuni SET Predbroj = 'OS', Broj = 12 WHERE ID = ?", {id});
    w->Data2()->reloadRow();
    item(id, "91101", "P", 16.35, 1, 3);
    print();
    // The examination was added at 3 × 5.45; the rest of the total is capitation.
    EXPECT_EQ(joined(record(id)),
              joined(QStringList{"10", "123456789", "Ordinacija dentalne medicine dr. Ana Demo, sp", "OS0012", n,
                                 "10.03.2026", "00", "OS0012", "2050000", "1234567", n, n, "10.03.2026", "10.03.2026", n, n,
                                 n, n, "041", "AO", "D", "", "123", "45678901", n, "HORVAT", "IVAN", n, "", "", "", n,
                                 "S52.1", "0.00", "0.00", "16.35", n, "32.70", "123456789", "A6900018", n,
                                 "Ilica 5 Zagreb"}));
    EXPECT_EQ(joined(itemRecord(id, "91404")), joined(QStringList{"11", "123456789", "OS0012", n, "10.03.2026", "",
                                                                  "10.03.2026", "91404", "1.00", "5.45", "3.00", n}));
}

TEST_F(PersonalPrintTest, HeaderPositionsFollowThePatientAndThePractice)
{
    struct Case {
        const char* name;
        Fields patient;
        QString doctorCode;
        std::vector<std::pair<int, QString>> positions;  // record position (42 = the address) and its text
    } cases[] = {
        {"exemption Null", {}, "1234567", {{21, "D"}, {22, ""}}},
        {"exemption 05", {{"SifraOslob", "05"}}, "1234567", {{22, "05"}}},
        {"doctor's code 0", {}, "0", {{10, "0"}, {21, "N"}}},
        {"doctor's code 7", {}, "7", {{21, "D"}}},
        {"doctor's code abc", {}, "abc", {{21, "D"}}},
        {"category H",
         {{"KatOsig", "H"}, {"BrojOsigOsobe", db::Value()}, {"DrzavaKonvencije", "AT"}, {"BrojKonvencije", "K1"},
          {"IndikatorKonvencije", "3"}},
         "1234567",
         {{20, "H"}, {23, n}, {24, n}, {29, "AT"}, {30, "K1"}, {31, "3"}}},
        {"MBO Null", {{"MB", db::Value()}}, "1234567", {{39, ""}}},
        {"MBO corrected", {}, "1234567", {{39, "123456789"}, {29, ""}}},
        {"no street", {{"Ulica", db::Value()}}, "1234567", {{42, " Zagreb"}}},
    };
    const db::Value id = invoice("", "");
    item(id, "91101", "P", 16.35, 1, 3);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        pelko.exec("UPDATE Popis SET BrojOsigOsobe = '12345678901', KatOsig = 'AO', MB = '123456789', SifraOslob = NULL, "
                   "Ulica = 'Ilica 5'");
        for (const auto& [column, value] : c.patient) pelko.exec("UPDATE Popis SET " + column + " = ?", {value});
        core::state().practiceData[core::PracticeData::DoctorCode] = c.doctorCode;
        print();
        const QStringList r = record(id);
        for (const auto& [position, text] : c.positions) EXPECT_EQ(r[position - 1], text) << "position " << position;
    }
}

TEST_F(PersonalPrintTest, CapitationAndTheAmountToCollectAddUpToTheTotal)
{
    struct Case {
        const char* name;
        double pointValue;
        QString date;
        std::vector<std::pair<QString, double>> items;  // code and price, added before the print
        double printedAt;                               // the point value when printed
        QString capitation, total, toCollect;           // positions 36 and 38; the paper's amount to collect
    } cases[] = {
        {"total 40 at 0.5 after an accident", 0.5, "1205/08", {{"91101", 38.5}}, 0.5, "38.50", "40.00", "1,50 kn"},
        {"total 40 without an accident", 0.5, "", {{"91101", 40}}, 0.5, "0.00", "40.00", "40,00 kn"},
        // Three points at 0.505 are 1.515: the examination costs 1.52, so 11.52 less
        // the unrounded three points would have been a cent off.
        {"point value 0.505", 0.505, "1205/08", {{"91101", 10}}, 0.505, "10.00", "11.52", "1,52 kn"},
        // Only the examination, added at 0.5 and printed at 1.0: never a negative
        // capitation.
        {"point value raised since", 0.5, "1205/08", {{"91404", 1.5}}, 1.0, "0.00", "1.50", "1,50 kn"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        pointValue(c.pointValue);
        const db::Value id = invoice(c.date, c.date.isEmpty() ? "" : "4");
        for (const auto& [code, price] : c.items) item(id, code, "P", price, 1, 3);
        pointValue(c.printedAt);
        printer->clear();
        print();
        const QStringList r = record(id);
        EXPECT_EQ(r[35], c.capitation);
        EXPECT_EQ(r[37], c.total);
        // The paper says the same: the capitation with its point, and what the
        // insurer is asked for.
        EXPECT_TRUE(printer->lines().filter(c.capitation + " kn").size() == 1) << qPrintable(printer->lines().join('\n'));
        bool collect = false;
        for (const auto& t : printer->texts()) collect = collect || (t.text == c.toCollect && t.font.bold);
        EXPECT_TRUE(collect) << qPrintable(c.toCollect);
        ui::destroyAllWindows();
    }
    EXPECT_EQ(injuryinvoices::personalAmountSplit(10.01, 1.52, true).toCollect +
                  injuryinvoices::personalAmountSplit(10.01, 1.52, true).capitation,
              10.01);
}

TEST_F(PersonalPrintTest, ItemRecordsOfEveryKind)
{
    pointValue(0.7333);
    const db::Value id = invoice("", "");
    pelko.exec("UPDATE OsobniRacuni SET Datum = '11.03.26' WHERE ID = ?", {id});
    w->Data2()->reloadRow();
    item(id, "92101", "R", 2.2, 2, 3, "2026-03-12");
    item(id, "7081", db::Value(), 4.2, 1, db::Value(), "2026-03-09");
    item(id, "M1001", "M", 12.5, 2);
    item(id, "0123", "L", 1, 1);
    item(id, "K1", "K", 5, 1);
    item(id, "X1", "L", db::Value(), db::Value());
    pelko.exec("UPDATE OsobniRacuni2 SET Zapis12 = 'staro', Zapis1 = 'xx' WHERE Sifra = 'K1'");
    w->Data5()->refresh();
    print();
    auto expect = [&](const QString& code, const QStringList& kindPart) {
        const QStringList r = itemRecord(id, code);
        EXPECT_EQ(joined(r.mid(0, 1) + r.mid(7)), joined(kindPart)) << qPrintable(code);
        EXPECT_EQ(r[4], "11.03.2026") << qPrintable(code);  // the invoice date as stored
    };
    expect("92101", {"11", "92101", "2.00", "0.73", "3.00", n});
    expect("7081", {"12", "L", "7081.00", "1.00", "4.20", n});
    expect("M1001", {"12", "M", "M1001", "2.00", "12.50", n});
    expect("0123", {"12", "L", "123.00", "1.00", "1.00", n});
    // Another letter gets only the common positions; the twelfth is never written.
    expect("K1", {"xx", n, n, n, n, "staro"});
    expect("X1", {"12", "L", "X1", n, n, n});
    // Items later and earlier than the invoice date.
    const QStringList r = record(id);
    EXPECT_EQ(r[5], "12.03.2026");
    EXPECT_EQ(r[12], "09.03.2026");
    EXPECT_EQ(r[13], "12.03.2026");

    // A PPTP item is no service of a personal invoice.
    pelko.exec("DELETE FROM OsobniRacuni2");
    item(id, "PT1", "T", 5, 1);
    print();
    expect("PT1", {n, n, n, n, n, n});
}

TEST_F(PersonalPrintTest, WithoutCopiesTheRecordIsStoredAllTheSame)
{
    for (const QString box : {"", "0", "x"}) {
        SCOPED_TRACE(qPrintable(box));
        copies(box);
        const db::Value id = invoice();
        item(id, "91101", "P", 16.35, 1, 3);
        printer->clear();
        print();
        EXPECT_EQ(printer->documentsEnded(), 0);
        EXPECT_EQ(printed(id), db::Value(1));
        EXPECT_EQ(record(id)[0], "10");
        EXPECT_EQ(record(id)[13], "10.03.2026");
        EXPECT_EQ(itemRecord(id, "91101")[0], "11");
        ui::destroyAllWindows();
    }
}

// ---- the printout ----

TEST_F(PersonalPrintTest, ThePrintoutOfOneItem)
{
    pelko.exec("UPDATE Popis SET JMBG = NULL");
    const db::Value id = invoice("", "");
    item(id, "91101", "P", 16.35, 1, 3);
    print();
    ASSERT_EQ(printer->documentsEnded(), 1);
    EXPECT_EQ(printer->documentNames(), QStringList{"OsobniRacun"});
    // The layout's values: the period's compact dates in their boxes, nothing for
    // a register field that is Null.
    EXPECT_EQ(drawn(66).mid(1).join(""), "10032026");
    EXPECT_EQ(drawn(80), QStringList{"JMBG:"});
    EXPECT_EQ(drawn(90).mid(1), QStringList{"041"});
    // The row: date, code and name, quantity at 115, an empty kind, points, unit
    // value and amount.
    EXPECT_EQ(joined(drawn(133.5)), joined({"10.03.2026", "91101  Ispun", "1", "3,00", "5.45", "16,35"}));
    for (const auto& t : printer->texts())
        if (std::abs(t.y - 133.5) < 0.01 && t.text == "1") EXPECT_NEAR(t.x, 115, 0.01);
    const QStringList lines = printer->lines();
    const QString closing = lines.filter(QRegularExpression("^line 6.00 1[34]\\d.\\d\\d 197.00")).last();
    ASSERT_FALSE(closing.isEmpty()) << qPrintable(lines.join('\n'));

    const QString bottom = closing.section(' ', 2, 2);
    for (const char* x : {"6.00", "23.00", "103.00", "129.00", "146.00", "159.00", "175.00", "197.00"})
        EXPECT_TRUE(lines.contains(QString("line %1 122.00 %1 %2 1 #000000").arg(x, bottom))) << x;
    // The footer from 205: dates on 210, the total on 222, capitation on 232.5,
    // the doctor on 246 and the amount to collect on the line after it.
    EXPECT_EQ(drawn(210).value(0), "Datum izdavanja računa:");
    EXPECT_EQ(drawn(210).mid(1, 8).join(""), "10032026");
    EXPECT_EQ(drawn(222), (QStringList{"HORVAT IVAN", "UKUPNI IZNOS:", "16,35 kn"}));
    EXPECT_EQ(drawn(232.5), (QStringList{"Iva Sestra", "PLAĆENO U GLAVARINI:", "0.00 kn"}));
    EXPECT_EQ(drawn(246), (QStringList{"Ana Demo", "IZNOS ZA NAPLATU"}));
    EXPECT_TRUE(lines.contains("line 160.00 254.50 195.00 254.50 1 #000000"));
    EXPECT_TRUE(lines.contains("line 160.00 254.80 195.00 254.80 1 #000000"));
    EXPECT_TRUE(marks().empty());
}

TEST_F(PersonalPrintTest, AnAccidentInvoiceSplitsItsTotal)
{
    pointValue(10);
    const db::Value id = invoice("1205/08", "3");
    item(id, "91101", "P", 70, 1, 7);
    print();
    EXPECT_EQ(drawn(222).last(), "100,00 kn");
    EXPECT_EQ(drawn(232.5).last(), "70.00 kn");
    QStringList bold;
    for (const auto& t : printer->texts())
        if (t.font.bold && t.y > 200) bold << t.text;
    EXPECT_EQ(bold, (QStringList{"IZNOS ZA NAPLATU", "OD OSNOVNOG OSIG. HZZO-a:", "30,00 kn"}));
    EXPECT_EQ(marks(), (std::vector<std::pair<int, double>>{{1, 18.2}}));
    // The second line of the amount lies one line of its font under the doctor's.
    double doctor = 0, second = 0;
    for (const auto& t : printer->texts()) {
        if (t.text == "Ana Demo") doctor = t.y;
        if (t.text == "OD OSNOVNOG OSIG. HZZO-a:") second = t.y;
    }
    EXPECT_GT(second, doctor + 3);
    EXPECT_LT(second, doctor + 6);
}

TEST_F(PersonalPrintTest, ATwoPageCopyMarksTheArticleOnItsFirstPage)
{
    const db::Value id = invoice("1205/08", "4");
    for (int i = 0; i < 30; ++i) item(id, QString("L%1").arg(i), "L", 1);
    print();
    EXPECT_EQ(marks(), (std::vector<std::pair<int, double>>{{1, 22.2}}));
    int pages = 1, rows = 0;
    for (const auto& op : printer->ops()) {
        pages = std::max(pages, op.page);
        rows += op.kind == print::RecordedOp::Kind::Text && op.text.x == 7 ? 1 : 0;
    }
    EXPECT_EQ(pages, 2);
    EXPECT_EQ(rows, 31);
    // No column rules under a long table.
    EXPECT_TRUE(printer->lines().filter(QRegularExpression("^line 103.00 122.00")).isEmpty());
}

TEST_F(PersonalPrintTest, CopiesPdfOutputAndAFailingPrinter)
{
    const db::Value id = invoice("", "");
    item(id, "91101", "P", 16.35, 1, 3);
    copies("2.5");
    print();
    EXPECT_EQ(printer->documentsEnded(), 2);
    EXPECT_EQ(printer->documentNames(), (QStringList{"OsobniRacun", "OsobniRacun"}));

    // The personal invoice stays on the current printer when PDF output is ticked.
    ui::window<startup::prilagodba>()->ctl<QCheckBox>("Check1(2)")->setChecked(true);
    copies("1");
    printer->clear();
    print();
    EXPECT_EQ(printer->documentsEnded(), 1);
    EXPECT_EQ(pdf->documentsEnded(), 0);

    // A printer that refuses the job: told once, no further copy.
    copies("2");
    printer->clear();
    printer->failNextDocument("Pisač nije spreman.");
    dialogs.message(Answer::Ok, "Pisač nije spreman.");
    print();
    EXPECT_EQ(printer->documentsEnded(), 1);
    EXPECT_EQ(dialogs.messages().filter("Pisač").size(), 1);
}

TEST_F(PersonalPrintTest, AnItemWithoutAmountsPrintsNothingForThem)
{
    const db::Value id = invoice("", "");
    item(id, "X1", "L", db::Value(), db::Value());
    print();
    // Nothing is drawn for the quantity, the price and the amount.
    EXPECT_EQ(joined(drawn(133.5)), joined({"10.03.2026", "X1  "}));
}

}  // namespace
}  // namespace injurytest
