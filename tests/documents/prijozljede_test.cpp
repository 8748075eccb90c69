// The injury report: the record number's form, the insurer's layout of occupational
// diseases and injuries at work with its circle, the full page of traffic accidents
// and fights, and the page's geometry.
#include "documentsfixture.h"
#include "documents/formpage.h"
#include "documents/injuryform.h"

#include <QLineEdit>
#include <QPlainTextEdit>
#include <QRadioButton>
#include <cmath>

namespace documentstest {
namespace {

using documents::twipsToMm;

const QString badNumber = "Broj evidencije prijave mora biti napisan u formatu ddmm/gg (npr. 2511/08)!";

// Fixture for the injury report. It sets the practice data the printed page reads. Its helpers
// open the report for a fresh patient, swap in a probe layout and read back what the recording
// printer drew.
class InjuryReport : public DocumentsTest {
protected:
    void SetUp() override
    {
        DocumentsTest::SetUp();
        // These practice values reappear on the page: the office name in the full page's top box,
        // the practice code in slot 9 of the insurer's layout and the doctor code in slot 36.
        auto& pr = core::state().practiceData;
        pr[core::PracticeData::OfficeName] = QString("Regionalni ured Rijeka");
        pr[core::PracticeData::PracticeCode] = QString("123456789");
        pr[core::PracticeData::DoctorCode] = QString("1234565");
        // The space code 'PP1' is what the insurer's layout prints in slot 0.
        pelko.exec("UPDATE OpciUstanova SET OznProstora = 'PP1'");
    }
    // A register row with every datum the report prints, as the visit's patient.
    qint64 injured(const QString& surname, const QString& firstName)
    {
        const qint64 id = receptiontest::addPatient(pelko, {{"Prezime", surname},
                                                            {"Ime", firstName},
                                                            {"DatRodj", "1977-02-01"},
                                                            {"Spol", "M"},
                                                            {"OIB", "12345678903"},
                                                            {"MB", "123456782"},
                                                            {"JMBG", "0102977330001"},
                                                            {"BrojOsigOsobe", "29312345678"},
                                                            {"Ulica", "Ilica 1"},
                                                            {"Grad", "Zagreb"}});
        // The Label2 controls of the main window are filled as a patient choice would fill them,
        // with Label2(3) holding the new register row's id.
        setText("Label2(0)", surname);
        setText("Label2(1)", firstName);
        setText("Label2(2)", "01.02.1977");
        setText("Label2(3)", QString::number(id));
        return id;
    }
    ui::Window* openReport(const QString& surname = "KOVAČ", const QString& firstName = "IVO")
    {
        // The patient must be in place before the menu entry is chosen; without one the entry only
        // shows the choose-a-patient message, as the first test checks.
        injured(surname, firstName);
        choose("prijoztuc");
        ui::Window* r = ui::loadedWindow("prijozljede");
        // Opening the report hides the main window w, and the tests later check that it comes back
        // when the report goes away.
        EXPECT_TRUE(r && r->isVisible());
        EXPECT_FALSE(w->isVisible());
        return r;
    }
    // The insurer's layout replaced by one that prints every slot on a line of its own.
    void probeLayout()
    {
        // Each of the 37 rows, slot 0 to 36, gets the distinct value 10 + 5 * slot and carries its
        // slot number as text. slotValues reads a drawn text's y back through the same spacing.
        db::Database lista("Lista.mdb");
        lista.exec("DELETE FROM PrijavaOZZRObrazac");
        for (int slot = 0; slot <= 36; ++slot)
            lista.exec("INSERT INTO PrijavaOZZRObrazac VALUES (?, 91, 20, ?, 0, 0, 8, ?, NULL)",
                       {slot + 1, 10 + 5 * slot, QString::number(slot)});
    }
    std::map<int, QString> slotValues() const
    {
        std::map<int, QString> out;
        // Inverts the probe spacing: a text drawn at y = 45 gives (45 - 10) / 5 = 7, so slot 7,
        // and lround absorbs small offsets. Texts that share a slot leave only the last one. A
        // slot never drawn reads as an empty QString through operator[].
        for (const print::TextOp& t : printer->texts()) out[int(std::lround((t.y - 10) / 5))] = t.text;
        return out;
    }
    std::vector<print::CircleOp> circles() const
    {
        std::vector<print::CircleOp> out;
        // Only circle operations are kept, in drawing order, so a test can count the circles of
        // one print and read the first one's centre and radius.
        for (const print::RecordedOp& op : printer->ops())
            if (op.kind == print::RecordedOp::Kind::Circle) out.push_back(op.circle);
        return out;
    }
    // The text drawn in a box of the page (twips): its top edge at the box's top
    // and its left end within the box.
    QString inBox(int left, int top, int width) const
    {
        // Returns the first text whose top edge lies within 0.05 mm of the box's top and whose
        // left end lies from 0.05 mm left of the box up to its right edge. With no match it
        // returns an empty string, which the tests use to show that a box stays blank.
        for (const print::TextOp& t : printer->texts())
            if (std::abs(t.y - twipsToMm(top)) < 0.05 && t.x >= twipsToMm(left) - 0.05 &&
                t.x < twipsToMm(left + width))
                return t.text;
        return {};
    }
    void printReport(ui::Window* r)
    {
        // The "isp" menu entry prints. A pending count of zero means every queued answer was used,
        // so the print asked exactly what the test expected.
        testsupport::chooseMenu(r, "isp");
        EXPECT_EQ(dialogs.pending(), 0);
    }
    // Reads the text property of Text1(i), the report's i-th entry box.
    QString box(ui::Window* r, int i) const { return r->ctl(ui::indexedName("Text1", i))->property("text").toString(); }
};

TEST_F(InjuryReport, OpensForThePatientFillsTodayAndGoesBack)
{
    // With no patient chosen, the menu entry only shows this message and no report window is
    // loaded.
    dialogs.message(ui::Answer::Ok, "Molim najprije izaberite pacijenta!");
    choose("prijoztuc");
    EXPECT_EQ(ui::loadedWindow("prijozljede"), nullptr);

    ui::Window* r = openReport();
    // The window opens with Option1(2) checked and no Option2 way chosen, which is why the traffic
    // print in a later test draws no circle.
    EXPECT_TRUE(r->ctl<QRadioButton>("Option1(2)")->isChecked());
    for (int i = 0; i < 5; ++i) EXPECT_FALSE(r->ctl<QRadioButton>(ui::indexedName("Option2", i))->isChecked());
    // Command1 fills the day. Box 0 becomes the record number in ddmm/gg form and box 2 the full
    // date of the same day. Box 1 reads Rijeka, the last word of the office name set in SetUp.
    testsupport::press(r, "Command1");
    EXPECT_EQ(box(r, 0), "1003/26");
    EXPECT_EQ(box(r, 2), "10.03.2026");
    EXPECT_EQ(box(r, 1), "Rijeka");

    // Each kind proposes its way of injury.
    const struct {
        int kind, way;
    } proposals[] = {{0, 2}, {1, 2}, {2, 0}, {3, 1}};
    // Each case first checks Option2(4), a way no kind proposes, so a passing check proves that
    // the kind's click moved the choice: kinds 0 and 1 to way 2, kind 2 to way 0 and kind 3 to way
    // 1.
    for (const auto& p : proposals) {
        r->ctl<QRadioButton>("Option2(4)")->setChecked(true);
        testsupport::press(r, ui::indexedName("Option1", p.kind));
        EXPECT_TRUE(r->ctl<QRadioButton>(ui::indexedName("Option2", p.way))->isChecked()) << p.kind;
    }

    // Escape and the close button both hide the report and show the main window again. r is still
    // used after the second openReport, so the reopened report is expected to be that same window.
    testsupport::pressKey(r, Qt::Key_Escape);
    EXPECT_FALSE(r->isVisible());
    EXPECT_TRUE(w->isVisible());
    openReport();
    testsupport::closeButton(r);
    EXPECT_FALSE(r->isVisible());
    EXPECT_TRUE(w->isVisible());
}

TEST_F(InjuryReport, OnlyARecordNumberOfFourDigitsASlashAndTwoDigitsPrints)
{
    ui::Window* r = openReport();
    // Only four digits, a slash and two digits are accepted. A missing slash, a second slash, a
    // leading space or a four-digit year each fail.
    const struct {
        const char* number;
        bool accepted;
    } cases[] = {
        {"2511/08", true}, {"9999/99", true},    {"251108", false},
        {"25/11/08", false}, {" 2511/08", false}, {"2511/2008", false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.number);
        // Clearing the printer for each case makes documentsEnded count only that case's print.
        printer->clear();
        testsupport::typeInto(r, "Text1(0)", c.number);
        testsupport::typeInto(r, "Text1(8)", "k02.1");
        // The message is queued only for a rejected number, so a zero pending count afterwards
        // shows the check raised it exactly when expected.
        if (!c.accepted) dialogs.message(ui::Answer::Ok, badNumber);
        testsupport::pressKey(r, Qt::Key_F12);
        EXPECT_EQ(dialogs.pending(), 0);
        EXPECT_EQ(printer->documentsEnded(), c.accepted ? 1 : 0);
        // The diagnosis in box 8 is upper-cased only on an accepted print, so a rejected number
        // stops before box 8 is touched.
        EXPECT_EQ(box(r, 8), c.accepted ? "K02.1" : "k02.1");
    }
}

TEST_F(InjuryReport, OccupationalDiseaseAndWorkInjuryFillTheInsurersLayoutAndCircleTheWay)
{
    // The probe layout must be in place before the print, because every slot's text is read back
    // by its y.
    probeLayout();
    ui::Window* r = openReport();
    // Option1(0) puts its cross in slot 10. Option1(1), pressed later, moves it to slot 11.
    testsupport::press(r, "Option1(0)");
    const struct {
        int box;
        const char* text;
    } typed[] = {
        {0, "0505/04"}, {1, "Rijeka"},   {2, "05.05.2004"}, {3, "14"},     {4, "pad"},    {5, "01.06.2004"},
        {6, "Pao s ljestava"}, {7, "Opis 1"}, {8, "s02.5"},  {9, "Opis 2"}, {10, "S03"},  {11, "Opis 3"},
        {12, "S04"},    {13, "Opis 4"},  {14, "S05"},        {15, "KBC Rijeka"}, {16, "0123"}, {17, "Nitko"},
        {18, "Napomena"},
    };
    for (const auto& t : typed) testsupport::typeInto(r, ui::indexedName("Text1", t.box), t.text);
    printReport(r);
    ASSERT_EQ(printer->documentsEnded(), 1);
    // Some slots join values: slot 4 joins the birth date and MB with three spaces, and slot 15
    // joins box 1 and box 3 with two. The record number "0505/04" is split into slot 12 "0505" and
    // slot 13 "04", and diagnosis codes print upper-cased, as s02.5 in slot 28.
    const std::map<int, QString> expected{
        {0, "PP1"},           {1, "29312345678"},      {2, "12345678903"},  {3, "IVO KOVAČ"},
        {4, "01.02.1977   123456782"}, {5, "Zagreb Ilica 1"}, {7, "Ordinacija dentalne medicine Ana Zubić"},
        {9, "123456789"},     {10, "×"},               {12, "0505"},        {13, "04"},
        {14, "Zagreb Ilica 1"}, {15, "Rijeka  14"},    {16, "05.05.2004"},  {17, "01.06.2004"},
        {19, "pad"},          {21, "Pao s ljestava"},  {23, "Opis 1"},      {24, "Opis 2"},
        {25, "Opis 3"},       {26, "Opis 4"},          {27, "KBC Rijeka"},  {28, "S02.5"},
        {29, "S03"},          {30, "S04"},             {31, "S05"},         {32, "0123"},
        {33, "Nitko"},        {34, "Napomena"},        {36, "1234565"},
    };
    auto v = slotValues();
    // Every slot from 0 to 36 is compared, so a text drawn where none is expected fails as surely
    // as a missing one.
    for (int slot = 0; slot <= 36; ++slot)
        EXPECT_EQ(v[slot], expected.count(slot) ? expected.at(slot) : QString()) << slot;
    ASSERT_EQ(circles().size(), 1u);  // c) na radu, proposed by the kind
    EXPECT_DOUBLE_EQ(circles()[0].y, 142.3);

    // Injury at work: the cross moves; the circle follows the way, b) has none.
    testsupport::press(r, "Option1(1)");
    const struct {
        int way;
        double y;  // 0: no circle
    } ways[] = {{0, 138.5}, {1, 0}, {2, 142.3}, {3, 145.9}, {4, 149.4}};
    // Way b) (index 1) draws no circle. The others share x 36.3 and radius 2, with y rising from
    // 138.5 for way 0 to 149.4 for way 4; way 2 keeps the 142.3 seen above.
    for (const auto& c : ways) {
        SCOPED_TRACE(c.way);
        printer->clear();
        testsupport::press(r, ui::indexedName("Option2", c.way));
        printReport(r);
        v = slotValues();
        EXPECT_EQ(v[10], "");
        EXPECT_EQ(v[11], "×");
        ASSERT_EQ(circles().size(), c.y ? 1u : 0u);
        if (c.y) {
            EXPECT_DOUBLE_EQ(circles()[0].x, 36.3);
            EXPECT_DOUBLE_EQ(circles()[0].y, c.y);
            EXPECT_DOUBLE_EQ(circles()[0].radius, 2);
        }
    }
}

TEST_F(InjuryReport, TrafficAndFightPrintTheFullPage)
{
    // The traffic kind prints the full page, whose boxes sit at fixed twip positions, so values
    // are found with inBox rather than by slot.
    ui::Window* r = openReport();
    // Traffic, as the window opens: no way chosen yet, so no circle.
    testsupport::typeInto(r, "Text1(0)", "0505/04");
    // The diagnosis typed in lower case is upper-cased in box 12 once the print goes through.
    testsupport::typeInto(r, "Text1(12)", "t14.0");
    printReport(r);
    ASSERT_EQ(printer->documentsEnded(), 1);
    EXPECT_TRUE(circles().empty());
    EXPECT_EQ(box(r, 12), "T14.0");
    // The record number goes one digit per cell: "0505/04" puts 0, 5, 0, 5 in the cells from 5580
    // to 6660, and 0 and 4 in the cells at 7380 and 7740. The slash is the page's fixed text at
    // 7020. The address prints street first and city second, the reverse of the insurer's layout.
    const struct {
        int left, top, width;
        QString text;
    } boxes[] = {
        {5580, 4920, 360, "0"}, {5940, 4920, 360, "5"}, {6300, 4920, 360, "0"}, {6660, 4920, 360, "5"},
        {7380, 4920, 375, "0"},  // Lc(21), over the pre-printed 0
        {7740, 4920, 360, "4"},  {3660, 4140, 340, "X"},  // Lk(9), traffic
        {3660, 4403, 340, ""},   {870, 1020, 2130, "Regionalni ured Rijeka"},
        {3120, 1020, 2280, "29312345678"}, {1800, 1620, 2280, "01.02.1977"}, {1800, 2070, 4200, "IVO KOVAČ"},
        {1800, 2520, 2340, "12345678903"}, {8160, 1769, 2700, "123456789"}, {2880, 5400, 7920, "IVO KOVAČ"},
        {3000, 5880, 3600, "0102977330001"}, {1740, 6240, 9120, "Ilica 1 Zagreb"}, {9480, 10680, 1380, "T14.0"},
        {8820, 12420, 2040, "1234565"},
    };
    for (const auto& b : boxes) EXPECT_EQ(inBox(b.left, b.top, b.width), b.text) << b.left << "," << b.top;
    EXPECT_EQ(printer->documentNames().value(0), "strprozbo");

    // A fight with b): its cross and the circle beside b).
    printer->clear();
    // Option1(3), the fight, proposes way b). Its cross moves from the row at top 4140 to the row
    // at 4403.
    testsupport::press(r, "Option1(3)");
    printReport(r);
    EXPECT_EQ(inBox(3660, 4403, 340), "X");
    EXPECT_EQ(inBox(3660, 4140, 340), "");
    ASSERT_EQ(circles().size(), 1u);
    // The circle is inscribed in a 195-twip square whose top-left corner is (2400, 7980). Its
    // centre sits half the side, 97.5, in on both axes, and its radius is also 97.5.
    EXPECT_NEAR(circles()[0].x, twipsToMm(2400 + 97.5), 0.01);
    EXPECT_NEAR(circles()[0].y, twipsToMm(7980 + 97.5), 0.01);
    EXPECT_NEAR(circles()[0].radius, twipsToMm(97.5), 0.01);
}

TEST_F(InjuryReport, ReopenedForAnotherPatientKeepsTheTextsAndPrintsTheNewPatient)
{
    // Entries typed for one patient survive Escape and reopening for another patient. Only the
    // printed patient data changes.
    ui::Window* r = openReport("KOVAČ", "IVO");
    testsupport::typeInto(r, "Text1(0)", "0505/04");
    testsupport::typeInto(r, "Text1(17)", "Nepoznati vozač");
    testsupport::pressKey(r, Qt::Key_Escape);
    openReport("BABIĆ", "MARA");
    EXPECT_EQ(box(r, 17), "Nepoznati vozač");
    printReport(r);
    // The name prints first name then surname in the box at 1800, 2070, and box 17's text goes to
    // the box at 3000, 11520.
    EXPECT_EQ(inBox(1800, 2070, 4200), "MARA BABIĆ");
    EXPECT_EQ(inBox(3000, 11520, 7860), "Nepoznati vozač");
}

// The page's rules and fixed texts stand where the form has them.
TEST_F(InjuryReport, ThePageKeepsTheFormsGeometry)
{
    // The page description is drawn straight onto a fresh recording printer, with no window and no
    // patient, so only the form's fixed rules and texts are recorded.
    print::RecordingPrinter p;
    documents::drawFormPage(documents::injuryReportPage(), p);
    // The rules, as x1-x2@y in twips (vertical ones x@y1-y2).
    const char* rules =
        "5580@4860-5220 5940@4860-5220 6300@4860-5220 6660@4860-5220 7020@4860-5220 7380@4860-5220 "
        "7740@4860-5220 8100@4860-5220 6000-10860@1680 8160-10860@2040 5580-7020@5220 7380-8100@5220 "
        "2460-10860@5700 2880-6600@6180 6720-10860@6180 1680-10860@6540 2580-6300@6900 7020-10860@6900 "
        "6000-8940@7320 4620-10860@8880 1440-10860@9480 1440-10860@9720 1440-10860@9960 1440-9300@10440 "
        "9480-10860@10440 1440-9300@10680 9480-10860@10680 1440-9300@10920 9480-10860@10920 1440-9300@11160 "
        "9480-10860@11160 3900-8640@11460 8760-10860@11460 2880-10860@11820 2460-10860@12120 "
        "1440-10860@12420 5700-8700@12720 8820-10860@12720 1380-2280@12960";
    // Keeps only the line operations, in drawing order.
    std::vector<print::LineOp> lines;
    for (const print::RecordedOp& op : p.ops())
        if (op.kind == print::RecordedOp::Kind::Line) lines.push_back(op.line);
    const QStringList expected = QString(rules).split(' ');
    // The count is compared first, so an extra line fails even when every expected rule is found.
    ASSERT_EQ(lines.size(), size_t(expected.size()));
    for (const QString& e : expected) {
        double x1, x2, y1, y2;
        const QStringList at = e.split('@');
        const QStringList a = at[0].split('-'), b = at[1].split('-');
        // A part before '@' with no '-' is a single x, so the rule is vertical: "5580@4860-5220"
        // gives x1 = x2 = 5580, y1 = 4860 and y2 = 5220. Otherwise, as in "6000-10860@1680", the
        // rule is horizontal at y 1680.
        if (a.size() == 1) {
            x1 = x2 = a[0].toDouble();
            y1 = b[0].toDouble();
            y2 = b[1].toDouble();
        } else {
            x1 = a[0].toDouble();
            x2 = a[1].toDouble();
            y1 = y2 = b[0].toDouble();
        }
        bool found = false;
        // Each endpoint must match within 0.1 mm in the stated order, so a line drawn from right
        // to left would not match its rule.
        for (const print::LineOp& l : lines)
            found = found || (std::abs(l.x1 - twipsToMm(x1)) < 0.1 && std::abs(l.x2 - twipsToMm(x2)) < 0.1 &&
                              std::abs(l.y1 - twipsToMm(y1)) < 0.1 && std::abs(l.y2 - twipsToMm(y2)) < 0.1);
        EXPECT_TRUE(found) << e.toStdString();
    }

    // Fixed texts: left end and top edge, in twips (centred ones: the middle).
    const struct {
        const char* text;
        double x, y;
        bool centred;
        const char* font;
        double size;
    } texts[] = {
        {"HRVATSKI ZAVOD ZA ZDRAVSTVENO OSIGURANJE", 600, 510, false, "Arial CE", 9.75},
        {"Broj osigurane osobe", 3120, 780, false, "Arial CE", 6.75},
        {"P R I J A V A", 600 + 10275 / 2.0, 2880, true, "Times New Roman CE", 12.75},
        {"OZLJEDE / BOLESTI", 600 + 10275 / 2.0, 3180, true, "Times New Roman CE", 12.75},
        {"4. TJO", 4080, 4410, false, "Times New Roman CE", 9.75},
        {"- TJELESNE OZLJEDE OD DRUGE OSOBE", 4740, 4410, false, "Times New Roman CE", 9.75},
        {"/", 7020 + 375 / 2.0, 4740, true, "Times New Roman CE", 27.75},
        {"** Broj evidencije Prijave", 3120, 4905, false, "Times New Roman CE", 9.75},
        {"god.", 8220, 4920, false, "Times New Roman CE", 12},
        {"(adresa osigurane osobe)", 6780 + 4080 / 2.0, 6180, true, "Times New Roman CE", 6},
        {"godine", 9180, 7080, false, "Times New Roman CE", 9.75},
        {"e)   na drugi način", 2460, 8700, false, "Times New Roman CE", 6.75},
        {"MKB (šifra)", 9540, 9960, false, "Times New Roman CE", 6.75},
        {"Šifra dioktora medicine", 8820 + 2040 / 2.0, 12720, true, "Times New Roman CE", 6},
        {"Prijava POPT V. 1.0. 24/05/04", 1380, 15360, false, "Times New Roman CE", 6},
    };
    for (const auto& t : texts) {
        SCOPED_TRACE(t.text);
        const auto all = p.texts();
        // The first text with exactly this wording is checked. Its font name and size must match
        // exactly, and its position within 0.1 mm.
        auto it = std::find_if(all.begin(), all.end(), [&](const print::TextOp& op) { return op.text == t.text; });
        ASSERT_NE(it, all.end());
        EXPECT_EQ(it->font.name, t.font);
        EXPECT_EQ(it->font.size, t.size);
        const double x = t.centred ? it->x + print::textWidthMm(it->font, it->text) / 2 : it->x;
        EXPECT_NEAR(x, twipsToMm(t.x), 0.1);
        EXPECT_NEAR(it->y, twipsToMm(t.y), 0.1);
    }
    // Nothing runs off the page (203.2 x 292.9 mm).
    for (const print::TextOp& t : p.texts()) {
        EXPECT_LE(t.x + print::textWidthMm(t.font, t.text), 203.2) << t.text.toStdString();
        EXPECT_LE(t.y, 292.9);
    }
}

}  // namespace
}  // namespace documentstest
