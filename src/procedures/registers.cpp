#include "procedures/registers.h"

#include "core/state/sharedstate.h"
#include "platform/db/database.h"
#include "platform/format.h"

#include <QRegularExpression>

namespace procedures {

namespace {
// The entries' second field starts at column 15 of the report's lines.
constexpr int secondColumn = 15;
const QString indent(secondColumn - 1, u' ');
}  // namespace

std::vector<Register> registers(db::Database& pelko)
{
    std::vector<Register> out;
    for (const auto& row : pelko.rows(QStringLiteral("SELECT ID, Naziv FROM Evidencije ORDER BY ID")))
        out.push_back({row[0].toInt(), row[1].toString()});
    return out;
}

QDate entryDate(const QString& field)
{
    static const QRegularExpression shape(QStringLiteral("^\\d\\d\\.\\d\\d\\.\\d\\d$"));
    if (!shape.match(field).hasMatch()) return {};
    return fmt::typedDate(field);
}

QStringList registersReport(db::Database& pelko, const std::vector<Register>& which, const QDate& from,
                            const QDate& to)
{
    const core::PracticeData& practice = core::state().practiceData;
    QStringList lines{QString(), QString(),
                      QStringLiteral("Zdravstvena ustanova: ") + practice[0].toString(),
                      QStringLiteral("Šifra ustanove: ") + practice[13].toString(),
                      QStringLiteral("Zdravstveni djelatnik: ") + practice[25].toString() + u' ' + practice[26].toString(),
                      QString(), QString(),
                      QStringLiteral("Pregled evidencija"),
                      QStringLiteral("od ") + fmt::shortDate(from) + QStringLiteral(" do ") + fmt::shortDate(to)};
    db::Statement entries = pelko.prepare(QStringLiteral(
        "SELECT Evid.Datum, Popis.Prezime, Popis.Ime, Popis.DatRodj, Evid.Napomena FROM Evid JOIN Popis ON "
        "Evid.Sfp = Popis.ID WHERE Evid.IDEvid = ? AND Evid.Datum >= ? AND Evid.Datum <= ? ORDER BY Evid.Datum, Evid.ID"));
    for (const Register& r : which) {
        lines << QString() << QString() << r.name << QString();
        entries.reset();
        entries.bindAll({r.id, fmt::isoDate(from), fmt::isoDate(to)});
        int n = 0;
        while (entries.step()) {
            QString first = QString::number(++n) + QStringLiteral(". ") + fmt::shortDate(entries.column(0).toDate());
            const QString second = entries.column(1).toString() + u' ' + entries.column(2).toString() + u' ' +
                                   fmt::shortDate(entries.column(3).toDate());
            // At least one blank stands before the second field.
            if (first.size() < secondColumn - 1) {
                lines << first.leftJustified(secondColumn - 1) + second;
            } else {
                lines << first << indent + second;
            }
            const QString note = entries.column(4).toString();
            if (!note.isEmpty()) lines << indent + note;
        }
    }
    return lines;
}

}  // namespace procedures
