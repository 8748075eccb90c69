// The older points model's procedure links, slots and summary in the main window.
#include "reception/prijem_oldmodel.h"

#include "core/state/sharedstate.h"
#include "patients/registerlists.h"
#include "platform/clock.h"
#include "platform/format.h"
#include "platform/text/oldtext.h"
#include "platform/ui/dialogs.h"
#include "reception/prijem.h"

#include <QBoxLayout>
#include <QEvent>
#include <QFrame>
#include <QGridLayout>
#include <QLabel>

namespace reception {

namespace {
// One group of the older model: the inclusive range of its links in al1, the heading over its box,
// the catalogue table its codes' points are read from, and how many links stand in each row of its
// link grid.
struct Group {
    int firstLink;
    int lastLink;
    const char* heading;
    const char* catalogue;
    int linkColumns;
};
// The link ranges follow one another without gaps from 0 to 152, and oldModelGroup repeats their
// bounds, so a changed range has to be changed there too. The position in this array is the group
// index that picks the group's slots and box.
const Group groups[] = {{0, 69, "Konzervativa", "KonzervativaPostupci", 12},
                        {70, 111, "Protetika", "ProtetikaPostupci", 7},
                        {112, 139, "Preventiva", "PreventivaPostupci", 5},
                        {140, 152, "DTP", "DTPPostupci", 3}};
// Group g owns slots g*10 to g*10+9 of Text1 and Text2, so the four groups cover the 40 slots.
constexpr int slotsPerGroup = 10;
// The quantity of this slot is the visit's drawer mark.
constexpr int drawerMarkSlot = 19;
// Slots below this index share their fields with the DTP slots (Lb1Bound). These are the slots
// that take the lock while the visit has DTP procedures.
constexpr int dtpSlots = 16;

// An age check for some codes: fires gets the age in days. When namesCode is set the message is
// before, then the code, then after; otherwise it is before alone.
struct AgeRule {
    QStringList codes;
    bool (*fires)(qint64 age);
    bool namesCode;  // the message quotes the code
    const char* before;
    const char* after;
    const char* title;
};
// The limits are ages in days, matching the years that each rule's own message names. A code may
// meet more than one rule, and every rule that fires adds its own question.
const AgeRule ageRules[] = {
    {{"52370", "52373", "52324", "52323"}, [](qint64 a) { return a > 5479; }, true,
     "Pacijent je stariji od 15 godina - ne smijete izabrati ", "!", "Dob pacijenta je veća od 15 godina!"},
    {{"52374", "52372"}, [](qint64 a) { return a < 5478; }, true,
     "Pacijent je mlađi od 15 godina - ne smijete izabrati ", "!", "Dob pacijenta je manja od 15 godina!"},
    {{"52371"}, [](qint64 a) { return a > 6574; }, true, "Pacijent je stariji od 18 godina - ne smijete izabrati ",
     "!", "Dob pacijenta je veća od 18 godina!"},
    {{"PZZ70"}, [](qint64 a) { return a > 1095; }, false,
     "Pacijent je stariji od 3 godine i ne smijete mu izabrati DTP PZZ70!", "", "Dob pacijenta je veća od 3 godine!"},
    {{"PZZ71"}, [](qint64 a) { return a < 1095 || a > 2191; }, false,
     "Dob pacijenta nije između 3 i 6 godina - ne smijete izabrati DTP PZZ71!", "",
     "Dob pacijenta nije između 3 i 6 godina!"},
    {{"PZZ72"}, [](qint64 a) { return a < 2191 || a > 6574; }, false,
     "Dob pacijenta nije između 6 i 18 godina - ne smijete izabrati DTP PZZ72!", "",
     "Dob pacijenta nije između 6 i 18 godina!"},
    {{"PZZ73", "PZZ74"}, [](qint64 a) { return a > 6574; }, true,
     "Pacijent je stariji od 18 godina - ne smijete izabrati DTP ", "!", "Dob pacijenta je veća od 18 godina!"},
    {{"PZZ75", "PZZ76"}, [](qint64 a) { return a < 6574; }, true,
     "Pacijent je mlađi od 18 godina - ne smijete izabrati DTP ", "!", "Dob pacijenta je manja od 18 godina!"},
};
}  // namespace

// Walks the rules in array order, so the questions come in that order. For example, code "52371"
// at 7000 days fires only the third rule, giving its message with the code and "!", followed by
// the question of whether to continue.
std::vector<OldModelAgeQuestion> oldModelAgeQuestions(const QString& code, qint64 ageDays)
{
    std::vector<OldModelAgeQuestion> out;
    for (const AgeRule& r : ageRules) {
        if (!r.codes.contains(code) || !r.fires(ageDays)) continue;
        QString text = QString::fromUtf8(r.before);
        if (r.namesCode) text += code + QString::fromUtf8(r.after);
        out.push_back({text + QStringLiteral("\nŽelite li ipak nastaviti?"), QString::fromUtf8(r.title)});
    }
    return out;
}

// Uses the same bounds as groups: link 69 gives 0, 70 gives 1, and 140 or anything above gives 3.
int oldModelGroup(int link)
{
    if (link < 70) return 0;
    if (link <= 111) return 1;
    if (link <= 139) return 2;
    return 3;
}

std::optional<int> oldModelSlotFor(const QStringList& codes, int group, const QString& code)
{
    // Scans the group's ten slots in order and stops at the first one that matches or is empty.
    // With "A" in slot 10 and "B" in slot 11, code "B" gets slot 11 and a new code "C" gets slot
    // 12.
    for (int i = group * slotsPerGroup; i < (group + 1) * slotsPerGroup; ++i) {
        // In group 1 this skip leaves slots 10 to 18. codes.value gives an empty string past the
        // list's end, so a short list reads as empty slots.
        if (i == drawerMarkSlot) continue;
        if (codes.value(i) == code || codes.value(i).isEmpty()) return i;
    }
    return std::nullopt;
}

// Only the first three groups are summed (i below 30). Each slot's catalogue is its group's table,
// picked by i / slotsPerGroup.
QString oldModelSummary(db::Database& pelko, const QStringList& codes, const QStringList& quantities,
                        double pointValue)
{
    double total = 0;
    QString lines;
    for (int i = 0; i < 3 * slotsPerGroup; ++i) {
        const QString code = codes.value(i);
        if (code.isEmpty()) continue;
        const QString table = QString::fromLatin1(groups[i / slotsPerGroup].catalogue);
        // A code that is no longer in its catalogue counts no points.
        const auto found = pelko.rows("SELECT * FROM " + table + " WHERE Sifra = ? ORDER BY ID LIMIT 1", {code});
        double points = 0;
        QString text;
        if (!found.empty()) {
            const std::vector<db::Value>& row = found.front();
            // The row's third column is multiplied by the slot's quantity as read by oldtext::val,
            // and the fifth column is the line's text, both taken by position. For example, 12.5
            // with quantity "2" gives 25.00 bod.
            points = (row.size() > 2 ? row[2].toDouble() : 0) * oldtext::val(quantities.value(i));
            if (row.size() > 4) text = row[4].toString();
        }
        total += points;
        lines += code + QStringLiteral(" × ") + quantities.value(i) + QStringLiteral("  ") + text + QStringLiteral("   ") +
                 fmt::number(points, u"0.00") + QStringLiteral(" bod.\n");
    }
    // Written as !(total > 0), so a zero or negative total, or NaN, gives the empty string, and
    // showSummary then shows nothing.
    if (!(total > 0)) return {};
    // The value is the total times pointValue, e.g. 25 points at 0.5 give 12.5 before formatting.
    return lines + QStringLiteral("\nUkupno: ") + fmt::number(total, u"0.00") + QStringLiteral(" bod.  = ") +
           fmt::number(total * pointValue, u"0.00 kn");
}

// The area is a QObject child of the window, so Qt deletes it with the window; w_ is only a
// reference.
OldModelArea::OldModelArea(prijem& w, QBoxLayout* root) : QObject(&w), w_(w)
{
    auto* panel = new QFrame(&w);
    panel->setObjectName(QStringLiteral("oldModel"));
    panel->setFrameShape(QFrame::StyledPanel);
    auto* outer = new QVBoxLayout(panel);
    outer->setContentsMargins(4, 2, 4, 2);
    outer->setSpacing(2);

    auto* title = new QHBoxLayout;
    auto* oldMark = ui::make<ui::LinkLabel>(panel, QStringLiteral("al3(1)"), QStringLiteral("Post. (stari)"));
    oldMark->setToolTip(QStringLiteral("Do 31.03.13"));
    title->addWidget(oldMark);
    title->addStretch();
    const char* summaries[] = {"KONZ", "PROT", "PREV"};
    for (int k = 0; k < 3; ++k) {
        // The three summary links are al2(16) to al2(18). Each one opens the same summary of all
        // three summed groups.
        auto* s = ui::make<ui::LinkLabel>(panel, ui::indexedName(QStringLiteral("al2"), 16 + k),
                                          QString::fromLatin1(summaries[k]));
        title->addWidget(s);
        connect(s, &ui::LinkLabel::clicked, this, [this] { w_.guarded([this] { showSummary(); }); });
    }
    outer->addLayout(title);

    // The new area's mark stands in the heading of the DTP slots.
    QWidget* slotPanel = w_.Lb1Bound[0]->parentWidget();
    auto* newMark = ui::make<ui::LinkLabel>(slotPanel, QStringLiteral("al3(0)"), QStringLiteral("DTP (novi)"));
    newMark->setToolTip(QStringLiteral("Od 01.04.13"));
    if (auto* g = qobject_cast<QGridLayout*>(slotPanel->layout())) {
        // The heading and the mark share the top line, the mark at its right end.
        auto* line = new QHBoxLayout;
        // The widget at row 0, column 0 is moved out of the grid into the line. Without one, the
        // line holds only the stretch and the mark.
        if (QLayoutItem* top = g->itemAtPosition(0, 0); top && top->widget()) {
            QWidget* heading = top->widget();
            g->removeWidget(heading);
            line->addWidget(heading);
        }
        line->addStretch();
        line->addWidget(newMark);
        g->addLayout(line, 0, 0, 1, 6);
    }

    auto* row = new QHBoxLayout;
    row->setSpacing(8);
    outer->addLayout(row);
    // The links and slots take the boxes' smaller font; the headings keep the
    // panel's size, in bold.
    QFont small = panel->font();
    small.setPointSizeF(small.pointSizeF() * 0.9);
    QFont bold = panel->font();
    bold.setBold(true);
    // Each box's layout holds, in this order, the heading, the links grid, the slots grid and a
    // stretch. The static_casts of itemAt(1) and itemAt(2) below depend on that order.
    QWidget* groupBoxes[4];
    for (int g = 0; g < 4; ++g) {
        auto* box = new QFrame(panel);
        box->setFrameShape(QFrame::Box);
        box->setObjectName(QStringLiteral("oldModelGroup%1").arg(g));
        box->setFont(small);
        auto* v = new QVBoxLayout(box);
        v->setContentsMargins(3, 2, 3, 2);
        v->setSpacing(2);
        auto* heading = new QLabel(QString::fromUtf8(groups[g].heading), box);
        heading->setObjectName(QStringLiteral("oldModelHeading%1").arg(g));
        heading->setFont(bold);
        v->addWidget(heading);
        v->addLayout(new QGridLayout);  // the links
        v->addLayout(new QGridLayout);  // the slots
        v->addStretch();
        row->addWidget(box);
        groupBoxes[g] = box;
    }
    row->addStretch();

    // The links and slots are made in their group's box, which gives them its
    // smaller font; moving each into its box afterwards would take a second
    // round of font and style for every one.
    const auto linkBox = [&groupBoxes](int n) {
        int g = 0;
        while (n > groups[g].lastLink) ++g;
        return groupBoxes[g];
    };
    const auto slotBox = [&groupBoxes](int i) { return groupBoxes[i / slotsPerGroup]; };
    // The 153 links and the 40 code and 40 quantity boxes are each made inside the box that their
    // index belongs to.
    w_.al1 = ui::ControlArray<ui::LinkLabel>::spread(QStringLiteral("al1"), 0, 152, linkBox);
    w_.Text1 = ui::ControlArray<QLineEdit>::spread(QStringLiteral("Text1"), 0, 39, slotBox);
    w_.Text2 = ui::ControlArray<QLineEdit>::spread(QStringLiteral("Text2"), 0, 39, slotBox);
    for (int g = 0; g < 4; ++g) {
        QWidget* box = groupBoxes[g];
        auto* v = static_cast<QVBoxLayout*>(box->layout());
        auto* links = static_cast<QGridLayout*>(v->itemAt(1)->layout());
        auto* slotGrid = static_cast<QGridLayout*>(v->itemAt(2)->layout());
        links->setSpacing(1);
        links->setHorizontalSpacing(6);
        for (int n = groups[g].firstLink; n <= groups[g].lastLink; ++n) {
            ui::LinkLabel* l = w_.al1[n];
            const int k = n - groups[g].firstLink;
            // Links fill rows from left to right: in group 1 (7 columns) link 85 has k = 15 and
            // sits in row 2, column 1.
            links->addWidget(l, k / groups[g].linkColumns, k % groups[g].linkColumns);
        }
        slotGrid->setSpacing(1);
        // Slots 0 to 4 of a group take rows 0 to 4 in columns 0 and 1, and slots 5 to 9 the same
        // rows in columns 2 and 3. The column after the last one takes the spare width, in both
        // grids.
        slotGrid->setColumnStretch(4, 1);
        links->setColumnStretch(groups[g].linkColumns, 1);
        for (int j = 0; j < slotsPerGroup; ++j) {
            const int i = g * slotsPerGroup + j;
            QLineEdit* code = w_.Text1[i];
            QLineEdit* quantity = w_.Text2[i];
            for (QLineEdit* e : {code, quantity})
                e->installEventFilter(this);
            code->setFixedWidth(58);
            quantity->setFixedWidth(26);
            slotGrid->addWidget(code, j % 5, (j / 5) * 2);
            slotGrid->addWidget(quantity, j % 5, (j / 5) * 2 + 1);
        }
    }
    // The area keeps its own height; the DTP slots above take what is left.
    panel->setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Maximum);
    root->addWidget(panel);

