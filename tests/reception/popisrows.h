#pragma once
// Register rows for the reception tests, written by column names.
#include "platform/db/database.h"

#include <QStringList>
#include <utility>
#include <vector>

namespace receptiontest {

// Adds a register row by column names; returns its ID.
inline qint64 addPatient(db::Database& d, const std::vector<std::pair<QString, db::Value>>& fields)
{
    QStringList names, marks;
    db::Params params;
    for (const auto& [n, v] : fields) {
        names << n;
        marks << "?";
        params.push_back(v);
    }
    d.exec("INSERT INTO Popis (" + names.join(',') + ") VALUES (" + marks.join(',') + ")", params);
    return d.lastInsertRowId();
}

}  // namespace receptiontest
