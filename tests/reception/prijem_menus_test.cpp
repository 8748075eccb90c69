// The main window's menu bar: the tree by names, and the items that open other
// windows, run through the window as the user does.
#include "core/state/sharedstate.h"
#include "linksfixture.h"
#include "patients/popispac.h"
#include "patients/posjetepac.h"
#include "platform/ui/datacontrol.h"
#include "core/print/handover.h"
#include "core/print/selection.h"
#include "platform/print/printerhub.h"
#include "platform/print/recordingprinter.h"
#include "procedures/install.h"
#include "startup/install.h"
#include "support/recordinglauncher.h"

#include <QFile>

#include <QMenu>
#include <QMenuBar>
#include <QTest>

namespace receptiontest {
namespace {

using testsupport::chooseMenu;
using testsupport::press;

// A target of the menus that remembers, when it is shown, what the main window
// had done by then: the patient loaded, the visit's diagnosis stored.
class Target : public StandInWindow {
    Q_OBJECT
public:
    // onShow captures the loaded surname and the Dg stored for Target::visit at the moment the
    // target appears. Tests compare these with the state afterwards to tell whether the main
    // window loaded and stored before or after showing it.
    explicit Target(const QString& name) : StandInWindow(name)
    {
        onShow = [this] {
            patientAtShow = core::state().patientData.surname();
            db::Database pelko("Pelko.mdb");
            storedDgAtShow = pelko.scalar("SELECT Dg FROM Pelko WHERE Br = ?", {visit}).toString();
        };
    }
    // Invokable by name. It records the row count of `data` at the time of the call: -1 without a
    // data control, and -2 if it was never called.
    Q_INVOKABLE void sir1() { sir1Rows = data ? data->rowCount() : -1; }