    // Each click passes the link's index through w_.guarded.
    w_.al1.connectAll(&ui::LinkLabel::clicked, this, [this](int n) { w_.guarded([this, n] { addProcedure(n); }); });
    // The drawer mark is never typed here; the shared slots take no typing while the
    // visit has DTP procedures.
    w_.Text2[drawerMarkSlot]->setReadOnly(true);
    // Runs on every change of Data1's value, that is, on every move to another visit.
    connect(w_.Data1, &ui::DataControl::valueChanged, this, &OldModelArea::lockSharedSlots);
}

bool prijem::hasDtpProcedures() const
{
    // Only the first 16 DTP slots count, and a text of whitespace alone is no procedure.
    for (int k = 0; k < dtpSlots; ++k)
        if (!Lb1Bound[k]->text().trimmed().isEmpty()) return true;
    return false;
}

bool OldModelArea::hasDtpProcedures() const { return w_.hasDtpProcedures(); }

// Turning the 32 shared boxes read-only at every change of visit costs more than
// the move itself, so a box takes the lock when it is about to be used (see
// eventFilter); here only the box being typed in and the one under the mouse
// (for the cursor's shape) follow the visit at once.
void OldModelArea::lockSharedSlots()
{
    const QWidget* focus = w_.focusWidget();
    for (int i = 0; i < dtpSlots; ++i)
        for (QLineEdit* box : {w_.Text1[i], w_.Text2[i]})
            if (box == focus || box->underMouse()) lockSharedSlot(box);
}

