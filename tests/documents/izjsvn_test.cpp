// The statement on the European health insurance card: opened from the patient's
// general data, printed on the page of the country the first box names, and the
// four pages' geometry.
#include "documentsfixture.h"
#include "documents/ehicform.h"
#include "documents/formpage.h"
#include "patients/popis.h"

#include <QCheckBox>
#include <QLineEdit>
#include <cmath>

namespace documentstest {
namespace {

using documents::twipsToMm;

// convention() stores a patient with insurance category H and the given convention country and
// number. openFromGeneralData() opens that patient's general data and follows its link to the
// statement. The page helpers find printed texts by their twip position, converted to millimetres.
class EhicStatement : public DocumentsTest {
protected:
    qint64 convention(const QString& country, const QString& number)
    {
        return receptiontest::addPatient(pelko, {{"Prezime", "NOVAK"},
                                                 {"Ime", "JANEZ"},
                                                 {"DatRodj", "1977-02-01"},
                                                 {"Spol", "M"},
                                                 {"KatOsig", "H"},
                                                 {"DrzavaKonvencije", country},
                                                 {"BrojKonvencije", number}});
    }
    // The general data on the patient, and its link to the statement.
    ui::Window* openFromGeneralData(qint64 id)
    {
        patients::popis::openOn(id, 2);
        general = ui::window<patients::popis>();
        testsupport::press(general, "al1");
        ui::Window* s = ui::loadedWindow("izjsvn");
        EXPECT_TRUE(s && s->isVisible());
        // The general data window stays hidden while the statement is open. Escape brings it back.
        EXPECT_FALSE(general->isVisible());
        return s;
    }
    QString box(ui::Window* s, int i) const { return s->ctl<QLineEdit>(ui::indexedName("t", i))->text(); }
    QString pageText(int left, int top) const
    {
        // A text counts only within 0.05 mm of the twip point in both axes. If nothing is there,
        // the result is empty, which fails the comparisons.
        for (const print::TextOp& t : printer->texts())
            if (std::abs(t.x - twipsToMm(left)) < 0.05 && std::abs(t.y - twipsToMm(top)) < 0.05) return t.text;
        return {};
    }
    bool printed(const QString& text) const
    {
        for (const print::TextOp& t : printer->texts())
            if (t.text == text) return true;
        return false;
    }
    void printStatement(ui::Window* s)
    {
        // Clearing before the print means texts() and ops() hold only this print.
        printer->clear();
        testsupport::chooseMenu(s, "isp");
    }

