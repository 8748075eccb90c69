// The prosthetic editor of the invoice window: a new invoice from the current visit,
// its items from the price list, the element count, and the amounts that follow
// every change.
#include "core/state/sharedstate.h"
#include "invoices/invoicecolumns.h"
#include "invoices/invoiceregister.h"
#include "invoices/prostheticamounts.h"
#include "invoices/prostheticinvoice.h"
#include "invoices/protskuprac.h"
#include "platform/clock.h"
#include "platform/db/database.h"
#include "platform/db/error.h"
#include "platform/format.h"
#include "platform/ui/datacontrol.h"
#include "platform/ui/datagrid.h"
#include "platform/ui/dialogs.h"
#include "platform/ui/linklabel.h"
#include "platform/ui/registry.h"

#include <QScopedValueRollback>
#include <QCheckBox>
#include <QItemSelectionModel>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPushButton>
#include <functional>

namespace invoices {

namespace {

// The database file named in the failure messages.
const QString pelkoFile = QStringLiteral("Pelko.mdb");

// The same guard as the print handler uses: a db::Error becomes a warning and a message, and other
// exceptions pass through.
void guarded(const std::function<void()>& f)
{
    try {
        f();
    } catch (const db::Error& e) {
        qWarning("%s", e.what());
        ui::msg(databaseFailureText(pelkoFile, e), {}, ui::Icon::Warning);
    }
}

QString textOf(const db::Value& v) { return v.isNull() ? QString() : v.toString(); }
// A Null field counts as false.
bool yes(const db::Value& v) { return !v.isNull() && v.toBool(); }

// A control of the main window's current visit, as text ("" when not there).
QString visitText(const char* control)
{
    // A window that is not loaded, or a control that is not found in it, gives an empty string
    // instead of an error. The new invoice then simply gets an empty visit field.
    ui::Window* main = ui::loadedWindow(QStringLiteral("prijem"));
    QWidget* c = main ? ui::find<QWidget>(main, QLatin1String(control)) : nullptr;
    return c ? c->property("text").toString().trimmed() : QString();
}

// The match is exact and case-sensitive, so every caller trims the code first.
bool hasElementCount(const QString& code)
{
    return code == QLatin1String("DM613") || code == QLatin1String("DM614") || code == QLatin1String("DM615") ||
           code == QLatin1String("DM616");
}

constexpr int highestQuantity = 255;  // the quantity column holds one byte

}  // namespace

void protskuprac::wireProstheticEditor()
{
    // Each handler that touches the database runs inside guarded. The price-list link does not,
    // since it only changes flags on the grid.
    connect(Command3, &QPushButton::clicked, this, [this] { guarded([this] { createProstheticInvoice(); }); });
    connect(Command2, &QPushButton::clicked, this, [this] { guarded([this] { addProstheticItem(); }); });
    connect(DBGrid2, &ui::DataGrid::gridDoubleClicked, this, [this] { guarded([this] { addProstheticItem(); }); });
    connect(al3[1], &ui::LinkLabel::clicked, this, [this] { guarded([this] { deleteProstheticItem(); }); });
    connect(ActiveLink1, &ui::LinkLabel::clicked, this, [this] { openPriceListForEditing(); });
    connect(al1, &ui::LinkLabel::clicked, this, [this] { guarded([this] { newTechnicianPointValue(); }); });
    // connectAll passes the index of the clicked box, so insuranceBoxClicked can tell which Check1
    // box changed.
    Check1.connectAll(&QCheckBox::clicked, this,
                      [this](int index, bool) { guarded([this, index] { insuranceBoxClicked(index); }); });
    // Text6 follows BrElem of the current item, so moving between items or adding an item changes
    // its text.
    Data3->bind(Text6, QStringLiteral("BrElem"));
    Text6->installEventFilter(this);
    DBGrid2->installEventFilter(this);
    // Every text change, including the ones made by the binding, reaches elementCountChanged,
    // which decides whether the amounts follow.
    connect(Text6, &QLineEdit::textChanged, this, [this] { guarded([this] { elementCountChanged(); }); });
}

void protskuprac::createProstheticInvoice()
{
    // Pending edits of the current invoice are saved before a new row is added. A refused save
    // stops the creation.
    if (Data1->isOpen() && !Data1->updateRecord())
        return;
    const QDateTime now = pclock::now();
    const QDate today = now.date();
    const core::SharedState& s = core::state();
    const std::optional<QDate> birth = patientBirthDate(s.patientData, today);
    // Without a birth date no invoice is made.
    if (!birth) {
        ui::msg(QStringLiteral("Molim vratite se na početnu stranicu i kliknite na Opći podaci pacijenta te upišite "
                               "datum rođenja pacijenta!"));
        return;
    }
    QDate d = today;
    // OK takes the proposed date and Cancel keeps today. Either way the number below is drawn in
    // today's year, even when the proposed date is accepted.
    if (const std::optional<QDate> proposed = proposedInvoiceDate(today)) {
        const QString p = fmt::shortDate(*proposed), t = fmt::shortDate(today);
        if (ui::confirm(QStringLiteral("Želite li kreirati račun s datumom %1?\n\nAko kliknete OK račun će biti kreiran "
                                       "s datumom %1, ako kliknete Cancel, račun će biti formiran s datumom %2\n"
                                       "(Datum možete i naknadno promjeniti)")
                            .arg(p, t),
                        QStringLiteral("Datum kreiranja računa")))
            d = *proposed;
    }
    const VisitForInvoice visit{visitText("Label2(0)"), visitText("Label2(1)"), visitText("Label2(3)"),
                                visitText("Text6")};
    const ColumnValues columns = prostheticInvoiceColumns(visit, s.patientData, s.practiceData, *birth, d, now);
    // The callback receives the new number but ignores it, returning the same column values for
    // any number.
    const NewInvoice made =
        addNumberedInvoice(Data1->database(), today.year(), [&columns](int) { return columns; });
    {
        // rebinding_ stays true while the list is refreshed and the new row is found, and it is
        // restored when the block ends. currentInvoiceChanged then runs once, after this.
        QScopedValueRollback<bool> quiet(rebinding_, true);
        if (Data1->refresh()) {
            layoutInvoiceListGrid();
            Data1->findFirst(QStringLiteral("ID = ?"), {made.id});
        }
    }
    currentInvoiceChanged();
    setInvoiceFieldsLocked(3);
    Text1[3]->setFocus();
}

void protskuprac::addProstheticItem()
{
    if (!Data1->isOpen() || !Data1->hasRow())
        return;
    // Only a prosthetic invoice takes items. The group and personal kinds are refused, each with
    // its own message.
    switch (invoiceKind(textOf(Data1->value(inv::Pacijent)), 7, 5)) {
    case InvoiceKind::Group:
        ui::msg(QStringLiteral("Ne možete dodati protetski postupak u skupni račun!"));
        return;
    case InvoiceKind::Personal:
        ui::msg(QStringLiteral("Ne možete dodati protetski postupak u osobni račun!"));
        return;
    case InvoiceKind::Prosthetic:
        break;
    }
    // A printed invoice must be opened for changes before items can be added.
    if (!invoiceOpen()) {
        ui::msg(QStringLiteral("Za promjenu već isprintanog računa kliknite na Omogući promjenu podataka"));
        return;
    }
    // An empty price list, or none of its rows current: nothing to add.
    if (!Data2->isOpen() || !Data2->hasRow() || Data2->addingNew() || !Data2->updateRecord())
        return;
    const QString code = textOf(Data2->value(price::DTP)).trimmed();
    if (code.isEmpty())
        return;
    // A CijenaDL022 of exactly 1 in the price row sets the element count to "1" once the item is
    // saved.
    const bool additionalElement = Data2->value(price::CijenaDL022).toDouble() == 1.0;
    // A pending item edit is saved before the search, so findFirst sees the stored quantities.
    if (!Data3->updateRecord())
        return;
    const qint64 id = currentId();
    {
        QScopedValueRollback<bool> quiet(loadingItems_, true);
        // A code already on the invoice has its quantity raised by one, for example from 3 to 4,
        // instead of getting a second row. At 255 the add is refused. findFirst also makes that
        // item current, so Text6 then shows its count.
        if (Data3->rowCount() > 0 && Data3->findFirst(QStringLiteral("Sifra = ?"), {code})) {
            const qint64 quantity = Data3->value(pitem::Kol).toInt();
            if (quantity >= highestQuantity) {
                ui::msg(QStringLiteral("Količina postupka ne može biti veća od 255!"));
                return;
            }
            Data3->setValue(pitem::Kol, quantity + 1);
        } else {
            // A new item gets the invoice's ID, the code and a quantity of 1.
            if (!Data3->addNew())
                return;
            Data3->setValue(pitem::IDRac, id);
            Data3->setValue(pitem::Sifra, code);
            Data3->setValue(pitem::Kol, 1);
        }
        // A refused save returns without recomputing, and loadingItems_ is still restored.
        if (!Data3->updateRecord())
            return;
        layoutProstheticItemGrid();
        if (additionalElement)
            Text6->setText(QStringLiteral("1"));
    }
    computeAmounts();
}

void protskuprac::elementCountChanged()
{
    // Typed counts recompute at once; a count that comes with another item does so
    // only on an invoice open for changes, so that looking at a printed invoice
    // never changes what was billed.
    if (loadingItems_ || !Data1->isOpen() || !Data1->hasRow())
        return;
    // isModified is set by typing and cleared by setText. A count put in by the binding therefore
    // recomputes only when the invoice is open for changes.
    if (Text6->isModified() || invoiceOpen())
        computeAmounts();
}

bool protskuprac::filterElementKey(QKeyEvent* e)
{
    const QString text = e->text();
    const bool backspace = e->key() == Qt::Key_Backspace;
    // Only keys that produce a printable character, plus Backspace, are checked. Every other key
    // passes on to the box.
    if (!backspace && (text.isEmpty() || !text.at(0).isPrint()))
        return false;  // moving keys, Tab, Enter and Esc are not typing
    const QString code = Data3->isOpen() && Data3->hasRow() ? textOf(Data3->value(pitem::Sifra)).trimmed() : QString();
    // On an item whose code takes no count, the typed key is refused and swallowed. An empty code,
    // when there is no item, is refused the same way.
    if (!hasElementCount(code)) {
        ui::msg(QStringLiteral("Broj elemenata se upisuje samo za postupak 93081 (DM615 ili DM616) ili 93080 (DM613 "
                               "ili DM614)!"));
        return true;
    }
    if (backspace)
        return false;
    // Only a single digit passes. For example, '5' on DM615 reaches the box, while 'a' is
    // swallowed.
    return !(text.size() == 1 && text.at(0) >= u'0' && text.at(0) <= u'9');
}

// Returns false when there is no row, when the invoice is not prosthetic, when a price is missing
// (with a message), or for any other result that is not computed. Otherwise it writes all six
// amounts and returns whether the row was saved.
bool protskuprac::computeAmounts()
{
    if (!Data1->isOpen() || !Data1->hasRow())
        return false;
    ProstheticInvoiceFlags f;
    f.patientText = textOf(Data1->value(inv::Pacijent));
    if (invoiceKind(f.patientText, 10, 4) != InvoiceKind::Prosthetic)
        return false;
    {
        // loadingItems_ stays true while the item and price grids are saved, so text changes from
        // these saves cannot call back into computeAmounts.
        QScopedValueRollback<bool> quiet(loadingItems_, true);
        if (Data3->isOpen())
            Data3->updateRecord();  // a count just typed; a refusal was told already
        if (Data2->isOpen())
            Data2->updateRecord();  // a price just typed into the list
    }
    f.exempt = yes(Data1->value(inv::OslSudj));
    f.over65 = yes(Data1->value(inv::ViseOd65));
    f.supplementary = yes(Data1->value(inv::Dopunsko));
    f.category = textOf(Data1->value(inv::Kat));
    f.indicator = textOf(Data1->value(inv::IndikatorKonvencije));

    // The element count goes in as the raw text of Text6, which the computation receives unparsed.
    const AmountResult result =
        invoices::computeProstheticAmounts(Data1->database(), currentId(), f, Text6->text());
    if (result.kind == AmountResult::Kind::MissingPrice) {
        ui::msg(missingPriceMessage(result.missingCode));
        return false;
    }
    if (result.kind != AmountResult::Kind::Computed)
        return false;
    const ProstheticAmounts& a = result.amounts;
    // All six amounts are set first and then stored with one save of the row.
    Data1->setValue(inv::IznosUkupno, a.total);
    Data1->setValue(inv::IznosTehnicar, a.technician);
    Data1->setValue(inv::IznosGlavarina, a.capitation);
    Data1->setValue(inv::Sudjelovanje, a.participation);
    Data1->setValue(inv::IznosDopunsko, a.supplementary);
    Data1->setValue(inv::IznosOsnovno, a.basic);
    return Data1->updateRecord();
}

void protskuprac::deleteProstheticItem()
{
    // A pending item edit is saved first. With no items, or no current item, nothing is deleted.
    if (!Data3->isOpen() || !Data3->updateRecord() || Data3->rowCount() == 0 || !Data3->hasRow())
        return;
    if (!confirmItemDeletion(yes(Data1->value(inv::Ispis)), textOf(Data3->value(pitem::Sifra)),
                             textOf(Data1->value(inv::Broj)), textOf(Data1->value(inv::Pacijent))))
        return;
    {
        QScopedValueRollback<bool> quiet(loadingItems_, true);
        // If the delete or the refresh fails, the method returns without recomputing. Afterwards
        // the last item becomes current, so Text6 shows an existing item.
        if (!Data3->deleteCurrent() || !Data3->refresh())
            return;
        layoutProstheticItemGrid();
        if (Data3->rowCount() > 0)
            Data3->moveLast();
    }
    computeAmounts();
}

void protskuprac::openPriceListForEditing()
{
    // The grid allows new rows and edits from here on. Deleting a row goes through priceListKey
    // and deletePriceRow.
    DBGrid2->setAllowAddNew(true);
    priceRowsDeletable_ = true;
    DBGrid2->setAllowUpdate(true);
}

bool protskuprac::deletePriceRow()
{
    // Deletion is refused until the list is opened for editing, and for a row that is still being
    // added.
    if (!priceRowsDeletable_ || !Data2->isOpen() || !Data2->hasRow() || Data2->addingNew())
        return false;
    return Data2->deleteCurrent();
}

bool protskuprac::priceListKey(QKeyEvent* e)
{
    // Ctrl+Delete, or Delete with the whole row selected, deletes the price row.
    if (!priceRowsDeletable_ || e->key() != Qt::Key_Delete)
        return false;
    const QModelIndex current = DBGrid2->currentIndex();
    const bool wholeRow = current.isValid() && DBGrid2->selectionModel() &&
                          DBGrid2->selectionModel()->isRowSelected(current.row(), QModelIndex());
    // A plain Delete with only a cell selected returns false, so the grid handles it as an
    // ordinary key. Returning true consumes the key.
    if (!(e->modifiers() & Qt::ControlModifier) && !wholeRow)
        return false;
    guarded([this] { deletePriceRow(); });
    return true;
}

void protskuprac::insuranceBoxClicked(int index)
{
    // With no items there is nothing to recompute, so the click only changes the box.
    if (!Data3->isOpen() || Data3->rowCount() == 0)
        return;
    // Checking Check1[1] clears Dopunsko and checking Check1[2] clears OslSudj, so one click never
    // leaves both of these fields set.
    if (index == 1 && Check1[1]->isChecked())
        Data1->setValue(inv::Dopunsko, 0);
    if (index == 2 && Check1[2]->isChecked())
        Data1->setValue(inv::OslSudj, 0);
    computeAmounts();
}

void protskuprac::newTechnicianPointValue()
{
    if (!Data1->isOpen() || !Data1->hasRow())
        return;
    if (invoiceKind(textOf(Data1->value(inv::Pacijent)), 10, 4) != InvoiceKind::Prosthetic) {
        ui::msg(QStringLiteral("Nova vrijednost boda upisuje se samo u protetski račun!"));
        return;
    }
    const std::optional<double> value = askPointValue(PointValueOf::Technician);
    if (!value)
        return;
    // Both old values are kept so that a failed computation can put them back.
    const db::Value before = Data1->value(inv::VrBodaTehn);
    const db::Value basicBefore = Data1->value(inv::IznosOsnovno);
    Data1->setValue(inv::VrBodaTehn, *value);
    Data1->setValue(inv::IznosOsnovno, 0.0);
    if (!computeAmounts()) {
        // Nothing computed (an item without price): the invoice stays as it was.
        Data1->setValue(inv::VrBodaTehn, before);
        Data1->setValue(inv::IznosOsnovno, basicBefore);
        return;
    }
    // On success the invoice's fields are locked with 3, and a reminder to reprint is shown.
    setInvoiceFieldsLocked(3);
    ui::msg(QStringLiteral("Ne zaboravite ponovno isprintati ovaj promijenjeni račun!"));
}

}  // namespace invoices
