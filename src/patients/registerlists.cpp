#include "patients/registerlists.h"

#include "platform/format.h"
#include "platform/text/oldtext.h"
#include "platform/textfile.h"

#include <QHash>
#include <QRegularExpression>
#include <stdexcept>

namespace patients {

namespace {

const QString byName = QStringLiteral("Prezime, Ime");
const QString notDeleted = QStringLiteral("Izbrisan = 0");
const QString undisputed = QStringLiteral("Izbrisan = 0 AND Neprijeporan <> 0");

// A birth date as the lists write it: the short date, or the stored text when it
// names no day.
QString birthText(const db::Value& v)
{
    const QDate d = v.toDate();
    return d.isValid() ? fmt::shortDate(d) : v.toString();
}

}  // namespace

QString ListSelection::source() const
{
    return QStringLiteral("SELECT * FROM Popis WHERE ") + where + QStringLiteral(" ORDER BY ") + order;
}

ListSelection fixedSelection(int row)
{
    const QString prefix = QStringLiteral("Popis pacijenata: ");
    switch (row) {
    case 1: return {prefix + "Svi", notDeleted, {}, byName};
    case 2: return {prefix + "Neprijeporni - po abecedi", undisputed, {}, byName};
    case 3: return {prefix + "Neprijeporni - po dobi", undisputed, {}, "DatRodj, " + byName};
    case 4: return {prefix + "Neprijeporni - po šifri ispostave", undisputed, {}, "SifraIspostave, " + byName};
    case 5: return {prefix + "Neprijeporni - po kategoriji osiguranja", undisputed, {}, "KatOsig, " + byName};
    case 6: return {prefix + "Neprijeporni - po spolu", undisputed, {}, "Spol, " + byName};
    case 7:
        return {prefix + "Prijeporni",
                "Izbrisan = 0 AND Neprijeporan = 0 AND Privatni = 0 AND Strani = 0 AND Ispisan = 0 AND Umro = 0"
                " AND (StatusOstalo IS NULL OR StatusOstalo = '')",
                {},
                byName};
    case 8: return {prefix + "Privatni", "Izbrisan = 0 AND Privatni <> 0", {}, byName};
    case 9: return {prefix + "Upisani kod drugog stomatologa", "Izbrisan = 0 AND Strani <> 0", {}, byName};
    case 10: return {prefix + "Ispisani", "Izbrisan = 0 AND Ispisan <> 0", {}, byName};
    case 11: return {prefix + "Umrli", "Izbrisan = 0 AND Umro <> 0", {}, byName};
    case 12: return {prefix + "Po mjestu (adresi) stanovanja", notDeleted, {}, "Grad, Ulica, " + byName};
    case 13: return {prefix + "Izbrisani", "Izbrisan <> 0", {}, byName};
    default: throw std::out_of_range("no such register list");
    }
}

ListSelection birthRangeSelection(const QDate& from, const QDate& to, const QString& fromTyped,
                                  const QString& toTyped)
{
    // A birth date may carry a time of day; only its day counts.
    return {"Popis pacijenata: Neprijeporni - rođeni između " + fromTyped + " i " + toTyped,
            undisputed + " AND substr(DatRodj, 1, 10) >= ? AND substr(DatRodj, 1, 10) <= ?",
            {db::Value(from), db::Value(to)},
            "DatRodj, " + byName};
}

ListSelection statusSelection(const QString& status)
{
    return {QStringLiteral("Popis pacijenata: Status: Ostalo"), notDeleted + " AND StatusOstalo = ?", {status},
            byName};
}

ListSelection birthYearSelection(int year, const QString& typed)
{
    return {"Popis pacijenata: Određeno godište - " + typed, notDeleted + " AND year(DatRodj) = ?", {year},
            byName};
}

QDate birthDateAnswer(const QString& typed, const QDate& today)
{
    return fmt::birthDate(typed, today);
}

std::optional<int> birthYearAnswer(const QString& typed, const QDate& today)
{
    const QString t = typed.trimmed();
    static const QRegularExpression digits(QStringLiteral("^\\d{1,4}$"));
    if (!digits.match(t).hasMatch()) return std::nullopt;
    int year = t.toInt();
    if (t.size() <= 2) {
        year = oldtext::fullYear(year);
        if (year > today.year()) year -= 100;
    }
    return year;
}

QStringList listReport(db::Database& pelko, const ListSelection& s, const QString& caption)
{
    textfile::TabbedText t;
    t.add(caption).endLine().endLine();
    const QString sql = "SELECT Prezime, Ime, DatRodj, MB, BrojOsigOsobe FROM Popis WHERE " + s.where +
                        " ORDER BY " + s.order;
    db::Statement st(pelko, sql);
    st.bindAll(s.params);
    int n = 0;
    while (st.step()) {
        t.add(QString::number(++n) + u'.')
            .at(7, st.column(0).toString() + u' ' + st.column(1).toString() + QStringLiteral("  ") + birthText(st.column(2)) +
                       QStringLiteral("  ") + st.column(3).toString() + u' ' + st.column(4).toString())
            .endLine();
    }
    return t.lines();
}

QStringList notSeenReport(db::Database& pelko, const QDate& since, const QString& sinceTyped,
                          const QDate& today)
{
    textfile::TabbedText t;
    t.add(QStringLiteral("Prikaz neprijepornih pacijenata koji nisu posjetili ordinaciju")).endLine();
    t.add("u razdoblju od " + sinceTyped + " do " + fmt::visitDate(today)).endLine();
    t.endLine();
    // The last visit of every patient: the row with the highest visit number, its
    // date coming with the maximum. One pass over the narrow index of the visits'
    // patient ids and dates, in id order, never over the wide visit rows and never
    // one look-up per patient.
    const QString sql = QStringLiteral(
        "SELECT p.Prezime, p.Ime, p.DatRodj, z.Br, z.Datum FROM Popis p"
        " LEFT JOIN (SELECT ID AS vid, max(Br) AS Br, Datum FROM Pelko WHERE ID > '' GROUP BY ID) z"
        " ON z.vid = CAST(p.ID AS TEXT)"
        " WHERE p.Neprijeporan <> 0 AND p.Izbrisan = 0 ORDER BY p.Prezime, p.Ime");
    db::Statement st(pelko, sql);
    // Visits fall on far fewer days than there are patients: each day's text is
    // read as a date once.
    QHash<QString, QDate> days;
    int n = 0;
    while (st.step()) {
        if (!st.column(3).isNull()) {
            // A visit whose date cannot be read tells nothing about the patient's
            // last visit; the patient is not listed on its account.
            const db::Value day = st.column(4);
            QDate last;
            if (day.isText()) {
                const QString text = day.toString();
                auto known = days.constFind(text);
                if (known == days.cend()) known = days.insert(text, day.toDate());
                last = *known;
            } else {
                last = day.toDate();
            }
            if (!last.isValid() || last >= since) continue;
        }
        t.add(QStringLiteral(" ") + QString::number(++n) + QStringLiteral(" "))
            .at(7, st.column(0).toString() + u' ' + st.column(1).toString() + QStringLiteral(", ") + birthText(st.column(2)))
            .endLine();
    }
    return t.lines();
}

}  // namespace patients
