/*
 * Manages a patient's cases in the Slucajevi table of Pelko.mdb. A grid lists the chart patient's
 * cases, the boxes of the chosen case are bound to its row, and a tooth chart and three code lists
 * fill the case's procedure boxes. The patient comes from a provider registered through
 * setChartPatientSource, and onActivate lists that patient's cases each time the window comes
 * forward. New cases, corrections and complications are inserted through addCase, which builds the
 * identifier from the shared practice data and counters. back() checks and stores the chosen case,
 * links it to the current visit in Vuru.mdb and records it as the shared current case before
 * returning to the chart.
 */
#include "procedures/slucaj.h"

#include "core/cases/cases.h"
#include "core/companion/positional.h"
#include "core/counters/counters.h"
#include "core/state/sharedstate.h"
#include "platform/clock.h"
#include "platform/db/database.h"
#include "platform/db/error.h"
#include "platform/format.h"
#include "platform/text/oldtext.h"
#include "platform/ui/datacontrol.h"
#include "platform/ui/datagrid.h"
#include "platform/ui/dialogs.h"
#include "platform/ui/linklabel.h"
#include "platform/ui/registry.h"

#include <QCheckBox>
#include <QComboBox>
#include <QEvent>
#include <QFontMetrics>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QRegularExpression>
#include <QVBoxLayout>

