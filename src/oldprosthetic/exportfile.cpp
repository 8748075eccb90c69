/*
 * Builds the insurer file's records and the covering letter's rows from invoices listed by number.
 * Each box's number is looked up as the first invoice of that number and business year. An invoice
 * found again is noted as repeated, and one without a stored insurer record is noted as not
 * printed. Header and item records are copied from stored columns, and every column is checked for
 * field-breaking characters before that invoice's records are kept. The first such value stops the
 * export with a refusal. A single read transaction, opened only when none is open, gives all the
 * reads one view.
 */
#include "oldprosthetic/exportfile.h"

#include "oldprosthetic/oldinvoices.h"

#include <QRegularExpression>
#include <QSet>
#include <cmath>
#include <optional>
#include <sqlite3.h>

namespace oldprosthetic {

namespace {

QString textOf(const db::Value& v) { return v.isNull() ? QString() : v.toString(); }

// The column's stored value as a field: Null and empty give the empty field.
QString field(const std::vector<db::Value>& row, int column)
{
    // A column past the row's end also gives the empty field.
    return column < int(row.size()) ? textOf(row[size_t(column)]) : QString();
}

bool breaksFields(const QString& text)
{
    return text.contains(u':') || text.contains(u'\r') || text.contains(u'\n');
}

}  // namespace

OldExport collectOldExport(db::Database& pelko, const QStringList& boxes, int businessYear)
{
    static const QRegularExpression number(QStringLiteral("\\A\\s*([0-9]{1,9})\\s*\\z"));
    OldExport out;
    QSet<qint64> taken;
    // One view of the data for the whole export, and each statement prepared once.
    std::optional<db::Transaction> reading;
    // A transaction is opened only when none is open. Inside a caller's transaction the reads
    // already share its view, and SQLite refuses a nested BEGIN.
    if (sqlite3_get_autocommit(pelko.handle()))
        reading.emplace(pelko, db::Transaction::Kind::Deferred);
    db::Statement invoice(pelko,
                          QStringLiteral("SELECT * FROM ProtRacuni WHERE Broj = ? AND God = ? ORDER BY ID LIMIT 1"));
    db::Statement itemsOf(pelko, QStringLiteral("SELECT * FROM ProtRacuni2 WHERE IDRac = ? ORDER BY ID"));
    for (const QString& box : boxes) {
        const QRegularExpressionMatch m = number.match(box);
        // Texts that are not a whole number of one to nine digits, with blanks around allowed, are
        // passed over.
        if (!m.hasMatch())
            continue;
        const qint64 n = m.captured(1).toLongLong();
        invoice.reset();
        invoice.bindAll({n, businessYear});
        if (!invoice.step())
            continue;
        // This is checked after the lookup, so a number is reported as repeated only if it has an
        // invoice. Its first occurrence is the one written.
        if (taken.contains(n)) {
            if (!out.repeated.contains(QString::number(n)))
                out.repeated << QString::number(n);
            continue;
        }
        const std::vector<db::Value> h = invoice.row();
        // An empty insurer record means the invoice was never printed or was renumbered since,
        // because renumbering empties this column.
        if (field(h, col::IdSloga).trimmed().isEmpty()) {
            out.notPrinted << box.trimmed();
            continue;
        }
        taken.insert(n);

        // The header record: columns 31 to 71, then 74, then four empty fields.
        QStringList header;
        // Columns 31 to 71 hold the stored header record, starting with its kind "10". Column 74
        // holds the approval when it has no slash.
        for (int c = 31; c <= 71; ++c)
            header << field(h, c);
        header << field(h, 74);
        for (int i = 0; i < 4; ++i)
            header << QString();
        std::vector<QStringList> records{header};
        std::vector<std::vector<db::Value>> items;
        itemsOf.reset();
        itemsOf.bindAll({h[size_t(col::ID)]});
        while (itemsOf.step())
            items.push_back(itemsOf.row());
        // Each item gives three records that share the practice code, both invoice numbers, the
        // billing date and the treatment's end date. The doctor's fields come from item columns 4
        // to 8 and the technician's from 10 to 14. The material's come from 16 and 18 to 20, with
        // a fixed "M".
        for (const auto& item : items) {
            const QStringList common{field(h, 32), field(h, 34), field(h, 35), field(h, 36)};
            records.push_back(QStringList{QStringLiteral("11")} + common +
                              QStringList{field(item, 4), field(h, 44), field(item, 5), field(item, 6),
                                          field(item, 7), field(item, 8), QString()});
            records.push_back(QStringList{QStringLiteral("11")} + common +
                              QStringList{field(item, 10), field(h, 44), field(item, 11), field(item, 12),
                                          field(item, 13), field(item, 14), QString()});
            records.push_back(QStringList{QStringLiteral("12")} + common +
                              QStringList{field(item, 16), field(h, 44), QStringLiteral("M"), field(item, 18),
                                          field(item, 19), field(item, 20), QString()});
        }
        // A ":" or a line break in a stored value would shift the insurer's fields.
        for (int c = 31; c <= 74; ++c)
            if (breaksFields(field(h, c))) {
                out.refusal = QStringLiteral("Račun broj %1 ima u podatku %2 znak \":\" ili prijelom retka, što bi "
                                             "pomaknulo podatke u fajlu za HZZO. Molim ispravite račun i ponovno ga "
                                             "isprintajte. Fajl nije napravljen!")
                                  .arg(box.trimmed(), pelko.columns(QStringLiteral("ProtRacuni")).at(size_t(c)).name);
                return out;
            }
        // Item columns 4 to 21 include the name texts in 9, 15 and 21, which the records leave out
        // but which are still checked.
        for (const auto& item : items)
            for (int c = 4; c <= 21; ++c)
                if (breaksFields(field(item, c))) {
                    out.refusal = QStringLiteral("Račun broj %1 ima u stavci %2 znak \":\" ili prijelom retka, što "
                                                 "bi pomaknulo podatke u fajlu za HZZO. Molim ispravite račun i "
                                                 "ponovno ga isprintajte. Fajl nije napravljen!")
                                      .arg(box.trimmed(), field(item, itemcol::Sifra));
                    return out;
                }
        for (QStringList& r : records)
            out.records.push_back(std::move(r));
        LetterRow row;
        row.number = field(h, 34);
        row.patient = field(h, 57) + u' ' + field(h, 56);
        // Sudjelovanje + i walks columns 24 to 26: the co-payment, supplementary and basic
        // amounts. They are kept as stored for the letter and summed as numbers.
        for (int i = 0; i < 3; ++i) {
            row.amounts[size_t(i)] = h[size_t(col::Sudjelovanje + i)];
            out.totals[size_t(i)] += row.amounts[size_t(i)].toDouble();
        }
        out.letter.push_back(row);
    }
    return out;
}

QString oldExportFileName(const QString& practiceCode, const QString& fileNumber, const QDate& today)
{
    // A practice code shorter than five characters contributes nothing, since mid past the end
    // gives an empty string.
    return practiceCode.mid(4, 4) + fileNumber + QStringLiteral(".P") + QString::number(today.year()).right(2);
}

QString repeatedNumbersMessage(const QStringList& numbers)
{
    // The numbers appear in the order in which each was first found repeated.
    return QStringLiteral("Računi broj %1 upisani su više puta; u fajl i u popratni dopis upisuju se jednom.")
        .arg(numbers.join(QStringLiteral(", ")));
}

}  // namespace oldprosthetic