void OldModelArea::lockSharedSlot(QLineEdit* box)
{
    // The lock is worked out anew from the window's current DTP slots each time, so it also frees
    // a box once the visit has none.
    box->setReadOnly(hasDtpProcedures());
}

bool OldModelArea::eventFilter(QObject* watched, QEvent* e)
{
    const auto slotOf = [&] {
        // Both indexOf calls give a negative result when watched is not a slot box.
        const int code = w_.Text1.indexOf(watched);
        return code >= 0 ? code : w_.Text2.indexOf(watched);
    };
    switch (e->type()) {
    case QEvent::MouseButtonDblClick: {
        const int slot = slotOf();
        if (slot < 0) return false;
        // The double-click is taken (true), so the line edit never sees it, even when emptySlot
        // refuses on a DTP visit.
        emptySlot(slot);
        return true;
    }
    case QEvent::FocusIn:
    case QEvent::Enter:
    case QEvent::MouseButtonPress:
    case QEvent::ShortcutOverride:
    case QEvent::KeyPress:
    case QEvent::InputMethod:
    case QEvent::ContextMenu:
    case QEvent::DragEnter:
    case QEvent::Drop:
        // Whatever could write into a shared box meets it locked or free as the
        // visit shown now asks.
        if (const int slot = slotOf(); slot >= 0 && slot < dtpSlots) lockSharedSlot(static_cast<QLineEdit*>(watched));
        // Returning false lets the event go on to the box once its lock is set.
        return false;
    default:
        return false;
    }
}

