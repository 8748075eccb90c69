/*
 * Hands out practice-wide numbers from the first row of table Genbr in Pelko.mdb, and builds time
 * identifiers. Each public counter call goes through raiseShared, which opens the shared main
 * database on first use, sets its busy wait and calls raiseCounters. raiseCounters reads field 0
 * and the kind's field and raises them inside one immediate transaction. The callers then write
 * the new global value, and the kind's value as hexadecimal and decimal text, into state().
 * newTimeIdentifier works apart from the counters: it combines the clock with a pseudo-random
 * offset.
 */
#include "core/counters/counters.h"

#include "core/state/sharedstate.h"
#include "platform/clock.h"

#include <cmath>
#include <stdexcept>

namespace core {

namespace {

// Shared by all raises; setCounterLockWait changes it, and raiseShared applies it to the
// connection before each raise.
int lockWaitMs = db::Database::defaultBusyTimeoutMs;

bool isCounterKind(int kind)
{
    switch (kind) {
    case GlobalOnly: case EPrescriptionCounter: case EReferralCounter: case VisitReportCounter:
    case CaseCounter: case DentalStatusCounter: case CancellationCounter: case AidCertificateCounter:
        return true;
    default:
        return false;
    }
}

struct NewValues {
    qint64 global = 0;
    qint64 kind = 0;
};

// Kind numbers index Genbr's columns in table order, so kind 5 is the sixth column; a table with
// too few columns fails before any transaction starts.
NewValues raiseCounters(db::Database& d, int kind, int step = 1, int kindStep = 1)
{
    const auto cols = d.columns(QStringLiteral("Genbr"));
    if (int(cols.size()) <= kind)
        throw db::Error(1, QStringLiteral("Tablica Genbr nema polje brojača %1.").arg(kind));
    const QString globalCol = db::quoteName(cols[0].name);
    const QString kindCol = db::quoteName(cols[size_t(kind)].name);

    // An immediate transaction takes the write lock before the read, so another workstation cannot
    // read the same old value between this read and the update.
    db::Transaction tx(d, db::Transaction::Kind::Immediate);
    const auto rows = d.rows(QStringLiteral("SELECT rowid, %1, %2 FROM Genbr ORDER BY rowid LIMIT 1")
                                 .arg(globalCol, kindCol));
    if (rows.empty())
        throw db::Error(1, QStringLiteral("U tablici Genbr nema retka brojača."));
    const auto& row = rows.front();
    // The message names the empty field: 0 when the global counter is empty, else the kind.
    if (row[1].isNull() || (kind != 0 && row[2].isNull()))
        throw db::Error(1, QStringLiteral("Brojač u tablici Genbr je prazan (polje %1).").arg(row[1].isNull() ? 0 : kind));

    NewValues v;
    // Example: a stored global value of 41 with step 1 becomes 42; for kind 0 the kind value stays
    // 0.
    v.global = row[1].toInt() + step;
    if (kind != 0) {
        v.kind = row[2].toInt() + kindStep;
        d.exec(QStringLiteral("UPDATE Genbr SET %1 = ?, %2 = ? WHERE rowid = ?").arg(globalCol, kindCol),
               {v.global, v.kind, row[0]});
    } else {
        d.exec(QStringLiteral("UPDATE Genbr SET %1 = ? WHERE rowid = ?").arg(globalCol), {v.global, row[0]});
    }
    tx.commit();
    return v;
}

}  // namespace

int counterLockWait()
{
    return lockWaitMs;
}

void setCounterLockWait(int ms)
{
    lockWaitMs = ms;
}

namespace {
NewValues raiseShared(int kind, int step, int kindStep = 1)
{
    SharedState& s = state();
    if (!s.mainDatabase)
        s.mainDatabase = std::make_unique<db::Database>(QStringLiteral("Pelko.mdb"));
    db::Database& d = *s.mainDatabase;
    d.setBusyTimeout(lockWaitMs);

    try {
        return raiseCounters(d, kind, step, kindStep);
    } catch (const db::Error& e) {
        if (!e.isBusy())
            throw;
        // Only a busy error is replaced by the Croatian message; its code and SQL are kept, and
        // other errors pass through unchanged.
        throw db::Error(e.code(),
                        QStringLiteral("Baza Pelko.mdb je zauzeta na drugom računalu pa novi broj poruke nije "
                                       "dodijeljen. Pričekajte trenutak i pokušajte ponovo."),
                        e.sql());
    }
}
}  // namespace

void nextCounterValue(int kind)
{
    if (!isCounterKind(kind))
        throw std::invalid_argument("nextCounterValue: not a counter kind: " + std::to_string(kind));
    SharedState& s = state();
    const NewValues v = raiseShared(kind, 1);
    s.lastCounterValue = v.global;
    // Example: kind value 255 becomes "FF", padded to "000000FF"; longer hexadecimal text keeps
    // its last 8 digits.
    s.kindCounterHex = (QStringLiteral("00000000") + QString::number(v.kind, 16).toUpper()).right(8);
    s.kindCounterDec = kindCounterDecText(v.kind);
}

qint64 reserveKindCounterValues(int kind, int count)
{
    if (kind == GlobalOnly || !isCounterKind(kind))
        throw std::invalid_argument("reserveKindCounterValues: not a counter kind: " + std::to_string(kind));
    if (count < 1) throw std::invalid_argument("reserveKindCounterValues: no values asked for");
    SharedState& s = state();
    const NewValues v = raiseShared(kind, count, count);
    s.lastCounterValue = v.global;
    s.kindCounterHex = (QStringLiteral("00000000") + QString::number(v.kind, 16).toUpper()).right(8);
    s.kindCounterDec = kindCounterDecText(v.kind);
    // Example: a kind value of 10 raised by count 3 becomes 13, and 11 is returned, so 11, 12 and
    // 13 are handed out.
    return v.kind - count + 1;
}

QString kindCounterDecText(qint64 value)
{
    // Example: 1234567 gives "234567" and 42 gives "000042".
    return (QStringLiteral("000000") + QString::number(value)).right(6);
}

qint64 reserveCounterValues(int count)
{
    if (count < 1) throw std::invalid_argument("reserveCounterValues: no values asked for");
    SharedState& s = state();
    const NewValues v = raiseShared(GlobalOnly, count);
    s.lastCounterValue = v.global;
    s.kindCounterHex = QStringLiteral("00000000");
    s.kindCounterDec = QStringLiteral("000000");
    return v.global - count + 1;
}

QString newTimeIdentifier()
{
    SharedState& s = state();
    const double r = prandom::next();
    const QDateTime now = pclock::now();
    // Local wall-clock time counted as if it were UTC, to the whole second.
    const QTime t = now.time();
    const QDateTime wall(now.date(), QTime(t.hour(), t.minute(), t.second()), Qt::UTC);
    // The offset runs from 0 to 998 ms on top of the whole second.
    const qint64 n = wall.toMSecsSinceEpoch() + qint64(std::floor(r * 999));
    // Exactly 11 digits: 16^10 down to 16^0.
    const quint64 digits = quint64(n) & ((quint64(1) << 44) - 1);
    s.timeIdentifier = QStringLiteral("/0") + QString::number(digits, 16).toUpper().rightJustified(11, QLatin1Char('0'));
    return s.timeIdentifier;
}

}  // namespace core
