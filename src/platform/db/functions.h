#pragma once
struct sqlite3;
namespace db {
// Installs the old engine's behaviour on a connection: the collation "HR", LIKE
// with the old patterns, and the SQL functions the program's queries use.
void installOldEngineFunctions(sqlite3* db);
}  // namespace db
