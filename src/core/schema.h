#pragma once
namespace core {
// Declares the tables that subsystem 1 writes (and the reference tables it reads).
void declareSchema();
// Parts of the declaration, one per area of the subsystem.
void declareStateTables();      // practice data, customisation, counters, catalogues, code lists
void declareCompanionTables();  // kovradb.mdb, case links
void declarePrintTables();      // layout tables of Lista.mdb
}  // namespace core
