/*
 * Turns a chosen register row into what a visit shows: the chooser's list line, the exemption code
 * or supplementary card number, and the warnings about the register data. Each function reads
 * columns through the RowField callback, so it works with any row source. The helpers treat a Null
 * column as false and as empty.
 */
#include "patients/choice.h"

#include "platform/format.h"

namespace patients {

namespace {
// Null counts as false, so a column that was never filled behaves like an unticked box.
bool isTrue(const db::Value& v) { return !v.isNull() && v.toBool(); }
bool isEmpty(const db::Value& v) { return v.isNull() || v.toString().isEmpty(); }
}  // namespace

QString chooserLine(const QString& surname, const QString& name, const QString& birth, qint64 id)
{
    // Example: id 42 becomes "000042". An id of seven or more digits keeps all its digits, because
    // rightJustified only pads.
    return surname + u' ' + name + u' ' + birth + u' ' + QString::number(id).rightJustified(6, u'0');
}

VisitInsurance visitInsurance(const RowField& row, const QDate& today)
{
    VisitInsurance out;
    const QDate born = row(QStringLiteral("DatRodj")).toDate();
    // The born < today test keeps a birth date of today, or one in the future, from giving the
    // exemption.
    if (born.isValid() && born < today && born.daysTo(today) < youthExemptionDays) {
        out.exemption = QStringLiteral("70");
        return out;
    }
    const db::Value code = row(QStringLiteral("SifraOslob"));
    // A code alone is not enough: the exemption flag must also be set, otherwise the supplementary
    // rule is tried.
    if (!code.isNull() && isTrue(row(QStringLiteral("OslobSudj")))) {
        out.exemption = code.toString();
        return out;
    }
    if (isTrue(row(QStringLiteral("Dopunsko")))) {
        const QDate validTo = row(QStringLiteral("IskDopVrijediDo")).toDate();
        // A Null or invalid validity date gives no card number. A validity date equal to today
        // still counts.
        if (validTo.isValid() && validTo >= today) out.supplementary = row(QStringLiteral("BrojIskDop")).toString();
    }
    return out;
}

QStringList missingDataMessages(const RowField& row)
{
    QStringList m;
    if (row(QStringLiteral("DatRodj")).isNull())
        m << QStringLiteral("Molim kliknite na opće podatke pacijenta i upišite datum rođenja!");
    if (isEmpty(row(QStringLiteral("SifraIspostave"))))
        m << QStringLiteral("Molim kliknite na opće podatke pacijenta i upišite šifru ispostave pacijenta!");
    if (isEmpty(row(QStringLiteral("KatOsig"))))
        m << QStringLiteral("Molim kliknite na opće podatke pacijenta i upišite kategoriju osiguranja pacijenta!");
    return m;
}

int warningCode(const RowField& row)
{
    int code = isTrue(row(QStringLiteral("Alarm"))) ? 1 : 0;
    const db::Value confirmed = row(QStringLiteral("Neprijeporan"));
    // Only an explicit false adds 2, and a Null flag is left alone, so the code is always 0 to 3.
    if (!confirmed.isNull() && !confirmed.toBool()) code += 2;
    return code;
}

QString warningMessage(int code)
{
    const QString check = QStringLiteral("Molim provjerite opće podatke pacijenta!");
    const QString disputed = QStringLiteral("Pacijent nije neprijeporan!");
    switch (code) {
    case 1: return check;
    case 2: return disputed;
    case 3: return check + QStringLiteral("\r\n") + disputed;
    default: return {};
    }
}

}  // namespace patients
