/*
 * Implements the general-data window over one register row. On load the data control opens the
 * Popis table; openers position it by id and show the window. Leaving runs the general-data
 * checks, writes the normalised text back into the boxes, saves the row, shows the opener named by
 * the shared return code and copies names and numbers to the main window's visit when it shows the
 * same id. Key filtering, card readings, date bindings and the options all go through boxText and
 * setBoxText by column name.
 */
#include "patients/popis.h"

#include "core/checks/codechecks.h"
#include "core/state/sharedstate.h"
#include "patients/cardtrack.h"
#include "patients/fiscalexport.h"
#include "patients/generaldataprint.h"
#include "patients/generaldata.h"
#include "patients/register.h"
#include "platform/clock.h"
#include "platform/format.h"
#include "platform/text/oldtext.h"
#include "platform/ui/controls.h"
#include "platform/ui/dialogs.h"
#include "platform/ui/launcher.h"
#include "platform/ui/registry.h"
#include "startup/localsettings.h"

#include <QKeyEvent>
#include <QRegularExpression>

namespace patients {

PELKO_REGISTER_WINDOW(popis);

namespace {

// A key that types something into a box: a character, Enter or Backspace. Keys
// with Ctrl or Alt (copy, paste, menus) and the moving keys are not typing.
bool isTyping(const QKeyEvent* e)
{
    // Meta counts as a command modifier too, so its keys are never typing.
    if (e->modifiers() & (Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier)) return false;
    switch (e->key()) {
    case Qt::Key_Return:
    case Qt::Key_Enter:
    case Qt::Key_Backspace: return true;
    default: break;
    }
    const QString t = e->text();
    // Control characters below space and Delete (0x7f) yield text but are not typing; keys with no
    // text, such as arrows or function keys, are not either.
    return !t.isEmpty() && t.at(0) >= u' ' && t.at(0) != QChar(0x7f);
}

bool isEnter(const QKeyEvent* e) { return e->key() == Qt::Key_Return || e->key() == Qt::Key_Enter; }

bool isDigitKey(const QKeyEvent* e)
{
    const QString t = e->text();
    return t.size() == 1 && t.at(0) >= u'0' && t.at(0) <= u'9';
}

// Text1 boxes 37 to 40 and 43 are the multi-line notes, where Enter adds a line instead of moving
// on.
bool isMultiLine(int index) { return (index >= 37 && index <= 40) || index == 43; }

}  // namespace

popis::popis() : ui::Window(QStringLiteral("popis"))
{
    buildForm();
    buildMenus();
    bindFields();
    connect(al1_, &ui::LinkLabel::clicked, this, &popis::openEhicStatement);
}

popis::~popis() = default;

void popis::onLoad()
{
    // The shared cursor opens with the window, also when another window only wants
    // to read the register through it.
    data1_->setDatabaseName(QStringLiteral("Pelko.mdb"));
    data1_->setRecordSource(QStringLiteral("Popis"));
    try {
        // A failed open is only reported; the window loads anyway.
        data1_->refresh();
    } catch (const db::Error& e) {
        ui::msg(e.message());
    }
}

void popis::onActivate()
{
    // The statement on the European card is offered once its window exists.
    if (!al1_->isVisible()) al1_->setVisible(ui::windowByName(QStringLiteral("izjsvn")) != nullptr);
}

bool popis::findPatient(qint64 patientId)
{
    const Criterion byId = idCriterion(patientId);
    if (data1_->findFirst(byId.sql, byId.params)) return true;
    // Not found: a row added elsewhere, or edits that could not be written (then the
    // user was told and the cursor stays).
    if (data1_->isChanged() || !data1_->refresh()) return false;
    return data1_->findFirst(byId.sql, byId.params);
}

bool popis::openOn(qint64 patientId, quint8 openerCode)
{
    popis* w = ui::window<popis>();
    // The code is set whether or not the patient was found, so leaving still returns to the
    // opener.
    const bool found = w->findPatient(patientId);
    core::state().chooserReturnCode = openerCode;
    w->showWindow();
    return found;
}

QString popis::boxText(const QString& column) const
{
    QWidget* w = boxOf(column);
    if (auto* e = qobject_cast<QLineEdit*>(w)) return e->text();
    if (auto* e = qobject_cast<QPlainTextEdit*>(w)) return e->toPlainText();
    if (auto* c = qobject_cast<QComboBox*>(w)) return c->currentText();
    // A checkbox reads as "-1" when checked and "0" otherwise, matching setBoxText, which checks
    // only on "-1".
    if (auto* c = qobject_cast<QCheckBox*>(w)) return c->isChecked() ? QStringLiteral("-1") : QStringLiteral("0");
    return {};
}

void popis::setBoxText(const QString& column, const QString& text)
{
    QWidget* w = boxOf(column);
    if (auto* e = qobject_cast<QLineEdit*>(w)) {
        // Equal text is left alone, so the caret does not jump to the end.
        if (e->text() != text) e->setText(text);
    } else if (auto* e = qobject_cast<QPlainTextEdit*>(w)) {
        if (e->toPlainText() != text) e->setPlainText(text);
    } else if (auto* c = qobject_cast<QComboBox*>(w)) {
        // A text not in the list gives index -1, which leaves the combo with no selection.
        c->setCurrentIndex(c->findText(text));
    } else if (auto* c = qobject_cast<QCheckBox*>(w)) {
        c->setChecked(text == QLatin1String("-1"));
    }
}

// ---- leaving the window ----

void popis::back()
{
    try {
        GeneralDataBoxes b;
        b.surname = boxText("Prezime");
        b.firstName = boxText("Ime");
        b.birthDate = boxText("DatRodj");
        b.sex = boxText("Spol");
        b.mbo = boxText("MB");
        b.oib = boxText("OIB");
        b.category = boxText("KatOsig");
        b.countryCode = boxText("DrzavaKonvencije");
        b.conventionNumber = boxText("BrojKonvencije");
        b.conventionIndicator = boxText("IndikatorKonvencije");
        b.exemptionValidTo = boxText("IskOslVrijediDo");
        b.supplementaryValidTo = boxText("IskDopVrijediDo");
        b.registrationDate = boxText("DatumUpisa");
        // Check1(2) and Check1(3) carry the exemption and the supplementary insurance flags into
        // the checks.
        b.exempt = check1_.at(2)->isChecked();
        b.supplementary = check1_.at(3)->isChecked();
        // An empty message means every check passed; the fields of b may have been rewritten in
        // place either way.
        const QString message = checkGeneralData(b);
        // What the checks normalised stays in the boxes, also when one failed.
        setBoxText("Prezime", b.surname);
        setBoxText("Ime", b.firstName);
        setBoxText("DatRodj", b.birthDate);
        setBoxText("Spol", b.sex);
        setBoxText("MB", b.mbo);
        setBoxText("OIB", b.oib);
        setBoxText("KatOsig", b.category);
        // The convention number and indicator are read for the checks but not written back.
        setBoxText("DrzavaKonvencije", b.countryCode);
        setBoxText("IskOslVrijediDo", b.exemptionValidTo);
        setBoxText("IskDopVrijediDo", b.supplementaryValidTo);
        setBoxText("DatumUpisa", b.registrationDate);
        if (!message.isEmpty()) {
            ui::msg(message);
            // A failed check leaves the window open and the row unsaved.
            return;
        }
        // A policy-check date that names no day is stored as nothing.
        if (!text25_->text().trimmed().isEmpty() && dateBoxValue(text25_->text()).isNull()) text25_->clear();
        // Emptied dates are stored as Null by the data control.
        if (!data1_->updateRecord()) return;
    } catch (const db::Error& e) {
        ui::msg(e.message());
        return;
    }
    // Only after a successful save is the opener shown, the visit refreshed from the saved boxes
    // and the window hidden.
    showOpener();
    refreshCurrentVisit();
    hideWindow();
}

void popis::showOpener()
{
    // Taken by reference so that the reset at the end clears the shared code.
    quint8& code = core::state().chooserReturnCode;
    const char* name = nullptr;
    switch (code) {
    case 2: name = "prijem"; break;
    case 3: name = "osrac"; break;
    case 4: name = "ozljnaradu"; break;
    case 5: name = "protskuprac"; break;
    case 6: name = "potvoprotpom"; break;
    case 7: name = "popispac"; break;
    case 16: name = "protrac"; break;  // the old prosthetic invoices
    // Any other code, 0 included, shows no window; the code is still cleared.
    default: break;
    }
    if (name) {
        // A name that yields no window is skipped.
        if (ui::Window* w = ui::windowByName(QString::fromLatin1(name))) {
            // The invoice window then stays on its current invoice when activated.
            if (code == 5) w->setProperty("popisosrac", true);
            w->showWindow();
        }
    }
    code = 0;
}

void popis::refreshCurrentVisit()
{
    ui::Window* main = ui::loadedWindow(QStringLiteral("prijem"));
    // Without a loaded main window there is no visit to refresh.
    if (!main) return;
    auto visitBox = [main](const QString& name) { return ui::find<QWidget>(main, name); };
    QWidget* visitId = visitBox(QStringLiteral("Label2(3)"));
    const QString shownId = lineBox(3)->text().trimmed();
    if (!visitId || shownId.isEmpty()) return;
    const QString id = visitId->property("text").toString().trimmed();
    // Both ids are compared after oldtext::val, not as text; an empty visit id or a different id
    // leaves the visit alone.
    if (id.isEmpty() || oldtext::val(id) != oldtext::val(shownId)) return;

    auto set = [&](const QString& name, const QString& text) {
        if (QWidget* w = visitBox(name)) w->setProperty("text", text);
    };
    set(QStringLiteral("Label2(0)"), boxText("Prezime"));
    set(QStringLiteral("Label2(1)"), boxText("Ime"));
    set(QStringLiteral("Label2(2)"), boxText("DatRodj"));
    // An unchecked box leaves the visit's value as it was rather than clearing it.
    if (check1_.at(2)->isChecked()) set(QStringLiteral("Text8(0)"), boxText("SifraOslob"));
    if (check1_.at(3)->isChecked()) {
        const QDate validTo = oldtext::parseDate(boxText("IskDopVrijediDo"));
        // An expired or unreadable date leaves Text8(1) unchanged; a card valid to today still
        // counts and its number is written.
        if (validTo.isValid() && validTo >= pclock::today())
            set(QStringLiteral("Text8(1)"), boxText("BrojIskDop"));
    }
}

// ---- the card reader ----

namespace {
void applyReading(popis* w, const CardReading& r)
{
    // A reading with a message writes no field; only the message is shown.
    if (!r.message.isEmpty()) {
        ui::msg(r.message);
        return;
    }
    for (const CardField& f : r.fields) w->setBoxText(f.column, f.text);
    // The town is looked up after the fields are written, so a post code taken from the card is
    // the one used.
    if (r.lookUpPlace) {
        try {
            w->setBoxText("Grad", core::lookupPlaceByPostCode(w->boxText("Posta")));
        } catch (const db::Error& e) {
            ui::msg(e.message());
        }
    }
}
}  // namespace

void popis::readHealthCard()
{
    const QString track = ui::inputBox(QStringLiteral("Molim provucite zdravstvenu iskaznicu kroz čitač!"),
                                       QStringLiteral("Iskaznica zdravstvenog osiguranja"));
    applyReading(this, patients::readHealthCard(track, boxText("Prezime"), boxText("Ime")));
}

void popis::readSupplementaryCard()
{
    const QString track = ui::inputBox(QStringLiteral("Molim provucite iskaznicu dopunskog osiguranja kroz čitač!"),
                                       QStringLiteral("Iskaznica dopunskog osiguranja"));
    // The supplementary card is read against today's date.
    applyReading(this, patients::readSupplementaryCard(track, pclock::today()));
}

// ---- the statement on the European health insurance card ----

void popis::openEhicStatement()
{
    // The code is upper-cased in the box first, so "svn" is accepted and shown as "SVN".
    setBoxText("DrzavaKonvencije", boxText("DrzavaKonvencije").toUpper());
    const QString code = boxText("DrzavaKonvencije");
    if (code != QLatin1String("SVN") && code != QLatin1String("CZE") && code != QLatin1String("HUN") &&
        code != QLatin1String("DEU")) {
        ui::msg(QStringLiteral("Pogrešna šifra države (mora biti SVN, CZE, HUN ili DEU)"));
        return;
    }
    ui::Window* statement = ui::windowByName(QStringLiteral("izjsvn"));
    // Without the statement window nothing more happens; the upper-cased code stays in the box.
    if (!statement) return;
    // Boxes t(0) to t(8) are emptied each time, so no text from an earlier statement carries over.
    for (int i = 0; i <= 8; ++i)
        if (QWidget* t = ui::find<QWidget>(statement, ui::indexedName(QStringLiteral("t"), i)))
            t->setProperty("text", QString());
    if (QWidget* l = ui::find<QWidget>(statement, QStringLiteral("Label1(9)")))
        l->setProperty("text", code == QLatin1String("SVN")   ? QStringLiteral("8070500001")
                               : code == QLatin1String("CZE") ? QStringLiteral("80203")
                                                              : QString());
    statement->showWindow();
    // Hidden without back(), so the row is neither checked nor saved here and the opener code is
    // not cleared.
    hideWindow();
}

// ---- keys ----

bool popis::onKeyPreview(QKeyEvent* e)
{
    // Escape with no modifier other than the keypad flag leaves the window, as the close button
    // does.
    if (e->key() == Qt::Key_Escape && !(e->modifiers() & ~Qt::KeypadModifier)) {
        back();
        return true;
    }
    QWidget* f = focusWidget();
    // With nothing focused, or for keys that are not typing, the key goes on to the control
    // unfiltered.
    if (!f || !isTyping(e)) return false;
    // The supplementary insurer is only chosen from the list.
    if (f == combo1_) return true;
    // The telephone boxes take only digits and Backspace; Enter and every other character are
    // swallowed.
    if (f == text4_[0] || f == text4_[1]) return !(isDigitKey(e) || e->key() == Qt::Key_Backspace);
    const ui::ControlName n = ui::splitName(f->objectName());
    // A focused Text1(i) is filtered only when it is the very box stored under i, not merely
    // another widget with that name.
    if (n.base == QLatin1String("Text1") && n.index && text1_.count(*n.index) && text1_.at(*n.index) == f)
        return filterTextKey(*n.index, e);
    return false;
}

bool popis::filterTextKey(int index, QKeyEvent* e)
{
    const bool enter = isEnter(e);
    const bool backspace = e->key() == Qt::Key_Backspace;
    // Boxes 5 to 7 take only digits, Backspace and Enter; box 24 also takes '-'.
    if (index == 5 || index == 6 || index == 7) {
        if (!(isDigitKey(e) || backspace || enter)) return true;
    } else if (index == 24) {
        if (!(isDigitKey(e) || e->text() == QLatin1String("-") || backspace || enter)) return true;
    }
    // Allowed keys other than Enter reach the box.
    if (!enter) return false;
    if (isMultiLine(index)) return false;  // a new line of the note
    // Box 46 swallows Enter without moving focus.
    if (index != 46) {
        // Enter moves on to the box with the next index that exists.
        auto next = text1_.upper_bound(index);
        if (next != text1_.end()) next->second->setFocus(Qt::TabFocusReason);
    }
    return true;
}

// ---- bindings of their own ----

void popis::bindShortDate(QLineEdit* box, const QString& column)
{
    connect(data1_, &ui::DataControl::valueChanged, this, [this, box, column](int field) {
        // showingDate_ keeps each direction's handler from reacting to the other's write, which
        // would otherwise bounce between box and field.
        if (showingDate_) return;
        const int i = data1_->fieldIndex(column);
        // Field -1 refreshes every bound box; any other index matters only when it is this column.
        if (i < 0 || (field != -1 && field != i)) return;
        const db::Value v = data1_->value(i);
        static const QRegularExpression iso(QStringLiteral(R"(^\d{4}-\d{2}-\d{2})"));
        QString text = v.toString();
        // Only ISO-shaped text that names a real day is shortened, yyyy-mm-dd showing as dd.mm.yy;
        // anything else shows as stored.
        if (v.isText() && iso.match(text).hasMatch() && v.toDate().isValid())
            text = fmt::formatDate(v.toDate(), u"dd.MM.yy");
        if (box->text() != text) {
            showingDate_ = true;
            box->setText(text);
            showingDate_ = false;
        }
    });
    connect(box, &QLineEdit::textChanged, this, [this, column](const QString& text) {
        if (showingDate_) return;
        const int i = data1_->fieldIndex(column);
        if (i < 0) return;
        showingDate_ = true;
        // The typed text goes to the field as it stands, not as a parsed date.
        data1_->setValue(i, db::Value(text));
        showingDate_ = false;
    });
}

void popis::limitLength(QPlainTextEdit* box, int maxLength)
{
    // A zero or negative length sets no limit.
    if (maxLength <= 0) return;
    connect(box, &QPlainTextEdit::textChanged, this, [box, maxLength] {
        const QString t = box->toPlainText();
        if (t.size() <= maxLength) return;
        // Overlong text, typed or pasted, is cut to maxLength with the caret at the end; the new
        // text fires textChanged again but then fits.
        box->setPlainText(t.left(maxLength));
        box->moveCursor(QTextCursor::End);
    });
}

// ---- options ----

void popis::printGeneralDataPage()
{
    // The page reads every column through boxText, so edits not yet saved are printed too.
    printGeneralData([this](const QString& column) { return boxText(column); });
}

void popis::exportToFiscalProgram()
{
    const FiscalCustomer customer{boxText(QStringLiteral("Prezime")), boxText(QStringLiteral("Ime")),
                                  boxText(QStringLiteral("OIB")),     boxText(QStringLiteral("Grad")),
                                  boxText(QStringLiteral("Posta")),   boxText(QStringLiteral("Ulica"))};
    const FiscalExportResult r = exportToFiscal(customer);
    if (!r.message.isEmpty())
        ui::msg(r.message, QString(), r.outcome == FiscalExport::NotInstalled ? ui::Icon::None : ui::Icon::Warning);
}

void popis::checkSupplementaryCardOnline()
{
    // The number goes to the clipboard for the user to paste into the insurer's
    // page; the page's address is a setting of the installation.
    ui::clipboard().setText(QString());
    ui::clipboard().setText(boxText(QStringLiteral("BrojIskDop")));
    const QString page = startup::localSetting(QString::fromLatin1(startup::settingkey::cardCheckPage));
    // With an empty setting no page opens; the number is on the clipboard either way.
    if (!page.isEmpty()) ui::launcher().openUrl(page);
}

}  // namespace patients
