#pragma once
// The day-bound duties that the main window runs when it starts: the Monday reset of
// the visit-link database, the reminders, the drug-shortage import and the one-time
// queueing of the insurer's dental statuses. Every file is named relative to the
// program folder.
#include <QColor>
#include <QDate>
#include <QString>
#include <functional>
#include <optional>

namespace reception {

// The day-bound duties run when the main window first shows in the program's run;
// a main window opened on its own (by a tool or a test) leaves them out.
void setDayDutiesEnabled(bool on);
bool dayDutiesEnabled();

// The back colour of the doctor's label for the workstation's folder mark; black
// for a mark that is not a digit.
QColor workstationColour(const QString& folderMark);

// The release date in the last 8 characters of the version caption ("dd.mm.yy").
std::optional<QDate> versionDate(const QString& versionCaption);
// An upgrade is recommended once today is later than the release date plus 70 days.
bool upgradeDue(const QDate& today, const QDate& released);

// The month that the month-start reminders are about: the month of the day 31 days
// before today.
QDate reportedMonth(const QDate& today);
// The monthly portal report and the co-payment file of that month, as named in
// Arhiva/HZZO.
QString monthlyReportName(const QString& practiceCode, const QDate& month);
QString coPaymentFileName(const QString& practiceCode, const QDate& month);
// The month-start reminders that are due today (texts), on the main computer only.
QStringList monthStartReminders(const QDate& today, const QString& practiceCode, bool mainComputer);

// The weekly reset of Vuru.mdb from its empty template Arhiva/Vuru.mdb, once a
// Monday (the day of the last reset is Genbr.DatumDanas). The live file is kept
// under Arhiva/Vuru-<yyyyMMddHHmmss>.mdb and the template's copy replaces it; when
// the template is missing or anything fails, Vuru.mdb and the day stay as they were
// so that the next start tries again. True when the reset was made.
bool resetVisitLinksOnMonday();
// Creates the empty template Arhiva/Vuru.mdb with the tables of Vuru.mdb when it
// is missing.
void ensureVisitLinkTemplate();

// Applies Defektura.txt to the drug table: every shortage is cleared and the file's
// lines (code in characters 1 to 10, text in 11 to 109) set them again, all in one
// transaction; the file and Defektura.zip are deleted once it is committed. False,
// with the reason, when the file could not be applied; the file is then kept.
bool importDrugShortages(QString* error = nullptr);

// The queueing of the insurer's dental statuses, filled in by the dental chart.
std::function<void()>& dentalStatusQueueing();
// Runs the queueing once per program folder: upgstatus2.pel records that it was
// done. Without a queueing to run, the marker is not written.
void queueDentalStatusesOnce();

}  // namespace reception
