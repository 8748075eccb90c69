// "Pošalji potvrdu na portal" and "Storniraj već poslanu potvrdu": the certificate
// written as the insurer's file and handed to the portal window.
#include "core/checks/insurerfiles.h"
#include "core/state/sharedstate.h"
#include "insurance/copaymentfile.h"
#include "platform/clock.h"
#include "platform/ui/datacontrol.h"
#include "platform/ui/dialogs.h"
#include "portal/handover.h"
#include "prosthetics/certificatefile.h"
#include "prosthetics/potvoprotpom.h"

#include <QCheckBox>
#include <QDir>
#include <QLabel>
#include <QLineEdit>

namespace prosthetics {

// Every check and the save of the row come before the file is written, so a refusal leaves neither
// a file nor a portal hand-over.
void potvoprotpom::sendAidCertificate(int index)
{
    if (!Data4->isOpen() || !Data4->hasRow()) return;
    // Only index 1 cancels; 0 or any other index sends the certificate as new.
    const bool cancel = index == 1;
    if (cancel && !ui::confirm(QStringLiteral("Izabrali ste storniranje već poslane potvrde.\nOva opcija se koristi samo "
                                              "ako ste pogrešno poslali potvrdu (s pogrešnim podacima).\nŽelite li "
                                              "nastaviti?"),
                               QStringLiteral("Storniranje potvrde")))
        return;
    const core::PracticeData& practice = core::state().practiceData;
    CertificateFileInput in;
    in.number = Label2->text();
    in.dateText = Text1[5]->text();
    in.mb = Text1[7]->text();
    in.specialist = Text1[4]->text();
    in.dg1 = Text1[0]->text();
    in.dg2 = Text1[1]->text();
    in.dg3 = Text1[2]->text();
    in.over65 = Check1->isChecked();
    in.lines = aidLines();
    in.cells = schemeCells();
    in.practiceCode = practice.text(core::PracticeData::PracticeCode);
    in.declarant = insurance::holderCode(practice.text(core::PracticeData::DoctorCode));

    // The file's name and header carry the practice's code and the holder's, made of the doctor's.
    if (!core::insurerCodesPresent(core::PracticeCodeNeeded | core::DoctorCodeNeeded)) return;
    // sendRefusal sees whether this is a cancellation and today's date; a non-empty result is the
    // message.
    if (const QString refusal = sendRefusal(in, cancel, pclock::today()); !refusal.isEmpty()) {
        ui::msg(refusal);
        return;
    }
    if (!checkAidScheme()) return;
    // A code typed with spaces around 55 is stored and sent as 55; a code without surrounding
    // spaces leaves the row untouched.
    const QString exemption = Text1[6]->text().trimmed();
    if (exemption != Text1[6]->text()) Data4->setValue(QStringLiteral("SifraOslobadjanja"), exemption);
    in.exemption = exemption;
    if (const QString refusal = specialistRefusal(in); !refusal.isEmpty()) {
        ui::msg(refusal);
        return;
    }
    if (const QString refusal = fieldRefusal(in); !refusal.isEmpty()) {
        ui::msg(refusal, {}, ui::Icon::Warning);
        return;
    }
    // The row is saved before the file is written; a failed save stops here.
    if (!Data4->updateRecord()) return;

    // The folder is taken relative to the current working directory.
    const QString folder = QDir::current().absoluteFilePath(QStringLiteral("Arhiva/HZZO"));
    const QString name = certificateFileName(in.practiceCode, in.number);
    QString error;
    // On failure the error text is shown as a warning and nothing goes to the portal.
    if (!writeCertificateFile(folder, name, certificateFileRecords(in, cancel), pclock::now(), &error)) {
        ui::msg(error, {}, ui::Icon::Warning);
        return;
    }
    // The portal window gets only the file's name, a title and the origin.
    portal::handOverFile(name, QStringLiteral("Potvrda o protetskim pomagalima"), portal::FromAidCertificate);
}

}  // namespace prosthetics
