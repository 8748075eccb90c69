#pragma once
// The database of the maker's fiscalisation program Kasnor, which the practice
// runs beside this program: the practice-data window reads its office data for
// the act on the business premises, and the patient export writes customers into
// it. It is found by one rule: the folder set as "Kasnor/Mapa" in Postavke.ini,
// or else the sibling folder of the program folder named "Kasnor" followed by the
// program folder's mark (the program in ~/Pelko1 finds ~/Kasnor1); the file in it
// is always Kasnor.db (SQLite).
#include "platform/db/value.h"

#include <QString>

namespace startup {

inline constexpr const char* fiscalDatabaseFileName = "Kasnor.db";

// The folder and the full path of the fiscalisation program's database.
QString fiscalDatabaseFolder();
QString fiscalDatabasePath();

// The first row of its table Opci: the cashier, the cashier's OIB, the mark of
// the cash device and the working hours (Null when not given).
struct FiscalOffice {
    QString cashier;
    QString cashierOib;
    QString deviceMark;
    db::Value workingHours;
};

struct FiscalOfficeRead {
    enum class Status { Missing, Read, Unreadable };
    Status status = Status::Missing;
    FiscalOffice office;
    QString problem;  // for the user, when Unreadable
};

// Missing when there is no database file; Unreadable (with the reason) when the
// file cannot be opened, has no table Opci or no row in it.
FiscalOfficeRead readFiscalOffice();

}  // namespace startup
