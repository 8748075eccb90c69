// The window layer driven as a user drives it: by window and control names, with
// the test dialog service answering the message boxes.
#include "platform/clock.h"
#include "platform/ui/controls.h"
#include "platform/ui/linklabel.h"
#include "platform/ui/registry.h"
#include "platform/ui/timer.h"
#include "support/recordinglauncher.h"
#include "support/scripteddialogs.h"
#include "support/windowdriver.h"

#include <QApplication>
#include <QCheckBox>
#include <QInputDialog>
#include <QAction>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMessageBox>
#include <QPixmapCache>
#include <QPlainTextEdit>
#include <QPointer>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <QVBoxLayout>
#include <gtest/gtest.h>

using namespace testsupport;

namespace {

// Two small windows in the shape of the program's: an entry window that keeps a
// log of its events, and a list window it opens.
class probna : public ui::Window {
    Q_OBJECT
public:
    probna() : ui::Window("probna")
    {
        auto* lay = new QVBoxLayout(this);
        texts = ui::ControlArray<QLineEdit>(this, "Text1", 0, 2);
        for (QLineEdit* t : texts)
            lay->addWidget(t);
        auto* poruka = ui::make<QPushButton>(this, "Command1", "Poruka");
        lay->addWidget(poruka);
        connect(poruka, &QPushButton::clicked, this, [this] {
            log << "click";
            ui::msg("Spremljeno.");
        });
        auto* link = ui::make<ui::LinkLabel>(this, "al1(0)", "Otvori popis");
        lay->addWidget(link);
        connect(link, &ui::LinkLabel::clicked, this, [this] { log << "link"; });
        auto* tmr = new ui::Timer(this, "Timer1");
        tmr->setInterval(60000);
        connect(tmr, &ui::Timer::timeout, this, [this] { log << "timer"; });
        timer = tmr;
        setEnterMovesFocus(true);
    }
    QStringList log;
    ui::ControlArray<QLineEdit> texts;
    ui::Timer* timer = nullptr;
    bool swallowX = false;
    bool previewTakesF4 = false;

protected:
    bool previewAlwaysTakes(const QKeyEvent* e) const override { return previewTakesF4 && e->key() == Qt::Key_F4; }
    void onLoad() override { log << "load"; }
    void onActivate() override
    {
        log << "activate";
        // Reloading on activation would throw away what is being typed.
        texts[0]->setFocus();
    }
    bool onKeyPreview(QKeyEvent* e) override
    {
        if (e->key() == Qt::Key_F2 || e->key() == Qt::Key_F4) {
            log << QKeySequence(e->key()).toString();
            return true;
        }
        return swallowX && e->key() == Qt::Key_X;
    }
    void onUnload() override { log << "unload"; }
};

class popisprobni : public ui::Window {
    Q_OBJECT
public:
    popisprobni() : ui::Window("popisprobni") { new QVBoxLayout(this); }
    int activations = 0;

protected:
    void onActivate() override { ++activations; }
};
PELKO_REGISTER_WINDOW(popisprobni);

class WindowTest : public ::testing::Test {
protected:
    void TearDown() override
    {
        ui::destroyAllWindows();
        pclock::reset();
    }
    ScriptedDialogs dialogs;
};

TEST_F(WindowTest, OneInstanceLoadedOnFirstUseAndFoundByName)
{
    EXPECT_EQ(ui::loadedWindow("probna"), nullptr);
    probna* w = ui::window<probna>();
    EXPECT_EQ(w->log, QStringList{"load"});  // asking for it loads it, hidden
    EXPECT_FALSE(w->isVisible());
    EXPECT_EQ(ui::window<probna>(), w);
    EXPECT_EQ(ui::windowByName("PROBNA"), w);
    // A registered class is created by name; an unknown name gives none.
    ui::Window* p = ui::windowByName("popisprobni");
    ASSERT_NE(p, nullptr);
    EXPECT_EQ(p, ui::window<popisprobni>());
    EXPECT_EQ(ui::windowByName("nepostoji"), nullptr);
    EXPECT_EQ(w->ctl<QLineEdit>("Text1", 2), w->texts[2]);
    EXPECT_THROW(w->ctl<QLineEdit>("Text1(3)"), std::logic_error);
}

TEST_F(WindowTest, LoadBeforeActivateAndActivationOnShowAndSwitchOnly)
{
    probna* w = ui::window<probna>();
    popisprobni* p = ui::window<popisprobni>();
    w->showWindow();
    EXPECT_EQ(w->log, (QStringList{"load", "activate"}));
    // Showing a visible active window again changes nothing.
    w->showWindow();
    EXPECT_EQ(w->log.count("activate"), 1);

    // A message box closes: no activation, and the text typed stays.
    typeInto(w, "Text1(1)", "pola upisano");
    dialogs.message(ui::Answer::Ok, "Spremljeno.");
    press(w, "Command1");
    processEvents();
    EXPECT_EQ(w->log.count("activate"), 1);
    EXPECT_EQ(w->ctl<QLineEdit>("Text1(1)")->text(), "pola upisano");

    // Switching to another window of the program and back activates each.
    p->showWindow();
    processEvents();
    EXPECT_EQ(p->activations, 1);
    QApplication::setActiveWindow(w);
    processEvents();
    EXPECT_EQ(w->log.count("activate"), 2);
    QApplication::setActiveWindow(p);
    processEvents();
    EXPECT_EQ(p->activations, 2);
    w->showWindow();  // visible but not active: Show activates it
    EXPECT_EQ(w->log.count("activate"), 3);
}

TEST_F(WindowTest, RealMessageBoxDoesNotActivateTheWindowAgain)
{
    ui::QtDialogService qt;
    ui::setDialogs(&qt);
    probna* w = ui::window<probna>();
    w->showWindow();
    QApplication::setActiveWindow(w);
    processEvents();
    const int before = int(w->log.count("activate"));
    QString seen;
    QTimer::singleShot(0, [&] {
        if (auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget())) {
            seen = box->text();
            box->buttons().constFirst()->click();
        }
    });
    const ui::Answer a = ui::ask("Nastaviti?", ui::Buttons::OkCancel);
    ui::setDialogs(&dialogs);
    processEvents();
    QApplication::setActiveWindow(w);  // the desktop gives the window back
    processEvents();
    EXPECT_EQ(seen, "Nastaviti?");
    EXPECT_EQ(a, ui::Answer::Ok);
    EXPECT_EQ(w->log.count("activate"), before);
}