    // Shared by every target; patientWithTypedDiagnosis sets it to the current visit.
    static inline qint64 visit = 0;
    QString patientAtShow;
    QString storedDgAtShow;
    ui::DataControl* data = nullptr;
    int sir1Rows = -2;
};
// Gives the main window the controls it fills for the ambulance form: Label9, Label1, Text6, and
// Data1 on Pelko.mdb.
struct AmbulanceTarget : Target {
    AmbulanceTarget() : Target("sanprij")
    {
        for (const char* name : {"Label9", "Label1"}) ui::make<QLabel>(this, name);
        ui::make<QLineEdit>(this, "Text6");
        data = new ui::DataControl(this, "Data1");
        data->setDatabaseName("Pelko.mdb");
    }
};
struct InvoiceTarget : Target {
    // Frame4's visibility is what tells the two invoice items apart.
    InvoiceTarget() : Target("protskuprac") { ui::make<QFrame>(this, "Frame4"); }
};
struct PortalTarget : Target {
    PortalTarget() : Target("razmjenaportal") {}
};

class MenusTest : public LinksTest {
protected:
    // Registers the startup and procedure windows and the three targets under the names the menu
    // items open.
    void SetUp() override
    {
        LinksTest::SetUp();
        startup::installStartupWindows();
        procedures::installRegisterWindows();
        ui::registerWindow<AmbulanceTarget>("sanprij");
        ui::registerWindow<InvoiceTarget>("protskuprac");
        ui::registerWindow<PortalTarget>("razmjenaportal");
    }
    QAction* item(const QString& name) { return w->menuItem(name); }
    // Chooses a shown item, as the user can.
    void choose(const QString& name)
    {
        ASSERT_TRUE(item(name)->isVisible()) << name.toStdString();
        chooseMenu(w, name);
    }
    // The visit of a patient with a diagnosis typed but not yet stored.
    qint64 patientWithTypedDiagnosis()
    {
        // At 40 × 365 days the patient is an adult. The diagnosis is only typed, so a stored Dg
        // shows that an item saved the visit.
        const qint64 id = choosePatient(40 * 365);
        Target::visit = br();
        setText("Text6", "K02.1");
        return id;
    }
    // Gives the first visible loaded window other than the main one; nullptr means nothing was
    // opened.
    ui::Window* shownOtherThanMain()
    {
        for (ui::Window* x : ui::loadedWindows())
            if (x != w && x->isVisible()) return x;
        return nullptr;
    }
};

// The items of a menu by name, "-" for a separator; a submenu as its name.
QStringList itemsOf(QMenu* m)
{
    // A separator gives "-", a submenu its menu's object name, and any other action its own object
    // name.
    QStringList out;
    for (QAction* a : m->actions())
        out << (a->isSeparator() ? QStringLiteral("-") : a->menu() ? a->menu()->objectName() : a->objectName());
    return out;
}

TEST_F(MenusTest, TheMenuBarHoldsTheWholeTreeInOrder)
{
    // Checks the top level, each menu's items in order, the padded captions and the F5, F2 and F3
    // shortcuts.
    open();
    QStringList top;
    for (QAction* a : w->menuBar()->actions()) top << (a->menu() ? a->menu()->objectName() : a->objectName());
    EXPECT_EQ(top, (QStringList{"opc", "izvje", "rcn", "naru", "materij", "tablprik", "cezihmenu", "serv", "povr"}));
    const auto menu = [&](const char* name) { return w->findChild<QMenu*>(name); };
    EXPECT_EQ(itemsOf(menu("opc")),
              (QStringList{"novpos", "brisposj", "-", "pospac", "-", "popispacijen", "-", "izjavnovpac", "putninal",
                           "saniprij", "prijoztuc", "evide", "ispripot", "pristnalijec", "-", "pregsadrz", "-",
                           "potvopoma", "fazprotrad", "zubtehnal", "-", "upozdr", "izvstpos", "skupost"}));
    EXPECT_EQ(itemsOf(menu("izvje")),
              (QStringList{"mjizvport", "mjesizv", "popos", "poiskat", "oizvstus", "dodizvsib", "-", "orpregpost",
                           "pregsvihpost", "-", "dnevizv", "godstizv"}));
    EXPECT_EQ(itemsOf(menu("popos")), (QStringList{"poskpp(0)", "poskpp(1)", "poskpp(2)", "poskpp(3)"}));
    EXPECT_EQ(itemsOf(menu("poiskat")), (QStringList{"ispkatkpp(0)", "ispkatkpp(1)", "ispkatkpp(2)", "ispkatkpp(3)"}));
    EXPECT_EQ(item("ispkatkpp(3)")->text(), "DTP");
    EXPECT_EQ(item("poskpp(1)")->text(), "Protetika");
    EXPECT_EQ(itemsOf(menu("rcn")), (QStringList{"protetsrn", "protetsracstar", "osracun", "privracun", "ponudrac",
                                                 "racozlj", "-", "raczakorprog"}));
    EXPECT_EQ(itemsOf(menu("cezihmenu")),
              (QStringList{"infopac", "-", "dnevnipregpor", "-", "spojnacez", "-", "storniran"}));
    EXPECT_EQ(itemsOf(menu("storniran")), QStringList{"stornposj"});
    EXPECT_EQ(itemsOf(menu("serv")),
              (QStringList{"mkbe", "listli", "sifrar", "plavknj", "-", "opodlijord", "prilag", "-", "preglbaz", "-",
                           "hzport", "hzzport2", "novrazpod", "raskopzipf", "-", "proviskDZO", "proviskcro", "-", "pom",
                           "novupr", "posporupel", "nadprog", "nadprog2", "-", "provstacez", "-", "otvnotep",
                           "povspel"}));

    // Captions: four blanks on each side at the top level, as written below.
    EXPECT_EQ(menu("opc")->title(), "    Opcije    ");
    EXPECT_EQ(menu("cezihmenu")->title(), "    Cezih    ");
    EXPECT_EQ(item("naru")->text(), "    Naručivanje    ");
    EXPECT_EQ(item("povr")->text(), "    Izlaz    ");
    EXPECT_EQ(item("prijoztuc")->text(), "Prijava ozljede i tučnjave");
    EXPECT_EQ(item("stornposj")->text(), "posjete");
    EXPECT_EQ(menu("storniran")->title(), "Storniranje");
    // With no web address set, the caption carries no address after it.
    EXPECT_EQ(item("novupr")->text(), "Novosti u programu");  // no maker's address set
    // The keys.
    EXPECT_EQ(item("novpos")->shortcut(), QKeySequence(Qt::Key_F5));
    EXPECT_EQ(item("pospac")->shortcut(), QKeySequence(Qt::Key_F2));
    EXPECT_EQ(item("protetsrn")->shortcut(), QKeySequence(Qt::Key_F3));
}

TEST_F(MenusTest, ItemsShowOnlyWhenTheirWindowOrWorkIsInTheProgram)
{
    // With protskuprac forgotten, every item whose window is not registered stays hidden, and so
    // do the links that run them.
    ui::forgetWindowName("protskuprac");
    open();
    // Windows that later parts of the program bring.
    for (const char* hidden : {"izjavnovpac", "putninal", "prijoztuc", "ispripot", "potvopoma", "fazprotrad",
                               "zubtehnal", "godstizv", "protetsrn", "protetsracstar", "osracun", "privracun",
                               "ponudrac", "racozlj", "materij", "mjizvport", "poskpp(0)", "dnevizv"})
        EXPECT_FALSE(item(hidden)->isVisible()) << hidden;
    // A submenu without a shown item is hidden with it.
    EXPECT_FALSE(w->findChild<QMenu*>("popos")->menuAction()->isVisible());
    // The links that run a hidden item are hidden too, and F3 does nothing.
    EXPECT_TRUE(w->ctl("al2(12)")->isHidden());
    EXPECT_TRUE(w->ctl("al2(19)")->isHidden());
    key(Qt::Key_F3);
    EXPECT_EQ(shownOtherThanMain(), nullptr);

    for (const char* shown : {"novpos", "pospac", "popispacijen", "evide", "pristnalijec", "pregsadrz", "upozdr",
                              "izvstpos", "skupost", "oizvstus", "raczakorprog", "tablprik", "dnevnipregpor",
                              "stornposj", "sifrar", "opodlijord", "prilag", "preglbaz", "hzport",
                              "novrazpod", "pom", "otvnotep", "povspel", "povr", "saniprij"})
        EXPECT_TRUE(item(shown)->isVisible()) << shown;

    // A window that comes into the program shows its item at the next activation.
    ui::registerWindow<InvoiceTarget>("protskuprac");
    w->hide();
    w->showWindow();
    EXPECT_TRUE(item("protetsrn")->isVisible());
    EXPECT_TRUE(item("osracun")->isVisible());
    EXPECT_FALSE(w->ctl("al2(12)")->isHidden());
}

TEST_F(MenusTest, ItemsWithThePatientCheckRefuseAnEmptyVisit)
{
    // Each item consumes one "no patient" answer and opens nothing. The targets were never loaded,
    // so they could not have been filled either.
    open();
    for (const char* name : {"saniprij", "evide", "izvstpos", "protetsrn", "osracun"}) {
        dialogs.message(ui::Answer::Ok, "Molim najprije izaberite pacijenta!");
        choose(name);
        EXPECT_TRUE(w->isVisible()) << name;
        EXPECT_EQ(shownOtherThanMain(), nullptr) << name;
    }
    // Nothing was set in a target either: they were not even loaded.
    EXPECT_EQ(ui::loadedWindow("sanprij"), nullptr);
    EXPECT_EQ(ui::loadedWindow("protskuprac"), nullptr);
}

TEST_F(MenusTest, ItemsWithoutThePatientCheckOpenTheirWindowWithNoPatient)
{
    const struct {
        const char* item;
        const char* target;
        bool hidesMain;
    } cases[] = {{"popispacijen", "popispac", true},   {"pregsadrz", "pregdiskcd", false},
                 {"skupost", "skupnipostupci", true},  {"raczakorprog", "racunpelko", true},
                 {"opodlijord", "opcipodaci", true},   {"prilag", "prilagodba", true},
                 {"preglbaz", "pregbaz", true},        {"novrazpod", "razmjenaportal", false},
                 {"pospac", "posjetepac", true}};
    // hidesMain tells whether the item hides the main window; pregdiskcd and razmjenaportal open
    // beside it. None of the items queues a message.
    open();
    core::state().practiceData[core::PracticeData::Oib] = QString("12345678901");  // else the invoices window asks
    for (const auto& c : cases) {
        choose(c.item);
        ui::Window* target = ui::loadedWindow(c.target);
        ASSERT_NE(target, nullptr) << c.item;
        EXPECT_TRUE(target->isVisible()) << c.item;
        EXPECT_EQ(w->isVisible(), !c.hidesMain) << c.item;
        EXPECT_TRUE(dialogs.messages().isEmpty()) << c.item;
        target->hide();
        w->showWindow();
    }
    // The portal window is told that the main window opened it.
    EXPECT_EQ(ui::loadedWindow("razmjenaportal")->property("gdrp").toInt(), 1);
}

// The code is set to 6 before each choice, so the check shows that both choosers set it to 1.
TEST_F(MenusTest, TheChoosersAreOpenedWithTheMainWindowsCode)
{
    struct Chooser : StandInWindow {
        Chooser() : StandInWindow("mkb") {}
    };
    struct Drugs : StandInWindow {
        Drugs() : StandInWindow("lista") {}
    };
    ui::registerWindow<Chooser>("mkb");
    ui::registerWindow<Drugs>("lista");
    open();
    for (const char* name : {"mkbe", "listli"}) {
        core::state().chooserReturnCode = 6;
        choose(name);
        EXPECT_EQ(core::state().chooserReturnCode, 1) << name;
        EXPECT_FALSE(w->isVisible()) << name;
        w->showWindow();
    }
}

// Only two of the three SanitPrijevoz rows belong to the patient, so the target reads two rows,
// and sir1 runs after reading them. The target shows while the previous surname is still loaded,
// and the typed K02.1 is not stored.
TEST_F(MenusTest, TheAmbulanceItemHandsOverThePatientAndItsRowsThenLoadsThePatient)
{
    const qint64 id = patientWithTypedDiagnosis();
    pelko.exec("INSERT INTO SanitPrijevoz (IDPac, Datum) VALUES (?, '01.02.17'), (?, '02.02.17'), (99, '03.02.17')",
               {id, id});
    core::state().patientData[core::PatientData::Surname] = QString("PRIJAŠNJI");
    choose("saniprij");
    auto* t = static_cast<AmbulanceTarget*>(ui::loadedWindow("sanprij"));
    ASSERT_NE(t, nullptr);
    EXPECT_TRUE(t->isVisible());
    EXPECT_FALSE(w->isVisible());
    EXPECT_EQ(t->ctl("Label9")->property("text").toString(), QString::number(id));
    EXPECT_EQ(t->ctl("Label1")->property("text").toString(), "IVA KOVAČ");
    EXPECT_EQ(t->ctl("Text6")->property("text").toString(), "K02.1");
    // The patient's rows only, laid out after they were read.
    EXPECT_EQ(t->data->rowCount(), 2);
    EXPECT_EQ(t->sir1Rows, 2);
    // Shown first, the patient loaded after it; the visit row is not stored.
    EXPECT_EQ(t->patientAtShow, "PRIJAŠNJI");
    EXPECT_EQ(core::state().patientData.surname(), "KOVAČ");
    EXPECT_EQ(t->storedDgAtShow, "");
}

// Both items open protskuprac with the patient loaded before it shows. Only protetsrn (and F3)
// stores the visit and hides Frame4. al2(12) shows the panel and leaves the typed K04.0 unstored,
// so K02.1 is still stored at show.
TEST_F(MenusTest, TheTwoInvoiceItemsDifferInTheirPanelAndTheSaveOnly)
{
    patientWithTypedDiagnosis();
    // The new prosthetic invoice: the visit stored and the patient loaded before it
    // shows, without the panel of personal invoices.
    core::state().patientData[core::PatientData::Surname] = QString("PRIJAŠNJI");
    choose("protetsrn");
    auto* t = static_cast<InvoiceTarget*>(ui::loadedWindow("protskuprac"));
    ASSERT_NE(t, nullptr);
    EXPECT_TRUE(t->isVisible());
    EXPECT_FALSE(w->isVisible());
    EXPECT_TRUE(t->ctl("Frame4")->isHidden());
    EXPECT_EQ(t->storedDgAtShow, "K02.1");
    EXPECT_EQ(t->patientAtShow, "KOVAČ");

    // The personal invoice: the same window with the panel, nothing stored.
    t->hide();
    w->showWindow();
    setText("Text6", "K04.0");
    core::state().patientData[core::PatientData::Surname] = QString("PRIJAŠNJI");
    press(w, "al2(12)");
    EXPECT_TRUE(t->isVisible());
    EXPECT_FALSE(w->isVisible());
    EXPECT_FALSE(t->ctl("Frame4")->isHidden());
    EXPECT_EQ(t->storedDgAtShow, "K02.1");
    EXPECT_EQ(t->patientAtShow, "KOVAČ");

    // F3 is the new prosthetic invoice.
    t->hide();
    w->showWindow();
    key(Qt::Key_F3);
    EXPECT_TRUE(t->isVisible());
    EXPECT_TRUE(t->ctl("Frame4")->isHidden());
    EXPECT_EQ(t->storedDgAtShow, "K04.0");
}

// The registers window gets the patient's ID and name. izvstpos opens izvanstand over a hidden
// main window. oizvstus asks for a start date, and Cancel leaves both windows as they were.
TEST_F(MenusTest, TheRegistersGetThePatientAndTheNonStandardReportRunsHidden)
{
    const qint64 id = patientWithTypedDiagnosis();
    choose("evide");
    ui::Window* registers = ui::loadedWindow("evidenc");
    ASSERT_NE(registers, nullptr);
    EXPECT_TRUE(registers->isVisible());
    EXPECT_FALSE(w->isVisible());
    EXPECT_EQ(registers->ctl("Label9")->property("text").toString(), QString::number(id));
    EXPECT_EQ(registers->ctl("Label1(1)")->property("text").toString(), "IVA KOVAČ");
    EXPECT_EQ(core::state().patientData.surname(), "KOVAČ");
    registers->hide();
    w->showWindow();

    choose("izvstpos");
    ui::Window* nonStandard = ui::loadedWindow("izvanstand");
    ASSERT_NE(nonStandard, nullptr);
    EXPECT_TRUE(nonStandard->isVisible());
    EXPECT_FALSE(w->isVisible());
    nonStandard->hide();
    w->showWindow();

    // The period report asks its period; the window stays hidden, the main window as it was.
    dialogs.inputCancel("Početni datum (u formatu dd.mm.gg ili ddmmgg)");
    choose("oizvstus");
    EXPECT_FALSE(nonStandard->isVisible());
    EXPECT_TRUE(w->isVisible());
    EXPECT_EQ(dialogs.pending(), 0);
}

TEST_F(MenusTest, ThePatientListStandsOnTheVisitsPatient)
{
    // Patients are stored before and after the chosen one, so the list has to move to the visit's
    // patient and not rest on the first or the last row.
    addPatient(pelko, {{"Prezime", "ANIĆ"}, {"Ime", "ANA"}});
    const qint64 id = choosePatient(40 * 365);
    addPatient(pelko, {{"Prezime", "ŽUPAN"}, {"Ime", "ZORAN"}});
    choose("popispacijen");
    auto* list = ui::window<patients::popispac>();
    EXPECT_TRUE(list->isVisible());
    ASSERT_TRUE(list->Data1()->hasRow());
    EXPECT_EQ(list->Data1()->value("ID").toInt(), id);
}

TEST_F(MenusTest, F2ShowsThePatientsVisitsInTimeOrderAfterStoringTheVisit)
{
    const qint64 id = patientWithTypedDiagnosis();
    setText("Label2(2)", "01.02.1977");
    setText("Text4(0)", "10.06.17");
    // Earlier visits of the patient, stored out of time order.
    const QString pid = QString::number(id);
    const char* dates[] = {"20.01.18", "05.03.17", "28.12.99"};
    int k = 0;
    // Fills three rows other than the current visit with the three dates, in that order.
    for (qint64 row = 1; k < 3; ++row)
        if (row != Target::visit)
            setRow(row, {{"Prezime", "KOVAČ"}, {"ID", pid}, {"Datum", dates[k++]}, {"Vrijeme", "08:00:00"}});
    key(Qt::Key_F2);
    auto* visits = ui::window<patients::posjetepac>();
    ASSERT_TRUE(visits->isVisible());
    EXPECT_FALSE(w->isVisible());
    EXPECT_EQ(visits->windowTitle(), "Posjete pacijenta IVA KOVAČ, 01.02.1977");
    EXPECT_EQ(stored(Target::visit, "Dg").toString(), "K02.1");
    // The last row is the latest visit, whatever its day of the month.
    EXPECT_EQ(visits->data()->value("Datum").toString(), "20.01.18");
    visits->data()->moveFirst();
    EXPECT_EQ(visits->data()->value("Datum").toString(), "28.12.99");
}

TEST_F(MenusTest, TheKeysAndItemsThatStoreOrLeaveTheVisitTakeNoWrongDateWithThem)
{
    patientWithTypedDiagnosis();
    setText("Text4(0)", "07.03.17");
    ASSERT_TRUE(w->data()->updateRecord());
    // The focus moves between boxes only in the active window.
    w->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(w));
    // Every case types "32.01.17" into the date box first and then presses the key or chooses the
    // item.
    const struct {
        int key;  // pressed with the focus in the date box, or else
        const char* item;  // chosen from the menu
    } cases[] = {{Qt::Key_F5, ""}, {Qt::Key_F2, ""}, {Qt::Key_F3, ""}, {0, "novpos"}, {0, "pospac"}, {0, "protetsrn"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.key ? QKeySequence(c.key).toString().toStdString() : std::string(c.item));
        // The invalid date shows this message. The box goes back to 07.03.17, the stored date is
        // unchanged, and the visit, the shown windows and the main window all stay as they were.
        dialogs.message(ui::Answer::Ok, "\"32.01.17\" nije ispravan datum posjete.\nUpišite datum u obliku dd.mm.gg "
                                        "ili dd.mm.gggg, na primjer 07.03.17.");
        testsupport::typeInto(w, "Text4(0)", "32.01.17");
        if (c.key)
            key(c.key);
        else
            choose(c.item);
        EXPECT_EQ(dialogs.pending(), 0);
        EXPECT_EQ(br(), Target::visit);
        EXPECT_EQ(stored(Target::visit, "Datum").toString(), "07.03.17");
        EXPECT_EQ(text("Text4(0)"), "07.03.17");
        EXPECT_TRUE(w->isVisible());
        EXPECT_EQ(shownOtherThanMain(), nullptr);
    }
}

// ---- the two patient forms ----

class FormsTest : public MenusTest {
protected:
    void SetUp() override
    {
        MenusTest::SetUp();
        // Empties the hand-over and the printer choice, then installs a single recording printer
        // as entry 0, so printed() sees each text sent to print.
        print::resetHandOver();
        print::resetPrinterSelection();
        printer = std::make_shared<print::RecordingPrinter>("HP LaserJet");
        print::PrinterHub::instance().install({printer}, 0);
    }
    void TearDown() override
    {
        print::PrinterHub::instance().reset();
        print::resetHandOver();
        MenusTest::TearDown();
    }
    // The visit's patient in the register with the given sex and OIB.
    void patient(const db::Value& sex, const db::Value& oib)
    {
        const qint64 id = addPatient(pelko, {{"Prezime", "KOVAČ"}, {"Ime", "IVA"}, {"DatRodj", "1977-02-01"},
                                             {"Spol", sex}, {"OIB", oib}, {"Ulica", "Ilica 1"}, {"Grad", "Zagreb"}});
        if (!w) open();
        setText("Label2(0)", "KOVAČ");
        setText("Label2(3)", QString::number(id));
        auto& practice = core::state().practiceData;
        practice[core::PracticeData::DoctorFirstName] = QString("ANA");
        practice[core::PracticeData::DoctorSurname] = QString("ZUBIĆ");
        practice[core::PracticeData::PracticeAddress] = QString("Korzo 5, Rijeka");
    }
    // A layout that prints slots 0 to 5 one under the other, so that the values
    // handed to the engine can be read back exactly.
    void probeLayout(const QString& document)
    {
        // Replaces the document's layout rows with six. Slot k has a value of 20 + 10k and its own
        // number as text, so printed() reads the slots in order.
        db::Database lista("Lista.mdb");
        lista.exec("DELETE FROM " + document);
        for (int slot = 0; slot < 6; ++slot)
            lista.exec("INSERT INTO " + document + " VALUES (?, 91, 20, ?, 0, 0, 10, ?, NULL)",
                       {slot + 1, 20 + 10 * slot, QString::number(slot)});
    }
    QStringList printed() const
    {
        QStringList out;
        for (const print::TextOp& t : printer->texts()) out << t.text;
        return out;
    }
    std::shared_ptr<print::RecordingPrinter> printer;
};

// Cancel at the question prints nothing and loads no patient. Ok prints six slots: the doctor with
// a title, the name, the birth date as dd.mm.yyyy, street and city joined by two blanks, today's
// date and the practice address, in portrait. Without a patient, the form is refused before the
// question.
TEST_F(FormsTest, TheConsentFormAsksFirstAndPrintsTheDoctorPatientAndPracticeWithTwoBlanks)
{
    probeLayout("PristanakNaLijecenje");
    patient(QString("Ž"), QString("12345678903"));
    const QString question = "Želite li ispisati Izjavu - Pristanak na stomatološko liječenje?";
    dialogs.message(ui::Answer::Cancel, question);
    choose("pristnalijec");
    EXPECT_EQ(printer->documentsEnded(), 0);
    EXPECT_TRUE(printer->ops().empty());
    EXPECT_EQ(core::state().patientData.surname(), "");  // nothing loaded either

    dialogs.message(ui::Answer::Ok, question);
    choose("pristnalijec");
    EXPECT_EQ(dialogs.shown().back().title, "Pristanak na liječenje");
    EXPECT_EQ(dialogs.shown().back().buttons, ui::Buttons::OkCancel);
    EXPECT_EQ(printed(), (QStringList{"ANA ZUBIĆ, dr. med. dent.", "IVA KOVAČ", "01.02.1977", "Ilica 1  Zagreb",
                                      "07.03.2017", "Korzo 5, Rijeka"}));
    EXPECT_EQ(printer->documentNames(), QStringList{"PristanakNaLijecenje"});
    EXPECT_EQ(printer->orientation(), print::portrait);

    // Without a patient: refused before the question.
    printer->clear();
    setText("Label2(0)", "");
    dialogs.message(ui::Answer::Ok, "Molim najprije izaberite pacijenta!");
    choose("pristnalijec");
    EXPECT_TRUE(printer->ops().empty());
}

// Prints without asking. For a patient with no sex and no OIB, those two slots drop out even
// though printValues still holds an earlier "M" and OIB. The address here has a single blank.
TEST_F(FormsTest, TheQuestionnaireHasOneBlankAndNoSexOrOibTheRegisterLacks)
{
    probeLayout("UpitnikOZdravlju");
    patient(QString("Ž"), QString("12345678903"));
    choose("upozdr");  // no question
    EXPECT_EQ(printed(), (QStringList{"07.03.2017", "Ž", "IVA KOVAČ", "12345678903", "Ilica 1 Zagreb", "01.02.1977"}));

    printer->clear();
    patient(db::Value(), db::Value());
    // What an earlier print left in the slots never shows on this patient's form.
    print::handOver().printValues[1] = QString("M");
    print::handOver().printValues[3] = QString("99999999999");
    choose("upozdr");
    EXPECT_EQ(printed(), (QStringList{"07.03.2017", "IVA KOVAČ", "Ilica 1 Zagreb", "01.02.1977"}));
    EXPECT_EQ(printer->documentNames(), QStringList{"UpitnikOZdravlju"});
}

TEST_F(FormsTest, BothFormsAreDrawnFromTheirShippedLayouts)
{
    // No probeLayout, so the shipped layouts print. Every text has x ≥ 0 and y < 290.
    patient(QString("Ž"), QString("12345678903"));
    dialogs.message(ui::Answer::Ok);
    choose("pristnalijec");
    choose("upozdr");
    EXPECT_EQ(printer->documentNames(), (QStringList{"PristanakNaLijecenje", "UpitnikOZdravlju"}));
    const QStringList all = printed();
    for (const char* text : {"IZJAVA", "Pristanak na stomatološko liječenje", "ANA ZUBIĆ, dr. med. dent.",
                             "Ilica 1  Zagreb", "UPITNIK O ZDRAVLJU", "12345678903", "Ilica 1 Zagreb"})
        EXPECT_TRUE(all.contains(text)) << text;
    // Every drawing lies on the A4 sheet.
    for (const print::TextOp& t : printer->texts()) {
        EXPECT_GE(t.x, 0);
        EXPECT_LT(t.y, 290) << t.text.toStdString();
    }
}

// ---- documents, web pages and programs ----

class LauncherItemsTest : public MenusTest {
protected:
    // Records every launch made during a test of this fixture.
    testsupport::RecordingLauncher launcher;
};

TEST_F(LauncherItemsTest, WebItemsOpenNothingWithoutTheirHosts)
{
    open();
    // With no hosts set, neither these items nor the Label3 press launch anything.
    for (const char* name : {"hzport", "hzzport2", "novupr", "posporupel", "provstacez", "otvnotep"}) choose(name);
    press(w, "Label3");
    EXPECT_TRUE(launcher.empty());
}

TEST_F(LauncherItemsTest, WebItemsOpenTheirPagesOnTheSetHosts)
{
    // The HZZO portal host gets "wps/myportal" appended for both portal items. The Web entry is
    // opened over https with a page name per item. Label3 shows name, phone and web separated by
    // three blanks, and pressing it opens the contact page.
    folder.write("Postavke.ini", "[Poveznice]\nHZZOPortal=https://portal.hzzo.example/\n"
                                 "[Pelko]\nNaziv=Pelko d.o.o.\nTelefon=01 555 1234\nWeb=www.pelko.example\n");
    open();
    EXPECT_EQ(item("novupr")->text(), "Novosti u programu www.pelko.example");
    EXPECT_EQ(text("Label3"), "Pelko d.o.o.   01 555 1234   www.pelko.example");
    for (const char* name : {"hzport", "hzzport2", "novupr", "posporupel", "provstacez"}) choose(name);
    press(w, "Label3");
    QStringList urls;
    for (const auto& c : launcher.calls()) {
        EXPECT_EQ(c.kind, testsupport::RecordingLauncher::Kind::Url);
        urls << c.target;
    }
    EXPECT_EQ(urls, (QStringList{"https://portal.hzzo.example/wps/myportal", "https://portal.hzzo.example/wps/myportal",
                                 "https://www.pelko.example/stomatologija.html", "https://www.pelko.example/kontakt.html",
                                 "https://www.pelko.example/cezihstatus.html", "https://www.pelko.example/kontakt.html"}));
}

TEST_F(LauncherItemsTest, TheShippedDocumentsAndTheEditorOpen)
{
    // sifrar and plavknj open their .rtx files in lowriter, pom opens DirevUpute.rtf as a
    // document, and otvnotep runs gedit.
    launcher.install("lowriter");
    launcher.install("gedit");
    open();
    choose("sifrar");
    choose("plavknj");
    choose("pom");
    choose("otvnotep");
    const auto& calls = launcher.calls();
    ASSERT_EQ(calls.size(), 4u);
    EXPECT_EQ(calls[0].target, "lowriter");
    EXPECT_EQ(calls[0].args, QStringList{folder.file("Sifrarnici.rtx")});
    EXPECT_EQ(calls[1].args, QStringList{folder.file("Postupci.rtx")});
    EXPECT_EQ(calls[2].kind, testsupport::RecordingLauncher::Kind::Document);
    EXPECT_EQ(calls[2].target, folder.file("DirevUpute.rtf"));
    EXPECT_EQ(calls[3].kind, testsupport::RecordingLauncher::Kind::Program);
    EXPECT_EQ(calls[3].target, "gedit");
    // The documents were put into the program folder, named as demo data.
    QFile codes(folder.file("Sifrarnici.rtx"));
    ASSERT_TRUE(codes.open(QIODevice::ReadOnly));
    EXPECT_TRUE(QString::fromUtf8(codes.readAll()).startsWith("ŠIFRARNICI (DEMO)"));
    EXPECT_TRUE(QFileInfo(folder.file("Postupci.rtx")).isWritable());
    QFile help(folder.file("DirevUpute.rtf"));
    ASSERT_TRUE(help.open(QIODevice::ReadOnly));
    EXPECT_TRUE(help.readAll().startsWith("{\\rtf1\\ansi\\ansicpg1250"));

    // A document the practice changed stays as it is.
    QFile changed(folder.file("Postupci.rtx"));
    ASSERT_TRUE(changed.open(QIODevice::WriteOnly));
    changed.write("moj popis");
    changed.close();
    choose("plavknj");
    ASSERT_TRUE(changed.open(QIODevice::ReadOnly));
    EXPECT_EQ(changed.readAll(), "moj popis");
}

}  // namespace
}  // namespace receptiontest

#include "prijem_menus_test.moc"
