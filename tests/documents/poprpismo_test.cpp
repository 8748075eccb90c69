// The cover letters of the chart's patient: opened from the chart, made from its
// note, deleted with the question, and printed through the layout with the headed
// sections from 77 mm, shifted with the paper centring and continued on a new page.
#include "documentsfixture.h"
#include "platform/ui/datacontrol.h"
#include "platform/ui/datagrid.h"

#include <QPlainTextEdit>

namespace documentstest {
namespace {

// The fixture adds the patient and sets the practice activity text that the letter layout prints.
// openLetters() goes through the chart's link. sections() reads back only what is printed from 77
// mm down.
class CoverLetters : public DocumentsTest {
protected:
    void SetUp() override
    {
        DocumentsTest::SetUp();
        id = receptiontest::addPatient(pelko, {{"Prezime", "HORVAT"}, {"Ime", "IVAN"}, {"DatRodj", "1980-05-07"}});
        pelko.exec("UPDATE OpciUstanova SET DjelatnostRacun = 'Dentalna medicina'");
    }
    void addLetter(const QString& date, const QString& dg)
    {
        // Letters are inserted straight into the table, dated as given, with Oznaka 0.
        pelko.exec("INSERT INTO PopratnoPismo (IDPac, Datum, Dg, Oznaka) VALUES (?, ?, ?, 0)", {id, date, dg});
    }
    // The chart, then its link to the letters.
    ui::Window* openLetters()
    {
        chart = openChart(id);
        testsupport::press(chart, "al1(4)");
        ui::Window* l = ui::loadedWindow("poprpismo");
        EXPECT_TRUE(l && l->isVisible());
        EXPECT_FALSE(chart->isVisible());
        return l;
    }
    QPlainTextEdit* box(ui::Window* l, int i) { return l->ctl<QPlainTextEdit>(ui::indexedName("Text1", i)); }
    bool locked(ui::Window* l)
    {
        // All four boxes must share one read-only state, and a mixed state fails. The result is
        // true only when every box is read-only.
        bool all = true, none = true;
        for (int i = 0; i < 4; ++i) {
            all = all && box(l, i)->isReadOnly();
            none = none && !box(l, i)->isReadOnly();
        }
        EXPECT_TRUE(all || none);
        return all;
    }
    std::vector<std::vector<db::Value>> letters()
    {
        // Tests index these columns by position, so the order of the SELECT list matters.
        return pelko.rows("SELECT IDPac, Datum, Anamneza, Status, Dg, Th, Oznaka FROM PopratnoPismo ORDER BY ID");
    }
    // The lines printed from 77 mm down, as "x y text" (a line's words joined).
    QStringList sections() const
    {
        QStringList out;
        double lastY = -1;
        int lastPage = 0;
        for (const print::RecordedOp& op : printer->ops()) {
            // Texts on page 1 above 76.9 mm belong to the layout's header and are skipped. The
            // tolerance keeps a heading at exactly 77 mm.
            if (op.kind != print::RecordedOp::Kind::Text || (op.page == 1 && op.text.y < 76.9)) continue;
            // A text on the same page within 0.01 mm of the previous y continues that line. Its
            // words are appended, and the first fragment's x is kept.
            if (op.page == lastPage && std::abs(op.text.y - lastY) < 0.01) {
                out.last() += op.text.text;
                continue;
            }
            // For example, a bold heading at 8 mm and 77 mm reads "8.00 77.00 *Dg.:".
            out << QString("%1 %2 %3%4")
                       .arg(op.text.x, 0, 'f', 2)
                       .arg(op.text.y, 0, 'f', 2)
                       .arg(op.text.font.bold ? "*" : "")
                       .arg(op.text.text);
            lastY = op.text.y;
            lastPage = op.page;
        }
        return out;
    }
    bool printedText(const QString& text) const
    {
        for (const print::TextOp& t : printer->texts())
            if (t.text == text) return true;
        return false;
    }

