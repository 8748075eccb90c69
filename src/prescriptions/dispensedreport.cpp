#include "prescriptions/dispensedreport.h"

#include "core/viewers/tempreport.h"
#include "platform/format.h"

#include <QHash>

namespace prescriptions {

namespace {

// "2024-03-07", and with a time "2024-03-07 12:30:00" (or "T", or no seconds).
bool digitsAt(QStringView s, std::initializer_list<int> at)
{
    for (int i : at)
        if (!s.at(i).isDigit()) return false;
    return true;
}
bool isIsoDate(QStringView s)
{
    return s.size() == 10 && s.at(4) == u'-' && s.at(7) == u'-' && digitsAt(s, {0, 1, 2, 3, 5, 6, 8, 9}) &&
           QDate(s.left(4).toInt(), s.mid(5, 2).toInt(), s.mid(8, 2).toInt()).isValid();
}
bool isIsoDateTime(QStringView s)
{
    if ((s.size() != 16 && s.size() != 19) || !isIsoDate(s.left(10))) return false;
    if ((s.at(10) != u' ' && s.at(10) != u'T') || s.at(13) != u':' || !digitsAt(s, {11, 12, 14, 15})) return false;
    return s.size() == 16 || (s.at(16) == u':' && digitsAt(s, {17, 18}));
}

// Keys compared as the database compares texts: without regard to case.
QString key(const db::Value& v) { return v.toString().toUpper(); }


const db::Value& at(const std::vector<db::Value>& row, size_t i)
{
    static const db::Value none;
    return i < row.size() ? row[i] : none;
}

}  // namespace

QString printedText(const db::Value& v)
{
    if (v.isNull()) return {};
    if (v.isReal()) return fmt::text(v.toDouble());
    if (const QString* text = std::get_if<QString>(&v.raw())) {
        const QStringView s(*text);
        // Read straight from the text: the same day for every time zone, and quick
        // over a year of rows.
        if (isIsoDate(s) || isIsoDateTime(s)) {
            QString out;
            out.reserve(19);
            out.append(s.mid(8, 2)).append(u'.').append(s.mid(5, 2)).append(u'.').append(s.left(4));
            if (s.size() == 10) return out;
            const QStringView time = s.mid(11);
            if (time == u"00:00:00" || time == u"00:00") return out;
            out.append(u' ').append(time);
            if (s.size() == 16) out.append(u":00");
            return out;
        }
        return *text;
    }
    return v.toString();
}

void ColumnLines::at(int column)
{
    const int current = int(line_.size()) + 1;
    if (current > column) {
        endLine();
        line_.fill(QLatin1Char(' '), column - 1);
        return;
    }
    line_.append(QString(column - current, QLatin1Char(' ')));
}

void ColumnLines::putAlone(const db::Value& v)
{
    if (v.isNull()) put(u"Null");
    else put(printedText(v));
}

void ColumnLines::endLine()
{
    core::appendTempReportLine(done_, line_);
    // The line's buffer is kept for the next one.
    line_.truncate(0);
}

namespace {

// The lines of a report's bytes, each of which ends in CR LF.
QStringList linesOf(const QByteArray& bytes)
{
    QStringList out = QString::fromUtf8(bytes).split(QStringLiteral("\r\n"));
    out.removeLast();  // what follows the last CR LF: nothing
    return out;
}

}  // namespace

QStringList ColumnLines::lines() const
{
    QStringList out = linesOf(done_);
    if (!line_.isEmpty()) out << line_;
    return out;
}

QStringList DispensedReport::lines() const { return linesOf(bytes); }

DispensedReport buildDispensedReport(db::Database& kovra, db::Database& lista, const QDate& from, const QDate& to,
                                     const core::PracticeData& practice)
{
    // From the midnight that starts `from` to the one that starts `to`: the stored
    // text "2024-03-31" and "2024-03-31 00:00:00" both lie within, "2024-03-31
    // 00:00:01" does not.
    const db::Params period{fmt::isoDate(from), fmt::isoDate(to) + QStringLiteral(" 00:00:00")};
    const QString inPeriod = QStringLiteral("o.VrijemeIzdavanjaLijeka >= ? AND o.VrijemeIzdavanjaLijeka <= ?");

    // The price of one package by drug code: the first row of each code.
    QHash<QString, double> prices;
    {
        db::Statement st(lista, QStringLiteral("SELECT * FROM Lista ORDER BY rowid"));
        const int codeColumn = [&] {
            for (int i = 0; i < st.columnCount(); ++i)
                if (st.columnName(i).compare(QLatin1String("Sifra_ATK"), Qt::CaseInsensitive) == 0) return i;
            return 8;
        }();
        while (st.step()) {
            const QString code = key(st.column(codeColumn));
            if (!prices.contains(code)) prices.insert(code, st.column(7).toDouble());
        }
    }

    DispensedReport r;
    ColumnLines out;
    out.endLine();
    out.put(practice.text(core::PracticeData::PracticeName));
    out.endLine();
    out.put(practice.text(core::PracticeData::PracticeAddress));
    out.endLine();
    out.put(practice.text(core::PracticeData::DoctorFirstName) + u' ' + practice.text(core::PracticeData::DoctorSurname));
    out.endLine();
    out.endLine();
    out.put(QStringLiteral("Pregled realiziranih recepata (podaci iz ljekarni) u razdoblju od ") + fmt::shortDate(from)
            + QStringLiteral(" do ") + fmt::shortDate(to));
    out.endLine();
    out.endLine();

    // One pass over the period's dispensings in the order of their time, each with
    // the last row of the practice's own e-prescription of its identifier (the
    // highest Id: the last entry of the identifier's range of its index) and its
    // last drug line, both found through their indexes.
    const size_t dispensingWidth = kovra.columns(QStringLiteral("OReceptHRV")).size();
    const size_t drugWidth = kovra.columns(QStringLiteral("OReceptHRVLijekovi")).size();
    db::Statement st(kovra, QStringLiteral("SELECT o.*, p.rowid, p.ImePacijenta, p.PrezimePacijenta, "
                                           "p.DatumRodjenjaPacijenta, p.Napomena, p.SifraDijagnoze, d.rowid, d.* "
                                           "FROM OReceptHRV o "
                                           "LEFT JOIN ReceptHRV p ON p.rowid = (SELECT rowid FROM ReceptHRV WHERE "
                                           "IdentifikatorRecepta = o.IdentifikatorRecepta AND Id IS NOT NULL "
                                           "ORDER BY Id DESC LIMIT 1) "
                                           "LEFT JOIN OReceptHRVLijekovi d ON d.rowid = (SELECT max(rowid) FROM "
                                           "OReceptHRVLijekovi WHERE IdOReceptHRV = o.Id) "
                                           "WHERE ") +
                                inPeriod + QStringLiteral(" ORDER BY o.VrijemeIzdavanjaLijeka, o.rowid"));
    st.bindAll(period);
    const int patientAt = int(dispensingWidth), drugAt = patientAt + 6;
    std::vector<db::Value> row(dispensingWidth), d(drugWidth);
    while (st.step()) {
        // Only the columns printed are read.
        for (size_t c = 5; c <= 10 && c < dispensingWidth; ++c) row[c] = st.column(int(c));
        ++r.prescriptions;
        out.endLine();
        out.putAlone(at(row, 6));
        out.at(21);
        out.putAlone(at(row, 5));
        out.endLine();

        if (!st.column(patientAt).isNull()) {
            out.put(printedText(st.column(patientAt + 1)));
            out.put(u" ");
            out.put(printedText(st.column(patientAt + 2)));
            out.put(u", ");
            out.put(printedText(st.column(patientAt + 3)));
            out.endLine();
            out.putAlone(st.column(patientAt + 4));
            out.endLine();
            // The diagnosis line stays open: the drug line continues it.
            out.putAlone(st.column(patientAt + 5));
        }

        if (!st.column(drugAt).isNull()) {
            for (size_t c = 3; c <= 6 && c < drugWidth; ++c) d[c] = st.column(drugAt + 1 + int(c));
            out.at(10);
            out.put(printedText(at(d, 3)));
            out.put(u"  ");
            out.put(printedText(at(d, 4)));
            out.put(u"  Kol.: ");
            out.put(printedText(at(d, 5)));
            out.put(u" ");
            out.put(printedText(at(d, 6)));
            out.endLine();
            const auto price = prices.constFind(key(at(d, 3)));
            if (price != prices.cend()) {
                const double packages = at(d, 5).toDouble();
                r.packages += qint64(fmt::round(packages, 0));
                r.amount += packages * *price;
            }
        }

        out.putAlone(at(row, 7));
        out.at(11);
        out.putAlone(at(row, 8));
        out.at(20);
        out.put(printedText(at(row, 9)));
        out.put(u" ");
        out.put(printedText(at(row, 10)));
        out.endLine();
    }

    out.endLine();
    out.put(QStringLiteral("Ukupan broj recepata: ") + QString::number(r.prescriptions));
    out.endLine();
    out.put(QStringLiteral("Ukupan broj pakiranja: ") + QString::number(r.packages));
    out.endLine();
    out.put(QStringLiteral("Ukupan iznos kuna: ") + fmt::amount(fmt::round2(r.amount)));
    out.endLine();
    r.bytes = out.takeBytes();
    return r;
}

}  // namespace prescriptions
