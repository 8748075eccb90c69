// The current visit in the main window: a patient written into a free row takes
// it at once, the shared fields stay in step, the procedure slots show their names
// and categories, the DTP button, the loading of the current patient and the
// procedures that other windows add.
#include "core/loaders/catalogue_loader.h"
#include "core/visitslots/visitslots.h"
#include "popisrows.h"
#include "prijemfixture.h"

#include <QCheckBox>
#include <QLabel>
#include <QPushButton>
#include <QTest>

using namespace receptiontest;
using testsupport::press;
using testsupport::typeInto;
using Slot = core::PatientData::Slot;

namespace {

class PrijemVisit : public PrijemTest {
protected:
    // What a patient chooser writes into the current visit.
    void choose(const QString& surname, const QString& id)
    {
        // Fills the surname, first name, birth date, ID, visit date and visit time boxes the way a
        // patient chooser fills them.
        setText("Label2(0)", surname);
        setText("Label2(1)", "IVAN");
        setText("Label2(2)", "04.05.1980");
        setText("Label2(3)", id);
        setText("Text4(0)", "07.03.17");
        setText("Text4(1)", "10:15:00");
    }
};

TEST_F(PrijemVisit, APatientWrittenIntoAFreeRowTakesItAtOnce)
{
    // Two visits are in use, so the window opens on Br 3, the first free row.
    registerOf(2, 3);
    open();
    ASSERT_EQ(br(), 3);
    setText("Label2(0)", "HORVAT");
    // Typing a surname claims the free row in the database at once, before updateRecord.
    EXPECT_EQ(stored(3, "Prezime").toString(), "HORVAT");  // before any save
    choose("HORVAT", "17");
    ASSERT_TRUE(w->data()->updateRecord());
    EXPECT_EQ(stored(3, "ID").toString(), "17");
    EXPECT_EQ(stored(3, "Vrijeme").toString(), "10:15:00");
    // Another workstation now finds the next row free.
    EXPECT_EQ(reception::firstFreeVisit(pelko), 4);
}

TEST_F(PrijemVisit, ARowTakenByAnotherWorkstationIsLeftToIt)
{
    registerOf(2, 3);
    open();
    ASSERT_EQ(br(), 3);
    db::Database other("Pelko.mdb");
    // Another connection claims row 3 first; this window's save then moves to row 4 with all its
    // fields, including the diagnosis, and row 3 keeps the other workstation's values.
    ASSERT_TRUE(reception::claimVisitRow(other, 3, {{"Prezime", "BABIĆ"}, {"ID", "9"}}));
    setText("Text6", "K02.1");
    choose("HORVAT", "17");
    ASSERT_TRUE(w->data()->updateRecord());
    EXPECT_EQ(br(), 4);
    EXPECT_EQ(stored(3, "Prezime").toString(), "BABIĆ");
    EXPECT_EQ(stored(3, "ID").toString(), "9");
    EXPECT_TRUE(stored(3, "Dg").isNull());
    EXPECT_EQ(stored(4, "Prezime").toString(), "HORVAT");
    EXPECT_EQ(stored(4, "ID").toString(), "17");
    EXPECT_EQ(stored(4, "Dg").toString(), "K02.1");
}

TEST_F(PrijemVisit, SlotDiagnosisAndOldModelCodeShareTheirField)
{
    registerOf(1, 2);
    open();
    choose("HORVAT", "1");
    // Lb2(3) and Text1(3) show the same field K3P; Text2(15) and Lb2(31) both show P5.
    setText("Lb2(3)", "K04.0");
    EXPECT_EQ(text("Text1(3)"), "K04.0");
    typeInto(w, "Text2(15)", "7");
    EXPECT_EQ(text("Lb2(31)"), "7");
    press(w, "Command1(0)");
    EXPECT_EQ(stored(2, "K3P").toString(), "K04.0");
    EXPECT_EQ(stored(2, "P5").toString(), "7");
}

TEST_F(PrijemVisit, SlotsShowNameAndCategoryOfCataloguedCodes)
{
    registerOf(2, 2);
    // DM001 and DM501 are catalogued under KONZ and PROT, and DM601 under PROT; the badly formed
    // or unknown codes in slots 2 to 4 show no category or name.
    setRow(1, {{"D00", "DM001"}, {"D01", "DM501"}, {"D02", "DM00"}, {"D03", "DM0011"}, {"D04", "DM999"},
               {"D05", "DM601"}});
    open();
    ui::DataControl* data = w->data();
    // The colour is read from the label's foreground role, which the window sets for each
    // category.
    const auto shownColour = [&](const char* name) {
        auto* label = w->ctl<QLabel>(name);
        return label->palette().color(label->foregroundRole());
    };
    ASSERT_TRUE(data->setBookmark(1));
    EXPECT_EQ(text("Lb1(32)"), "KONZ");
    EXPECT_EQ(text("Lb1(48)"), "Prvi stomatološki pregled");
    EXPECT_EQ(shownColour("Lb1(32)"), QColor(0, 0, 128));
    EXPECT_EQ(text("Lb1(33)"), "PROT");
    EXPECT_EQ(shownColour("Lb1(33)"), QColor(0, 128, 128));
    EXPECT_EQ(text("Lb1(37)"), "PROT");
    for (int k : {2, 3, 4, 6, 15}) {
        EXPECT_TRUE(text(QStringLiteral("Lb1(%1)").arg(32 + k)).isEmpty()) << k;
        EXPECT_TRUE(text(QStringLiteral("Lb1(%1)").arg(48 + k)).isEmpty()) << k;
    }
    press(w, "Command1(1)");  // an empty-slot visit
    for (int i = 32; i < 64; ++i) EXPECT_TRUE(text(QStringLiteral("Lb1(%1)").arg(i)).isEmpty()) << i;

    // The catalogue read again, of as many rows but renamed and reordered: the
    // next move names the codes from it.
    {
        // The IDs are swapped through -1 and DM001 is renamed; after loadDtpTable the name follows
        // the code and not the row's place in the table.
        db::Database lista("Lista.mdb");
        lista.exec("UPDATE DTP SET Naziv = 'Pregled, novi naziv' WHERE Sifra = 'DM001'");
        const qint64 first = lista.scalar("SELECT min(ID) FROM DTP").toInt();
        const qint64 moved = lista.scalar("SELECT ID FROM DTP WHERE Sifra = 'DM001'").toInt();
        lista.exec("UPDATE DTP SET ID = -1 WHERE ID = ?", {first});
        lista.exec("UPDATE DTP SET ID = ? WHERE ID = ?", {first, moved});
        lista.exec("UPDATE DTP SET ID = ? WHERE ID = -1", {moved});
    }
    core::loadDtpTable();
    ASSERT_TRUE(w->data()->setBookmark(1));
    EXPECT_EQ(text("Lb1(48)"), "Pregled, novi naziv");
    EXPECT_EQ(text("Lb1(33)"), "PROT");

    // Categories trading places between visits take each other's colours, there and back.
    setRow(2, {{"D00", "DM501"}, {"D01", "DM001"}});
    press(w, "Command1(1)");
    EXPECT_EQ(text("Lb1(32)"), "PROT");
    EXPECT_EQ(shownColour("Lb1(32)"), QColor(0, 128, 128));
    EXPECT_EQ(shownColour("Lb1(33)"), QColor(0, 0, 128));
    press(w, "Command1(0)");
    EXPECT_EQ(shownColour("Lb1(32)"), QColor(0, 0, 128));
    EXPECT_EQ(shownColour("Lb1(33)"), QColor(0, 128, 128));
}

TEST_F(PrijemVisit, DtpButtonNeedsAPatientAndAnOpenVisit)
{
    registerOf(2, 2);
    const qint64 id = addPatient(pelko, {{"Prezime", "HORVAT"}, {"Ime", "IVAN"}, {"OIB", "12345678903"}});
    // The visit is linked to a catalogued patient and marked as closed.
    setRow(1, {{"ID", QString::number(id)}, {"CezihKrajPregleda", -1}});
    open();
    // The window starts on an empty new visit, so the first press only asks for a patient.
    dialogs.message(ui::Answer::Ok, "Molim najprije izaberite pacijenta!");
    press(w, "pzrn");

    goTo(1);
    setText("Text6", "K05.1");
    // On the closed visit the button saves the typed diagnosis and then refuses, leaving the
    // shared patient data unchanged.
    dialogs.message(ui::Answer::Ok,
                    "Ne možete mijenjati postupke jer je posjeta već zaključena i podaci su poslani na Cezih!");
    press(w, "pzrn");
    EXPECT_EQ(stored(1, "Dg").toString(), "K05.1");  // saved before the refusal
    EXPECT_NE(core::state().patientData.surname(), "HORVAT");

    // Unchecking the closed mark opens the visit, and the same button then loads the patient into
    // the shared state.
    w->ctl<QCheckBox>("Check2")->setChecked(false);
    press(w, "pzrn");
    EXPECT_EQ(core::state().patientData.surname(), "HORVAT");
    EXPECT_EQ(core::state().patientData.oib(), "12345678903");
}

TEST_F(PrijemVisit, CurrentPatientIsLoadedKeptAndClearedWhenMissing)
{
    registerOf(0, 4);
    // A patient with null MB and PolicaAktivna: the loaded MBO is still text, while the active
    // policy stays null.
    const qint64 a = addPatient(pelko, {{"Prezime", "HORVAT"}, {"Ime", "IVAN"}, {"MB", db::Value()},
                                        {"PolicaAktivna", db::Value()}});
    open();
    choose("HORVAT", QString::number(a));
    w->ucitpodpac();
    const core::PatientData& pd = core::state().patientData;
    EXPECT_EQ(pd[Slot::PatientId].toInt(), a);
    EXPECT_EQ(pd.surname(), "HORVAT");
    EXPECT_TRUE(pd[Slot::Mbo].isText());
    EXPECT_TRUE(pd.policyActive().isNull());

    testsupport::chooseMenu(w, "novpos");
    ASSERT_TRUE(text("Label2(0)").isEmpty());
    // With no patient on the new visit, the previously loaded patient is kept.
    w->ucitpodpac();
    EXPECT_EQ(pd.surname(), "HORVAT");  // no patient shown: kept

    // An ID that is not in the register clears the surname and the ID of the shared patient.
    choose("BABIĆ", QString::number(a + 50));  // not in the register
    w->ucitpodpac();
    EXPECT_TRUE(pd.surname().isEmpty());
    EXPECT_TRUE(pd.patientId().toString().isEmpty());
}

TEST_F(PrijemVisit, ProceduresAddedByOtherWindowsGoIntoTheSlots)
{
    registerOf(1, 2);
    open();
    choose("HORVAT", "1");
    // Slot 0 keeps quantity 1 with the first DM020's diagnosis and tooth; the two DM013 calls make
    // slot 1 quantity 2, with the first diagnosis and the tooth from the later call.
    core::addVisitProcedure("DM020", "K02.1", "36");
    core::addVisitProcedure("DM020", "K04.0", "11");
    core::addVisitProcedure("DM013", "K04.0", "");
    core::addVisitProcedure("DM013", "K05.0", "21");
    EXPECT_EQ(text("Lb1(0)"), "DM020");
    EXPECT_EQ(text("Lb1(16)"), "1");
    EXPECT_EQ(text("Lb2(0)"), "K02.1");
    EXPECT_EQ(text("Lb2(16)"), "36");
    EXPECT_EQ(text("Text2(0)"), "36");
    EXPECT_EQ(text("Lb1(48)"), "Propisivanje lijekova na recept");
    EXPECT_EQ(text("Lb1(1)"), "DM013");
    EXPECT_EQ(text("Lb1(17)"), "2");
    EXPECT_EQ(text("Lb2(1)"), "K04.0");
    EXPECT_EQ(text("Lb2(17)"), "21");
    EXPECT_EQ(text("Lb1(33)"), "KONZ");
    press(w, "Command1(0)");
    EXPECT_EQ(stored(2, "D00").toString(), "DM020");
    EXPECT_EQ(stored(2, "Kd01").toString(), "2");
    EXPECT_EQ(stored(2, "K1").toString(), "21");

    // Sixteen other codes: nothing changes, the names are still shown.
    for (int k = 0; k < 16; ++k)
        setRow(1, {{reception::prijem::codeField(k), QStringLiteral("DM0%1").arg(30 + k % 4)},
                   {reception::prijem::quantityField(k), "1"}});
    // All sixteen slots are taken, so the new code finds no place.
    goTo(1);
    core::addVisitProcedure("DM021", "K02.1", "");
    for (int k = 0; k < 16; ++k) EXPECT_NE(text(QStringLiteral("Lb1(%1)").arg(k)), "DM021");
    EXPECT_EQ(text("Lb1(63)"), "Privremeni ispun");  // slot 15 holds DM033
}

TEST_F(PrijemVisit, TheClosedMarkIsLeftToTheClosingButton)
{
    registerOf(1, 2);
    open();
    QWidget* closing = w->ctl("Command2");
    w->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(w));
    // The mark takes no focus: tab focus moves on to Command2, and neither a click nor Space
    // checks it, so a save stores 0.
    auto* mark = w->ctl<QCheckBox>("Check2");
    mark->setFocus(Qt::TabFocusReason);
    EXPECT_EQ(w->focusWidget(), closing);
    QTest::mouseClick(mark, Qt::LeftButton);
    EXPECT_FALSE(mark->isChecked());
    QTest::keyClick(mark, Qt::Key_Space);
    EXPECT_FALSE(mark->isChecked());
    press(w, "Command1(0)");
    EXPECT_EQ(stored(2, "CezihKrajPregleda").toInt(), 0);
}

TEST_F(PrijemVisit, ProcedureLinksAreLabelledFromTheCataloguesAtStart)
{
    registerOf(0, 2);
    // The first konzervativa code labels al1(0) and the first DTP code labels al1(140); the
    // following empty link stays blank, and al1(152) still exists.
    pelko.exec("INSERT INTO KonzervativaPostupci (Sifra, Bod, Minute, Opis) VALUES ('01001', 2, 15, 'Pregled')");
    pelko.exec("INSERT INTO DTPPostupci (Sifra, Bod, Minute, Opis) VALUES ('PZZ01', 1, 5, 'Savjet')");
    open();
    EXPECT_EQ(text("al1(0)"), "01001");
    EXPECT_TRUE(w->ctl("al1(0)")->toolTip().contains("Pregled"));
    EXPECT_EQ(text("al1(140)"), "PZZ01");
    EXPECT_TRUE(text("al1(1)").isEmpty());
    EXPECT_NO_THROW(w->ctl("al1(152)"));
}

}  // namespace