bool OldModelArea::refusedForDtp()
{
    if (!hasDtpProcedures()) return false;
    ui::msg(QString::fromUtf8(dtpRefusal), {}, ui::Icon::Warning);
    return true;
}

void OldModelArea::addProcedure(int link)
{
    // The order holds: patient check, empty link text, DTP refusal, birth date, then the age
    // questions. Any refusal or Cancel stops before a slot is touched.
    if (!w_.checkPatient()) return;
    const QString code = w_.al1[link]->text();
    if (code.isEmpty()) return;
    if (refusedForDtp()) return;
    const QDate today = pclock::today();
    const QDate born = patients::birthDateAnswer(w_.Label2[2]->text(), today);
    if (!born.isValid()) {
        ui::msg(QStringLiteral("Neispravno upisan datum rođenja!"));
        return;
    }
    for (const OldModelAgeQuestion& q : oldModelAgeQuestions(code, fmt::ageInDays(born, today)))
        if (!ui::confirm(q.text, q.title)) return;
    QStringList codes;
    for (QLineEdit* c : w_.Text1) codes << c->text();
    // The codes of all 40 boxes are gathered because oldModelSlotFor indexes them by slot number.
    // A full group gives nothing, and the click is dropped without a message.
    const std::optional<int> slot = oldModelSlotFor(codes, oldModelGroup(link), code);
    if (!slot) return;
    // A code already in the slot raises its quantity by one, e.g. "2" becomes "3"; a new code goes
    // into the empty slot with quantity 1.
    if (codes[*slot] == code) {
        QLineEdit* quantity = w_.Text2[*slot];
        quantity->setText(fmt::text(oldtext::val(quantity->text()) + 1));
    } else {
        w_.Text1[*slot]->setText(code);
        w_.Text2[*slot]->setText(QStringLiteral("1"));
    }
}

void OldModelArea::emptySlot(int slot)
{
    if (refusedForDtp()) return;
    w_.Text1[slot]->clear();
    // Slot 19's quantity is the drawer mark, so only that slot's code is cleared.
    if (slot != drawerMarkSlot) w_.Text2[slot]->clear();
}

void OldModelArea::showSummary()
{
    // On a visit with DTP procedures the shared fields hold the DTP slots'
    // diagnoses and teeth, not old-model codes.
    const bool hasDtp = hasDtpProcedures();
    QStringList codes, quantities;
    // All 40 slots are passed because oldModelSummary indexes by slot number. On a DTP visit the
    // shared slots get empty codes, so the summary skips them even though their quantities are
    // still read.
    for (int i = 0; i < 40; ++i) {
        const bool shared = hasDtp && i < dtpSlots;
        codes << (shared ? QString() : w_.Text1[i]->text().trimmed());
        quantities << w_.Text2[i]->text().trimmed();
    }
    const QString text = oldModelSummary(w_.Data1->database(), codes, quantities,
                                         core::state().practiceData[core::PracticeData::PointValue].toDouble());
    if (!text.isEmpty()) ui::msg(text);
}

}  // namespace reception
