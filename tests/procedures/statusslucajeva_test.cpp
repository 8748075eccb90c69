// The case statuses before a visit is closed: one row per case of the visit's
// procedure lines, only the five statuses accepted, the statuses stored and the
// visit closed; leaving takes the closed mark off.
#include "casesfixture.h"

#include "platform/ui/datacontrol.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>

using namespace procedurestest;
using testsupport::chooseMenu;
using testsupport::press;

namespace {

class StatusSlucajeva : public CasesTest {
protected:
    void markClosed() { w->data()->setValue("CezihKrajPregleda", true); }
    void showStatuses()
    {
        s = ui::windowByName("statusslucajeva");
        ASSERT_NE(s, nullptr);
        s->showWindow();
    }
    QString cell(const char* base, int row) const { return s->ctl(ui::indexedName(base, row))->property("text").toString(); }
    QComboBox* status(int row) const { return s->ctl<QComboBox>(ui::indexedName("Combo1", row)); }
    QStringList identifiers() const
    {
        QStringList out;
        for (int i = 0; i < 23 && !cell("Text2", i).isEmpty(); ++i) out << cell("Text2", i);
        return out;
    }
    bool marked() const { return w->ctl<QCheckBox>("Check2")->isChecked(); }

    ui::Window* s = nullptr;
};

TEST_F(StatusSlucajeva, EachCaseOfTheVisitGetsOneRow)
{
    // Same diagnosis without a tooth twice; the same diagnosis on two teeth; a slot
    // without a diagnosis; a slot after an empty slot.
    setRow(1, {{"D00", "A0001"}, {"K0P", "K02.1"}, {"D01", "A0002"}, {"K1P", "K02.1"},
               {"D02", "A0003"}, {"K2P", "K04.0"}, {"K2", "11"}, {"D03", "A0003"}, {"K3P", "K04.0"}, {"K3", "21"},
               {"D04", "A0004"}, {"D06", "A0005"}, {"K6P", "K05.1"}});
    w->data()->reloadRow();
    // An older case of the same diagnosis and no tooth: the newest is listed.
    addCase(patient, "HR9/0OLD", "K02.1");
    markClosed();
    showStatuses();
    EXPECT_EQ(s->windowTitle(), "Status slučajeva");
    EXPECT_EQ(cases(), 4);  // no case for the slot without a diagnosis
    const QStringList ids = identifiers();
    ASSERT_EQ(ids.size(), 4);
    EXPECT_EQ(ids[0], "HR9/0OLD");  // found, not made again
    EXPECT_EQ(cell("Text3", 1), "K04.0");
    EXPECT_EQ(cell("Text4", 1), "11");
    EXPECT_EQ(cell("Text4", 2), "21");
    EXPECT_EQ(cell("Text3", 3), "K05.1");
    EXPECT_EQ(cell("Text1", 0), "01.03.17");
    EXPECT_EQ(status(0)->currentText(), "1 - U obradi");
    EXPECT_EQ(cell("Text2", 4), "");
    EXPECT_EQ(status(4)->currentText(), "");
    EXPECT_FALSE(status(0)->isEditable());
    EXPECT_EQ(status(0)->count(), 5);
}

TEST_F(StatusSlucajeva, AStatusOutsideTheFiveBlocksTheCloseUntilOneIsChosen)
{
    setRow(1, {{"D00", "A0001"}, {"Kd00", "1"}, {"K0P", "K02.1"}, {"D01", "A0002"}, {"K1P", "K04.0"}});
    w->data()->reloadRow();
    addCase(patient, "HR9/0A", "K02.1");
    addCase(patient, "HR9/0B", "K04.0", {}, "6 - Komplikacija drugog slučaja");
    markClosed();
    showStatuses();
    EXPECT_EQ(status(1)->currentText(), "6 - Komplikacija drugog slučaja");
    dialogs.message(ui::Answer::Ok,
                    "Neispravan status kod 2. slučaja!\nMolim ispravite - izaberite jednu od ponuđenih 5 mogućnosti "
                    "(izaberite klikom na strelicu desno od polja)!");
    press(s, "Command1");
    EXPECT_TRUE(s->isVisible());
    EXPECT_EQ(pelko.scalar("SELECT StatusSlucaja FROM Slucajevi WHERE IdentifikatorSlucaja = 'HR9/0B'").toString(),
              "6 - Komplikacija drugog slučaja");

    status(0)->setCurrentText("5 - Utvrđen i riješen slučaj");
    status(1)->setCurrentText("2 - Utvrđen akutni slučaj");
    press(s, "Command1");
    EXPECT_FALSE(s->isVisible());
    EXPECT_EQ(pelko.scalar("SELECT StatusSlucaja FROM Slucajevi WHERE IdentifikatorSlucaja = 'HR9/0A'").toString(),
              "5 - Utvrđen i riješen slučaj");
    EXPECT_EQ(pelko.scalar("SELECT StatusSlucaja FROM Slucajevi WHERE IdentifikatorSlucaja = 'HR9/0B'").toString(),
              "2 - Utvrđen akutni slučaj");
    // The visit was closed.
    EXPECT_TRUE(marked());
    EXPECT_EQ(stored(1, "CezihKrajPregleda").toInt(), -1);
}

TEST_F(StatusSlucajeva, OdustaniLeavesTheVisitOpenAndSavesNothing)
{
    setRow(1, {{"D00", "A0001"}, {"K0P", "K02.1"}});
    w->data()->reloadRow();
    markClosed();
    showStatuses();
    status(0)->setCurrentText("3 - Utvrđen kronični i aktivni slučaj");
    chooseMenu(s, "odust");
    EXPECT_FALSE(s->isVisible());
    EXPECT_FALSE(marked());
    EXPECT_EQ(pelko.scalar("SELECT StatusSlucaja FROM Slucajevi").toString(), "1 - U obradi");
    EXPECT_EQ(links(), 1);  // the case made on activation stays
}

TEST_F(StatusSlucajeva, AVisitWithoutProceduresIsRefused)
{
    markClosed();
    dialogs.message(ui::Answer::Ok, "Molim označite bar jedan postupak u posjeti!");
    showStatuses();
    EXPECT_FALSE(s->isVisible());
    EXPECT_FALSE(marked());
    EXPECT_TRUE(w->isVisible());
}

}  // namespace