TEST_F(WindowTest, OpenerProtocolAndBackByEscAndCloseButton)
{
    probna* w = ui::window<probna>();
    popisprobni* p = ui::window<popisprobni>();
    w->showWindow();
    ui::openFrom(w, p, 3);
    EXPECT_TRUE(p->isVisible());
    EXPECT_FALSE(w->isVisible());
    EXPECT_EQ(p->opener(), w);
    EXPECT_EQ(p->openerCode(), 3);

    pressKey(p, Qt::Key_Escape);
    EXPECT_TRUE(w->isVisible());
    EXPECT_FALSE(p->isVisible());
    EXPECT_EQ(w->log.count("activate"), 2);

    ui::openFrom(w, p, 3);
    closeButton(p);  // the close request is cancelled and runs the back action
    EXPECT_TRUE(w->isVisible());
    EXPECT_FALSE(p->isVisible());
    EXPECT_EQ(ui::loadedWindow("popisprobni"), p);  // hidden, not destroyed

    // Esc inside a text box goes back too (the box leaves it over).
    ui::openFrom(w, p, 3);
    pressKey(p, Qt::Key_Escape);
    ui::openFrom(p, w);
    focus(w, "Text1(2)");
    w->setOpener(p);
    pressKey(w, Qt::Key_Escape);
    EXPECT_TRUE(p->isVisible());
    EXPECT_FALSE(w->isVisible());
}

TEST_F(WindowTest, KeyPreviewSwallowsKeysBeforeTheControl)
{
    probna* w = ui::window<probna>();
    w->showWindow();
    typeInto(w, "Text1(0)", "ab");
    pressKey(w, Qt::Key_F2);
    EXPECT_EQ(w->log.count("F2"), 1);  // offered once, not again on its way up
    w->swallowX = true;
    typeInto(w, "Text1(0)", "xyx", false);
    EXPECT_EQ(w->texts[0]->text(), "aby");
}

