/*
 * Builds and runs the portal exchange window. build lays out the single-file upload, the invoice
 * pair, the list buttons and the results list, and wraps most handlers in guarded. Every request
 * goes through request, which queues it for the companion program and keeps its id in
 * portalRequestId. The public slots later read the companion's answer rows from the kovra database
 * by that id. The background colour of Label1_4 is the shared gate: provecho paints it light blue
 * when the echo is answered, and the send and results actions refuse to run while it is red.
 * Timer1 polls upload status once provjeraporuka starts it, and back resets everything and returns
 * to the opener.
 */
#include "portal/razmjenaportal.h"

#include "core/companion/agent.h"
#include "core/companion/kovrareceive.h"
#include "core/companion/queue.h"
#include "core/state/sharedstate.h"
#include "core/viewers/viewers.h"
#include "platform/db/error.h"
#include "platform/paths.h"
#include "platform/ui/dialogs.h"
#include "platform/ui/launcher.h"
#include "platform/ui/linklabel.h"
#include "platform/ui/registry.h"
#include "platform/ui/timer.h"
#include "portal/exchange.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QVBoxLayout>
#include <functional>

namespace portal {

namespace {

// Shown by Command5_Click and List2_DblClick when the indicator is still red.
const QString waitForResults = QStringLiteral(
    "Trenutno ne možete preuzeti rezultate obrade fajlova - pričekajte dok polje Razmjena podataka poplavi!");
// Shown by Command1_Click and Command8_Click when the indicator is still red.
const QString waitForIndicator = QStringLiteral(
    "Trenutno ne možete poslati fajl na HZZO portal - pričekajte dok polje Razmjena podataka poplavi!");

// Sets both colours and turns on auto-fill, without which a QLabel does not draw its Window colour
// at all.
void paint(QLabel* label, const QColor& back, const QColor& text)
{
    QPalette pal = label->palette();
    pal.setColor(QPalette::Window, back);
    pal.setColor(QPalette::WindowText, text);
    label->setPalette(pal);
    label->setAutoFillBackground(true);
}

// Changes only the background, and relies on an earlier paint having turned auto-fill on; every
// label passed here was painted in build.
void setBack(QLabel* label, const QColor& back)
{
    QPalette pal = label->palette();
    pal.setColor(QPalette::Window, back);
    label->setPalette(pal);
}

// Database and file errors are told, and the window goes on.
void guarded(const std::function<void()>& f)
{
    // Only db::Error and std::exception are caught, so any other exception type still leaves the
    // slot.
    try {
        f();
    } catch (const db::Error& e) {
        ui::msg(e.message(), {}, ui::Icon::Warning);
    } catch (const std::exception& e) {
        ui::msg(QString::fromUtf8(e.what()), {}, ui::Icon::Warning);
    }
}

}  // namespace

// Makes the window findable by name, which back relies on through ui::windowByName and
// portalWindow through ui::window.
PELKO_REGISTER_WINDOW(razmjenaportal);

// The window keeps no separate flags for indicator or send state; it reads them back from the
// painted Window colour, so repainting a label changes what indicatorRed and back decide.
QColor backColour(const QLabel* label)
{
    return label->palette().color(QPalette::Window);
}

razmjenaportal* portalWindow()
{
    return ui::window<razmjenaportal>();
}

razmjenaportal::razmjenaportal() : ui::Window(QStringLiteral("razmjenaportal"))
{
    build();
}

void razmjenaportal::build()
{
    setWindowTitle(QStringLiteral("HZZO portal razmjena podataka"));
    // Sizes are given in twips and converted to pixels for the current screen.
    resize(ui::twipsToPixels(11800), ui::twipsToPixels(8600));
    auto* root = new QVBoxLayout(this);

    Label1_4 = ui::make<QLabel>(this, QStringLiteral("Label1(4)"), QStringLiteral("Razmjena podataka"));
    Label1_4->setAlignment(Qt::AlignCenter);
    Label1_4->setMinimumHeight(ui::twipsToPixels(400));
    QFont bold = Label1_4->font();
    bold.setBold(true);
    Label1_4->setFont(bold);
    paint(Label1_4, red, Qt::white);
    root->addWidget(Label1_4);

    // The single handed-over file.
    auto* single = new QGridLayout;
    const char* captions[] = {"Fajl za slanje:", "Adresa fajla:", "Vrsta fajla:", "Status slanja:"};
    // Indices 0 to 4 make five labels: four are captioned rows, and Label2[4] spans the full width
    // below them.
    Label2 = ui::ControlArray<QLabel>(this, QStringLiteral("Label2"), 0, 4);
    for (int i = 0; i < 4; ++i) {
        auto* caption = ui::make<QLabel>(this, ui::indexedName(QStringLiteral("Label1"), i), QString::fromUtf8(captions[i]));
        single->addWidget(caption, i, 0);
        single->addWidget(Label2[i], i, 1);
    }
    // Label2[3] is the single-file status and starts red with white text; the other four are pale
    // blue with navy text.
    for (int i = 0; i <= 4; ++i)
        paint(Label2[i], i == 3 ? red : paleBlue, i == 3 ? QColor(Qt::white) : navy);
    for (QLabel* l : Label2)
        l->setMinimumWidth(ui::twipsToPixels(6000));
    Command1 = ui::make<QPushButton>(this, QStringLiteral("Command1"), QStringLiteral("POŠALJI"));
    // The send button spans the four captioned rows in the third column.
    single->addWidget(Command1, 0, 2, 4, 1);
    single->addWidget(Label2[4], 4, 0, 1, 3);
    single->setColumnStretch(1, 1);
    root->addLayout(single);

    // The invoice pair.
    Frame1 = ui::make<QGroupBox>(this, QStringLiteral("Frame1"), QStringLiteral("Računi"));
    auto* pair = new QGridLayout(Frame1);
    Command9 = ui::make<QPushButton>(Frame1, QStringLiteral("Command9"),
                                     QStringLiteral("IZBOR FAJLA (RAČUNA) ZA DIGITALNI POTPIS"));
    Text2 = ui::make<QLineEdit>(Frame1, QStringLiteral("Text2"));
    Text2->setMaximumWidth(ui::twipsToPixels(1200));
    // Label3[0] and [1] hold the PDF and UNL names, and Label3[2] and [3] hold their statuses,
    // which is why indices 2 and 3 are painted red.
    Label3 = ui::ControlArray<QLabel>(Frame1, QStringLiteral("Label3"), 0, 3);
    for (int i = 0; i <= 3; ++i)
        paint(Label3[i], i >= 2 ? red : paleBlue, i >= 2 ? QColor(Qt::white) : navy);
    Command8 = ui::ControlArray<QPushButton>(Frame1, QStringLiteral("Command8"), 0, 1);
    Command8[0]->setText(QStringLiteral("POŠALJI PDF RAČUN"));
    Command8[1]->setText(QStringLiteral("POŠALJI UNL RAČUN"));
    ActiveLink2 = ui::make<ui::LinkLabel>(Frame1, QStringLiteral("ActiveLink2"), QStringLiteral("Razmjena log"));
    auto* numberRow = new QHBoxLayout;
    numberRow->addWidget(Command9);
    numberRow->addWidget(ui::make<QLabel>(Frame1, QStringLiteral("Label4"), QStringLiteral("Broj fajla")));
    numberRow->addWidget(Text2);
    numberRow->addStretch();
    numberRow->addWidget(ActiveLink2);
    pair->addLayout(numberRow, 0, 0, 1, 3);
    // Row 1 holds the PDF name, its status and its send button; row 2 does the same for the UNL
    // file, so Command8[k] pairs with Label3[k] and Label3[2 + k].
    for (int k = 0; k < 2; ++k) {
        pair->addWidget(Label3[k], 1 + k, 0);
        pair->addWidget(Label3[2 + k], 1 + k, 1);
        pair->addWidget(Command8[k], 1 + k, 2);
    }
    pair->setColumnStretch(0, 3);
    pair->setColumnStretch(1, 2);
    root->addWidget(Frame1);

    auto* lists = new QHBoxLayout;
    Command2 = ui::make<QPushButton>(this, QStringLiteral("Command2"), QStringLiteral("PREUZMI LISTE PACIJENATA"));
    Command3 = ui::make<QPushButton>(this, QStringLiteral("Command3"), QStringLiteral("HZZO PORTAL (STARI NAČIN)"));
    lists->addWidget(Command2);
    lists->addWidget(Command3);
    root->addLayout(lists);
    auto* hint = ui::make<QLabel>(
        this, QStringLiteral("Label1(5)"),
        QStringLiteral("Liste pacijenata se mijenjaju jednom mjesečno - dovoljno je jednom mjesečno preuzeti listu "
                       "pac., iza 10. u mjesecu"));
    hint->setWordWrap(true);
    root->addWidget(hint);

    // The processing results of the files sent.
    auto* results = new QGridLayout;
    Command5 = ui::make<QPushButton>(this, QStringLiteral("Command5"),
                                     QStringLiteral("OSVJEŽI REZULTATE OBRADE POSLANIH FAJLOVA (HZZO)"));
    Command6 = ui::make<QPushButton>(this, QStringLiteral("Command6"), QStringLiteral("OSVJEŽI PRIKAZ FAJLOVA"));
    List2 = ui::make<QListWidget>(this, QStringLiteral("List2"));
    List2->setMinimumHeight(ui::twipsToPixels(1800));
    Text1 = ui::make<QLineEdit>(this, QStringLiteral("Text1"));
    // The field acts as the view password for List2 and is masked.
    Text1->setEchoMode(QLineEdit::Password);
    Text1->setMaximumWidth(ui::twipsToPixels(2000));
    results->addWidget(Command5, 0, 0);
    results->addWidget(Command6, 0, 1);
    results->addWidget(ui::make<QLabel>(this, QStringLiteral("Label1(6)"),
                                        QStringLiteral("Dvoklikom otvarate i prikazujete fajl")),
                       1, 0, 1, 2);
    results->addWidget(List2, 2, 0, 1, 2);
    auto* password = new QHBoxLayout;
    password->addWidget(
        ui::make<QLabel>(this, QStringLiteral("Label1(7)"), QStringLiteral("Password za prikaz podataka")));
    password->addWidget(Text1);
    password->addStretch();
    results->addLayout(password, 3, 0, 1, 2);
    // Stretch factor 1 gives the results list all the spare height when the window grows.
    root->addLayout(results, 1);

    Command4 = ui::make<QPushButton>(this, QStringLiteral("Command4"), QStringLiteral("POVRATAK"));
    root->addWidget(Command4);

    Timer1 = new ui::Timer(this, QStringLiteral("Timer1"));
    // The timer polls every 1.5 s but stays off until provjeraporuka enables it.
    Timer1->setInterval(1500);
    Timer1->setEnabled(false);

    // Each click handler goes through guarded, so a database or file error becomes a warning
    // instead of escaping the Qt slot; osvjezilistuobrade guards itself.
    connect(Command1, &QPushButton::clicked, this, [this] { guarded([this] { Command1_Click(); }); });
    connect(Command9, &QPushButton::clicked, this, [this] { guarded([this] { Command9_Click(); }); });
    Command8.connectAll(&QPushButton::clicked, this,
                        [this](int index, bool) { guarded([this, index] { Command8_Click(index); }); });
    connect(Command4, &QPushButton::clicked, this, [this] { back(); });
    connect(Command5, &QPushButton::clicked, this, [this] { guarded([this] { Command5_Click(); }); });
    connect(Command6, &QPushButton::clicked, this, [this] { osvjezilistuobrade(); });
    // Double clicks land on the list's viewport, not on the list, so the filter is installed
    // there; eventFilter handles them.
    List2->viewport()->installEventFilter(this);
    connect(Text1, &QLineEdit::textChanged, this, [this](const QString& text) {
        // Only text that unlocksView accepts shows the list. Clearing or changing the text does
        // not hide it again; back and onLoad do that.
        if (unlocksView(text))
            List2->show();
    });
    connect(ActiveLink2, &ui::LinkLabel::clicked, this, [this] { showLog(); });
    connect(Timer1, &ui::Timer::timeout, this, [this] { guarded([this] { Timer1_Timer(); }); });
}

void razmjenaportal::onLoad()
{
    // The list stays hidden as long as a view password is configured, until Text1 unlocks it.
    if (!core::state().viewPassword.isEmpty())
        List2->hide();
}

void razmjenaportal::onActivate()
{
    const core::AgentCheck agent = core::checkCompanionAgent(core::AgentSite::PortalActivation);
    // Without the companion's agent the window only shows the agent's message, and sends no echo
    // and refreshes no list.
    if (!agent.alive) {
        ui::msg(agent.message);
        return;
    }
    // Loads the receiver window that delivers the companion's replies to the slots; back unloads
    // it with core::unloadKovraReceive.
    ui::window<core::KovraReceive>();
    sendPortalEcho();
    osvjezilistuobrade();
}

bool razmjenaportal::onKeyPreview(QKeyEvent* e)
{
    if (e->key() == Qt::Key_F9 && e->modifiers() == Qt::NoModifier) {
        ui::launcher().openDocument(signingFolder());
        return true;
    }
    return false;
}

void razmjenaportal::request(const QString& type, const core::PositionalValues& columns, bool echo,
                             std::optional<int> idAlsoAt)
{
    // Every request overwrites portalRequestId. If a results request follows an upload,
    // Timer1_Timer and provporlz then look up the results request's id.
    const core::QueuedMessage m = queuePortalRequest(type, columns, idAlsoAt);
    portalRequestId = m.requestId;
    if (echo)
        portalEchoRequestId = m.requestId;
    core::announceQueued(m);
}

void razmjenaportal::sendPortalEcho()
{
    if (!core::isCompanionAgentAlive(core::AgentSite::PortalEcho))
        return;
    // The echo carries the value 1 in column 1 and is marked as the echo.
    guarded([this] { request(QStringLiteral("CWS_Echo"), {{1, 1}}, true); });
}

void razmjenaportal::brisanje()
{
    Command1->setEnabled(true);
    Command8[0]->setEnabled(true);
    Command8[1]->setEnabled(true);
    for (QLabel* l : Label2)
        l->clear();
    for (QLabel* l : Label3)
        l->clear();
    // A red indicator blocks sending again until the next echo is answered.
    setBack(Label1_4, red);
}

bool razmjenaportal::indicatorRed() const
{
    // The indicator is red from build, brisanje and back until provecho paints it light blue.
    return backColour(Label1_4) == red;
}

QLabel* razmjenaportal::statusLabel(int uploadKind) const
{
    switch (uploadKind) {
    case InvoicePdf:
        return Label3[2];
    case InvoiceUnl:
        return Label3[3];
    default:
        return Label2[3];
    }
}

void razmjenaportal::setStatus(QLabel* status, const QString& text)
{
    // An unchanged text returns early, so repeated timer ticks with the same answer write one log
    // line and not one per tick.
    if (status->text() == text)
        return;
    status->setText(text);
    // Clearing a status is never logged.
    if (text.isEmpty())
        return;
    // The log kind is chosen by which label changed: 1 for the single file, 2 for the PDF and 3
    // for the UNL file, matching writeExchangeLog.
    if (status == Label2[3])
        writeExchangeLog(1);
    else if (status == Label3[2])
        writeExchangeLog(2);
    else if (status == Label3[3])
        writeExchangeLog(3);
}

void razmjenaportal::writeExchangeLog(int kind)
{
    QLabel* name = nullptr;
    QLabel* status = nullptr;
    switch (kind) {
    case 1:
        // Each kind logs the file name label together with its status label.
        name = Label2[0], status = Label2[3];
        break;
    case 2:
        name = Label3[0], status = Label3[2];
        break;
    case 3:
        name = Label3[1], status = Label3[3];
        break;
    default:
        return;
    }
    // A failed write only warns; the status text has already been set.
    if (!writeExchangeLogLine(name->text(), status->text()))
        ui::msg(QStringLiteral("Zapis u dnevnik razmjene %1 nije uspio (mapa nije dostupna ili je disk pun).")
                    .arg(QDir::toNativeSeparators(exchangeLogPath())),
                {}, ui::Icon::Warning);
}

void razmjenaportal::provecho()
{
    guarded([this] {
        db::Database kovra(core::kovraDatabaseName);
        const core::QueueStatus q = core::readQueueRow(kovra, portalEchoRequestId);
        // Missing means the companion has no queue row for the echo yet, so nothing changes.
        if (q.state == core::QueueState::Missing)
            return;
        const db::Value exception = q.row[QStringLiteral("Exception")];
        // An echo failure is shown in the single-file status label.
        if (!exception.isNull())
            setStatus(Label2[3], exceptionStatusText(exception.toString()));
        const db::Value answer = kovra.scalar(QStringLiteral("SELECT count(*) FROM CWS_O_Echo WHERE IdZahtjeva = ?"),
                                              {portalEchoRequestId});
        // Any answer row for the echo id unlocks sending by turning the indicator light blue.
        if (answer.toInt() > 0)
            setBack(Label1_4, lightBlue);
    });
}

void razmjenaportal::provjeraporuka()
{
    // Only starts the polling; Timer1_Timer reads the answer and stops the timer once a status
    // text appears.
    Timer1->setEnabled(true);
}

void razmjenaportal::provporlz() {}

void razmjenaportal::osvjezilistuobrade()
{
    guarded([this] {
        db::Database kovra(core::kovraDatabaseName);
        // Ordering by rowid keeps the order in which rows were written, and column 1 holds the
        // name shown.
        const auto rows = kovra.rows(QStringLiteral("SELECT * FROM CWS_O_ListaRezultataObradeList ORDER BY rowid"));
        List2->clear();
        for (const auto& row : rows) {
            // A row without a name has nothing to show or to ask for.
            if (row.size() > 1 && !row[1].isNull())
                List2->addItem(row[1].toString());
        }
        List2->update();
    });
}

bool razmjenaportal::eventFilter(QObject* watched, QEvent* e)
{
    // The double click is consumed here, so the list's own double-click handling never runs.
    if (watched == List2->viewport() && e->type() == QEvent::MouseButtonDblClick) {
        guarded([this] { List2_DblClick(); });
        return true;
    }
    return ui::Window::eventFilter(watched, e);
}

void razmjenaportal::Command5_Click()
{
    if (indicatorRed()) {
        ui::msg(waitForResults);
        return;
    }
    {
        // The list last received goes before a new one is asked for.
        db::Database kovra(core::kovraDatabaseName);
        // The scope closes the database before request opens its own.
        kovra.exec(QStringLiteral("DELETE FROM CWS_O_ListaRezultataObradeList"));
    }
    request(QStringLiteral("CWS_ListaRezultataObradeList"), {}, false, 1);
    // The table was just emptied, so this refresh clears List2 until the new reply is read again.
    osvjezilistuobrade();
}

void razmjenaportal::List2_DblClick()
{
    if (indicatorRed()) {
        ui::msg(waitForResults);
        return;
    }
    // Without a current item the entry is empty, and the request is still sent with an empty name.
    const QString entry = List2->currentItem() ? List2->currentItem()->text() : QString();
    const QString password = core::state().viewPassword;
    // The password is asked only for names containing lower-case "xls", and only when one is
    // configured; for example, "REZ.XLS" opens without it.
    if (entry.contains(QLatin1String("xls"), Qt::CaseSensitive) && !password.isEmpty() && Text1->text() != password) {
        ui::msg(QStringLiteral("Molim upišite password za pregled ovog fajla!"));
        return;
    }
    request(QStringLiteral("CWS_RezultatObrade"), {{1, entry}});
    // The id comes from the request just made and is kept until otvoriizabrani finds its answer.
    resultRequests_.push_back(portalRequestId);
}

void razmjenaportal::otvoriizabrani()
{
    guarded([this] {
        // The reply names no request: the latest file asked for whose answer has come
        // is opened, whatever entry the list now shows as selected.
        QString path;
        bool answered = false;
        {
            db::Database kovra(core::kovraDatabaseName);
            // Searches from the newest request back, so an older request whose answer comes later
            // stays queued for a later call.
            for (auto it = resultRequests_.rbegin(); it != resultRequests_.rend(); ++it) {
                const auto rows = kovra.rows(
                    QStringLiteral("SELECT * FROM CWS_O_RezultatObrade WHERE IdZahtjeva = ? ORDER BY rowid LIMIT 1"),
                    {*it});
                if (rows.empty())
                    continue;
                // Column 1 of the answer row is the file path; a row without it gives an empty
                // path, which is reported below.
                path = rows.front().size() > 1 ? rows.front()[1].toString() : QString();
                // std::next(it).base() turns the reverse iterator into a forward iterator to the
                // same element, so only the answered id is removed.
                resultRequests_.erase(std::next(it).base());
                answered = true;
                break;
            }
        }
        if (!answered)
            return;
        // The answered id is already removed, so a missing file is reported once and is not
        // retried.
        if (path.isEmpty() || !QFileInfo(path).isFile()) {
            ui::msg(QStringLiteral("Nema fajla na portalu!"));
            return;
        }
        openResult(path);
    });
}

namespace {

// Moves a file, replacing the target; across file systems it is copied, then deleted.
bool moveFile(const QString& from, const QString& to)
{
    // QFile::rename does not overwrite an existing file, so the target is removed first; a target
    // that cannot be removed fails the move.
    if (QFile::exists(to) && !QFile::remove(to))
        return false;
    if (QFile::rename(from, to))
        return true;
    // The source is deleted only after a whole copy succeeds, and a failed delete still counts as
    // moved.
    if (!copyWhole(from, to))
        return false;
    QFile::remove(from);
    return true;
}

}  // namespace

void razmjenaportal::openResult(const QString& path)
{
    const QDir program(paths::programFolder());
    // Spreadsheet results become Temp.xls in the program folder and open with their default
    // program; each one replaces the last.
    if (path.contains(QLatin1String("xls"), Qt::CaseSensitive)) {
        const QString target = program.filePath(QStringLiteral("Temp.xls"));
        if (!moveFile(path, target)) {
            ui::msg(QStringLiteral("Fajl %1 nije moguće premjestiti u %2.").arg(path, target), {}, ui::Icon::Warning);
            return;
        }
        ui::launcher().openDocument(target);
        return;
    }
    const QString target = program.filePath(QStringLiteral("Temp.txt"));
    // A result of the dental reports is also kept under its own name, taken from its
    // place in the companion's folder; a path too short to hold that name keeps none.
    if (path.contains(QLatin1String("OSdtp"), Qt::CaseSensitive) && path.size() >= 35) {
        const QString kept = path.mid(34, 12);
        const QString keptPath = program.filePath(QFileInfo(kept).fileName());
        // A copy failure only warns, and the move to Temp.txt goes on.
        if (!QFileInfo(kept).fileName().isEmpty() && !copyWhole(path, keptPath))
            ui::msg(QStringLiteral("Fajl %1 nije moguće kopirati u %2.").arg(path, keptPath), {}, ui::Icon::Warning);
    }
    if (!moveFile(path, target)) {
        ui::msg(QStringLiteral("Fajl %1 nije moguće premjestiti u %2.").arg(path, target), {}, ui::Icon::Warning);
        return;
    }
    // When neither editor candidate list finds a program, Temp.txt is written and nothing opens,
    // with no message.
    const QString editor = ui::launcher().findProgram(core::writeProgramCandidates() + core::wordProgramCandidates());
    if (!editor.isEmpty())
        ui::launcher().start(editor, {target});
}

void razmjenaportal::Command1_Click()
{
    if (indicatorRed()) {
        ui::msg(waitForIndicator);
        return;
    }
    // Label2[0] is filled by the window that handed the file over, and an empty name means nothing
    // to send.
    if (Label2[0]->text().isEmpty()) {
        ui::msg(QStringLiteral("Nije izabran nijedan fajl za slanje!"));
        return;
    }
    // A missing agent returns here before any label or button changes.
    if (!core::isCompanionAgentAlive(core::AgentSite::InsurerRequest))
        return;
    portalUploadKind = SingleFile;
    // The status turns red and Timer1_Timer paints it green on SUCCESS; Command1 stays disabled
    // until Command9_Click or brisanje.
    setBack(Label2[3], red);
    Command1->setEnabled(false);
    const QString name = Label2[0]->text();
    // The address and the name are joined with no separator added, so Label2[1] is used exactly as
    // it stands.
    core::PositionalValues columns{{1, name}, {2, Label2[1]->text() + name}};
    // Invoice names get a third column set to true, as the invoice pair's uploads always do.
    if (isInvoiceFileName(name))
        columns.push_back({3, true});
    request(QStringLiteral("CWS_Upload"), columns);
}

void razmjenaportal::Command9_Click()
{
    // Choosing a new invoice stops polling and resets all three statuses before the dialog, so a
    // cancelled dialog still leaves the pair cleared.
    Timer1->setEnabled(false);
    Command1->setEnabled(true);
    Command8[0]->setEnabled(true);
    Command8[1]->setEnabled(true);
    setBack(Label2[3], red);
    setBack(Label3[2], red);
    setBack(Label3[3], red);
    for (QLabel* l : Label3)
        l->clear();

    // Every business year is offered; the year's "P" is matched in either case, as
    // the practice's files carry it in capitals.
    const QString number = Text2->text();
    ui::FileDialogOptions o;
    o.title = QStringLiteral("Molim izaberite fajl koji želite digitalno potpisati");
    o.folder = signingFolder();
    o.fileName = number.isEmpty() ? QStringLiteral("*_Rn_*.pdf") : QStringLiteral("*_Rn_*") + number + QStringLiteral(".[Pp]??.pdf");
    o.filter = QStringLiteral("Unl i pdf računi (*.*)|*.*");
    paths::ensureFolder(o.folder);
    const QString chosen = ui::dialogs().openFile(o);
    if (chosen.isEmpty())
        return;
    // Keeps the last 28 characters of the chosen path as the file's name in the signing folder.
    const QString name = QDir::toNativeSeparators(chosen).right(28);
    Label3[0]->setText(name);
    // Drops the last four characters of that name and adds ".p7m" for the UNL partner.
    Label3[1]->setText(name.left(24) + QStringLiteral(".p7m"));
}

void razmjenaportal::Command8_Click(int index)
{
    if (indicatorRed()) {
        ui::msg(waitForIndicator);
        return;
    }
    // The clicked half must have a name, and the loop below then requires both files in the
    // signing folder, whichever button was pressed.
    if (Label3[index]->text().isEmpty()) {
        ui::msg(QStringLiteral("Nije izabran fajl računa!"));
        return;
    }
    const QDir folder(signingFolder());
    for (int k = 0; k < 2; ++k) {
        const QString name = Label3[k]->text();
        if (name.isEmpty() || !QFileInfo(folder.filePath(name)).isFile()) {
            ui::msg(QStringLiteral("Ne postoji fajl ") + name);
            return;
        }
    }
    if (!core::isCompanionAgentAlive(core::AgentSite::InsurerRequest))
        return;
    // For example, "a.pdf" is copied to "a.pdf.p7m" and Label3[0] is renamed, so a second click
    // skips the copy.
    if (index == InvoicePdf && !Label3[0]->text().endsWith(QLatin1String(".p7m"))) {
        // The PDF goes as a ".p7m" copy; a copy that fails leaves nothing to be sent.
        const QString pdf = Label3[0]->text();
        const QString copy = pdf + QStringLiteral(".p7m");
        if (!copyWhole(folder.filePath(pdf), folder.filePath(copy))) {
            ui::msg(QStringLiteral("Fajl %1 nije moguće kopirati u %2 (disk je možda pun ili mapa nije "
                                   "dostupna). Fajl nije poslan.")
                        .arg(pdf, copy),
                    {}, ui::Icon::Warning);
            return;
        }
        Label3[0]->setText(copy);
    }
    // The kind is set before the name checks, so a rejected name still points Timer1_Timer at this
    // half's status label.
    portalUploadKind = index;
    const QString name = Label3[index]->text();
    if (index == InvoicePdf && !isInvoicePdfName(name)) {
        ui::msg(QStringLiteral("Neispravan naziv pdf fajla!"));
        return;
    }
    if (index == InvoiceUnl && !isInvoiceUnlName(name)) {
        ui::msg(QStringLiteral("Neispravan naziv unl fajla!"));
        return;
    }
    // Both halves are disabled while one uploads; Timer1_Timer enables a half again whenever its
    // status label is empty.
    Command8[0]->setEnabled(false);
    Command8[1]->setEnabled(false);
    // Invoice uploads send the name, its full path in the signing folder, and true in column 3.
    request(QStringLiteral("CWS_Upload"), {{1, name}, {2, folder.filePath(name)}, {3, true}});
}

void razmjenaportal::Timer1_Timer()
{
    // The label follows the kind of the last upload, while portalRequestId is the last request of
    // any kind.
    QLabel* status = statusLabel(portalUploadKind);
    {
        db::Database kovra(core::kovraDatabaseName);
        const core::QueueStatus q = core::readQueueRow(kovra, portalRequestId);
        if (q.state != core::QueueState::Missing) {
            const db::Value exception = q.row[QStringLiteral("Exception")];
            const db::Value requestId = q.row[QStringLiteral("RequestId")];
            // An upload answer is read only when the queue row has no exception and carries a
            // RequestId.
            if (exception.isNull() && !requestId.isNull()) {
                const auto rows = core::readRows(
                    kovra, QStringLiteral("SELECT * FROM CWS_O_Upload WHERE IdZahtjeva = ? ORDER BY rowid LIMIT 1"),
                    {portalRequestId});
                if (!rows.empty()) {
                    const QString response = rows.front()[QStringLiteral("UploadResponse")].toString();
                    if (response == QLatin1String("SUCCESS")) {
                        // Green marks a sent half; back compares the two invoice status colours to
                        // see whether only one was sent.
                        setBack(status, green);
                        setStatus(status, QStringLiteral("Fajl je uspješno prebačen!"));
                    } else {
                        setStatus(status, response);
                    }
                }
            } else if (!exception.isNull()) {
                setStatus(status, exceptionStatusText(exception.toString()));
            }
        }
    }
    // Polling stops on the first non-empty status, whether success, portal answer or exception.
    if (!status->text().isEmpty())
        Timer1->setEnabled(false);
    // A half with an empty status is enabled; once it carries a status its button keeps its
    // current state.
    Command8[0]->setEnabled(Label3[2]->text().isEmpty() ? true : Command8[0]->isEnabled());
    Command8[1]->setEnabled(Label3[3]->text().isEmpty() ? true : Command8[1]->isEnabled());
}

void razmjenaportal::showLog()
{
    ui::launcher().openDocument(exchangeLogPath());
}

void razmjenaportal::back()
{
    // The invoice statuses differ in colour when one half was confirmed green and the other was
    // not; equal colours leave without asking.
    if (backColour(Label3[2]) != backColour(Label3[3])) {
        const bool leave = ui::confirm(
            QStringLiteral("Oba fajla (pdf račun i unl fajl) moraju biti poslana na portal!\r\n"
                           "Želite li ipak izići iako je poslan samo jedan fajl?"),
            QStringLiteral("Oba fajla se šalju na portal"));
        if (!leave)
            return;
    }
    Timer1->setEnabled(false);
    Label2[0]->clear();
    Label2[1]->clear();
    Label2[2]->clear();
    Text2->clear();
    for (QLabel* l : Label3)
        l->clear();

    const char* openers[] = {nullptr, nullptr, nullptr, "sudjelpac", "potvoprotpom", "ladica", "protskuprac"};
    ui::Window* opener = nullptr;
    // Codes outside 3 to 6 skip the table, so its first three entries are never read.
    if (gdrp_ >= 3 && gdrp_ <= 6)
        opener = ui::windowByName(QLatin1String(openers[gdrp_]));
    if (!opener)
        opener = ui::windowByName(QStringLiteral("prijem"));
    // The window never reshows itself, and when neither name is found no window is shown.
    if (opener && opener != this)
        opener->showWindow();

    setBack(Label1_4, red);
    setBack(Label2[3], red);
    setBack(Label3[2], red);
    setBack(Label3[3], red);
    gdrp_ = 0;
    Text1->clear();
    // The list is hidden again, so the password must be typed again on the next visit.
    if (!core::state().viewPassword.isEmpty())
        List2->hide();
    brisanje();
    hide();
    // Unloads the receiver loaded in onActivate only after this window is hidden.
    core::unloadKovraReceive();
}

}  // namespace portal
