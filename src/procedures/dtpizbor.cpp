/*
 * Builds and runs the DTP picker window: three tabs of catalogue lists, four diagnosis boxes, four
 * tooth boxes, the two amounts and sixteen picker lines. Each line is four labels: code Lb1[k],
 * quantity Lb1[16+k], diagnosis Lb2[k] and tooth Lb2[16+k]. onActivate copies the current visit's
 * slots into the lines, takes the amounts from the main window and fills the boxes from the day's
 * chart note and the visit diagnosis. A double-click on an item runs choose, then chooseCode,
 * which applies the age, frequency, diagnosis, tooth and pairing rules before it adds a line or
 * raises a quantity. accept compacts the lines back into the visit slots, stores the visit row and
 * returns to the main window; cancel returns without writing.
 */
#include "procedures/dtpizbor.h"

#include "core/checks/codechecks.h"
#include "core/state/sharedstate.h"
#include "core/visitslots/visitslots.h"
#include "patients/registerlists.h"
#include "platform/clock.h"
#include "platform/db/database.h"
#include "platform/db/error.h"
#include "platform/format.h"
#include "platform/text/oldtext.h"
#include "platform/ui/dialogs.h"
#include "platform/ui/launcher.h"
#include "platform/ui/linklabel.h"
#include "platform/ui/registry.h"
#include "procedures/dtpcatalogue.h"
#include "reception/prijem.h"

#include <QButtonGroup>
#include <QDir>
#include <QFileInfo>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QRegularExpression>
#include <QTabWidget>
#include <QVBoxLayout>

#include <cmath>

