// Sending an e-referral: the checks of the form and the patient, then the request
// rows for the companion, the visit links and the queue row in one go, the log
// entry and the visit's procedure.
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
#include "platform/db/error.h"
#include "platform/ui/dialogs.h"
#include "referrals/skzuputn.h"

#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QRadioButton>
#include <QRegularExpression>
#include <QTabWidget>

namespace referrals {

namespace {

// This is the request table's name, which is also the message type that the queue and the same-day
// count look up. The _NMW variant is matched alongside it.
const QString referralType = QStringLiteral("SKZZIBOLUputnica2");

// Empty text becomes a database null, so optional columns are left null rather than holding an
// empty string.
db::Value orNull(const QString& text) { return text.isEmpty() ? db::Value() : db::Value(text); }
// A value counts as empty when it is null or when its text form is empty; anything else passes
// through unchanged.
db::Value orNull(const db::Value& v) { return v.isNull() || v.toString().isEmpty() ? db::Value() : v; }

bool threeLetters(const QString& text)
{
    // The pattern takes exactly three characters. A country of another shape is neither checked
    // against the code list nor sent.
    static const QRegularExpression re(QStringLiteral("^[A-z]{3}$"));
    return re.match(text).hasMatch();
}

bool exemptionPasses(const QString& code)
{
    // Only a two-digit code is judged. An empty or otherwise shaped code passes, so a patient
    // without an exemption is not stopped.
    if (!core::isDigits(code, 2)) return true;
    const int v = code.toInt();
    // Two-digit codes pass only from 45 to 79, and seven numbers in that range are refused. For
    // example, 50 passes, while 44, 54 and 80 are rejected.
    if (v < 45 || v > 79) return false;
    for (int refused : {54, 59, 61, 69, 72, 76, 78})
        if (v == refused) return false;
    return true;
}

// True when the query's scalar is not null; each caller selects 1 for a matching row.
bool found(db::Database& d, const QString& sql, const QString& code) { return !d.scalar(sql, {code}).isNull(); }

}  // namespace

// Picks how the patient is identified on the request: a nine-digit MBO comes first. Otherwise the
// convention indicator chooses the kind of document, and the convention number is sent. hasMbo
// tells writeReferral which check to run on the number.
ReferralPatientIdentifier referralPatientIdentifier()
{
    const core::PatientData& pd = core::state().patientData;
    ReferralPatientIdentifier id;
    const QString mbo = pd.mbo();
    if (core::isDigits(mbo, 9)) {
        id.kind = QStringLiteral("MBOsiguraneOsobe");
        id.number = mbo;
        id.hasMbo = true;
        return id;
    }
    const QString kind = pd.text(core::PatientData::ConventionIndicator);
    // Indicator 1 gives the foreign patient-sheet number and 3 the passport. Any other value,
    // including empty, gives the European health card.
    id.kind = kind == QLatin1String("1")   ? QStringLiteral("BrojBolesnickogListaINO")
              : kind == QLatin1String("3") ? QStringLiteral("BrojPutovnice")
                                           : QStringLiteral("BrojEuropskeKarteZO");
    id.number = pd.text(core::PatientData::ConventionNumber);
    return id;
}

// Writes only after every check has passed. A database error in either step is caught here and
// shown to the user, and nothing more runs.
void skzuputn::sendReferral()
{
    try {
        db::Value tooth;
        if (!referralChecksPass(tooth)) return;
        writeReferral(tooth);
    } catch (const db::Error& e) {
        ui::msg(QStringLiteral("E-uputnica nije poslana: baza podataka nije dostupna ili se u nju ne može "
                               "pisati.\n\n") +
                    e.message(),
                QStringLiteral("Greška"), ui::Icon::Warning);
    }
}

// Runs the checks in order and stops at the first that fails. Most failures show their message
// here; the diagnosis check and the companion check are left to their own functions. On success,
// tooth holds the tooth number or null, and the case for the visit has been opened.
bool skzuputn::referralChecksPass(db::Value& tooth)
{
    const core::PatientData& pd = core::state().patientData;
    const QString activity = Text1[0]->text();
    const QString diagnosis = Text1[4]->text();
    // The activity code must be exactly seven digits before it is looked up in Djelatnosti further
    // down.
    if (!core::isDigits(activity, 7)) {
        ui::msg(QStringLiteral("Neispravna šifra djelatnosti!"));
        return false;
    }
    if (diagnosis.isEmpty()) {
        ui::msg(QStringLiteral("Molim upišite dijagnozu!"));
        return false;
    }
    if (core::checkDiagnosisCode(diagnosis) == -1) return false;
    if (Combo2->currentText().isEmpty()) {
        ui::msg(QStringLiteral("Molim odaberite vrstu uputnice!"));
        return false;
    }
    // The request carries Musko or Zensko, so any sex other than M or Ž stops here.
    if (pd.sex() != QLatin1String("M") && pd.sex() != QStringLiteral("Ž")) {
        ui::msg(QStringLiteral("Molim u općima podacima pacijenta (F4) upišite spol pacijenta!"));
        return false;
    }
    const QString country = pd.text(core::PatientData::ConventionCountry);
    // A three-letter country must be known to the code list. A value of another shape is let
    // through here and later sent as null.
    if (threeLetters(country) && core::checkCountryCode(country) == 0) {
        ui::msg(QStringLiteral("Neispravna šifra države (") + country +
                QStringLiteral("), molim ispravite u općim podacima pacijenta!"));
        return false;
    }
    if (!exemptionPasses(pd.text(core::PatientData::ExemptionCode))) {
        ui::msg(QStringLiteral("Neispravna šifra oslobađanja od sudjelovanja!"));
        return false;
    }
    // A request needs free text or a five-character code in the first procedure slot. Codes in
    // later slots alone do not satisfy this check.
    if (Text3->toPlainText().isEmpty() && Label2[0]->text().size() != 5) {
        ui::msg(QStringLiteral("Molim izaberite postupke ili upišite tekst u polje Molim traži se!"));
        return false;
    }
    {
        // One connection to Lista.mdb serves all catalogue lookups, and its scope ends before the
        // tooth dialog opens.
        db::Database lista(QStringLiteral("Lista.mdb"));
        for (QLabel* slot : Label2) {
            const QString code = slot->text();
            if (code.isEmpty()) continue;
            // Five digits mean a blue-book procedure. Any other non-empty code is taken as a DTP
            // and must be in the allowed DTP list.
            if (core::isDigits(code, 5)) {
                if (!found(lista, QStringLiteral("SELECT 1 FROM PlavaKnjiga WHERE Sifra = ? LIMIT 1"), code)) {
                    ui::msg(QStringLiteral("Postupak ") + code +
                            QStringLiteral(" nije pronađen u plavoj knjizi. Molim izbrišite ga ili zamjenite "
                                           "nekim drugim!"));
                    return false;
                }
            } else if (!found(lista, QStringLiteral("SELECT 1 FROM DopusteniDTP WHERE DTP = ? LIMIT 1"), code)) {
                ui::msg(QStringLiteral("DTP ") + code +
                        QStringLiteral(" nije pronađen u popisu dopuštenih DTP-a. Molim izbrišite ga ili zamjenite "
                                       "nekim drugim!"));
                return false;
            }
        }
        if (!found(lista, QStringLiteral("SELECT 1 FROM Djelatnosti WHERE Sifra = ? LIMIT 1"), activity)) {
            ui::msg(QStringLiteral("Šifra djelatnosti ") + activity +
                    QStringLiteral(" nije pronađena u popisu djelatnosti. Molim ispravite!"));
            return false;
        }
        // The referred-to and recommending specialists get the same checks, with the role text
        // used only in the messages. An empty box is skipped.
        const std::pair<QLineEdit*, QString> specialists[] = {
            {Text1[7], QStringLiteral("kojem se upućuje")}, {Text1[8], QStringLiteral("koji preporučuje")}};
        for (const auto& [box, role] : specialists) {
            const QString code = box->text();
            if (code.isEmpty()) continue;
            if (!core::isDigits(code, 7)) {
                ui::msg(QStringLiteral("Neispravno upisana šifra specijalista ") + role +
                        QStringLiteral(". Molim ispravite!"));
                return false;
            }
            // A wrong check digit only warns: the user may go on, but the code must still exist in
            // Doktori.
            if (!core::doctorCodeCheckDigitMatches(code) &&
                !ui::confirm(QStringLiteral("Neispravna šifra specijalista ") + role +
                                 QStringLiteral(" (kontrolna znamenka ne odgovara algoritmu) . Želite li ipak "
                                                "nastaviti?"),
                             QStringLiteral("Neispravna šifra specijalista")))
                return false;
            if (!found(lista, QStringLiteral("SELECT 1 FROM Doktori WHERE Sifra = ? LIMIT 1"), code)) {
                ui::msg(QStringLiteral("U bazi HZZO-a ne postoji šifra specijalista ") + role +
                        QStringLiteral(". Molim ispravite!"));
                return false;
            }
        }
        // The institution is optional; when given, it must be nine digits and exist in Ustanove.
        const QString institution = Text1[2]->text();
        if (!institution.isEmpty()) {
            if (!core::isDigits(institution, 9)) {
                ui::msg(QStringLiteral("Neispravna šifra ustanove upućivanja!"));
                return false;
            }
            if (!found(lista, QStringLiteral("SELECT 1 FROM Ustanove WHERE Sifra = ? LIMIT 1"), institution)) {
                ui::msg(QStringLiteral("Ne postoji ustanova sa šifrom ") + institution);
                return false;
            }
        }
    }
    // The tooth is asked for only after all form and catalogue checks have passed.
    const QString toothText =
        ui::inputBox(QStringLiteral("Ako se uputnica odnosi na pojedini zub upišite oznaku (broj) zuba, ako ne - "
                                    "ostavite prazno!"),
                     QStringLiteral("Oznaka zuba"));
    // Reset first, so a caller's earlier value never survives an empty answer or a refused one.
    tooth = db::Value();
    if (!toothText.isEmpty()) {
        // Two digits below 86 are accepted: 11 and 48 pass, while 9 (one digit) and 86 are
        // refused.
        if (!core::isDigits(toothText, 2) || toothText.toInt() >= 86) {
            ui::msg(QStringLiteral("Neispravna oznaka zuba!"));
            return false;
        }
        tooth = toothText;
    }
    // The case: the whole patient id of the case is compared, not the six digits
    // that its key keeps.
    core::openCaseForVisit(diagnosis, QString(), tooth);
    // openCaseForVisit leaves the case id in shared state. An empty id means there is no case and
    // fails below.
    const QString caseId = core::state().caseId;
    bool caseOfPatient = false;
    if (!caseId.isEmpty()) {
        db::Database pelko(QStringLiteral("Pelko.mdb"));
        const db::Value casePatient = pelko.scalar(
            QStringLiteral("SELECT IDPac FROM Slucajevi WHERE IdentifikatorSlucaja = ? LIMIT 1"), {caseId});
        // Ids are compared as integers, so "007" and "7" match. A missing case row counts as not
        // this patient's case.
        caseOfPatient = !casePatient.isNull() && casePatient.toInt() == pd.patientId().toInt();
    }
    if (!caseOfPatient) {
        ui::msg(QStringLiteral("Molim najprije u kartonu izaberite slučaj na koji se odnosi ova uputnica!"));
        return false;
    }
    // The last gate: the companion agent for e-referrals must be alive, because the request leaves
    // only through its queue.
    return core::isCompanionAgentAlive(core::AgentSite::EReferral);
}

// Raises the form's running number, asks about a same-day repeat, draws the referral id and checks
// the patient identifier. It then writes all rows under the transactions, logs the referral, adds
// the visit procedure and shows the messages page.
void skzuputn::writeReferral(const db::Value& tooth)
{
    core::SharedState& s = core::state();
    const core::PatientData& pd = s.patientData;
    // Text1[9] holds the running number later stored in HZZOSKZZIBOLUputnice. A non-numeric value
    // counts as 0, so it becomes 1.
    Text1[9]->setText(QString::number(Text1[9]->text().toLongLong() + 1));

    const ReferralPatientIdentifier patient = referralPatientIdentifier();
    const QString activity = Text1[0]->text();
    // Today at 00:00; a DatumIzdavanja later than this counts as issued today.
    const QDateTime midnight(pclock::today(), QTime(0, 0));

    db::Database kovradb(core::kovraDatabaseName);
    // Same-day question: asked while one of today's referrals of this patient to
    // this activity is not cancelled.
    const qint64 liveToday =
        kovradb
            .scalar(QStringLiteral("SELECT count(*) FROM SKZZIBOLUputnica2 u WHERE u.IdentifikacijskiBroj = ? "
                                   "AND u.MedicinskaDjelatnostUpucivanja = ? AND u.DatumIzdavanja > ? "
                                   "AND NOT EXISTS (SELECT 1 FROM PorukeZaSlanje p JOIN Storno s "
                                   "ON s.IdentifikatorPoruke = p.RequestId WHERE p.IdentifikatorPoruke = u.Id "
                                   "AND p.TipPoruke IN (?, ?))"),
                    {patient.number, activity, db::Value(midnight), referralType,
                     referralType + QStringLiteral("_NMW")})
            .toInt();
    // A referral counts as cancelled when a message about it, of either request type, has a Storno
    // row pointing at its RequestId. Declining the question ends the send before anything is
    // written.
    if (liveToday > 0 &&
        !ui::confirm(QStringLiteral("Uputnica za djelatnost ") + activity + u' ' + Text1[1]->text() +
                         QStringLiteral(" je danas već poslana!\nŽelite li poslati još jednu uputnicu?"),
                     QStringLiteral("Uputnica je već poslana")))
        return;

    // nextCounterValue leaves the new value in shared state. It is read at once, because the later
    // counter calls overwrite lastCounterValue.
    core::nextCounterValue(core::EReferralCounter);
    const qint64 id = s.lastCounterValue;
    // The message identifier joins the practice's identifier root, a time-based part and the
    // state's kindCounterHex.
    const QString identifier = s.practiceData.identifierRoot().toString() + core::newTimeIdentifier() + s.kindCounterHex;

    // A patient without an MBO needs both convention fields, while an MBO must pass its modulo-11
    // check digit.
    if (!patient.hasMbo) {
        if (pd.text(core::PatientData::ConventionIndicator).isEmpty() ||
            pd.text(core::PatientData::ConventionNumber).isEmpty()) {
            ui::msg(QStringLiteral("Neispravan matični broj ili podaci za stranca. Ispis recepta se odbija"));
            return;
        }
    } else if (!core::mboCheckDigitMatches(patient.number)) {
        ui::msg(QStringLiteral("Neispravno upisan matični broj pacijenta (ne odgovara modulu 11)!"));
        return;
    }

    // The type code is the first three characters of the chosen kind, trimmed, so "A1 Konzilijarni
    // pregled" gives "A1".
    const QString typeCode = Combo2->currentText().left(3).trimmed();
    const QString registration = Text10->text();
    // Registration columns are filled only when both the number and its kind are given; either one
    // alone leaves both null.
    const bool registered = !registration.isEmpty() && !Combo1_3->currentText().isEmpty();
    Text1[6]->setText(Text1[6]->text().trimmed());
    // The referred-to specialist is sent only when it is seven digits. A seven-digit recommending
    // code also adds the role Specialist in position 21.
    const QString specialist = core::isDigits(Text1[7]->text(), 7) ? Text1[7]->text() : QString();
    const QString recommending = Text1[8]->text();
    const bool recommended = core::isDigits(recommending, 7);
    const QString sex = pd.sex() == QLatin1String("M") ? QStringLiteral("Musko") : QStringLiteral("Zensko");
    const QString country = pd.text(core::PatientData::ConventionCountry);
    // The degree is the first two characters of the chosen item. With none chosen, the request
    // sends ND with the first-visit code list; otherwise it sends degreeOfNeedCodeList_.
    const QString degree = Combo3[1]->currentText().left(2).trimmed();
    const QString diagnosis = Text1[4]->text();

    std::vector<qint64> procedureKeys;
    {
        // One transaction holds the request, its child rows, the visit's links in
        // Vuru.mdb and the queue row, written last: the companion may take the queue
        // row the moment it is stored, so a fault before it leaves nothing queued and
        // the user rightly reads that the referral was not sent.
        db::Transaction tx(kovradb);
        // Values are placed by column position, and positions 2 and 8 are not written. Position 20
        // is a fixed text, and the time stamp is the current moment, not midnight.
        core::insertByPosition(
            kovradb, referralType,
            {{0, id},
             {1, orNull(identifier)},
             {3, orNull(typeCode)},
             {4, db::Value(pclock::now())},
             {5, registered ? orNull(registration) : db::Value()},
             {6, registered ? orNull(core::registrationKindCode(Combo1_3->currentText())) : db::Value()},
             {7, orNull(pd[core::PatientData::ExemptionCode])},
             {9, Option1[1]->isChecked() ? db::Value(1) : db::Value()},
             {10, orNull(Text1[6]->text())},
             {11, orNull(specialist)},
             {12, orNull(activity)},
             {13, orNull(patient.kind)},
             {14, orNull(patient.number)},
             {15, orNull(pd[core::PatientData::FirstName])},
             {16, orNull(pd[core::PatientData::Surname])},
             {17, sex},
             {18, orNull(pd[core::PatientData::BirthDate])},
             {19, threeLetters(country) ? db::Value(country) : db::Value()},
             {20, QStringLiteral("1050000")},
             {21, recommended ? db::Value(QStringLiteral("Specialist")) : db::Value()},
             {22, recommended ? db::Value(recommending) : db::Value()},
             {23, degree.isEmpty() ? QStringLiteral("ND") : degree},
             {24, degree.isEmpty() ? QStringLiteral("KodnaListaStupanjPotrebePrviPregled")
                                   : degreeOfNeedCodeList_}});
        // One row is written per non-empty criterion label, each keyed by the referral id.
        for (QLabel* criterion : Label4) {
            if (criterion->text().isEmpty()) continue;
            kovradb.exec(QStringLiteral("INSERT INTO SKZZIBOLUputnica2PrioretizacijskiKriterijiNarucivanja "
                                        "(IdUputnice, PrioretizacijskiKriterijiNarucivanja) VALUES (?, ?)"),
                         {id, criterion->text()});
        }
        // Every filled slot is sent, in slot order, also behind a slot emptied in the window.
        for (int i = 0; i < slotCount; ++i) {
            const QString code = Label2[i]->text();
            const QString text = Label3[i]->text();
            // A slot counts when either its code or its text is filled, and each row draws a fresh
            // global counter value as its key.
            if (code.isEmpty() && text.isEmpty()) continue;
            core::nextCounterValue(core::GlobalOnly);
            const bool blueBook = core::isDigits(code, 5);
            // Column 2 takes a five-digit blue-book code and column 3 a five-character code that
            // is not all digits. A code of another length goes into neither, and only its text is
            // sent.
            core::insertByPosition(kovradb, QStringLiteral("SKZZIBOLUputnica2Postupci"),
                                   {{0, s.lastCounterValue},
                                    {1, id},
                                    {2, blueBook ? orNull(code) : db::Value()},
                                    {3, !blueBook && code.size() == 5 ? orNull(code) : db::Value()},
                                    {4, orNull(text)}});
        }
        // The free text is trimmed in the window as well. When anything remains, it becomes one
        // more procedure row carrying only the text.
        Text3->setPlainText(Text3->toPlainText().trimmed());
        if (!Text3->toPlainText().isEmpty()) {
            core::nextCounterValue(core::GlobalOnly);
            core::insertByPosition(kovradb, QStringLiteral("SKZZIBOLUputnica2Postupci"),
                                   {{0, s.lastCounterValue}, {1, id}, {4, Text3->toPlainText()}});
        }
        // One diagnosis row, holding the form's diagnosis, is keyed by a fresh global counter
        // value.
        core::nextCounterValue(core::GlobalOnly);
        core::insertByPosition(kovradb, QStringLiteral("SKZZIBOLUputnica2Dijagnoze"),
                               {{0, s.lastCounterValue}, {1, id}, {2, diagnosis}});

        // The visit number keys both link rows in Vuru.mdb.
        const qint64 visit = core::currentVisitParts().number.toLongLong();
        db::Database vuru(QStringLiteral("Vuru.mdb"));
        // This transaction is committed just before tx and after the queue row is written, so a
        // failure while writing any row leaves neither database committed.
        db::Transaction links(vuru);
        // The case-report link, with kind 7, is added only for a referral without a registration
        // number.
        if (registration.isEmpty())
            core::insertByPosition(vuru, QStringLiteral("SlucajIzvjesca"),
                                   {{1, visit},
                                    {2, pd.patientId().toInt()},
                                    {3, identifier},
                                    {4, qint64(7)},
                                    {5, diagnosis},
                                    {6, s.caseId}});
        core::nextCounterValue(core::GlobalOnly);
        core::insertByPosition(vuru, QStringLiteral("HZZOSKZZIBOLUputnice"),
                               {{0, s.lastCounterValue},
                                {1, visit},
                                {2, identifier},
                                {3, Text1[9]->text()},
                                {4, typeCode},
                                {6, activity},
                                {7, s.caseId}});
        // The queue row names the queued type derived from the request table and points at the
        // referral id.
        core::addQueueRow(kovradb, core::queuedTypeName(referralType), id);
        links.commit();
        tx.commit();
    }
    // The log entry, procedure and page change run only after both commits. The procedure is DM023
    // for an activity code starting with 1 and DM022 otherwise, with the tooth if one was given.
    logReferralEntry();
    core::addVisitProcedure(activity.startsWith(u'1') ? QStringLiteral("DM023") : QStringLiteral("DM022"),
                            diagnosis, tooth.isNull() ? QString() : tooth.toString());
    showPage(MessagesPage);
}

}  // namespace referrals
