#pragma once
// Checking a patient's insurance on the insurers' own web pages: the number the page
// asks for goes to the clipboard, the user is told where to paste it, and the page
// opens in the browser. The program reads nothing from the pages.
#include <QString>

namespace portal {

// Croatia osiguranje's supplementary card (19 digits).
void checkCroatiaCard(const QString& patientId);
// The national insurer's status of basic and supplementary insurance: the OIB, else
// the MBO, else the insured-person number, else the insurer's own supplementary card.
void checkInsuranceStatus(const QString& patientId);

}  // namespace portal
