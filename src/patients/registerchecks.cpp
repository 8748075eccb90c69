/*
 * Builds read-only reports of the register. duplicateReport runs one query per entry of sections
 * and formats each row with duplicateLine. The counts helpers find the newest monthly counts file
 * through the caller's exists test, split its first line on colons and write the message from its
 * fields.
 */
#include "patients/registerchecks.h"

#include "platform/format.h"

namespace patients {

namespace {

struct Section {
    const char* column;
    const char* heading;
    const char* label;
};

const Section sections[] = {
    {"MB", "Pacijenti koji imaju upisan isti matični broj (MBO):", "  MBO: "},
    {"BrojOsigOsobe", "Pacijenti koji imaju upisan isti broj osigurane osobe:", "  br.osig.: "},
    {"OIB", "Pacijenti koji imaju upisan isti OIB:", "  OIB: "},
};

}  // namespace

QString duplicateLine(int n, qint64 id, const QString& surname, const QString& name, const db::Value& birth,
                      const QString& labelAndValue)
{
    // For example, n = 3 and id 42 take 3 characters and get 6 blanks; n = 12 and id 1234567 take
    // 9 and get 1.
    const QString number = QString::number(n);
    const QString idText = QString::number(id);
    // Number and id fill 9 characters with blanks; when they fill them or more, one
    // blank still keeps the id apart from the surname.
    const qsizetype blanks = std::max<qsizetype>(9 - number.size() - idText.size(), 1);
    const QDate d = birth.toDate();
    const QString birthText = d.isValid() ? fmt::shortDate(d) : birth.toString();
    return number + ". ID: " + idText + QString(blanks, u' ') + surname + u' ' + name + QStringLiteral("  ") + birthText +
           labelAndValue;
}

QStringList duplicateReport(db::Database& pelko)
{
    QStringList lines;
    int n = 0;
    for (const Section& s : sections) {
        const QString c = QString::fromLatin1(s.column);
        const QString filled = c + " IS NOT NULL AND " + c + " <> ''";
        // The subquery keeps the values held by more than one filled row, deleted rows included.
        // Ordering by that value first puts the rows that share it next to each other.
        const QString sql = "SELECT ID, Prezime, Ime, DatRodj, " + c + " FROM Popis WHERE " + filled + " AND " + c +
                            " IN (SELECT " + c + " FROM Popis WHERE " + filled + " GROUP BY " + c +
                            " HAVING count(*) > 1) ORDER BY " + c + ", Prezime, Ime";
        const auto rows = pelko.rows(sql);
        if (rows.empty()) continue;
        // Every section but the MBO one is set off by an empty line.
        if (&s != &sections[0]) lines << QString();
        lines << QString::fromUtf8(s.heading);
        for (const auto& r : rows)
            lines << duplicateLine(++n, r[0].toInt(), r[1].toString(), r[2].toString(), r[3],
                                   QString::fromUtf8(s.label) + r[4].toString());
    }
    return lines;
}

QString countsFileName(const QDate& month)
{
    return "dob" + fmt::formatDate(month, u"MM") + "20" + fmt::formatDate(month, u"yy") + ".unl";
}

std::optional<QString> newestCountsFile(const QDate& today, const std::function<bool(const QString&)>& exists)
{
    // Two dates 28 days apart are at most one calendar month apart, so the thirteen probes pass
    // every month of the last year and the first found is the newest. The first probe can land in
    // the current month.
    for (int i = 1; i <= 13; ++i) {
        const QString name = countsFileName(today.addDays(-28 * i));
        if (exists(name)) return name;
    }
    return std::nullopt;
}

QStringList countsFields(const QString& line)
{
    QStringList parts = line.split(u':');
    // split always returns at least one part: "a:b:" gives a, b and an empty text, and the empty
    // text is dropped.
    parts.removeLast();  // what follows the last colon
    return parts;
}

QString countsText(const QString& firstLine, const QDateTime& written)
{
    const QStringList f = countsFields(firstLine);
    // Fields are numbered from 1; a number beyond the list gives an empty text.
    auto field = [&f](int k) { return k <= f.size() ? f.at(k - 1) : QString(); };
    const QString crlf = QStringLiteral("\r\n");
    return "Podaci učitani s HZZO portala: " + fmt::text(written) + crlf +         //
           "Dr. med. dent.:  " + field(3) + u' ' + field(4) + crlf +             //
           "Stanje na dan: " + field(6) + crlf + crlf +                          //
           "Broj neprijepornih: " + field(7) + crlf +                            //
           "Broj aktivnih: " + field(8) + crlf + crlf +                          //
           "1. dob. skup.: " + field(9) + crlf +                                 //
           "2. dob. skup.: " + field(10) + crlf +                                //
           "3. dob. skup.: " + field(11);
}

}  // namespace patients
