// "Pošalji na Cezih": the checks of the prescription, then its request rows for the
// companion, the queue row, the visit links, the consumption log, the visit's
// procedure and prescription counter.
#include "core/companion/registrationkind.h"
#include "core/cases/cases.h"
#include "core/checks/checkdigits.h"
#include "core/checks/codechecks.h"
#include "core/companion/agent.h"
#include "core/companion/positional.h"
#include "core/companion/queue.h"
#include "core/counters/counters.h"
#include "core/state/sharedstate.h"
#include "core/visitslots/visitslots.h"
#include "platform/clock.h"
#include "platform/db/database.h"
#include "platform/db/keptconnection.h"
#include "platform/format.h"
#include "platform/text/oldtext.h"
#include "platform/ui/datacontrol.h"
#include "platform/ui/datagrid.h"
#include "platform/ui/dialogs.h"
#include "platform/ui/flexgrid.h"
#include "platform/ui/linklabel.h"
#include "platform/ui/registry.h"
#include "platform/ui/timer.h"
#include "prescriptions/consumptionlog.h"
#include "prescriptions/eprescription.h"
#include "prescriptions/recept.h"
#include "prescriptions/shape.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFileInfo>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTabWidget>

namespace prescriptions {

namespace {

// Joins the lines of message-box texts and of the note stored with the prescription, so the stored
// note carries these line breaks too.
const QString crlf = QStringLiteral("\r\n");

// Turns an empty text into a null database value, so an unfilled field is stored as NULL and not
// as an empty string. Any non-empty text, even a single blank, is stored as given.
db::Value orNull(const QString& text) { return text.isEmpty() ? db::Value() : db::Value(text); }

// Looks up a named child widget of the loaded "prijem" window. It returns null when that window
// isn't loaded or has no child of that name. Names such as "Label2(3)" are passed as they stand.
QWidget* visitControl(const QString& name)
{
    ui::Window* main = ui::loadedWindow(QStringLiteral("prijem"));
    return main ? main->findChild<QWidget*>(name) : nullptr;
}

// The row of narcoticSubstances that names the drug code; -1 when none does.
int narcoticRow(const QString& code)
{
    // Column 0 of each row is the code that is compared; column 1 is the substance name that
    // checksPass shows in its confirmation. Rows with an empty code are skipped, so an empty drug
    // code matches no row.
    const auto& list = core::state().codeLists.narcoticSubstances;
    for (int i = 0; i < int(list.size()); ++i)
        if (!list[size_t(i)][0].isEmpty() && list[size_t(i)][0] == code) return i;
    return -1;
}

bool isAntibiotic(const QString& code)
{
    // Only an exact text match counts, so the whole drug code must equal an entry. Null and empty
    // entries are skipped.
    for (const db::Value& v : core::state().codeLists.antibioticCodes)
        if (!v.isNull() && !v.toString().isEmpty() && v.toString() == code) return true;
    return false;
}

// A birth date as the register holds it (a date, ISO text or "dd.MM.yyyy").
QDate birthDateOf(const db::Value& v)
{
    // A null value gives an invalid date. A value that converts to a valid date is used directly;
    // anything else is parsed from its trimmed text. Callers treat an invalid result as an
    // unusable date.
    if (v.isNull()) return {};
    const QDate d = v.toDate();
    return d.isValid() ? d : oldtext::parseDate(v.toString().trimmed());
}

}  // namespace

// Reads the generic "text" property, so it works for any widget that exposes one. When the control
// is missing it returns an empty text, and the callers' numeric conversions then see no number.
QString visitControlText(const QString& name)
{
    QWidget* c = visitControl(name);
    return c ? c->property("text").toString() : QString();
}

// Does nothing when the control isn't found, for example when the visit window isn't loaded.
void setVisitControlText(const QString& name, const QString& text)
{
    if (QWidget* c = visitControl(name)) c->setProperty("text", text);
}

// Looks for a ReceptHRV row of this MBO that has a drug row with this code and was prescribed
// strictly after today's midnight. A null scalar means no such row, so the function returns false.
bool sentTodayAlready(const QString& drugCode, const QString& mbo)
{
    // Asked at every sending: the file stays open between sendings.
    return !db::KeptConnection::of(core::kovraDatabaseName)
                .scalar(QStringLiteral("SELECT 1 FROM ReceptHRV r JOIN ReceptHRVLijekovi l ON l.IdReceptHRV = r.Id "
                                       "WHERE l.SifraLijekaSupstance = ? AND r.IdentifikacijskiBrojPacijenta = ? "
                                       "AND r.DatumVrijemePropisivanja > ? LIMIT 1"),
                        {drugCode, mbo, db::Value(QDateTime(pclock::today(), QTime(0, 0)))})
                .isNull();
}

// Wires the window's controls. Each click builds a new, short-lived EPrescriptionSender around the
// window and runs it inside w.guarded, so no sender state survives from one click to the next.
void EPrescriptionSender::attach(recept& w)
{
    QObject::connect(w.Command4, &QPushButton::clicked, &w,
                     [&w] { w.guarded([&w] { EPrescriptionSender(w).send(); }); });
    // The list is looked at only on its tab: the first tick after the window went
    // back to its first tab stops the timer.
    QObject::connect(w.Timer2, &ui::Timer::timeout, &w, [&w] {
        // Only disables the timer; queueEPrescription enables it again after each send and
        // switches to the list's tab.
        if (w.SSTab1->currentIndex() == 0) w.Timer2->setEnabled(false);
    });
    QObject::connect(w.al2[0], &ui::LinkLabel::clicked, &w,
                     [&w] { w.guarded([&w] { EPrescriptionSender(w).changeOfferedPackages(); }); });
    QObject::connect(w.al2[2], &ui::LinkLabel::clicked, &w,
                     [&w] { w.guarded([&w] { EPrescriptionSender(w).changeSignature(); }); });
}

// Runs the steps in order: the quick preconditions, the three database files, every check in
// checksPass, and only then the writes in queueEPrescription. Any refusal returns before anything
// is queued.
void EPrescriptionSender::send()
{
    // Nothing to send without a chosen drug, nor without the databases that take it.
    // A drug line of one blank, or none, is a prescription without a drug.
    if (!w.Data1->isOpen() || !w.Data1->hasRow() || w.msf->row() < 1 || w.Data1->fieldCount() < 10 ||
        w.Text1[0]->text().trimmed().isEmpty()) {
        ui::msg(QStringLiteral("Molim najprije izaberite lijek!"));
        return;
    }
    // The names are relative, so QFileInfo::exists resolves them against the current working
    // directory. The first file that is missing stops the send.
    for (const QString& file : {core::kovraDatabaseName, QStringLiteral("Lista.mdb"), QStringLiteral("Vuru.mdb")}) {
        if (!QFileInfo::exists(file)) {
            ui::msg(QStringLiteral("Nije pronađena baza podataka ") + file +
                    QStringLiteral(" u programskoj mapi. E-recept nije poslan."));
            return;
        }
    }
    QString tooth;
    // checksPass fills tooth from the input box it shows; the text is empty when the user gave no
    // tooth.
    if (!checksPass(tooth)) return;

    // The repaint makes the label visible at once, before the synchronous database work starts.
    w.Label1_9->show();
    w.Label1_9->repaint();
    struct HideAfter {
        QLabel* label;
        // The destructor hides the label on every way out of send, including an exception thrown
        // by queueEPrescription.
        ~HideAfter() { label->hide(); }
    } hide{w.Label1_9};
    const DrugList list = listOfColour(w.Shape1->fillColor());
    // The flag is 1 for the supplementary list and 0 for any other colour; checksPass has already
    // refused the private list.
    queueEPrescription(list == DrugList::Supplementary ? 1 : 0, tooth);
}

// Returns false after telling the user why. Several steps write corrections back before a later
// check may still fail: the collapsed drug line, the package-form code, the uppercased diagnosis,
// the padded specialist code, and a corrected name or form. A case is opened as a side effect, and
// toothMark receives the tooth.
bool EPrescriptionSender::checksPass(QString& toothMark)
{
    core::SharedState& s = core::state();
    const core::PatientData& pd = s.patientData;
    ui::DataControl* drug = w.Data1;
    // Reads a field of the current drug record as text; an index past the last field gives an
    // empty text.
    const auto col = [drug](int f) { return f < drug->fieldCount() ? drug->value(f).toString() : QString(); };
    ui::FlexGrid* msf = w.msf;
    const int msfRow = msf->row();

    // The drug line with single blanks.
    QString line = w.Text1[0]->text();
    while (line.contains(QLatin1String("  "))) line = line.replace(QLatin1String("  "), QLatin1String(" ")).trimmed();
    // Blanks are collapsed, for example "A  B   C" becomes "A B C". The control is rewritten only
    // when the text changed.
    if (line != w.Text1[0]->text()) w.Text1[0]->setText(line);

    // The line names the chosen drug.
    const QString mismatch = QStringLiteral("Naziv lijeka u desnom polju gore ne odgovara nazivu u tablici!");
    // Both the record's fields 1 and 2 and grid columns 2 and 3 of the selected row must join with
    // one blank into exactly the line. For example, name "X" and form "tbl" must give the line "X
    // tbl".
    if (col(1) + u' ' + col(2) != line ||
        msf->textMatrix(msfRow, 2) + u' ' + msf->textMatrix(msfRow, 3) != line) {
        ui::msg(mismatch);
        return false;
    }

    // Shortage.
    const QString shortage = msf->textMatrix(msfRow, 22);
    // Grid column 22 holds the shortage text; a non-empty text asks before going on.
    if (!shortage.isEmpty() &&
        !ui::confirm(QStringLiteral("Lijeka trenutno nema na tržištu: ") + shortage + crlf + crlf +
                         QStringLiteral("Želite li ipak nastaviti s propisivanjem lijeka?"),
                     QStringLiteral("Defektura lijeka")))
        return false;

    // The package-form code of the drug, from the package form shown.
    if (!col(1).isEmpty() && col(8).isEmpty() && w.Data2->isOpen() && w.Data2->hasRow()) {
        // Fills field 8 from field 0 of Data2's current row, only when the record has a name and
        // field 8 is still empty. updateRecord then saves it.
        drug->setValue(8, w.Data2->value(0));
        drug->updateRecord();
    }

    // Injuries at work and occupational diseases do not go to the network.
    const QString reportKind = w.Combo1[3]->currentText();
    if (reportKind == QLatin1String("OR") || reportKind == QLatin1String("PB")) {
        ui::msg(QStringLiteral("E-recept se ne šalje kod ozljeda na radu ili prof. bolesti"));
        return false;
    }

    // The MBO: nine digits; a letter in it is no MBO either.
    if (!core::isDigits(pd.mbo(), 9)) {
        ui::msg(QStringLiteral("Nije upisan ispravan matični broj - provjerite ga i eventualno upišite (ako je "
                               "pacijent konvencija onda se ne šalje na Cezih!)"));
        return false;
    }
    // Sex.
    if (pd.sex() != QLatin1String("M") && pd.sex() != QStringLiteral("Ž")) {
        ui::msg(QStringLiteral("Molim u općima podacima pacijenta (F4) upišite spol pacijenta!"));
        return false;
    }
    // Birth date.
    const db::Value& born = pd.birthDate();
    // The first test catches a missing date; the second catches one that neither converts nor
    // parses.
    if (born.isNull() || born.toString().trimmed().isEmpty()) {
        ui::msg(QStringLiteral("Nije upisan datum rođenja pacijenta. Postupak se odbija!"));
        return false;
    }
    if (!birthDateOf(born).isValid()) {
        ui::msg(QStringLiteral("Neispravan datum rođenja pacijenta. Molim ispravite!"));
        return false;
    }
    // The companion's agent, tested on every computer.
    if (!core::isCompanionAgentAlive(core::AgentSite::EPrescription)) return false;

    // The insurer's data of today.
    const bool policyActive = pd[core::PatientData::PolicyActive].toBool();
    // Any one of these asks for confirmation: an empty chosen-doctor field, an inactive policy, or
    // a last insurer-info date that isn't today. birthDateOf parses that info date as well,
    // because it accepts either a date or text.
    if (pd.text(core::PatientData::ChosenDoctorB).isEmpty() || pd.text(core::PatientData::ChosenDoctorA).isEmpty() ||
        !policyActive || birthDateOf(pd[core::PatientData::LastInsurerInfoDate]) != pclock::today()) {
        if (!ui::confirm(QStringLiteral("Pacijentu danas niste zatražili Info o pacijentu ili mu je polica neaktivna "
                                        "ili nema izabranog doktora! Želite li ipak nastaviti?"),
                         QStringLiteral("Provjerite status police (F4)")))
            return false;
    }

    // Diagnosis.
    w.Text4->setText(w.Text4->text().toUpper().trimmed());
    // Read back after uppercasing and trimming, so the checked and stored diagnosis is exactly
    // what the field shows.
    const QString diagnosis = w.Text4->text();
    if (diagnosis.isEmpty()) {
        ui::msg(QStringLiteral("Molim upišite dijagnozu!"));
        return false;
    }
    // Only a result of -1 refuses; any other result accepts the diagnosis.
    if (core::checkDiagnosisCode(diagnosis) == -1) return false;

    // Repetitions.
    const double repetitions = oldtext::val(w.Text9->text());
    // Five repetitions pass; anything above five is refused.
    if (repetitions > 5) {
        ui::msg(QStringLiteral("Maksimalan broj ponavljanja lijeka (repetatur) je 5 (+1 koji se podrazumijeva)"));
        return false;
    }

    // The recommending specialist's code, padded to seven characters.
    if (!w.Text1[5]->text().isEmpty()) {
        // Pads on the left and keeps the last seven characters. For example, "12345" becomes
        // "0012345", and "123456789" becomes "3456789".
        w.Text1[5]->setText((QStringLiteral("0000000") + w.Text1[5]->text()).right(7));
        const QString code = w.Text1[5]->text();
        if (!core::isDigits(code, 7)) {
            ui::msg(QStringLiteral("Neispravno upisana šifra specijalista koji preporučuje. Molim ispravite!"));
            return false;
        }
        if (!core::doctorCodeCheckDigitMatches(code)) {
            ui::msg(QStringLiteral("Neispravno upisana šifra specijalista koji preporučuje (kontrolna znamenka ne "
                                   "odgovara algoritmu). Molim ispravite!"));
            return false;
        }
    }
    // Read after the padding, so the database lookup and the RS rule both see the seven-character
    // code.
    const QString specialist = w.Text1[5]->text();
    // Field 7 holds the drug code used for the list lookup, the same-day check, the code pattern,
    // the antibiotic and narcotic lists, and the stored rows.
    const QString code = col(7);

    // Sent today already: any e-prescription of this drug for this MBO after
    // today's midnight, whatever became of it.
    if (sentTodayAlready(code, pd.mbo()) &&
        !ui::confirm(QStringLiteral("Ovaj je recept danas već poslan na Cezih!") + crlf +
                         QStringLiteral("Želte li ga ponovno poslati?"),
                     QStringLiteral("Potvrda ponovnog slanja recepta")))
        return false;

    // Number of packages.
    if (oldtext::val(w.Text1[4]->text()) == 0) {
        ui::msg(QStringLiteral("Molim izaberite broj pakiranja!"));
        return false;
    }
    // A drug prescribed only on a specialist's recommendation.
    if (col(9).trimmed().left(2) == QLatin1String("RS") && specialist.isEmpty()) {
        ui::msg(QStringLiteral("Lijek ") + col(1) + u' ' + col(2) +
                QStringLiteral(" može se ordinirati samo po preporuci specijalista (označen je slovima RS).") + crlf +
                QStringLiteral("Po najnovijem tumačenju HZZO-a to se odnosi i na lijekove koji imaju više indikacija "
                               "- dakle ako ima oznaku RS - obvezan je broj specijalista!") +
                crlf + QStringLiteral("Molim upišite šifru specijalista!"));
        return false;
    }

    // A corrected name or form shows in the drug grid and the drug line at once, so
    // that the next click compares the corrected drug.
    const auto showCorrectedDrug = [&] {
        msf->setTextMatrix(msfRow, 2, col(1));
        msf->setTextMatrix(msfRow, 3, col(2));
        w.Text1[0]->setText(col(1) + u' ' + col(2));
    };

    // The current drug list and the specialists.
    {
        // The database is closed when this block ends, before the later checks run.
        db::Database lista(QStringLiteral("Lista.mdb"));
        const auto listed = lista.rows(
            QStringLiteral("SELECT Sifra_ATK, Zasticeno_ime_lijeka, Oblik_lijeka FROM Lista WHERE Sifra_ATK = ? "
                           "LIMIT 1"),
            {code});
        if (listed.empty()) {
            ui::msg(QStringLiteral("Šifra lijeka ") + col(1) + u' ' + col(2) + QStringLiteral(" - ") + code +
                    QStringLiteral(" nije pronađena u trenutno važećoj listi lijekova. Postupak slanja na Cezih se "
                                   "odbija!"));
            return false;
        }
        const QString listName = listed[0][1].toString();
        const QString listForm = listed[0][2].toString();
        // A name that differs from the list is never sent. Once it is corrected from the list, the
        // function returns false so that the next click runs every check again on the corrected
        // drug. The form check below works the same way.
        if (col(1) != listName) {
            if (!ui::confirm(QStringLiteral("Naziv lijeka:") + crlf + col(1) + crlf +
                                 QStringLiteral("ne odgovara nazivu u listi lijekova:") + crlf + listName + crlf +
                                 QStringLiteral("Želite li ispraviti naziv lijeka?"),
                             QStringLiteral("Šifra lijeka ne odgovara nazivu!"))) {
                ui::msg(QStringLiteral("Propisivanje lijeka je otkazano!"));
                return false;
            }
            drug->setValue(1, listName);
            drug->updateRecord();
            showCorrectedDrug();
            ui::msg(QStringLiteral("Promijenjen je naziv lijeka. Molim ponovno pošaljite lijek na CEZIH!"));
            return false;
        }
        if (col(2) != listForm) {
            if (!ui::confirm(QStringLiteral("Oblik lijeka:") + crlf + col(2) + crlf +
                                 QStringLiteral(" ne odgovara obliku u listi lijekova:") + crlf + listForm + crlf +
                                 QStringLiteral("Želite li ispraviti oblik lijeka?"),
                             QStringLiteral("Šifra lijeka ne odgovara obliku!"))) {
                ui::msg(QStringLiteral("Propisivanje lijeka je otkazano!"));
                return false;
            }
            drug->setValue(2, listForm);
            drug->updateRecord();
            showCorrectedDrug();
            ui::msg(QStringLiteral("Promijenjen je oblik lijeka. Molim ponovno pošaljite lijek na CEZIH!"));
            return false;
        }
        // A specialist code that has the right format and check digit must still exist in the
        // Doktori table.
        if (!specialist.isEmpty() &&
            lista.scalar(QStringLiteral("SELECT 1 FROM Doktori WHERE Sifra = ? LIMIT 1"), {specialist}).isNull()) {
            ui::msg(QStringLiteral("U bazi HZZO-a ne postoji specijalist sa šifrom ") + specialist);
            return false;
        }
    }

    // Only a drug of the insurer's lists, with a well-formed code.
    const DrugList list = listOfColour(w.Shape1->fillColor());
    // Shape1's fill colour tells which list the drug is on; the private list is refused.
    if (list == DrugList::Private) {
        ui::msg(QStringLiteral("Bijeli recept se ne šalje na Cezih"));
        return false;
    }
    // The code must be ten characters matching letter, two digits, two letters, five digits; for
    // example "H05AA02071" passes.
    if (code.size() != 10 || !oldtext::like(code, QStringLiteral("[A-Z]##[A-Z][A-Z]#####"))) {
        ui::msg(QStringLiteral("Neispravna ATK šifra lijeka!"));
        return false;
    }
    // A report number goes with its kind.
    if (reportKind.isEmpty() && !w.Text10->text().isEmpty()) {
        ui::msg(QStringLiteral("Upisali ste Broj prijave a niste izabrali vrstu prijave!"));
        return false;
    }
    if (!reportKind.isEmpty() && w.Text10->text().isEmpty()) {
        ui::msg(QStringLiteral("Izabrali ste vrstu prijave a niste upisali Broj prijave!"));
        return false;
    }
    // The offered number of packages.
    if (!col(3).isEmpty() && !oldtext::isNumeric(col(3))) {
        ui::msg(QStringLiteral("U polje BrPak treba upisati arapski broj (a ne rimski)!"));
        return false;
    }
    // Antibiotics are not repeatable.
    if (repetitions > 0 && isAntibiotic(code)) {
        ui::msg(QStringLiteral("Antibiotici ne mogu biti ponovljivi - obrišite Repetatur!"));
        return false;
    }
    // Narcotics: not repeatable, and sent only when confirmed.
    if (const int n = narcoticRow(code); n >= 0) {
        // For narcotics, any text in the repetition field refuses, even text whose value is zero.
        if (!w.Text9->text().isEmpty()) {
            ui::msg(QStringLiteral("Lijek koji ima opojne tvari ne može biti ponovljiv - obrišite Repetatur!"));
            return false;
        }
        if (!ui::confirm(QStringLiteral("Lijek ") + col(1) + QStringLiteral(" sadrži opojnu tvar ") +
                             s.codeLists.narcoticSubstances[size_t(n)][1] + crlf +
                             QStringLiteral("Želite li ipak nastaviti?"),
                         QStringLiteral("Potvrda slanja opojne tvari")))
            return false;
    }

    // Tooth.
    toothMark = ui::inputBox(QStringLiteral("Ako se recept odnosi na pojedini zub upišite oznaku (broj) zuba, ako "
                                            "ne - ostavite prazno!"),
                             QStringLiteral("Oznaka zuba"));
    // An empty mark passes. Otherwise it needs exactly two digits and a value under 86: "11"
    // passes, while "5" and "86" fail.
    if (!toothMark.isEmpty() && (!core::isDigits(toothMark, 2) || toothMark.toInt() >= 86)) {
        ui::msg(QStringLiteral("Neispravna oznaka zuba!"));
        return false;
    }

    // The case: opened or found first (it stays even when the sending stops
    // here), then it must be a case of the visit's patient. The case's whole
    // patient id is compared, not the six digits its key keeps.
    s.caseId.clear();  // a case found for an earlier prescription never passes for this one
    s.caseKey.clear();
    // The tooth is passed as null when none was given. A non-empty s.caseId afterwards is taken as
    // the case to check.
    core::openCaseForVisit(diagnosis, QString(), toothMark.isEmpty() ? db::Value() : db::Value(toothMark));
    // The visit's patient id comes from the visit window's label. If the label is missing or holds
    // no number, the id isn't a usable non-zero value, and the check below refuses.
    const qint64 visitPatient = qint64(oldtext::val(visitControlText(QStringLiteral("Label2(3)")).trimmed()));
    bool caseOfPatient = false;
    if (!s.caseId.isEmpty()) {
        db::Database pelko(QStringLiteral("Pelko.mdb"));
        // When several case rows share the identifier, the one with the lowest ID decides.
        const db::Value casePatient = pelko.scalar(
            QStringLiteral("SELECT IDPac FROM Slucajevi WHERE IdentifikatorSlucaja = ? ORDER BY ID LIMIT 1"),
            {s.caseId});
        caseOfPatient = !casePatient.isNull() && casePatient.toInt() == visitPatient && visitPatient != 0;
    }
    if (!caseOfPatient) {
        ui::msg(QStringLiteral("Molim najprije u kartonu izaberite slučaj na koji se odnosi ovaj lijek!"));
        return false;
    }
    bool linked = false;
    {
        db::Database vuru(QStringLiteral("Vuru.mdb"));
        // A visit that has no case link in SlucajPosjeta only asks; the send can go on without
        // one.
        linked = !vuru.scalar(QStringLiteral("SELECT 1 FROM SlucajPosjeta WHERE IDPosjete = ? AND IDPac = ? LIMIT 1"),
                              {qint64(oldtext::val(core::currentVisitParts().number.trimmed())), visitPatient})
                      .isNull();
    }
    if (!linked && !ui::confirm(QStringLiteral("U ovoj posjeti niste odabrali nijedan slučaj. Želite li ipak "
                                               "nastaviti?"),
                                QStringLiteral("Slučaj")))
        return false;
    return true;
}

// The ReceptHRV row and its drug row are written in one transaction, then the queue row, then the
// visit links of Vuru.mdb in a transaction of their own. After that come the window's list, the
// consumption log, the procedure and the visit counter. Each step runs only after the one before
// it has returned.
void EPrescriptionSender::queueEPrescription(int listFlag, const QString& toothMark)
{
    core::SharedState& s = core::state();
    const core::PatientData& pd = s.patientData;
    ui::DataControl* drug = w.Data1;
    const auto col = [drug](int f) { return f < drug->fieldCount() ? drug->value(f).toString() : QString(); };
    const QString code = col(7);
    const QDateTime now = pclock::now();
    const QDate today = now.date();
    const QString visitNumber = core::currentVisitParts().number.trimmed();
    const QString visitPatient = visitControlText(QStringLiteral("Label2(3)")).trimmed();
    const QString diagnosis = w.Text4->text();
    const QString reportKind = w.Combo1[3]->currentText();
    const QString reportNumber = w.Text10->text();
    const int narcotic = narcoticRow(code);

    // The request's own id and the prescription's identifier.
    core::nextCounterValue(core::EPrescriptionCounter);
    // nextCounterValue leaves its value in s.lastCounterValue, which later calls overwrite, so it
    // is read right away.
    const qint64 id = s.lastCounterValue;
    // The same identifier is stored in ReceptHRV, SlucajIzvjesca and HZZORecepti, and it ties
    // those rows together.
    const QString identifier =
        s.practiceData.identifierRoot().toString() + core::newTimeIdentifier() + s.kindCounterHex;

    // The MBO's check digit: a wrong MBO stores nothing (the counter values drawn stay used).
    const QString mbo = pd.mbo();
    const bool mboGiven = core::isDigits(mbo, 9);
    // checksPass already demands nine digits, so mboGiven is normally true. When it is false,
    // columns 17 and 18 are stored as null instead of refusing the send.
    if (mboGiven) {
        if (mbo == QLatin1String("000000000")) {
            ui::msg(QStringLiteral("Neispravno upisan matični broj pacijenta!"));
            return;
        }
        if (!core::mboCheckDigitMatches(mbo)) {
            ui::msg(QStringLiteral("Neispravno upisan matični broj pacijenta (ne odgovara modulu 11)!"));
            return;
        }
    }

    // The note: the drug, the practice's and the patient's phone, the address.
    QString address = QStringLiteral("Adresa pac.: ");
    // Each part that isn't null is appended with a trailing blank; null parts are left out.
    for (int slot : {core::PatientData::Street, core::PatientData::PostalCode, core::PatientData::City})
        if (!pd[slot].isNull()) address += pd[slot].toString() + u' ';
    const db::Value practicePhone = s.practiceData.telephone();
    const db::Value patientPhone = pd[core::PatientData::Telephone];
    QString note = col(1) + u' ' + col(2) + crlf + QStringLiteral("Tel. ord.: ") +
                   (practicePhone.isNull() ? QString() : practicePhone.toString()) + crlf +
                   QStringLiteral("Tel. pac.: ") + (patientPhone.isNull() ? QString() : patientPhone.toString()) +
                   crlf + address;
    note.replace(QStringLiteral("µ"), QStringLiteral("u"));

    const QString urgencyText = w.Combo1[0]->currentText();
    // Maps "cito" to 2, "statim" to 3 and "periculum" to 4; any other text, an empty one included,
    // gives 1.
    const int urgency = urgencyText == QLatin1String("cito")        ? 2
                        : urgencyText == QLatin1String("statim")    ? 3
                        : urgencyText == QLatin1String("periculum") ? 4
                                                                    : 1;
    const QString substitutionText = w.Combo1[1]->currentText();
    // Maps "dopušteno" to 1 and "nedopušt." to 2; any other text gives 0.
    const int substitution = substitutionText == QStringLiteral("dopušteno")   ? 1
                             : substitutionText == QStringLiteral("nedopušt.") ? 2
                                                                                : 0;
    // When both boxes are checked, Check1[1] wins and gives 2.
    const int prevention = w.Check1[1]->isChecked() ? 2 : w.Check1[0]->isChecked() ? 1 : 0;

    // An invalid result leaves column 22 null and skips the age rule below.
    const QDate born = fmt::keptBirthDate(pd.birthDate().toString(), today);

    // Category of insurance: the first rule that holds.
    QString category;
    const qint64 ageDays = born.isValid() ? born.daysTo(today) : 0;
    const QString exemption = visitControlText(QStringLiteral("Text8(0)"));
    const double exemptionValue = oldtext::val(exemption);
    // The rules are tried in order. For example, ageDays 4000 gives "70" whatever the exemption,
    // and an exemption value of 60 gives "60" when no earlier rule holds. A value such as 50 or 80
    // falls through to the diagnosis table, whose column 1 supplies the category for the first
    // entry that matches.
    if (born.isValid() && ageDays > 0 && ageDays < 6574)
        category = QStringLiteral("70");
    else if (reportKind == QLatin1String("PB") || reportKind == QLatin1String("OR"))
        category = QStringLiteral("55");
    else if (code.left(7) == QLatin1String("N07BC02"))
        category = QStringLiteral("60");
    else if (code == QLatin1String("H05AA02071") || code == QLatin1String("N05AX08081") ||
             code == QLatin1String("N05AX08082") || code == QLatin1String("N05AX08083"))
        category = QStringLiteral("57");
    else if (exemptionValue > 50 && exemptionValue < 80)
        category = QString::number(exemptionValue);
    else {
        // Every loaded exemption diagnosis counts, the last ones too.
        const auto& diagnoses = s.codeLists.exemptionDiagnoses;
        for (const auto& entry : diagnoses) {
            if (!entry[0].isEmpty() && entry[0] == diagnosis) {
                category = entry[1];
                break;
            }
        }
    }
    QString supplementaryInsurer, supplementaryCard;
    // A supplementary insurer is looked for only when no category was set. The card text's length
    // chooses the insurer: exactly eight digits, 9 to 11 characters, 12 to 15, or 16 and more.
    // Eight characters that aren't all digits, or fewer than eight, choose none, and then the card
    // isn't stored either.
    if (category.isEmpty()) {
        const QString card = visitControlText(QStringLiteral("Text8(1)"));
        const qsizetype n = card.size();
        if (core::isDigits(card, 8))
            supplementaryInsurer = QStringLiteral("HZZO");
        else if (n >= 9 && n <= 11)
            supplementaryInsurer = QStringLiteral("00253359");
        else if (n >= 12 && n <= 15)
            supplementaryInsurer = QStringLiteral("01446452");
        else if (n >= 16)
            supplementaryInsurer = QStringLiteral("01808435");
        if (!supplementaryInsurer.isEmpty()) supplementaryCard = card;
    }
    const QString sex = pd.sex();
    // The specialist code counts only as seven digits, which is the form checksPass pads and
    // checks it to.
    const bool recommended = core::isDigits(w.Text1[5]->text(), 7);
    const QString repetitions = w.Text9->text();

    db::Database kovradb(core::kovraDatabaseName);
    {
        // The ReceptHRV row and its drug row commit together or not at all. Columns that aren't
        // listed, such as 2 and 23, are left to insertByPosition.
        db::Transaction tx(kovradb);
        // Column 3: a report number gives "HZZOZZR", otherwise the supplementary list gives
        // "HZZO_DOP" and any other list "HZZO_OSN". Column 12 is filled only for a narcotic, as
        // "0-", the visit number, "-" and the time as ddMMyyHHmmss.
        core::insertByPosition(
            kovradb, QStringLiteral("ReceptHRV"),
            {{0, id},
             {1, orNull(identifier)},
             {3, !reportNumber.isEmpty() ? QStringLiteral("HZZOZZR")
                 : listFlag == 1         ? QStringLiteral("HZZO_DOP")
                                         : QStringLiteral("HZZO_OSN")},
             {4, orNull(note)},
             {5, db::Value(now)},
             {6, qint64(urgency)},
             {7, qint64(w.Combo1[2]->currentText() == QLatin1String("da") ? 2 : 1)},
             {8, qint64(narcotic >= 0 ? 2 : 1)},
             {12, narcotic >= 0 ? orNull(QStringLiteral("0-") + visitNumber + u'-' +
                                         now.toString(QStringLiteral("ddMMyyHHmmss")))
                                : db::Value()},
             {9, repetitions.isEmpty() ? db::Value(qint64(0)) : db::Value(oldtext::val(repetitions))},
             {10, qint64(substitution)},
             {11, qint64(1)},
             {13, qint64(prevention)},
             {14, reportKind.isEmpty() ? db::Value() : orNull(reportNumber)},
             {15, reportKind.isEmpty() ? db::Value() : orNull(core::registrationKindCode(reportKind))},
             {16, orNull(diagnosis)},
             {17, mboGiven ? db::Value(mbo) : db::Value()},
             {18, mboGiven ? db::Value(QStringLiteral("MBOsiguraneOsobe")) : db::Value()},
             {19, orNull(pd.firstName())},
             {20, orNull(pd.surname())},
             {21, sex == QLatin1String("M")    ? db::Value(QStringLiteral("Musko"))
                  : sex == QStringLiteral("Ž") ? db::Value(QStringLiteral("Zensko"))
                                               : db::Value()},
             {22, born.isValid() ? db::Value(born) : db::Value()},
             {24, orNull(category)},
             {25, orNull(supplementaryInsurer)},
             {26, orNull(supplementaryCard)},
             {27, QStringLiteral("1050000")},
             {28, recommended ? db::Value(QStringLiteral("Specialist")) : db::Value()},
             {29, recommended ? db::Value(w.Text1[5]->text()) : db::Value()}});
        // A second counter value numbers the drug row, and column 1 links it to the prescription's
        // id.
        core::nextCounterValue(core::GlobalOnly);
        // Column 2 is "SanitetskiMaterijal" for codes that begin with "V20" and "Lijek" for any
        // other code. Column 5 holds the numeric value of the number of packages.
        core::insertByPosition(kovradb, QStringLiteral("ReceptHRVLijekovi"),
                               {{0, s.lastCounterValue},
                                {1, id},
                                {2, code.startsWith(QLatin1String("V20")) ? QStringLiteral("SanitetskiMaterijal")
                                                                          : QStringLiteral("Lijek")},
                                {3, orNull(code)},
                                {4, orNull(w.Text1[2]->text())},
                                {5, oldtext::val(w.Text1[4]->text())}});
        tx.commit();
    }
    // The companion may take the queue row the moment it is stored: it comes last.
    core::addQueueRow(kovradb, core::queuedTypeName(QStringLiteral("ReceptHRV")), id);

    {
        db::Database vuru(QStringLiteral("Vuru.mdb"));
        // These visit links commit or roll back on their own, apart from the ReceptHRV rows
        // already committed.
        db::Transaction tx(vuru);
        const auto& flags = s.codeLists.reportTypeFlags;
        // The SlucajIzvjesca row leaves column 0 to the database's counter. Column 4 is 6 when
        // there is no report number; otherwise it is taken from reportTypeFlags, at index 69 for
        // the supplementary list and 68 for any other.
        core::insertByPosition(vuru, QStringLiteral("SlucajIzvjesca"),
                               {{1, qint64(oldtext::val(visitNumber))},
                                {2, qint64(oldtext::val(visitPatient))},
                                {3, identifier},
                                {4, reportNumber.isEmpty() ? qint64(6) : qint64(flags[listFlag == 1 ? 69 : 68])},
                                {5, orNull(diagnosis)},
                                {6, orNull(s.caseId)}});
        // A third counter value numbers the HZZORecepti row, whose ID column isn't a database
        // counter.
        core::nextCounterValue(core::GlobalOnly);
        core::insertByPosition(vuru, QStringLiteral("HZZORecepti"),
                               {{0, s.lastCounterValue},
                                {1, qint64(oldtext::val(visitNumber))},
                                {2, identifier},
                                {3, QStringLiteral("000000000")},
                                {4, orNull(code)},
                                {5, orNull(diagnosis)},
                                {6, orNull(w.Text1[4]->text())},
                                {7, orNull(s.caseId)}});
        tx.commit();
    }

    // The list of sent prescriptions, refreshed every ten seconds from now on.
    w.SSTab1->setCurrentIndex(1);
    w.Timer2->setEnabled(true);
    // Runs only after both transactions have committed, so a failed write leaves no consumption
    // entry and no procedure.
    logPrescriptionConsumption(w);
    core::addVisitProcedure(QStringLiteral("DM020"), diagnosis, toothMark);
    const QColor marker = w.Shape1->fillColor();
    // Only the basic and supplementary colours have a visit counter; any other colour changes
    // none.
    const QString counter = marker == basicListColour           ? QStringLiteral("Text5(0)")
                            : marker == supplementaryListColour ? QStringLiteral("Text5(1)")
                                                                : QString();
    // The counter's value is truncated to a whole number and one is added; for example "3" becomes
    // "4".
    if (!counter.isEmpty())
        setVisitControlText(counter, QString::number(qint64(oldtext::val(visitControlText(counter))) + 1));
}

}  // namespace prescriptions
