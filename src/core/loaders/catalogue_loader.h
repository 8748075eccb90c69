#pragma once
// Loading of the procedure catalogues, the insurer's DTP catalogue and the
// customisation row into the shared state. Each throws db::Error (with a Croatian
// message) when its database or table cannot be read.

namespace db {
class Database;
}

namespace core {

// Reads the four procedure catalogues of Pelko.mdb into their arrays and labels
// the main window's links al1(0) to al1(152) (through windowHooks()).
void loadProcedureButtons();
// The same through a connection to Pelko.mdb the caller holds open: each new
// connection reads the whole schema again.
void loadProcedureButtons(db::Database& pelko);

// Reads table DTP of Lista.mdb into dtpTable and fills the list of the
// non-standard procedures window (through windowHooks()).
void loadDtpTable();
void loadDtpTable(db::Database& lista);

// Reads fields 0 to 29 of the first row of Prilagodba into customisationData.
void loadCustomisation();
void loadCustomisation(db::Database& pelko);

}  // namespace core
