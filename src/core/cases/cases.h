#pragma once
// Health cases of a visit. A case is one diagnosis of one patient, optionally on one
// tooth (table Slucajevi of Pelko.mdb); the visits that treat it are linked to it in
// SlucajPosjeta of Vuru.mdb. Every report to the network names its case.
#include "platform/db/value.h"

#include <QString>
#include <functional>

namespace core {

// The main window's current visit as its controls show it: the visit number label
// and the date box ("dd.mm.yy").
struct CurrentVisitParts {
    QString number;
    QString date;
};
// The main window tells where its current visit is read; with none set, both parts
// are empty.
void setCurrentVisitSource(std::function<CurrentVisitParts()> source);
CurrentVisitParts currentVisitParts();

// Finds the current patient's case of this diagnosis and tooth (a case already
// closed included) or opens a new one, and links the current visit to it once.
// Leaves the case's identifier in state().caseId and its key in state().caseKey:
// the patient id and the visit at which the case was opened, 6 digits each.
// tooth: the tooth label, or Null (or empty) for a case without a tooth.
// caseStatus: the status of a new case; empty gives "1 - U obradi".
// An empty diagnosis, or no current patient, changes nothing. Database errors go to
// the caller.
void openCaseForVisit(const QString& principalDiagnosis, const QString& caseStatus, const db::Value& tooth);

inline const QString defaultCaseStatus = QStringLiteral("1 - U obradi");

}  // namespace core