TEST_F(WindowTest, AKeyThePreviewAlwaysTakesSkipsTheShortcuts)
{
    probna* w = ui::window<probna>();
    auto* action = new QAction(w);
    action->setShortcut(Qt::Key_F4);
    action->setShortcutContext(Qt::WindowShortcut);
    w->addAction(action);
    QObject::connect(action, &QAction::triggered, w, [w] { w->log << "shortcut"; });
    w->showWindow();
    w->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(w));  // shortcuts work in the active window only
    focus(w, "Text1(0)");
    // A shortcut comes before the preview of its key...
    pressKey(w, Qt::Key_F4);
    EXPECT_EQ(w->log.count("shortcut"), 1);
    EXPECT_EQ(w->log.count("F4"), 0);
    // ...unless the window says its preview always takes the key.
    w->previewTakesF4 = true;
    pressKey(w, Qt::Key_F4);
    EXPECT_EQ(w->log.count("shortcut"), 1);
    EXPECT_EQ(w->log.count("F4"), 1);
    typeInto(w, "Text1(1)", "ab");
    EXPECT_EQ(w->texts[1]->text(), "ab");  // other keys as before
}

// A key with Alt belongs to the menus and the desktop: it types nothing into a box,
// whether or not a menu answers to its letter, and the window's own keys do not
// answer to it; the menu's letter still opens the menu, and AltGr (Ctrl and Alt
// together) still types the keyboard's @.
TEST_F(WindowTest, AKeyWithAltTypesNothingAndMenusStillAnswerToTheirLetter)
{
    probna* w = ui::window<probna>();
    QMenu* reports = ui::addMenu(w->menuBar(), "izvje", "&Izvješća");
    ui::addMenuItem(reports, "popos", "po postupcima");
    auto* notes = ui::make<QPlainTextEdit>(w, "Text2");
    w->layout()->addWidget(notes);
    w->showWindow();
    w->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(w));  // menu letters work in the active window only
    focus(w, "Text1(0)");
    QTest::keyClick(w->texts[0], Qt::Key_I, Qt::AltModifier);
    EXPECT_EQ(QApplication::activePopupWidget(), reports);
    reports->close();
    EXPECT_TRUE(w->texts[0]->text().isEmpty());
    for (QWidget* box : {static_cast<QWidget*>(w->texts[0]), static_cast<QWidget*>(notes)}) {
        SCOPED_TRACE(box->objectName().toStdString());
        box->setFocus();
        typeKeys(box, "04.03.13");
        pressAltKeys(box);
        EXPECT_EQ(box->property(box == notes ? "plainText" : "text").toString(), "04.03.13");
        QTest::sendKeyEvent(QTest::Click, box, Qt::Key_Q, QStringLiteral("@"), Qt::ControlModifier | Qt::AltModifier);
        EXPECT_EQ(box->property(box == notes ? "plainText" : "text").toString(), "04.03.13@");
    }
    // Alt+F4 is the desktop's, not the window's own F4.
    EXPECT_EQ(w->log.count("F4"), 0);
    pressKey(w, Qt::Key_F4);
    EXPECT_EQ(w->log.count("F4"), 1);
}

TEST_F(WindowTest, EnterMovesToTheNextFieldInEntryWindows)
{
    probna* w = ui::window<probna>();
    w->showWindow();
    focus(w, "Text1(0)");
    pressKey(w, Qt::Key_Return);
    EXPECT_EQ(w->focusWidget(), w->texts[1]);
    pressKey(w, Qt::Key_Enter, Qt::KeypadModifier);
    EXPECT_EQ(w->focusWidget(), w->texts[2]);
    // On a button, Enter presses it.
    focus(w, "Command1");
    dialogs.message(ui::Answer::Ok, "Spremljeno.");
    pressKey(w, Qt::Key_Return);
    EXPECT_EQ(w->log.count("click"), 1);
}

TEST_F(WindowTest, LinkLabelClickAndTargetAddress)
{
    RecordingLauncher launcher;
    probna* w = ui::window<probna>();
    w->showWindow();
    press(w, "al1(0)");
    EXPECT_EQ(w->log.count("link"), 1);
    EXPECT_TRUE(launcher.empty());
    auto* link = w->ctl<ui::LinkLabel>("al1(0)");
    link->setTargetUrl("https://primjer.hr/racuni/12345678901");
    press(w, "al1(0)");
    ASSERT_EQ(launcher.calls().size(), 1u);
    EXPECT_EQ(launcher.last().kind, RecordingLauncher::Kind::Url);
    EXPECT_EQ(launcher.last().target, "https://primjer.hr/racuni/12345678901");
    link->setEnabled(false);
    press(w, "al1(0)");
    EXPECT_EQ(w->log.count("link"), 2);
}

