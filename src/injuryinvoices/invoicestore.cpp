/*
 * Adds a new invoice inside core::addNumberedRow, which passes in the number for the invoice's
 * business year. The header is inserted with that number, then each item is inserted under the
 * header's new key, and then the header's Iznos is set from its items.
 */
#include "injuryinvoices/invoicestore.h"

#include "core/numbering/numbering.h"
#include "core/state/sharedstate.h"
#include "injuryinvoices/invoiceregister.h"

namespace injuryinvoices {

qint64 addInvoice(db::Database& pelko, const InvoiceKind& kind, const NewInvoice& invoice,
                  const std::vector<NewItem>& items)
{
    const QString headerTable = QString::fromLatin1(kind.headerTable);
    const QString itemTable = QString::fromLatin1(kind.itemTable);
    const core::NumberSequence sequence{.table = headerTable, .last = core::lastShortNumber};
    return core::addNumberedRow(pelko, sequence, invoice.year, [&](qint64 number) {
        pelko.exec(QStringLiteral("INSERT INTO %1 (Broj, Predbroj, IDPac, Datum, Pacijent, DatRodj, Dg, God, NoviSlog) "
                                  "VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?)")
                       .arg(headerTable),
                   {number, invoice.prefix, invoice.patientId, invoice.date, invoice.patientName, invoice.birthDate,
                    invoice.diagnosis, invoice.year, int(core::newRecordByte)});
        // The header's key is read before the item inserts, which would each replace the last
        // inserted row id.
        const qint64 id = pelko.lastInsertRowId();
        for (const NewItem& i : items)
            pelko.exec(
                QStringLiteral("INSERT INTO %1 (IDRac, Datum, Sifra, Cijena, Kol, PLM, Bod) VALUES (?, ?, ?, ?, ?, ?, ?)")
                    .arg(itemTable),
                {id, i.date, i.code, i.price, i.quantity, i.kind, i.points});
        // The total is summed in SQL from the stored rows, so it always matches the items. For
        // example, items 100 × 2 and 50 × 1 give 250. With no items, SQL's sum over no rows is
        // NULL.
        pelko.exec(QStringLiteral("UPDATE %1 SET Iznos = (SELECT sum(Cijena * Kol) FROM %2 WHERE IDRac = ?) WHERE ID = ?")
                       .arg(headerTable, itemTable),
                   {id, id});
        return id;
    }).id;
}

}  // namespace injuryinvoices
