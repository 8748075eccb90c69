#include "core/viewers/viewers.h"

#include "core/state/sharedstate.h"
#include "platform/clock.h"
#include "platform/ui/dialogs.h"
#include "platform/ui/launcher.h"

#include <QDir>
#include <QRegularExpression>

namespace core {

QStringList writeProgramCandidates()
{
    return {"lowriter", "/usr/lib/libreoffice/program/swriter", "xdg-open"};
}

QStringList wordProgramCandidates() { return {"abiword", "/usr/bin/abiword"}; }

void openTempReportInEditor()
{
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

namespace {

// Six digits "ddmmgg" become "dd.mm.gg"; a trailing dot after a full date goes.
// Only a dot is dropped: "1.03.2017" is as long as "01.03.17." and must keep the
// last digit of its year.
QString normalise(QString s)
{
    s = s.trimmed();
    static const QRegularExpression sixDigits("^\\d{6}$");
    if (sixDigits.match(s).hasMatch())
        s = s.left(2) + '.' + s.mid(2, 2) + '.' + s.mid(4);
    if ((s.size() == 9 || s.size() == 11) && s.endsWith(QLatin1Char('.')))
        s.chop(1);
    return s;
}

}  // namespace

QDate readPeriodDate(const QString& answer)
{
    static const QRegularExpression form(R"(^(\d{1,2})\.(\d{1,2})\.(\d{2}|\d{4})$)");
    const auto m = form.match(normalise(answer));
    if (!m.hasMatch())
        return {};
    int year = m.captured(3).toInt();
    if (m.captured(3).size() == 2)
        year += year < 30 ? 2000 : 1900;
    return QDate(year, m.captured(2).toInt(), m.captured(1).toInt());  // invalid when out of range
}

bool askPeriod(QDate& periodFrom, QDate& periodTo)
{
    static const QString badDate = QStringLiteral("Neispravno upisan datum. Datum mora biti u formatu dd.mm.gg");
    periodTo = pclock::today().addDays(-6);
    const QDate startDefault(periodTo.year(), periodTo.month(), 1);
    const QString start = ui::inputBox("Početni datum (u formatu dd.mm.gg ili ddmmgg)", "PELKO",
                                       startDefault.toString("dd.MM.yy"));
    if (start.isEmpty())
        return false;
    const QDate from = readPeriodDate(start);
    if (!from.isValid()) {
        ui::msg(badDate);
        return false;
    }
    periodFrom = from;
    const QDate later = from.addDays(31);
    const QDate endDefault = QDate(later.year(), later.month(), 1).addDays(-1);
    const QString end = ui::inputBox("Zaključni datum (u formatu dd.mm.gg ili ddmmgg): ", "PELKO",
                                     endDefault.toString("dd.MM.yyyy"));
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
