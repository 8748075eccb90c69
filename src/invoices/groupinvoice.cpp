#include "invoices/groupinvoice.h"

#include "core/drawers/drawers.h"
#include "invoices/invoicecolumns.h"
#include "invoices/invoiceregister.h"
#include "platform/format.h"
#include "platform/textfile.h"

#include <algorithm>
#include <memory>

namespace invoices {

namespace {

bool digitsOfLength(const QString& s, int n)
{
    if (s.size() != n)
        return false;
    for (QChar c : s)
        if (!c.isDigit())
            return false;
    return true;
}

// A field of the insurer's file ends at ':' and a record at the line's end.
bool breaksInsurerFile(const QString& s)
{
    return s.contains(u':') || s.contains(u'\n') || s.contains(u'\r');
}

}  // namespace

GroupSelection selectGroupInvoiceItems(db::Database& pelko, const QString& mark, double limit, int mostItems)
{
    GroupSelection sel;
    // Read in the order of the date index, so that the read stops once the invoice is
    // full; the unary plus keeps the mark's index (and a sort of every unbilled item
    // of the years) out of the plan.
    db::Statement drawers(pelko, QStringLiteral("SELECT ID, IDPac, Datum, DTP, Kol, Cijena FROM Ladice "
                                                "WHERE Datum > ? AND (+RnBr IS NULL OR +RnBr = '' OR +RnBr = ?) "
                                                "ORDER BY Datum, ID"));
    drawers.bindAll({core::drawersLastDayBefore, mark});
    db::Statement patient(pelko, QStringLiteral("SELECT MB, BrojOsigOsobe, KatOsig, Ime, Prezime FROM Popis "
                                                "WHERE ID = ?"));
    sel.nothingUnbilled = true;
    while (drawers.step()) {
        sel.nothingUnbilled = false;
        if (int(sel.items.size()) >= mostItems) {
            sel.capped = true;
            break;
        }
        const qint64 patientId = drawers.column(1).toInt();
        patient.reset();
        patient.bind(1, patientId);
        if (!patient.step())
            continue;
        const QString mbo = patient.column(0).toString();
        const QString insured = patient.column(1).toString();
        QString identifier;
        if (digitsOfLength(mbo, 9))
            identifier = mbo;
        else if (digitsOfLength(insured, 11))
            identifier = insured;
        else
            continue;
        if (patient.column(2).toString() == QLatin1String("H"))
            continue;
        GroupInvoiceItem item;
        item.drawerId = drawers.columnInt64(0);
        item.patientId = patientId;
        item.date = drawers.column(2).toDate();
        item.identifier = identifier;
        item.name = patient.column(3).toString() + u' ' + patient.column(4).toString();
        item.code = drawers.column(3).toString();
        item.quantity = drawers.column(4).toDouble();
        item.price = drawers.column(5).toDouble();
        item.priceText = fmt::number(item.price, u"0.00");
        const double amount = fmt::round2(item.quantity * item.price);
        item.amountText = fmt::number(amount, u"0.00");
        if (breaksInsurerFile(item.name) || breaksInsurerFile(item.code) || breaksInsurerFile(item.identifier)) {
            sel.unsafePatient = patientId;
            break;
        }
        sel.items.push_back(item);
        sel.total = fmt::round2(sel.total + amount);
        if (sel.total > limit)
            break;
    }
    patient.reset();
    drawers.reset();
    return sel;
}

QString groupInvoiceNumberText(int number, int year, const QString& premisesMark, const QString& registerMark)
{
    return personalNumberText(number, year, premisesMark, registerMark);
}

qint64 existingGroupInvoice(db::Database& pelko, const QString& mark)
{
    return pelko
        .scalar(QStringLiteral("SELECT ID FROM ProtSkupRacuni WHERE Pacijent = ? ORDER BY God DESC, Broj DESC, ID DESC "
                               "LIMIT 1"),
                {QStringLiteral("SKUPNI DTP ") + mark})
        .toInt();
}

namespace {

// A chosen item that another workstation billed between the choice and the storing.
struct ItemTakenMeanwhile {};

}  // namespace

bool storeGroupInvoice(db::Database& pelko, GroupInvoiceRun& run, qint64 reuseId, const QString& premisesMark,
                       const QString& registerMark)
{
    auto markItems = [&] {
        pelko.exec(QStringLiteral("UPDATE Ladice SET RnBr = NULL WHERE RnBr = ?"), {run.monthMark});
        // A few hundred items per statement: a statement per item would pay its own
        // start and statement journal for every row.
        constexpr size_t perStatement = 500;
        auto marking = [&](size_t count) {
            QString sql = QStringLiteral("UPDATE Ladice SET RnBr = ? WHERE ID IN (?");
            sql.reserve(sql.size() + int(count) * 3);
            for (size_t k = 1; k < count; ++k)
                sql += QStringLiteral(", ?");
            // Only a row that is still unbilled takes the mark (the mark's own rows
            // were unmarked just before). The rows are found by their keys: the unary
            // plus keeps the mark's index out of the plan, which would otherwise walk
            // every unbilled row of the practice for each statement.
            return std::make_unique<db::Statement>(pelko,
                                                   sql + QStringLiteral(") AND (+RnBr IS NULL OR +RnBr = '')"));
        };
        std::unique_ptr<db::Statement> whole, rest;
        for (size_t from = 0; from < run.items.size(); from += perStatement) {
            const size_t count = std::min(perStatement, run.items.size() - from);
            std::unique_ptr<db::Statement>& st = count == perStatement ? whole : rest;
            if (!st)
                st = marking(count);
            st->reset();
            st->bind(1, run.monthMark);
            for (size_t k = 0; k < count; ++k)
                st->bind(int(k) + 2, run.items[from + k].drawerId);
            st->step();
            const int marked = pelko.changes();
            st->reset();
            if (marked != int(count))
                throw ItemTakenMeanwhile{};
        }
    };
    auto columns = [&](int number) {
        run.number = number;
        run.numberText = groupInvoiceNumberText(number, run.year, premisesMark, registerMark);
        return ColumnValues{{inv::Pacijent, QStringLiteral("SKUPNI DTP ") + run.monthMark},
                            {inv::Datum, fmt::visitDate(run.settlementDate)},
                            {inv::IznosUkupno, run.total},
                            {inv::PredbrojRac, premisesMark + u'/' + registerMark},
                            {inv::BrojOsobnogR, run.numberText},
                            {inv::PrezimePac, QStringLiteral("SKUPNI")}};
    };
    if (reuseId == 0) {
        // The number is drawn inside the same transaction that marks the items; an
        // item taken meanwhile rolls the whole of it back.
        try {
            const NewInvoice made = addNumberedInvoice(pelko, run.year, [&](int number) {
                markItems();
                return columns(number);
            });
            run.headerId = made.id;
        } catch (const ItemTakenMeanwhile&) {
            return false;
        }
        return true;
    }
    db::Transaction tx(pelko, db::Transaction::Kind::Immediate);
    const int number = int(pelko.scalar(QStringLiteral("SELECT Broj FROM ProtSkupRacuni WHERE ID = ?"), {reuseId}).toInt());
    try {
        markItems();
    } catch (const ItemTakenMeanwhile&) {
        return false;
    }
    QStringList sets;
    db::Params params;
    for (const auto& [position, value] : columns(number)) {
        sets << db::quoteName(registerColumn(QStringLiteral("ProtSkupRacuni"), position)) + QStringLiteral(" = ?");
        params.push_back(value);
    }
    sets << QStringLiteral("God = ?");
    params.push_back(run.year);
    params.push_back(reuseId);
    pelko.exec(QStringLiteral("UPDATE ProtSkupRacuni SET %1 WHERE ID = ?").arg(sets.join(QStringLiteral(", "))), params);
    tx.commit();
    run.headerId = reuseId;
    return true;
}

QStringList groupInvoicePreviewLines(const GroupInvoiceRun& run, const QString& practiceName,
                                     const QString& practiceCode, const QString& doctorName)
{
    QStringList lines{practiceName, QStringLiteral("Šifra ustanove: ") + practiceCode,
                      QStringLiteral("Dr. med. dent.: ") + doctorName, QString(),
                      QStringLiteral("Ogledni pregled DTP postupaka (Skupni račun) za ") + run.monthMark.left(2) +
                          QStringLiteral("/20") + run.monthMark.right(2),
                      QString()};
    textfile::TabbedText t;
    int n = 0;
    for (const GroupInvoiceItem& i : run.items) {
        t.at(1, QString::number(++n))
            .at(6, fmt::shortDate(i.date))
            .at(16, i.identifier)
            .at(28, i.name.left(23))
            .at(51, i.code)
            .at(58, fmt::text(i.quantity))
            .at(62, i.priceText)
            .at(70, i.amountText)
            .endLine();
    }
    lines << t.lines() << QString() << QStringLiteral("Ukupni iznos za naplatu:   ") + fmt::amount(run.total);
    return lines;
}

}  // namespace invoices
