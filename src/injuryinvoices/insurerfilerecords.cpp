/*
 * Builds an insurer file's records and letter lines from what printing stored. The header rows of
 * the business year are indexed by invoice number. Each typed number is then taken in order and
 * skipped unless its field 15 is filled. For each invoice taken, its header positions are
 * appended, followed by the positions of each of its item rows. A ':' or a line break in any
 * position stops the selection with a refusal, leaving records and written partly filled, so the
 * caller must check refusal first.
 */
#include "injuryinvoices/insurerfilerecords.h"

#include "injuryinvoices/insurerfileentries.h"
#include "injuryinvoices/invoiceregister.h"

#include <QHash>
#include <algorithm>

namespace injuryinvoices {

namespace {

// Header fields 12 to 52 inclusive give 41 positions. Items start at field 8 and end at 18 for
// work-injury invoices (11 positions) or at 19 for personal ones (12 positions).
constexpr int headerFirst = 12, headerLast = 52;
constexpr int itemFirst = 8;

// The positions of one record as stored; a Null position is empty.
QStringList positions(const std::vector<db::Value>& row, int first, int last)
{
    QStringList out;
    // A row shorter than the range yields empty positions past its end.
    for (int f = first; f <= last; ++f) out << (size_t(f) < row.size() ? row[size_t(f)].toString() : QString());
    return out;
}

// The first position that would break the record apart, 1-based; 0 when none.
int brokenPosition(const QStringList& fields)
{
    // The result is the position within the slice, not the field. A ':' in the first header
    // position gives 1, which is field 12.
    for (int i = 0; i < fields.size(); ++i)
        if (fields[i].contains(QLatin1Char(':')) || fields[i].contains(QLatin1Char('\r')) ||
            fields[i].contains(QLatin1Char('\n')))
            return i + 1;
    return 0;
}

// A text with a decimal point as the record stores amounts; 0 when it is none.
double storedAmount(const db::Value& v)
{
    // Capitation is stored as text such as "0.00", so text is parsed after trimming. Unparseable
    // text counts as 0.
    if (v.isNumber()) return v.toDouble();
    bool ok = false;
    const double d = v.toString().trimmed().toDouble(&ok);
    return ok ? d : 0;
}

}  // namespace

const InsurerFileKind& workInjuryFileKind()
{
    static const InsurerFileKind k{"OZZRacuni", "OZZRacuni2", "ID", "Arhiva/ZZR/", false, "PopratniZZR"};
    return k;
}

const InsurerFileKind& personalFileKind()
{
    static const InsurerFileKind k{"OsobniRacuni", "OsobniRacuni2", "IdSloga", "Arhiva/HZZO/", true, "PopratniOsobni"};
    return k;
}

InsurerFileSelection selectInsurerFileInvoices(db::Database& pelko, const InsurerFileKind& kind, int businessYear,
                                               const QStringList& entries)
{
    InsurerFileSelection out;
    std::vector<int> repeated;
    const std::vector<int> numbers = invoiceNumbers(entries, &repeated);

    // The year's invoices by number; of two with one number the first in the
    // register's order counts.
    QHash<int, std::vector<db::Value>> byNumber;
    // The rows come ordered by Broj and then ID, and only the first row per number is kept. Of
    // duplicate numbers, the lowest ID wins.
    for (auto& row : pelko.rows(QStringLiteral("SELECT * FROM %1 WHERE God = ? ORDER BY Broj, ID").arg(QLatin1String(kind.headerTable)),
                                {businessYear})) {
        const int n = row[header::Number].toInt();
        if (!byNumber.contains(n)) byNumber.insert(n, std::move(row));
    }
    const int itemLast = kind.personal ? 19 : 18;
    // The statement is prepared once and then reset and rebound for each invoice.
    db::Statement items = pelko.prepare(QStringLiteral("SELECT * FROM %1 WHERE IDRac = ? ORDER BY %2")
                                            .arg(QLatin1String(kind.itemTable), QLatin1String(kind.itemKey)));
    QHash<int, bool> written;
    for (int n : numbers) {
        const auto it = byNumber.constFind(n);
        if (it == byNumber.constEnd()) continue;
        const std::vector<db::Value>& h = *it;
        const db::Value printedNumber = h[15];
        // A Null or empty printed number means printing never stored a record, so the invoice is
        // passed over.
        if (printedNumber.isNull() || printedNumber.toString().isEmpty()) continue;

        QStringList head = positions(h, headerFirst, headerLast);
        const QString number = printedNumber.toString();
        if (const int p = brokenPosition(head)) {
            out.refusal = QStringLiteral("Račun %1: polje %2 zaglavlja sadrži znak \":\" ili prijelom retka. "
                                         "Molim ispravite podatke i ponovno ispišite račun - datoteka nije napravljena.")
                              .arg(number)
                              .arg(p);
            return out;
        }
        // The five empty positions make a personal header record 41 + 5 = 46 positions long.
        if (kind.personal) head << QString() << QString() << QString() << QString() << QString();
        out.records.push_back(head);
        items.reset();
        items.bindAll({h[header::Id]});
        int itemNumber = 0;
        while (items.step()) {
            ++itemNumber;
            std::vector<db::Value> row;
            for (int c = 0; c < items.columnCount(); ++c) row.push_back(items.column(c));
            const QStringList fields = positions(row, itemFirst, itemLast);
            if (const int p = brokenPosition(fields)) {
                out.refusal = QStringLiteral("Račun %1: polje %2 stavke %3 sadrži znak \":\" ili prijelom retka. "
                                             "Molim ispravite podatke i ponovno ispišite račun - datoteka nije napravljena.")
                                  .arg(number)
                                  .arg(p)
                                  .arg(itemNumber);
                return out;
            }
            out.records.push_back(fields);
        }

        InsurerFileEntry e;
        e.number = number;
        // Fields 38 and 37 hold header positions 27 and 26, the first name and the surname that
        // fillInsurerRecord stored.
        e.patient = h[38].toString() + QLatin1Char(' ') + h[37].toString();
        e.invoiceAmount = h[header::Total].toDouble();
        e.insurerAmount = e.invoiceAmount;
        // The capitation of a personal invoice after an accident is not asked of the
        // insurer; the printed invoice says the same.
        if (kind.personal) {
            // Field 47 is header position 36, the capitation. A total of 100.00 with a capitation
            // of 30.00 asks 70.00 of the insurer.
            const double capitation = storedAmount(h[47]);
            if (capitation > 0) e.insurerAmount = e.invoiceAmount - capitation;
        }
        out.written.push_back(e);
        written.insert(n, true);
    }
    // A number repeated in the entries but never written, whether unknown or unprinted, is not
    // reported.
    for (int n : repeated)
        if (written.contains(n)) out.repeated.push_back(n);
    std::sort(out.repeated.begin(), out.repeated.end());
    return out;
}

}  // namespace injuryinvoices