namespace procedures {

PELKO_REGISTER_WINDOW(dtpizbor);

namespace {

// Number of picker lines; Lb1 and Lb2 each hold twice as many labels, the first sixteen for code
// and diagnosis, the last sixteen for quantity and tooth.
constexpr int lineCount = 16;

// Whole values are printed as integers so that a raised quantity reads "3" and not a floating
// form; other values keep up to 15 significant digits, e.g. 2.5 gives "2.5".
QString numberText(double v)
{
    // The 1e15 bound keeps the conversion to qint64 within range.
    if (v == std::floor(v) && std::fabs(v) < 1e15) return QString::number(qint64(v));
    return QString::number(v, 'g', 15);
}

bool isOneOf(const QString& code, std::initializer_list<const char*> codes)
{
    for (const char* c : codes)
        if (code == QLatin1String(c)) return true;
    return false;
}

// The patient's birth date: a two-digit year that would put the day after today
// belongs to the previous century; a full date stays as it is, even in the future.
QDate birthDateOf(const db::Value& v, const QDate& today)
{
    // When birthDateAnswer gives no valid date, the text is read as a plain date; if that fails
    // too the result is invalid and chooseCode treats the age as unknown.
    const QString text = v.toString().trimmed();
    const QDate typed = patients::birthDateAnswer(text, today);
    return typed.isValid() ? typed : oldtext::parseDate(text);
}

// The main window's control of that name, as text.
QString mainText(const QString& control)
{
    // Reads the generic "text" property, so labels and line edits of the main window both work; an
    // empty string comes back when the main window is not loaded or has no control of that name.
    reception::prijem* main = ui::loadedWindow<reception::prijem>();
    QWidget* c = main ? main->findChild<QWidget*>(control) : nullptr;
    return c ? c->property("text").toString() : QString();
}

void setMainText(const QString& control, const QString& text)
{
    reception::prijem* main = ui::loadedWindow<reception::prijem>();
    // Does nothing when the main window or the control is absent.
    if (QWidget* c = main ? main->findChild<QWidget*>(control) : nullptr) c->setProperty("text", text);
}

}  // namespace

dtpizbor::dtpizbor() : ui::Window(QStringLiteral("dtpizbor"))
{
    // Escape is handled in onKeyPreview, which runs cancel.
    setEscRunsBack(false);
    buildForm();
}

// Runs once from the constructor; onActivate later only renames items, so each list keeps one item
// per catalogue code in the order added here.
void dtpizbor::buildForm()
{
    setWindowTitle(QStringLiteral("Izbor DTP"));
    resize(1180, 760);
    auto* root = new QVBoxLayout(this);
    root->setMenuBar(menuBar());

    QAction* cancelItem = menuBar()->addAction(QStringLiteral("    Odustani    "));
    cancelItem->setObjectName(QStringLiteral("povr"));
    connect(cancelItem, &QAction::triggered, this, &dtpizbor::cancel);
    QAction* help = menuBar()->addAction(QStringLiteral("    Pomoć    "));
    help->setObjectName(QStringLiteral("pomoc"));
    connect(help, &QAction::triggered, this, [] {
        // The relative name is checked against the current working directory, and the same
        // directory gives the absolute path that is opened.
        const QString file = QStringLiteral("NoviDTPPomoc.rtf");
        if (!QFileInfo::exists(file)) {
            ui::msg(QStringLiteral("Datoteka s uputama \"%1\" nije pronađena u mapi programa.").arg(file));
            return;
        }
        ui::launcher().openDocument(QDir::current().absoluteFilePath(file));
    });

    // The catalogue: three tabs of lists, each list under its caption.
    SSTab1 = ui::make<QTabWidget>(this, QStringLiteral("SSTab1"));
    const QStringList& tabs = dtp::tabCaptions();
    // Eleven list widgets, indices 0 to 10, one per entry of dtp::pickerLists().
    List1 = ui::ControlArray<QListWidget>(this, QStringLiteral("List1"), 0, dtp::listCount - 1);
    // The lists of each tab in columns, each under its caption: "0. razina" two
    // columns, "I. razina" three, "Protetika" one.
    const std::vector<std::vector<int>> columns[3] = {{{0}, {1}}, {{2}, {10, 3, 4, 5}, {6}}, {{7, 8, 9}}};
    // Added only once, under the column of list 1 on the first tab.
    auto* note = ui::make<QLabel>(this, QStringLiteral("Label13(0)"),
                                  QStringLiteral("DM002 se može prikazati jednom godišnje po pacijentu uz obvezno "
                                                 "uzimanje statusa"));
    note->setStyleSheet(QStringLiteral("color: rgb(255, 0, 0);"));
    note->setWordWrap(true);
    const auto& lists = dtp::pickerLists();
    for (int t = 0; t < 3; ++t) {
        auto* page = new QWidget(SSTab1);
        auto* row = new QHBoxLayout(page);
        for (const std::vector<int>& column : columns[t]) {
            auto* v = new QVBoxLayout;
            for (int i : column) {
                const dtp::PickerList& l = lists[size_t(i)];
                QListWidget* list = List1[i];
                QPalette pal = list->palette();
                pal.setColor(QPalette::Text, l.colour);
                list->setPalette(pal);
                for (const QString& code : l.codes) {
                    // The colour goes on both the palette and each item's foreground.
                    auto* item = new QListWidgetItem(dtp::itemText(code, core::state().dtpTable), list);
                    item->setForeground(l.colour);
                }
                auto* caption = new QLabel(l.caption, page);
                caption->setStyleSheet(QStringLiteral("font-weight: bold;"));
                v->addWidget(caption);
                // A short list takes the height of its items, a long one the rest.
                if (l.codes.size() <= 15) {
                    // Height is row height times item count plus both frames and 4 pixels; e.g.
                    // rows of 18 px, five codes and a 1 px frame give 18*5 + 2 + 4 = 96.
                    list->setMaximumHeight(list->sizeHintForRow(0) * int(l.codes.size()) + 2 * list->frameWidth() + 4);
                    v->addWidget(list);
                } else {
                    v->addWidget(list, 1);
                }
                // The lambdas capture the list index, so showInfo and choose know which list's
                // band and current item to use.
                connect(list, &QListWidget::itemClicked, this, [this, i] { showInfo(i); });
                connect(list, &QListWidget::itemDoubleClicked, this, [this, i] { choose(i); });
            }
            // Places the red DM002 note below list 1 on tab 0, pushed down by the stretch.
            if (t == 0 && column.front() == 1) {
                v->addStretch(1);
                v->addWidget(note);
            }
            // Columns headed by lists 0, 2 and 6 get stretch 3, the rest 2; on the Protetika tab
            // the single column makes the factor irrelevant.
            row->addLayout(v, column.front() == 6 || column.front() == 2 || column.front() == 0 ? 3 : 2);
        }
        // Expects tabCaptions() to have at least three entries.
        SSTab1->addTab(page, tabs[t]);
    }
    root->addWidget(SSTab1, 1);

    Label2 = ui::make<QLabel>(this, QStringLiteral("Label2"));
    root->addWidget(Label2);

    // Diagnoses on the left, teeth in the middle, the amounts on the right.
    auto* boxes = new QHBoxLayout;
    auto* dgGrid = new QGridLayout;
    // Four diagnosis boxes with a radio button each; the button group ids 0 to 3 equal the box
    // indices, which selectedDiagnosisBox relies on.
    Text1 = ui::ControlArray<QLineEdit>(this, QStringLiteral("Text1"), 0, 3);
    Option1 = ui::ControlArray<QRadioButton>(this, QStringLiteral("Option1"), 0, 3);
    diagnosisGroup_ = new QButtonGroup(this);
    for (int i = 0; i < 4; ++i) {
        Option1[i]->setText(QStringLiteral("Dg%1").arg(i + 1));
        Text1[i]->setStyleSheet(QStringLiteral("color: rgb(255, 0, 0);"));
        Text1[i]->setMaximumWidth(70);
        diagnosisGroup_->addButton(Option1[i], i);
        dgGrid->addWidget(Option1[i], 0, i);
        dgGrid->addWidget(Text1[i], 1, i);
    }
    boxes->addLayout(dgGrid);
    Frame1 = ui::make<QGroupBox>(this, QStringLiteral("Frame1"));
    auto* toothGrid = new QGridLayout(Frame1);
    Text2 = ui::ControlArray<QLineEdit>(Frame1, QStringLiteral("Text2"), 0, 3);
    Option2 = ui::ControlArray<QRadioButton>(Frame1, QStringLiteral("Option2"), 0, 3);
    toothGroup_ = new QButtonGroup(this);
    for (int i = 0; i < 4; ++i) {
        Option2[i]->setText(QStringLiteral("Zub%1").arg(i + 1));
        Text2[i]->setStyleSheet(QStringLiteral("color: rgb(0, 128, 0);"));
        Text2[i]->setMaximumWidth(50);
        // The event filter lets only the digits 1 to 8 be typed into a tooth box.
        Text2[i]->installEventFilter(this);
        toothGroup_->addButton(Option2[i], i);
        toothGrid->addWidget(Option2[i], 0, i);
        toothGrid->addWidget(Text2[i], 1, i);
    }
    boxes->addWidget(Frame1);
    boxes->addStretch();
    auto* amounts = new QGridLayout;
    Label3 = ui::make<QLabel>(this, QStringLiteral("Label3"));
    Label4 = ui::make<QLabel>(this, QStringLiteral("Label4"));
    amounts->addWidget(new QLabel(QStringLiteral("Ukupni iznos DTP:"), this), 0, 0);
    amounts->addWidget(Label3, 0, 1);
    amounts->addWidget(new QLabel(QStringLiteral("Iznos DTP I. razina:"), this), 1, 0);
    amounts->addWidget(Label4, 1, 1);
    descriptionLink_ = ui::make<ui::LinkLabel>(this, QStringLiteral("al1"), QStringLiteral("Opis DTP-a"));
    descriptionLink_->setToolTip(QStringLiteral("Pregled svih DTP-a i ograničenja"));
    amounts->addWidget(descriptionLink_, 2, 0, 1, 2);
    connect(descriptionLink_, &ui::LinkLabel::clicked, this, [] {
        const QString file = QStringLiteral("DTPOpis.pdf");
        if (!QFileInfo::exists(file)) {
            ui::msg(QStringLiteral("Datoteka s opisom DTP-a \"%1\" nije pronađena u mapi programa.").arg(file));
            return;
        }
        ui::launcher().openDocument(QDir::current().absoluteFilePath(file));
    });
    boxes->addLayout(amounts);
    root->addLayout(boxes);

    // The sixteen lines: two rows of eight columns, line 2c above line 2c+1.
    Lb1 = ui::ControlArray<QLabel>(this, QStringLiteral("Lb1"), 0, 31);
    Lb2 = ui::ControlArray<QLabel>(this, QStringLiteral("Lb2"), 0, 31);
    auto* lines = new QGridLayout;
    lines->setHorizontalSpacing(2);
    for (int k = 0; k < lineCount; ++k) {
        const int row = k % 2, column = (k / 2) * 5;
        // Order in the grid: code, quantity, diagnosis, tooth.
        QLabel* parts[4] = {Lb1[k], Lb1[16 + k], Lb2[k], Lb2[16 + k]};
        const int widths[4] = {60, 16, 46, 22};
        for (int p = 0; p < 4; ++p) {
            parts[p]->setFrameShape(QFrame::Panel);
            parts[p]->setFrameShadow(QFrame::Sunken);
            parts[p]->setMinimumWidth(widths[p]);
            lines->addWidget(parts[p], row, column + p);
        }
        Lb1[k]->setStyleSheet(QStringLiteral("color: rgb(0, 0, 128); font-weight: bold;"));
        // Double-clicking a code label removes its line; a left click on a quantity label asks for
        // a new quantity.
        Lb1[k]->installEventFilter(this);
        Lb1[16 + k]->installEventFilter(this);
    }
    // Gap columns 4, 9, … 34 between the eight line groups.
    for (int c = 0; c < 7; ++c) lines->setColumnMinimumWidth(c * 5 + 4, 10);
    root->addLayout(lines);

    Command1 = ui::make<QPushButton>(this, QStringLiteral("Command1"), QStringLiteral("UPIŠI IZABRANE DTP U POSJETU"));
    Command1->setMinimumHeight(36);
    root->addWidget(Command1);
    connect(Command1, &QPushButton::clicked, this, &dtpizbor::accept);
}

// The four accessors read the labels that form line k, so the lines live only in these labels
// until accept copies them out.
QString dtpizbor::lineCode(int k) const { return Lb1[k]->text(); }
QString dtpizbor::lineQuantity(int k) const { return Lb1[16 + k]->text(); }
QString dtpizbor::lineDiagnosis(int k) const { return Lb2[k]->text(); }
QString dtpizbor::lineTooth(int k) const { return Lb2[16 + k]->text(); }

void dtpizbor::setLine(int k, const QString& code, const QString& quantity, const QString& diagnosis,
                       const QString& tooth)
{
    Lb1[k]->setText(code);
    Lb1[16 + k]->setText(quantity);
    Lb2[k]->setText(diagnosis);
    Lb2[16 + k]->setText(tooth);
}

// ---- activation ----

void dtpizbor::onActivate()
{
    // The item names follow the catalogue loaded now.
    const core::DtpTable& table = core::state().dtpTable;
    // Renames each item from the catalogue loaded now; item(r) relies on buildForm having added
    // one item per code in this same order.
    const auto& lists = dtp::pickerLists();
    for (int i = 0; i < dtp::listCount; ++i) {
        const dtp::PickerList& l = lists[size_t(i)];
        QListWidget* list = List1[i];
        for (int r = 0; r < l.codes.size(); ++r) list->item(r)->setText(dtp::itemText(l.codes[r], table));
        // No item stays current from an earlier activation.
        list->clearSelection();
        list->setCurrentItem(nullptr);
    }

    // Without a current visit all sixteen lines start empty.
    if (core::VisitSlots* visit = core::currentVisitSlots()) {
        for (int k = 0; k < lineCount; ++k)
            setLine(k, visit->slotCode(k), visit->slotQuantity(k), visit->slotDiagnosis(k), visit->slotTooth(k));
    } else {
        for (int k = 0; k < lineCount; ++k) setLine(k, {}, {}, {}, {});
    }
    // The amounts are taken from the main window as shown there; they are recomputed only when a
    // line changes or on accept.
    Label3->setText(mainText(QStringLiteral("Label1(24)")));
    Label4->setText(mainText(QStringLiteral("Label1(25)")));

    // The boxes start empty so that the chart note and the visit diagnosis fill them from box 0,
    // and the first radio button of each group is selected.
    for (int i = 0; i < 4; ++i) {
        Text1[i]->clear();
        Text2[i]->clear();
    }
    Option1[0]->setChecked(true);
    Option2[0]->setChecked(true);

    // A database error only warns; the visit diagnosis is still filled and the picker stays
    // usable.
    try {
        fillFromChartNote(mainText(QStringLiteral("Label2(3)")), mainText(QStringLiteral("Text4(0)")));
    } catch (const db::Error& e) {
        ui::msg(QStringLiteral("Bilješka kartona nije pročitana:\n") + e.message(), {}, ui::Icon::Warning);
    }
    // Runs after the chart note, so the visit diagnosis goes into the first box left empty unless
    // an earlier box already holds it.
    fillVisitDiagnosis(mainText(QStringLiteral("Text6")));
}

void dtpizbor::fillFromChartNote(const QString& patientId, const QString& visitDate)
{
    // A visit without a date has no chart note of its day.
    const QDate day = oldtext::parseDate(visitDate.trimmed());
    // An unparsable visit date means no query is made.
    if (!day.isValid()) return;
    const double id = oldtext::val(patientId);
    db::Database pelko(QStringLiteral("Pelko.mdb"));
    db::Statement st(pelko, QStringLiteral("SELECT Dg, Dg2, Dg3, Zub0, Zub1, Zub2, Zub3 FROM Karton "
                                           "WHERE IDPac = ? AND datevalue(Datum) = ? ORDER BY Vrijeme DESC"));
    // A whole patient number is bound as an integer, any other value as a double.
    if (id == std::floor(id) && std::fabs(id) < 1e15) st.bind(1, qint64(id));
    else st.bind(1, id);
    st.bind(2, db::Value(day));
    // Only the first row, the newest note of that day by Vrijeme, is used; no row leaves the boxes
    // as they are.
    if (!st.step()) return;
    // Puts a non-empty value into the first empty box of the array; when all four are filled it is
    // dropped. E.g. Dg "K02", Dg2 null, Dg3 "K04" give box 0 "K02" and box 1 "K04".
    auto intoFirstEmpty = [](const ui::ControlArray<QLineEdit>& boxes, const db::Value& v) {
        if (v.isNull() || v.toString().isEmpty()) return;
        for (QLineEdit* box : boxes) {
            if (box->text().isEmpty()) {
                box->setText(v.toString());
                return;
            }
        }
    };
    // Columns 0 to 2 are diagnoses for Text1, columns 3 to 6 teeth for Text2.
    for (int c = 0; c < 3; ++c) intoFirstEmpty(Text1, st.column(c));
    for (int c = 3; c < 7; ++c) intoFirstEmpty(Text2, st.column(c));
}

void dtpizbor::fillVisitDiagnosis(const QString& dg)
{
    // Boxes are filled from the front, so a match is sought only before the first empty box; an
    // empty dg matches that empty box and nothing is written, and with four full boxes the value
    // is dropped.
    for (QLineEdit* box : Text1) {
        if (box->text() == dg) return;
        if (box->text().isEmpty()) {
            box->setText(dg);
            return;
        }
    }
}

// ---- info line, amounts, quantity, removal ----

void dtpizbor::showInfo(int list)
{
    QListWidgetItem* item = List1[list]->currentItem();
    if (!item) return;
    const core::DtpTable& t = core::state().dtpTable;
    // The item text begins with the five-character code; find returns 0 for a code not in the
    // table, and then the info line keeps its old text.
    const int r = t.find(item->text().left(5));
    if (!r) return;
    const db::Value& factor2 = t(r, core::DtpTable::Factor2);
    // Factor2 may be a number or text; numbers go through fmt::text, anything else is shown as
    // stored.
    const QString second = factor2.isNumber() ? fmt::text(factor2.toDouble()) : factor2.toString();
    // Info line: code, factor 1 with two decimals, "×", factor 2, amount with two decimals, class
    // mark and name.
    Label2->setText(t.code(r) + QStringLiteral("  ") + fmt::number(t(r, core::DtpTable::Factor1).toDouble(), u"0.00") +
                    QStringLiteral(" × ") + second + QStringLiteral("  ") +
                    fmt::number(t(r, core::DtpTable::Amount).toDouble(), u"0.00") + QStringLiteral("   ") +
                    t(r, core::DtpTable::ClassMark).toString() + QStringLiteral("   ") + t.name(r));
}

void dtpizbor::refreshDtpTotals()
{
    const core::DtpTable& t = core::state().dtpTable;
    double total = 0, levelOne = 0;
    for (int k = 0; k < lineCount; ++k) {
        const QString code = lineCode(k);
        if (code.isEmpty()) continue;
        const int r = t.find(code);
        if (!r) continue;
        // Each line adds its table amount times its quantity; e.g. amount 12.50 and quantity "2"
        // add 25.00, and also to the level-I amount when DrawerFlag is 1. Empty lines and codes
        // missing from the table add nothing.
        const double amount = t(r, core::DtpTable::Amount).toDouble() * oldtext::val(lineQuantity(k));
        total += amount;
        if (t(r, core::DtpTable::DrawerFlag).toDouble() == 1) levelOne += amount;
    }
    Label3->setText(fmt::number(total, u"0.00"));
    Label4->setText(fmt::number(levelOne, u"0.00"));
}

void dtpizbor::askQuantity(int line)
{
    const QString code = lineCode(line);
    // Only a line with a code has a quantity to change.
    if (code.isEmpty()) return;
    const QString answer =
        ui::inputBox(QStringLiteral("Količina ") + code + QStringLiteral(": "), QStringLiteral("Količina DTP"),
                     lineQuantity(line));
    // An empty answer keeps the quantity.
    if (answer.isEmpty()) return;
    // A quantity is a whole number of procedures, at most nine on one line.
    static const QRegularExpression digit(QStringLiteral("^\\s*[1-9]\\s*$"));
    // Accepts one digit 1 to 9 with optional spaces, e.g. " 3 " stores "3"; "0", "10" and "2.5"
    // are refused.
    if (!digit.match(answer).hasMatch()) {
        ui::msg(QStringLiteral("Neispravan broj!"));
        return;
    }
    Lb1[16 + line]->setText(answer.trimmed());
    refreshDtpTotals();
}

void dtpizbor::removeLine(int line)
{
    // Leaves a gap in place; chooseCode fills the first empty line later and accept closes gaps
    // when writing the visit.
    setLine(line, {}, {}, {}, {});
    refreshDtpTotals();
}

bool dtpizbor::eventFilter(QObject* watched, QEvent* e)
{
    // Key presses are filtered only for the four tooth boxes.
    if (e->type() == QEvent::KeyPress && Text2.indexOf(watched) >= 0) {
        // A tooth is written with the digits 1 to 8 only.
        auto* key = static_cast<QKeyEvent*>(e);
        const QString text = key->text();
        // Keys without a printable character (Backspace, Tab, the arrows) pass.
        if (text.isEmpty() || !text[0].isPrint()) return false;
        // Returning true swallows the key, so any printable character other than a single 1 to 8
        // is dropped; the tooth range 11 to 85 is checked later in chooseCode.
        return !(text.size() == 1 && text[0] >= u'1' && text[0] <= u'8');
    }
    // Indices 0 to 15 are code labels, 16 to 31 quantity labels.
    const int label = Lb1.indexOf(watched);
    if (label >= 0) {
        if (label < lineCount && e->type() == QEvent::MouseButtonDblClick) {
            removeLine(label);
            return true;
        }
        if (label >= lineCount && e->type() == QEvent::MouseButtonRelease &&
            static_cast<QMouseEvent*>(e)->button() == Qt::LeftButton) {
            askQuantity(label - lineCount);
            return true;
        }
    }
    // Every other event goes to the base window's filter.
    return ui::Window::eventFilter(watched, e);
}

// ---- the choice rules ----

int dtpizbor::selectedDiagnosisBox() const { return std::max(0, diagnosisGroup_->checkedId()); }
// checkedId is -1 when no button is checked; both selectors then fall back to box 0.
int dtpizbor::selectedToothBox() const { return std::max(0, toothGroup_->checkedId()); }

void dtpizbor::choose(int list)
{
    QListWidgetItem* item = List1[list]->currentItem();
    if (!item) return;
    try {
        // The first five characters of the item text are the code; database errors from the checks
        // end the choice with a message and no line change.
        chooseCode(item->text().left(5), list);
    } catch (const db::Error& e) {
        ui::msg(QStringLiteral("Greška u radu s bazom podataka:\n") + e.message(), {}, ui::Icon::Critical);
    }
}

bool dtpizbor::frequencyAllows(const QString& code)
{
    // DM002 looks back 365 days, any other code 183.
    const int days = code == QLatin1String("DM002") ? 365 : 183;
    // Only visits dated strictly after the cutoff block, so a visit exactly that many days ago no
    // longer counts.
    const QDate cutoff = pclock::today().addDays(-days);
    db::Database pelko(QStringLiteral("Pelko.mdb"));
    QStringList fields;
    // One code column per visit slot, named by the main window, so result columns 3 onward are the
    // slot codes in slot order.
    for (int k = 0; k < lineCount; ++k) fields << reception::prijem::codeField(k);
    db::Statement st(pelko, QStringLiteral("SELECT Datum, Prezime, Ime, ") + fields.join(QStringLiteral(", ")) +
                                QStringLiteral(" FROM Pelko WHERE ID = ? AND datevalue(Datum) > ? ORDER BY Br"));
    st.bind(1, core::state().patientData.patientId().toString());
    st.bind(2, db::Value(cutoff));
    // The first earlier visit that holds the code produces the message naming its date and
    // patient, and the choice is refused.
    while (st.step()) {
        for (int k = 0; k < lineCount; ++k) {
            if (st.column(3 + k).toString() != code) continue;
            const QString tail =
                code == QLatin1String("DM002")
                    ? QStringLiteral(" upisali DTP OM002 - nije prošlo više od godine dana - ne možete ponovno "
                                     "izabrati postupak DM002")
                    : QStringLiteral(" upisali DTP OM003 - nije prošlo više od 6 mjeseci - ne možete ponovno "
                                     "izabrati postupak DM003");
            ui::msg(QStringLiteral("Pacijentu ") + st.column(2).toString() + u' ' + st.column(1).toString() +
                    QStringLiteral(" ste ") + st.column(0).toString() + tail);
            return false;
        }
    }
    return true;
}

void dtpizbor::chooseCode(const QString& code, int list)
{
    const QDate today = pclock::today();
    const QDate born = birthDateOf(core::state().patientData.birthDate(), today);
    const bool knownAge = born.isValid();
    // Age is 0 only as a placeholder; every use below is guarded by knownAge.
    const qint64 age = knownAge ? fmt::ageInDays(born, today) : 0;

    // The age band of the list.
    const dtp::AgeBand band = dtp::pickerLists()[size_t(list)].band;
    // Lists open to anyone need no birth date; all other bands refuse when the birth date is
    // missing or outside the band.
    if (band != dtp::AgeBand::Anyone) {
        if (!knownAge) {
            ui::msg(QStringLiteral("Pacijentu nije upisan ispravan datum rođenja - postupak se ne može izabrati!"));
            return;
        }
        if (!dtp::allowedAt(band, age)) {
            ui::msg(dtp::bandMessage(band));
            return;
        }
    }

    // Composite fillings on the premolars and molars of adults want a confirmation.
    if (isOneOf(code, {"DM436", "DM437", "DM438"}) && knownAge && age > 6573) {
        const QString tooth = Text2[selectedToothBox()]->text();
        const QChar last = tooth.isEmpty() ? QChar() : tooth.back();
        if (last >= u'4' && last <= u'9') {
            const ui::Answer a = ui::ask(
                QStringLiteral("Postupke DM436, DM437 i DM438 na pretkutnjacima i kutnjacima možete izabrati samo "
                               "djeci do 18. godine starosti!\r\nŽelite li ipak izabrati postupak osobi starijoj "
                               "od 18 godina?"),
                ui::Buttons::OkCancel, QStringLiteral("Potvrda izbora DTP-a"));
            if (a != ui::Answer::Ok) return;
        }
    }

    // The examinations come only so often.
    if (isOneOf(code, {"DM002", "DM003"}) && !frequencyAllows(code)) return;

    // The diagnosis.
    QLineEdit* dgBox = Text1[selectedDiagnosisBox()];
    // The diagnosis in the selected box is required, and it is stored uppercase in the box itself.
    if (dgBox->text().isEmpty()) {
        ui::msg(QStringLiteral("Molim najprije izaberite (upišite) dg!"));
        return;
    }
    dgBox->setText(dgBox->text().toUpper());
    core::checkDiagnosisCode(dgBox->text());
    // The check reports through core::state().codeCheckFlag; -1 stops the choice.
    if (core::state().codeCheckFlag == -1) return;
    const QString diagnosis = dgBox->text();

    // The tooth.
    QString tooth = Text2[selectedToothBox()]->text();
    // The tooth is optional; a typed one must read as 11 to 85, e.g. "36" passes and "9" is
    // refused.
    if (!tooth.isEmpty()) {
        const double v = oldtext::val(tooth);
        if (v < 11 || v > 85) {
            ui::msg(QStringLiteral("Neispravna šifra zuba!"));
            return;
        }
    }

    // The lines: pairs that never go together, codes never twice, codes once.
    bool onceAnswered = false;
    // Scans the lines until a once-only code is found there; the DM204/DM207 clash is checked
    // against every line scanned.
    for (int k = 0; k < lineCount && !onceAnswered; ++k) {
        const QString held = lineCode(k);
        if ((code == QLatin1String("DM207") && held == QLatin1String("DM204")) ||
            (code == QLatin1String("DM204") && held == QLatin1String("DM207"))) {
            ui::msg(QStringLiteral("Postupci DM204 i DM207 se ne mogu izabrati zajedno u istoj posjeti!"));
            return;
        }
        if (held != code) continue;
        // These codes are refused outright when already on a line.
        if (isOneOf(code, {"DM002", "DM003", "DM109"})) {
            ui::msg(QStringLiteral("Već ste izabrali DTP ") + code + QStringLiteral(" - ne možete izabrati dva dtp-a ") +
                    code + QStringLiteral(" u istoj posjeti"));
            return;
        }
        // These codes, when already on a line, get a message and no new line or quantity; the
        // pairing checks and the totals still run.
        if (isOneOf(code, {"DM207", "DM110", "DM451", "DM116", "DM117", "DM458", "DM115"})) {
            ui::msg(QStringLiteral("Postupak ") + code + QStringLiteral(" možete izabrati samo jednom!"));
            onceAnswered = true;
        }
    }

    // Pairs that exclude each other, checked before any line changes, so that a
    // refused choice leaves the lines as they were.
    auto anyLineHolds = [this](std::initializer_list<const char*> codes) {
        for (int k = 0; k < lineCount; ++k)
            if (isOneOf(lineCode(k), codes)) return true;
        return false;
    };
    const QString with7 = QStringLiteral("DM007 se ne može izabrati uz DM002 ili DM006");
    const QString with6 = QStringLiteral("DM006 se ne može izabrati uz DM003 ili DM007");
    // DM007 excludes DM002 and DM006 in both directions; DM007 with DM006 gets this first message.
    if ((code == QLatin1String("DM007") && anyLineHolds({"DM002", "DM006"})) ||
        (isOneOf(code, {"DM002", "DM006"}) && anyLineHolds({"DM007"}))) {
        ui::msg(with7);
        return;
    }
    if ((code == QLatin1String("DM006") && anyLineHolds({"DM003", "DM007"})) ||
        (isOneOf(code, {"DM003", "DM007"}) && anyLineHolds({"DM006"}))) {
        ui::msg(with6);
        return;
    }

    if (!onceAnswered) {
        // A repeat of an identical line raises its quantity; otherwise a new line.
        int same = -1;
        // An identical line means the same code, diagnosis and tooth.
        for (int k = 0; k < lineCount && same < 0; ++k)
            if (lineCode(k) == code && lineDiagnosis(k) == diagnosis && lineTooth(k) == tooth) same = k;
        if (same >= 0) {
            // Codes counted once per visit keep their quantity; others go up by one, e.g. "2"
            // becomes "3".
            if (!core::isCountedOncePerVisit(code))
                Lb1[16 + same]->setText(numberText(oldtext::val(lineQuantity(same)) + 1));
        } else {
            // The code goes into the first empty line with quantity 1; when all sixteen lines hold
            // codes nothing is added.
            for (int k = 0; k < lineCount; ++k) {
                if (!lineCode(k).isEmpty()) continue;
                setLine(k, code, QStringLiteral("1"), diagnosis, tooth);
                break;
            }
        }
    }
    // Runs on every path that gets here, even when no line changed.
    refreshDtpTotals();
}

// ---- acceptance and cancel ----

void dtpizbor::accept()
{
    core::VisitSlots* visit = core::currentVisitSlots();
    bool reminder = false;
    if (visit) {
        int j = 0;
        for (int i = 0; i < lineCount; ++i) {
            // Slot i is emptied first; j never runs ahead of i, so a written slot stays.
            visit->setSlotCode(i, {});
            visit->setSlotQuantity(i, {});
            visit->setSlotDiagnosis(i, {});
            visit->setSlotTooth(i, {});
            const QString code = lineCode(i);
            // Only five-character codes are written. E.g. lines DM002, empty, DM110 give slot 0
            // DM002, slot 1 DM110 and slot 2 emptied when i reached it.
            if (code.size() != 5) continue;
            visit->setSlotCode(j, code);
            visit->setSlotQuantity(j, lineQuantity(i));
            visit->setSlotDiagnosis(j, lineDiagnosis(i));
            visit->setSlotTooth(j, lineTooth(i));
            ++j;
            if (code == QLatin1String("DM002")) reminder = true;
        }
    }
    // Recomputed from the lines so the main window gets amounts that match them, even when no line
    // changed after activation.
    refreshDtpTotals();
    // Without a visit, no slots are written but the amounts are still copied to the main window.
    setMainText(QStringLiteral("Label1(24)"), Label3->text());
    setMainText(QStringLiteral("Label1(25)"), Label4->text());
    if (visit) visit->refreshSlotNames();
    // The visit row is stored at once, so that the coding is not lost with the
    // window's next move.
    if (reception::prijem* main = ui::loadedWindow<reception::prijem>()) {
        try {
            // A failed save is reported, and the picker still returns to the main window.
            main->data()->updateRecord();
        } catch (const db::Error& e) {
            ui::msg(QStringLiteral("Greška u radu s bazom podataka:\n") + e.message(), {}, ui::Icon::Critical);
        }
    }
    showMainWindow();
    // Shown after the main window is back.
    if (reminder)
        ui::msg(QStringLiteral("Izabrali ste DM002 - Pregled novog pacijenta, molim uđite u karton pacijenta (F1), "
                               "kliknite na Zubni status (HZZO) i kreirajte mu novi status zubi (KEP)!"));
}

// The visit slots are left untouched; the picker's lines are reloaded from the visit on the next
// activation.
void dtpizbor::cancel() { showMainWindow(); }

void dtpizbor::showMainWindow()
{
    // Falls back to the window that opened the picker when the main window is not loaded.
    if (reception::prijem* main = ui::loadedWindow<reception::prijem>()) main->showWindow();
    else if (opener()) opener()->showWindow();
    hideWindow();
}

bool dtpizbor::onKeyPreview(QKeyEvent* e)
{
    // Escape runs cancel and the key is consumed.
    if (e->key() == Qt::Key_Escape) {
        cancel();
        return true;
    }
    return false;
}

bool dtpizbor::onCloseRequest()
{
    // A close request is handled as cancel, so the lines are not written to the visit.
    cancel();
    return false;
}

// Registered under the same name the constructor gives the window.
void installDtpPicker() { ui::registerWindow<dtpizbor>(QStringLiteral("dtpizbor")); }

}  // namespace procedures
