#include "invoices/drawerstore.h"

#include "core/drawers/drawers.h"
#include "core/state/sharedstate.h"
#include "invoices/invoicecolumns.h"
#include "platform/format.h"
#include "platform/text/oldtext.h"

#include <QRegularExpression>
#include <cmath>
#include <sqlite3.h>

namespace invoices {

namespace {

QDate firstDrawerDay() { return core::drawersLastDayBefore; }

QString slotColumns()
{
    QStringList c;
    for (int k = 0; k < 16; ++k)
        c << QStringLiteral("D%1").arg(k, 2, 10, QChar('0'));
    for (int k = 0; k < 16; ++k)
        c << QStringLiteral("Kd%1").arg(k, 2, 10, QChar('0'));
    return c.join(QStringLiteral(", "));
}

// A slot loaded by the user's choice: five characters; DM611 and DM612 always, any
// other code unless its third character is "0", "5" or "6".
bool loadedByChoice(const QString& code)
{
    if (code.size() != 5)
        return false;
    if (code == QLatin1String("DM611") || code == QLatin1String("DM612"))
        return true;
    const QChar third = code[2];
    return third != u'0' && third != u'5' && third != u'6';
}

}  // namespace

namespace {

// The unbilled total is kept in hundred-millionths, as a whole number: the remembered
// part and the part of the newer rows then add up to exactly what one pass over all
// the rows gives, in whatever order they are met.
const QString unbilledAmount = QStringLiteral("ifnull(sum(CAST(round(Cijena * Kol * 100000000) AS INTEGER)), 0)");
const QString unbilledRows = QStringLiteral("Datum > ? AND (RnBr IS NULL OR RnBr = '')");
constexpr double amountUnit = 100000000.0;

// Any change or deletion of a drawer row clears the remembered total; a new row gets a
// key above every key before it (the key is an autonumber) and is summed as newer.
// A trigger runs on every connection to the file, whatever program made it.
const QString totalTriggers[] = {
    QStringLiteral("CREATE TRIGGER IF NOT EXISTS LadiceNenaplaceno_Izmjena AFTER UPDATE OF ID, Datum, Kol, Cijena, "
                   "RnBr ON Ladice BEGIN UPDATE LadiceNenaplaceno SET Vrijedi = 0 WHERE Vrijedi <> 0; END"),
    QStringLiteral("CREATE TRIGGER IF NOT EXISTS LadiceNenaplaceno_Brisanje AFTER DELETE ON Ladice "
                   "BEGIN UPDATE LadiceNenaplaceno SET Vrijedi = 0 WHERE Vrijedi <> 0; END"),
};

// The unbilled amount of the rows that `range` chooses. The rows without a mark and
// those with an empty one are summed apart, each along its own stretch of the index
// by mark: read as one condition with OR, both stretches would be gathered and every
// key of them held in memory first.
qint64 unbilledWhere(db::Database& pelko, const QString& range, const db::Params& params)
{
    db::Params twice = params;
    twice.insert(twice.end(), params.begin(), params.end());
    return pelko
        .scalar(QStringLiteral("SELECT (SELECT %1 FROM Ladice WHERE RnBr IS NULL AND %2) + "
                               "(SELECT %1 FROM Ladice WHERE RnBr = '' AND %2)")
                    .arg(unbilledAmount, range),
                twice)
        .toInt();
}

qint64 unbilledOfAll(db::Database& pelko)
{
    return unbilledWhere(pelko, QStringLiteral("Datum > ?"), {firstDrawerDay()});
}

// The rows above a key, read by the key's range (never through an index of all rows).
qint64 unbilledAbove(db::Database& pelko, qint64 key)
{
    return pelko
        .scalar(QStringLiteral("SELECT %1 FROM Ladice NOT INDEXED WHERE ID > ? AND %2").arg(unbilledAmount, unbilledRows),
                {key, firstDrawerDay()})
        .toInt();
}

qint64 lastDrawerKey(db::Database& pelko)
{
    return pelko.scalar(QStringLiteral("SELECT ifnull(max(ID), 0) FROM Ladice")).toInt();
}

struct RememberedTotal {
    bool tablePresent = false;
    bool triggersPresent = false;
    bool holds = false;  // row present, Vrijedi = 1 and its triggers in place
    qint64 upTo = 0;
    qint64 amount = 0;
};

RememberedTotal rememberedTotal(db::Database& pelko)
{
    RememberedTotal r;
    db::Statement st(pelko, QStringLiteral(
                                "SELECT (SELECT count(*) FROM sqlite_master WHERE type = 'table' AND "
                                "name = 'LadiceNenaplaceno'), (SELECT count(*) FROM sqlite_master WHERE type = 'trigger' "
                                "AND tbl_name = 'Ladice' AND name IN ('LadiceNenaplaceno_Izmjena', "
                                "'LadiceNenaplaceno_Brisanje'))"));
    if (st.step()) {
        r.tablePresent = st.column(0).toInt() == 1;
        r.triggersPresent = st.column(1).toInt() == 2;
    }
    st.reset();
    if (!r.tablePresent)
        return r;
    db::Statement row(pelko, QStringLiteral("SELECT DoID, Iznos, Vrijedi FROM LadiceNenaplaceno WHERE ID = 1"));
    if (row.step()) {
        r.upTo = row.column(0).toInt();
        r.amount = row.column(1).toInt();
        r.holds = r.triggersPresent && row.column(2).toInt() == 1;
    }
    row.reset();
    return r;
}

// The total on a connection inside a transaction of its caller: nothing is written.
qint64 unbilledAsItStands(db::Database& pelko)
{
    const RememberedTotal r = rememberedTotal(pelko);
    return r.holds ? r.amount + unbilledAbove(pelko, r.upTo) : unbilledOfAll(pelko);
}

}  // namespace

double unbilledDrawerSum(db::Database& pelko)
{
    if (!sqlite3_get_autocommit(pelko.handle()))
        return double(unbilledAsItStands(pelko)) / amountUnit;
    {
        // Nothing added or changed since the total was remembered: it is read as it is.
        db::Transaction reading(pelko, db::Transaction::Kind::Deferred);
        const RememberedTotal r = rememberedTotal(pelko);
        if (!r.tablePresent)
            return double(unbilledOfAll(pelko)) / amountUnit;
        if (r.holds && lastDrawerKey(pelko) <= r.upTo)
            return double(r.amount) / amountUnit;
    }
    // Brought up to date and remembered in one transaction, so that no change of
    // another workstation falls between the reading and the remembering. A
    // workstation that finds the file busy does not wait for it: it reads the total
    // without remembering it.
    struct ShortWait {
        db::Database& d;
        explicit ShortWait(db::Database& d) : d(d) { d.setBusyTimeout(250); }
        ~ShortWait() { d.setBusyTimeout(db::Database::defaultBusyTimeoutMs); }
    };
    try {
        ShortWait wait(pelko);
        db::Transaction tx(pelko);
        RememberedTotal r = rememberedTotal(pelko);
        if (!r.triggersPresent)
            for (const QString& sql : totalTriggers)
                pelko.exec(sql);
        const qint64 last = lastDrawerKey(pelko);
        const qint64 amount = r.holds ? r.amount + unbilledAbove(pelko, r.upTo) : unbilledOfAll(pelko);
        pelko.exec(QStringLiteral("INSERT OR REPLACE INTO LadiceNenaplaceno (ID, DoID, Iznos, Vrijedi) "
                                  "VALUES (1, ?, ?, 1)"),
                   {last, amount});
        tx.commit();
        return double(amount) / amountUnit;
    } catch (const db::Error& e) {
        if (!e.isBusy())
            throw;
    }
    // Another workstation keeps the file locked for writing: the total is read
    // without being remembered.
    db::Transaction reading(pelko, db::Transaction::Kind::Deferred);
    return double(unbilledAsItStands(pelko)) / amountUnit;
}

double cutToCents(double v)
{
    // Taken to the digits a price list writes before cutting: 12.35 * 100 is
    // 1234.9999999999998 in a double.
    return std::floor(fmt::round(v * 100, 6)) / 100;
}

double doctorProstheticAmount(db::Database& pelko, int month, int year)
{
    double sum = 0;
    const auto rows = pelko.rows(QStringLiteral("SELECT DatumDo, IznosUkupno, IznosTehnicar, IznosGlavarina "
                                                "FROM ProtSkupRacuni WHERE BrojPotvrde IS NOT NULL"));
    for (const auto& r : rows) {
        const QDate end = oldtext::parseDate(r[0].toString());
        if (!end.isValid() || end.month() != month || end.year() != year)
            continue;
        sum += r[1].toDouble() - r[2].toDouble() - r[3].toDouble();
    }
    return sum;
}

bool isSixDigits(const QString& text)
{
    static const QRegularExpression six(QStringLiteral("\\A[0-9]{6}\\z"));
    return six.match(text).hasMatch();
}

bool isInvoiceMark(const QString& text)
{
    static const QRegularExpression mark(QStringLiteral("\\A[0-9]{2}20[0-9]{2}\\z"));
    return mark.match(text).hasMatch();
}

LoadByChoiceResult loadVisitsByChoice(db::Database& pelko, const QString& monthMark, double amount)
{
    LoadByChoiceResult result;
    const QString monthEnding = monthMark.left(2) + u'.' + monthMark.right(2);
    struct Visit {
        qint64 br;
        QString date;
        db::Value patient;
        std::vector<db::Value> codes, quantities;
    };
    std::vector<Visit> visits;
    {
        // The month's year as well: the closed visits not drawn yet are then read
        // from their index by year ending, not by a pass over the whole register.
        db::Statement st(pelko, QStringLiteral("SELECT Br, Datum, ID, %1 FROM Pelko WHERE CezihKrajPregleda <> 0 "
                                               "AND (P9 IS NULL OR P9 <> '1') AND substr(Datum, -2) = ? "
                                               "AND substr(Datum, -5) = ? ORDER BY Br DESC")
                                    .arg(slotColumns()));
        st.bindAll({monthEnding.right(2), monthEnding});
        while (st.step()) {
            Visit v{st.columnInt64(0), st.column(1).toString(), st.column(2), {}, {}};
            for (int k = 0; k < 16; ++k) {
                v.codes.push_back(st.column(3 + k));
                v.quantities.push_back(st.column(19 + k));
            }
            visits.push_back(std::move(v));
        }
    }
    db::Statement patient(pelko, QStringLiteral("SELECT KatOsig FROM Popis WHERE ID = ?"));
    db::Statement inDrawers(pelko, QStringLiteral("SELECT count(*) FROM Ladice WHERE BrPosjete = ? AND IDPac = ? "
                                                  "AND DTP = ? AND Datum = ?"));
    db::Statement drawnMark(pelko, QStringLiteral("SELECT P9 FROM Pelko WHERE Br = ?"));
    db::Statement addRow(pelko, QStringLiteral("INSERT INTO Ladice (IDPac, Datum, DTP, Kol, Cijena, BrPosjete) "
                                               "VALUES (?, ?, ?, ?, ?, ?)"));
    db::Statement markDrawn(pelko, QStringLiteral("UPDATE Pelko SET P9 = '1' WHERE Br = ?"));
    const core::DtpTable& dtp = core::state().dtpTable;
    const QDate firstModelDay(2013, 4, 1);

    for (const Visit& v : visits) {
        const QDate date = oldtext::parseDate(v.date);
        if (!date.isValid() || date < firstModelDay)
            continue;
        const std::optional<db::Value> category = core::firstValue(patient, v.patient.toInt());
        if (!category || category->toString() == QLatin1String("H"))
            continue;
        struct Slot {
            QString code;
            db::Value quantity;
        };
        std::vector<Slot> taken;
        for (int k = 0; k < 16; ++k) {
            const QString code = v.codes[size_t(k)].toString();
            if (loadedByChoice(code))
                taken.push_back({code, v.quantities[size_t(k)]});
        }
        db::Transaction tx(pelko);
        const std::optional<db::Value> mark = core::firstValue(drawnMark, v.br);
        if (!mark || mark->toString() == QLatin1String("1"))
            continue;  // drawn meanwhile by another workstation
        bool halfDrawn = false;
        for (const Slot& s : taken) {
            inDrawers.reset();
            inDrawers.bindAll({v.br, v.patient.toInt(), s.code, date});
            inDrawers.step();
            const bool there = inDrawers.column(0).toInt() > 0;
            inDrawers.reset();
            if (there) {
                halfDrawn = true;
                break;
            }
        }
        if (halfDrawn)
            continue;
        double visitSum = 0;
        for (const Slot& s : taken) {
            const int row = dtp.find(s.code);
            const db::Value price = row > 0 ? db::Value(dtp(row, core::DtpTable::Amount).toDouble()) : db::Value();
            const double quantity = s.quantity.toDouble();
            addRow.reset();
            addRow.bindAll({v.patient.toInt(), date, s.code, quantity, price, v.br});
            addRow.step();
            addRow.reset();
            ++result.rowsAdded;
            if (row > 0)
                visitSum += price.toDouble() * quantity;
        }
        markDrawn.reset();
        markDrawn.bind(1, v.br);
        markDrawn.step();
        markDrawn.reset();
        tx.commit();
        ++result.visitsLoaded;
        result.sum += visitSum;
        if (amount < result.sum)
            break;
    }
    return result;
}

int deleteReturnedItems(db::Database& pelko)
{
    db::Transaction tx(pelko);
    pelko.exec(QStringLiteral("DELETE FROM Ladice WHERE BrPosjete IS NULL OR BrPosjete = 0"));
    const int n = pelko.changes();
    tx.commit();
    return n;
}

int excludeFromInvoice(db::Database& pelko, const QString& mark)
{
    db::Transaction tx(pelko);
    pelko.exec(QStringLiteral("UPDATE Ladice SET RnBr = NULL WHERE RnBr = ?"), {mark});
    const int n = pelko.changes();
    tx.commit();
    return n;
}

int markPaidInPeriod(db::Database& pelko, const QString& mark, const QDate& from, const QDate& to)
{
    db::Transaction tx(pelko);
    pelko.exec(QStringLiteral("UPDATE Ladice SET RnBr = ? WHERE Datum >= ? AND Datum <= ?"), {mark, from, to});
    const int n = pelko.changes();
    tx.commit();
    return n;
}

double unbilledUpTo(db::Database& pelko, const QDate& day)
{
    return double(unbilledWhere(pelko, QStringLiteral("Datum > ? AND Datum <= ?"), {firstDrawerDay(), day})) /
           amountUnit;
}

}  // namespace invoices
