#include "startup/start.h"

#include "platform/ui/controls.h"
#include "platform/ui/registry.h"
#include "startup/startsequence.h"
#include "startup/version.h"

#include <QApplication>
#include <QFont>
#include <QHBoxLayout>
#include <QScreen>
#include <QVBoxLayout>

namespace startup {

PELKO_REGISTER_WINDOW(start);

namespace {
std::function<bool()>& preparation()
{
    static std::function<bool()> f;
    return f;
}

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
}  // namespace

void start::setFolderPreparation(std::function<bool()> prepare) { preparation() = std::move(prepare); }
const std::function<bool()>& start::folderPreparation() { return preparation(); }

start::start() : ui::Window(QStringLiteral("start"))
{
    setWindowTitle(QStringLiteral(" "));
    setEscRunsBack(false);
    auto* root = new QVBoxLayout(this);
    root->setContentsMargins(24, 18, 24, 18);
    root->setSpacing(10);

    root->addWidget(titleLine(this, QStringLiteral("Text1(0)"), QStringLiteral("PROGRAM ZA OBRADU I ARHIVIRANJE")));
    root->addWidget(titleLine(this, QStringLiteral("Text1(1)"), QStringLiteral("PODATAKA U ORD. DENTALNE MEDICINE")));

    Label3 = ui::make<QLabel>(this, QStringLiteral("Label3"), QString::fromLatin1(versionCaption));
    Label3->setAlignment(Qt::AlignCenter);
    root->addWidget(Label3);

    Label5_3 = ui::make<QLabel>(this, QStringLiteral("Label5(3)"),
                                QStringLiteral("Kompaktiranje baze u tijeku, molim pričekajte..."));
    Label5_3->setAlignment(Qt::AlignCenter);
    Label5_3->setStyleSheet(QStringLiteral("color: #a00000; font-weight: bold;"));
    Label5_3->hide();
    root->addWidget(Label5_3);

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

    auto* vpn = new QHBoxLayout;
    Label4_0 = ui::make<QLabel>(this, QStringLiteral("Label4(0)"), QStringLiteral("CEZIH"));
    Command1 = ui::make<QPushButton>(this, QStringLiteral("Command1"),
                                     QStringLiteral("Pokreni VPN Client - uspostavi stalnu vezu na CEZIH"));
    Command1->setFocusPolicy(Qt::TabFocus);
    vpn->addStretch();
    vpn->addWidget(Label4_0);
    vpn->addWidget(Command1);
    vpn->addStretch();
    root->addLayout(vpn);

    // The first window of the program stands in the middle of the screen.
    adjustSize();
    if (QScreen* s = screen())
        move(s->availableGeometry().center() - rect().center());
}

QString start::versionNumber() const { return Label3->text().mid(6, 5); }

void start::showWaitLabel(bool on)
{
    Label5_3->setVisible(on);
    if (on) {
        // The compaction holds the only thread: paint now, or the label never shows.
        Label5_3->repaint();
        repaint();
        QApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
    }
}

void start::onLoad()
{
    outcome_ = runStartSequence(*this);
    if (outcome_ == Step::GoOn) {
        showWindow();
        Text2->setFocus();
    }
}

}  // namespace startup