TEST_F(WindowTest, ALinkIsReachedWithTabPressedWithKeysAndDrawnAsAPlainLabel)
{
    probna* w = ui::window<probna>();
    w->showWindow();
    auto* link = w->ctl<ui::LinkLabel>("al1(0)");
    w->ctl<QLineEdit>("Text1(2)")->setFocus(Qt::OtherFocusReason);
    for (int i = 0; i < 4 && w->focusWidget() != link; ++i)
        pressKey(w, Qt::Key_Tab);
    ASSERT_EQ(w->focusWidget(), link);
    pressKey(w, Qt::Key_Space);
    pressKey(w, Qt::Key_Return);
    EXPECT_EQ(w->log.count("link"), 2);

    // Whichever way the caption is set, it is drawn and measured as a label that
    // takes no focus draws it; set as a link's, it makes no text document.
    for (const bool throughTheLabel : {false, true}) {
        const QString caption = throughTheLabel ? "Drugi popis" : "Treći popis (F9)";
        if (throughTheLabel)
            static_cast<QLabel*>(link)->setText(caption);
        else
            link->setText(caption);
        QLabel plain(caption, w);
        plain.setFont(link->font());
        EXPECT_EQ(link->text(), caption);
        EXPECT_EQ(link->sizeHint(), plain.sizeHint());
        EXPECT_EQ(link->minimumSizeHint(), plain.minimumSizeHint());
        plain.resize(link->size());
        EXPECT_EQ(link->grab().toImage(), plain.grab().toImage());
        EXPECT_EQ(link->focusPolicy(), Qt::TabFocus);
        if (throughTheLabel) continue;
        for (QObject* child : link->children())
            EXPECT_STRNE(child->metaObject()->className(), "QWidgetTextControl");
    }
    EXPECT_EQ(w->focusWidget(), link);
    pressKey(w, Qt::Key_Enter);
    EXPECT_EQ(w->log.count("link"), 3);
}

