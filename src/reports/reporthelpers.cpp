#include "reports/reporthelpers.h"

#include "core/viewers/viewers.h"
#include "platform/clock.h"
#include "platform/db/database.h"
#include "platform/format.h"
#include "platform/print/printer.h"
#include "platform/text/oldtext.h"
#include "platform/ui/dialogs.h"
#include "platform/ui/registry.h"
#include "reception/prijem.h"

#include <QStringList>
#include <algorithm>

namespace reports {

namespace {

bool allDigits(const QString& s, qsizetype n)
{
    if (s.size() != n) return false;
    for (QChar c : s)
        if (c < u'0' || c > u'9') return false;
    return true;
}

QString monthAndYear(const QDate& d) { return fmt::formatDate(d, u"MMyyyy"); }

}  // namespace

bool saveVisitFirst()
{
    auto* main = ui::loadedWindow<reception::prijem>();
    return !main || main->storeVisit();
}

void writ(const QString& fileName)
{
    if (auto* main = ui::loadedWindow<reception::prijem>())
        main->writ(fileName);
    else
        core::openInWordPad(fileName);
}

std::optional<QString> readReportDay(const QString& answer)
{
    QString day = answer;
    if (day.size() == 9) day.truncate(8);
    if (allDigits(day, 6)) day = day.left(2) + u'.' + day.mid(2, 2) + u'.' + day.right(2);
    if (!oldtext::like(day, u"##.##.##")) return std::nullopt;
    return day;
}

std::optional<QString> readLooseMonth(const QString& answer)
{
    if (oldtext::val(answer.left(2)) > 12 || answer.right(4).left(2) != QLatin1String("20")) return std::nullopt;
    return monthKey(answer);
}

QString offeredLooseMonth(const QDate& today) { return monthAndYear(today.addDays(-5)); }

bool isStrictMonth(const QString& answer) { return allDigits(answer, 6); }

QString offeredStrictMonth(const QDate& today) { return monthAndYear(today.addDays(-20)); }

std::optional<QString> readSlashMonth(const QString& answer)
{
    QString month = answer;
    if (allDigits(month, 6)) month = month.left(2) + QStringLiteral("/20") + month.right(2);
    if (!oldtext::like(month, u"##/####")) return std::nullopt;
    return month;
}

QString offeredSlashMonth(const QDate& today)
{
    return fmt::formatDate(today, u"MM") + QStringLiteral("/20") + fmt::formatDate(today, u"yy");
}

std::optional<QString> readOverviewDay(const QString& answer)
{
    QString day = answer;
    if (allDigits(day, 6) || allDigits(day, 8))
        day = day.left(2) + u'.' + day.mid(2, 2) + u'.' + day.right(2);
    if (!oldtext::like(day, u"##.##.##") && !oldtext::like(day, u"##.##.####")) return std::nullopt;
    return day;
}

int daysOfMonth(int month, int year)
{
    switch (month) {
    case 1: case 3: case 5: case 7: case 8: case 10: case 12:
        return 31;
    case 4: case 6: case 9: case 11:
        return 30;
    case 2:
        return year % 4 == 0 ? 29 : 28;
    default:
        return 0;
    }
}

QString monthKey(const QString& typedMonth) { return typedMonth.left(2) + u'.' + typedMonth.right(2); }

std::optional<QString> askReportDay()
{
    const QString answer = ui::inputBox(QStringLiteral("Za koji datum želite dnevno izvješće?"),
                                        QStringLiteral("Upišite datum!"), fmt::visitDate(pclock::today()));
    if (answer.isEmpty()) return std::nullopt;
    std::optional<QString> day = readReportDay(answer);
    if (!day) ui::msg(QStringLiteral("Neispravno upisan datum!"));
    return day;
}

std::optional<QString> askLooseMonth(const QString& prompt)
{
    const QString answer =
        ui::inputBox(prompt, QStringLiteral("Mjesec i godina"), offeredLooseMonth(pclock::today()));
    if (answer.isEmpty()) return std::nullopt;
    if (!readLooseMonth(answer)) {
        ui::msg(QStringLiteral("Neispravno upisan mjesec i godina!"));
        return std::nullopt;
    }
    return answer;
}

bool isDtpCode(const QString& code) { return code.startsWith(QLatin1String("DM")) && oldtext::like(code, u"DM###"); }

QString monthDaysCondition(const QString& column)
{
    QString marks = QStringLiteral("?");
    for (int d = 1; d < 100; ++d) marks += QStringLiteral(", ?");
    return column + QStringLiteral(" IN (") + marks + u')';
}

db::Params monthDayKeys(const QString& key)
{
    db::Params keys;
    for (int d = 0; d < 100; ++d) keys.push_back(QStringLiteral("%1.").arg(d, 2, 10, QChar(u'0')) + key);
    return keys;
}

db::Params monthVisitDays(db::Database& pelko, const QString& key)
{
    // The date index is walked from one distinct date to the next (one seek each),
    // so the cost follows the number of days the practice has worked, not the
    // number of its visits.
    db::Params days;
    for (const Row& r : pelko.rows(
             QStringLiteral("WITH RECURSIVE d(v) AS ("
                            " SELECT (SELECT Datum FROM Pelko WHERE Datum IS NOT NULL ORDER BY Datum LIMIT 1)"
                            " UNION ALL"
                            " SELECT (SELECT Datum FROM Pelko WHERE Datum > d.v ORDER BY Datum LIMIT 1) FROM d"
                            " WHERE d.v IS NOT NULL)"
                            " SELECT v FROM d WHERE v IS NOT NULL AND substr(v, -5) = ?"),
             {key}))
        days.push_back(r[0]);
    return days;
}

namespace {

// The month's insured visits with the columns given, in the order of their number:
// the numbers come from the date index alone and the rows are then read in the
// order of their number (no sort of whole rows).
QString insuredVisitsSql(const QString& columns, const QString& from, size_t days)
{
    QString marks = QStringLiteral("?");
    for (size_t i = 1; i < days; ++i) marks += QStringLiteral(", ?");
    return QStringLiteral("SELECT ") + columns + from +
           QStringLiteral(" WHERE v.Br IN (SELECT Br FROM Pelko WHERE Datum IN (") + marks +
           QStringLiteral(")) AND coalesce(v.Privatni, 0) = 0 AND v.ID IS NOT NULL AND v.ID <> '' ORDER BY v.Br");
}

std::vector<Row> insuredVisitsOn(db::Database& pelko, const QString& columns, const QString& from,
                                 const QString& key)
{
    const db::Params days = monthVisitDays(pelko, key);
    if (days.empty()) return {};
    return pelko.rows(insuredVisitsSql(columns, from, days.size()), days);
}

}  // namespace

std::vector<Row> monthInsuredVisits(db::Database& pelko, const QString& key, bool withRegisterMbo)
{
    if (!withRegisterMbo) return insuredVisitsOn(pelko, QStringLiteral("v.*"), QStringLiteral(" FROM Pelko v"), key);
    return insuredVisitsOn(pelko, QStringLiteral("v.*, r.MB"),
                           QStringLiteral(" FROM Pelko v LEFT JOIN Popis r ON r.ID = CAST(v.ID AS INTEGER)"), key);
}

std::vector<Row> monthInsuredVisits(db::Database& pelko, const QString& key, const std::vector<int>& positions,
                                    bool withRegisterMbo)
{
    QStringList columns;
    const std::vector<db::ColumnInfo> table = pelko.columns(QStringLiteral("Pelko"));
    // The columns after the last one read are left out of the rows altogether.
    const int width = positions.empty() ? 0 : std::min(int(table.size()), *std::max_element(positions.begin(), positions.end()) + 1);
    for (int i = 0; i < width; ++i)
        columns << (std::find(positions.begin(), positions.end(), i) != positions.end()
                        ? QStringLiteral("v.") + db::quoteName(table[size_t(i)].name)
                        : QStringLiteral("NULL"));
    if (!withRegisterMbo) return insuredVisitsOn(pelko, columns.join(u','), QStringLiteral(" FROM Pelko v"), key);
    return insuredVisitsOn(pelko, columns.join(u',') + QStringLiteral(", r.MB"),
                           QStringLiteral(" FROM Pelko v LEFT JOIN Popis r ON r.ID = CAST(v.ID AS INTEGER)"), key);
}

MonthVisits::MonthVisits(db::Database& pelko, const QString& key, const std::vector<int>& positions)
    : positions_(positions)
{
    std::sort(positions_.begin(), positions_.end());
    positions_.erase(std::unique(positions_.begin(), positions_.end()), positions_.end());
    const std::vector<db::ColumnInfo> table = pelko.columns(QStringLiteral("Pelko"));
    while (!positions_.empty() && positions_.back() >= int(table.size())) positions_.pop_back();
    row_.resize(positions_.empty() ? 0 : size_t(positions_.back() + 1));
    const db::Params days = monthVisitDays(pelko, key);
    if (days.empty() || positions_.empty()) return;
    QStringList columns;
    for (int i : positions_) columns << QStringLiteral("v.") + db::quoteName(table[size_t(i)].name);
    st_.emplace(pelko, insuredVisitsSql(columns.join(u','), QStringLiteral(" FROM Pelko v"), days.size()));
    st_->bindAll(days);
}

bool MonthVisits::next()
{
    if (!st_ || !st_->step()) return false;
    for (size_t c = 0; c < positions_.size(); ++c) row_[size_t(positions_[c])] = st_->column(int(c));
    return true;
}

QString textOf(const db::Value& v) { return v.isNull() ? QString() : v.toString(); }

QDate dateOf(const db::Value& v)
{
    if (v.isNull()) return {};
    const QString t = v.toString();
    auto digit = [&t](int i) { return t[i].isDigit(); };
    if (t.size() >= 10 && t[4] == u'-' && t[7] == u'-' && digit(0) && digit(1) && digit(2) && digit(3) && digit(5) &&
        digit(6) && digit(8) && digit(9) && (t.size() == 10 || t[10] == u' ' || t[10] == u'T'))
        return QDate(t.left(4).toInt(), t.mid(5, 2).toInt(), t.mid(8, 2).toInt());
    return v.toDate();
}

double numberOf(const db::Value& v)
{
    if (v.isNull()) return 0.0;
    // A whole number stored as a number reads as itself; a text is read as Val reads it.
    if (v.isInt()) return double(std::get<qint64>(v.raw()));
    if (const QString* text = std::get_if<QString>(&v.raw())) return numberOf(*text);
    return oldtext::val(v.toString());
}

double numberOf(const QString& text)
{
    // Plain digits (most numbers the visits hold) are read at once; Val reads them alike.
    if (!text.isEmpty() && text.size() <= 15) {
        qint64 n = 0;
        bool digits = true;
        for (QChar c : text) {
            if (c < u'0' || c > u'9') {
                digits = false;
                break;
            }
            n = n * 10 + (c.unicode() - u'0');
        }
        if (digits) return double(n);
    }
    return oldtext::val(text);
}

void printAt(print::Printer& p, double x, const QString& text, bool lineEnd)
{
    p.setCurrentX(x);
    p.print(text, lineEnd);
}

void printCentred(print::Printer& p, double c, const QString& text, bool lineEnd)
{
    printAt(p, c - p.textWidth(text) / 2, text, lineEnd);
}

void printRight(print::Printer& p, double x, const QString& text, bool lineEnd)
{
    printAt(p, x - p.textWidth(text), text, lineEnd);
}

}  // namespace reports
