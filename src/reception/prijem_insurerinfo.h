#pragma once
// The main window's insurer items of the service menu: the loading of the
// insured-patient list and the two card checks on the insurers' web pages, with the
// label that shows the list's progress. The checks live in later parts of the
// program, which install them here; an item without its check stays hidden.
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
