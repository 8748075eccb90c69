// The personal-invoice panel of the invoice window: a new invoice for the
// convention patient of the current visit, its DTP items from the catalogue (or
// copied from the visit's slots), the deletion of an item, and the totals per kind
// that follow every change.
#include "core/state/sharedstate.h"
#include "invoices/invoicecolumns.h"
#include "invoices/invoiceregister.h"
#include "invoices/personalinvoice.h"
#include "invoices/protskuprac.h"
#include "platform/clock.h"
#include "platform/db/database.h"
#include "platform/db/error.h"
#include "platform/text/oldtext.h"
#include "platform/ui/datacontrol.h"
#include "platform/ui/datagrid.h"
#include "platform/ui/dialogs.h"
#include "platform/ui/linklabel.h"
#include "platform/ui/registry.h"

#include <QScopedValueRollback>
#include <QLineEdit>
#include <QPushButton>
#include <functional>

namespace invoices {

namespace {

const QString pelkoFile = QStringLiteral("Pelko.mdb");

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

// A control of the main window's current visit, as its text stands ("" when not there).
QString visitControl(const QString& name)
{
    ui::Window* main = ui::loadedWindow(QStringLiteral("prijem"));
    QWidget* c = main ? ui::find<QWidget>(main, name) : nullptr;
    return c ? c->property("text").toString() : QString();
}

}  // namespace

void protskuprac::wirePersonalPanel()
{
    // Each handler runs its action through guarded, so a db::Error ends that action with a warning
    // instead of leaving the slot. Command23 makes a new invoice. Command22 and a double click on
    // DBGrid4 both add the selected catalogue item with quantity 1. al21 deletes the current item.
    connect(Command23, &QPushButton::clicked, this, [this] { guarded([this] { createPersonalInvoice(); }); });
    connect(Command22, &QPushButton::clicked, this,
            [this] { guarded([this] { addPersonalInvoiceProcedure(1); }); });
    connect(DBGrid4, &ui::DataGrid::gridDoubleClicked, this,
            [this] { guarded([this] { addPersonalInvoiceProcedure(1); }); });
    connect(al21, &ui::LinkLabel::clicked, this, [this] { guarded([this] { deletePersonalItem(); }); });
}

void protskuprac::createPersonalInvoice()
{
    const QDate today = pclock::today();
    const std::optional<QDate> date = personalInvoiceDate(Text21->text(), today, true);
    if (!date) {
        ui::msg(QStringLiteral("Neispravno upisan Datum obračuna - mora biti u formatu dd.mm.gg (npr. 01.09.13)"));
        return;
    }
    // The visit is read from two controls of the main window, and only the first is trimmed. An
    // absent main window or control gives empty text, which then goes to the diagnosis check.
    const PersonalInvoiceVisit visit{visitControl(QStringLiteral("Label2(3)")).trimmed(),
                                     visitControl(QStringLiteral("Text6"))};
    if (!validPersonalDiagnosis(visit.diagnosis)) {
        ui::msg(QStringLiteral("Neispravno upisana dijagnoza na početnoj stranici. Molim ispravite!"));
        return;
    }
    // If Data1 is closed, the action stops without a message. Pending edits are saved only when
    // invoices exist, and a failed save stops the action.
    if (!Data1->isOpen())
        return;
    if (hasInvoices() && !Data1->updateRecord())
        return;
    const core::SharedState& s = core::state();
    if (const QString refusal = conventionRefusal(s.patientData); !refusal.isEmpty()) {
        ui::msg(refusal);
        return;
    }
    // The business year is today's, whatever the invoice's date: a December
    // invoice made in January continues the new year's sequence.
    const int year = 2000 + today.year() % 100;
    // addNumberedInvoice supplies the number, and the lambda turns it into the new row's columns
    // from the parsed date, the visit and the shared patient and practice data.
    const NewInvoice made = addNumberedInvoice(Data1->database(), year, [&](int number) {
        return personalInvoiceColumns(number, year, *date, visit, s.patientData, s.practiceData);
    });
    {
        // rebinding_ is held true through the refresh and the find, and it is restored when the
        // block ends, even on an exception. The change is then announced once by
        // currentInvoiceChanged. If the refresh fails, the grid is not laid out and no row is
        // sought, but the announcement still runs.
        QScopedValueRollback<bool> quiet(rebinding_, true);
        if (Data1->refresh()) {
            layoutInvoiceListGrid();
            Data1->findFirst(QStringLiteral("ID = ?"), {made.id});
        }
    }
    currentInvoiceChanged();

    if (ui::confirm(QStringLiteral("Želite li u račun iz posjete prepisati postupke?"),
                    QStringLiteral("Prepisivanje postupaka iz posjete"))) {
        QStringList missing;
        // The copied items are written together; the totals follow once, below.
        db::Transaction copying(Data5->database());
        // Sixteen slots: Lb1(i) holds a code and Lb1(i + 16) its quantity. For example, the code
        // in Lb1(3) takes its quantity from Lb1(19).
        for (int i = 0; i < 16; ++i) {
            const QString code = visitControl(QStringLiteral("Lb1(%1)").arg(i)).trimmed();
            if (code.isEmpty())
                continue;
            // A code the catalogue does not hold is never billed as the row that
            // happened to be current.
            if (!Data4->isOpen() || !Data4->findFirst(QStringLiteral("Sifra = ?"), {code})) {
                missing << code;
                continue;
            }
            const double quantity = oldtext::val(visitControl(QStringLiteral("Lb1(%1)").arg(i + 16)));
            // totals is false, so each item is written without recomputing. The first failed add
            // stops the remaining slots, but the items written before it are still committed
            // below.
            if (!addPersonalItem(quantity, *date, false))
                break;
        }
        copying.commit();
        if (!missing.isEmpty())
            ui::msg(QStringLiteral("Postupci kojih nema u DTP šifrarniku nisu prepisani: ") +
                    missing.join(QStringLiteral(", ")));
    }
    // Runs whether or not items were copied, so a new invoice always gets its totals stored.
    computePersonalInvoiceTotals();
}

bool protskuprac::addPersonalInvoiceProcedure(double quantity)
{
    if (!Data1->isOpen())
        return false;
    // With no invoices the patient text is empty, and the kind check decides from that.
    const QString patient = hasInvoices() ? textOf(Data1->value(inv::Pacijent)) : QString();
    if (invoiceKind(patient, 10, 5) != InvoiceKind::Personal) {
        ui::msg(QStringLiteral("Ne možete dodati DTP u račun koji nije osobni račun!"));
        return false;
    }
    // Pending item edits are saved before a new item is written. A closed or unsaveable item set
    // refuses the add.
    if (!Data5->isOpen() || !Data5->updateRecord())
        return false;
    const std::optional<QDate> date = personalInvoiceDate(Text21->text(), pclock::today(), false);
    if (!date) {
        ui::msg(QStringLiteral("Neispravno upisan Datum obračuna - mora biti u formatu dd.mm.gg (npr. 01.09.08)"));
        return false;
    }
    // The item comes from Data4's current row, which is the catalogue row selected in its grid.
    return addPersonalItem(quantity, *date);
}

bool protskuprac::addPersonalItem(double quantity, const QDate& date, bool totals)
{
    // The item needs a current catalogue row and an open item set. The code is taken from
    // catalogue column 1 and the price from column 5.
    if (!Data4->isOpen() || !Data4->hasRow() || !Data5->isOpen())
        return false;
    const QString code = textOf(Data4->value(1));
    if (code.isEmpty())
        return false;
    {
        // loadingItems_ stays true through every edit below and is restored on each early return.
        QScopedValueRollback<bool> quiet(loadingItems_, true);
        // An item with the same code and date is merged into the existing line. For example, a
        // line with Kol 2 plus an add of 1 becomes Kol 3 rather than a second line. The rowCount
        // check skips the search on an empty set.
        if (Data5->rowCount() > 0 && Data5->findFirst(QStringLiteral("Sifra = ? AND Datum = ?"), {code, date})) {
            Data5->setValue(oitem::Kol, Data5->value(oitem::Kol).toDouble() + quantity);
            if (!Data5->updateRecord())
                return false;
        } else {
            if (!Data5->addNew())
                return false;
            // A new line is tied to the current invoice, marked "P" with Tip 1, and then made
            // current with moveLast.
            Data5->setValue(oitem::IDRac, currentId());
            Data5->setValue(oitem::Datum, date);
            Data5->setValue(oitem::Sifra, code);
            Data5->setValue(oitem::Cijena, Data4->value(5).toDouble());
            Data5->setValue(oitem::Kol, quantity);
            Data5->setValue(oitem::OznakaStavke, QStringLiteral("P"));
            Data5->setValue(oitem::Tip, 1);
            if (!Data5->updateRecord())
                return false;
            Data5->moveLast();
        }
        layoutPersonalItemGrid();
    }
    // Callers that add several items pass false and recompute once afterwards.
    if (totals)
        computePersonalInvoiceTotals();
    return true;
}

void protskuprac::deletePersonalItem()
{
    // Pending edits are saved first. An empty set or empty code deletes nothing.
    if (!Data5->isOpen() || !Data5->updateRecord() || !Data5->hasRow())
        return;
    const QString code = textOf(Data5->value(oitem::Sifra));
    if (code.isEmpty())
        return;
    if (!confirmItemDeletion(Data1->value(inv::Ispis).toBool(), code, textOf(Data1->value(inv::Broj)),
                             textOf(Data1->value(inv::Pacijent))))
        return;
    {
        QScopedValueRollback<bool> quiet(loadingItems_, true);
        // If the delete or the refresh fails, the action returns before the totals are recomputed.
        if (!Data5->deleteCurrent() || !Data5->refresh())
            return;
        layoutPersonalItemGrid();
        // moveLast only runs when rows remain after the delete.
        if (Data5->rowCount() > 0)
            Data5->moveLast();
    }
    computePersonalInvoiceTotals();
}

void protskuprac::computePersonalInvoiceTotals(bool save)
{
    if (!Data1->isOpen() || !Data1->hasRow())
        return;
    // Only personal invoices carry these totals, and other kinds are left untouched.
    if (invoiceKind(textOf(Data1->value(inv::Pacijent)), 10, 4) != InvoiceKind::Personal)
        return;
    // The totals are read from the database for the current invoice id. Procedures go to
    // IznosUkupno and drugs to IznosGlavarina.
    const PersonalTotals t = personalInvoiceTotals(Data1->database(), currentId());
    Data1->setValue(inv::IznosUkupno, t.procedures);
    Data1->setValue(inv::IznosGlavarina, t.drugs);
    // With save false the values stay in the record buffer until the caller stores them.
    if (save)
        Data1->updateRecord();
}

}  // namespace invoices
