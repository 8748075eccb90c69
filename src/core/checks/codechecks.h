#pragma once
// Checks and look-ups of a code that a window is about to use. Each leaves its
// result in the shared state (codeCheckFlag, placeName), which the caller reads
// right after the call; the result is also returned.
#include <QString>

namespace core {

// Whether an ICD-10 diagnosis code is in table MKBDijagnoze of Lista.mdb (letter
// case does not matter). Not found: shows "Dijagnoza <code> nije pronađena u MKB.
// Molim ispravite!" and sets codeCheckFlag to -1; found: 0.
int checkDiagnosisCode(const QString& code);

// Whether a country code is one of the loaded convention countries (exact
// comparison, letter case counts). Found: codeCheckFlag -1; not found: 0. An
// empty code is never found. Shows nothing.
int checkCountryCode(const QString& code);

// The place name of a postal code from table Posta of Lista.mdb (the first row
// when there are several), or the empty text; left in placeName.
QString lookupPlaceByPostCode(const QString& postCode);

}  // namespace core
