#pragma once
namespace db {
class Database;
}
namespace injuryinvoices {
// OZZRacuni, OZZRacuni2, OsobniRacuni and OsobniRacuni2 of Pelko.mdb.
void declareInjuryInvoiceTables();
// A few demo procedures in each catalogue and demo drugs for invoices, for the
// demo practice (the practice keeps its own catalogues).
void fillDemoCatalogues(db::Database& pelko);
}  // namespace injuryinvoices
