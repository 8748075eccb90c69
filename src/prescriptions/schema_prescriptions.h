#pragma once
namespace db {
class Database;
}
namespace prescriptions {
// Recepti and OblikLijeka of Pelko.mdb and the national drug list's tables of
// Lista.mdb.
void declarePrescriptionTables();
// The consumption log and the visit links of e-prescriptions (called by the above).
void declareEPrescriptionTables();
// The demo practice's drug table (a demo set of every list colour).
void fillDemoDrugs(db::Database& pelko);
}
