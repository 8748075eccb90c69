#include "patients/choosersearch.h"

#include "patients/choice.h"
#include "patients/register.h"

#include <algorithm>
#include <cmath>

namespace patients {

QString prefixUpperBound(const QString& prefix)
{
    const char32_t highest = 0x10FFFF;
    return prefix + QString::fromUcs4(&highest, 1);
}

namespace {

QString selectLines(const QString& from, const QString& where, const QString& order)
{
    return "SELECT ID, Prezime, Ime, " + shownBirthDateSql() + " FROM " + from + " WHERE " + where + " ORDER BY " +
           order + " LIMIT ? OFFSET ?";
}

}  // namespace

ChooserSearch::ChooserSearch(db::Database& d, const QString& typed) : db_(&d), typed_(typed)
{
    const QString pattern = likePrefix(typed);
    const QString upper = prefixUpperBound(typed);
    const QString order = QStringLiteral("Prezime, Ime, DatRodj");
    if (typed.isEmpty() || !typed.at(0).isDigit()) {
        // The range of the surname index, in the list's order; the pattern only
        // confirms each row of the range.
        sql_ = selectLines(QStringLiteral("Popis"),
                           QStringLiteral("Prezime >= ? AND Prezime <= ? AND Prezime LIKE ? AND Izbrisan = 0"), order);
        params_ = {typed, upper, pattern};
        return;
    }
    // The date text holds digits and dots only, which compare alike in every
    // order: the range alone is the typed beginning, wildcards taken literally.
    const QString shown = shownBirthDateSql();
    const QString inRange = shown + " >= ? AND " + shown + " <= ?";
    // A text that names a day and a month ("12.05", "12.05.19") is looked up in the
    // index of the day and month, which holds each day's patients in the list's
    // order: a page of them costs a page of steps, however large the register. Only
    // when fewer than a page match are they read through the date index and sorted.
    auto digitAt = [&typed](int i) { return i < typed.size() && typed.at(i).isDigit(); };
    const bool dayMonth = typed.size() >= 5 && digitAt(0) && digitAt(1) && typed.at(2) == u'.' && digitAt(3) &&
                          digitAt(4);
    // Otherwise: below this many matches they are read through the date index and
    // sorted (a row read costs about four steps of the walk); above it a walk along
    // the surname index meets a page of them soon enough. The two costs meet near
    // the root of a quarter page times the register's size.
    int few = chooserPageLines;
    if (!dayMonth) {
        const double registerSize =
            std::max<double>(1.0, d.scalar(QStringLiteral("SELECT max(ID) FROM Popis")).toDouble());
        few = int(std::clamp(std::sqrt(64.0 * registerSize), 500.0, 50000.0));
    }
    const int matches =
        d.scalar("SELECT count(*) FROM (SELECT 1 FROM Popis WHERE " + inRange + " LIMIT ?)", {typed, upper, few})
            .toInt();
    if (matches < few) {
        // The sort names expressions, so that the date index, not the surname
        // index, reads the rows.
        sql_ = selectLines(QStringLiteral("Popis"), inRange + " AND Izbrisan = 0",
                           QStringLiteral("(Prezime || '') COLLATE HR, (Ime || '') COLLATE HR, DatRodj"));
    } else if (dayMonth) {
        // The day and month lead; the unary plus keeps the date index out.
        sql_ = selectLines(QStringLiteral("Popis"),
                           dayMonthSql() + " = ? AND +" + shown + " >= ? AND +" + shown + " <= ? AND Izbrisan = 0",
                           order);
        params_ = {typed.left(5), typed, upper};
        return;
    } else {
        // The unary plus keeps the date index out, so that the surname index leads.
        sql_ = selectLines(QStringLiteral("Popis"), "+" + shown + " >= ? AND +" + shown + " <= ? AND Izbrisan = 0",
                           order);
    }
    params_ = {typed, upper};
}

std::vector<ChooserLine> ChooserSearch::next(int count)
{
    std::vector<ChooserLine> lines;
    if (atEnd_ || count <= 0) return lines;
    db::Params p = params_;
    p.push_back(count);
    p.push_back(read_);
    db::Statement st = db_->prepare(sql_);
    st.bindAll(p);
    while (st.step()) {
        ChooserLine l;
        l.id = st.columnInt64(0);
        l.surname = st.column(1).toString();
        l.name = st.column(2).toString();
        l.birth = st.column(3).toString();
        lines.push_back(std::move(l));
    }
    read_ += int(lines.size());
    if (int(lines.size()) < count) atEnd_ = true;
    return lines;
}

}  // namespace patients
