#pragma once
// A small practice for the drawers of the group invoice: patients, closed visits
// with their procedure slots, drawer rows and a DTP catalogue, written straight into
// the databases of a program folder.
#include "core/state/sharedstate.h"
#include "platform/db/database.h"

#include <QDate>
#include <QString>
#include <utility>
#include <vector>

namespace testsupport {

struct DrawerPractice {
    db::Database& pelko;

    struct Slot {
        QString code;
        QString quantity;
    };

    // A catalogue row: code, amount, the drawer flag and the value copied into the
    // drawers (column 6).
    static void catalogue(const std::vector<std::tuple<QString, double, QString>>& rows)
    {
        auto& dtp = core::state().dtpTable;
        dtp.clear();
        for (const auto& [code, amount, flag] : rows) {
            core::DtpTable::Row r;
            r[core::DtpTable::Code] = code;
            r[core::DtpTable::Name] = QStringLiteral("Postupak ") + code;
            r[core::DtpTable::Amount] = amount;
            r[core::DtpTable::DrawerValue] = QStringLiteral("V") + code.right(3);
            r[core::DtpTable::DrawerFlag] = flag;
            dtp.append(r);
        }
    }

    qint64 patient(const QString& surname, const QString& category = {}, const QString& mbo = {},
                   const QString& insuredNumber = {})
    {
        pelko.exec("INSERT INTO Popis (Prezime, Ime, KatOsig, MB, BrojOsigOsobe) VALUES (?, 'ANA', ?, ?, ?)",
                   {surname, category.isEmpty() ? db::Value() : db::Value(category),
                    mbo.isEmpty() ? db::Value() : db::Value(mbo),
                    insuredNumber.isEmpty() ? db::Value() : db::Value(insuredNumber)});
        return pelko.lastInsertRowId();
    }

    // A visit of the patient on that date text ("dd.MM.yy"), closed unless told.
    qint64 visit(const QString& date, qint64 patientId, const std::vector<Slot>& slotList, bool closed = true)
    {
        QStringList cols{"Datum", "ID", "Prezime", "Ime", "CezihKrajPregleda"};
        db::Params values{date, QString::number(patientId), QStringLiteral("PREZIME"), QStringLiteral("IME"),
                          closed ? -1 : 0};
        for (size_t k = 0; k < slotList.size(); ++k) {
            cols << QStringLiteral("D%1").arg(k, 2, 10, QChar('0')) << QStringLiteral("Kd%1").arg(k, 2, 10, QChar('0'));
            values.push_back(slotList[k].code.isEmpty() ? db::Value() : db::Value(slotList[k].code));
            values.push_back(slotList[k].quantity);
        }
        QStringList marks;
        for (int i = 0; i < cols.size(); ++i)
            marks << QStringLiteral("?");
        pelko.exec(QStringLiteral("INSERT INTO Pelko (%1) VALUES (%2)").arg(cols.join(','), marks.join(',')), values);
        return pelko.lastInsertRowId();
    }

    qint64 drawerRow(qint64 patientId, const QDate& date, const QString& code, double quantity, double price,
                     qint64 visit = 0, const db::Value& mark = {})
    {
        pelko.exec("INSERT INTO Ladice (IDPac, Datum, DTP, Kol, Cijena, BrPosjete, RnBr) VALUES (?, ?, ?, ?, ?, ?, ?)",
                   {patientId, date, code, quantity, price, visit, mark});
        return pelko.lastInsertRowId();
    }

    db::Value drawnMark(qint64 visit) { return pelko.scalar("SELECT P9 FROM Pelko WHERE Br = ?", {visit}); }
    // The visit's drawer rows as "code quantity price", in ID order.
    QStringList rowsOf(qint64 visit)
    {
        QStringList out;
        for (const auto& r : pelko.rows("SELECT DTP, Kol, Cijena FROM Ladice WHERE BrPosjete = ? ORDER BY ID", {visit}))
            out << QStringLiteral("%1 %2 %3").arg(r[0].toString(), r[1].toString(), r[2].toString());
        return out;
    }
    qint64 drawerCount() { return pelko.scalar("SELECT count(*) FROM Ladice").toInt(); }
};

}  // namespace testsupport