namespace procedures {

namespace {

// The provider lives in a function-local static, so it is built on first use; until
// setChartPatientSource is called it is empty, and chartPatientId then gives an empty string.
std::function<QString()>& chartSource()
{
    static std::function<QString()> source;
    return source;
}

// Each text starts with its status digit, which back() requires of the stored status; index 5 is
// status 6 and index 6 is status 7, which newDependentCase uses, and the last entry is status 9.
const QStringList statusTexts = {
    QStringLiteral("1 - U obradi"),
    QStringLiteral("2 - Utvrđen akutni slučaj"),
    QStringLiteral("3 - Utvrđen kronični i aktivni slučaj"),
    QStringLiteral("4 - Utvrđen kronični slučaj u remisiji"),
    QStringLiteral("5 - Utvrđen i riješen slučaj"),
    QStringLiteral("6 - Komplikacija drugog slučaja"),
    QStringLiteral("7 - Korekcija definicije drugog slučaja"),
    QStringLiteral("9 - Egzitus (smrt)"),
};

// The field of the case row that each box of the main group shows.
const char* const mainFields[] = {"IdentifikatorSlucaja", "Datum", "OsnDg", "DopunskaDg", "SifraLijecnika",
                                  "IdentifikatorGlavnSlucaja"};
// Parallel to mainFields, with one caption for each box of Text1.
const char* const mainCaptions[] = {"Identifikator slučaja", "Datum utvrđivanja", "Osnovna dijagnoza",
                                    "Dopunska dijagnoza", "Šifra liječnika", "Identifikator glavnog slučaja"};

// The last 6 characters of "000000" and the text.
QString six(const QString& s) { return (QStringLiteral("000000") + s).right(6); }

// The main window's current visit: its number, date and diagnosis.
struct Visit {
    QString number;
    QString date;
    QString diagnosis;
};
// The number and date come trimmed from the shared visit; the diagnosis is read from the reception
// window's box only while that window is loaded, and stays empty otherwise.
Visit currentVisit()
{
    Visit v;
    const core::CurrentVisitParts parts = core::currentVisitParts();
    v.number = parts.number.trimmed();
    v.date = parts.date.trimmed();
    if (ui::Window* main = ui::loadedWindow(QStringLiteral("prijem")))
        if (auto* dg = main->findChild<QLineEdit*>(QStringLiteral("Text6"))) v.diagnosis = dg->text();
    return v;
}

qint64 number(const QString& text) { return qint64(oldtext::val(text)); }

QLabel* caption(QWidget* parent, const QString& text) { return new QLabel(text, parent); }

}  // namespace

void setChartPatientSource(std::function<QString()> source) { chartSource() = std::move(source); }

QString chartPatientId() { return chartSource() ? chartSource()().trimmed() : QString(); }

slucaj::slucaj() : ui::Window(QStringLiteral("slucaj"))
{
    setWindowTitle(QStringLiteral("Slučajevi"));
    buildForm();
    resize(1100, 720);
}

void slucaj::buildForm()
{
    auto* root = new QVBoxLayout(this);
    root->setMenuBar(menuBar());
    // Its record source is set only when cases are listed; the bindings below need only the
    // control itself.
    Data1 = new ui::DataControl(this, QStringLiteral("Data1"));
    Data1->setDatabaseName(QStringLiteral("Pelko.mdb"));

    auto* top = new QHBoxLayout;
    root->addLayout(top, 1);
    DBGrid1 = ui::make<ui::DataGrid>(this, QStringLiteral("DBGrid1"));
    DBGrid1->setMinimumWidth(420);
    top->addWidget(DBGrid1, 1);

    // The chosen case.
    auto* fields = new QGridLayout;
    top->addLayout(fields, 2);
    auto* heading = caption(this, QStringLiteral("GLAVNI SLUČAJ"));
    heading->setStyleSheet(QStringLiteral("font-weight: bold;"));
    fields->addWidget(heading, 0, 0, 1, 4);
    // Six boxes, 0 to 5: the first five sit in the main group, and the sixth, the main case's
    // identifier, is moved into the group box below.
    Text1 = ui::ControlArray<QLineEdit>(this, QStringLiteral("Text1"), 0, 5);
    for (int i = 0; i < 5; ++i) {
        fields->addWidget(caption(this, QString::fromUtf8(mainCaptions[i])), 1 + i, 0);
        fields->addWidget(Text1[i], 1 + i, 1, 1, 3);
    }
    Combo1 = ui::make<QComboBox>(this, QStringLiteral("Combo1"));
    Combo1->setEditable(true);
    Combo1->addItems(statusTexts);
    fields->addWidget(caption(this, QStringLiteral("Status slučaja")), 6, 0);
    fields->addWidget(Combo1, 6, 1, 1, 3);

    auto* linked = ui::make<QGroupBox>(this, QStringLiteral("Frame1"), QStringLiteral("Korekcije i komplikacije slučaja"));
    auto* lg = new QGridLayout(linked);
    Text1[5]->setParent(linked);
    lg->addWidget(caption(linked, QString::fromUtf8(mainCaptions[5])), 0, 0);
    lg->addWidget(Text1[5], 0, 1);
    Check1 = ui::ControlArray<QCheckBox>(linked, QStringLiteral("Check1"), 0, 1);
    Check1[0]->setText(QStringLiteral("Korekcija slučaja"));
    Check1[1]->setText(QStringLiteral("Komplikacija slučaja"));
    lg->addWidget(Check1[0], 1, 0);
    lg->addWidget(Check1[1], 1, 1);
    fields->addWidget(linked, 7, 0, 1, 4);

    fields->addWidget(caption(this, QStringLiteral("Postupci na razini slučaja")), 8, 0, 1, 4);
    // Eight boxes, 0 to 7, bound below to P1 to P8; Text4 likewise to ZP1 to ZP8.
    Text2 = ui::ControlArray<QLineEdit>(this, QStringLiteral("Text2"), 0, 7);
    auto* caseCodes = new QHBoxLayout;
    for (QLineEdit* b : Text2) caseCodes->addWidget(b);
    fields->addLayout(caseCodes, 9, 0, 1, 4);
    Text3 = ui::make<QLineEdit>(this, QStringLiteral("Text3"));
    Text3->setMaximumWidth(50);
    fields->addWidget(caption(this, QStringLiteral("Zub:")), 10, 0);
    fields->addWidget(Text3, 10, 1);
    fields->addWidget(caption(this, QStringLiteral("Postupci na zubu")), 11, 0, 1, 4);
    Text4 = ui::ControlArray<QLineEdit>(this, QStringLiteral("Text4"), 0, 7);
    auto* toothCodes = new QHBoxLayout;
    for (QLineEdit* b : Text4) toothCodes->addWidget(b);
    fields->addLayout(toothCodes, 12, 0, 1, 4);
    Label2 = ui::make<QLabel>(this, QStringLiteral("Label2"));
    fields->addWidget(caption(this, QStringLiteral("ID pacijenta:")), 13, 0);
    fields->addWidget(Label2, 13, 1);
    fields->setRowStretch(14, 1);

    // The teeth.
    auto* teeth = ui::make<QGroupBox>(this, QStringLiteral("Frame2"), QStringLiteral("Izbor zuba"));
    auto* tg = new QGridLayout(teeth);
    tg->setSpacing(2);
    // 52 buttons: 4 permanent quadrants of 8 teeth and 4 deciduous quadrants of 5. index counts
    // them in quadrant order, so Command1[0] is 11 and Command1[32] is 51.
    Command1 = ui::ControlArray<QPushButton>(teeth, QStringLiteral("Command1"), 0, 51);
    int index = 0;
    for (int quadrant = 1; quadrant <= 8; ++quadrant) {
        const int count = quadrant <= 4 ? 8 : 5;
        if (quadrant == 5) tg->addWidget(caption(teeth, QStringLiteral("Mliječni zubi")), 2, 0, 1, 16);
        for (int t = 1; t <= count; ++t, ++index) {
            QPushButton* b = Command1[index];
            b->setText(QStringLiteral("%1%2").arg(quadrant).arg(t));
            b->setMaximumWidth(36);
            // Upper teeth over lower ones; the right side of the mouth on the left.
            const int q = (quadrant - 1) % 4;
            // Rows 0 and 1 hold permanent teeth, row 2 the caption, and rows 3 and 4 deciduous
            // teeth. Tooth 11 goes to column 7, tooth 18 to column 0, tooth 21 to column 8, and
            // tooth 75 to row 4, column 12.
            const int row = (quadrant <= 4 ? 0 : 3) + (q >= 2 ? 1 : 0);
            const int column = (q == 0 || q == 3) ? count - t : 8 + t - 1;
            tg->addWidget(b, row, column);
        }
    }
    root->addWidget(teeth);

    // The procedure codes.
    auto* codes = new QHBoxLayout;
    root->addLayout(codes);
    // Three lists: 0 Konzervativa, 1 DTP, 2 Protetika, filled by fillCodeLists.
    List1 = ui::ControlArray<QListWidget>(this, QStringLiteral("List1"), 0, 2);
    const char* listHeads[] = {"Konzervativa", "DTP", "Protetika"};
    for (int i = 0; i < 3; ++i) {
        auto* column = new QVBoxLayout;
        column->addWidget(caption(this, QLatin1String(listHeads[i])));
        List1[i]->setMaximumHeight(110);
        column->addWidget(List1[i]);
        codes->addLayout(column);
    }
    auto* where = new QVBoxLayout;
    Option1 = ui::ControlArray<QRadioButton>(this, QStringLiteral("Option1"), 0, 1);
    Option1[0]->setText(QStringLiteral("Postupci na razini slučaja"));
    Option1[1]->setText(QStringLiteral("Postupci na zubu"));
    // The case-level boxes are the default target of a double-clicked code.
    Option1[0]->setChecked(true);
    where->addWidget(Option1[0]);
    where->addWidget(Option1[1]);
    where->addStretch();
    codes->addLayout(where);
    Label1 = ui::make<QLabel>(this, QStringLiteral("Label1"));
    root->addWidget(Label1);

    Command2 = ui::make<QPushButton>(this, QStringLiteral("Command2"), QStringLiteral("Stvori novi slučaj"));
    root->addWidget(Command2);

    QMenu* options = ui::addMenu(menuBar(), QStringLiteral("opc"), QStringLiteral("    Opcije    "));
    connect(ui::addMenuItem(options, QStringLiteral("korek"), QStringLiteral("Stvori korekciju slučaja")),
            &QAction::triggered, this, &slucaj::newCorrection);
    connect(ui::addMenuItem(options, QStringLiteral("kompl"), QStringLiteral("Stvori komplikaciju slučaja")),
            &QAction::triggered, this, &slucaj::newComplication);
    connect(ui::addMenuItem(options, QStringLiteral("izbr"), QStringLiteral("Izbriši slučaj")), &QAction::triggered,
            this, &slucaj::deleteCase);
    options->addSeparator();
    connect(ui::addMenuItem(options, QStringLiteral("odust"), QStringLiteral("Odustani")), &QAction::triggered, this,
            &slucaj::cancel);
    QAction* backItem = menuBar()->addAction(QStringLiteral("    Povratak    "));
    backItem->setObjectName(QStringLiteral("povr"));
    connect(backItem, &QAction::triggered, this, &slucaj::back);

    // Bindings to the case row.
    for (int i = 0; i < 6; ++i) Data1->bind(Text1[i], QLatin1String(mainFields[i]));
    Data1->bind(Combo1, QStringLiteral("StatusSlucaja"));
    Data1->bind(Check1[0], QStringLiteral("KorekcijaSlucaja"));
    Data1->bind(Check1[1], QStringLiteral("KomplikacijaSlucaja"));
    // Text2 and Text4 both run from 0 to 7, so one loop binds them and installs the filter that
    // lets a double-click clear a box.
    for (int i = 0; i < 8; ++i) {
        Data1->bind(Text2[i], QStringLiteral("P%1").arg(i + 1));
        Data1->bind(Text4[i], QStringLiteral("ZP%1").arg(i + 1));
        Text2[i]->installEventFilter(this);
        Text4[i]->installEventFilter(this);
    }
    Data1->bind(Text3, QStringLiteral("Zub"));
    Text3->installEventFilter(this);

    // Wraps a member function so that a database error is shown as a critical message instead of
    // leaving the slot; only the new-case button uses it.
    auto guardedCall = [this](auto f) {
        return [this, f] {
            try {
                (this->*f)();
            } catch (const db::Error& e) {
                ui::msg(QStringLiteral("Greška u radu s bazom podataka:\n") + e.message(), {}, ui::Icon::Critical);
            }
        };
    };
    connect(Command2, &QPushButton::clicked, this, guardedCall(&slucaj::newCase));
    for (int i = 0; i < 6; ++i) {
        QLineEdit* box = Text1[i];
        // textEdited fires only on the user's typing, so the setText in mainFieldEdited does not
        // call it again.
        connect(box, &QLineEdit::textEdited, this, [this, box](const QString& t) { mainFieldEdited(box, t); });
    }
    // The button's index in the array is passed on, and toothClicked reads the caption from it.
    Command1.connectAll(&QPushButton::clicked, this, [this](int i, bool) { toothClicked(i); });
    for (QListWidget* l : List1) {
        connect(l, &QListWidget::itemClicked, this, &slucaj::codeClicked);
        connect(l, &QListWidget::itemDoubleClicked, this, &slucaj::codeDoubleClicked);
    }
}

// The lists are filled when the window loads and are not refilled on activation.
void slucaj::onLoad() { fillCodeLists(); }

void slucaj::fillCodeLists()
{
    // The captions and hints of the main window's procedure links; the preventive
    // links 112 to 139 are not offered.
    std::vector<core::ProcedureLink> links = core::state().procedureLinks;
    // The captions and hints shown on the reception window, when it is loaded, replace the shared
    // ones link by link; a link with no label there keeps the shared values.
    if (ui::Window* main = ui::loadedWindow(QStringLiteral("prijem")))
        for (int i = 0; i < int(links.size()); ++i)
            if (auto* l = main->findChild<ui::LinkLabel*>(ui::indexedName(QStringLiteral("al1"), i)))
                links[size_t(i)] = {l->text(), l->toolTip()};
    // Links 0 to 69 go to Konzervativa, 70 to 111 to Protetika and 140 to 152 to DTP. A range is
    // cut at the last link, and a link with an empty caption is not listed.
    const struct {
        int list, from, to;
    } ranges[] = {{0, 0, 69}, {2, 70, 111}, {1, 140, 152}};
    for (const auto& r : ranges)
        for (int link = r.from; link <= r.to && link < int(links.size()); ++link) {
            const core::ProcedureLink& l = links[size_t(link)];
            if (l.caption.isEmpty()) continue;
            auto* item = new QListWidgetItem(l.caption, List1[r.list]);
            item->setData(Qt::UserRole, l.hint);
        }
    listsFilled_ = true;
}

void slucaj::onActivate()
{
    try {
        // The list follows the chart patient, which may have changed since the last activation.
        listCases();
    } catch (const db::Error& e) {
        ui::msg(QStringLiteral("Greška u radu s bazom podataka:\n") + e.message(), {}, ui::Icon::Critical);
    }
    // Shows the visit's patient id, which back() compares with the chart patient.
    Label2->setText(core::state().patientData[core::PatientData::PatientId].toString());
}

void slucaj::listCases()
{
    // Only the chart patient's cases are listed. The query has no order, so the last row is the
    // last one the database returns.
    Data1->setRecordSource(QStringLiteral("select * from Slucajevi where IDPac = ?"), {number(chartPatientId())});
    // A failed refresh ends here, before the grid is laid out.
    if (!Data1->refresh()) return;
    // The last row becomes current; with no rows nothing is current, and every action that checks
    // hasCases does nothing.
    if (Data1->hasRow()) Data1->moveLast();
    layoutGrid();
}

void slucaj::layoutGrid()
{
    DBGrid1->setDataControl(Data1);
    // Every column is hidden first, so only the four listed ones show, whatever columns select *
    // brings.
    for (int c = 0; c < DBGrid1->columnCount(); ++c) DBGrid1->setColumnVisible(c, false);
    // Each column at its width, but never narrower than its longest value.
    const struct {
        int column;
        int twips;
        const char* heading;
        QString longest;
    } shown[] = {{Identifikator, 3400, "Identifikator slučaja", {}},
                 {Datum, 900, "Datum", QStringLiteral("88.88.8888")},
                 {OsnDg, 700, "Dg.", QStringLiteral("K88.88")},
                 {Zub, 400, "Zub", QStringLiteral("Zub")}};
    const QFontMetrics fm(DBGrid1->font());
    // Pixels per inch (1440 twips), at least 1, so the division below never divides by zero.
    const int dpi = std::max(1, ui::twipsToPixels(1440));
    constexpr int cellMargin = 12;  // pixels of the cell's padding and grid line
    for (const auto& c : shown) {
        // Pixels to twips, rounded up. At 96 pixels per inch, a date 68 pixels wide needs (68 +
        // 12) * 1440 / 96 = 1200 twips, more than the 900 asked for. The identifier's empty
        // longest value needs 180, so its 3400 stands.
        const int needed = ((fm.horizontalAdvance(c.longest) + cellMargin) * 1440 + dpi - 1) / dpi;
        DBGrid1->setColumnVisible(c.column, true);
        DBGrid1->setColumnHeading(c.column, QString::fromUtf8(c.heading));
        DBGrid1->setColumnWidthTwips(c.column, std::max(c.twips, needed));
    }
}

bool slucaj::hasCases() const { return Data1->isOpen() && Data1->hasRow(); }

void slucaj::mainFieldEdited(QLineEdit* box, const QString& typed)
{
    // Commas become dots and letters capitals, so k02,1 turns into K02.1.
    QString t = typed;
    t.replace(QLatin1Char(','), QLatin1Char('.'));
    t = t.toUpper();
    static const QRegularExpression sixDigits(QStringLiteral("^\\d{6}$"));
    // Only in the date box, six digits become a dotted date: 120324 gives 12.03.24.
    if (box == Text1[1] && sixDigits.match(t).hasMatch())
        t = t.left(2) + '.' + t.mid(2, 2) + '.' + t.mid(4, 2);
    // Nothing is written back when the text is unchanged, which leaves the cursor where the user
    // put it.
    if (t == typed) return;
    // The cursor moves by the text's growth: after the sixth digit at position 6, the dotted text
    // is two characters longer and the cursor goes to 8.
    const int cursor = box->cursorPosition() + int(t.size() - typed.size());
    box->setText(t);
    box->setCursorPosition(cursor);
}

void slucaj::codeClicked(QListWidgetItem* item)
{
    Label1->setText(item->text() + ' ' + item->data(Qt::UserRole).toString());
}

void slucaj::codeDoubleClicked(QListWidgetItem* item)
{
    if (!hasCases()) return;
    // The radio buttons choose the target: the case-level boxes or the tooth boxes.
    const ui::ControlArray<QLineEdit>& boxes = Option1[0]->isChecked() ? Text2 : Text4;
    // The code goes into the first empty box; when all eight are filled, the double-click changes
    // nothing.
    for (QLineEdit* b : boxes)
        if (b->text().isEmpty()) {
            b->setText(item->text());
            return;
        }
}

void slucaj::toothClicked(int index)
{
    if (!hasCases()) return;
    // The tooth's caption, such as 23, fills the tooth box, and focus moves to the first tooth
    // procedure box.
    Text3->setText(Command1[index]->text());
    Text4[0]->setFocus(Qt::OtherFocusReason);
}

bool slucaj::eventFilter(QObject* watched, QEvent* e)
{
    if (e->type() == QEvent::MouseButtonDblClick)
        if (auto* box = qobject_cast<QLineEdit*>(watched);
            box && (box == Text3 || Text2.indexOf(box) >= 0 || Text4.indexOf(box) >= 0)) {
            // Returning true consumes the double-click, so the box does not also select a word.
            box->clear();
            return true;
        }
    return ui::Window::eventFilter(watched, e);
}

void slucaj::addCase(const std::vector<std::pair<int, db::Value>>& fields)
{
    core::SharedState& s = core::state();
    // Both are advanced before the shared state is read below, because the identifier is built
    // from it.
    core::nextCounterValue(core::CaseCounter);
    core::newTimeIdentifier();
    core::PositionalValues values(fields.begin(), fields.end());
    // The identifier is the practice's identifier root, then the time identifier, then the counter
    // in hex.
    values.push_back({Identifikator, s.practiceData[core::PracticeData::IdentifierRoot].toString() +
                                         s.timeIdentifier + s.kindCounterHex});
    values.push_back({SifraLijecnika, s.practiceData[core::PracticeData::DoctorCode]});
    // The current row's pending edits are stored before the insert; if that fails, no case is
    // inserted.
    if (!Data1->updateRecord()) return;
    core::insertByPosition(Data1->database(), QStringLiteral("Slucajevi"), values);
    // Relisting reloads the grid and makes the last row current.
    listCases();
}

void slucaj::newCase()
{
    if (!ui::confirm(QStringLiteral("Želite li stvoriti novi slučaj?"), QStringLiteral("Potvrda stvaranja novog slučaja")))
        return;
    const Visit visit = currentVisit();
    const QString diagnosis =
        ui::inputBox(QStringLiteral("Molim upišite osnovnu dijagnozu"), QStringLiteral("Dg."), visit.diagnosis).toUpper();
    // An empty diagnosis creates no case.
    if (diagnosis.isEmpty()) return;
    // The visit's date when it parses, today otherwise.
    const QDate day = oldtext::parseDate(visit.date);
    addCase({{IDPac, number(chartPatientId())},
             {IDPosjete, number(visit.number)},
             {Datum, day.isValid() ? day : pclock::today()},
             {OsnDg, diagnosis},
             {Status, statusTexts[0]}});
    Text1[2]->setFocus(Qt::OtherFocusReason);
    // The first six characters of the diagnosis box are selected, ready to be typed over.
    Text1[2]->setSelection(0, 6);
    // The case becomes the visit's current case, but never a case of another
    // patient than the visit's.
    if (chartPatientId() == core::state().patientData[core::PatientData::PatientId].toString().trimmed())
        core::openCaseForVisit(diagnosis, QString(), db::Value());
}

void slucaj::newDependentCase(bool correction)
{
    if (!hasCases()) return;
    // Corrections and complications hang only from a main case, so a current row that is itself
    // one is refused.
    if (Data1->value(Korekcija).toBool()) {
        ui::msg(QStringLiteral("Izabrali ste korekciju slučaja - molim izaberite glavni slučaj!"));
        return;
    }
    if (Data1->value(Komplikacija).toBool()) {
        ui::msg(QStringLiteral("Izabrali ste komplikacijku slučaja - molim izaberite glavni slučaj!"));
        return;
    }
    // The question names the case by the grid's text in the current row.
    const int row = Data1->position();
    const QString named = DBGrid1->text(row, Identifikator) + QStringLiteral(" od ") + DBGrid1->text(row, Datum) + '?';
    const bool go = correction
                        ? ui::confirm(QStringLiteral("Želite li stvoriti korekciju za slučaj ") + named,
                                      QStringLiteral("Potvrda stvaranja korekcije slučaja"))
                        : ui::confirm(QStringLiteral("Želite li stvoriti koplikaciju za slučaj ") + named,
                                      QStringLiteral("Potvrda stvaranja komplikacije slučaja"));
    if (!go) return;
    const QString mainCase = Data1->value(Identifikator).toString();
    const Visit visit = currentVisit();
    // Dated today, with the visit's diagnosis, status 7 for a correction or 6 for a complication,
    // the matching flag and the main case's identifier.
    addCase({{IDPac, number(chartPatientId())},
             {IDPosjete, number(visit.number)},
             {Datum, pclock::today()},
             {OsnDg, visit.diagnosis},
             {Status, correction ? statusTexts[6] : statusTexts[5]},
             {correction ? Korekcija : Komplikacija, true},
             {GlavniSlucaj, mainCase}});
}

void slucaj::deleteCase()
{
    if (!hasCases()) return;
    const int row = Data1->position();
    if (!ui::confirm(QStringLiteral("Želite li izbrisati slučaj ") + DBGrid1->text(row, Identifikator) +
                         QStringLiteral(" od ") + DBGrid1->text(row, Datum) + '?',
                     QStringLiteral("Potvrda brisanja slučaja")))
        return;
    // The case as stored, whatever the identifier box shows now.
    Data1->cancelChanges();
    const QString id = Data1->value(Identifikator).toString();
    {
        // The case's visit links in Vuru.mdb go first; that database is closed at the end of this
        // block, before the case row is deleted.
        db::Database vuru(QStringLiteral("Vuru.mdb"));
        vuru.exec(QStringLiteral("DELETE FROM SlucajPosjeta WHERE IDSlucaja = ?"), {id});
    }
    Data1->deleteCurrent();
    if (Data1->hasRow()) Data1->moveLast();
    core::SharedState& s = core::state();
    // The shared current case is cleared only when it is the deleted one; an empty identifier
    // never matches.
    if (!id.isEmpty() && s.caseId == id) {
        s.caseId.clear();
        s.caseKey.clear();
    }
}

void slucaj::back()
{
    try {
        core::SharedState& s = core::state();
        // With no case listed, leaving clears the shared current case.
        if (!hasCases()) {
            s.caseId.clear();
            s.caseKey.clear();
            returnToChart();
            return;
        }
        // Checked on the box, before anything is stored.
        if (Text1[2]->text().isEmpty()) {
            ui::msg(QStringLiteral("Molim upišite osnovnu dijagnozu!"));
            return;
        }
        // Diagnoses are stored in capitals. The row is saved before the checks below, so a row
        // failing them is already stored, and the window stays open for the correction.
        Data1->setValue(OsnDg, Data1->value(OsnDg).toString().toUpper());
        Data1->setValue(DopunskaDg, Data1->value(DopunskaDg).toString().toUpper());
        if (!Data1->updateRecord()) return;
        // One letter and two digits with an optional one-digit decimal: K02 and K02.1 pass, K2.1
        // and K02.12 do not.
        static const QRegularExpression diagnosisForm(QStringLiteral("^[A-Z]\\d\\d(\\.\\d)?$"));
        if (!diagnosisForm.match(Data1->value(OsnDg).toString()).hasMatch()) {
            ui::msg(QStringLiteral("Neispravno upisana osnovna dijagnoza!"));
            return;
        }
        const QString status = Data1->value(Status).toString();
        // The status box is editable, so its text can be anything; it must start with a digit, as
        // every entry of statusTexts does.
        if (status.isEmpty() || !status[0].isDigit()) {
            ui::msg(QStringLiteral("Neispravan status slučaja. Molim ispravite!"));
            return;
        }
        // The visit gets a case of its own patient only.
        const QString patientText = s.patientData[core::PatientData::PatientId].toString().trimmed();
        if (chartPatientId() != patientText) {
            ui::msg(QStringLiteral("Karton i posjeta nisu istog pacijenta!"));
            returnToChart();
            return;
        }
        const Visit visit = currentVisit();
        const QString id = Data1->value(Identifikator).toString();
        db::Database vuru(QStringLiteral("Vuru.mdb"));
        db::Transaction tx(vuru);
        const db::Params link{number(visit.number), number(patientText), id};
        // The link of visit, patient and case is inserted only when it is absent, so leaving twice
        // adds no duplicate.
        if (vuru.scalar(QStringLiteral("SELECT 1 FROM SlucajPosjeta WHERE IDPosjete = ? AND IDPac = ? AND IDSlucaja = ?"),
                        link)
                .isNull())
            core::insertByPosition(vuru, QStringLiteral("SlucajPosjeta"), {{1, link[0]}, {2, link[1]}, {3, link[2]}});
        tx.commit();
        // The shared case changes only after the commit.
        s.caseId = id;
        // Patient and visit number are each padded to six: patient 1234 and visit 56 give
        // 001234000056.
        s.caseKey = six(patientText) + six(visit.number);
        returnToChart();
    } catch (const db::Error& e) {
        ui::msg(QStringLiteral("Greška u radu s bazom podataka:\n") + e.message(), {}, ui::Icon::Critical);
    }
}

void slucaj::cancel()
{
    // Leaving without the back action keeps nothing of what was typed.
    if (Data1->isOpen()) Data1->cancelChanges();
    returnToChart();
}

void slucaj::returnToChart()
{
    // The chart window is preferred, and the opener is used otherwise; this window is hidden
    // either way.
    ui::Window* chart = ui::windowByName(QStringLiteral("karton"));
    if (!chart) chart = opener();
    if (chart && chart != this) chart->showWindow();
    hideWindow();
}

}  // namespace procedures
