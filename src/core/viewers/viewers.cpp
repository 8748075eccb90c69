/*
 * Opens temporary reports in an outside word processor and asks the user for a report period. The
 * editor is found by handing the launcher a list of candidate programs, the light ones before the
 * full ones, and is started on a file of the current folder. askPeriod reads two dates through
 * input boxes, each with a default worked out from today or from the start just given, and stops
 * at the first Cancel or mistyped date; the form without arguments works on the shared state's
 * period.
 */
#include "core/viewers/viewers.h"

#include "core/state/sharedstate.h"
#include "platform/clock.h"
#include "platform/format.h"
#include "platform/ui/dialogs.h"
#include "platform/ui/launcher.h"

#include <QDir>

namespace core {

QStringList writeProgramCandidates()
{
    return {"lowriter", "/usr/lib/libreoffice/program/swriter", "xdg-open"};
}

QStringList wordProgramCandidates() { return {"abiword", "/usr/bin/abiword"}; }

void openTempReportInEditor()
{
    // The light candidates come first in the list, so the full word processor is used only when
    // none of them is found.
    const QString program = ui::launcher().findProgram(writeProgramCandidates() + wordProgramCandidates());
    if (program.isEmpty())
        return;
    ui::launcher().start(program, {QDir::current().filePath("Temp.rtx")});
}

void openInWordPad(const QString& fileName)
{
    const QString program = ui::launcher().findProgram(writeProgramCandidates());
    if (program.isEmpty())
        return;
    ui::launcher().start(program, {fileName});
}

QDate readPeriodDate(const QString& answer)
{
    // The typed forms "dd.mm.gg", "ddmmgg" and full years; only a trailing dot is
    // dropped, so "1.03.2017" keeps the last digit of its year.
    return fmt::typedDate(answer);
}

bool askPeriod(QDate& periodFrom, QDate& periodTo)
{
    static const QString badDate = QStringLiteral("Neispravno upisan datum. Datum mora biti u formatu dd.mm.gg");
    // Set before the first box, so that even on Cancel periodTo holds today minus 6 days.
    periodTo = pclock::today().addDays(-6);
    // The default start is the first of that week-old date's month: on 5 March the default is 1
    // February.
    const QDate startDefault(periodTo.year(), periodTo.month(), 1);
    const QString start = ui::inputBox("Početni datum (u formatu dd.mm.gg ili ddmmgg)", "PELKO",
                                       fmt::visitDate(startDefault));
    if (start.isEmpty())
        return false;
    const QDate from = readPeriodDate(start);
    if (!from.isValid()) {
        ui::msg(badDate);
        return false;
    }
    periodFrom = from;
    const QDate later = from.addDays(31);
    // The day before the first of the month in which start plus 31 days falls: a start of 1 March
    // gives 31 March.
    const QDate endDefault = QDate(later.year(), later.month(), 1).addDays(-1);
    const QString end = ui::inputBox("Zaključni datum (u formatu dd.mm.gg ili ddmmgg): ", "PELKO",
                                     fmt::shortDate(endDefault));
    if (end.isEmpty())
        return false;
    const QDate to = readPeriodDate(end);
    if (!to.isValid()) {
        ui::msg(badDate);
        return false;
    }
    periodTo = to;
    return true;
}

bool askPeriod() { return askPeriod(state().periodFrom, state().periodTo); }

}  // namespace core
