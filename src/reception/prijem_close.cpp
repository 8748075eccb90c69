// "Završi posjetu": the visit is marked closed, checked, tied to its cases and
// reported. Every check that fails tells the user why and takes the mark off
// again; what the checks before it wrote (the diagnosis taken from the first line,
// the date and time, the cases) stays.
#include "core/cases/cases.h"
#include "core/checks/codechecks.h"
#include "core/companion/positional.h"
#include "core/counters/counters.h"
#include "core/state/sharedstate.h"
#include "platform/clock.h"
#include "platform/db/database.h"
#include "platform/db/error.h"
#include "platform/format.h"
#include "platform/text/oldtext.h"
#include "platform/ui/dialogs.h"
#include "reception/closechecks.h"
#include "reception/encounterreport.h"
#include "reception/patientload.h"
#include "reception/prijem.h"

#include <QBoxLayout>

namespace reception {

namespace {

const QString closedMark = QStringLiteral("CezihKrajPregleda");
const QString resolvedStatus = QStringLiteral("5 - Utvrđen i riješen slučaj");
const QString dentalStatusDiagnosis = QStringLiteral("Z01.2");

}  // namespace

void prijem::buildCloseButton(QBoxLayout* row)
{
    Command2 = ui::make<QPushButton>(Check2->parentWidget(), QStringLiteral("Command2"),
                                     QStringLiteral("Završi posjetu"));
    row->addWidget(Command2);
    connect(Command2, &QPushButton::clicked, this, [this] { guarded([this] { closeButtonClicked(); }); });
}

void prijem::closeButtonClicked()
{
    if (!Data1->isOpen() || !Data1->hasRow()) return;
    if (Data1->value(closedMark).toBool()) return;
    Data1->setValue(closedMark, true);
    if (Data1->value(QStringLiteral("Privatni")).toBool()) {
        // A private patient's visit is closed without checks and without a report.
        Data1->updateRecord();
        return;
    }
    if (core::state().patientData.insuranceCategory() == QLatin1String("H"))
        ui::msg(QStringLiteral("Pacijent je H kategorija (konvencija) - ne zaboravite mu isprintati osobni račun "
                               "(kliknite na osobni račun pa na Kreiraj novi račun)!"));
    ucitpodpac();
    closeVisit();
}

void prijem::krajposjetenakonslucajeva()
{
    guarded([this] { closeVisit(); });
}

void prijem::closeVisit()
{
    if (!Data1->isOpen() || !Data1->hasRow()) return;
    bool passed = false;
    try {
        passed = closeVisitChecks();
    } catch (...) {
        // A visit that could not be checked to the end is not closed.
        Data1->setValue(closedMark, false);
        throw;
    }
    if (!passed) {
        Data1->setValue(closedMark, false);
        return;
    }
    // The closed mark is stored at once: a visit reported once is never reported
    // again because the program ended before the row was left.
    Data1->updateRecord();
}

bool prijem::closeVisitChecks()
{
    core::SharedState& s = core::state();
    const core::PatientData& patient = s.patientData;
    auto field = [this](const char* name) { return Data1->value(QLatin1String(name)).toString(); };
    auto fail = [](const QString& message) {
        ui::msg(message);
        return false;
    };

    // The patient and the diagnosis.
    if (field("Prezime").isEmpty()) return fail(QStringLiteral("Molim najprije izaberite pacijenta!"));
    if (field("Dg").isEmpty()) Data1->setValue(QStringLiteral("Dg"), slotDiagnosis(0));
    const QString diagnosis = field("Dg");
    if (diagnosis.isEmpty()) return fail(QStringLiteral("Molim upišite dijagnozu!"));
    if (core::checkDiagnosisCode(diagnosis) == -1) return false;

    // The patient's register row, read again: nothing is checked or sent on the
    // data of another patient.
    const QString idText = field("ID");
    if (!loadPatientData(Data1->database(), idText, s.patientData))
        return fail(QStringLiteral("Pacijent nije pronađen u Popisu!"));
    const qint64 patientId = qint64(oldtext::val(idText));
    const qint64 visit = currentBr();

    if (patient.mbo().isEmpty() && patient.text(core::PatientData::ConventionNumber).isEmpty())
        return fail(QStringLiteral("Nije upisan MBO pacijenta (ili broj konvencije za ino osiguranike)!"));
    switch (checkMbo(patient.mbo())) {
    case MboVerdict::AllZeros:
        return fail(QStringLiteral("Neispravno upisan matični broj pacijenta!"));
    case MboVerdict::WrongCheckDigit:
        return fail(QStringLiteral("Neispravno upisan matični broj pacijenta (ne odgovara modulu 11)!"));
    case MboVerdict::Passes:
        break;
    }
    if (!isValidExemptionCode(field("Oslobodjen")))
        return fail(QStringLiteral("Neispravna šifra oslobađanja od sudjelovanja!"));

    // The procedure lines.
    std::vector<ProcedureLine> lines;
    for (int k = 0; k < 16; ++k) lines.push_back({slotCode(k), slotQuantity(k)});
    if (const auto excess = firstExcessQuantity(lines)) return fail(quantityMessage(*excess));
    if (slotCode(0).isEmpty()) return fail(QStringLiteral("Molim označite bar jedan postupak u posjeti!"));

    // The date and the time.
    if (field("Datum").isEmpty()) Data1->setValue(QStringLiteral("Datum"), fmt::visitDate(pclock::today()));
    if (field("Vrijeme").isEmpty())
        Data1->setValue(QStringLiteral("Vrijeme"), fmt::formatDateTime(pclock::now(), u"HH:mm:ss"));
    const QDate day = visitDay(field("Datum"));
    if (!day.isValid()) return fail(QStringLiteral("Neispravan datum posjete. Molim ispravite!"));

    // Every procedure line belongs to a case of this patient.
    db::Database pelko(QStringLiteral("Pelko.mdb"));
    for (int k = 0; k < 16; ++k) {
        if (slotCode(k).isEmpty()) continue;
        const QString tooth = slotTooth(k);
        core::openCaseForVisit(slotDiagnosis(k), QString(), tooth.isEmpty() ? db::Value() : db::Value(tooth));
        // The current case is this patient's when its own row says so.
        const bool own =
            !s.caseId.isEmpty() &&
            !pelko.scalar(QStringLiteral("SELECT 1 FROM Slucajevi WHERE IdentifikatorSlucaja = ? AND IDPac = ? LIMIT 1"),
                          {s.caseId, patientId})
                 .isNull();
        if (!own) return fail(QStringLiteral("U ovoj posjeti niste odabrali nijedan slučaj."));
    }

    if (patient.sex() != QLatin1String("M") && patient.sex() != QStringLiteral("Ž"))
        return fail(QStringLiteral("Molim u općima podacima pacijenta upišite spol pacijenta!"));

    // Children are exempt from co-payment.
    if (isChildOnVisit(visitBirthDate(field("DatRodj"), pclock::today()), day))
        Data1->setValue(QStringLiteral("Oslobodjen"), QStringLiteral("70"));

    // The teeth that the insurer's dental status of this visit completed become
    // resolved cases of the visit; a close run again adds none twice.
    {
        db::Statement status(pelko, QStringLiteral("SELECT * FROM StatusHZZO WHERE IDPac = ? AND StatusKompletiran = ? "
                                                   "AND BrojPosjete = ? ORDER BY ID DESC LIMIT 1"));
        status.bindAll({patientId, day, QString::number(visit)});
        if (status.step()) {
            std::vector<std::pair<QString, QString>> teeth;  // tooth, case code
            for (int i = 3; i <= 54 && i < status.columnCount(); ++i) {
                const QString code = dentalStatusCaseCode(status.column(i).toString());
                if (!code.isEmpty()) teeth.emplace_back(status.columnName(i).right(2), code);
            }
            status.reset();
            db::Database vuru(QStringLiteral("Vuru.mdb"));
            for (const auto& [tooth, code] : teeth) {
                const db::Value made = pelko.scalar(
                    QStringLiteral("SELECT 1 FROM Slucajevi WHERE IDPac = ? AND IDPosjete = ? AND Zub = ? AND ZP1 = ?"),
                    {patientId, visit, tooth, code});
                if (!made.isNull()) continue;
                core::nextCounterValue(core::CaseCounter);
                core::newTimeIdentifier();
                const QString caseId =
                    s.practiceData[core::PracticeData::IdentifierRoot].toString() + s.timeIdentifier + s.kindCounterHex;
                core::insertByPosition(pelko, QStringLiteral("Slucajevi"),
                                       {{1, patientId},
                                        {2, visit},
                                        {3, caseId},
                                        {4, day},
                                        {5, dentalStatusDiagnosis},
                                        {6, resolvedStatus},
                                        {8, s.practiceData[core::PracticeData::DoctorCode]},
                                        {20, tooth},
                                        {21, code}});
                core::insertByPosition(vuru, QStringLiteral("SlucajPosjeta"), {{1, visit}, {2, patientId}, {3, caseId}});
            }
        }
    }

    // A patient who pays nothing and is not exempt is asked about once more.
    const bool coPaymentFound =
        !pelko.scalar(QStringLiteral("SELECT 1 FROM SudjelovanjePacijenata WHERE IDPac = ? AND Datum = ? LIMIT 1"),
                      {patientId, day})
             .isNull();
    if (!coPaymentFound && field("Oslobodjen").isEmpty() &&
        !ui::confirm(QStringLiteral("Pacijent nije oslobođen sudjelovanja a nije mu evidentirana ni naplata ni "
                                    "dopunsko (na stranici Sudjelovanje)!\r\nŽelite li ipak završiti posjetu?"),
                     QStringLiteral("Potvrda završetka posjete")))
        return false;

    return writeEncounterReport(coPaymentFound);
}

bool prijem::writeEncounterReport(bool coPaymentFound)
{
    ReportVisit visit;
    visit.br = currentBr();
    visit.patientId = qint64(oldtext::val(Data1->value(QStringLiteral("ID")).toString()));
    visit.day = visitDay(Data1->value(QStringLiteral("Datum")).toString());
    visit.time = Data1->value(QStringLiteral("Vrijeme")).toString();
    visit.exemption = Data1->value(QStringLiteral("Oslobodjen")).toString();
    visit.supplementary = Data1->value(QStringLiteral("Dopunsko")).toString();
    visit.coPaymentFound = coPaymentFound;
    for (int k = 0; k < 16; ++k)
        visit.lines[size_t(k)] = {slotCode(k), slotQuantity(k), slotDiagnosis(k), slotTooth(k)};
    try {
        reception::writeEncounterReport(visit, core::state().patientData);
    } catch (const db::Error& e) {
        ui::msg(QStringLiteral("Izvješće o posjeti nije zapisano: ") + e.message(), {}, ui::Icon::Critical);
        return false;
    }
    return true;
}

}  // namespace reception
