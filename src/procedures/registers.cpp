#include "procedures/registers.h"

#include "core/state/sharedstate.h"
#include "platform/db/database.h"
#include "platform/format.h"

#include <QHash>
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
    // The entries first, register by register; then their patients, read in the
    // order of their ids (a register's entries name patients all over the register,
    // and reading them in key order reads each part of it once).
    struct Entry {
        db::Value day, patient, note;
    };
    std::vector<std::vector<Entry>> entries(which.size());
    {
        db::Statement st = pelko.prepare(QStringLiteral(
            "SELECT Datum, Sfp, Napomena FROM Evid WHERE IDEvid = ? AND Datum >= ? AND Datum <= ? ORDER BY Datum, ID"));
        for (size_t i = 0; i < which.size(); ++i) {
            st.reset();
            st.bindAll({which[i].id, fmt::isoDate(from), fmt::isoDate(to)});
            while (st.step()) entries[i].push_back({st.column(0), st.column(1), st.column(2)});
        }
    }
    QHash<qint64, QString> names;  // "surname name birth date" by patient id
    if (!which.empty()) {
        QString ids = QStringLiteral("?");
        for (size_t i = 1; i < which.size(); ++i) ids += QStringLiteral(", ?");
        db::Statement st = pelko.prepare(
            QStringLiteral("SELECT ID, Prezime, Ime, DatRodj FROM Popis WHERE ID IN (SELECT Sfp FROM Evid WHERE IDEvid "
                           "IN (") +
            ids + QStringLiteral(") AND Datum >= ? AND Datum <= ?) ORDER BY ID"));
        db::Params params;
        for (const Register& r : which) params.push_back(r.id);
        params.push_back(fmt::isoDate(from));
        params.push_back(fmt::isoDate(to));
        st.bindAll(params);
        while (st.step())
            names.insert(st.column(0).toInt(), st.column(1).toString() + u' ' + st.column(2).toString() + u' ' +
                                                        fmt::shortDate(st.column(3).toDate()));
    }
    for (size_t i = 0; i < which.size(); ++i) {
        lines << QString() << QString() << which[i].name << QString();
        int n = 0;
        for (const Entry& e : entries[i]) {
            // An entry whose patient is no longer in the register is left out.
            const auto name = e.patient.isNull() ? names.constEnd() : names.constFind(e.patient.toInt());
            if (name == names.constEnd()) continue;
            QString first = QString::number(++n) + QStringLiteral(". ") + fmt::shortDate(e.day.toDate());
            // At least one blank stands before the second field.
            if (first.size() < secondColumn - 1) {
                lines << first.leftJustified(secondColumn - 1) + *name;
            } else {
                lines << first << indent + *name;
            }
            const QString note = e.note.toString();
            if (!note.isEmpty()) lines << indent + note;
        }
    }
    return lines;
}

}  // namespace procedures
