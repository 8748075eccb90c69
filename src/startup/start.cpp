/*
 * Builds the start window: bold title lines, a clickable box with the name and version caption, a
 * hidden wait label, the password box, the VPN button, three links, the maker's contact labels and
 * three drawn pictures, and centres the window on its screen. The box, the contact labels and the
 * pictures have no click signal, so their clicks arrive through the window's own eventFilter.
 * Loading the window runs the whole start-up sequence, and only when that says to go on is the
 * window shown with the focus in the password box. Two function slots, held in function-local
 * statics, let the entry point supply the folder preparation and let tests replace the ending of
 * the process.
 */
#include "startup/start.h"

#include "platform/ui/controls.h"
#include "platform/ui/linklabel.h"
#include "platform/ui/registry.h"
#include "startup/localsettings.h"
#include "startup/startsequence.h"
#include "startup/version.h"

#include <QApplication>
#include <QFont>
#include <QFrame>
#include <QHBoxLayout>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>
#include <QScreen>
#include <QVBoxLayout>
#include <algorithm>
#include <cstdlib>

namespace startup {

PELKO_REGISTER_WINDOW(start);

namespace {
// A function-local static exists from its first use, whatever order the files' statics start in;
// an empty function means no preparation was set.
std::function<bool()>& preparation()
{
    static std::function<bool()> f;
    return f;
}

// Empty unless testing::setEndProgram sets it; endProgramNow then calls it instead of ending the
// process.
std::function<void()>& endProgramHook()
{
    static std::function<void()> f;
    return f;
}

// A read-only, frameless line edit that takes no focus, used as a centred bold title at 1.4 times
// the default point size; its minimum width is the text's advance plus 24 pixels, so the title is
// never clipped.
QLineEdit* titleLine(QWidget* parent, const QString& name, const QString& text)
{
    auto* t = ui::make<QLineEdit>(parent, name);
    t->setText(text);
    t->setReadOnly(true);
    t->setFrame(false);
    t->setFocusPolicy(Qt::NoFocus);
    t->setAlignment(Qt::AlignCenter);
    QFont f = t->font();
    f.setBold(true);
    f.setPointSizeF(f.pointSizeF() * 1.4);
    t->setFont(f);
    t->setMinimumWidth(t->fontMetrics().horizontalAdvance(text) + 24);
    t->setStyleSheet(QStringLiteral("background: transparent; color: #003366;"));
    return t;
}

// One of the window's small pictures: a tooth's outline in the practice's colours.
QPixmap picture(const QColor& colour)
{
    // A 40 by 40 transparent pixmap; six cubic curves trace the outline back to its start point,
    // filled with the colour and edged with the colour darkened by darker(150), its brightness
    // divided by 1.5.
    QPixmap p(40, 40);
    p.fill(Qt::transparent);
    QPainter g(&p);
    g.setRenderHint(QPainter::Antialiasing);
    g.setPen(QPen(colour.darker(150), 2));
    g.setBrush(colour);
    QPainterPath tooth;
    tooth.moveTo(8, 10);
    tooth.cubicTo(8, 2, 18, 4, 20, 8);
    tooth.cubicTo(22, 4, 32, 2, 32, 10);
    tooth.cubicTo(32, 20, 28, 24, 27, 36);
    tooth.cubicTo(25, 38, 23, 30, 20, 26);
    tooth.cubicTo(17, 30, 15, 38, 13, 36);
    tooth.cubicTo(12, 24, 8, 20, 8, 10);
    g.drawPath(tooth);
    return p;
}
}  // namespace

// Replaces any earlier preparation; an empty function leaves the folder step with nothing to do.
void start::setFolderPreparation(std::function<bool()> prepare) { preparation() = std::move(prepare); }
const std::function<bool()>& start::folderPreparation() { return preparation(); }

// With a hook set, the hook runs and control returns to the caller, so the code after a call must
// still be correct; otherwise std::_Exit ends the process with status 0, running no static
// destructors and no atexit handlers.
void endProgramNow()
{
    if (endProgramHook()) {
        endProgramHook()();
        return;
    }
    std::_Exit(0);
}

namespace testing {
void setEndProgram(std::function<void()> f) { endProgramHook() = std::move(f); }
}  // namespace testing

start::start() : ui::Window(QStringLiteral("start"))
{
    setEscRunsBack(false);
    buildForm();
    // The first window of the program stands in the middle of the screen.
    adjustSize();
    // screen() can be null before the window is placed; it then stays where it is. The move puts
    // the rect's centre on the centre of the available area, after adjustSize has fixed the size.
    if (QScreen* s = screen())
        move(s->availableGeometry().center() - rect().center());
}

void start::buildForm()
{
    // Each widget gets its form name through ui::make, and other code finds widgets by that name:
    // the start-up sequence's vpnClient step relabels "Command1" this way.
    auto* root = new QVBoxLayout(this);
    root->setContentsMargins(24, 18, 24, 18);
    root->setSpacing(10);

    root->addWidget(titleLine(this, QStringLiteral("Text1(0)"), QStringLiteral("PROGRAM ZA OBRADU I ARHIVIRANJE")));
    root->addWidget(titleLine(this, QStringLiteral("Text1(1)"), QStringLiteral("PODATAKA U ORD. DENTALNE MEDICINE")));

    // The picture box with the product's name and version; a click on it ends the program.
    Picture1 = ui::make<QFrame>(this, QStringLiteral("Picture1"));
    Picture1->setFrameShape(QFrame::StyledPanel);
    Picture1->setCursor(Qt::PointingHandCursor);
    auto* box = new QHBoxLayout(Picture1);
    Label4_0 = ui::make<QLabel>(Picture1, QStringLiteral("Label4(0)"), QStringLiteral("CEZIH"));
    Label4_0->setStyleSheet(QStringLiteral("color: #006633; font-weight: bold;"));
    Label2 = ui::make<QLabel>(Picture1, QStringLiteral("Label2"), QStringLiteral("Pelko Sorvin"));
    Label2->setStyleSheet(QStringLiteral("color: #003366; font-weight: bold;"));
    Label3 = ui::make<QLabel>(Picture1, QStringLiteral("Label3"), QString::fromLatin1(startup::versionCaption));
    box->addWidget(Label4_0);
    box->addStretch();
    box->addWidget(Label2);
    box->addStretch();
    box->addWidget(Label3);
    // The frame has no clicked signal, so a left-button release on it is caught in eventFilter and
    // ends the program.
    Picture1->installEventFilter(this);
    root->addWidget(Picture1);

    // Entry 3 of Label5 is the wait label for showWaitLabel; entries 0 to 2 are the maker labels
    // made below.
    Label5[3] = ui::make<QLabel>(this, QStringLiteral("Label5(3)"),
                                 QStringLiteral("Kompaktiranje baze u tijeku, molim pričekajte..."));
    Label5[3]->setAlignment(Qt::AlignCenter);
    Label5[3]->setStyleSheet(QStringLiteral("color: #a00000; font-weight: bold;"));
    Label5[3]->hide();
    root->addWidget(Label5[3]);

    auto* password = new QHBoxLayout;
    Label1_0 = ui::make<QLabel>(this, QStringLiteral("Label1(0)"), QStringLiteral("PRISTUPNA ZAPORKA"));
    Text2 = ui::make<QLineEdit>(this, QStringLiteral("Text2"));
    Text2->setEchoMode(QLineEdit::Password);
    Text2->setMaximumWidth(200);
    password->addStretch();
    password->addWidget(Label1_0);
    password->addWidget(Text2);
    password->addStretch();
    root->addLayout(password);
    // Every change, not only Enter, runs the check, so the main window opens at the keystroke that
    // completes an accepted password.
    connect(Text2, &QLineEdit::textChanged, this, [this] { Text2_Change(); });

    auto* vpn = new QHBoxLayout;
    Command1 = ui::make<QPushButton>(this, QStringLiteral("Command1"),
                                     QStringLiteral("Pokreni VPN Client - uspostavi stalnu vezu na CEZIH"));
    // Tab focus only: a mouse click does not take the focus away from the password box.
    Command1->setFocusPolicy(Qt::TabFocus);
    vpn->addStretch();
    vpn->addWidget(Command1);
    vpn->addStretch();
    root->addLayout(vpn);
    connect(Command1, &QPushButton::clicked, this, [this] { Command1_Click(); });

    auto* links = new QHBoxLayout;
    al1 = ui::make<ui::LinkLabel>(this, QStringLiteral("al1"), QStringLiteral("Upute"));
    al2[0] = ui::make<ui::LinkLabel>(this, QStringLiteral("al2(0)"), QStringLiteral("Nadogradnja programa"));
    al2[1] = ui::make<ui::LinkLabel>(this, QStringLiteral("al2(1)"), QStringLiteral("Pošalji poruku u Pelko"));
    links->addStretch();
    for (ui::LinkLabel* l : {al1, al2[0], al2[1]}) {
        l->setStyleSheet(QStringLiteral("color: #0000c0;"));
        links->addWidget(l);
        links->addSpacing(18);
    }
    links->addStretch();
    root->addLayout(links);
    connect(al1, &ui::LinkLabel::clicked, this, [this] { al1_Click(); });
    // al2_Click opens the contact page for index 1; for any other index it asks, then opens the
    // upgrade installer and ends the program.
    connect(al2[0], &ui::LinkLabel::clicked, this, [this] { al2_Click(0); });
    connect(al2[1], &ui::LinkLabel::clicked, this, [this] { al2_Click(1); });

    // The maker: name, helpdesk telephone and the repair service, as the
    // installation's settings give them; a click on any offers the repair tool.
    auto* maker = new QHBoxLayout;
    // Name and telephone come from the local settings and can be empty; the repair label's text is
    // fixed.
    const QString makerTexts[3] = {localSetting(QString::fromLatin1(settingkey::makerName)),
                                   localSetting(QString::fromLatin1(settingkey::makerTelephone)),
                                   QStringLiteral("Servis baza")};
    maker->addStretch();
    for (int i = 0; i < 3; ++i) {
        Label5[i] = ui::make<QLabel>(this, ui::indexedName(QStringLiteral("Label5"), i), makerTexts[i]);
        Label5[i]->setCursor(Qt::PointingHandCursor);
        maker->addWidget(Label5[i]);
        maker->addSpacing(18);
    }
    maker->addStretch();
    root->addLayout(maker);
    // Runs after the loop above, so entries 0 to 2 are set, and entry 3 was made earlier, so no
    // entry is null here.
    for (QLabel* l : Label5)
        l->installEventFilter(this);

    // Web address and mail are joined with three spaces; an empty setting is left out, and with
    // neither set the label is empty.
    QStringList web;
    for (const char* key : {settingkey::makerWeb, settingkey::makerMail})
        if (const QString t = localSetting(QString::fromLatin1(key)); !t.isEmpty())
            web << t;
    Label6 = ui::make<QLabel>(this, QStringLiteral("Label6"), web.join(QStringLiteral("   ")));
    Label6->setAlignment(Qt::AlignCenter);
    root->addWidget(Label6);

    auto* pictures = new QHBoxLayout;
    const QColor colours[3] = {QColor(250, 250, 245), QColor(220, 235, 250), QColor(230, 245, 225)};
    pictures->addStretch();
    for (int i = 0; i < 3; ++i) {
        Image1[i] = ui::make<QLabel>(this, ui::indexedName(QStringLiteral("Image1"), i));
        Image1[i]->setPixmap(picture(colours[i]));
        // The pictures answer only to a double click, which eventFilter turns into
        // Image1_DblClick.
        Image1[i]->installEventFilter(this);
        pictures->addWidget(Image1[i]);
    }
    pictures->addStretch();
    root->addLayout(pictures);

    // The password box has the focus when the window shows.
    setTabOrder(Text2, Command1);
    // Tab runs from the password box through the VPN button to the three links in their order on
    // the form.
    setTabOrder(Command1, al1);
    setTabOrder(al1, al2[0]);
    setTabOrder(al2[0], al2[1]);
}

// Only left-button releases count as clicks on the box and the contact labels, and only double
// clicks on the pictures; each handled event returns true and goes no further, and every other
// event, a right-button release for example, goes to the base window's filter.
bool start::eventFilter(QObject* watched, QEvent* e)
{
    const bool release = e->type() == QEvent::MouseButtonRelease &&
                         static_cast<QMouseEvent*>(e)->button() == Qt::LeftButton;
    if (release && watched == Picture1) {
        Picture1_Click();
        return true;
    }
    if (release && std::find(std::begin(Label5), std::end(Label5), watched) != std::end(Label5)) {
        Label5_Click();
        return true;
    }
    if (e->type() == QEvent::MouseButtonDblClick &&
        std::find(std::begin(Image1), std::end(Image1), watched) != std::end(Image1)) {
        Image1_DblClick();
        return true;
    }
    return ui::Window::eventFilter(watched, e);
}

// For a caption beginning "Ver.  7.8.1", the five characters from index 6 are "7.8.1".
QString start::versionNumber() const { return Label3->text().mid(6, 5); }
QString start::versionLabel() const { return Label3->text(); }

void start::showWaitLabel(bool on, const QString& text)
{
    // An empty text keeps the text the label already has.
    if (!text.isEmpty()) Label5[3]->setText(text);
    Label5[3]->setVisible(on);
    if (on) {
        // The compaction holds the only thread: paint now, or the label never shows.
        Label5[3]->repaint();
        repaint();
        // User input is left out, so no click or keystroke is handled while the label is up.
        QApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
    }
}

// The sequence may end the program before the window shows; on EndProgram the window stays as it
// is and the entry point reads outcome().
void start::onLoad()
{
    outcome_ = runStartSequence(*this);
    if (outcome_ == Step::GoOn) {
        showWindow();
        Text2->setFocus();
    }
}

}  // namespace startup
