#pragma once
// The tables of every database file, declared once by the subsystem that writes
// them, with their columns in position order (many routines read fields by
// position). From these declarations the program creates missing database files,
// tables and columns at start, and fills the rows that must exist.
#include "platform/db/database.h"

#include <functional>
#include <initializer_list>

namespace schema {

using db::ColType;

struct Column {
    QString name;
    ColType type = ColType::Text;
    int size = 0;        // text size in characters; 0 = not given
    QString defaultSql;  // SQL literal, e.g. "0" or "'N'"; empty = Null
};

// Short constructors so that a declaration reads like the data dictionary.
inline Column text(const QString& n, int size = 0) { return {n, ColType::Text, size, {}}; }
inline Column memo(const QString& n) { return {n, ColType::Memo, 0, {}}; }
inline Column byte_(const QString& n) { return {n, ColType::Byte, 0, {}}; }
inline Column integer(const QString& n) { return {n, ColType::Integer, 0, {}}; }
inline Column long_(const QString& n) { return {n, ColType::Long, 0, {}}; }
inline Column counter(const QString& n) { return {n, ColType::Counter, 0, {}}; }
inline Column single(const QString& n) { return {n, ColType::Single, 0, {}}; }
inline Column double_(const QString& n) { return {n, ColType::Double, 0, {}}; }
inline Column currency(const QString& n) { return {n, ColType::Currency, 0, {}}; }
inline Column yesno(const QString& n) { return {n, ColType::YesNo, 0, "0"}; }
inline Column date(const QString& n) { return {n, ColType::Date, 0, {}}; }
inline Column datetime(const QString& n) { return {n, ColType::DateTime, 0, {}}; }
inline Column withDefault(Column c, const QString& sql) { c.defaultSql = sql; return c; }

struct Table {
    QString database;  // file name, e.g. "Pelko.mdb"
    QString name;
    std::vector<Column> columns;
    std::vector<QString> indexSql;  // CREATE INDEX statements run after the table is made
    // Fills the rows that must exist in a newly created table (may be empty).
    std::function<void(db::Database&)> seed;
    // The seed is a reference list (codes, diagnoses, places) that a practice loads
    // itself; the shipped rows are only a demo set.
    bool referenceList = false;
};

// Adds a table to the declarations. A later declaration of the same database and
// table replaces the earlier one.
void declare(Table t);
const std::vector<Table>& tables();
const Table* find(const QString& database, const QString& name);
QStringList databases();
// Forgets every declaration (tests).
void clear();

// CREATE TABLE text of a declaration.
QString createSql(const Table& t);

// Creates every declared database file of the current folder that is missing, the
// tables that are missing, and appends declared columns missing from a table.
// Newly created tables are seeded.
void ensureAll();
// Creates or completes one database. fileName: the file to write, when not the
// database's own name (a new practice is built under temporary names). withLists
// false leaves the reference lists of newly created tables empty.
void ensureDatabase(const QString& database, const QString& fileName = {}, bool withLists = true);

// Loads a data file of rows into a table: UTF-8 text, one row per line, fields
// separated by tabs, "\N" for Null, "\t" "\n" "\\" escapes. The first line names
// the columns. Used for shipped reference data and layout tables.
void loadRows(db::Database& d, const QString& table, const QString& dataFile);

// The seed of a reference list from its demo file built into the program
// (":/data/demo/<file>"); a missing file leaves the table empty, with a warning.
std::function<void(db::Database&)> demoRows(const QString& table, const QString& file);

}  // namespace schema
