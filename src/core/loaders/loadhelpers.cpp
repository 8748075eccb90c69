/*
 * Helpers that the loaders share: turning Null into empty text, checking that a table has a row,
 * giving a value's text, and reading the first line and first item of a small Windows-1250
 * settings file.
 */
#include "core/loaders/loadhelpers.h"

#include "platform/codec.h"
#include "platform/db/recordset.h"
#include "platform/format.h"

#include <QFile>

namespace core::loaders {

db::Value nullToEmpty(const db::Value& v)
{
    return v.isNull() ? db::Value(QString()) : v;
}

void requireRow(const db::Recordset& rs, const QString& table)
{
    if (rs.isEmpty())
        throw db::Error(1, QStringLiteral("U tablici %1 nema podataka (nedostaje prvi redak).").arg(table));
}

QString joinText(const db::Value& v)
{
    return v.isReal() ? fmt::text(v.toDouble()) : v.toString();
}

QString firstLineOf(const QString& fileName)
{
    QFile f(fileName);
    if (!f.open(QIODevice::ReadOnly))
        return {};
    QByteArray line = f.readLine();
    // Strips every trailing line-end character, in any mix, so "abc\r\n" becomes "abc".
    while (line.endsWith('\n') || line.endsWith('\r'))
        line.chop(1);
    return codec::fromWin1250(line);
}

QString firstItem(const QString& line)
{
    const QString s = line.trimmed();
    if (s.startsWith(QLatin1Char('"'))) {
        const int end = s.indexOf(QLatin1Char('"'), 1);
        // A missing closing quote keeps the rest of the line, so "\"abc" gives "abc".
        return end < 0 ? s.mid(1) : s.mid(1, end - 1);
    }
    const int comma = s.indexOf(QLatin1Char(','));
    // Unquoted, " 12 , 34" gives "12".
    return (comma < 0 ? s : s.left(comma)).trimmed();
}

}  // namespace core::loaders
