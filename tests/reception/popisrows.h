#pragma once
// Register rows for the reception tests. The register table belongs to the patient
// subsystem; when its declaration is not part of this build the tests make a table
// of the same column positions themselves.
#include "platform/db/database.h"

#include <QStringList>
#include <utility>
#include <vector>

namespace receptiontest {

inline QStringList popisFallbackColumns()
{
    QStringList c{"ID", "Prezime", "Ime", "DatRodj", "Spol", "MB", "JMBG", "BrojOsigOsobe", "BrojObveze",
                  "SifraIspostave", "KatOsig", "OsnovaOsiguranja", "Nositelj", "Ulica", "Grad", "Posta",
                  "Telefon", "Fax", "Mobitel", "Mail", "IskaznicaVrijediDo", "OslobSudj", "SifraOslob",
                  "BrojIskOsl", "IskOslVrijediDo", "Dopunsko", "BrojIskDop", "IskDopVrijediDo",
                  "DrzavaKonvencije", "BrojKonvencije", "IndikatorKonvencije"};
    for (int i = 31; i <= 37; ++i) c << QStringLiteral("Slobodno%1").arg(i);
    c << "DonatorOrgana" << "DDK";
    for (int i = 40; i <= 64; ++i) c << QStringLiteral("Slobodno%1").arg(i);
    c << "OIB" << "PolicaAktivna" << "IzabraniDr" << "DatumProvjere" << "IzabraniDent" << "FiksTel" << "MobTel"
      << "Izbrisan";
    return c;
}

inline void ensurePopis(db::Database& d)
{
    if (d.hasTable("Popis")) return;
    QStringList defs;
    for (const QString& c : popisFallbackColumns())
        defs << (c == "ID" ? QStringLiteral("ID INTEGER PRIMARY KEY AUTOINCREMENT") : c + " TEXT COLLATE HR");
    d.exec("CREATE TABLE Popis (" + defs.join(", ") + ")");
}

// Adds a register row by column names; returns its ID.
inline qint64 addPatient(db::Database& d, const std::vector<std::pair<QString, db::Value>>& fields)
{
    ensurePopis(d);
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
