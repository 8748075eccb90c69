// The e-referral window driven by control names: opening and clearing, the pickers,
// templates, the code lists, look-ups and the way back.
#include "referrals/referralcodes.h"
#include "referrals/referrallog.h"
#include "skzuputnfixture.h"
#include "support/recordinglauncher.h"

#include <QFileInfo>
#include <QRadioButton>

namespace referralstest {
namespace {

using testsupport::chooseMenu;
using testsupport::press;
using testsupport::typeInto;

TEST_F(SkzUputn, OpensOnTheActivitiesWithThePatientHeading)
{
    open();
    EXPECT_TRUE(w()->isVisible());
    // Opening the referral window hides the main window it was opened from; the way back shows it
    // again, as BackEmptiesTheKindsAndKeepsTheRest checks.
    EXPECT_FALSE(main()->isVisible());
    EXPECT_EQ(text("Label1(12)"), "ANA HORVAT  07.05.1980");
    // The pick counts 9, 5, 2 and 1 in Djelatnosti give the order of the list checked next.
    EXPECT_EQ(page(), referrals::skzuputn::ActivitiesPage);
    // The full activity list, most picked first.
    EXPECT_EQ(column("DBGrid2", 1),
              QStringList({"Zubna protetika", "Oralna kirurgija", "Bolesti ZUBI i endodoncija", "Radiologija"}));
    EXPECT_EQ(w()->windowTitle(), "SKZ uputnice");
}

TEST_F(SkzUputn, EntriesStayForTheSamePatientAndClearForAnother)
{
    open();
    // Picking Oralna kirurgija fills its code 1100000 and moves to the procedures page, where
    // 22021 then goes into the first slot.
    doubleClickRow("DBGrid2", 1, "Oralna kirurgija");
    doubleClickRow("DBGrid6", 0, "22021");
    typeInto(w(), "Text1(6)", "Bol u donjoj čeljusti");
    typeInto(w(), "Text10", "77");
    choose("Combo2", "D1 Ambulantno liječenje");
    // The criterion item "5" shows as PKN005, which is checked after the reopen.
    choose("Combo4", "5");
    press(w(), "Option1(5)");

    // The reopen leaves through the way back, which empties the kind boxes, so the kind chosen
    // above is not checked. All the other entries must survive for the same patient.
    reopen();
    EXPECT_EQ(text("Text1(0)"), "1100000");
    EXPECT_EQ(text("Text1(6)"), "Bol u donjoj čeljusti");
    EXPECT_EQ(slotCodes(), QStringList({"22021"}));
    EXPECT_EQ(criteria().first(), "PKN005");
    EXPECT_TRUE(w()->ctl<QRadioButton>("Option1(5)")->isChecked());

    // Changing only the shared patient data is enough for the next opening to treat it as another
    // patient.
    patient(99, "KOVAČ", "IVO", "2001-01-02");
    reopen();
    EXPECT_EQ(text("Label1(12)"), "IVO KOVAČ  02.01.2001");
    // Text1(0) to Text1(8) hold the activity, institution, diagnosis, note and the two specialist
    // codes, and a new patient empties every one of them.
    for (int i = 0; i <= 8; ++i) EXPECT_EQ(text(QString("Text1(%1)").arg(i)), "") << i;
    EXPECT_EQ(text("Text10"), "");
    EXPECT_EQ(request(), "");
    EXPECT_TRUE(slotCodes().isEmpty());
    EXPECT_EQ(criteria(), QStringList({"", "", "", ""}));
    // Option1(4) is the choice a fresh referral starts with, in place of the Option1(5) set above.
    EXPECT_TRUE(w()->ctl<QRadioButton>("Option1(4)")->isChecked());
}

TEST_F(SkzUputn, TheVisitDiagnosisReplacesATypedOne)
{
    open();
    // A complete code is looked up in MKB and fills the Latin description column, which for K04.0
    // is Pulpitis.
    typeInto(w(), "Text1(4)", "K04.0");
    EXPECT_EQ(text("Text1(5)"), "Pulpitis");
    // A non-empty diagnosis on the main window's visit replaces the typed K04.0 when the window
    // opens again.
    reopen("K02.1");
    EXPECT_EQ(text("Text1(4)"), "K02.1");
    EXPECT_EQ(text("Text1(5)"), "Caries dentini");
    // An empty visit diagnosis leaves the one typed here.
    typeInto(w(), "Text1(4)", "K04.0");
    reopen("");
    EXPECT_EQ(text("Text1(4)"), "K04.0");
    EXPECT_EQ(text("Text1(5)"), "Pulpitis");
}

TEST_F(SkzUputn, DiagnosisBoxCompletesItsDescription)
{
    open();
    struct Case {
        const char* typed;
        const char* shown;
        const char* description;
    } cases[] = {
        {"K02", "K02", "Caries dentium"},
        {"K02.", "K02.", ""},  // a dot alone is not a code yet
        {"K02.1", "K02.1", "Caries dentini"},
        {"k02", "K02", "Caries dentium"},
        {"K05.1", "K05.1", ""},  // no description in the list: the box stays as it was
    };
    // The description box is emptied before the last key, so that only the full text counts.
    for (const Case& c : cases) {
        const QString typed = c.typed;
        // For "K02.1" the box first gets "K02." and then the final "1", so each case ends with a
        // single keystroke.
        typeInto(w(), "Text1(4)", typed.chopped(1));
        // Clearing the description here means an empty result shows that the lookup wrote nothing,
        // as for K05.1, whose MKB description is NULL.
        w()->ctl<QLineEdit>("Text1(5)")->clear();
        typeInto(w(), "Text1(4)", typed.right(1), false);
        // Lower-case input is shown upper-cased, so "k02" reads "K02" and still finds Caries
        // dentium.
        EXPECT_EQ(text("Text1(4)"), c.shown) << c.typed;
        EXPECT_EQ(text("Text1(5)"), c.description) << c.typed;
    }
}

TEST_F(SkzUputn, TwoPicksOfOneProcedureTakeTwoSlots)
{
    open();
    // The counts in PostupciSKZ are 7 for 31010, 3 for 22021, then 2, 1, 0 and 0, so 31010 heads
    // the list.
    showPage(referrals::skzuputn::ProceduresPage);
    EXPECT_EQ(column("DBGrid6", 0).first(), "31010");  // most picked first
    // Each pick takes the next free slot, even when its code already sits in another slot.
    doubleClickRow("DBGrid6", 0, "22021");
    doubleClickRow("DBGrid6", 0, "22021");
    doubleClickRow("DBGrid6", 0, "41010");
    EXPECT_EQ(slotCodes(), QStringList({"22021", "22021", "41010"}));
    // Label3(i) names the procedure in slot i; slot 1 holds the second 22021.
    EXPECT_EQ(text("Label3(1)"), "Ortopantomogram");
    // Each pick appends its name to the request after a comma and a space, duplicates included.
    EXPECT_EQ(request(), "Ortopantomogram, Ortopantomogram, Bris usne šupljine");
    // Each pick adds one to Broj: 22021 goes from 3 to 5, and 41010 goes from 0 to 1.
    EXPECT_EQ(picks("22021"), 5);
    EXPECT_EQ(picks("41010"), 1);

    // The DTP list picks the same way and counts in its own table.
    press(w(), "Command3(1)");
    // Command3(1) switches the grid to the DTP list, and its pick of OK101 raises Broj in SKZDTP
    // from 0 to 1.
    doubleClickRow("DBGrid6", 0, "OK101");
    EXPECT_EQ(slotCodes().last(), "OK101");
    db::Database pelko("Pelko.mdb");
    EXPECT_EQ(pelko.scalar("SELECT Broj FROM SKZDTP WHERE DTP = 'OK101'").toInt(), 1);

    // Command12 empties every slot and the request text together.
    press(w(), "Command12");
    EXPECT_TRUE(slotCodes().isEmpty());
    EXPECT_EQ(request(), "");
}

TEST_F(SkzUputn, AFullSetOfSlotsTakesNoMore)
{
    open();
    showPage(referrals::skzuputn::ProceduresPage);
    // The 28th pick finds no free slot. It is still counted (0 up to 28) and still named in the
    // request, but it is not placed.
    for (int i = 0; i < 28; ++i) doubleClickRow("DBGrid6", 0, "71010");
    EXPECT_EQ(slotCodes().size(), 27);
    EXPECT_EQ(picks("71010"), 28);
    EXPECT_EQ(request().count("Biopsija"), 28);
}

TEST_F(SkzUputn, DoubleClicksRemoveASlotOrACriterion)
{
    open();
    showPage(referrals::skzuputn::ProceduresPage);
    for (const char* code : {"22021", "31010", "41010"}) doubleClickRow("DBGrid6", 0, code);
    // Removing the middle slot leaves a gap instead of moving later slots up, and clears the
    // slot's name label with it.
    doubleClick("Label2(1)");
    EXPECT_EQ(slotCodes(), QStringList({"22021", "", "41010"}));
    EXPECT_EQ(text("Label3(1)"), "");
    EXPECT_EQ(text("Label3(2)"), "Bris usne šupljine");
    // The next pick fills the gap.
    doubleClickRow("DBGrid6", 0, "61010");
    EXPECT_EQ(slotCodes(), QStringList({"22021", "61010", "41010"}));

    // Choosing "3" puts PKN003 in the first criterion label, and the double-click on Label4(0)
    // empties it again.
    choose("Combo4", "3");
    doubleClick("Label4(0)");
    EXPECT_EQ(criteria(), QStringList({"", "", "", ""}));
}

TEST_F(SkzUputn, ProcedureListResortsByTheClickedHeading)
{
    open();
    showPage(referrals::skzuputn::ProceduresPage);
    // Heading 1 sorts by name, so Biopsija comes first alphabetically.
    grid("DBGrid6")->clickHeading(1);
    EXPECT_EQ(column("DBGrid6", 1).first(), "Biopsija");
    // Heading 2 sorts by count with the highest first, so 31010 with 7 leads again.
    grid("DBGrid6")->clickHeading(2);
    EXPECT_EQ(column("DBGrid6", 0).first(), "31010");
    press(w(), "Command3(1)");
    // In the DTP list, heading 0 sorts by code: OK101 comes before RT401, the reverse of their
    // counts 0 and 4.
    grid("DBGrid6")->clickHeading(0);
    EXPECT_EQ(column("DBGrid6", 0), QStringList({"OK101", "RT401"}));
}

TEST_F(SkzUputn, TemplateKeepsTheSlotsInOrderWithoutGaps)
{
    open();
    showPage(referrals::skzuputn::ProceduresPage);
    // The six picks take slots 0 to 5. Removing slots 1, 2 and 4 leaves 22021, 51010 and 71010 in
    // slots 0, 3 and 5.
    for (const char* code : {"22021", "31010", "41010", "51010", "61010", "71010"}) doubleClickRow("DBGrid6", 0, code);
    for (int i : {1, 2, 4}) doubleClick(QString("Label2(%1)").arg(i));
    w()->ctl<QPlainTextEdit>("Text3")->setPlainText("OPG i bris");

    showPage(referrals::skzuputn::TemplatesPage);
    // The name dialog and the confirmation are scripted before Command7 is pressed. The apostrophe
    // in the name is kept as typed, as the template grid shows later.
    dialogs.input("Zub's kontrola",
                  "Molim upišite naziv predloška!\n(Naziv mora biti asocijativan kako bi vas podsjetio na sadržaj "
                  "predloška)");
    dialogs.message(ui::Answer::Ok, "Kreiran je novi predložak Zub's kontrola");
    press(w(), "Command7");
    EXPECT_EQ(dialogs.shown().front().title, "Naziv predloška");

    // The same name in other letters is refused.
    dialogs.input("ZUB'S KONTROLA");
    dialogs.message(ui::Answer::Ok,
                    "Naziv ZUB'S KONTROLA je već upisan u predlošcima - izaberite neki drugi naziv!");
    // The refusal leaves PredlozakSKZ with only the row saved above.
    press(w(), "Command7");
    EXPECT_EQ(dialogs.shown().back().title, "Molim izaberite neki drugi naziv!");
    db::Database pelko("Pelko.mdb");
    EXPECT_EQ(pelko.scalar("SELECT count(*) FROM PredlozakSKZ").toInt(), 1);

    // Clearing first means the slot check below shows only what the template restores.
    press(w(), "Command12");
    showPage(referrals::skzuputn::TemplatesPage);
    EXPECT_EQ(column("DBGrid3", 1), QStringList({"Zub's kontrola"}));
    // Command8 applies the chosen template. Slots 0 to 2 get the three codes in their old order
    // without gaps, the label of slot 2 names 71010, and the request is the saved text.
    press(w(), "Command8");
    EXPECT_EQ(page(), referrals::skzuputn::ProceduresPage);
    EXPECT_EQ(slotCodes(), QStringList({"22021", "51010", "71010"}));
    EXPECT_EQ(text("Label3(2)"), "Biopsija");
    EXPECT_EQ(request(), "OPG i bris");
}

TEST_F(SkzUputn, TemplateSaveRefusals)
{
    open();
    // With no slot filled, Command7 refuses before asking for a name.
    dialogs.message(ui::Answer::Ok, "Molim najprije izaberite postupke (pretrage)!");
    press(w(), "Command7");

    showPage(referrals::skzuputn::ProceduresPage);
    doubleClickRow("DBGrid6", 0, "22021");
    dialogs.inputCancel();
    press(w(), "Command7");

    // A template that cannot be written whole is not written at all.
    db::Database("Pelko.mdb").exec("DROP TABLE PredlozakSKZ2");
    dialogs.input("OPG");
    // This message is accepted whatever its text, and only its start is checked below.
    dialogs.message();
    press(w(), "Command7");
    EXPECT_TRUE(dialogs.messages().back().startsWith("Predložak nije spremljen."));
    // The row in PredlozakSKZ is not kept when the write to PredlozakSKZ2 fails, so the count
    // stays at 0.
    EXPECT_EQ(db::Database("Pelko.mdb").scalar("SELECT count(*) FROM PredlozakSKZ").toInt(), 0);
}

TEST_F(SkzUputn, InstitutionPickStaysAndActivityPickTurnsToProcedures)
{
    open();
    // Command2(1) shows the institutions ordered by count, with KB Dubrava (8) first and the code
    // column hidden.
    press(w(), "Command2(1)");
    EXPECT_EQ(page(), referrals::skzuputn::InstitutionsPage);
    EXPECT_EQ(column("DBGrid1", 2).first(), "KB Dubrava");
    EXPECT_FALSE(grid("DBGrid1")->columnVisible(0));
    // An institution pick fills the code and the name but, unlike an activity pick, stays on the
    // same page.
    doubleClickRow("DBGrid1", 2, "KBC Rijeka");
    EXPECT_EQ(text("Text1(2)"), "100000001");
    EXPECT_EQ(text("Text1(3)"), "KBC Rijeka");
    EXPECT_EQ(page(), referrals::skzuputn::InstitutionsPage);

    press(w(), "Command2(0)");
    // An activity pick fills Text1(0) and Text1(1) and moves on to the three-column procedures
    // list, most picked first.
    doubleClickRow("DBGrid2", 1, "Radiologija");
    EXPECT_EQ(text("Text1(0)"), "2200000");
    EXPECT_EQ(text("Text1(1)"), "Radiologija");
    EXPECT_EQ(page(), referrals::skzuputn::ProceduresPage);
    EXPECT_EQ(grid("DBGrid6")->columnCount(), 3);
    EXPECT_EQ(column("DBGrid6", 0).first(), "31010");
}

TEST_F(SkzUputn, SearchBoxFiltersThePageShown)
{
    open();
    // The search ignores case: "zub" matches Zubna and ZUBI, and the order by count (9, then 2) is
    // kept.
    typeInto(w(), "Text2", "zub");
    EXPECT_EQ(column("DBGrid2", 1), QStringList({"Zubna protetika", "Bolesti ZUBI i endodoncija"}));
    press(w(), "Command2(1)");
    // Showing the page lists everything again; the box keeps its text.
    EXPECT_EQ(column("DBGrid1", 2).size(), 4);
    EXPECT_EQ(text("Text2"), "zub");
    // "ZUB" finds Zubna poliklinika Split and Dom zdravlja ZUBATAC, with counts 1 and 0 in that
    // order.
    typeInto(w(), "Text2", "ZUB");
    EXPECT_EQ(column("DBGrid1", 2), QStringList({"Zubna poliklinika Split", "Dom zdravlja ZUBATAC"}));
    // Quotes and pattern characters are looked for as typed.
    typeInto(w(), "Text2", "a' OR '1'='1");
    EXPECT_TRUE(column("DBGrid1", 2).isEmpty());
    // Neither the quoted text nor "*" matches any name, so nothing is listed.
    typeInto(w(), "Text2", "*");
    EXPECT_TRUE(column("DBGrid1", 2).isEmpty());
    // A double-click on the box empties it and lists all four institutions again.
    doubleClick("Text2");
    EXPECT_EQ(text("Text2"), "");
    EXPECT_EQ(column("DBGrid1", 2).size(), 4);

    // On other pages the box filters nothing.
    showPage(referrals::skzuputn::ProceduresPage);
    const QStringList procedures = column("DBGrid6", 0);
    // Typing on the procedures page changes neither the procedures shown nor the institutions list
    // as it was left.
    typeInto(w(), "Text2", "zub");
    EXPECT_EQ(column("DBGrid6", 0), procedures);
    EXPECT_EQ(column("DBGrid1", 2).size(), 4);
}

TEST_F(SkzUputn, DoctorSearchFillsTheSpecialistCodes)
{
    open();
    showPage(referrals::skzuputn::DoctorsPage);
    // "Hor" matches both HORVAT IVAN and horvatić marija with case ignored. Each entry is the
    // name, three spaces and the code.
    typeInto(w(), "Text4", "Hor");
    auto* list = w()->ctl<QListWidget>("List2");
    ASSERT_EQ(list->count(), 2);
    EXPECT_EQ(list->item(0)->text(), "HORVAT IVAN   1234567");
    testsupport::clickListEntry(w(), "List2", "horvatić marija   2345671");
    // Command4(0) copies the code of the selected entry into Text1(7), and Command4(1) copies it
    // into Text1(8).
    press(w(), "Command4(0)");
    EXPECT_EQ(text("Text1(7)"), "2345671");
    testsupport::clickListEntry(w(), "List2", "HORVAT IVAN   1234567");
    press(w(), "Command4(1)");
    EXPECT_EQ(text("Text1(8)"), "1234567");
    // Case folding covers Ć as well, so HORVATIĆ matches only horvatić marija.
    typeInto(w(), "Text4", "HORVATIĆ");
    EXPECT_EQ(list->count(), 1);
    // An empty search box lists nothing, not every doctor.
    typeInto(w(), "Text4", "");
    EXPECT_EQ(list->count(), 0);
}

TEST_F(SkzUputn, DegreeListFollowsTheKindOfService)
{
    open();
    // Opening the degree list before a kind is chosen shows the scripted message and leaves the
    // list empty.
    dialogs.message(ui::Answer::Ok, "Molim najprije izaberite Vrstu zdravstvene usluge (gornje polje)!");
    combo("Combo3(1)")->showPopup();
    combo("Combo3(1)")->hidePopup();
    EXPECT_EQ(combo("Combo3(1)")->count(), 0);

    // Each kind of service loads its own degree items and names its code list through
    // degreeOfNeedCodeList. The therapy and control kinds both end with ND.
    choose("Combo3(0)", "Stupnjevi potrebe za terapijskim postupkom");
    const QStringList t = items("Combo3(1)");
    ASSERT_EQ(t.size(), 7);
    EXPECT_TRUE(t[0].startsWith("T1 "));
    EXPECT_TRUE(t[5].startsWith("E  Odnosi se"));
    EXPECT_EQ(t[6], "ND Nije definirano");
    EXPECT_EQ(w()->degreeOfNeedCodeList(), "KodnaListaStupanjPotrebeTerapijskiPostupak");

    choose("Combo3(0)", "Stupnjevi potrebe za kontrolnim pregledom");
    EXPECT_EQ(items("Combo3(1)"),
              QStringList({"K1 Unutar 1 mjesec od dana narudžbe", "K2 Unutar 3 mjeseca od dana narudžbe",
                           "K3 Kontrolni pregled planiran na unaprijed određeni datum izvan 3 mjeseca",
                           "ND Nije definirano"}));
    EXPECT_EQ(w()->degreeOfNeedCodeList(), "KodnaListaStupanjPotrebeKontrolniPregled");
    choose("Combo3(0)", "Stupnjevi potrebe za prvim pregledom");
    EXPECT_TRUE(items("Combo3(1)").first().startsWith("H  Hitno."));
    // A degree can then be picked, and it stays shown.
    choose("Combo3(1)", "P2 Unutar 4 tjedna od dana narudžbe");
    EXPECT_EQ(combo("Combo3(1)")->currentText(), "P2 Unutar 4 tjedna od dana narudžbe");
}

TEST_F(SkzUputn, BackEmptiesTheKindsAndKeepsTheRest)
{
    open();
    press(w(), "Command2(1)");
    doubleClickRow("DBGrid1", 2, "KBC Rijeka");
    press(w(), "Command2(0)");
    doubleClickRow("DBGrid2", 1, "Radiologija");
    choose("Combo2", kindCaption("C1"));
    choose("Combo3(0)", "Stupnjevi potrebe za dijagnostičkim postupkom");
    choose("Combo3(1)", "D1 Unutar 2 tjedna od dana narudžbe");

    // The way back hides this window and shows the main one. It empties the kind, both degree
    // boxes and the code list, but keeps the activity and institution texts.
    chooseMenu(w(), "povr");
    EXPECT_FALSE(w()->isVisible());
    EXPECT_TRUE(main()->isVisible());
    EXPECT_EQ(combo("Combo2")->currentText(), "");
    EXPECT_EQ(combo("Combo3(0)")->currentText(), "");
    EXPECT_EQ(combo("Combo3(1)")->currentText(), "");
    EXPECT_EQ(w()->degreeOfNeedCodeList(), "");
    EXPECT_EQ(text("Text1(1)"), "Radiologija");
    EXPECT_EQ(text("Text1(3)"), "KBC Rijeka");

    // No degree is left to pick without its kind.
    open();
    // Because the kind was emptied, the degree list is empty and asks for the kind again.
    dialogs.message(ui::Answer::Ok, "Molim najprije izaberite Vrstu zdravstvene usluge (gornje polje)!");
    combo("Combo3(1)")->showPopup();
    combo("Combo3(1)")->hidePopup();
    EXPECT_EQ(combo("Combo3(1)")->count(), 0);

    // Esc and the close button go back the same way.
    testsupport::pressKey(w(), Qt::Key_Escape);
    EXPECT_FALSE(w()->isVisible());
    open();
    testsupport::closeButton(w());
    EXPECT_FALSE(w()->isVisible());
    EXPECT_TRUE(main()->isVisible());
}

TEST_F(SkzUputn, KindOfReferralTurnsToTheFirstPage)
{
    open();
    // The kind list equals referrals::referralKinds(); the double space in item 8 is part of its
    // caption.
    EXPECT_EQ(items("Combo2"), referrals::referralKinds());
    EXPECT_EQ(items("Combo2")[8], "C2 Pregled i obrada kroz objedinjeni hitni  bolnički prijem");
    showPage(referrals::skzuputn::DoctorsPage);
    // Choosing a kind from the doctors page switches to the procedures page.
    choose("Combo2", "A3 Dijagnostička pretraga");
    EXPECT_EQ(page(), referrals::skzuputn::ProceduresPage);
    EXPECT_EQ(items("Combo1(3)"), QStringList({"", "OR", "PB", "Evid. prij.", "Prometna", "Tučnjava"}));
}

TEST_F(SkzUputn, TypingIntoTheListBoxesChangesNothing)
{
    open();
    choose("Combo2", "B1 Bolničko liječenje");
    for (const char* name : {"Combo2", "Combo3(0)", "Combo3(1)", "Combo4"}) {
        const QString before = combo(name)->currentText();
        // Keys that could begin an item's text, such as "A1" or "5", must leave the selection
        // unchanged, so no criterion gets added either.
        testsupport::typeKeys(combo(name), "A1s5");
        EXPECT_EQ(combo(name)->currentText(), before) << name;
    }
    EXPECT_EQ(criteria(), QStringList({"", "", "", ""}));
}

TEST_F(SkzUputn, CriteriaFillTheFirstFreeLabelOnce)
{
    open();
    choose("Combo4", "5");
    // After each pick Combo4 returns to empty, so the same number can be chosen again.
    choose("Combo4", "11");
    EXPECT_EQ(criteria(), QStringList({"PKN005", "PKN011", "", ""}));
    EXPECT_EQ(combo("Combo4")->currentText(), "");
    // A criterion that is already shown is not added a second time.
    choose("Combo4", "5");
    EXPECT_EQ(criteria(), QStringList({"PKN005", "PKN011", "", ""}));
    choose("Combo4", "1");
    choose("Combo4", "3");
    choose("Combo4", "4");  // a fifth is ignored
    EXPECT_EQ(criteria(), QStringList({"PKN005", "PKN011", "PKN001", "PKN003"}));

    // After a removal the same criterion is not added a second time behind the gap.
    doubleClick("Label4(1)");
    // "3" is already in Label4(3), so it does not go into the gap, while "2" is new and fills
    // Label4(1).
    choose("Combo4", "3");
    EXPECT_EQ(criteria(), QStringList({"PKN005", "", "PKN001", "PKN003"}));
    choose("Combo4", "2");
    EXPECT_EQ(criteria(), QStringList({"PKN005", "PKN002", "PKN001", "PKN003"}));
}

TEST_F(SkzUputn, CodeDescriptionsAndInstructions)
{
    // The launcher records each open request, so the target file can be checked.
    testsupport::RecordingLauncher launcher;
    open();
    dialogs.message();
    // al3 shows the criterion codes in one message of 11 lines: the number padded to four
    // characters, then the PKN code and its text.
    press(w(), "al3");
    const QStringList lines = dialogs.messages().back().split('\n');
    ASSERT_EQ(lines.size(), 11);
    EXPECT_EQ(lines[3], "4   PKN004   Malodobnost");
    EXPECT_TRUE(lines[9].startsWith("10  PKN010   Privremena nesposobnost za rad"));

    // The instructions are written into the program folder when missing, then opened.
    press(w(), "al2");
    // Exactly one launch goes to Noveuputnice.pdf, and the file written into the folder is not
    // empty.
    ASSERT_EQ(launcher.calls().size(), 1u);
    EXPECT_EQ(QFileInfo(launcher.last().target).fileName(), "Noveuputnice.pdf");
    EXPECT_TRUE(QFileInfo(folder.file("Noveuputnice.pdf")).size() > 0);
    EXPECT_EQ(testsupport::ScriptedDialogs::Kind::Message, dialogs.shown().back().kind);
}

TEST_F(SkzUputn, IcdBrowserOpensOverTheWindow)
{
    class IcdBrowser : public ui::Window {
    public:
        IcdBrowser() : ui::Window("mkb") {}
    };
    // The "mkb" window is registered as a local class so that the menu has a window to open.
    ui::registerWindow<IcdBrowser>("mkb");
    open();
    // The menu sets chooserReturnCode to 8 and shows the browser, while the referral window stays
    // visible.
    chooseMenu(w(), "medjklasbol");
    EXPECT_EQ(core::state().chooserReturnCode, 8);
    EXPECT_TRUE(ui::window<IcdBrowser>()->isVisible());
    EXPECT_TRUE(w()->isVisible());
}

TEST_F(SkzUputn, MissingListDatabaseIsToldOnceAndTheWindowWorks)
{
    // Removing Lista.mdb before opening makes the diagnosis lookup at opening fail.
    QFile::remove("Lista.mdb");
    dialogs.message();
    // K02.1 forces a lookup at opening, which produces the one message.
    open("K02.1");
    EXPECT_TRUE(dialogs.messages().front().startsWith("Baza Lista.mdb nije dostupna"));
    // The later diagnosis, doctor and institution lookups add no message. Activities come from
    // Pelko.mdb, so picking one still fills Text1(0).
    typeInto(w(), "Text1(4)", "K04.0");
    showPage(referrals::skzuputn::DoctorsPage);
    typeInto(w(), "Text4", "Hor");
    press(w(), "Command2(1)");
    press(w(), "Command2(0)");
    doubleClickRow("DBGrid2", 1, "Radiologija");
    EXPECT_EQ(text("Text1(0)"), "2200000");
    EXPECT_EQ(dialogs.messages().size(), 1);
}

}  // namespace
}  // namespace referralstest
