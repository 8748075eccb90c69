// The invoice and its items in the old prosthetic register: a new invoice for the
// current visit's patient, works taken from the price list, the point values, the
// three insurance boxes and the amounts that follow every change.
#include "core/state/sharedstate.h"
#include "oldprosthetic/amounts.h"
#include "oldprosthetic/oldinvoices.h"
#include "oldprosthetic/protrac.h"
#include "platform/clock.h"
#include "platform/db/database.h"
#include "platform/format.h"
#include "platform/ui/datacontrol.h"
#include "platform/ui/datagrid.h"
#include "platform/ui/dialogs.h"
#include "platform/ui/registry.h"

#include <QCheckBox>
#include <QItemSelectionModel>
#include <QKeyEvent>
#include <QLineEdit>

namespace oldprosthetic {

namespace {

// A null value reads as an empty string, so the callers' trimming and empty checks need no
// separate null test.
QString textOf(const db::Value& v) { return v.isNull() ? QString() : v.toString(); }
// A null value counts as false, the same as a stored false.
bool yes(const db::Value& v) { return !v.isNull() && v.toBool(); }

// A control of the main window's current visit, as text ("" when not there).
QString visitText(const char* control)
{
    // Returns an empty string when the "prijem" window is not loaded or has no control of that
    // name. The control's "text" property is read, so any widget kind that exposes one works.
    ui::Window* main = ui::loadedWindow(QStringLiteral("prijem"));
    QWidget* c = main ? ui::find<QWidget>(main, QLatin1String(control)) : nullptr;
    return c ? c->property("text").toString().trimmed() : QString();
}

const QString noInvoiceText = QStringLiteral("Molim najprije kreirajte račun!");
const QString tooManyText = QStringLiteral("Količina postupka ne može biti veća od 255!");

}  // namespace

// Saves any pending edit, requires the patient's birth date, then adds an invoice for the current
// year. The invoice is built from four controls of the current visit and the shared patient and
// practice data.
void protrac::createInvoice()
{
    // If the pending edit cannot be saved, no invoice is made.
    if (!savePendingEdit())
        return;
    const QDate today = pclock::today();
    const core::SharedState& s = core::state();
    // No usable birth date makes patientBirthDate return nothing, and the user is sent back to
    // enter it.
    const std::optional<QDate> birth = invoices::patientBirthDate(s.patientData, today);
    if (!birth) {
        ui::msg(QStringLiteral("Molim vratite se na početnu stranicu i kliknite na Opći podaci pacijenta te upišite "
                               "datum rođenja pacijenta!"));
        return;
    }
    const invoices::VisitForInvoice visit{visitText("Label2(0)"), visitText("Label2(1)"), visitText("Label2(3)"),
                                          visitText("Text6")};
    const invoices::NewInvoice made =
        addInvoice(Data1->database(), today.year(),
                   newInvoiceColumns(visit, s.patientData, s.practiceData, *birth, today));
    // Reloading the register filtered to the new ID makes the new invoice the current row, which
    // every later currentId() call depends on.
    reloadRegister(QStringLiteral("ID = ?"), {made.id});
    setInvoiceEditable(3);
    // The cursor lands in the box that printing reads as the approval number.
    Text1[3]->setFocus();
}

// Adding a work whose code is already on the invoice raises that item's quantity instead of adding
// a second row. For example, 254 becomes 255, and at 255 (highestQuantity) the add is refused with
// tooManyText.
void protrac::addItem()
{
    if (!hasInvoice()) {
        ui::msg(noInvoiceText);
        return;
    }
    if (!invoiceEditable()) {
        ui::msg(QStringLiteral("Za promjenu već isprintanog računa kliknite na Omogući promjenu podataka"));
        return;
    }
    // An empty price list, or a new price row not written yet: nothing to add.
    if (!Data2->isOpen() || !Data2->hasRow() || Data2->addingNew() || !Data2->updateRecord())
        return;
    const QString code = textOf(Data2->value(pricecol::Sifra)).trimmed();
    // The item table's pending edit is saved first so that findFirst searches stored rows.
    if (code.isEmpty() || !Data3->updateRecord())
        return;
    if (Data3->rowCount() > 0 && Data3->findFirst(QStringLiteral("Sifra = ?"), {code})) {
        const qint64 quantity = Data3->value(itemcol::Kol).toInt();
        if (quantity >= highestQuantity) {
            ui::msg(tooManyText);
            return;
        }
        Data3->setValue(itemcol::Kol, quantity + 1);
    } else {
        // A new item is tied to the current invoice through IDRac and starts at quantity 1.
        if (!Data3->addNew())
            return;
        Data3->setValue(itemcol::IDRac, currentId());
        Data3->setValue(itemcol::Sifra, code);
        Data3->setValue(itemcol::Kol, 1);
    }
    if (!Data3->updateRecord())
        return;
    // After the item is stored, the grid is laid out again and the header amounts are recomputed,
    // so the totals follow every add.
    layoutInvoiceItemGrid();
    computeOldProstheticAmounts();
}

// Deletion needs the user's confirmation, which is given the printed flag, the item code, the
// invoice number and the patient. After the row is deleted the items are refreshed, the cursor
// goes to the last remaining item, and the amounts are recomputed.
void protrac::deleteItem()
{
    if (!hasInvoice()) {
        ui::msg(noInvoiceText);
        return;
    }
    if (!Data3->isOpen() || !Data3->updateRecord() || Data3->rowCount() == 0 || !Data3->hasRow())
        return;
    if (!invoices::confirmItemDeletion(yes(Data1->value(col::Ispis)), textOf(Data3->value(itemcol::Sifra)),
                                       textOf(Data1->value(col::Broj)), textOf(Data1->value(col::Pacijent))))
        return;
    if (!Data3->deleteCurrent() || !Data3->refresh())
        return;
    layoutInvoiceItemGrid();
    // moveLast runs only when an item is left, since an empty item list has no last row.
    if (Data3->rowCount() > 0)
        Data3->moveLast();
    computeOldProstheticAmounts();
}

// Cancelling either point-value prompt leaves the invoice untouched, because nothing is written
// until both values are given.
void protrac::newPointValues()
{
    if (!hasInvoice()) {
        ui::msg(noInvoiceText);
        return;
    }
    const std::optional<double> doctorValue = invoices::askPointValue(invoices::PointValueOf::Doctor);
    if (!doctorValue)
        return;
    const std::optional<double> technicianValue = invoices::askPointValue(invoices::PointValueOf::Technician);
    if (!technicianValue)
        return;
    // The old values are kept so they can be put back if the recomputation refuses.
    const db::Value doctorBefore = Data1->value(col::VrBodaDr);
    const db::Value technicianBefore = Data1->value(col::VrBodaTehn);
    Data1->setValue(col::VrBodaDr, *doctorValue);
    Data1->setValue(col::VrBodaTehn, *technicianValue);
    if (!computeOldProstheticAmounts()) {
        // Nothing computed (a work without a price): the invoice stays as it was.
        Data1->setValue(col::VrBodaDr, doctorBefore);
        Data1->setValue(col::VrBodaTehn, technicianBefore);
        return;
    }
    setInvoiceEditable(3);
    ui::msg(QStringLiteral("Ne zaboravite ponovno isprintati ovaj promijenjeni račun!"));
}

// For index 1 and index 2 a newly ticked box clears the other box's column (Dopunsko or OslSudj),
// so the two never stay set together. Index 0 only triggers the recomputation.
void protrac::insuranceBoxReleased(int index)
{
    if (!hasInvoice()) {
        // Nothing to tick: the box goes back.
        Data1->cancelChanges();
        ui::msg(noInvoiceText);
        return;
    }
    // Without items there is nothing to recompute, so the box change is left as it is.
    if (!Data3->isOpen() || Data3->rowCount() == 0)
        return;
    if (index == 1 && Check1[1]->isChecked())
        Data1->setValue(col::Dopunsko, 0);
    if (index == 2 && Check1[2]->isChecked())
        Data1->setValue(col::OslSudj, 0);
    computeOldProstheticAmounts();
}

// Saves pending item and price edits and parses both point values from the boxes. It then gathers
// every item of the invoice in ID order, each with the first price row of its code. The six header
// amounts are written and saved only when the calculation does not refuse. Returns false on any
// failure, leaving the stored amounts unchanged.
bool protrac::computeOldProstheticAmounts()
{
    if (!hasInvoice())
        return false;
    if (Data3->isOpen() && !Data3->updateRecord())
        return false;
    if (Data2->isOpen() && !Data2->updateRecord())
        return false;
    OldProstheticInput in;
    // An unreadable number yields no value, which stops the computation with a message.
    const std::optional<double> doctor = fmt::parseNumber(Text1[4]->text().trimmed());
    if (!doctor) {
        ui::msg(QStringLiteral("Neispravno upisana vrijednost boda za dr."));
        return false;
    }
    const std::optional<double> technician = fmt::parseNumber(Text1[5]->text().trimmed());
    if (!technician) {
        ui::msg(QStringLiteral("Neispravno upisana vrijednost boda za tehn."));
        return false;
    }
    in.doctorPointValue = *doctor;
    in.technicianPointValue = *technician;
    in.exempt = Check1[1]->isChecked();
    in.over65 = Check1[0]->isChecked();
    in.supplementary = Check1[2]->isChecked();
    in.exemptionCode = Text1[19]->text();
    in.conventionIndicator = Text1[11]->text();

    db::Database& pelko = Data1->database();
    db::StatementCache& cache = Data1->statements();
    for (const auto& r : pelko.rows(QStringLiteral("SELECT Sifra, Kol FROM ProtRacuni2 WHERE IDRac = ? ORDER BY ID"),
                                    {currentId()})) {
        OldProstheticItem item;
        item.code = textOf(r[0]);
        item.quantity = int(r[1].toInt());
        // One cached statement serves every item. Resetting it before binding and again after
        // stepping keeps each lookup independent of the previous one.
        db::Statement& price = cache.get(QStringLiteral(
            "SELECT BodDr, BodTehn, Materijal FROM ProtRad WHERE Sifra = ? ORDER BY ID LIMIT 1"));
        price.reset();
        price.bindAll({item.code});
        // A code with no price row keeps the item's default prices, and the calculation decides
        // whether to refuse.
        if (price.step())
            item.prices = WorkPrices{price.column(0).toDouble(), price.column(1).toDouble(),
                                     price.column(2).toDouble()};
        price.reset();
        in.items.push_back(item);
    }
    const OldProstheticResult result = oldprosthetic::computeOldProstheticAmounts(in);
    // A non-empty refusal text stops the computation before any header column is written.
    if (!result.refusal.isEmpty()) {
        ui::msg(result.refusal);
        return false;
    }
    const OldProstheticAmounts& a = result.amounts;
    Data1->setValue(col::IznosUkupno, a.total);
    Data1->setValue(col::IznosTehnicar, a.technician);
    Data1->setValue(col::IznosDopunsko, a.supplementary);
    Data1->setValue(col::IznosOsnovno, a.basic);
    Data1->setValue(col::Sudjelovanje, a.coPayment);
    Data1->setValue(col::IznosGlavarina, a.capitation);
    // The result is whether the header row was saved.
    return Data1->updateRecord();
}

// A change to the code or the quantity marks the record as outdated. A quantity outside 0 to
// highestQuantity, for example 300, is reported and the edit is cancelled. An empty quantity is
// let through.
void protrac::itemValueChanged(int field)
{
    if (field == itemcol::Sifra || field == itemcol::Kol)
        recordOutdated();
    if (field != itemcol::Kol || !Data3->hasRow())
        return;
    const db::Value v = Data3->value(itemcol::Kol);
    if (v.isNull())
        return;
    const double q = v.toDouble();
    if (q >= 0 && q <= highestQuantity)
        return;
    ui::msg(tooManyText);
    Data3->cancelChanges();
}

// Lets the price grid edit and add rows and turns on the row deletion handled in priceListKey.
void protrac::openPriceListForEditing()
{
    DBGrid2->setAllowUpdate(true);
    DBGrid2->setAllowAddNew(true);
    priceRowsDeletable_ = true;
}

// Returns true when the key was taken. Once the modifier or row-selection condition holds, Delete
// is taken even if no row is deleted, for example while a new price row is being added.
bool protrac::priceListKey(QKeyEvent* e)
{
    // Ctrl+Delete, or Delete with the whole row selected, deletes the price row.
    if (!priceRowsDeletable_ || e->key() != Qt::Key_Delete)
        return false;
    const QModelIndex current = DBGrid2->currentIndex();
    const bool wholeRow = current.isValid() && DBGrid2->selectionModel() &&
                          DBGrid2->selectionModel()->isRowSelected(current.row(), QModelIndex());
    if (!(e->modifiers() & Qt::ControlModifier) && !wholeRow)
        return false;
    // A price row that is still being added is not deleted.
    if (Data2->isOpen() && Data2->hasRow() && !Data2->addingNew())
        Data2->deleteCurrent();
    return true;
}

}  // namespace oldprosthetic