    patients::popis* general = nullptr;
};

TEST_F(EhicStatement, OpensWithThePatientsDataAndGoesBackToTheGeneralData)
{
    // The country is stored in lower case but shows as "SVN". Number "123" is padded to ten
    // digits. Box 9 takes the practice city and the clock's date. Label1(9) shows the Slovenian
    // prefix.
    ui::Window* s = openFromGeneralData(convention("svn", "123"));
    EXPECT_EQ(box(s, 0), "SVN");
    EXPECT_EQ(box(s, 1), "NOVAK");
    EXPECT_EQ(box(s, 2), "JANEZ");
    EXPECT_EQ(box(s, 3), general->boxText("DatRodj"));
    EXPECT_FALSE(box(s, 3).isEmpty());
    EXPECT_EQ(box(s, 7), "0000000123");
    EXPECT_EQ(box(s, 9), "Rijeka, 10.03.26");
    EXPECT_EQ(s->ctl<QWidget>("Label1(9)")->property("text").toString(), "8070500001");
    EXPECT_EQ(s->focusWidget(), s->ctl("t(4)"));

    // Enter goes round the boxes.
    testsupport::focus(s, "t(8)");
    // Return moves to the next box. From the last box, t(9), it wraps round to t(0).
    testsupport::pressKey(s, Qt::Key_Return);
    EXPECT_EQ(s->focusWidget(), s->ctl("t(9)"));
    testsupport::pressKey(s, Qt::Key_Return);
    EXPECT_EQ(s->focusWidget(), s->ctl("t(0)"));

    testsupport::pressKey(s, Qt::Key_Escape);
    EXPECT_FALSE(s->isVisible());
    EXPECT_TRUE(general->isVisible());
}

TEST_F(EhicStatement, TheCountryCodeChoosesThePageAndTheBoxesPrintInCapitals)
{
    ui::Window* s = openFromGeneralData(convention("SVN", "123"));
    // The typed boxes are mixed case. Printing upper-cases them both in the window and on the
    // page.
    testsupport::typeInto(s, "t(0)", "svn");
    testsupport::typeInto(s, "t(1)", "Novak-Kranjc");
    testsupport::typeInto(s, "t(6)", "Zavod za zdravstveno zavarovanje");
    testsupport::typeInto(s, "t(9)", "Rijeka, 10.03.26");
    testsupport::press(s, "Check1(0)");
    printStatement(s);
    ASSERT_EQ(printer->documentsEnded(), 1);
    EXPECT_EQ(box(s, 0), "SVN");
    EXPECT_EQ(box(s, 1), "NOVAK-KRANJC");
    EXPECT_EQ(box(s, 6), "ZAVOD ZA ZDRAVSTVENO ZAVAROVANJE");
    EXPECT_EQ(box(s, 9), "RIJEKA, 10.03.26");
    EXPECT_TRUE(printed("SLOVENIJA"));
    EXPECT_EQ(pageText(6180, 5925), "SVN");
    EXPECT_EQ(pageText(3300, 6825), "NOVAK-KRANJC");
    EXPECT_EQ(pageText(3900, 9525), "ZAVOD ZA ZDRAVSTVENO ZAVAROVANJE");
    EXPECT_EQ(pageText(1020, 11280), "8070500001");
    EXPECT_EQ(pageText(2400, 11250), "0000000123");
    EXPECT_EQ(pageText(1140, 12765), "RIJEKA, 10.03.26");
    // The card's box is ticked on the page: a cross inside it; the certificate's is not.
    auto crossesIn = [&](int top) {
        int n = 0;
        for (const print::RecordedOp& op : printer->ops())
            if (op.kind == print::RecordedOp::Kind::Line && op.line.x1 > twipsToMm(900) &&
                op.line.x1 < twipsToMm(1095) && std::min(op.line.y1, op.line.y2) > twipsToMm(top) &&
                std::max(op.line.y1, op.line.y2) < twipsToMm(top + 195))
                ++n;
        return n;
    };
    EXPECT_EQ(crossesIn(4935), 2);
    EXPECT_EQ(crossesIn(5220), 0);

    // Printing again without changes gives the same page.
    const QStringList first = printer->lines();
    printStatement(s);
    EXPECT_EQ(printer->lines(), first);

    // A code with a blank prints nothing; another country prints its own page, with
    // no prefix before the card number, while the window keeps showing its prefix.
    testsupport::typeInto(s, "t(0)", "SVN ");
    printStatement(s);
    EXPECT_EQ(printer->documentsEnded(), 0);
    EXPECT_TRUE(printer->ops().empty());
    testsupport::typeInto(s, "t(0)", "DEU");
    printStatement(s);
    EXPECT_TRUE(printed("NJEMAČKA"));
    EXPECT_FALSE(printed("8070500001"));
    // 6030 is the card number's left edge on layout 3. With no prefix printed, the number still
    // sits in its own place.
    EXPECT_EQ(pageText(6030, 11250), "0000000123");
    EXPECT_EQ(s->ctl<QWidget>("Label1(9)")->property("text").toString(), "8070500001");
}

TEST_F(EhicStatement, TheConventionNumberIsPaddedOnlyWhenItIsDigits)
{
    // Only an all-digit number shorter than ten digits is padded with zeros. An empty value,
    // twenty digits, a value with letters and exactly ten digits all show unchanged, both in box 7
    // and on the page.
    const struct {
        const char* stored;
        QString shown;
    } cases[] = {
        {"123", "0000000123"},
        {"", ""},
        {"12345678901234567890", "12345678901234567890"},
        {"AB-12", "AB-12"},
        {"1234567890", "1234567890"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.stored);
        ui::Window* s = openFromGeneralData(convention("CZE", c.stored));
        EXPECT_EQ(box(s, 7), c.shown);
        printStatement(s);
        // CZE prints its own prefix, and the number sits at 1920, the left edge of layout 1.
        EXPECT_EQ(pageText(1020, 11280), "80203");
        EXPECT_EQ(pageText(1920, 11250), c.shown);
        // Escape closes the statement, so each case opens it afresh from the general data.
        testsupport::pressKey(s, Qt::Key_Escape);
    }
}

TEST_F(EhicStatement, ANewDayDatesTheStatementAgainAndTypedTextsDoNotReachTheNextPatient)
{
    // Box 5 is typed but not kept for the next patient. The edited date and the ticked Check1(1)
    // carry over while the day stays the same.
    ui::Window* s = openFromGeneralData(convention("HUN", "1"));
    testsupport::typeInto(s, "t(5)", "OEP");
    testsupport::typeInto(s, "t(9)", "Opatija, 10.03.26");
    testsupport::press(s, "Check1(1)");
    testsupport::pressKey(s, Qt::Key_Escape);
    s = openFromGeneralData(convention("HUN", "2"));
    EXPECT_EQ(box(s, 5), "");
    EXPECT_EQ(box(s, 9), "Opatija, 10.03.26");  // the same day: kept as edited
    EXPECT_TRUE(s->ctl<QCheckBox>("Check1(1)")->isChecked());
    testsupport::pressKey(s, Qt::Key_Escape);

    // On the next day box 9 is rebuilt from the practice city and the new date, and the edit is
    // dropped.
    pclock::set(QDateTime(QDate(2026, 3, 11), QTime(8, 0)));
    s = openFromGeneralData(convention("HUN", "3"));
    EXPECT_EQ(box(s, 9), "Rijeka, 11.03.26");
}

// The four pages: the data labels' left edges, the Slovenian rules, and every text
// within the frames.
TEST_F(EhicStatement, ThePagesKeepTheirGeometry)
{
    // Each row holds one box's left edge in twips on layouts 0 to 3. Row 7 (1920 and 6030) matches
    // the card numbers of the CZE and DEU pages above.
    const int lefts[10][4] = {
        {6180, 6180, 7020, 4560}, {3300, 3300, 3420, 3300}, {3300, 3300, 3270, 3300}, {4500, 4500, 4590, 4500},
        {6900, 5880, 6990, 7440}, {7140, 7140, 8010, 7710}, {3900, 4170, 4050, 4590}, {2400, 1920, 870, 6030},
        {3360, 3360, 3360, 3360}, {1140, 1440, 1650, 1620},
    };
    // The tops are shared by all layouts, except boxes 5 and 9 on layout 3, which the loop moves.
    const int tops[10] = {5925, 6825, 7245, 7665, 8085, 9105, 9525, 11250, 12225, 12765};
    std::array<QString, 10> boxes;
    // Distinct placeholders let each box's text be found on the page without relying on order.
    for (int i = 0; i < 10; ++i) boxes[size_t(i)] = QString("B%1").arg(i);
    const char* titles[] = {"I Z J A V A", "I Z J A V A  /  P R O H L Á Š E N Í", "I Z J A V A   /  N Y I L A T K O Z A T",
                            "I Z J A V A   /   E R K L Ä R U N G"};
    for (int layout = 0; layout < 4; ++layout) {
        SCOPED_TRACE(layout);
        print::RecordingPrinter p;
        // The page is drawn into a local recorder, so the fixture's printer is not touched.
        documents::drawFormPage(documents::filledEhicStatementPage(layout, boxes, false, false), p);
        const auto texts = p.texts();
        for (int i = 0; i < 10; ++i) {
            int top = tops[i];
            if (layout == 3 && i == 5) top = 9090;
            if (layout == 3 && i == 9) top = 12750;
            auto it = std::find_if(texts.begin(), texts.end(), [&](auto& t) { return t.text == boxes[size_t(i)]; });
            ASSERT_NE(it, texts.end());
            EXPECT_NEAR(it->x, twipsToMm(lefts[i][layout]), 0.1) << i;
            EXPECT_NEAR(it->y, twipsToMm(top), 0.1) << i;
            EXPECT_EQ(it->font.name, "Times New Roman CE");
            EXPECT_TRUE(it->font.bold);
        }
        bool titled = false;
        for (const print::TextOp& t : texts) {
            titled = titled || t.text == titles[layout];
            // Every text stays inside the frames' width.
            EXPECT_GE(t.x, twipsToMm(720) - 0.05) << t.text.toStdString();
            EXPECT_LE(t.x + print::textWidthMm(t.font, t.text), twipsToMm(720 + 9915) + 0.05) << t.text.toStdString();
        }
        EXPECT_TRUE(titled);
    }

    print::RecordingPrinter svn;
    documents::drawFormPage(documents::ehicStatementPage(0), svn);
    // Each rule is given as x1, x2 and y in twips. A rule counts as found when a horizontal line
    // matches all three within 0.1 mm.
    const int rules[12][3] = {
        {6060, 8640, 6180},  {2880, 8640, 7080},  {2040, 8640, 7500},  {4080, 8640, 7920},
        {6660, 8640, 8340},  {7020, 10020, 9360}, {3720, 10020, 9780}, {2400, 6480, 11520},
        {3300, 6480, 12480}, {1140, 5220, 13020}, {6300, 10380, 14220}, {6300, 10380, 15420},
    };
    for (const auto& r : rules) {
        bool found = false;
        for (const print::RecordedOp& op : svn.ops())
            found = found || (op.kind == print::RecordedOp::Kind::Line && std::abs(op.line.x1 - twipsToMm(r[0])) < 0.1 &&
                              std::abs(op.line.x2 - twipsToMm(r[1])) < 0.1 &&
                              std::abs(op.line.y1 - twipsToMm(r[2])) < 0.1 && op.line.y1 == op.line.y2);
        EXPECT_TRUE(found) << r[0] << "-" << r[1] << "@" << r[2];
    }
}

}  // namespace
}  // namespace documentstest
