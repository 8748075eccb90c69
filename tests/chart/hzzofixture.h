/*
 * Gives each dental status test a known starting point: a reset shared state, a restarted random
 * sequence, a clock fixed at 15.03.2024 10:20:30, and practice data set at fixed indexes, with the
 * clock and state undone on teardown. The helpers add register and status rows to the practice
 * database, read rows from it and from the message database, and count the six message tables.
 * Each helper opens its own connection by file name.
 */
#pragma once
// A program folder with a practice, register rows and insurer's dental statuses,
// for the tests of the dental status window and of its message to the network.
#include "core/state/sharedstate.h"
#include "platform/clock.h"
#include "platform/db/database.h"
#include "support/programfolder.h"

#include <QMap>
#include <gtest/gtest.h>

namespace charttest {

using Rows = std::vector<std::vector<db::Value>>;

class HzzoFixture : public ::testing::Test {
protected:
    HzzoFixture()
    {
        core::resetState();
        // Restarting lets a test draw the next value itself and then restart, so it can predict
        // the number the run will draw.
        prandom::restart();
        pclock::set(QDateTime(QDate(2024, 3, 15), QTime(10, 20, 30)));
        // Some of these values come back in the queued message rows, so changing one changes the
        // expected rows in the message tests.
        auto& pd = core::state().practiceData;
        pd[0] = QString("Ordinacija dentalne medicine Ana Zubić");
        pd[1] = QString("Korzo 5, Rijeka");
        pd[13] = QString("0123456");
        pd[24] = QString("12345678901");
        pd[25] = QString("Ana");
        pd[26] = QString::fromUtf8("Zubić");
        pd[27] = QString("1234567");
    }
    ~HzzoFixture() override
    {
        pclock::reset();
        core::resetState();
    }
    void patient(qint64 id, const db::Value& mb, const db::Value& sex = "M", bool deleted = false)
    {
        // Every patient gets the same name, birth date and address. Only the id, MB, sex and
        // deleted flag vary, so message rows can be checked against fixed values.
        db::Database d("Pelko.mdb");
        d.exec("INSERT INTO Popis (ID, Prezime, Ime, DatRodj, Spol, MB, Ulica, Grad, Posta, Izbrisan) "
               "VALUES (?, 'HORVAT', 'IVAN', '1980-05-07', ?, ?, 'Korzo 1', 'Rijeka', '51000', ?)",
               {id, sex, mb, deleted});
    }
    // A status row; teeth maps a tooth number to its letter (a Null value for none).
    qint64 status(qint64 patientId, const QDate& date, const QMap<int, db::Value>& teeth = {},
                  const db::Value& completed = {}, const db::Value& visit = {})
    {
        db::Database d("Pelko.mdb");
        d.exec("INSERT INTO StatusHZZO (IDPac, Datum, StatusKompletiran, BrojPosjete) VALUES (?, ?, ?, ?)",
               {patientId, date, completed, visit});
        const qint64 id = d.lastInsertRowId();
        // Each tooth is written by its own UPDATE on the row just inserted, with the column named
        // from the tooth number, so 11 gives Z11. A Null value leaves the tooth unset, while an
        // empty text counts as entered.
        for (auto it = teeth.begin(); it != teeth.end(); ++it)
            d.exec(QString("UPDATE StatusHZZO SET Z%1 = ? WHERE ID = ?").arg(it.key()), {it.value(), id});
        return id;
    }
    Rows pelko(const QString& sql, const db::Params& params = {})
    {
        db::Database d("Pelko.mdb");
        return d.rows(sql, params);
    }
    Rows kovra(const QString& sql)
    {
        db::Database d("kovradb.mdb");
        return d.rows(sql);
    }
    // The table name is pasted into the SQL, so it must be one of the fixed table names.
    qint64 count(const QString& table) { return kovra("SELECT count(*) FROM " + table)[0][0].toInt(); }
    // Every message table's row count, data to queue.
    std::vector<qint64> counts()
    {
        // The order runs from the data row to the queue row, so a test can compare all six counts
        // with one vector.
        return {count("KomunikacijskaPorukaData"), count("KomunikacijskaPoruka"),
                count("KomunikacijskaPorukaPostupci"), count("KomunikacijskaPorukaPostupciEntiteti"),
                count("KomunikacijskaPorukaPrimatelji"), count("PorukeZaSlanje")};
    }
    db::Value taken(qint64 statusId)
    {
        // Null means the status has not been taken into a message yet. A run stamps the status
        // with the clock's time.
        return pelko("SELECT Komunikacijska FROM StatusHZZO WHERE ID = ?", {statusId})[0][0];
    }

    testsupport::ProgramFolder folder;
};

}  // namespace charttest