    qint64 id = 0;
    chart::karton* chart = nullptr;
};

TEST_F(CoverLetters, WithoutLettersTheBoxesAreLockedAndOnlyTheLayoutPrints)
{
    ui::Window* l = openLetters();
    EXPECT_EQ(l->ctl("Label1(0)")->property("text").toString(), "IVAN HORVAT");
    EXPECT_EQ(l->ctl("Label1(1)")->property("text").toString(), "07.05.1980");
    EXPECT_TRUE(locked(l));
    testsupport::chooseMenu(l, "ispi");
    ASSERT_EQ(printer->documentsEnded(), 1);
    for (const char* t : {"Ordinacija dentalne medicine Ana Zubić", "Dentalna medicina", "Dr. ANA ZUBIĆ", "10.03.2026",
                          "IVAN HORVAT", "07.05.1980"})
        EXPECT_TRUE(printedText(t)) << t;
    EXPECT_TRUE(sections().isEmpty()) << sections().join('\n').toStdString();

    // Deleting with no letter asks nothing.
    testsupport::chooseMenu(l, "brispoprpism");
    testsupport::pressKey(l, Qt::Key_Escape);
    EXPECT_TRUE(chart->isVisible());
    EXPECT_FALSE(l->isVisible());
}

TEST_F(CoverLetters, ANewLetterTakesTheChartsNoteAndTheEditsReachItsRow)
{
    chart = openChart(id);
    testsupport::typeInto(chart, "Text1(0)", "Bol u donjoj čeljusti");
    testsupport::typeInto(chart, "Text1(1)", "Karijes 36");
    // The chart's third box is emptied, so the new letter's box 2 starts empty.
    testsupport::typeInto(chart, "Text1(2)", "");
    testsupport::press(chart, "al1(4)");
    ui::Window* l = ui::loadedWindow("poprpismo");
    // F1 creates a letter filled from the chart's first two boxes and unlocks the boxes.
    testsupport::pressKey(l, Qt::Key_F1);
    EXPECT_FALSE(locked(l));
    EXPECT_EQ(box(l, 0)->toPlainText(), "Bol u donjoj čeljusti");
    EXPECT_EQ(box(l, 1)->toPlainText(), "Karijes 36");
    EXPECT_EQ(box(l, 2)->toPlainText(), "");
    EXPECT_EQ(box(l, 3)->toPlainText(), "");
    testsupport::typeInto(l, "Text1(2)", "K02.1");
    // Escape saves the edits into the new row, dated with the clock's day, with an empty Th and
    // Oznaka 0.
    testsupport::pressKey(l, Qt::Key_Escape);
    const auto rows = letters();
    ASSERT_EQ(rows.size(), 1u);
    EXPECT_EQ(rows[0][0].toInt(), id);
    EXPECT_EQ(rows[0][1].toDate(), QDate(2026, 3, 10));
    EXPECT_EQ(rows[0][2].toString(), "Bol u donjoj čeljusti");
    EXPECT_EQ(rows[0][3].toString(), "Karijes 36");
    EXPECT_EQ(rows[0][4].toString(), "K02.1");
    EXPECT_EQ(rows[0][5].toString(), "");
    EXPECT_EQ(rows[0][6].toInt(), 0);

    // A second letter of the same day: both listed with the date.
    testsupport::press(chart, "al1(4)");
    // The letters window's al1(0) adds a second letter. The grid then lists both rows with the
    // same date.
    testsupport::press(l, "al1(0)");
    EXPECT_EQ(testsupport::gridColumn(l, "DBGrid1", 2), (QStringList{"10.03.2026", "10.03.2026"}));
    EXPECT_EQ(letters().size(), 2u);
}

TEST_F(CoverLetters, OnlyTheFilledSectionsPrintFrom77mmAndMoveWithTheCentring)
{
    addLetter("2026-03-01", "K02.1 Karijes dentina");
    ui::Window* l = openLetters();
    EXPECT_FALSE(locked(l));
    testsupport::chooseMenu(l, "ispi");
    // The section's text starts one line of 10 pt Times New Roman CE below its heading at 77 mm.
    const double line = print::lineHeightMm(print::FontSpec{"Times New Roman CE", 10, false, false});
    EXPECT_EQ(sections(), (QStringList{QString("8.00 77.00 *Dg.:"),
                                       QString("8.00 %1 K02.1 Karijes dentina").arg(77 + line, 0, 'f', 2)}));

    // Centred paper: the sections and the layout move 30.75 mm alike.
    core::state().customisationData[core::CustomisationData::PaperCentred] = true;
    printer->clear();
    testsupport::chooseMenu(l, "ispi");
    ASSERT_FALSE(sections().isEmpty());
    EXPECT_TRUE(sections()[0].startsWith("38.75 77.00 *Dg.:")) << sections()[0].toStdString();
    bool patientShifted = false;
    for (const print::TextOp& t : printer->texts())
        if (t.text == "IVAN HORVAT") patientShifted = std::abs(t.x - (35 + 30.75)) < 0.01;
    EXPECT_TRUE(patientShifted);
}

TEST_F(CoverLetters, DeletingAsksAndTheLastLetterLeftBecomesCurrent)
{
    addLetter("2026-03-01", "prvo");
    addLetter("2026-03-05", "drugo");
    ui::Window* l = openLetters();
    // The newest letter is current on opening.
    EXPECT_EQ(box(l, 2)->toPlainText(), "drugo");  // the newest
    // Cancel keeps both rows. The question names the current letter's date and carries the title
    // checked below.
    dialogs.message(ui::Answer::Cancel, "Želite li izbrisati popratno pismo od 05.03.2026?");
    testsupport::chooseMenu(l, "brispoprpism");
    EXPECT_EQ(letters().size(), 2u);
    EXPECT_EQ(dialogs.shown().back().title, "potvrda brisanja");

    dialogs.message(ui::Answer::Ok, "Želite li izbrisati popratno pismo od 05.03.2026?");
    testsupport::chooseMenu(l, "brispoprpism");
    // After a deletion the remaining letter becomes current and the boxes stay editable. Deleting
    // the last letter locks them.
    EXPECT_EQ(letters().size(), 1u);
    EXPECT_EQ(box(l, 2)->toPlainText(), "prvo");
    EXPECT_FALSE(locked(l));
    dialogs.message(ui::Answer::Ok, "Želite li izbrisati popratno pismo od 01.03.2026?");
    testsupport::chooseMenu(l, "brispoprpism");
    EXPECT_TRUE(letters().empty());
    EXPECT_TRUE(locked(l));
}

TEST_F(CoverLetters, ALongSectionGoesOnOnANewPage)
{
    QStringList lines;
    // 120 lines of history cannot fit below 77 mm on one A4 page.
    for (int i = 1; i <= 120; ++i) lines << QString("Redak anamneze broj %1.").arg(i);
    pelko.exec("INSERT INTO PopratnoPismo (IDPac, Datum, Anamneza, Th, Oznaka) VALUES (?, '2026-03-01', ?, 'Kontrola', 0)",
               {id, lines.join('\n')});
    ui::Window* l = openLetters();
    testsupport::chooseMenu(l, "ispi");
    ASSERT_EQ(printer->documentsEnded(), 1);
    bool lastLine = false, therapy = false;
    int lastPage = 1;
    for (const print::RecordedOp& op : printer->ops()) {
        if (op.kind != print::RecordedOp::Kind::Text) continue;
        EXPECT_LE(op.text.y + print::lineHeightMm(op.text.font), 297.0) << op.text.text.toStdString();
        lastPage = std::max(lastPage, op.page);
        lastLine = lastLine || (op.text.text.contains("120.") && op.page >= 2);
        therapy = therapy || (op.text.text == "Th.:" && op.page >= 2);
    }
    EXPECT_GE(lastPage, 2);
    EXPECT_TRUE(lastLine);
    EXPECT_TRUE(therapy);
}

}  // namespace
}  // namespace documentstest
