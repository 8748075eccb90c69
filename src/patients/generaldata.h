#pragma once
// The checks and normalisations of the patient's general data, run when the
// general-data window is left. They work on the texts of the window's boxes: each
// step may rewrite a box (trimmed, upper-cased, a six-digit date given its
// points), and the first failed check stops the run with its message. What the
// earlier steps rewrote stays in the boxes.
#include "platform/db/value.h"

#include <QString>

namespace patients {

struct GeneralDataBoxes {
    QString surname;              // Prezime
    QString firstName;            // Ime
    QString birthDate;            // DatRodj
    QString sex;                  // Spol
    QString mbo;                  // MB
    QString oib;                  // OIB
    QString category;             // KatOsig
    QString countryCode;          // DrzavaKonvencije
    QString conventionNumber;     // BrojKonvencije
    QString conventionIndicator;  // IndikatorKonvencije
    QString exemptionValidTo;     // IskOslVrijediDo
    QString supplementaryValidTo; // IskDopVrijediDo
    QString registrationDate;     // DatumUpisa
    bool exempt = false;          // OslobSudj
    bool supplementary = false;   // Dopunsko
};

// Runs the checks in their fixed order. Returns the message of the first failed
// check, or the empty text when the data may be saved. The country code is looked
// up in table Drzave of Lista.mdb.
QString checkGeneralData(GeneralDataBoxes& b);

// The message for a convention country that Drzave does not hold (it lists every
// country), or the empty text when the code is there. The code is a bound value.
QString checkConventionCountry(const QString& code);

// The first character of a stored surname lies between "A" and "Ž" (every Latin
// capital with the Croatian ones).
bool isValidSurname(const QString& surname);

// The value a date box stores: Null for an empty box or a text that names no
// day, otherwise the date.
db::Value dateBoxValue(const QString& text);

}  // namespace patients
