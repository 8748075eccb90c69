#pragma once
// The main window's insurer items: "Informacije o pacijentu" in the Cezih menu; the
// loading of the insured-patient list and the two card checks on the insurers' web
// pages in the service menu, with the label that shows the list's progress. The windows and
// checks live in later parts of the program, which install them here.
#include <QString>
#include <functional>

namespace reception {

class prijem;

struct InsurerMenuActions {
    // Each takes the id of the current visit's patient (empty when none).
    std::function<void(const QString& patientId)> checkCroatiaCard;
    std::function<void(const QString& patientId)> checkInsuranceStatus;
    // "Učitaj podatke iz fajla s HZZO portala".
    std::function<void()> loadInsuredList;
};
InsurerMenuActions& insurerMenuActions();

void buildInsurerMenus(prijem* w);

}  // namespace reception
