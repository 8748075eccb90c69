#pragma once
// The program writes its SQL as the old engine read it; before SQLite prepares a
// statement two things change:
//  - isnull, left and right are words of SQLite's own grammar: as functions of the
//    old engine they are called under other names (isnull_, left_, right_);
//  - the old engine compared every text without regard to case, whatever its
//    operands. SQLite uses a column's collation, but a comparison of a function's
//    result, a literal or a bound value falls back to a byte comparison. Text
//    literals and the results of text functions are therefore marked with the
//    collation "HR", so that `left(Prezime, 2) = ?`, `'abc' = 'ABC'`,
//    `ucase(x) IN (...)` or `ORDER BY mid(x, 2)` compare as the columns do.
//    Literals of digits and signs only, and the arguments of date functions,
//    stay as they are, so that comparisons with date columns keep their indexes.
//    A result column that gets marked keeps its name as written.
// Definitions (CREATE, ALTER, PRAGMA ...) only get the function names.
#include <QString>

namespace db {

QString rewriteForOldEngine(const QString& sql);

}  // namespace db
