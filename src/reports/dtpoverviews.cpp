/*
 * Counts the DTP codes of a day or a month against the catalogue and shows their amounts in a
 * coloured text viewer. It also lists one code's uses in a month, or every code's total over a
 * period, as text reports. countDtpAmounts reads only the slot columns that slotColumns names,
 * caching each code's catalogue row and preventive mark, and adds the month's referral counts.
 * showDtpAmounts turns those sums into priced lines and totals. Each overview asks for its input,
 * keeps the database open only while reading, and hands the lines to a viewer or a temporary file.
 */
#include "reports/dtpoverviews.h"

#include "core/state/sharedstate.h"
#include "core/viewers/tempreport.h"
#include "core/viewers/viewers.h"
#include "platform/clock.h"
#include "platform/db/database.h"
#include "platform/format.h"
#include "platform/print/fonts.h"
#include "platform/text/oldtext.h"
#include "platform/textfile.h"
#include "platform/ui/dialogs.h"
#include "platform/ui/registry.h"
#include "platform/ui/richtext.h"
#include "reception/closechecks.h"
#include "reception/prijem.h"
#include "reception/prikazrtf.h"

#include <QHash>
#include <QSet>
#include <algorithm>

namespace reports {

namespace {

// The sixteen codes and their quantities of the visit table, after the columns
// the caller puts first.
QString slotColumns(db::Database& pelko)
{
    const auto cols = pelko.columns(QStringLiteral("Pelko"));
    QStringList names;
    // Codes and quantities are taken together, 2 × slotCount columns from the first slot. In the
    // query, a slot's code is column k and its quantity is column k + quantityOffset, counted
    // after any columns the caller puts first.
    for (int c = visitcol::firstSlot; c < visitcol::firstSlot + 2 * visitcol::slotCount; ++c)
        names << db::quoteName(cols.at(size_t(c)).name);
    return names.join(QStringLiteral(", "));
}

// The month of a period "mm/gggg" (or a month key "mm.yy"): its first day, invalid
// for a month outside 1 to 12.
QDate firstDayOf(const QString& period)
{
    // 05/2017 gives 1 May 2017, and the key 03.17 gives 1 March 2017. A month of 13 gives an
    // invalid date, for which referralCount returns 0.
    const int month = int(oldtext::val(period.left(2)));
    const int year = 2000 + int(oldtext::val(period.right(2)));
    return month >= 1 && month <= 12 ? QDate(year, month, 1) : QDate();
}

qint64 referralCount(db::Database& pelko, int kind, const QDate& first)
{
    if (!first.isValid()) return 0;
    // Counts the referrals of one kind dated from the month's first day up to the next month's
    // first day.
    return pelko
        .scalar(QStringLiteral("SELECT count(*) FROM Uputnice WHERE VrUp = ? AND Datum >= ? AND Datum < ?"),
                {kind, fmt::isoDate(first), fmt::isoDate(first.addMonths(1))})
        .toInt();
}

const QColor black(0, 0, 0), red(255, 0, 0), darkBlue(0, 0, 192), blue(0, 0, 255), green(0, 128, 0),
    purple(128, 0, 128);

// The colour is set on the selection before inserting, so the inserted text takes that colour.
void put(ui::RichTextView* box, const QColor& colour, const QString& text)
{
    box->setSelColor(colour);
    box->insertText(text);
}

const QString lineEnd = QStringLiteral("\r\n");

}  // namespace

// ---- the amounts of a day or a month -------------------------------------------------

DtpAmounts countDtpAmounts(db::Database& pelko, const QString& period, bool month, const core::DtpTable& dtp)
{
    // Counts are indexed by catalogue row, which starts at 1, so the vector holds one extra entry
    // and index 0 stays unused.
    DtpAmounts a;
    a.period = period;
    a.rowCounts.assign(size_t(dtp.recordCount() + 1), 0);
    const QString where = month ? monthDaysCondition(QStringLiteral("Datum")) : QStringLiteral("Datum = ?");
    // Sums do not depend on the order of the visits: they are read as the date index
    // gives them, without sorting the period's rows.
    db::Statement s =
        pelko.prepare(QStringLiteral("SELECT ") + slotColumns(pelko) + QStringLiteral(" FROM Pelko WHERE ") + where);
    // A month of 05/2017 binds the day keys of 05.17. A day written 05.03.2017 binds 05.03.17.
    s.bindAll(month ? monthDayKeys(period.left(2) + u'.' + period.right(2))
                    : db::Params{period.left(6) + period.right(2)});
    // A month holds thousands of codes of a few dozen kinds: each kind is looked up
    // in the catalogue once.
    QHash<QString, int> rowOf;
    // The preventive mark per row: -1 while not yet looked up, 1 for class P, 0 otherwise.
    std::vector<char> preventive(a.rowCounts.size(), -1);
    while (s.step()) {
        for (int k = 0; k < visitcol::slotCount; ++k) {
            const QString code = textOf(s.column(k));
            // A visit's slots end at the first text that is not five characters long.
            if (code.size() != 5) break;
            auto known = rowOf.constFind(code);
            if (known == rowOf.constEnd()) known = rowOf.insert(code, dtp.find(code));
            const int row = *known;
            // Codes not in the catalogue are cached too, and skipped each time they appear.
            if (row <= 0) continue;
            // The cast cuts a fractional quantity toward zero.
            const qint64 quantity = qint64(numberOf(s.column(k + visitcol::quantityOffset)));
            a.rowCounts[size_t(row)] += quantity;
            char& mark = preventive[size_t(row)];
            if (mark < 0) mark = dtp(row, core::DtpTable::ClassMark).toString() == QLatin1String("P") ? 1 : 0;
            (mark ? a.preventive : a.curative) += quantity;
        }
    }
    // Referral counts are read only for a month. Their presence is what brings up the preventive
    // and referral lines in showDtpAmounts.
    if (month) {
        const QDate first = firstDayOf(period);
        a.referrals = std::make_pair(referralCount(pelko, 4, first), referralCount(pelko, 7, first));
    }
    return a;
}

void showDtpAmounts(ui::RichTextView* box, const DtpAmounts& a, const core::DtpTable& dtp)
{
    using T = core::DtpTable;
    box->clearAll();
    // A fixed-width face, so that the columns of the lines stand in line.
    box->setSelFontName(print::familyFor(QStringLiteral("Courier New CE")));
    box->setSelFontSize(10);
    put(box, black, QStringLiteral("Pregled DTP za "));
    put(box, red, a.period + lineEnd);

    double capitation = 0, billed = 0;
    // Row 0 is unused, and rows with no use are left out.
    for (size_t row = 1; row < a.rowCounts.size(); ++row) {
        const qint64 count = a.rowCounts[row];
        if (count < 1) continue;
        const double unit = numberOf(dtp(int(row), T::Amount));
        const double amount = unit * double(count);
        // A zero drawer flag puts the row in the capitation total and prints it black; any other
        // flag puts it in the billed total in dark blue. Three uses at 12.50 print as = 37.50.
        const bool inCapitation = numberOf(dtp(int(row), T::DrawerFlag)) == 0;
        (inCapitation ? capitation : billed) += amount;
        put(box, inCapitation ? black : darkBlue,
            dtp.code(int(row)) + QStringLiteral(" × ") + QString::number(count) + QStringLiteral("  (") +
                fmt::number(unit, u"0.00") + QStringLiteral(")   = ") + fmt::number(amount, u"0.00") +
                QStringLiteral("   ") + dtp.name(int(row)) + lineEnd);
    }
    put(box, black, QStringLiteral("Ukupan iznos DTP u glavarini: ") + fmt::amount(capitation) + lineEnd);
    put(box, black, QStringLiteral("Sveukupan iznos: ") + fmt::amount(capitation + billed) + lineEnd);
    put(box, blue, QStringLiteral("Ukupan iznos DTP za naplatu : ") + fmt::amount(billed) + lineEnd);

    // These lines need a month and at least one counted procedure, which keeps the division below
    // from being by zero. 30 preventive of 120 gives 25.0% in green; 20% or less is red.
    if (a.referrals && a.preventive + a.curative != 0) {
        const double share = double(a.preventive) / double(a.preventive + a.curative);
        const QColor shareColour = share > 0.2 ? green : red;
        put(box, shareColour,
            QStringLiteral("Ukupan broj preventivnih postupaka : ") + QString::number(a.preventive) +
                QStringLiteral("     Ukupan broj kurativnih postupaka : ") + QString::number(a.curative) +
                QStringLiteral("     Postotak preventivnih postupaka : ") + fmt::number(share, u"0.0%") +
                QStringLiteral("   ") + lineEnd);
        put(box, shareColour,
            QStringLiteral("(Za maksimalan KPI (indikator učinkovitosti) postotak preventive mora biti veći od 20%)") +
                lineEnd);
        put(box, purple,
            QStringLiteral("Ukupno izdato uputnica C1: ") + QString::number(a.referrals->first) + QString(15, u' ') +
                QStringLiteral("Ukupno izdato uputnica D1: ") + QString::number(a.referrals->second) + lineEnd);
        put(box, purple,
            QStringLiteral("(Za maksimalan KPI (indikator učinkovitosti) broj uputnica mora biti manji od 0.0012 po "
                           "pacijentu mjesečno, npr. za 2500 pac: 2500 × 0.0012 =3)") +
                lineEnd);
    }
    box->moveToEnd();
}

void dtpAmountOverview(int index)
{
    if (!saveVisitFirst()) return;
    // Index 1 asks for a month; any other index asks for a day.
    const bool month = index == 1;
    const QDate today = pclock::today();
    const QString answer =
        month ? ui::inputBox(QStringLiteral("Molim upišite za koji mjesec želite prikazati ukupni iznos DTP"),
                             QStringLiteral("Iznos DTP po mjesecu"), offeredSlashMonth(today))
              : ui::inputBox(QStringLiteral("Molim upišite za koji datum želite prikazati ukupni iznos DTP"),
                             QStringLiteral("Iznos DTP po danu"), fmt::visitDate(today));
    // An empty answer cancels the overview.
    if (answer.isEmpty()) return;
    const std::optional<QString> period = month ? readSlashMonth(answer) : readOverviewDay(answer);
    if (!period) {
        ui::msg(month ? QStringLiteral("Neispravno upisan mjesec (mora biti u formatu mm/gggg!")
                      : QStringLiteral("Neispravno upisan datum!"));
        return;
    }
    const core::DtpTable& dtp = core::state().dtpTable;
    DtpAmounts a;
    {
        db::Database pelko(QStringLiteral("Pelko.mdb"));
        a = countDtpAmounts(pelko, *period, month, dtp);
    }
    auto* viewer = ui::window<reception::prikazrtf>();
    showDtpAmounts(viewer->box(), a, dtp);
    viewer->setWindowTitle(QStringLiteral("Pregled DTP za ") + *period +
                           QStringLiteral(": Za ispis na pisač pritisnite F1 na tipkovnici"));
    viewer->showWindow();
    // The main window is hidden while the viewer is shown.
    if (auto* main = ui::loadedWindow<reception::prijem>()) main->hideWindow();
}

// ---- the uses of one code and the totals of every code --------------------------------

QStringList codeMonthLines(db::Database& pelko, const QString& code, const QString& month, bool* anyVisit)
{
    textfile::TabbedText t;
    t.add(QStringLiteral("Pregled po DTP-u: ") + code).endLine().endLine();
    db::Statement s = pelko.prepare(QStringLiteral("SELECT Datum, Prezime, Ime, ") + slotColumns(pelko) +
                                    QStringLiteral(" FROM Pelko WHERE ") + monthDaysCondition(QStringLiteral("Datum")) +
                                    QStringLiteral(" ORDER BY Br"));
    s.bindAll(monthDayKeys(month.left(2) + u'.' + month.right(2)));
    qint64 total = 0;
    bool any = false;
    while (s.step()) {
        any = true;
        for (int k = 0; k < visitcol::slotCount; ++k) {
            // Three columns come before the slots. Every slot is compared, so a code entered twice
            // on one visit gives two lines.
            if (textOf(s.column(3 + k)) != code) continue;
            const db::Value quantity = s.column(3 + k + visitcol::quantityOffset);
            total += qint64(numberOf(quantity));
            // The date comes first, then the quantity at 12 and the name at 16.
            t.add(textOf(s.column(0)))
                .at(12, textOf(quantity) + QStringLiteral("×"))
                .at(16, textOf(s.column(1)) + u' ' + textOf(s.column(2)))
                .endLine();
        }
    }
    // anyVisit tells whether the month had any visit at all, with or without the code; it may be
    // null.
    if (anyVisit) *anyVisit = any;
    t.endLine().add(QStringLiteral("Ukupno ") + code + QStringLiteral(": ") + QString::number(total)).endLine();
    return t.lines();
}

QStringList periodCodeLines(db::Database& pelko, const QDate& from, const QDate& to)
{
    // Each day of the period through the index on the visit date; a stored date
    // stands for one day only (two-digit years), so no day is read twice.
    QHash<QString, qint64> totals;
    QStringList order;
    db::Statement s = pelko.prepare(QStringLiteral("SELECT ") + slotColumns(pelko) +
                                    QStringLiteral(" FROM Pelko WHERE Datum = ? ORDER BY Br"));
    // An invalid bound, or a start after the end, reads no day and leaves only the heading.
    for (QDate day = from; from.isValid() && to.isValid() && day <= to; day = day.addDays(1)) {
        const QString key = fmt::visitDate(day);
        if (reception::visitDay(key) != day) continue;
        // The one prepared statement is reset and bound again for each day.
        s.reset();
        s.bindAll({key});
        while (s.step()) {
            for (int k = 0; k < visitcol::slotCount; ++k) {
                const QString code = textOf(s.column(k));
                // A visit's slots end at its first empty code.
                if (code.isEmpty()) break;
                auto it = totals.find(code);
                if (it == totals.end()) {
                    it = totals.insert(code, 0);
                    // order records each code once, the first time it is seen, and is sorted after
                    // all days are read.
                    order << code;
                }
                *it += qint64(numberOf(s.column(k + visitcol::quantityOffset)));
            }
        }
    }
    std::sort(order.begin(), order.end(), [](const QString& a, const QString& b) { return a < b; });

    const core::PracticeData& practice = core::state().practiceData;
    textfile::TabbedText t;
    t.endLine().add(practice.practiceName()).endLine().add(practice.practiceAddress()).endLine();
    t.add(practice.doctorFirstName() + u' ' + practice.doctorSurname()).endLine().endLine();
    t.add(QStringLiteral("Pregled po DTP-ima u razdoblju od ") + fmt::formatDate(from, u"dd.MM.yyyy") +
          QStringLiteral(" do ") + fmt::formatDate(to, u"dd.MM.yyyy"))
        .endLine()
        .endLine();
    for (const QString& code : order) t.add(code).zone().number(totals.value(code)).endLine();
    return t.lines();
}

void codeMonthOverview()
{
    const QString typedCode =
        ui::inputBox(QStringLiteral("Za koji DTP želite pregled?"), QStringLiteral("Izbor postupka"), QString());
    if (typedCode.isEmpty()) return;
    // The code is upper-cased before it is checked and searched.
    const QString code = typedCode.toUpper();
    if (!isDtpCode(code)) {
        ui::msg(QStringLiteral("Neispravno upisan DTP!"));
        return;
    }
    const QString answer = ui::inputBox(QStringLiteral("Molim upišite za koji mjesec želite pregled DTP-a ") + code,
                                        QStringLiteral("Pregled DTP-a po mjesecu"), offeredSlashMonth(pclock::today()));
    if (answer.isEmpty()) return;
    const std::optional<QString> month = readSlashMonth(answer);
    if (!month) {
        ui::msg(QStringLiteral("Neispravno upisan mjesec (mora biti u formatu mm/gggg!"));
        return;
    }
    bool anyVisit = false;
    QStringList lines;
    {
        db::Database pelko(QStringLiteral("Pelko.mdb"));
        lines = codeMonthLines(pelko, code, *month, &anyVisit);
    }
    // A month without any visit gives a message instead of a report. A month whose visits never
    // used the code still gives a report, with a total of 0.
    if (!anyVisit) {
        ui::msg(QStringLiteral("U traženom razdoblju nema posjeta!"));
        return;
    }
    // The report is opened only when Temp.rtx was written.
    if (core::writeTempReport(QStringLiteral("Temp.rtx"), lines)) writ(QStringLiteral("Temp.rtx"));
}

void periodCodeOverview()
{
    // A cancelled or mistyped period ends the overview.
    QDate& from = core::state().periodFrom;
    // The period belongs to the shared state and is passed to askPeriod by reference, so the
    // period entered stays for the next overview.
    QDate& to = core::state().periodTo;
    if (!core::askPeriod(from, to)) return;
    QStringList lines;
    {
        db::Database pelko(QStringLiteral("Pelko.mdb"));
        lines = periodCodeLines(pelko, from, to);
    }
    // The report goes to Temp.rtf and is opened only when the file was written.
    if (core::writeTempReport(QStringLiteral("Temp.rtf"), lines)) writ(QStringLiteral("Temp.rtf"));
}

}  // namespace reports
