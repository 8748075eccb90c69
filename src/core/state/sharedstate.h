#pragma once
// The few values that many windows share: the practice data, the current patient,
// the customisation settings, the DTP catalogue, the code lists, the procedure
// catalogues, the opener code of chooser windows, the results of the last code
// check and look-up, the counters and identifiers of new records. Nothing here is
// stored: everything starts empty and is filled by the loaders at fixed moments.
// One thread uses it (the user-interface thread), so there is no locking.
#include "core/state/codelists.h"
#include "core/state/customisationdata.h"
#include "core/state/dtptable.h"
#include "core/state/patientdata.h"
#include "core/state/practicedata.h"
#include "core/state/procedures.h"
#include "platform/db/database.h"

#include <QDate>
#include <QString>
#include <QStringList>
#include <functional>
#include <memory>

namespace core {

// Stored into byte fields of new rows, and into the part of a prescription
// identifier before its "-"; nothing changes them.
constexpr quint8 newRecordByte = 0;
constexpr int unassignedNumber = 0;

struct SharedState {
    PracticeData practiceData;
    PatientData patientData;
    CustomisationData customisationData;
    DtpTable dtpTable;
    CodeLists codeLists;

    // The procedure catalogues, in the order of the main window's links.
    ProcedureCatalogue conservativeProcedures{"KonzervativaPostupci", "#####", 0, 70};
    ProcedureCatalogue prostheticProcedures{"ProtetikaPostupci", "#####", 70, 42};
    ProcedureCatalogue preventiveProcedures{"PreventivaPostupci", "#####", 112, 28};
    ProcedureCatalogue dtpProcedures{"DTPPostupci", "PZZ##", 140, 13};
    // Captions and hints of the main window's links al1(0) to al1(152).
    std::vector<ProcedureLink> procedureLinks = std::vector<ProcedureLink>(procedureLinkCount);

    quint8 chooserReturnCode = 0;           // opener code of a chooser window
    QDate periodFrom{1899, 12, 30};         // the period of the last period question
    QDate periodTo{1899, 12, 30};
    QString placeName;                      // place of the last postal code looked up
    int codeCheckFlag = 0;                  // result of the last code check: -1 or 0
    QString messageTypeSuffix;              // "_NMW" or empty
    QString viewPassword;                   // viewing password of capitation results
    bool anyConnectPresent = false;         // the newer VPN client was found at start

    // Counters: the main database stays open from the first practice-data load.
    std::unique_ptr<db::Database> mainDatabase;
    qint64 lastCounterValue = 0;            // the global counter after the last call
    QString kindCounterHex;                 // the kind's counter, 8 hexadecimal digits
    QString kindCounterDec;                 // the kind's counter, last 6 decimal digits
    QString timeIdentifier;                 // "/0" and 11 hexadecimal digits

    QString caseId;                         // the case found or opened for a visit
    QString caseKey;                        // patient id and opening visit, 6+6 digits

    std::array<ProcedureCatalogue*, 4> procedureCatalogues()
    {
        return {&conservativeProcedures, &prostheticProcedures, &preventiveProcedures, &dtpProcedures};
    }
};

// The one instance of the process.
SharedState& state();
// Starts the state afresh, as at program start (tests).
void resetState();

// What the loaders and checks hand to windows that are built elsewhere. A window
// sets its hook when it is created; an unset hook is skipped.
struct WindowHooks {
    // The main window labels its links al1(0) to al1(152) (captions and hints).
    std::function<void(const std::vector<ProcedureLink>&)> labelProcedureLinks;
    // The non-standard procedures window fills its list List1.
    std::function<void(const QStringList&)> fillNonStandardList;
};
WindowHooks& windowHooks();

}  // namespace core
