#pragma once
// Temporary reports shown in the outside word processor, and the period dialog of
// the period reports.
#include <QDate>
#include <QString>
#include <QStringList>

namespace core {

// The word processors tried, in order: the light one that every desktop has (in
// the place of Write), then the full one (in the place of Word).
QStringList writeProgramCandidates();
QStringList wordProgramCandidates();

// Opens Temp.rtx of the program folder in the first word processor found (the light
// one before the full one). Nothing happens, and nothing is shown, when none is found.
void openTempReportInEditor();
// Opens a file (absolute, or relative to the program folder; passed on unchanged) in
// the light word processor only; nothing happens when it is not found.
void openInWordPad(const QString& fileName);

// Asks for the start and the end of a period in two input boxes. periodTo is first
// set to today minus 6 days; a valid start goes to periodFrom, a valid end to
// periodTo. Returns true only when both dates were given and valid: on Cancel, an
// empty answer or a mistyped date (which is reported) it returns false, and the
// caller stops. The variables are left as they stand after the steps taken.
bool askPeriod(QDate& periodFrom, QDate& periodTo);
// The same on the process-wide periodFrom and periodTo of the shared state.
bool askPeriod();

// A date as the period dialog reads it: "ddmmgg", or day, month and year separated
// by dots with a two- or four-digit year, a trailing dot allowed. Invalid otherwise.
QDate readPeriodDate(const QString& answer);

}  // namespace core
