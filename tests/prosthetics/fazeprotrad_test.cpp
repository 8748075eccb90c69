// The phases of the prosthetic work, driven through the window: adding from the
// list with the question of fixed work, deleting, the certificates listed, and
// the overview written and opened.
#include "certificatefixture.h"
#include "prosthetics/fazeprotrad.h"
#include "prosthetics/phases.h"
#include "support/recordinglauncher.h"

#include <QFile>
#include <QListWidget>

namespace aidtest {
namespace {

using testsupport::typeInto;

// A list item is the code and its text separated by a tab. D0007 is the item whose adding may ask
// a question.
const QString d7 = "D0007\tBrušenje";
// The question for a fixed-work phase on a certificate without code 52342 or 52344.
const QString fixedQuestion =
    "Izabrali ste postupak D0007\tBrušenje a u protetskim radovima nemate šifru 52342 ili 52344. Želite li ipak "
    "nastaviti?";

class Phases : public CertificateWindow {
protected:
    // Three certificates for the phase window. ID 1 is from year 12. ID 2 (ANA HORVAT) carries
    // 52342 × 2. ID 3 (IVO KOS) carries 93014 and " 93080" with a leading blank and no 52342 or
    // 52344.
    Phases()
    {
        db::Database pelko("Pelko.mdb");
        pelko.exec("INSERT INTO PotvrdeOPomagalima (ID, IDPac, BrojPotvrde, God, Datum, Pacijent, MB, Pom1, K1, Pom5, "
                   "K5, Pom6, K6) VALUES "
                   "(1, 7, '30261407000016', 12, '2012-12-01', 'STARI IZ 2012', '', '52342', '1', '', '', '', ''),"
                   "(2, 7, '30261407000020', 26, '2026-02-01', 'ANA HORVAT', '123456789', '52342', '2', '', '', '', ''),"
                   "(3, 8, '30261407000031', 26, '2026-03-01', 'IVO KOS', '12345678901', '', '', '93014', '1', "
                   "' 93080', '1')");
    }
    prosthetics::fazeprotrad* f() { return ui::window<prosthetics::fazeprotrad>(); }
    // The main window must be shown first, because the phase window is opened from it.
    prosthetics::fazeprotrad* openPhases()
    {
        main()->showWindow();
        ui::openFrom(main(), f());
        return f();
    }
    // Double-clicks the first list item whose text starts with the code, as a user adding a phase
    // would. If no item matches, the test fails.
    void addItem(const QString& code)
    {
        auto* list = f()->ctl<QListWidget>("List1");
        for (int i = 0; i < list->count(); ++i)
            if (list->item(i)->text().startsWith(code)) {
                emit list->itemDoubleClicked(list->item(i));
                return;
            }
        ADD_FAILURE() << "no item " << code.toStdString();
    }
    // Double-clicks the row of DBGrid1 whose column 5 holds the patient, which makes that
    // certificate current.
    void chooseCertificate(const QString& patient)
    {
        testsupport::doubleClickGridRow(f(), "DBGrid1", 5, patient);
    }
    // Reads the stored phases in insertion order, so index 0 is the first added.
    std::vector<std::vector<db::Value>> phases()
    {
        return db::Database("Pelko.mdb").rows("SELECT IDPot, Datum, SifPost, OpisPost FROM ProtFaze ORDER BY ID");
    }
    QString shown(const QString& control) { return f()->ctl(control)->property("text").toString(); }
};

// Only certificates from 2013 on are listed, so the 2012 row is absent. The last listed, IVO KOS,
// is current, and its code " 93080" is shown with its blank kept.
TEST_F(Phases, TheListShowsCertificatesFrom2013AndTheLastIsCurrent)
{
    openPhases();
    EXPECT_EQ(testsupport::gridColumn(f(), "DBGrid1", 5), QStringList({"ANA HORVAT", "IVO KOS"}));
    EXPECT_EQ(shown("Label3(0)"), "IVO KOS");
    EXPECT_EQ(shown("Label3(2)"), "30261407000031");
    EXPECT_EQ(shown("Label4(10)"), " 93080");
    auto* grid = f()->ctl<ui::DataGrid>("DBGrid1");
    // Only columns 4 and 5 of the grid are visible.
    for (int c = 0; c < grid->columnCount(); ++c) EXPECT_EQ(grid->columnVisible(c), c == 4 || c == 5) << c;
}

TEST_F(Phases, AddingTakesTheCodeTheTextAndToday)
{
    openPhases();
    addItem("D0003");
    addItem("D0002");
    const auto rows = phases();
    ASSERT_EQ(rows.size(), 2u);
    // A new phase belongs to the current certificate (ID 3), is dated today, and stores its code
    // and text. The text is stored without the trailing blank the list item has.
    EXPECT_EQ(rows[0][0].toInt(), 3);
    EXPECT_EQ(rows[0][1].toString(), "2026-03-10");
    EXPECT_EQ(rows[0][2].toString(), "D0003");
    EXPECT_EQ(rows[0][3].toString(), "Određivanje vertikalne i horizontalne relacije");
    EXPECT_EQ(rows[1][3].toString(), "Funkcijski otisak s ind. žlicom za protezu.");
    EXPECT_EQ(shown("Text1(1)"), "D0002");  // the new phase is the current one
    // DBGrid2 lists the phases in the order they were added.
    EXPECT_EQ(testsupport::gridColumn(f(), "DBGrid2", 3), QStringList({"D0003", "D0002"}));
}

TEST_F(Phases, FixedWorkAsksUnlessARemovableAidIsThere)
{
    openPhases();  // IVO KOS: 93014 and 93080
    // For IVO KOS, D0007 asks the fixed-work question. Cancel adds nothing, and the dialog's title
    // is "Provjera".
    dialogs.message(ui::Answer::Cancel, fixedQuestion);
    addItem("D0007");
    EXPECT_TRUE(phases().empty());
    EXPECT_EQ(dialogs.shown().back().title, "Provjera");
    dialogs.message(ui::Answer::Ok, fixedQuestion);
    addItem("D0007");
    EXPECT_EQ(phases().size(), 1u);
    addItem("D0006");  // never asks
    EXPECT_EQ(phases().size(), 2u);
    // ANA HORVAT's certificate has 52342, so D0009 is added without a question, under IDPot 2.
    // DBGrid2 then shows only her phases.
    chooseCertificate("ANA HORVAT");  // 52342: no question
    addItem("D0009");
    ASSERT_EQ(phases().size(), 3u);
    EXPECT_EQ(phases()[2][0].toInt(), 2);
    EXPECT_EQ(testsupport::gridColumn(f(), "DBGrid2", 3), QStringList({"D0009"}));
}

TEST_F(Phases, DeletingAsksAndSkipsAPhaseWithoutCode)
{
    openPhases();
    addItem("D0001");
    addItem("D0004");
    // With the code field cleared, delete does nothing and asks nothing.
    typeInto(f(), "Text1(1)", "");
    testsupport::press(f(), "al2");  // the code cleared: nothing happens
    EXPECT_EQ(phases().size(), 2u);
    typeInto(f(), "Text1(1)", "D0004");
    const QString question = "Želite li izbrisati fazu D0004 - Izbor boje i oblika zuba od 10.03.2026";
    // The question names the code, the text and the date as dd.MM.yyyy. Cancel keeps the phase; Ok
    // deletes it and makes the remaining D0001 current.
    dialogs.message(ui::Answer::Cancel, question);
    testsupport::press(f(), "al2");
    EXPECT_EQ(phases().size(), 2u);
    EXPECT_EQ(dialogs.shown().back().title, "Potvrda brisanja faze protetskog rada");
    dialogs.message(ui::Answer::Ok, question);
    testsupport::press(f(), "al2");
    ASSERT_EQ(phases().size(), 1u);
    EXPECT_EQ(phases()[0][2].toString(), "D0001");
    EXPECT_EQ(shown("Text1(1)"), "D0001");
}

TEST_F(Phases, EditsAreStoredAndAWrongDateIsRefused)
{
    openPhases();
    addItem("D0001");
    // A text edit is stored when another certificate is chosen.
    typeInto(f(), "Text1(2)", "Anatomski otisak gornje čeljusti");
    chooseCertificate("ANA HORVAT");
    EXPECT_EQ(phases()[0][3].toString(), "Anatomski otisak gornje čeljusti");
    chooseCertificate("IVO KOS");
    // An impossible date is refused by the data control. The menu item povr then leaves the window
    // open, and the stored date stays today.
    typeInto(f(), "Text1(0)", "32.13.26");
    dialogs.message(ui::Answer::Ok);  // the data control's own message
    testsupport::chooseMenu(f(), "povr");
    EXPECT_TRUE(f()->isVisible());
    EXPECT_EQ(phases()[0][1].toString(), "2026-03-10");
}

TEST_F(Phases, OverviewWithAndWithoutPhases)
{
    // The launcher records what would be opened instead of starting a program.
    testsupport::RecordingLauncher launcher;
    launcher.install("lowriter");
    core::state().practiceData[core::PracticeData::PracticeName] = QString("Ordinacija DEMO");
    openPhases();
    addItem("D0001");
    addItem("D0005");
    testsupport::chooseMenu(f(), "ispnapis");
    // The overview in Temp.rtf lists the practice name, the patient with the MBO, the certificate
    // number, each aid with its quantity, and each phase with its date and code.
    QFile file(folder.file("Temp.rtf"));
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    EXPECT_EQ(file.readAll(), QByteArray("Ordinacija DEMO\r\n\r\n"
                                         "Pregled faza protetskog rada za pacijenta\r\n"
                                         "IVO KOS, MBO: 12345678901\r\n\r\n\r\n"
                                         "Broj potvrde o pomagalu: 30261407000031\r\n\r\n"
                                         "Protetski radovi\r\n"
                                         "93014 \xc3\x97 1\r\n"
                                         " 93080 \xc3\x97 1\r\n\r\n\r\n"
                                         "Faze protetskih radova\r\n"
                                         "10.03.2026  D0001  Anatomski otisak\r\n"
                                         "10.03.2026  D0005  Kontrola postave zuba proteze\r\n"));
    file.close();
    // The file is opened with lowriter, with its path as the only argument.
    ASSERT_FALSE(launcher.empty());
    EXPECT_EQ(launcher.last().target, "lowriter");
    EXPECT_EQ(launcher.last().args, QStringList({folder.file("Temp.rtf")}));

    // For a certificate with no phases, the overview ends after the aids, with no phase heading.
    chooseCertificate("ANA HORVAT");
    testsupport::chooseMenu(f(), "ispnapis");
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    EXPECT_EQ(file.readAll(), QByteArray("Ordinacija DEMO\r\n\r\n"
                                         "Pregled faza protetskog rada za pacijenta\r\n"
                                         "ANA HORVAT, MBO: 123456789\r\n\r\n\r\n"
                                         "Broj potvrde o pomagalu: 30261407000020\r\n\r\n"
                                         "Protetski radovi\r\n"
                                         "52342 \xc3\x97 2\r\n\r\n\r\n"));
}

TEST_F(Phases, AnEmptyListDoesNothing)
{
    // With no certificate listed, adding, deleting and the overview store nothing and launch
    // nothing. Escape still closes the window back to the main window.
    db::Database("Pelko.mdb").exec("DELETE FROM PotvrdeOPomagalima");
    testsupport::RecordingLauncher launcher;
    openPhases();
    addItem("D0001");
    testsupport::press(f(), "al2");
    testsupport::chooseMenu(f(), "ispnapis");
    EXPECT_TRUE(phases().empty());
    EXPECT_TRUE(launcher.empty());
    testsupport::pressKey(f(), Qt::Key_Escape);
    EXPECT_FALSE(f()->isVisible());
    EXPECT_TRUE(main()->isVisible());
}

TEST(PhaseItems, CodesAndTexts)
{
    const QStringList items = prosthetics::phaseItems();
    // Nine items, D0001 to D0009. An item's text keeps a trailing blank that phaseOfItem trims
    // away.
    ASSERT_EQ(items.size(), 9);
    EXPECT_EQ(items[1], "D0002\tFunkcijski otisak s ind. žlicom za protezu. ");
    const auto p = prosthetics::phaseOfItem(items[1]);
    EXPECT_EQ(p.code, "D0002");
    EXPECT_EQ(p.text, "Funkcijski otisak s ind. žlicom za protezu.");
    // Six aid slots. repairs has neither 52342 nor 52344, while denture has 52344 in the last
    // slot.
    const std::array<QString, 6> repairs = {"", "", "", "", "93014", " 93080"};
    const std::array<QString, 6> denture = {"", "", "", "", "", "52344"};
    // Items 6 and 8 (D0007, D0009) ask when neither code is present, and item 5 (D0006) never
    // asks. Item 7 asks nothing once 52344 is there.
    EXPECT_TRUE(prosthetics::asksBeforeAdding(items[6], repairs));
    EXPECT_TRUE(prosthetics::asksBeforeAdding(items[8], repairs));
    EXPECT_FALSE(prosthetics::asksBeforeAdding(items[5], repairs));
    EXPECT_FALSE(prosthetics::asksBeforeAdding(items[7], denture));
}

}  // namespace
}  // namespace aidtest
