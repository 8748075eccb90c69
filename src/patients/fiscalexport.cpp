/*
 * Writes one patient as a customer row in the fiscalisation program's own database file. The cheap
 * checks run before anything is opened: the file must exist, and the OIB must be eleven digits.
 * Then the Kupci table must exist with at least seven columns. The first row with the same OIB is
 * overwritten in columns 1 to 6, or a new row is inserted, inside one transaction. A database
 * error is caught and returned as Unusable with its text.
 */
#include "patients/fiscalexport.h"

#include "platform/db/database.h"
#include "platform/db/error.h"
#include "startup/fiscaldb.h"

#include <QFileInfo>
#include <QStringList>

namespace patients {

namespace {

bool isOib(const QString& s)
{
    // Only ASCII 0 to 9 pass, so "1234567890A" fails on its last character and other Unicode
    // digits are refused.
    if (s.size() != 11) return false;
    for (QChar c : s)
        if (c < u'0' || c > u'9') return false;
    return true;
}

}  // namespace

FiscalExportResult exportToFiscal(const FiscalCustomer& c)
{
    const QString file = startup::fiscalDatabasePath();
    if (!QFileInfo::exists(file))
        return {FiscalExport::NotInstalled, QStringLiteral("Program za fiskalizaciju Kasnor nije instaliran!")};
    if (!isOib(c.oib))
        return {FiscalExport::BadOib,
                QStringLiteral("Pacijent nema upisan ispravan OIB (11 znamenki).\nPodaci nisu poslani u Kasnor.")};

    // Columns 1 to 6 of the customer row, by position; column 0 and any others are
    // the fiscalisation program's own.
    const db::Params values{c.surname + u' ' + c.firstName, c.firstName + u' ' + c.surname, c.oib,
                            c.place, c.postCode, c.street};
    try {
        db::Database kasnor(file);
        if (!kasnor.hasTable(QStringLiteral("Kupci")))
            return {FiscalExport::Unusable,
                    QStringLiteral("U bazi programa Kasnor nema tablice kupaca (Kupci).\nPodaci nisu poslani.\n\n") +
                        file};
        const auto columns = kasnor.columns(QStringLiteral("Kupci"));
        // At least seven columns are needed, because positions 1 to 6 are written by position and
        // column 0 is skipped.
        if (columns.size() < 7)
            return {FiscalExport::Unusable,
                    QStringLiteral("Tablica kupaca (Kupci) u bazi programa Kasnor nije očekivanog oblika.\n"
                                   "Podaci nisu poslani.\n\n") +
                        file};
        QStringList names;
        // The names come from the table itself and are quoted, so the statement follows whatever
        // the program called its columns.
        for (int i = 1; i <= 6; ++i) names << db::quoteName(columns[size_t(i)].name);

        db::Transaction tx(kasnor);
        // Ordering by rowid picks the earliest customer when several share the OIB, and only that
        // one is overwritten.
        const db::Value first =
            kasnor.scalar(QStringLiteral("SELECT rowid FROM Kupci WHERE OIB = ? ORDER BY rowid LIMIT 1"), {c.oib});
        if (first.isNull()) {
            kasnor.exec(QStringLiteral("INSERT INTO Kupci (") + names.join(QStringLiteral(", ")) +
                            QStringLiteral(") VALUES (?, ?, ?, ?, ?, ?)"),
                        values);
        } else {
            db::Params p = values;
            p.push_back(first);
            // The join gives "a = ?, b = ?, … f", and the appended " = ?" closes the last name.
            // The six values then bind in order, with the rowid last.
            kasnor.exec(QStringLiteral("UPDATE Kupci SET ") + names.join(QStringLiteral(" = ?, ")) +
                            QStringLiteral(" = ? WHERE rowid = ?"),
                        p);
        }
        tx.commit();
    } catch (const db::Error& e) {
        return {FiscalExport::Unusable,
                QStringLiteral("Baza programa Kasnor ne može se otvoriti ili zapisati.\nPodaci nisu poslani.\n\n") +
                    file + u'\n' + e.message()};
    }
    return {};
}

}  // namespace patients
