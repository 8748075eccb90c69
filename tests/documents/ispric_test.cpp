// The excuse note and the medical certificate: opened from the main window, the
// words by the patient's sex, the items drawn where the forms have them, the
// finding wrapped (and continued on a second page), the visit billed with DM011
// only for a document that reached the printer.
#include "documentsfixture.h"
#include "documents/ispric.h"

#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>

namespace documentstest {
namespace {

// The body and heading fonts of the forms; their line heights give the expected y positions of the
// lines that follow the patient text.
const print::FontSpec body{"Times New Roman CE", 12, false, false};
const print::FontSpec heading{"Times New Roman CE", 12, true, false};

class ExcuseNote : public DocumentsTest {
protected:
    // Each call adds a new register patient of the given sex and chooses the menu item, returning
    // the loaded "ispric" window.
    documents::ispric* openNote(const QString& sex = "Ž")
    {
        patient(sex);
        choose("ispripot");
        auto* d = static_cast<documents::ispric*>(ui::loadedWindow("ispric"));
        EXPECT_TRUE(d && d->isVisible());
        return d;
    }
    // Reads the "text" property, so it works for labels and edit boxes alike.
    QString box(const QString& name) const { return ui::loadedWindow("ispric")->ctl(name)->property("text").toString(); }
    void typeInto(const QString& name, const QString& text)
    {
        testsupport::typeInto(ui::loadedWindow("ispric"), name, text);
    }
    void finding(const QString& text)
    {
        ui::loadedWindow("ispric")->ctl<QPlainTextEdit>("Text2(5)")->setPlainText(text);
    }
    // The text operations of page 1 (or another), each line's pieces joined.
    struct Line {
        double y;
        double x;
        QString text;
    };
    // Text ops of one page whose y values differ by under 0.001 mm are merged into one line that
    // keeps the first piece's x; pieces merge only when they are consecutive in the recorded
    // order.
    std::vector<Line> lines(int page = 1) const
    {
        std::vector<Line> out;
        for (const print::RecordedOp& op : printer->ops()) {
            if (op.kind != print::RecordedOp::Kind::Text || op.page != page) continue;
            if (!out.empty() && qAbs(out.back().y - op.text.y) < 0.001) out.back().text += op.text.text;
            else out.push_back({op.text.y, op.text.x, op.text.text});
        }
        return out;
    }
};

TEST_F(ExcuseNote, TheMenuOpensItOverTheMainWindowForAPatientOnly)
{
    // With no patient chosen, the menu shows only this message and loads no window.
    dialogs.message(ui::Answer::Ok, "Molim najprije izaberite pacijenta!");
    choose("ispripot");
    EXPECT_EQ(ui::loadedWindow("ispric"), nullptr);
    auto* d = openNote();
    EXPECT_TRUE(w->isVisible());
    EXPECT_EQ(d->focusWidget(), d->ctl("Text1(3)"));
    EXPECT_EQ(box("Text1(1)"), "IVA KOVAČ, rođ. 01.02.1977, OIB: 12345678903,");
    EXPECT_EQ(box("Text2(1)"), box("Text1(1)"));
    // The place and date come from the practice data and the fixed clock; the doctor line adds ",
    // dr. med. dent." to the first name and surname.
    EXPECT_EQ(box("Text1(9)"), "U Rijeka, 10.03.2026");
    EXPECT_EQ(box("Label1(0)"), "Ordinacija dentalne medicine Ana Zubić");
    EXPECT_EQ(box("Label1(1)"), "ANA ZUBIĆ, dr. med. dent.");
    // Esc goes back.
    testsupport::pressKey(d, Qt::Key_Escape);
    EXPECT_FALSE(d->isVisible());
    EXPECT_TRUE(w->isVisible());
}

// Only "Ž" gives the feminine words; "M", an empty sex and any other value all get the masculine
// ones.
TEST_F(ExcuseNote, TheWordsFollowTheSex)
{
    const struct {
        const char* sex;
        QStringList words;  // Text1(0), Text1(2), Text1(4), Text2(0), Text2(2)
    } cases[] = {
        {"Ž", {"Učenica", "bolovala je od", "te zbog toga nije mogla polaziti nastavu", "Pacijentica",
               "pregledana je zbog"}},
        {"M", {"Učenik", "bolovao je od", "te zbog toga nije mogao polaziti nastavu", "Pacijent", "pregledan je zbog"}},
        {"", {"Učenik", "bolovao je od", "te zbog toga nije mogao polaziti nastavu", "Pacijent", "pregledan je zbog"}},
        {"x", {"Učenik", "bolovao je od", "te zbog toga nije mogao polaziti nastavu", "Pacijent", "pregledan je zbog"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.sex);
        openNote(c.sex);
        EXPECT_EQ((QStringList{box("Text1(0)"), box("Text1(2)"), box("Text1(4)"), box("Text2(0)"), box("Text2(2)")}),
                  c.words);
        // Closing with "povr" lets the next case open the note afresh for its patient.
        testsupport::chooseMenu(ui::loadedWindow("ispric"), "povr");
    }
}

// Command1(0) prints the excuse note and returns to the main window. The text lines are 5 mm apart
// at 60, 65 and 70. The place line sits one body line height plus 8 mm below 70, and the doctor
// line one heading line height plus 4 mm below that.
TEST_F(ExcuseNote, BothDocumentsAreDrawnWhereTheFormsHaveThemAndBillTheVisitOnce)
{
    auto* d = openNote("Ž");
    typeInto("Text1(3)", "angine");
    typeInto("Text1(6)", "2.3.2026.");
    typeInto("Text1(8)", "6.3.2026.");
    testsupport::press(d, "Command1(0)");
    EXPECT_EQ(dialogs.pending(), 0);
    EXPECT_FALSE(d->isVisible());
    EXPECT_TRUE(w->isVisible());
    ASSERT_EQ(printer->documentsEnded(), 1);
    const double lh = print::lineHeightMm(body);
    EXPECT_EQ(printer->lines().mid(0, 10),
              (QStringList{
                  "text 20.00 20.00 \"Times New Roman CE\" 12 bold \"Ordinacija dentalne medicine Ana Zubić\"",
                  "line 20.00 19.00 184.00 19.00 1 #000000",
                  "line 20.00 26.00 184.00 26.00 1 #000000",
                  "text 87.00 40.00 \"Times New Roman CE\" 14 bold \"ISPRIČNICA\"",
                  "text 20.00 60.00 \"Times New Roman CE\" 12 plain \"Učenica IVA KOVAČ, rođ. 01.02.1977, OIB: "
                  "12345678903, bolovala je od\"",
                  "text 20.00 65.00 \"Times New Roman CE\" 12 plain \"angine\"",
                  "text 20.00 70.00 \"Times New Roman CE\" 12 plain \"te zbog toga nije mogla polaziti nastavu od "
                  "2.3.2026. do 6.3.2026.\"",
                  QString("text 20.00 %1 \"Times New Roman CE\" 12 bold \"U Rijeka, 10.03.2026\"")
                      .arg(70 + lh + 8, 0, 'f', 2),
                  QString("text 120.00 %1 \"Times New Roman CE\" 12 bold \"ANA ZUBIĆ, dr. med. dent.\"")
                      .arg(70 + lh + 8 + print::lineHeightMm(heading) + 4, 0, 'f', 2),
                  "end"}));
    // The typed boxes are emptied, the design texts kept.
    for (const char* name : {"Text1(3)", "Text1(6)", "Text1(8)"}) EXPECT_EQ(box(name), "") << name;
    EXPECT_EQ(box("Text1(5)"), "od");

    // The certificate: its own title and lines; DM011 once, counted twice.
    choose("ispripot");
    typeInto("Text2(3)", "boli zuba");
    finding("Karijes 36.");
    printer->clear();
    testsupport::chooseMenu(d, "ispsvj(1)");
    ASSERT_EQ(printer->documentsEnded(), 1);
    const QStringList drawn = printer->lines();
    EXPECT_EQ(drawn[3], "text 73.50 40.00 \"Times New Roman CE\" 14 bold \"LIJEČNIČKA POTVRDA\"");
    EXPECT_EQ(drawn[4], "text 20.00 60.00 \"Times New Roman CE\" 12 plain \"Pacijentica IVA KOVAČ, rođ. 01.02.1977, "
                        "OIB: 12345678903, pregledana je zbog\"");
    EXPECT_EQ(drawn[5], "text 20.00 65.00 \"Times New Roman CE\" 12 plain \"boli zuba\"");
    EXPECT_EQ(drawn[6], "text 20.00 70.00 \"Times New Roman CE\" 12 plain \"te je ustanovljeno\"");
    EXPECT_EQ(box("Text2(3)"), "");
    EXPECT_EQ(box("Text2(5)"), "");
    // The two printed documents bill one DM011 slot with quantity 2 and diagnosis Z02.7, not two
    // slots.
    int billed = 0;
    for (int k = 0; k < core::VisitSlots::count; ++k) {
        if (visit().slotCode(k) != "DM011") continue;
        ++billed;
        EXPECT_EQ(visit().slotQuantity(k), "2");
        EXPECT_EQ(visit().slotDiagnosis(k), "Z02.7");
    }
    EXPECT_EQ(billed, 1);
}

// The cut characters are a blank, a point, a comma and an exclamation mark. The finding's lines
// start one body line below 70 and follow each other by lh. The place line comes 8 mm below the
// line after the finding, or below the finding's last line when that line ends in a point or
// comma.
TEST_F(ExcuseNote, TheFindingIsWrappedAtItsCutCharacters)
{
    const double lh = print::lineHeightMm(body);
    const double first = 70 + lh;  // the line below "te je ustanovljeno"
    // Seventy W's followed by a blank: too wide for the 165 mm measure, so the word goes on a line
    // of its own.
    const QString wide = QString(70, u'W') + ' ';   // wider than 165 mm, ending in a blank
    const QString run = QString(120, u'm');         // no cut character at all
    const struct {
        const char* what;
        QString finding;
        QStringList lines;      // the finding's lines
        bool endsOnItsLine;     // a last word with its cut character keeps the position on its line
    } cases[] = {
        {"blanks", "Karijes zuba 36 i 37", {"Karijes zuba 36 i 37"}, false},
        {"a point", "Karijes.Pulpitis", {"Karijes.Pulpitis"}, false},
        {"a comma", "Karijes,pulpitis", {"Karijes,pulpitis"}, false},
        {"an exclamation mark", "Hitno!Pulpitis", {"Hitno!Pulpitis"}, false},
        {"a later blank wins over an earlier point", "Dg.karijes zuba", {"Dg.karijes zuba"}, false},
        {"a wide word on a line of its own", "kratko " + wide + "kraj", {"kratko ", wide, "kraj"}, false},
        {"a trailing point", "Nalaz uredan.", {"Nalaz uredan."}, true},
        {"a trailing comma", "Nalaz uredan,", {"Nalaz uredan,"}, true},
        {"trailing blanks go", "Nalaz uredan   ", {"Nalaz uredan"}, false},
        {"empty", "", {}, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        auto* d = openNote();
        finding(c.finding);
        printer->clear();
        testsupport::press(d, "Command1(1)");
        const std::vector<Line> all = lines();
        // The finding's lines follow "te je ustanovljeno" and come before the place.
        size_t at = 0;
        while (at < all.size() && all[at].text != "te je ustanovljeno") ++at;
        ASSERT_LT(at, all.size());
        QStringList found;
        size_t k = at + 1;
        for (; k < all.size() && all[k].text != "U Rijeka, 10.03.2026"; ++k) {
            EXPECT_NEAR(all[k].y, first + double(found.size()) * lh, 0.001) << k;
            found << all[k].text;
        }
        EXPECT_EQ(found, c.lines);
        ASSERT_LT(k, all.size());
        const double nextLine = first + double(found.size()) * lh;
        // For "Nalaz uredan." one line is found and nextLine is first + lh, so the place is
        // expected at first + 8.
        EXPECT_NEAR(all[k].y, (c.endsOnItsLine ? nextLine - lh : nextLine) + 8, 0.001);
    }

    // A run without any cut character fills the lines up to 185 mm.
    auto* d = openNote();
    finding(run);
    printer->clear();
    testsupport::press(d, "Command1(1)");
    QStringList pieces;
    for (const print::TextOp& t : printer->texts())
        if (t.text.startsWith('m')) {
            EXPECT_EQ(t.x, 20.0);
            EXPECT_LE(t.x + print::textWidthMm(body, t.text), 185.0);
            pieces << t.text;
        }
    ASSERT_GE(pieces.size(), 2);
    EXPECT_GT(20 + print::textWidthMm(body, pieces[0] + "m"), 185.0);  // one more would pass the limit
    EXPECT_EQ(pieces.join(QString()), run);
}

TEST_F(ExcuseNote, ALongFindingGoesOnOnASecondPage)
{
    auto* d = openNote();
    QStringList eighty;
    // Eighty words, each "RedakN" followed by 60 x's and a point. They are joined by blanks, and
    // the printed pieces concatenate back to the same text, so the blanks stay inside the line
    // texts.
    for (int i = 1; i <= 80; ++i) eighty << QString("Redak%1").arg(i) + QString(60, u'x') + ".";
    finding(eighty.join(' '));
    testsupport::press(d, "Command1(1)");
    ASSERT_EQ(printer->documentsEnded(), 1);
    const std::vector<Line> second = lines(2);
    ASSERT_FALSE(second.empty());
    // The second page starts at the top margin, 20 mm down, at x 20.
    EXPECT_NEAR(second.front().y, 20, 0.001);
    EXPECT_EQ(second.front().x, 20.0);
    // Every line of the first page ends above the bottom edge, and nothing is lost.
    const double lh = print::lineHeightMm(body);
    QString printed;
    for (int page : {1, 2})
        for (const Line& l : lines(page)) {
            // 297 mm is the A4 height; no line on page 1 reaches below it.
            if (page == 1) EXPECT_LE(l.y + lh, 297.0);
            if (l.text.startsWith("Redak")) printed += l.text;
        }
    EXPECT_EQ(printed, eighty.join(' '));
    EXPECT_EQ(lines(2).back().text, "ANA ZUBIĆ, dr. med. dent.");
}

TEST_F(ExcuseNote, AFailedPrintKeepsTheBoxesAndBillsNothing)
{
    auto* d = openNote();
    typeInto("Text1(3)", "angine");
    // The failed document produces one message answered with Ok. The typed box keeps its text, and
    // the visit gets no DM011.
    printer->failNextDocument("Pisač nije dostupan.");
    dialogs.message(ui::Answer::Ok);
    testsupport::press(d, "Command1(0)");
    EXPECT_EQ(dialogs.pending(), 0);
    EXPECT_EQ(box("Text1(3)"), "angine");
    for (int k = 0; k < core::VisitSlots::count; ++k) EXPECT_NE(visit().slotCode(k), "DM011");
}

TEST_F(ExcuseNote, EnterGoesRoundTheTypedBoxesOfTheNote)
{
    auto* d = openNote();
    // Enter cycles through the typed boxes only, from Text1(3) to Text1(6), then Text1(8), then
    // back; it never prints.
    for (const char* next : {"Text1(6)", "Text1(8)", "Text1(3)"}) {
        testsupport::pressKey(d, Qt::Key_Return);
        EXPECT_EQ(d->focusWidget(), d->ctl(next)) << next;
    }
    d->ctl("Text1(1)")->setFocus();
    testsupport::pressKey(d, Qt::Key_Return);  // swallowed: the focus stays
    EXPECT_EQ(d->focusWidget(), d->ctl("Text1(1)"));
    EXPECT_EQ(printer->documentsEnded(), 0);
}

TEST_F(ExcuseNote, ComingBackFromTheMainWindowRefillsThePatient)
{
    auto* d = openNote("Ž");
    typeInto("Text1(3)", "angine");  // typed, not printed: it stays
    // The user clicks into the main window, which chooses another patient, and back.
    w->showWindow();
    patient("M", "HORVAT", "IVO");
    // The main window reloads its patient from the labels; showing the note again refills the
    // patient line and the words for the new sex, and keeps the typed finding and the focus.
    static_cast<reception::prijem*>(w)->ucitpodpac();
    d->showWindow();
    EXPECT_EQ(box("Text1(1)"), "IVO HORVAT, rođ. 01.02.1977, OIB: 12345678903,");
    EXPECT_EQ(box("Text1(0)"), "Učenik");
    EXPECT_EQ(box("Text1(3)"), "angine");
    EXPECT_EQ(d->focusWidget(), d->ctl("Text1(3)"));
}

}  // namespace
}  // namespace documentstest
