/*
 * Prints the paper e-referral form from a referral window. printEReferral reads the window's
 * controls by name, checks them, and looks up today's e-referrals of the same patient, activity
 * and diagnosis in the database named by core::kovraDatabaseName. A cancelled newest referral
 * blocks the print, and an accepted one puts its identifier on the page. eReferralPrintValues maps
 * the entries, patient and practice data into numbered print slots of the "UpE" document. Only
 * after printReferralForm succeeds are the visit counter raised and the referral logged.
 * buildPrintMenus wires the print action and the analysis menu onto a window.
 */
#include "referrals/ereferralprint.h"

#include "core/checks/checkdigits.h"
#include "core/checks/codechecks.h"
#include "core/companion/queue.h"
#include "core/loaders/practicedata_loader.h"
#include "core/state/sharedstate.h"
#include "platform/clock.h"
#include "platform/db/database.h"
#include "platform/db/error.h"
#include "platform/format.h"
#include "platform/text/oldtext.h"
#include "platform/ui/controls.h"
#include "platform/ui/dialogs.h"
#include "referrals/referralanalysis.h"
#include "referrals/referralform.h"
#include "referrals/skzuputn.h"

#include <QAction>
#include <QComboBox>
#include <QMenu>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>

namespace referrals {

namespace {

// Both this type and its "_NMW" form are matched against PorukeZaSlanje.TipPoruke.
const QString referralType = QStringLiteral("SKZZIBOLUputnica2");

// A date is shown in the short format; a value that is not a date is printed as stored.
QString birthText(const db::Value& v)
{
    const QDate d = v.toDate();
    return d.isValid() ? fmt::shortDate(d) : v.toString();
}

// Today's e-referrals of the patient to the activity with the diagnosis, the
// latest first, from the request, its diagnosis rows, its queue row and the
// answers: the identifier, and whether a cancellation was requested. A
// cancellation counts only for a message the network has named (a request id).
// acceptedOnly: only those whose sending the network accepted.
QString todaysReferrals(bool acceptedOnly)
{
    // The LEFT JOIN keeps referrals that have no queue row or no request id. For those,
    // p.RequestId is Null, so the Storno test is false, and with acceptedOnly the Accepted test
    // drops them.
    QString sql = QStringLiteral(
        "SELECT u.IdentifikatorUputnice, "
        " EXISTS (SELECT 1 FROM Storno s WHERE s.IdentifikatorPoruke = p.RequestId) "
        "FROM SKZZIBOLUputnica2 u "
        "LEFT JOIN PorukeZaSlanje p ON p.IdentifikatorPoruke = u.Id AND p.TipPoruke IN (?, ?) "
        " AND p.RequestId IS NOT NULL AND p.RequestId <> '' "
        "WHERE u.IdentifikacijskiBroj = ? AND u.DatumIzdavanja > ? AND u.MedicinskaDjelatnostUpucivanja = ? "
        " AND EXISTS (SELECT 1 FROM SKZZIBOLUputnica2Dijagnoze d WHERE d.IdUputnice = u.Id "
        "  AND d.SifraDijagnoze = ?) ");
    // Keeps only referrals whose request id has an Accepted acknowledgement.
    if (acceptedOnly)
        sql += QStringLiteral(" AND EXISTS (SELECT 1 FROM StatusPoruka a WHERE a.RequestId = p.RequestId "
                              "  AND a.AckTypeCode = 'Accepted') ");
    // The newest issue time wins, the higher Id breaks ties, and at most one row comes back.
    return sql + QStringLiteral("ORDER BY u.DatumIzdavanja DESC, u.Id DESC LIMIT 1");
}

// The order must follow the placeholders: the two message types, the patient number, midnight of
// today, the activity and the diagnosis. Because of "> ?", a referral issued exactly at 00:00 is
// not counted.
db::Params todaysParams(const QString& patientNumber, const QString& activity, const QString& diagnosis,
                        const QDate& today)
{
    return {referralType, referralType + QStringLiteral("_NMW"), patientNumber, db::Value(QDateTime(today, QTime(0, 0))),
            activity, diagnosis};
}

}  // namespace

// Kinds 5 and 6 count as hospital referrals on the visit counter; they also share print slot 30.
bool isHospitalKind(int kind) { return kind == 5 || kind == 6; }

PrintValues eReferralPrintValues(const EReferralEntries& e, const core::PatientData& pd,
                                 const core::PracticeData& pr, const QDate& today, const QStringList& noteLines,
                                 const QString& acceptedId)
{
    // Every slot starts as an empty string, so any slot not set below prints blank.
    PrintValues v;
    v.fill(db::Value(QString()));
    auto set = [&v](int slot, const QString& text) { v[size_t(slot)] = text; };
    using P = core::PatientData;

    set(0, core::regionalOfficeCity(pr.officeCode()));
    set(1, pr.officeCode() + QStringLiteral("  ") + pr.officeName());
    const QString insured = pd.insuredNumber();
    set(2, insured.left(3) + u' ' + insured.right(8) + QStringLiteral("   ") + pd.insuranceCategory() + u' ' +
               pd.text(P::InsuranceBasis));
    set(3, pd.oib());
    set(4, pd.firstName() + u' ' + pd.surname());
    set(5, birthText(pd.birthDate()));
    set(6, pd.city() + QStringLiteral("  ") + pd.street());
    set(7, pr.practiceCode());
    set(8, pr.doctorCode());
    set(9, pd.insuranceCategory());
    set(10, pd.sex());
    // The exemption code is printed only when the patient is marked exempt from co-payment.
    if (pd[P::CoPaymentExempt].toBool()) set(13, pd.exemptionCode());
    set(15, pd.conventionCountry());
    set(16, pd.conventionNumber());

    // The kind selects the slot: 0–4 use 28, 5–6 use 30, 7–9 use 32 and 10–11 use 34 (kind 8
    // writes to slot 32). The slot receives the second character of the kind's text followed by
    // the activity code.
    if (e.kind >= 0 && e.kind <= 11) {
        const int slot = e.kind <= 4 ? 28 : e.kind <= 6 ? 30 : e.kind <= 9 ? 32 : 34;
        set(slot, e.kindText.mid(1, 1) + e.activityCode);
    }

    // The addressee spans two slots: the first 70 characters in slot 35, and from the 71st
    // character up to 80 more in slot 49.
    const QString sentTo = e.activityName + u' ' + e.institutionName;
    set(35, sentTo.left(70));
    set(49, oldtext::mid(sentTo, 71, 80));
    // A diagnosis text under 66 characters fits in slot 37 alone. A text of 100 characters puts
    // its first 65 in slot 36 and the remaining 35 in slot 37.
    if (e.diagnosisText.size() < 66) {
        set(37, e.diagnosisText);
    } else {
        set(36, e.diagnosisText.left(65));
        set(37, oldtext::mid(e.diagnosisText, 66, 65));
    }
    set(38, e.diagnosis);
    set(39, e.request.left(60));
    set(40, oldtext::mid(e.request, 61, 60));
    // Takes up to four note lines; QStringList::value gives an empty string for missing ones.
    for (int i = 0; i < 4; ++i) set(43 + i, noteLines.value(i));
    set(47, pr.place());
    set(48, fmt::shortDate(today));

    // A registration number prints only for a listed kind. OR and Evid. prij. mark slot 23, PB
    // marks slot 24, and Prometna or Tučnjava mark slot 17. The number goes to slot 25, 21 or 19
    // to match, and any other kind prints nothing of it.
    if (!e.registrationNumber.isEmpty()) {
        const QString& k = e.registrationKind;
        const QString mark = QStringLiteral("×");
        if (k == QLatin1String("OR")) {
            set(23, mark);
            set(25, e.registrationNumber);
        } else if (k == QLatin1String("PB")) {
            set(24, mark);
            set(25, e.registrationNumber);
        } else if (k == QLatin1String("Evid. prij.")) {
            set(23, mark);
            set(21, e.registrationNumber);
        } else if (k == QLatin1String("Prometna") || k == QStringLiteral("Tučnjava")) {
            set(17, mark);
            set(19, e.registrationNumber);
        }
    }
    if (!acceptedId.isEmpty()) set(50, QStringLiteral("E-UPUTNICA ID(0): ") + acceptedId);
    set(51, pd.mbo());
    return v;
}

// found and cancelled describe only today's newest matching referral, accepted or not. The
// cancelled flag is column 1, the Storno test.
TodaysEReferral latestEReferralToday(db::Database& kovradb, const QString& patientNumber, const QString& activity,
                                     const QString& diagnosis, const QDate& today)
{
    TodaysEReferral r;
    const auto rows = kovradb.rows(todaysReferrals(false), todaysParams(patientNumber, activity, diagnosis, today));
    if (rows.empty()) return r;
    r.found = true;
    r.cancelled = rows.front()[1].toBool();
    return r;
}

// Returns the identifier of today's newest accepted referral, or an empty string when there is
// none.
QString acceptedEReferralToday(db::Database& kovradb, const QString& patientNumber, const QString& activity,
                               const QString& diagnosis, const QDate& today)
{
    const auto rows = kovradb.rows(todaysReferrals(true), todaysParams(patientNumber, activity, diagnosis, today));
    return rows.empty() ? QString() : rows.front()[0].toString();
}

namespace {

// The checks of the specialists' codes: a code that is not seven digits stops the
// print; a wrong check digit is the user's decision.
bool specialistPasses(const QString& code, const QString& role)
{
    // An empty code passes without any check.
    if (code.isEmpty()) return true;
    if (!core::isDigits(code, 7)) {
        ui::msg(QStringLiteral("Neispravno upisana šifra specijalista ") + role + QStringLiteral(". Molim ispravite!"));
        return false;
    }
    if (core::doctorCodeCheckDigitMatches(code)) return true;
    return ui::confirm(QStringLiteral("Neispravna šifra specijalista ") + role +
                           QStringLiteral(" (kontrolna znamenka ne odgovara algoritmu) . Želite li ipak nastaviti?"),
                       QStringLiteral("Neispravna šifra specijalista"));
}

QString boxText(ui::Window& w, int i) { return w.ctl<QLineEdit>(QStringLiteral("Text1"), i)->text(); }

}  // namespace

// The checks run in a fixed order, and each failure returns before any database read. They require
// a seven-digit activity code, a diagnosis that core::checkDiagnosisCode does not reject, a chosen
// kind, the patient's sex, a procedure or request text, and both specialists' codes.
void printEReferral(ui::Window& w)
{
    const core::SharedState& s = core::state();
    EReferralEntries e;
    e.activityCode = boxText(w, 0);
    e.activityName = boxText(w, 1);
    e.institutionName = boxText(w, 3);
    e.diagnosis = boxText(w, 4);
    e.diagnosisText = boxText(w, 5);
    e.request = w.ctl<QPlainTextEdit>(QStringLiteral("Text3"))->toPlainText();
    e.registrationKind = w.ctl<QComboBox>(QStringLiteral("Combo1(3)"))->currentText();
    e.registrationNumber = w.ctl<QLineEdit>(QStringLiteral("Text10"))->text();
    auto* kinds = w.ctl<QComboBox>(QStringLiteral("Combo2"));
    // An empty kind text counts as no choice (-1), whatever the index is.
    e.kind = kinds->currentText().isEmpty() ? -1 : kinds->currentIndex();
    e.kindText = kinds->currentText();
    const QString note = boxText(w, 6);

    if (!core::isDigits(e.activityCode, 7)) {
        ui::msg(QStringLiteral("Neispravna šifra djelatnosti!"));
        return;
    }
    if (e.diagnosis.isEmpty()) {
        ui::msg(QStringLiteral("Molim upišite dijagnozu!"));
        return;
    }
    if (core::checkDiagnosisCode(e.diagnosis) == -1) return;
    if (e.kind < 0) {
        ui::msg(QStringLiteral("Molim odaberite vrstu uputnice!"));
        return;
    }
    const QString sex = s.patientData.sex();
    if (sex != QLatin1String("M") && sex != QStringLiteral("Ž")) {
        ui::msg(QStringLiteral("Molim u općima podacima pacijenta (F4) upišite spol pacijenta!"));
        return;
    }
    // The request text alone is enough. Otherwise any filled procedure label among the skzuputn
    // slots will do, and the loop stops at the first one found.
    bool anyProcedure = !e.request.isEmpty();
    for (int i = 0; i < skzuputn::slotCount && !anyProcedure; ++i)
        anyProcedure = !w.ctl<QLabel>(QStringLiteral("Label2"), i)->text().isEmpty();
    if (!anyProcedure) {
        ui::msg(QStringLiteral("Molim izaberite postupke ili upišite tekst u polje Molim traži se!"));
        return;
    }
    if (!specialistPasses(boxText(w, 7), QStringLiteral("kojem se upućuje")) ||
        !specialistPasses(boxText(w, 8), QStringLiteral("koji preporučuje")))
        return;

    const QDate today = pclock::today();
    QString acceptedId;
    // A database error stops the print with a warning, so nothing prints without the cancellation
    // check.
    try {
        db::Database kovradb(core::kovraDatabaseName);
        const QString patient = referralPatientIdentifier().number;
        if (latestEReferralToday(kovradb, patient, e.activityCode, e.diagnosis, today).cancelled) {
            ui::msg(QStringLiteral("Ova uputnica je stornirana i ne možete je isprintati!"));
            return;
        }
        acceptedId = acceptedEReferralToday(kovradb, patient, e.activityCode, e.diagnosis, today);
    } catch (const db::Error& err) {
        ui::msg(QStringLiteral("Uputnica nije ispisana: baza poslanih e-uputnica nije dostupna.\n\n") + err.message(),
                QStringLiteral("Greška"), ui::Icon::Warning);
        return;
    }

    // The print settings go through the shared print::HandOver and are filled before
    // printReferralForm is called.
    print::HandOver& h = print::handOver();
    h.printDocumentName = QStringLiteral("UpE");
    h.printOrientation = 1;
    h.printValues = eReferralPrintValues(e, s.patientData, s.practiceData, today, noteLinesOnPrinter(note), acceptedId);
    if (!printReferralForm()) return;
    // Only a page that reached the printer counts on the visit and in the log.
    raiseVisitReferralCounter(isHospitalKind(e.kind));
    try {
        // Only an skzuputn window writes the referral log. A logging error after printing is
        // reported, but the printed page stands.
        if (auto* form = qobject_cast<skzuputn*>(&w)) form->logReferralEntry();
    } catch (const db::Error& err) {
        ui::msg(QStringLiteral("Uputnica je ispisana, ali nije upisana u evidenciju uputnica.\n\n") + err.message(),
                QStringLiteral("Greška"), ui::Icon::Warning);
    }
}

void buildPrintMenus(ui::Window& w)
{
    // The print action is expected to exist already in the menu bar; here it is only shown and
    // wired. The Options menu with its analysis item is added on every call.
    if (QAction* print = w.menuBar()->findChild<QAction*>(QStringLiteral("ispisuputn"))) {
        print->setVisible(true);
        QObject::connect(print, &QAction::triggered, &w, [&w] { printEReferral(w); });
    }
    QMenu* options = ui::addMenu(w.menuBar(), QStringLiteral("opc"), QStringLiteral("    Opcije    "));
    QObject::connect(ui::addMenuItem(options, QStringLiteral("pregianup"),
                                     QStringLiteral("Pregled i analiza svih izdatih uputnica")),
                     &QAction::triggered, &w, [] { analyseIssuedReferrals(); });
}

}  // namespace referrals
