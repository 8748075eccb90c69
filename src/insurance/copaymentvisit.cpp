/*
 * Reads the co-payment fields of the reception window's current visit, and writes a supplementary
 * card number back into one visit row. When the window stands on that row, the write goes through
 * the window. Otherwise it goes straight to Pelko.mdb.
 */
#include "insurance/copaymentvisit.h"

#include "platform/db/database.h"
#include "platform/ui/registry.h"
#include "reception/prijem.h"

namespace insurance {

CoPaymentVisit currentCoPaymentVisit()
{
    CoPaymentVisit v;
    auto* main = ui::loadedWindow<reception::prijem>();
    // If the window is not loaded, not open or on no row, the default object comes back: empty
    // texts, no procedure codes and visitBr 0.
    if (!main || !main->data()->isOpen() || !main->data()->hasRow()) return v;
    ui::DataControl* d = main->data();
    // A null field becomes an empty string, so callers never see a null as text.
    auto text = [d](const QString& field) {
        const db::Value value = d->value(field);
        return value.isNull() ? QString() : value.toString();
    };
    v.patientId = text(QStringLiteral("ID")).trimmed();
    v.surname = text(QStringLiteral("Prezime"));
    v.firstName = text(QStringLiteral("Ime"));
    v.date = text(QStringLiteral("Datum"));
    // There are always sixteen entries, one per slot 0 to 15, and a slot with a null field is an
    // empty string.
    for (int k = 0; k < 16; ++k) v.procedureCodes << text(reception::prijem::codeField(k));
    v.visitBr = main->currentBr();
    return v;
}

void writeVisitSupplementaryCard(qint64 visitBr, const QString& card)
{
    // Zero or a negative number names no row, so nothing is written.
    if (visitBr <= 0) return;
    auto* main = ui::loadedWindow<reception::prijem>();
    // The write goes through the window's data control only when the window stands on that same
    // row. Any other row, or no loaded window, falls through to the direct UPDATE.
    if (main && main->data()->isOpen() && main->data()->hasRow() && main->currentBr() == visitBr) {
        main->data()->setValue(QStringLiteral("Dopunsko"), card);
        main->data()->updateRecord();
        return;
    }
    db::Database pelko(QStringLiteral("Pelko.mdb"));
    pelko.exec(QStringLiteral("UPDATE Pelko SET Dopunsko = ? WHERE Br = ?"), {card, visitBr});
}

}  // namespace insurance