TEST_F(WindowTest, TimerFiresFromTheTestClock)
{
    pclock::set(QDateTime(QDate(2017, 3, 7), QTime(9, 0)));
    probna* w = ui::window<probna>();
    w->timer->setEnabled(true);
    pclock::advance(59'000);
    EXPECT_EQ(w->log.count("timer"), 0);
    pclock::advance(1'000);
    EXPECT_EQ(w->log.count("timer"), 1);
    // Late by many intervals, it fires once and counts on from now.
    pclock::advance(600'000);
    EXPECT_EQ(w->log.count("timer"), 2);
    pclock::advance(59'999);
    EXPECT_EQ(w->log.count("timer"), 2);
    pclock::advance(1);
    EXPECT_EQ(w->log.count("timer"), 3);
    w->timer->setEnabled(false);
    pclock::advance(120'000);
    EXPECT_EQ(w->log.count("timer"), 3);
    // Setting the clock back re-arms it from the new time.
    w->timer->setEnabled(true);
    pclock::set(QDateTime(QDate(2017, 3, 1), QTime(8, 0)));
    pclock::advance(60'000);
    EXPECT_EQ(w->log.count("timer"), 4);
}

TEST_F(WindowTest, UnloadAndLoadAgain)
{
    probna* w = ui::window<probna>();
    w->showWindow();
    QStringList* log = &w->log;
    EXPECT_EQ(log->last(), "activate");
    ui::unload<probna>();
    EXPECT_EQ(ui::loadedWindow("probna"), nullptr);
    processEvents();
    probna* again = ui::window<probna>();
    EXPECT_EQ(again->log, QStringList{"load"});
}

TEST_F(WindowTest, AnUnloadedWindowIsFreedWhenTheEventLoopRuns)
{
    // Unloaded from its own handler, as a window's back button does: the window
    // lives until the handler has returned, then the program's loop frees it.
    QPointer<probna> w = ui::window<probna>();
    w->showWindow();
    QPointer<QPushButton> button = new QPushButton(w);
    QObject::connect(button, &QPushButton::clicked, w, [] { ui::unload<probna>(); });
    button->click();
    EXPECT_FALSE(w.isNull());
    QEventLoop loop;
    QTimer::singleShot(0, &loop, &QEventLoop::quit);
    loop.exec();
    EXPECT_TRUE(w.isNull());
    EXPECT_TRUE(button.isNull());
}

TEST_F(WindowTest, AnUnloadedWindowLeavesNoDrawnPiecesOfItsControlsInTheStyleCache)
{
    // A button coloured by the window, as the program's windows colour their
    // fields: the style keeps its drawn face under a key of the button's palette,
    // a palette that no window opened later shares.
    probna* w = ui::window<probna>();
    auto* button = new QPushButton("Spremi", w);
    QPalette coloured = button->palette();
    coloured.setColor(QPalette::Button, Qt::yellow);
    button->setPalette(coloured);
    w->showWindow();
    w->grab();
    QPixmap face(40, 20);
    face.fill(Qt::yellow);
    const QString key = QStringLiteral("probna-face-%1").arg(button->palette().cacheKey());
    ASSERT_TRUE(QPixmapCache::insert(key, face));
    QPixmap found;
    ASSERT_TRUE(QPixmapCache::find(key, &found));

    ui::unload<probna>();
    processEvents();
    EXPECT_FALSE(QPixmapCache::find(key, &found));
    // The next opening draws its own pieces again.
    ui::window<probna>()->showWindow();
    EXPECT_FALSE(ui::window<probna>()->grab().isNull());
}

TEST(ControlNames, IndexedNamesAndArrays)
{
    EXPECT_EQ(ui::indexedName("Lb1", 17), "Lb1(17)");
    const auto n = ui::splitName("al2(3)");
    EXPECT_EQ(n.base, "al2");
    EXPECT_EQ(n.index, 3);
    EXPECT_FALSE(ui::splitName("Data1").index.has_value());
    QWidget parent;
    ui::ControlArray<QCheckBox> checks(&parent, "Check1", 1, 3);
    EXPECT_EQ(checks.lbound(), 1);
    EXPECT_EQ(checks.ubound(), 3);
    EXPECT_EQ(checks[2]->objectName(), "Check1(2)");
    EXPECT_EQ(checks.indexOf(checks[3]), 3);
    int clicked = -1;
    checks.connectAll(&QCheckBox::clicked, &parent, [&](int index, bool) { clicked = index; });
    checks[3]->click();
    EXPECT_EQ(clicked, 3);
    EXPECT_EQ(ui::twipsToPixels(1440), int(QGuiApplication::primaryScreen()->logicalDotsPerInch() + 0.5));
}

// Runs act on the modal dialog that the next call opens.
template <class Act>
void onNextDialog(Act act)
{
    QTimer::singleShot(0, [act] {
        if (QWidget* d = QApplication::activeModalWidget())
            act(d);
    });
}

TEST(Dialogs, QtDialogsAnswerInCroatian)
{
    ui::QtDialogService qt;
    QString defaultCaption;
    onNextDialog([&](QWidget* d) {
        auto* box = qobject_cast<QMessageBox*>(d);
        defaultCaption = box->defaultButton()->text();
        QTest::keyClick(box, Qt::Key_Escape);
    });
    EXPECT_EQ(qt.message("Spremiti promjene?", {ui::Buttons::YesNoCancel, "Potvrda", ui::Icon::Question, 1}),
              ui::Answer::Cancel);
    EXPECT_EQ(defaultCaption, "Ne");

    onNextDialog([](QWidget* d) {
        auto* in = qobject_cast<QInputDialog*>(d);
        in->setTextValue("010317");
        in->accept();
    });
    EXPECT_EQ(qt.input("Početni datum", "PELKO", "01.02.17"), "010317");
    onNextDialog([](QWidget* d) { qobject_cast<QDialog*>(d)->reject(); });
    EXPECT_EQ(qt.input("Početni datum", "PELKO", "01.02.17"), "");
}

TEST(Dialogs, OldFilterFormBecomesQtFilter)
{
    EXPECT_EQ(ui::qtFilter("Unl. fajl (*.unl)|*.unl|Svi fajlovi (*.*)|*.*"),
              "Unl. fajl (*.unl);;Svi fajlovi (*)");
    EXPECT_EQ(ui::qtFilter("Slike|*.jpg;*.bmp"), "Slike (*.jpg *.bmp)");
}

}  // namespace

#include "ui_window_test.moc"
