#pragma once
// Loading of the practice and doctor data into the shared state.
#include <QString>

namespace core {

// Fills practiceData (slots 0 to 18 and 24 to 40), messageTypeSuffix and, when
// the file prp.dll exists, viewPassword; opens the main database that the
// counters use; rewrites the doctor's rows in the companion database. Runs on
// every change of the start-up password box and when the practice-data window is
// left. Throws db::Error (with a Croatian message) when a database or a table
// cannot be read or written.
void loadPracticeData();

// The city of the insurer's regional office from its three-digit code.
QString regionalOfficeCity(const QString& officeCode);

// The maker's contact address written into the companion's employee rows.
extern const char* const makerMailLink;

}  // namespace core
