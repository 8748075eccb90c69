#pragma once
// The paper prints of the prescriptions window: the insurer's form "Rp" (whole,
// heading only, magistral), the white prescription "BijeliRecept", and the two
// options that show information from outside the practice (the report of the
// pharmacies' dispensings and the medicines agency's drug search).
#include "platform/db/value.h"

#include <QString>

namespace prescriptions {

class recept;

// Works on the window's own controls (a friend of recept).
class PaperPrints {
public:
    // Connects the menu items ispi, zagl, bijrp, pregsvihrealrec and provlijagenczalij.
    static void connectMenus(recept* w);

    // isprec: true when the page reached the printer (the magistral entry's log row
    // is then written); a failed print has been reported to the user.
    static bool printForm(recept& w, int ib1);
    static void printWhole(recept& w);     // ispi, F12
    static void printHeading(recept& w);   // zagl, F9
    static void printWhite(recept& w);     // bijrp
    static void dispensedReport(recept& w);  // pregsvihrealrec
    static void agencyCheck(recept& w);      // provlijagenczalij
};

// The key of the setting (Postavke.ini) that holds the medicines agency's web
// address; there is no default.
inline constexpr const char* agencySiteSetting = "Poveznice/AgencijaZaLijekove";
// The agency's drug search: the site's root path with this query.
QString agencySearchAddress(const QString& site);

}  // namespace prescriptions
