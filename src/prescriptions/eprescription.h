#pragma once
// Sending the prescription of the prescriptions window as an e-prescription: the
// checks of "Pošalji na Cezih", the request rows for the companion, the visit links,
// and the list of today's e-prescriptions with the network's answers (tab
// "Provjera poruka"). Works on the window's controls; the window is its friend.
#include <QString>

namespace prescriptions {

class recept;

class EPrescriptionSender {
public:
    explicit EPrescriptionSender(recept& w) : w(w) {}

    // Connects the window's send button and the links of its offered packages and
    // signature; called once by the window's constructor.
    static void attach(recept& w);

    // The click of "Pošalji na Cezih".
    void send();
    // Rebuilds the list of today's e-prescriptions of the patient in rt1.
    void refreshSentPrescriptions();
    // The links al2(0) and al2(2): the chosen drug's offered packages and signature.
    void changeOfferedPackages();
    void changeSignature();

private:
    // The checks; true when the prescription may go. toothMark: two digits or empty.
    bool checksPass(QString& toothMark);
    // Writes the e-prescription; listFlag 1 for the supplementary list, else 0.
    void queueEPrescription(int listFlag, const QString& toothMark);

    recept& w;
};

// Whether an e-prescription of this drug for this MBO was written after today's
// midnight, whatever became of it since.
bool sentTodayAlready(const QString& drugCode, const QString& mbo);

// The text that the main window's current visit shows in the named control, and
// writing it ("Label2(3)" the patient, "Text6" the diagnosis, "Text5(0)" ...).
QString visitControlText(const QString& name);
void setVisitControlText(const QString& name, const QString& text);

}  // namespace prescriptions
