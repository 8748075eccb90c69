#pragma once
// The practice's own registers: a patient entered into a named register on a date
// with an optional note, and the period report of one register or of all.
#include <QDate>
#include <QString>
#include <QStringList>
#include <vector>

namespace db {
class Database;
}

namespace procedures {

struct Register {
    qint64 id = 0;
    QString name;
};

// The registers in their list order.
std::vector<Register> registers(db::Database& pelko);

// The date field's text as an entry's date: exactly "dd.mm.yy" naming a real day;
// invalid otherwise.
QDate entryDate(const QString& field);

// The lines of the period report (both ends of the period included), for the given
// registers in this order.
QStringList registersReport(db::Database& pelko, const std::vector<Register>& which, const QDate& from,
                            const QDate& to);

}  // namespace procedures
