// The day's answers of the network in the message overview: the date question,
// the three sections with their numbered lines and colours, the viewer's keys.
#include "prijemfixture.h"

#include "platform/clock.h"
#include "platform/ui/richtext.h"
#include "reception/dailyoverview.h"
#include "support/recordinglauncher.h"

#include <QFile>
#include <QTextBlock>
#include <QTextDocument>

using namespace receptiontest;
using testsupport::chooseMenu;

namespace {

// Fixture for the daily overview tests. It pins the clock at 18:00 on 7 March 2017, so both the
// date the prompt offers and the day that "15" stands for are fixed.
class DailyOverview : public PrijemTest {
protected:
    // The clock is set before any code reads it, so the default "07.03.17" checked in askFor
    // follows from this date.
    void SetUp() override
    {
        pclock::set(QDateTime(QDate(2017, 3, 7), QTime(18, 0, 0)));
        registerOf(1, 1);
    }
    // Resetting the clock keeps the fixed time from leaking into later tests.
    void TearDown() override { pclock::reset(); }

    // Answered and unanswered messages around 7 March 2017.
    void fixtureDay()
    {
        // Only L1 to L3 are listed here. Prescription 1 also names L9, and the expected overview
        // has just three lines for it, so a drug missing from Recepti gives no line.
        pelko.exec("INSERT INTO Recepti (Sifra, NazivLijeka, Oblik) VALUES ('L1', 'AMOKSIL', 'caps.'), "
                   "('L2', 'BRUFEN', 'tbl.'), ('L3', 'KLAVOCIN', 'tbl.')");
        // Only activity 1010000 is left known, so referral 12 with activity 9999999 shows no line
        // even though its answer is Accepted.
        pelko.exec("DELETE FROM Djelatnosti");
        pelko.exec("INSERT INTO Djelatnosti (SifraDjelatnosti, Djelatnost) VALUES ('1010000', 'Oralna kirurgija')");
        // E101 gets its description here, which becomes the text of referral 11's red lines. E777
        // has no row, so report 22 falls back to "Nepoznata greška".
        db::Database("Lista.mdb").exec("INSERT INTO OpisGreske (ErrorCode, Opis) VALUES ('E101', 'Neispravan MBO')");
        db::Database k("kovradb.mdb");
        // Prescriptions: one of three drugs (one not in the practice's list), one of
        // the day before, one at midnight that opens the day (not counted), one
        // without an answer.
        k.exec("INSERT INTO ReceptHRV (Id, DatumVrijemePropisivanja, PrezimePacijenta, ImePacijenta) VALUES "
               "(1, '2017-03-07 09:15:00', 'HORVAT', 'ANA'), (2, '2017-03-06 23:00:00', 'BABIĆ', 'IVO'), "
               "(3, '2017-03-07 00:00:00', 'KOVAČ', 'EVA'), (4, '2017-03-07 11:00:00', 'NOVAK', 'MIA')");
        // Prescription 1 has four drug rows. Each known drug becomes its own numbered line with
        // the same date, time and patient.
        k.exec("INSERT INTO ReceptHRVLijekovi (Id, IdReceptHRV, SifraLijekaSupstance) VALUES "
               "(1, 1, 'L1'), (2, 1, 'L2'), (3, 1, 'L3'), (4, 1, 'L9'), (5, 2, 'L1'), (6, 3, 'L1'), (7, 4, 'L1')");
        // Referrals: two procedures; one with an activity that is not known.
        k.exec("INSERT INTO SKZZIBOLUputnica (Id, DatumIzdavanja, Prezime, Ime, Djelatnost) VALUES "
               "(11, '2017-03-07', 'HORVAT', 'ANA', '1010000'), (12, '2017-03-07', 'BABIĆ', 'IVO', '9999999')");
        // Two procedures on referral 11 give two lines, each written as activity name, a colon,
        // then the procedure.
        k.exec("INSERT INTO SKZZIBOLUputnicaPostupci (IdentifikatorUputnice, NazivPostupka) VALUES "
               "(11, 'Vađenje umnjaka'), (11, 'RTG'), (12, 'Pregled')");
        // Reports: accepted, refused, not answered.
        k.exec("INSERT INTO StomEncounterReport (Id, DatumVrijemePosjeta, Prezime, Ime) VALUES "
               "(21, '2017-03-07 10:00:00', 'HORVAT', 'ANA'), (22, '2017-03-07 12:30:00', 'NOVAK', 'MIA'), "
               "(23, '2017-03-07 13:00:00', 'KOVAČ', 'EVA')");
        // Row 104 has a NULL RequestId, so prescription 4 cannot meet an answer and stays out. Row
        // 122 uses the suffixed type and still lands under the reports heading.
        k.exec("INSERT INTO PorukeZaSlanje (ID, TipPoruke, IdentifikatorPoruke, Verzija, RequestId) VALUES "
               "(101, 'ReceptHRV', 1, 1, 'Q1'), (102, 'ReceptHRV', 2, 1, 'Q2'), (103, 'ReceptHRV', 3, 1, 'Q3'), "
               "(104, 'ReceptHRV', 4, 1, NULL), (111, 'SKZZIBOLUputnica', 11, 1, 'Q11'), "
               "(112, 'SKZZIBOLUputnica', 12, 1, 'Q12'), (121, 'StomIzvjesceOPosjetu', 21, 1, 'Q21'), "
               "(122, 'StomIzvjesceOPosjetu_NMW', 22, 1, 'Q22'), (123, 'StomIzvjesceOPosjetu', 23, 1, 'Q23')");
        // Prescription and referral answers are placed in StatusPoruka. Each answer is keyed by
        // the RequestId of its queue row.
        k.exec("INSERT INTO StatusPoruka (RequestId, AckTypeCode, ReasonText) VALUES ('Q1', 'Accepted', NULL), "
               "('Q2', 'Accepted', NULL), ('Q3', 'Accepted', NULL), ('Q11', 'Error', 'E101'), ('Q12', 'Accepted', NULL)");
        // Report answers are placed in PrimljenePoruke. Q23 gets a row in neither table, so report
        // 23 never appears.
        k.exec("INSERT INTO PrimljenePoruke (RequestId, AckTypeCode, ReasonText) VALUES ('Q21', 'Accepted', NULL), "
               "('Q22', 'Error', 'E777')");
    }
    // Opens the main window, answers the date prompt with the given text and chooses the menu. It
    // returns the viewer window if one was loaded, or null if none was.
    ui::Window* askFor(const QString& answer)
    {
        open();
        // The answer is queued before the menu is chosen, because the prompt comes up during
        // chooseMenu.
        dialogs.input(answer, "Za koji datum želite dnevni pregled poruka (datum u formatu dd.mm.gg ili ddmmgg)");
        chooseMenu(w, "dnevnipregpor");
        EXPECT_EQ(dialogs.shown().back().defaultText, "07.03.17");
        return ui::loadedWindow("prikazrtf");
    }
    // Each paragraph of rt1 with the colour of its text.
    QStringList paragraphs(ui::Window* viewer)
    {
        QStringList out;
        auto* box = viewer->ctl<ui::RichTextView>("rt1");
        for (QTextBlock b = box->document()->begin(); b.isValid(); b = b.next()) {
            if (b.text().isEmpty()) continue;
            // Only the first fragment's colour is read. A line that changes colour partway reports
            // the colour it starts with.
            const QColor c = b.begin().fragment().charFormat().foreground().color();
            out << QString("%1,%2,%3 %4").arg(c.red()).arg(c.green()).arg(c.blue()).arg(b.text());
        }
        return out;
    }
};

// A null expected QDate means the typed text is refused.
TEST_F(DailyOverview, TheDayIsReadAsTheUserTypesIt)
{
    const QDate today(2017, 3, 7);
    // "15" alone is taken as a day of the current month and year. Text after a full date is
    // ignored ("07.03.17x"). A four-digit year is accepted. A single digit, an impossible day or
    // month, or a word all give no date.
    const struct {
        QString typed;
        QDate day;
    } table[] = {
        {"15", {2017, 3, 15}},           {"070317", {2017, 3, 7}},       {"07.03.17", {2017, 3, 7}},
        {"07.03.2017", {2017, 3, 7}},    {"07.03.17x", {2017, 3, 7}},    {"07.03.2017x", {2017, 3, 7}},
        {"32.13.17", {}},                {"7", {}},                      {"danas", {}},
    };
    for (const auto& c : table) EXPECT_EQ(reception::overviewDay(c.typed, today), c.day) << c.typed.toStdString();
}

TEST_F(DailyOverview, TheAnswersOfTheDayInTheirSectionsAndColours)
{
    // Excluded from the expected list: prescription 2 (previous day), prescription 3 (midnight),
    // prescription 4 (no RequestId), drug L9, referral 12 and report 23.
    fixtureDay();
    ui::Window* viewer = askFor("070317");
    ASSERT_NE(viewer, nullptr);
    EXPECT_TRUE(viewer->isVisible());
    EXPECT_EQ(viewer->windowTitle(), "Pelko");  // no caption of its own: the program's name
    EXPECT_EQ(paragraphs(viewer),
              QStringList({"0,0,128 Recepti",
                           "0,128,0 1. 07.03.2017 09:15:00 HORVAT ANA AMOKSIL caps. - Accepted",
                           "0,128,0 2. 07.03.2017 09:15:00 HORVAT ANA BRUFEN tbl. - Accepted",
                           "0,128,0 3. 07.03.2017 09:15:00 HORVAT ANA KLAVOCIN tbl. - Accepted",
                           "0,0,128 Uputnice SKZ",
                           "255,0,0 1. 07.03.2017 00:00:00 HORVAT ANA Oralna kirurgija: Vađenje umnjaka - Neispravan MBO",
                           "255,0,0 2. 07.03.2017 00:00:00 HORVAT ANA Oralna kirurgija: RTG - Neispravan MBO",
                           "0,0,128 Izvješća o pregledu",
                           "0,128,0 1. 07.03.2017 10:00:00 HORVAT ANA - Accepted",
                           "255,0,0 2. 07.03.2017 12:30:00 NOVAK MIA - Nepoznata greška"}));
    auto* box = viewer->ctl<ui::RichTextView>("rt1");
    // The first block is the "Recepti" heading. Headings are bold at 10 points, while the block
    // before the last one, a body line, stays normal weight.
    const QTextCharFormat heading = box->document()->begin().begin().fragment().charFormat();
    EXPECT_EQ(heading.fontWeight(), QFont::Bold);
    EXPECT_EQ(heading.fontPointSize(), 10);
    EXPECT_EQ(box->document()->lastBlock().previous().begin().fragment().charFormat().fontWeight(), QFont::Normal);

    // F1 writes Temp.rtf and opens it in the word processor.
    testsupport::RecordingLauncher launcher;
    // The recording launcher captures the launch instead of starting a program, so its target and
    // arguments can be checked.
    launcher.install("lowriter");
    // Removing the file first means a successful open below proves F1 wrote it now.
    QFile::remove("Temp.rtf");
    testsupport::pressKey(viewer, Qt::Key_F1);
    QFile rtf("Temp.rtf");
    ASSERT_TRUE(rtf.open(QIODevice::ReadOnly));
    // Every RTF document starts with "{\rtf1", so this checks that RTF was written rather than
    // plain text.
    EXPECT_TRUE(rtf.readAll().startsWith("{\\rtf1"));
    ASSERT_FALSE(launcher.empty());
    EXPECT_EQ(launcher.last().target, "lowriter");
    EXPECT_EQ(launcher.last().args, QStringList{"Temp.rtf"});

    // Esc goes back to the main window and keeps the viewer with its text.
    testsupport::pressKey(viewer, Qt::Key_Escape);
    // Esc only hides the viewer. loadedWindow still returns the same object with its text.
    EXPECT_FALSE(viewer->isVisible());
    EXPECT_TRUE(w->isVisible());
    EXPECT_EQ(ui::loadedWindow("prikazrtf"), viewer);

    // The close button goes back too, and unloads it; the next overview builds it anew.
    viewer->showWindow();
    // Unlike Esc, the close button unloads the viewer. processEvents lets the queued close
    // handling run before loadedWindow is checked.
    testsupport::closeButton(viewer);
    testsupport::processEvents();
    EXPECT_EQ(ui::loadedWindow("prikazrtf"), nullptr);
    EXPECT_TRUE(w->isVisible());
    // A second request, typed in the other format, must build a fresh viewer and fill it again.
    ui::Window* again = askFor("07.03.17");
    ASSERT_NE(again, nullptr);
    EXPECT_TRUE(again->isVisible());
    EXPECT_EQ(paragraphs(again).value(0), "0,0,128 Recepti");
}

// 1 February 2017 has no messages at all, so only the three navy headings remain.
TEST_F(DailyOverview, AnEmptyDayShowsTheHeadingsAlone)
{
    fixtureDay();
    ui::Window* viewer = askFor("01.02.17");
    EXPECT_EQ(paragraphs(viewer), QStringList({"0,0,128 Recepti", "0,0,128 Uputnice SKZ", "0,0,128 Izvješća o pregledu"}));
}

// The first run types an impossible date and the error message is answered with Ok. The second run
// cancels the prompt. Neither run may load a viewer.
TEST_F(DailyOverview, AWrongOrNoDateShowsNothing)
{
    open();
    dialogs.input("32.13.17").message(ui::Answer::Ok, "Neispravno upisan datum. Datum mora biti u formatu dd.mm.gg");
    chooseMenu(w, "dnevnipregpor");
    dialogs.inputCancel();
    chooseMenu(w, "dnevnipregpor");
    EXPECT_EQ(ui::loadedWindow("prikazrtf"), nullptr);
}

}  // namespace
