/*
 * Shows the insurer's capitation answers for the practice's doctor in a read-only grid over the
 * companion database. Each activation or Osvježi checks the doctor's MBO and queues a new request
 * when the capitation agent is alive. It then shows the newest stored answer and starts a
 * five-second timer that reloads it, so an answer that arrives later appears without a click.
 * While a viewing password is set, the grid stays hidden until the typed text unlocks it. back
 * stops the timer, resets the opener code and the password box, and returns to the window that
 * gdrp_ names.
 */
#include "insurance/infoglav.h"

#include "core/companion/agent.h"
#include "core/companion/kovrareceive.h"
#include "core/companion/queue.h"
#include "core/state/sharedstate.h"
#include "platform/codec.h"
#include "platform/db/error.h"
#include "platform/ui/controls.h"
#include "platform/ui/datacontrol.h"
#include "platform/ui/datagrid.h"
#include "platform/ui/dialogs.h"
#include "platform/ui/registry.h"
#include "platform/ui/timer.h"
#include "portal/exchange.h"

#include <QFile>
#include <QHBoxLayout>
#include <QRegularExpression>
#include <QScreen>
#include <QVBoxLayout>
#include <functional>

namespace insurance {

namespace {

const QString answerTable = QStringLiteral("HZZO_O_InfoGlavarina");

// Turns database and standard exceptions into a warning box, so a failing menu action or timer
// tick never leaves the Qt slot with an exception.
void guarded(const std::function<void()>& f)
{
    try {
        f();
    } catch (const db::Error& e) {
        ui::msg(e.message(), {}, ui::Icon::Warning);
    } catch (const std::exception& e) {
        ui::msg(QString::fromUtf8(e.what()), {}, ui::Icon::Warning);
    }
}

}  // namespace

infoglav::infoglav() : ui::Window(QStringLiteral("infoglav"))
{
    setWindowTitle(QStringLiteral("Info o glavarini"));
    setWindowFlags(Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);
    // The window has no keys of its own: Esc does nothing here.
    setEscRunsBack(false);
    resize(ui::twipsToPixels(15240), ui::twipsToPixels(10710));
    // The window is centred on its own screen, and without a screen it keeps the default position.
    if (QScreen* s = screen())
        move(s->availableGeometry().center() - rect().center());

    auto* root = new QVBoxLayout(this);
    root->setMenuBar(menuBar());
    QMenu* opc = ui::addMenu(menuBar(), QStringLiteral("opc"), QStringLiteral("    Opcije    "));
    connect(ui::addMenuItem(opc, QStringLiteral("paszaprikpod"), QStringLiteral("Postavi password za prikaz podataka")),
            &QAction::triggered, this, [this] { guarded([this] { paszaprikpod_Click(); }); });
    QAction* osvj = menuBar()->addAction(QStringLiteral("    Osvježi    "));
    osvj->setObjectName(QStringLiteral("osvj"));
    connect(osvj, &QAction::triggered, this, [this] { osvj_Click(); });
    QAction* povr = menuBar()->addAction(QStringLiteral("    Povratak    "));
    povr->setObjectName(QStringLiteral("povr"));
    connect(povr, &QAction::triggered, this, [this] { back(); });

    auto* password = new QHBoxLayout;
    Label1 = ui::make<QLabel>(this, QStringLiteral("Label1"), QStringLiteral("Password za prikaz podataka"));
    Text1 = ui::make<QLineEdit>(this, QStringLiteral("Text1"));
    Text1->setEchoMode(QLineEdit::Password);
    Text1->setMaximumWidth(ui::twipsToPixels(2500));
    password->addWidget(Label1);
    password->addWidget(Text1);
    password->addStretch();
    root->addLayout(password);

    Data1 = new ui::DataControl(this, QStringLiteral("Data1"));
    Data1->setDatabaseName(core::kovraDatabaseName);
    DBGrid1 = ui::make<ui::DataGrid>(this, QStringLiteral("DBGrid1"));
    DBGrid1->setAllowUpdate(false);
    DBGrid1->setAllowAddNew(false);
    root->addWidget(DBGrid1, 1);

    Timer1 = new ui::Timer(this, QStringLiteral("Timer1"));
    Timer1->setInterval(5000);

    connect(Text1, &QLineEdit::textChanged, this, [this](const QString& text) {
        // The grid is only ever shown here, never hidden again. Once unlocked it stays visible
        // until the next activation checks the password afresh.
        if (portal::unlocksView(text))
            DBGrid1->show();
    });
    // Each tick re-reads the newest answer, and the timer runs until back disables it.
    connect(Timer1, &ui::Timer::timeout, this, [this] { guarded([this] { showLatestCapitationAnswer(); }); });
}

void infoglav::onActivate()
{
    // The grid stays hidden until the viewing password is typed, at every showing.
    DBGrid1->setVisible(core::state().viewPassword.isEmpty());
    requestCapitationInfo();
    // The timer starts after the first read. A later activation or Osvježi just enables it again.
    Timer1->setEnabled(true);
}

void infoglav::osvj_Click()
{
    requestCapitationInfo();
    Timer1->setEnabled(true);
}

void infoglav::requestCapitationInfo()
{
    const QString mbo = core::state().practiceData.doctorMbo();
    // \A and \z anchor the whole text, so "12345678 " or ten digits fail. An invalid MBO ends the
    // step before any request or read.
    static const QRegularExpression nineDigits(QStringLiteral("\\A[0-9]{9}\\z"));
    if (!nineDigits.match(mbo).hasMatch()) {
        ui::msg(QStringLiteral("Neispravno upisan MBO doktora u općim podacima!"));
        return;
    }
    // With the agent down, no request is queued, but the answer already stored is still read and
    // shown below.
    if (core::isCompanionAgentAlive(core::AgentSite::Capitation)) {
        guarded([&mbo] {
            // The request goes out as HZZOInfoGlavarina with the MBO under key 1, and the queued
            // message is announced at once.
            const core::QueuedMessage m = portal::queuePortalRequest(QStringLiteral("HZZOInfoGlavarina"), {{1, mbo}});
            core::announceQueued(m);
        });
    }
    guarded([this] { showLatestCapitationAnswer(); });
}

void infoglav::showLatestCapitationAnswer()
{
    db::Value requestId;
    {
        // An answer row without its RequestId cannot name its answer: the latest row
        // that has one is taken.
        db::Database kovra(core::kovraDatabaseName);
        requestId = kovra.scalar(
            QStringLiteral("SELECT RequestId FROM HZZO_O_InfoGlavarina WHERE RequestId IS NOT NULL ORDER BY ID DESC "
                           "LIMIT 1"));
    }
    // With no answer row that has an id yet, the grid keeps whatever it showed before.
    if (requestId.isNull())
        return;
    // Only the rows of that one answer are loaded, ordered by DatumDo, so each period of the
    // answer is a row.
    Data1->setRecordSource(QStringLiteral("SELECT * FROM HZZO_O_InfoGlavarina WHERE RequestId = ? ORDER BY DatumDo"),
                           {requestId});
    // A failed refresh keeps the old binding and layout.
    if (!Data1->refresh())
        return;
    // The grid is bound to Data1 only the first time. Later ticks reuse that binding.
    if (DBGrid1->dataControl() != Data1)
        DBGrid1->setDataControl(Data1);
    // Column widths and visibility are set again after every refresh.
    layoutCapitationGrid();
    // The cursor is moved to the row with the latest DatumDo, and an empty answer is left without
    // a current row.
    if (Data1->rowCount() > 0)
        Data1->moveLast();
}

void infoglav::layoutCapitationGrid()
{
    // These are the shown columns with their widths in twips and their alignment. Columns 0 and 1
    // are hidden, and columns past 12 are left as the grid has them.
    const struct {
        int column;
        int twips;
        bool centred;
    } shown[] = {{2, 1000, false}, {3, 1300, false}, {4, 1000, false},  {5, 1000, false},
                 {6, 1000, false}, {7, 1300, true},  {8, 2000, true},   {9, 1500, true},
                 {10, 2000, true}, {11, 1000, false}, {12, 1000, false}};
    const int columns = DBGrid1->columnCount();
    for (int c = 0; c < 2 && c < columns; ++c)
        DBGrid1->setColumnVisible(c, false);
    for (const auto& s : shown) {
        // A result with fewer columns skips the missing entries instead of addressing columns the
        // grid lacks.
        if (s.column >= columns)
            continue;
        DBGrid1->setColumnVisible(s.column, true);
        DBGrid1->setColumnWidthTwips(s.column, s.twips);
        if (s.centred)
            DBGrid1->setColumnAlignment(s.column, Qt::AlignCenter);
    }
}

void infoglav::paszaprikpod_Click()
{
    // The password can be set only once, and an existing file ends the action with a message.
    if (QFile::exists(viewPasswordFile)) {
        ui::msg(QStringLiteral("Password je već upisan - ne možete ga mijenjati (nazovite Pelko za promjenu)!"));
        return;
    }
    if (!ui::confirm(QStringLiteral("Želite li postaviti password za prikaz podataka info o glavarini i podataka o "
                                    "stanju prihodovanja na stranici Razmjena podataka?"),
                     QStringLiteral("Postavljanje passworda")))
        return;
    // Both entries are lower-cased before they are compared, so "Abc" and "abc" match and the
    // stored password is in lower case.
    const QString first = ui::inputBox(QStringLiteral("Molim upišite password:"), QStringLiteral("Password")).toLower();
    const QString second =
        ui::inputBox(QStringLiteral("Molim ponovite password:"), QStringLiteral("Password")).toLower();
    if (first != second) {
        ui::msg(QStringLiteral("Niste ispravno ponovili password!"));
        return;
    }
    // Two empty entries match but write nothing.
    if (first.isEmpty())
        return;
    qsizetype unmappable = 0;
    // The file holds "123", the password and CR LF. Any character outside Windows-1250 is counted
    // as unmappable, and that stops the write.
    const QByteArray bytes = codec::toWin1250(QStringLiteral("123") + first + QStringLiteral("\r\n"), &unmappable);
    if (unmappable > 0) {
        ui::msg(QStringLiteral("Password smije sadržavati samo slova (i hrvatska), brojke i uobičajene znakove. "
                               "Password nije upisan."));
        return;
    }
    QFile f(viewPasswordFile);
    // NewOnly refuses to open a file that already exists. If any step fails, the file is removed
    // and its name is shown.
    if (!f.open(QIODevice::WriteOnly | QIODevice::NewOnly) || f.write(bytes) != bytes.size() || !f.flush()) {
        f.remove();
        ui::msg(QStringLiteral("Password nije moguće upisati u datoteku %1.").arg(viewPasswordFile), {},
                ui::Icon::Warning);
    }
}

void infoglav::back()
{
    Timer1->setEnabled(false);
    // gdrp_ 1 goes to prijem, 5 to ladica and any other value to protskuprac. If that window is
    // not found, prijem is used.
    const QString name = gdrp_ == 1   ? QStringLiteral("prijem")
                         : gdrp_ == 5 ? QStringLiteral("ladica")
                                      : QStringLiteral("protskuprac");
    ui::Window* opener = ui::windowByName(name);
    if (!opener)
        opener = ui::windowByName(QStringLiteral("prijem"));
    if (opener && opener != this)
        opener->showWindow();
    // The next opener must set gdrp again, and the grid must be unlocked again after the box is
    // cleared.
    gdrp_ = 0;
    Text1->clear();
    hide();
    // The companion's receiving part is unloaded only after the window is hidden and the timer is
    // stopped.
    core::unloadKovraReceive();
}

void installCapitationWindow()
{
    ui::registerWindow<infoglav>(QStringLiteral("infoglav"));
}

}  // namespace insurance
