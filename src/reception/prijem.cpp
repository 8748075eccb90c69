// The main window: its start, keys, procedure slots and the current patient.
#include "reception/prijem.h"

#include "core/cases/cases.h"
#include "core/loaders/catalogue_loader.h"
#include "core/state/sharedstate.h"
#include "patients/mainvisit.h"
#include "platform/format.h"
#include "platform/ui/dialogs.h"
#include "platform/ui/registry.h"
#include "reception/patientload.h"
#include "reception/prijem_exit.h"
#include "reception/prijem_links.h"
#include "reception/prijem_oldmodel.h"
#include "reception/visitstore.h"

#include <QCoreApplication>
#include <QKeyEvent>
#include <QScopedValueRollback>
#include <QTime>

#include <iterator>

namespace reception {

PELKO_REGISTER_WINDOW(prijem);

prijem::prijem() : ui::Window(QStringLiteral("prijem"))
{
    setEscRunsBack(false);
    buildForm();
    buildMenus();
    buildPatientOpeners();
    core::setCurrentVisitSlots(this);
    // Cases are opened for the visit that this window shows.
    core::setCurrentVisitSource([this] {
        return core::CurrentVisitParts{Label1_15 ? Label1_15->text() : QString(), Text4.count() ? Text4[0]->text() : QString()};
    });
    core::windowHooks().labelProcedureLinks = [this](const std::vector<core::ProcedureLink>& links) {
        for (int i = 0; i < al1.count() && i < int(links.size()); ++i) {
            al1[i]->setText(links[size_t(i)].caption);
            al1[i]->setToolTip(links[size_t(i)].hint);
        }
    };
    resize(1180, 960);
}

prijem::~prijem()
{
    // The old-model area watches boxes that the window's own destruction still
    // sends events to after the control arrays are gone.
    delete findChild<OldModelArea*>(QString(), Qt::FindDirectChildrenOnly);
    if (core::currentVisitSlots() == this) core::setCurrentVisitSlots(nullptr);
    core::setCurrentVisitSource(nullptr);
    core::windowHooks().labelProcedureLinks = nullptr;
    patients::mainVisitProcedures() = {};
}

void prijem::guarded(const std::function<void()>& f)
{
    try {
        f();
    } catch (const db::Error& e) {
        ui::msg(QStringLiteral("Greška u radu s bazom podataka:\n") + e.message(), {}, ui::Icon::Critical);
    }
}

void prijem::onLoad() { startUp(); }

bool prijem::onKeyPreview(QKeyEvent* e)
{
    // A key that moves to another visit first wants a right date and time.
    switch (e->key()) {
    case Qt::Key_F5:
    case Qt::Key_F7:
    case Qt::Key_F8:
    case Qt::Key_PageUp:
    case Qt::Key_PageDown:
        if (!focusedVisitBoxRight()) return true;
        break;
    default:
        break;
    }
    switch (e->key()) {
    case Qt::Key_Escape:
        hideGrids();
        return false;
    case Qt::Key_F5:
        guarded([this] { novpos_Click(); });
        return true;
    case Qt::Key_F7:
        guarded([this] { jumpBack(); });
        return true;
    case Qt::Key_F8:
        guarded([this] { jumpForward(); });
        return true;
    case Qt::Key_PageUp:
        Command1[0]->click();
        return true;
    case Qt::Key_PageDown:
        Command1[1]->click();
        return true;
    case Qt::Key_F11:
        return true;
    case Qt::Key_F1:
    case Qt::Key_F4:
    case Qt::Key_F12:
        return links_->key(e->key());
    case Qt::Key_F9:
        guarded([this] { openPatientChooser(); });
        return true;
    case Qt::Key_F2:
    case Qt::Key_F3: {
        // As their menu items, and only where the item is shown.
        QAction* item = menuItem(e->key() == Qt::Key_F2 ? QStringLiteral("pospac") : QStringLiteral("protetsrn"));
        if (item->isVisible()) item->trigger();
        return true;
    }
    default:
        return false;
    }
}

bool prijem::previewAlwaysTakes(const QKeyEvent* e) const
{
    // The moves between visits; F5 is also "Nova posjeta"'s menu shortcut and stays out.
    if (e->modifiers() != Qt::NoModifier) return false;
    switch (e->key()) {
    case Qt::Key_F7:
    case Qt::Key_F8:
    case Qt::Key_PageUp:
    case Qt::Key_PageDown:
        return true;
    default:
        return false;
    }
}

bool prijem::onCloseRequest()
{
    // Closing the main window runs the program's exit.
    exitProgram(*this);
    return false;
}

bool prijem::eventFilter(QObject* watched, QEvent* e)
{
    if (watched == Text3) {
        if (e->type() == QEvent::KeyPress) {
            const int key = static_cast<QKeyEvent*>(e)->key();
            if ((key == Qt::Key_Return || key == Qt::Key_Enter) && !Text3->text().isEmpty()) {
                guarded([this] { findBoxEnter(); });
                return true;
            }
        } else if (e->type() == QEvent::FocusOut && !swiping_) {
            findBoxLeft();
        }
    }
    for (int i = 0; i < Text4.count(); ++i) {
        if (watched != Text4[i]) continue;
        if (e->type() == QEvent::FocusOut) {
            // Not when a message box or another window takes the focus for a while.
            const Qt::FocusReason reason = static_cast<QFocusEvent*>(e)->reason();
            if (reason != Qt::ActiveWindowFocusReason && reason != Qt::PopupFocusReason) checkVisitBox(i);
        }
    }
    if (watched == Text7) {
        if (e->type() == QEvent::KeyPress) {
            const int key = static_cast<QKeyEvent*>(e)->key();
            if (key == Qt::Key_Return || key == Qt::Key_Enter) {
                guarded([this] { surnameEnter(); });
                return true;
            }
        } else if (e->type() == QEvent::MouseButtonDblClick) {
            Text7->clear();
            return true;
        }
    }
    if (watched == Check2) {
        switch (e->type()) {
        case QEvent::FocusIn:
            // The closed mark is set only by closing the visit: the focus moves on
            // to the button that closes it, and the user never ticks the box.
            if (QWidget* close = ui::find<QWidget>(this, QStringLiteral("Command2"));
                close && close->isVisible() && close->isEnabled())
                close->setFocus(Qt::TabFocusReason);
            else
                focusNextChild();
            return false;
        case QEvent::MouseButtonPress:
        case QEvent::MouseButtonRelease:
        case QEvent::MouseButtonDblClick:
        case QEvent::KeyPress:
        case QEvent::KeyRelease:
            return true;
        default:
            break;
        }
    }
    return ui::Window::eventFilter(watched, e);
}

qint64 prijem::currentBr() const
{
    if (!Data1->isOpen() || !Data1->hasRow()) return 0;
    return Data1->value(0).toInt();
}

// ---- procedure slots ----

QString prijem::slotCode(int k) const { return Lb1Bound[k]->text(); }
QString prijem::slotQuantity(int k) const { return Lb1Bound[16 + k]->text(); }
QString prijem::slotDiagnosis(int k) const { return Lb2[k]->text(); }
QString prijem::slotTooth(int k) const { return Lb2[16 + k]->text(); }
void prijem::setSlotCode(int k, const QString& v) { Lb1Bound[k]->setText(v); }
void prijem::setSlotQuantity(int k, const QString& v) { Lb1Bound[16 + k]->setText(v); }
void prijem::setSlotDiagnosis(int k, const QString& v) { Lb2[k]->setText(v); }
void prijem::setSlotTooth(int k, const QString& v) { Lb2[16 + k]->setText(v); }

namespace {
// A label's text colour chosen by its foreground role: each colour the label has
// shown keeps a role of its palette (`claimed` counts them), so a colour shown
// again costs no change of palette, which lays the label out anew and was the
// dearest part of a move.
void showInColour(QLabel* label, const QColor& colour, int& claimed)
{
    static constexpr QPalette::ColorRole roles[] = {QPalette::WindowText, QPalette::BrightText,
                                                    QPalette::ToolTipText, QPalette::PlaceholderText,
                                                    QPalette::Link, QPalette::LinkVisited};
    constexpr int roleCount = int(std::size(roles));
    const QPalette& pal = label->palette();
    for (int i = 0; i < claimed; ++i)
        if (pal.color(roles[i]) == colour) {
            if (label->foregroundRole() != roles[i]) {
                label->setForegroundRole(roles[i]);
                label->update();
            }
            return;
        }
    // A colour not shown before takes the next role (the first again once all are taken).
    const int i = claimed < roleCount ? claimed++ : 0;
    QPalette changed = pal;
    changed.setColor(roles[i], colour);
    label->setPalette(changed);
    label->setForegroundRole(roles[i]);
}
}  // namespace

void prijem::upisznacdtp()
{
    const core::DtpTable& table = core::state().dtpTable;
    std::array<QString, 16> codes;
    bool same = slotsShown_ && slotTableShown_ == &table && slotTableRows_ == table.recordCount();
    for (int k = 0; k < 16; ++k) {
        codes[size_t(k)] = Lb1Bound[k]->text();
        same = same && codes[size_t(k)] == slotCodesShown_[size_t(k)];
    }
    if (same) return;
    slotCodesShown_ = codes;
    slotsShown_ = true;
    slotTableShown_ = &table;
    slotTableRows_ = table.recordCount();
    for (int k = 0; k < 16; ++k) {
        const core::DtpSlotLabel label = slotLabel(table, codes[size_t(k)]);
        QLabel* category = Lb1Shown[32 + k];
        if (category->text() != label.category) category->setText(label.category);
        if (label.colour.isValid()) showInColour(category, label.colour, categoryRolesClaimed_[size_t(k)]);
        if (Lb1Shown[48 + k]->text() != label.name) Lb1Shown[48 + k]->setText(label.name);
    }
}

core::DtpSlotLabel prijem::slotLabel(const core::DtpTable& table, const QString& code)
{
    if (code.size() != 5) return {};
    int r = slotRows_.value(code);
    if (r <= 0 || table.code(r) != code) {
        r = table.find(code);
        if (r == 0) return {};
        slotRows_.insert(code, r);
    }
    core::DtpSlotLabel label = core::dtpCategory(code);
    label.name = table.name(r);
    return label;
}

// ---- the current patient ----

void prijem::ucitpodpac()
{
    if (Label2[0]->text().isEmpty()) return;
    loadPatientData(Data1->database(), Label2[3]->text(), core::state().patientData);
}

void prijem::dtpButton()
{
    if (Label2[0]->text().isEmpty()) {
        ui::msg(QStringLiteral("Molim najprije izaberite pacijenta!"));
        return;
    }
    if (!Data1->updateRecord()) return;
    if (Check2->isChecked()) {
        ui::msg(QStringLiteral(
            "Ne možete mijenjati postupke jer je posjeta već zaključena i podaci su poslani na Cezih!"));
        return;
    }
    ucitpodpac();
    if (ui::Window* picker = ui::windowByName(QStringLiteral("dtpizbor"))) ui::openFrom(this, picker);
}

void prijem::dateTextChanged(const QString& text)
{
    const QString dated = fmt::withDatePoints(text);
    if (dated != text) Text4[0]->setText(dated);
}

namespace {
bool isVisitDate(const QString& t)
{
    return fmt::readDate(t, u"dd.MM.yy").isValid() || fmt::readDate(t, u"dd.MM.yyyy").isValid();
}
bool isVisitTime(const QString& t)
{
    return QTime::fromString(t, QStringLiteral("HH:mm")).isValid() ||
           QTime::fromString(t, QStringLiteral("HH:mm:ss")).isValid();
}
}  // namespace

bool prijem::focusedVisitBoxRight()
{
    for (int i = 0; i < 2; ++i)
        if (focusWidget() == Text4[i] && !checkVisitBox(i)) return false;
    return true;
}

bool prijem::checkVisitBox(int i)
{
    QLineEdit* box = Text4[i];
    const QString typed = box->text().trimmed();
    if (checkingBox_ || typed.isEmpty() || (i == 0 ? isVisitDate(typed) : isVisitTime(typed))) return true;
    const QScopedValueRollback<bool> checking(checkingBox_, true);
    ui::msg(i == 0 ? QStringLiteral("\"%1\" nije ispravan datum posjete.\nUpišite datum u obliku dd.mm.gg ili "
                                    "dd.mm.gggg, na primjer 07.03.17.")
                         .arg(typed)
                   : QStringLiteral("\"%1\" nije ispravno vrijeme posjete.\nUpišite vrijeme u obliku hh:mm ili "
                                    "hh:mm:ss, na primjer 10:15.")
                         .arg(typed),
            {}, ui::Icon::Warning);
    // Back to the visit's value as stored.
    const QString field = i == 0 ? QStringLiteral("Datum") : QStringLiteral("Vrijeme");
    box->setText(Data1->hasRow() ? Data1->recordset().field(field).toString() : QString());
    box->setFocus(Qt::OtherFocusReason);
    box->selectAll();
    return false;
}

// ---- the claim of a free row ----

void prijem::visitValueChanged(int field)
{
    if (field < 0) {
        // A row was read: remember whether it is free as stored.
        prezimeField_ = Data1->fieldIndex(QStringLiteral("Prezime"));
        rowFree_ = Data1->hasRow() && prezimeField_ >= 0 && !Data1->isChanged(prezimeField_) &&
                   Data1->value(prezimeField_).toString().isEmpty();
        return;
    }
    if (field == prezimeField_ && rowFree_ && !claiming_ && !Data1->value(field).toString().isEmpty())
        guarded([this] { claimCurrentRow(); });
}

void prijem::claimCurrentRow()
{
    // The patient is being written into a free row: the row is taken at once, and
    // only if no other workstation took it in the meantime. Otherwise the visit
    // moves to the next free row with everything written so far.
    const QScopedValueRollback<bool> claiming(claiming_, true);
    FieldValues fields;
    for (int i = 0; i < Data1->fieldCount(); ++i)
        if (Data1->isChanged(i)) fields.emplace_back(Data1->fieldName(i), Data1->value(i));
    db::Database& d = Data1->database();
    try {
        for (int attempt = 0; attempt < maxRowAttempts; ++attempt) {
            if (rowFree_ && claimVisitRow(d, currentBr(), fields)) {
                rowFree_ = false;
                return;
            }
            Data1->cancelChanges();
            const std::optional<qint64> next = freeVisitRow();
            if (!next || !goToVisit(*next)) break;
            for (const auto& [name, value] : fields) Data1->setValue(name, value);
        }
    } catch (const db::Error&) {
        Data1->cancelChanges();
        throw;
    }
    // No row could be taken: what was written stays out of every row, so that it
    // cannot land in another workstation's visit.
    Data1->cancelChanges();
    ui::msg(QStringLiteral("Posjetu nije bilo moguće spremiti jer drugo računalo zauzima slobodne redove. "
                           "Molim ponovite unos."),
            {}, ui::Icon::Warning);
}

}  // namespace reception
