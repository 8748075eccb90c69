#pragma once
// The practice's prescription consumption log: one row in RpPotrosnja of Pelko.mdb
// for every prescription sent or printed from the prescriptions window. The drug
// code, the package text and the signature text are kept once each in the small
// dictionaries RpSifraLijeka, RpPakiranje and RpSignatura; the log row refers to
// their ids. The log holds at most one row per patient, day, drug code, package
// and signature.
#include <QString>

namespace ui {
class Window;
}

namespace prescriptions {

// The prescription as the window shows it.
struct PrescriptionUse {
    QString patientId;      // the window's patient (recept's Label2)
    QString drugCode;       // Sifra of the chosen drug (DBGrid1 column 7)
    QString drugLine;       // Text1(0); one blank means "no drug"
    QString quantityLine;   // Text1(1)
    QString signatureLine;  // Text1(2), beginning "S. "
    QString packages;       // Text1(4)
    QString specialist;     // Text1(5)
    QString diagnosis;      // Text4
    bool primary = false;    // Check1(0) "Prim."
    bool secondary = false;  // Check1(1) "Sek."
};

// Reads the prescription from the prescriptions window's controls by their names
// (the chosen drug is the current row of its Data1).
PrescriptionUse prescriptionUseOf(const ui::Window& recept);

// Writes the log row of a prescription (finding or adding its dictionary entries),
// unless the drug code is "0000000000" or the drug line is one blank. Afterwards,
// when the main window's current visit has no diagnosis yet, it gets the
// prescription's. Database errors (db::Error) go to the caller; dictionary entries
// added before a failure stay.
void logPrescriptionConsumption(const PrescriptionUse& use);
// The same for the prescription the window shows.
void logPrescriptionConsumption(const ui::Window& recept);

}  // namespace prescriptions
