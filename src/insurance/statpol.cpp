/*
 * Asks the insurer, through the companion's request queue, for the patient's information and
 * policy status, and shows the answers as they arrive. handOver fills the MBO box and name labels;
 * onActivate reuses today's requests or sends new ones; each request gets a new counter id, writes
 * its row and queue row, and starts its poll timer. The polls read the answer tables by that id
 * into the Label3 array, and those labels are also the data writeRegister later copies into Popis.
 * A countdown leaves the window on its own, and every way out runs through leave.
 */
#include "insurance/statpol.h"

#include "core/companion/positional.h"
#include "core/companion/queue.h"
#include "core/counters/counters.h"
#include "core/state/sharedstate.h"
#include "platform/clock.h"
#include "platform/db/database.h"
#include "platform/format.h"
#include "platform/text/oldtext.h"
#include "platform/ui/dialogs.h"
#include "platform/ui/registry.h"
#include "platform/ui/timer.h"

#include <QCheckBox>
#include <QComboBox>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRegularExpression>

namespace insurance {

PELKO_REGISTER_WINDOW(statpol);

namespace {

// Every position and size in the form is given in twips; this turns them into pixels.
int tw(int twips) { return ui::twipsToPixels(twips); }

void place(QWidget* w, int left, int top, int width, int height)
{
    w->setGeometry(tw(left), tw(top), tw(width), tw(height));
}

// A value of an answer as the labels show it: a date as the short date, Null as
// nothing.
QString shown(const db::Value& v)
{
    // Null shows as an empty label, which the polls and writeRegister treat as no value.
    if (v.isNull()) return {};
    // Only a bare yyyy-mm-dd, or one with a midnight time, counts as a date; a value with any
    // other time is shown as text.
    static const QRegularExpression iso(QStringLiteral("^\\d{4}-\\d{2}-\\d{2}( 00:00:00)?$"));
    const QString t = v.toString();
    if (iso.match(t).hasMatch()) return fmt::shortDate(v.toDate());
    return t;
}

// The date in a date box: "dd.mm.yy" or "dd.mm.yyyy"; invalid otherwise.
QDate boxDate(const QString& text)
{
    const QString t = text.trimmed();
    // The two-digit year is tried first; the four-digit form is read only when that fails.
    QDate d = fmt::readDate(t, u"dd.MM.yy");
    return d.isValid() ? d : fmt::readDate(t, u"dd.MM.yyyy");
}

// The first query of both polls: the insurer's kind of answer to the request.
QString answerKind(db::Database& kovra, qint64 requestId, bool* arrived)
{
    // Links the queued request to the received message by RequestId; only the first matching
    // message is read.
    db::Statement st(kovra, QStringLiteral("SELECT P.QueryResponseTypeCode FROM PorukeZaSlanje Q "
                                           "JOIN PrimljenePoruke P ON Q.RequestId = P.RequestId "
                                           "WHERE Q.IdentifikatorPoruke = ?"));
    st.bind(1, requestId);
    *arrived = st.step();
    // Empty when nothing has arrived, so callers see no "NF" until an answer exists.
    return *arrived ? st.column(0).toString() : QString();
}

}  // namespace

statpol::statpol() : ui::Window(QStringLiteral("statpol"))
{
    // Escape is handled in onKeyPreview, which goes through leave so the register is still
    // written.
    setEscRunsBack(false);
    buildForm();
}

void statpol::buildForm()
{
    setWindowTitle(QStringLiteral("Status police"));
    setWindowFlags(Qt::Window | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);
    setAutoFillBackground(true);
    QPalette pal = palette();
    pal.setColor(QPalette::Window, QColor(224, 224, 236));
    setPalette(pal);

    QAction* back = menuBar()->addAction(QStringLiteral("    Povratak    "));
    back->setObjectName(QStringLiteral("povr"));
    // Povratak leaves the same way as Escape, closing and the countdown.
    connect(back, &QAction::triggered, this, &statpol::leave);
    // The menu bar takes the top of the window; the controls stand below it.
    setFixedSize(tw(6510), tw(5715) + menuBar()->sizeHint().height());
    auto* body = new QWidget(this);
    body->setGeometry(0, menuBar()->sizeHint().height(), tw(6510), tw(5715));

    Label2 = ui::ControlArray<QLabel>(body, QStringLiteral("Label2"), 0, 2);
    // Three labels: surname, first name and birth date, as handOver fills them.
    for (int i = 0; i < 3; ++i) place(Label2[i], 30, 60 + 270 * i, 2800, 255);

    Label1 = ui::ControlArray<QLabel>(body, QStringLiteral("Label1"), 0, 6);
    const char* captions[] = {"Vrsta police", "Matični broj", "Datum od", "Datum do", "Broj osigurane osobe",
                              "Klikom na Povratak će se osvježiti podaci pacijenta",
                              "Automatski povratak za         sek."};
    for (int i = 0; i < 7; ++i) Label1[i]->setText(QString::fromUtf8(captions[i]));
    // The first four captions stand beside the combo and the three boxes, at the same steps of 390
    // twips.
    for (int i = 0; i < 4; ++i) place(Label1[i], 3000, 90 + 390 * i, 1500, 255);
    place(Label1[4], 30, 2370, 2800, 240);
    place(Label1[5], 30, 5040, 2850, 500);
    Label1[5]->setWordWrap(true);
    place(Label1[6], 60, 960, 2900, 255);

    Combo1 = ui::make<QComboBox>(body, QStringLiteral("Combo1"));
    // The chosen text is sent as the kind of policy in the status request.
    Combo1->addItems({QStringLiteral("HZZOOsnovno"), QStringLiteral("HZZODopunsko"), QStringLiteral("Nepoznato")});
    place(Combo1, 4530, 60, 1850, 315);
    Text1 = ui::ControlArray<QLineEdit>(body, QStringLiteral("Text1"), 0, 2);
    for (int i = 0; i < 3; ++i) {
        place(Text1[i], 4530, 450 + 390 * i, 1850, 315);
        // Box 0 holds the MBO; only the two date boxes are reformatted.
        if (i > 0) connect(Text1[i], &QLineEdit::textChanged, this, [this, i] { dateBoxChanged(i); });
    }

    Label3 = ui::ControlArray<QLabel>(body, QStringLiteral("Label3"), 0, 31);
    // The seconds stand in the blank of the countdown text, whatever the font: a part
    // of that line.
    const int blank = Label1[6]->fontMetrics().horizontalAdvance(QStringLiteral("Automatski povratak za "));
    // Made a child of the countdown line, so it moves with that line and sits right after its
    // text.
    Label3[31]->setParent(Label1[6]);
    Label3[31]->setGeometry(blank, 0, tw(400), tw(255));
    place(Label3[0], 30, 2610, 2800, 255);
    // The lines of each policy one under the other, none over the next.
    for (int p = 0; p < 3; ++p) {
        // With steps of 630 twips the pairs start at 3090, 3720 and 4290; the third is raised 60
        // twips, so its lines fall at 4290 and 4530 rather than 4350 and 4590.
        place(Label3[1 + 2 * p], 30, 3090 + 630 * p - (p == 2 ? 60 : 0), 2800, 240);
        place(Label3[2 + 2 * p], 30, 3330 + 630 * p - (p == 2 ? 60 : 0), 2800, 240);
    }
    const char* rowCaptions[] = {"Tip police",         "Broj police",        "Status police",
                                 "Polica vrijedi od:", "Polica vrijedi do:", "Osiguravatelj"};
    const int tops[] = {2370, 2940, 3480, 4020, 4560, 5100};
    // Captions on the even labels 8 to 18 head the basic policy's values 7 to 17; the other
    // policy's captions run backwards, 29 down to 19, over values 20 to 30. For k=2, "Status
    // police" is label 12 over value 11 and label 25 over value 24.
    const int basicCaptions[] = {8, 10, 12, 14, 16, 18};
    const int otherCaptions[] = {29, 27, 25, 23, 21, 19};
    for (int k = 0; k < 6; ++k) {
        for (int c : {basicCaptions[k], otherCaptions[k]}) Label3[c]->setText(QString::fromUtf8(rowCaptions[k]));
        place(Label3[basicCaptions[k]], 2910, tops[k], 1750, 240);
        place(Label3[otherCaptions[k]], 4710, tops[k], 1750, 240);
        for (int v : {7 + 2 * k, 20 + 2 * k}) {
            // Only the status values (11 and 24) get a white background.
            Label3[v]->setStyleSheet(k == 2 ? QStringLiteral("color: rgb(0, 0, 128); background: white;")
                                            : QStringLiteral("color: rgb(0, 0, 128);"));
        }
        place(Label3[7 + 2 * k], 2910, tops[k] + 240, 1750, 255);
        place(Label3[20 + 2 * k], 4710, tops[k] + 240, 1750, 255);
    }

    Check1 = ui::make<QCheckBox>(body, QStringLiteral("Check1"), QStringLiteral("Isključi automatski povratak "));
    place(Check1, 30, 1215, 2900, 315);  // under the countdown line
    Command1 = ui::make<QPushButton>(body, QStringLiteral("Command1"), QStringLiteral("Informacije o pacijentu"));
    place(Command1, 30, 1740, 2800, 495);
    Command2 = ui::make<QPushButton>(body, QStringLiteral("Command2"), QStringLiteral("Status police"));
    place(Command2, 2940, 1740, 3400, 495);
    connect(Command1, &QPushButton::clicked, this, &statpol::requestPatientInformation);
    connect(Command2, &QPushButton::clicked, this, &statpol::requestPolicyStatus);

    // Timer1 drives the information poll, Timer2 the policy poll and Timer3 the countdown.
    Timer1 = new ui::Timer(this, QStringLiteral("Timer1"));
    Timer1->setInterval(4100);
    Timer2 = new ui::Timer(this, QStringLiteral("Timer2"));
    Timer2->setInterval(5000);
    Timer3 = new ui::Timer(this, QStringLiteral("Timer3"));
    Timer3->setInterval(5100);
    connect(Timer1, &ui::Timer::timeout, this, &statpol::pollPatientInformation);
    connect(Timer2, &ui::Timer::timeout, this, &statpol::pollPolicyStatus);
    connect(Timer3, &ui::Timer::timeout, this, &statpol::countDown);
}

void statpol::handOver(const QString& mbo, const QString& surname, const QString& firstName, const QString& birthDate)
{
    // onActivate and both requests read these controls, so they must be filled before the window
    // is activated.
    Text1[0]->setText(mbo);
    Label2[0]->setText(surname);
    Label2[1]->setText(firstName);
    Label2[2]->setText(birthDate);
}

void statpol::dateBoxChanged(int i)
{
    static const QRegularExpression sixDigits(QStringLiteral("^\\d{6}$"));
    const QString t = Text1[i]->text();
    // Six digits typed as "123456" become "12.34.56"; the new text has dots, so the textChanged it
    // fires changes nothing more.
    if (sixDigits.match(t).hasMatch()) Text1[i]->setText(t.left(2) + u'.' + t.mid(2, 2) + u'.' + t.mid(4, 2));
}

void statpol::clearInfoLabels()
{
    // Labels 0 to 6: the policy number from the information answer and the three kind/code pairs
    // of chosen doctors.
    for (int i = 0; i <= 6; ++i) Label3[i]->clear();
}

void statpol::clearPolicyLabels()
{
    for (int k = 0; k < 6; ++k) {
        // Only the values are cleared; the captions on the other labels stay.
        Label3[7 + 2 * k]->clear();
        Label3[20 + 2 * k]->clear();
    }
}

// ---- activation and requests ----

void statpol::onActivate()
{
    // The countdown starts at 60 seconds on each activation.
    Label3[31]->setText(QStringLiteral("60"));
    const QDate today = pclock::today();
    Text1[1]->setText(fmt::visitDate(today));
    Text1[2]->setText(fmt::visitDate(today));
    // Nothing counts as answered until a poll reads an answer, so a quick leave writes nothing.
    infoAnswered_ = policyAnswered_ = false;

    const QString mbo = Text1[0]->text();
    std::optional<qint64> policy, info;
    {
        db::Database kovra(core::kovraDatabaseName);
        // The newest policy request of today for this MBO, taken by highest rowid.
        db::Statement p(kovra, QStringLiteral("SELECT Id FROM UpitOStatusuPolice WHERE MBOsiguraneOsobe = ? "
                                              "AND datevalue(PeriodOd) = ? ORDER BY rowid DESC"));
        p.bind(1, mbo);
        p.bind(2, db::Value(today));
        if (p.step()) {
            policy = p.column(0).toInt();
            // Both requests take ids from the same counter, so a larger id marks an information
            // request sent after that policy request.
            db::Statement i(kovra, QStringLiteral("SELECT Id FROM InfoOPacijentu WHERE MBOsiguraneOsobe = ? "
                                                  "AND Id > ? ORDER BY rowid"));
            i.bind(1, mbo);
            i.bind(2, *policy);
            if (i.step()) info = i.column(0).toInt();
        }
    }
    // Without a policy request of today both requests are sent anew; an earlier information
    // request is looked for only when a policy request was found.
    if (!policy) {
        requestPolicyStatus();
        requestPatientInformation();
    } else {
        policyRequestId_ = *policy;
        Timer2->setEnabled(true);
        clearPolicyLabels();
        // Polled at once, so an answer already stored shows without waiting for the first tick.
        pollPolicyStatus();
        if (!info) {
            requestPatientInformation();
        } else {
            infoRequestId_ = *info;
            clearInfoLabels();
            Timer1->setEnabled(true);
            pollPatientInformation();
        }
    }
    // The countdown runs whichever requests were reused or sent.
    Timer3->setEnabled(true);
}

void statpol::requestPatientInformation()
{
    db::Database kovra(core::kovraDatabaseName);
    // The new counter value becomes the request id that the polls look up.
    core::nextCounterValue(core::GlobalOnly);
    const qint64 id = core::state().lastCounterValue;
    // The request row and its queue row are committed together, so the queue never names a missing
    // request.
    db::Transaction tx(kovra);
    // Positions here are 1 MBO, 2 first name, 3 surname; the policy request uses other positions.
    core::insertByPosition(kovra, QStringLiteral("InfoOPacijentu"),
                           {{0, id}, {1, Text1[0]->text()}, {2, Label2[1]->text()}, {3, Label2[0]->text()}});
    core::addQueueRow(kovra, QStringLiteral("InfoOPacijentu"), id);
    tx.commit();
    infoRequestId_ = id;
    infoAnswered_ = false;
    Timer1->setEnabled(true);
    clearInfoLabels();
}

void statpol::requestPolicyStatus()
{
    const QDate from = boxDate(Text1[1]->text()), to = boxDate(Text1[2]->text());
    // With an unreadable date nothing is sent and the earlier request and its poll stay as they
    // were.
    if (!from.isValid() || !to.isValid()) {
        ui::msg(QStringLiteral("Neispravno upisan datum!"));
        return;
    }
    db::Database kovra(core::kovraDatabaseName);
    core::nextCounterValue(core::GlobalOnly);
    const qint64 id = core::state().lastCounterValue;
    db::Transaction tx(kovra);
    core::insertByPosition(kovra, QStringLiteral("UpitOStatusuPolice"),
                           {{0, id},
                            {1, Label2[1]->text()},
                            {2, Label2[0]->text()},
                            {3, Combo1->currentText()},
                            {5, Text1[0]->text()},
                            {7, db::Value(from)},
                            {8, db::Value(to)}});
    core::addQueueRow(kovra, QStringLiteral("UpitOStatusuPolice"), id);
    tx.commit();
    policyRequestId_ = id;
    policyAnswered_ = false;
    Timer2->setEnabled(true);
    clearPolicyLabels();
}

// ---- the polls ----

void statpol::pollPatientInformation()
{
    db::Database kovra(core::kovraDatabaseName);
    // Each poll clears and rebuilds from every answer row, so repeated ticks do not add
    // duplicates.
    clearInfoLabels();
    bool arrived = false;
    // "NF" shows the patient as uninsured and counts as an answer; Timer1 is not stopped, so later
    // ticks repeat this.
    if (answerKind(kovra, infoRequestId_, &arrived) == QLatin1String("NF")) {
        Label3[0]->setText(QStringLiteral("NEOSIGURAN"));
        infoAnswered_ = true;
        return;
    }
    db::Statement st(kovra, QStringLiteral(
                                "SELECT O.BrojPolice, L.VrstaOdabranogLijecnika, L.SifraLijecnika "
                                "FROM PorukeZaSlanje Q JOIN PrimljenePoruke P ON Q.RequestId = P.RequestId "
                                "JOIN OInfoOPacijentu O ON P.IdentifikatorOdgovora = O.Id "
                                "JOIN OInfoOPacijentuLijecnik L ON P.IdentifikatorOdgovora = L.IdentifikatorOdgovora "
                                "WHERE Q.IdentifikatorPoruke = ? ORDER BY L.ID"));
    st.bind(1, infoRequestId_);
    while (st.step()) {
        infoAnswered_ = true;
        Label3[0]->setText(shown(st.column(0)));
        // Each doctor row takes the first empty pair; a fourth row finds none and is not shown.
        for (int p = 0; p < 3; ++p) {
            if (!Label3[1 + 2 * p]->text().isEmpty()) continue;
            Label3[1 + 2 * p]->setText(shown(st.column(1)));
            Label3[2 + 2 * p]->setText(shown(st.column(2)));
            break;
        }
    }
    // The information poll stops only once a general practitioner is shown; otherwise it keeps
    // asking.
    for (int p = 0; p < 3; ++p)
        if (Label3[1 + 2 * p]->text() == QLatin1String("IzabraniLijecnik")) Timer1->setEnabled(false);
}

void statpol::pollPolicyStatus()
{
    db::Database kovra(core::kovraDatabaseName);
    clearPolicyLabels();
    bool arrived = false;
    if (answerKind(kovra, policyRequestId_, &arrived) == QLatin1String("NF")) {
        // "NF" marks the basic policy's status as inactive and counts as an answer.
        Label3[11]->setText(QStringLiteral("NEAKTIVNA"));
        policyAnswered_ = true;
        return;
    }
    db::Statement st(kovra, QStringLiteral(
                                "SELECT O.TipPolice, O.BrojPolice, O.StatusPolice, O.TrajanjeOd, O.TrajanjeDo, "
                                "O.Osiguravatelj FROM PorukeZaSlanje Q "
                                "JOIN PrimljenePoruke P ON Q.RequestId = P.RequestId "
                                "JOIN OUpitOStatusuPolice O ON P.IdentifikatorOdgovora = O.Id "
                                "WHERE Q.IdentifikatorPoruke = ? ORDER BY O.RedniBroj"));
    st.bind(1, policyRequestId_);
    while (st.step()) {
        policyAnswered_ = true;
        // The comparison is exact: only "Osnovno" is the basic policy.
        const bool basic = st.column(0).toString().compare(QLatin1String("Osnovno"), Qt::CaseSensitive) == 0;
        // Any other type fills the second column; a later row of the same type overwrites the
        // earlier one.
        const int first = basic ? 7 : 20;
        // Columns are selected in caption order, so column k lands in value label first + 2k.
        for (int k = 0; k < 6; ++k) Label3[first + 2 * k]->setText(shown(st.column(k)));
    }
    // Polling stops only when both a basic and another policy have been shown.
    if (!Label3[7]->text().isEmpty() && !Label3[20]->text().isEmpty()) Timer2->setEnabled(false);
}

void statpol::countDown()
{
    // While the box is checked the count is set back to 30 on each tick, so it never reaches zero.
    if (Check1->isChecked()) Label3[31]->setText(QStringLiteral("30"));
    else Label3[31]->setText(QString::number(qint64(oldtext::val(Label3[31]->text())) - 5));
    // Counting 60 down by 5 per tick reaches 0 after 12 ticks of Timer3, and the window leaves by
    // itself.
    if (oldtext::val(Label3[31]->text()) == 0) leave();
}

// ---- leaving ----

void statpol::leave()
{
    // Timers stop first, so no poll or countdown runs during the write or after the window is
    // hidden.
    Timer1->setEnabled(false);
    Timer2->setEnabled(false);
    Timer3->setEnabled(false);
    try {
        writeRegister();
    } catch (const db::Error& e) {
        // A failed write is only reported; the window still closes.
        ui::msg(QStringLiteral("Podaci pacijenta nisu spremljeni:\n") + e.message(), {}, ui::Icon::Warning);
    }
    hideWindow();
    if (ui::Window* main = ui::windowByName(QStringLiteral("prijem"))) main->showWindow();
}

void statpol::writeRegister()
{
    const QString mbo = Text1[0]->text();
    // Nothing is written without an MBO or with neither answer read.
    if (mbo.isEmpty() || (!infoAnswered_ && !policyAnswered_)) return;
    std::vector<std::pair<QString, db::Value>> fields;
    auto label = [this](int i) { return Label3[i]->text(); };

    if (infoAnswered_) {
        const QString doctor = core::state().practiceData.doctorCode();
        bool listed = false;
        // An empty practice doctor code never matches; slots 2, 4 and 6 hold the doctor codes.
        for (int i : {2, 4, 6}) listed |= !doctor.isEmpty() && label(i) == doctor;
        // Only ever set to true; a missing match leaves the stored value unchanged.
        if (listed) fields.emplace_back(QStringLiteral("Neprijeporan"), true);
    }
    if (policyAnswered_) {
        // Labels 20, 22, 24 and 28 are the other policy's type, number, status and last day.
        if (label(20) == QLatin1String("Dopunsko") && label(24) == QLatin1String("Aktivna")) {
            // Zeros are prepended and the last 8 characters kept: "12345" becomes "00012345", and
            // a longer number keeps only its last 8.
            fields.emplace_back(QStringLiteral("BrojIskDop"), (QStringLiteral("0000000") + label(22)).right(8));
            fields.emplace_back(QStringLiteral("IskDopVrijediDo"), db::Value(oldtext::parseDate(label(28))));
            fields.emplace_back(QStringLiteral("Dopunsko"), true);
        }
        // Label 9 is the basic policy number, written as office "/" number.
        const int slash = label(9).indexOf(u'/');
        if (label(7) == QLatin1String("Osnovno") && slash >= 0) {
            // Office padded to 3 and number to 8: "12/345" becomes "012" followed by "00000345".
            fields.emplace_back(QStringLiteral("BrojOsigOsobe"),
                                (QStringLiteral("000") + label(9).left(slash)).right(3) +
                                    (QStringLiteral("00000000") + label(9).mid(slash + 1, 8)).right(8));
        }
        // Written on every policy answer; after an "NF" answer label 7 is empty, so false is
        // stored.
        fields.emplace_back(QStringLiteral("PolicaAktivna"),
                            label(7) == QLatin1String("Osnovno") && label(11) == QLatin1String("Aktivna"));
    }
    if (infoAnswered_) {
        QString gp;
        db::Value dentist;
        for (int p = 0; p < 3; ++p) {
            const QString kind = label(1 + 2 * p), code = label(2 + 2 * p);
            if (code.isEmpty()) continue;
            // A later pair of the same kind wins over an earlier one.
            if (kind == QLatin1String("IzabraniLijecnik")) gp = code;
            if (kind == QLatin1String("IzabraniStomatolog")) dentist = code;
        }
        // Both fields are always written when information was answered: no general practitioner
        // stores an empty text, no dentist stores Null.
        fields.emplace_back(QStringLiteral("IzabraniDr"), gp);
        fields.emplace_back(QStringLiteral("IzabraniDent"), dentist);
    }
    // Written on every save that gets this far, whichever answers were read.
    fields.emplace_back(QStringLiteral("DatumProvjere"), db::Value(pclock::today()));

    db::Database pelko(QStringLiteral("Pelko.mdb"));
    db::Transaction tx(pelko);
    // The patient's row is the lowest ID with this MB; when there is none the method returns
    // before commit.
    const db::Value id = pelko.scalar(QStringLiteral("SELECT ID FROM Popis WHERE MB = ? ORDER BY ID LIMIT 1"), {mbo});
    if (id.isNull()) return;
    QStringList sets;
    db::Params params;
    for (const auto& [name, value] : fields) {
        // Parameters follow the fields in the same order, with the row id last for the WHERE.
        sets << db::quoteName(name) + QStringLiteral(" = ?");
        params.push_back(value);
    }
    params.push_back(id);
    pelko.exec(QStringLiteral("UPDATE Popis SET ") + sets.join(QStringLiteral(", ")) + QStringLiteral(" WHERE ID = ?"),
               params);
    tx.commit();
}

bool statpol::onKeyPreview(QKeyEvent* e)
{
    if (e->key() == Qt::Key_Escape) {
        leave();
        // Escape is consumed here; other keys go on to the window.
        return true;
    }
    return false;
}

bool statpol::onCloseRequest()
{
    // Closing goes through leave, so the register is written as with Povratak; false is returned
    // after leave has already hidden the window.
    leave();
    return false;
}

void installPolicyStatus() { ui::registerWindow<statpol>(QStringLiteral("statpol")); }

}  // namespace insurance
