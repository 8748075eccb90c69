#pragma once
// The chooser's search read page by page from the register's indexes, so that a
// keystroke costs the same however large the register grows and only the lines
// the list shows are read.
//
// A surname is searched as a range of the surname index: in the Croatian order
// every surname that begins with the typed text lies between the text and the text
// followed by the highest character. A birth date is searched in the index of the
// date as the list writes it ("dd.mm.yyyy"). The lines always come in the order of
// surname, name and birth date: when a few patients match, they are read through
// the date index and sorted; when many match a day and month ("12.05.19"), the index
// of the day and month gives them in the list's order; when many match a shorter
// text, the surname index is walked and each row tested, which finds a page of
// matches after a few steps.
#include "platform/db/database.h"

#include <QString>
#include <vector>

namespace patients {

// The lines the chooser reads at a time.
constexpr int chooserPageLines = 256;
// The day and month of the birth date as the list writes them ("dd.mm").
inline QString dayMonthSql() { return QStringLiteral("strftime('%d.%m', DatRodj)"); }

struct ChooserLine {
    qint64 id = 0;
    QString surname, name, birth;  // birth: "dd.MM.yyyy", empty when there is none
};

class ChooserSearch {
public:
    // typed: the search box's text, not empty.
    ChooserSearch(db::Database& d, const QString& typed);

    // The next lines of the result, at most count; fewer at its end.
    std::vector<ChooserLine> next(int count);
    bool atEnd() const { return atEnd_; }
    const QString& typed() const { return typed_; }

private:
    db::Database* db_;
    QString typed_;
    QString sql_;
    db::Params params_;
    int read_ = 0;
    bool atEnd_ = false;
};

// Lower and upper bound of the texts that begin with a prefix, in the Croatian
// order of the text columns (and in the plain order of digits).
QString prefixUpperBound(const QString& prefix);

}  // namespace patients
