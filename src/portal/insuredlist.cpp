#include "portal/insuredlist.h"

#include "core/state/sharedstate.h"
#include "core/viewers/tempreport.h"
#include "patients/supplementarycard.h"
#include "platform/clock.h"
#include "platform/codec.h"
#include "platform/db/database.h"
#include "platform/db/error.h"
#include "platform/format.h"
#include "platform/text/oldtext.h"

#include <QHash>
#include <QRegularExpression>
#include <QStringDecoder>
#include <algorithm>
#include <memory>
#include <unordered_map>

namespace portal {

namespace {

bool digitsOnly(QStringView s)
{
    for (QChar c : s)
        if (c < QLatin1Char('0') || c > QLatin1Char('9')) return false;
    return true;
}

bool isDigits(QStringView s, int count) { return s.size() == count && digitsOnly(s); }

QString padLeft(const QString& value, int width, QChar fill = QLatin1Char('0'))
{
    return (QString(width, fill) + value).right(width);
}

// A day of the list, "dd.mm.yyyy"; invalid when it is not one.
QDate listDate(QStringView s)
{
    if (s.size() != 10 || s[2] != QLatin1Char('.') || s[5] != QLatin1Char('.')) return {};
    if (!digitsOnly(s.mid(0, 2)) || !digitsOnly(s.mid(3, 2)) || !digitsOnly(s.mid(6, 4))) return {};
    return QDate(s.mid(6, 4).toInt(), s.mid(3, 2).toInt(), s.mid(0, 2).toInt());
}

// The list's birth date: a day of the list that does not lie after today.
QDate listBirthDate(QStringView s) { return listDate(s).isValid() ? fmt::birthDate(s, pclock::today()) : QDate(); }

// One record of the list, with the positions of the layout without the code pair.
struct Record {
    QStringList f;
    int offset = 0;
    QString at(int position) const
    {
        const int i = position == 0 ? 0 : position + offset;
        return i < f.size() ? f[i] : QString();
    }
};

// A register row as the searches see it.
struct RegisterRow {
    qint64 id = 0;
    QString surname, firstName;
    bool deleted = false;
    QString mb, number;
    QDate born;
    db::Value card, insurer;
    db::Value undisputed;  // the mark of a person on the insurer's list, as stored
    bool onList = false;   // found or added by this list
};

QString nameKey(const QString& surname, const QString& firstName)
{
    return surname.toUpper() + QChar(0x1f) + firstName.toUpper();
}

class Register {
public:
    explicit Register(db::Database& d)
    {
        db::Statement st(d, QStringLiteral("SELECT ID, Prezime, Ime, Izbrisan, MB, BrojOsigOsobe, DatRodj, BrojIskDop, "
                                           "DopOsiguravatelj, Neprijeporan FROM Popis"));
        while (st.step()) {
            RegisterRow r;
            r.id = st.columnInt64(0);
            r.surname = st.column(1).toString();
            r.firstName = st.column(2).toString();
            r.deleted = st.column(3).toBool();
            r.mb = st.column(4).toString();
            r.number = st.column(5).toString();
            r.born = st.column(6).toDate();
            r.card = st.column(7);
            r.insurer = st.column(8);
            r.undisputed = st.column(9);
            add(std::move(r));
        }
    }

    int add(RegisterRow r)
    {
        const int i = int(rows_.size());
        rows_.push_back(std::move(r));
        const RegisterRow& added = rows_.back();
        byName_[nameKey(added.surname, added.firstName)].push_back(i);
        index(i);
        return i;
    }
    // After a row's identifiers changed: the new values are found too; stale entries
    // are checked against the row itself. The names never change.
    void index(int i)
    {
        const RegisterRow& r = rows_[size_t(i)];
        if (!r.mb.isEmpty()) byMb_[r.mb].push_back(i);
        if (!r.number.isEmpty()) byNumber_[r.number].push_back(i);
        if (r.born.isValid())
            byNameBorn_[nameBornKey(r.surname, r.firstName, r.born.day(), r.born.month(), r.born.year() % 100)]
                .push_back(i);
    }
    RegisterRow& operator[](int i) { return rows_[size_t(i)]; }
    const std::vector<RegisterRow>& rows() const { return rows_; }

    // The first row in the order of surname, first name, rows not deleted first.
    int first(const std::vector<int>& candidates) const
    {
        int best = -1;
        for (int i : candidates)
            if (best < 0 || before(i, best)) best = i;
        return best;
    }

    std::vector<int> byMb(const QString& mb) const
    {
        std::vector<int> out;
        for (int i : byMb_.value(mb))
            if (rows_[size_t(i)].mb == mb) out.push_back(i);
        return out;
    }
    std::vector<int> byNumber(const QString& number) const
    {
        std::vector<int> out;
        for (int i : byNumber_.value(number))
            if (rows_[size_t(i)].number == number) out.push_back(i);
        return out;
    }
    // The namesakes born on that day and month in a year of those last two digits.
    // A common name is shared by many patients: they are not read one by one.
    std::vector<int> byNameBorn(const QString& surname, const QString& firstName, int day, int month, int year) const
    {
        std::vector<int> out;
        for (int i : byNameBorn_.value(nameBornKey(surname, firstName, day, month, year))) {
            const QDate b = rows_[size_t(i)].born;
            if (b.isValid() && b.day() == day && b.month() == month && b.year() % 100 == year) out.push_back(i);
        }
        return out;
    }
    bool hasName(const QString& surname, const QString& firstName) const
    {
        return byName_.contains(nameKey(surname, firstName));
    }

private:
    bool before(int a, int b) const
    {
        const RegisterRow& x = rows_[size_t(a)];
        const RegisterRow& y = rows_[size_t(b)];
        if (int c = oldtext::compare(x.surname, y.surname)) return c < 0;
        if (int c = oldtext::compare(x.firstName, y.firstName)) return c < 0;
        if (x.deleted != y.deleted) return !x.deleted;
        return x.id < y.id;
    }

    static QString nameBornKey(const QString& surname, const QString& firstName, int day, int month, int year)
    {
        return nameKey(surname, firstName) + QChar(0x1f) + QString::number(day) + u'.' + QString::number(month) + u'.' +
               QString::number(year);
    }

    std::vector<RegisterRow> rows_;
    QHash<QString, QList<int>> byMb_, byNumber_, byName_, byNameBorn_;
};

// Statements prepared once per set of fields.
class Writer {
public:
    explicit Writer(db::Database& d) : d_(d) {}
    // A row that already holds every value is left alone: most persons of a list
    // come back unchanged, and writing a column rewrites the entries of every
    // index that holds it even when the value is the same. The values are
    // compared as stored (byte for byte, after the column's own conversion), so
    // a row is skipped only where writing would have left it as it is.
    void update(qint64 id, const std::vector<std::pair<const char*, db::Value>>& fields)
    {
        if (fields.empty()) return;
        QString sql = QStringLiteral("UPDATE Popis SET ");
        QString same;
        db::Params params;
        for (size_t i = 0; i < fields.size(); ++i) {
            const QString name = QLatin1String(fields[i].first);
            const QString mark = QStringLiteral("?") + QString::number(i + 1);
            if (i) {
                sql += QStringLiteral(", ");
                same += QStringLiteral(" AND ");
            }
            sql += name + QStringLiteral(" = ") + mark;
            same += name + QStringLiteral(" IS ") + mark + QStringLiteral(" COLLATE BINARY");
            params.push_back(fields[i].second);
        }
        sql += QStringLiteral(" WHERE ID = ?") + QString::number(fields.size() + 1) + QStringLiteral(" AND NOT (") +
               same + QLatin1Char(')');
        params.push_back(id);
        run(sql, params);
    }
    qint64 insert(const std::vector<std::pair<const char*, db::Value>>& fields)
    {
        QStringList names, marks;
        db::Params params;
        for (const auto& [n, v] : fields) {
            names << QLatin1String(n);
            marks << QStringLiteral("?");
            params.push_back(v);
        }
        run(QStringLiteral("INSERT INTO Popis (") + names.join(QLatin1Char(',')) + QStringLiteral(") VALUES (") +
                marks.join(QLatin1Char(',')) + QLatin1Char(')'),
            params);
        return d_.lastInsertRowId();
    }

private:
    void run(const QString& sql, const db::Params& params)
    {
        auto& st = statements_[sql];
        if (!st) st = std::make_unique<db::Statement>(d_, sql);
        st->reset();
        st->bindAll(params);
        st->step();
    }
    db::Database& d_;
    std::unordered_map<QString, std::unique_ptr<db::Statement>> statements_;
};

// The fields that the list refreshes, for a row found and for a new one.
std::vector<std::pair<const char*, db::Value>> listFields(const Record& r, const QString& number, bool found,
                                                          const RegisterRow* stored)
{
    std::vector<std::pair<const char*, db::Value>> f;
    if (!found) {
        f.push_back({"Prezime", r.at(2)});
        f.push_back({"Ime", r.at(1)});
    }
    // The mark is written only where it is not already set: it is a column of most
    // of the register's indexes.
    if (!found || stored->undisputed != db::Value(true)) f.push_back({"Neprijeporan", true});
    // The indexed identifiers are written only when they change. A value the list
    // leaves empty never wipes the register's own.
    const QDate born = listBirthDate(r.at(3));
    if (!found || (born.isValid() && born != stored->born))
        f.push_back({"DatRodj", born.isValid() ? db::Value(born) : db::Value()});
    if (!found || (!r.at(4).isEmpty() && r.at(4) != stored->mb)) f.push_back({"MB", r.at(4)});
    if (!found) f.push_back({"Spol", r.at(5)});
    if (!found || (number != QLatin1String("00000000000") && number != stored->number))
        f.push_back({"BrojOsigOsobe", number});
    f.push_back({"SifraIspostave", padLeft(r.at(7), 3)});
    f.push_back({"KatOsig", r.at(8)});
    f.push_back({"OsnovaOsiguranja", r.at(9).right(3)});
    f.push_back({"Nositelj", r.at(6)});
    f.push_back({"Ulica", (r.at(10).trimmed() + QLatin1Char(' ') + r.at(11).trimmed()).left(50)});
    f.push_back({"Grad", r.at(13).left(20)});
    f.push_back({"Posta", r.at(12)});
    if (isDigits(r.at(21), 11)) f.push_back({"OIB", r.at(21)});
    if (r.at(22) == QLatin1String("D")) f.push_back({"Nosor", QStringLiteral("D")});
    if (!r.at(19).isEmpty()) {
        const QDate valid = listDate(r.at(20));
        f.push_back({"Dopunsko", true});
        f.push_back({"BrojIskDop", padLeft(r.at(19), 8)});
        f.push_back({"IskDopVrijediDo", valid.isValid() ? db::Value(valid) : db::Value()});
    } else if (found && patients::isNationalSupplementaryCard(stored->card, stored->insurer)) {
        // Only the national insurer's own card is cleared; a private insurer's stays.
        f.push_back({"Dopunsko", false});
        f.push_back({"BrojIskDop", QString()});
        f.push_back({"IskDopVrijediDo", db::Value()});
    }
    return f;
}

QString checkLine(int n, const Record& r, const QString& number)
{
    QString line = QString::number(n) + QStringLiteral(". ") + r.at(2) + QLatin1Char(' ') + r.at(1) +
                   QLatin1Char(' ') + r.at(3) + QStringLiteral("  MB: ") + r.at(4) + QStringLiteral(" Šif+kat.: ") +
                   padLeft(r.at(7), 3) + r.at(8) + QStringLiteral(" Br. osig. osobe: ") + number +
                   QStringLiteral(" Osnova osig.: ") + r.at(9).right(3) + QStringLiteral(" Pošt. br.: ") +
                   r.at(12).left(9) + QStringLiteral(" Adresa: ") +
                   (r.at(10) + QLatin1Char(' ') + r.at(11) + QLatin1Char(' ') + r.at(13)).left(50);
    if (!r.at(19).isEmpty())
        line += QStringLiteral("  Dopunsko br.: ") + padLeft(r.at(19), 8) + QStringLiteral("  Vrijedi do: ") + r.at(20);
    return line + QStringLiteral("  OIB:") + r.at(21);
}

// What a field of a list may hold.
enum class FieldKind { Text, Digits, Date };
// How a field goes into the register: as the list gives it, with its blanks
// trimmed, or cut to the column's size. Its size is measured on what is stored.
enum class Stored { AsIs, Trimmed, Cut };
struct FieldRule {
    int position;       // without the code pair
    const char* name;   // as the user knows it
    int size;           // at most this many characters
    FieldKind kind;
    Stored stored = Stored::AsIs;
};

// The insured list's fields: the register's own sizes where a field is stored, a
// generous bound where it is only read or cut before it is stored.
const FieldRule insuredRules[] = {
    {0, "šifra", 20, FieldKind::Text},
    {1, "ime", 50, FieldKind::Text},
    {2, "prezime", 50, FieldKind::Text},
    {3, "datum rođenja", 10, FieldKind::Date},
    {4, "MBO", 9, FieldKind::Digits},
    {5, "spol", 1, FieldKind::Text},
    {6, "nositelj/član", 1, FieldKind::Text},
    {7, "šifra ispostave", 3, FieldKind::Digits},
    {8, "kategorija osiguranja", 10, FieldKind::Text},
    {9, "osnova osiguranja", 5, FieldKind::Text},
    {10, "ulica", 50, FieldKind::Text, Stored::Trimmed},
    {11, "kućni broj", 20, FieldKind::Text, Stored::Trimmed},
    {12, "poštanski broj", 5, FieldKind::Digits},
    {13, "mjesto", 20, FieldKind::Text, Stored::Cut},
    {14, "polje 15", 50, FieldKind::Text},
    {15, "broj osigurane osobe", 8, FieldKind::Digits},
    {16, "ispostava broja osigurane osobe", 3, FieldKind::Digits},
    {17, "polje 18", 50, FieldKind::Text},
    {18, "polje 19", 50, FieldKind::Text},
    {19, "broj iskaznice dopunskog", 8, FieldKind::Digits},
    {20, "dopunsko vrijedi do", 10, FieldKind::Date},
    {21, "OIB", 13, FieldKind::Text},
    {22, "oznaka", 1, FieldKind::Text},
};

// The taken-aids file's fields (positions 0 to 13).
const FieldRule aidsRules[] = {
    {0, "polje 1", 50, FieldKind::Text},      {1, "polje 2", 50, FieldKind::Text},
    {2, "polje 3", 50, FieldKind::Text},      {3, "polje 4", 50, FieldKind::Text},
    {4, "polje 5", 50, FieldKind::Text},      {5, "prezime", 50, FieldKind::Text},
    {6, "ime", 50, FieldKind::Text},          {7, "ispostava", 3, FieldKind::Digits},
    {8, "broj osigurane osobe", 8, FieldKind::Digits}, {9, "datum", 20, FieldKind::Text},
    {10, "polje 11", 100, FieldKind::Text},   {11, "polje 12", 100, FieldKind::Text},
    {12, "polje 13", 100, FieldKind::Text},   {13, "polje 14", 100, FieldKind::Text},
};

bool hasControl(QStringView s)
{
    for (QChar c : s)
        if (c.unicode() < 0x20 || c.unicode() == 0x7f) return true;
    return false;
}

QString fieldFault(const FieldRule& rule, QStringView value)
{
    const QString name = QString::fromUtf8(rule.name);
    const qsizetype stored = rule.stored == Stored::Trimmed ? value.trimmed().size()
                             : rule.stored == Stored::Cut   ? std::min<qsizetype>(value.size(), rule.size)
                                                            : value.size();
    if (stored > rule.size)
        return QStringLiteral("%1 ima %2 znakova, a smije najviše %3").arg(name).arg(stored).arg(rule.size);
    if (hasControl(value)) return QStringLiteral("%1 sadrži nedopušteni znak").arg(name);
    if (value.isEmpty()) return {};
    if (rule.kind == FieldKind::Digits && !digitsOnly(value))
        return QStringLiteral("%1 smije sadržavati samo znamenke").arg(name);
    if (rule.kind == FieldKind::Date && !listDate(value).isValid())
        return QStringLiteral("%1 nije datum oblika dd.mm.gggg").arg(name);
    return {};
}

template <size_t N>
QString recordFault(const FieldRule (&rules)[N], const QStringList& fields, int offset)
{
    for (const FieldRule& rule : rules) {
        const int i = rule.position == 0 ? 0 : rule.position + offset;
        if (i >= fields.size()) continue;
        if (QString why = fieldFault(rule, fields[i]); !why.isEmpty()) return why;
    }
    // The code pair's own code: seven digits.
    if (offset == 1 && fields.size() > 1 && !(fields[1].isEmpty() || isDigits(fields[1], 7)))
        return QStringLiteral("šifra u polju 2 nije sedam znamenki");
    return {};
}

}  // namespace

QString insuredRecordFault(const QStringList& fields, int offset) { return recordFault(insuredRules, fields, offset); }

bool isListFileName(const QString& name)
{
    static const QRegularExpression re(QStringLiteral("^([A-Za-z0-9_-]*pac[A-Za-z0-9_-]*|karPom[A-Za-z0-9_-]*)\\.unl$"),
                                       QRegularExpression::CaseInsensitiveOption);
    return name.size() <= 100 && re.match(name).hasMatch();
}

QString notWin1250Text(const QByteArray& bytes)
{
    bool high = false;
    for (const char ch : bytes) {
        const auto b = static_cast<unsigned char>(ch);
        if ((b < 0x20 && b != '\r' && b != '\n' && b != '\t') || b == 0x7f)
            return QStringLiteral("fajl nije tekst (sadrži kontrolne znakove)");
        // The five bytes that the code page leaves without a letter.
        if (b == 0x81 || b == 0x83 || b == 0x88 || b == 0x90 || b == 0x98)
            return QStringLiteral("fajl nije zapisan u kodnoj stranici Windows-1250");
        high = high || b >= 0x80;
    }
    // Letters beyond ASCII that all form UTF-8 sequences: a text in UTF-8, whose
    // "Ž" would be read as "Ĺ˝".
    if (high) {
        QStringDecoder utf8(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
        const QString decoded = utf8.decode(bytes);
        if (!utf8.hasError()) return QStringLiteral("fajl je zapisan u UTF-8, a ne u kodnoj stranici Windows-1250");
    }
    return {};
}

QString insurerListText(const QByteArray& bytes)
{
    QString t = codec::fromWin1250(bytes);
    t.replace(QChar(0x00AE), QChar(0x017D));  // Ž
    t.replace(QChar(0x00A9), QChar(0x0160));  // Š
    t.replace(QLatin1Char(','), QLatin1Char(' '));
    return t;
}

QStringList listLines(const QString& text)
{
    QStringList lines;
    for (QStringView line : QStringView(text).split(QLatin1Char('\n'))) {
        if (line.endsWith(QLatin1Char('\r'))) line.chop(1);
        if (!line.isEmpty()) lines << line.toString();
    }
    return lines;
}

int insuredListOffset(const QString& text)
{
    const QStringView head = QStringView(text).left(18);
    return head.size() == 18 && digitsOnly(head.mid(0, 9)) && head[9] == QLatin1Char(':') &&
                   digitsOnly(head.mid(10, 7)) && head[17] == QLatin1Char(':')
               ? 1
               : 0;
}

InsuredListResult importInsuredRecords(const QString& text, const std::function<void(int)>& progress)
{
    const QStringList lines = listLines(text);
    const int offset = insuredListOffset(text);
    const int fields = 23 + offset;

    // Every line is read and checked before the register is touched.
    std::vector<Record> records;
    records.reserve(size_t(lines.size()));
    std::vector<int> lineNumbers;
    InsuredListResult result;
    int valid = 0;
    for (int i = 0; i < lines.size(); ++i) {
        Record r;
        r.offset = offset;
        if (lines[i].count(QLatin1Char(':')) != fields) {
            result.malformed << QStringLiteral("redak %1").arg(i + 1);
            records.push_back(r);
            continue;
        }
        r.f = lines[i].split(QLatin1Char(':'));
        // A field beyond its size or of the wrong kind refuses the whole line.
        if (const QString why = insuredRecordFault(r.f, offset); !why.isEmpty()) {
            result.malformed << QStringLiteral("redak %1: %2").arg(i + 1).arg(why);
            r.f.clear();
            records.push_back(r);
            continue;
        }
        const QString& code = r.f[0];
        if (code.size() >= 9 && digitsOnly(QStringView(code).right(9))) ++valid;
        records.push_back(std::move(r));
    }
    if (valid == 0)
        throw db::Error(0, QStringLiteral("U datoteci nema nijednog ispravnog zapisa popisa pacijenata."));

    db::Database pelko(QStringLiteral("Pelko.mdb"));
    // The import rewrites most of the register and its indexes in one transaction: a
    // page cache that holds them keeps the changed pages from being written out and
    // read back again while it runs (the default holds 2 MB).
    pelko.exec(QStringLiteral("PRAGMA cache_size = -262144"));
    db::Transaction tx(pelko);
    // Every person of the register loses the mark of the list unless this list names
    // him: the found and the added are marked as they are written, the others are
    // cleared at the end, each row written once.
    Register reg(pelko);
    Writer write(pelko);

    for (const Record& r : records) {
        ++result.records;
        if (progress && result.records % 100 == 0) progress(result.records);
        if (r.f.isEmpty()) continue;  // a malformed line, named in the report
        const QString& code = r.f[0];
        if (code.size() < 9 || !digitsOnly(QStringView(code).right(9))) continue;

        const QString surname = r.at(2), firstName = r.at(1), mbo = r.at(4);
        const QString number = padLeft(r.at(16), 3) + padLeft(r.at(15), 8);
        const bool bothNames = !surname.isEmpty() && !firstName.isEmpty();
        // The list's birth date: day, month and the last two digits of the year.
        const QString birth = r.at(3);
        const int day = int(oldtext::val(birth.left(2))), month = int(oldtext::val(birth.mid(3, 2))),
                  year = int(oldtext::val(birth.right(2)));

        std::vector<int> candidates;
        if (isDigits(mbo, 9)) candidates = reg.byMb(mbo);
        if (isDigits(number, 11) && number != QLatin1String("00000000000"))
            for (int i : reg.byNumber(number)) candidates.push_back(i);
        if (bothNames)
            for (int i : reg.byNameBorn(surname, firstName, day, month, year)) candidates.push_back(i);
        const int found = reg.first(candidates);
        if (found >= 0) {
            RegisterRow& row = reg[found];
            write.update(row.id, listFields(r, number, true, &row));
            ++result.updated;
            // Later lines see what this one wrote.
            row.undisputed = true;
            row.onList = true;
            if (!mbo.isEmpty()) row.mb = mbo;
            if (number != QLatin1String("00000000000")) row.number = number;
            if (const QDate b = listBirthDate(birth); b.isValid()) row.born = b;
            if (!r.at(19).isEmpty()) row.card = padLeft(r.at(19), 8);
            else if (patients::isNationalSupplementaryCard(row.card, row.insurer)) row.card = QString();
            reg.index(found);
            continue;
        }
        // Second search: the names, also swapped. Such a person is only listed.
        if (bothNames && (reg.hasName(surname, firstName) || reg.hasName(firstName, surname))) {
            result.checkList << checkLine(int(result.checkList.size()) + 1, r, number);
            continue;
        }
        RegisterRow added;
        added.id = write.insert(listFields(r, number, false, nullptr));
        added.surname = surname;
        added.firstName = firstName;
        added.mb = mbo;
        added.number = number;
        added.born = listBirthDate(birth);
        if (!r.at(19).isEmpty()) added.card = padLeft(r.at(19), 8);
        added.undisputed = true;
        added.onList = true;
        reg.add(std::move(added));
        ++result.added;
    }
    {
        // As "Neprijeporan <> 0 OR Neprijeporan IS NULL" reads a stored value: only a
        // number equal to zero is no mark.
        db::Statement clear(pelko, QStringLiteral("UPDATE Popis SET Neprijeporan = 0 WHERE ID = ?"));
        for (const RegisterRow& row : reg.rows()) {
            if (row.onList || (row.undisputed.isNumber() && row.undisputed.toDouble() == 0)) continue;
            clear.reset();
            clear.bind(1, row.id);
            clear.step();
        }
    }
    tx.commit();
    return result;
}

QStringList insuredListReport(const InsuredListResult& r)
{
    QStringList lines = {QStringLiteral("Usklađivanje popisa pacijenata je završeno."),
                         QString(),
                         QStringLiteral("Popis pacijenata koji su priznati u HZZO (neprijeporni)"),
                         QStringLiteral("ali ih program ne može pronaći u popisu pacijenata"),
                         QStringLiteral("(ne može ih jednoznačno odrediti)."),
                         QStringLiteral("Treba ih ručno upisati kao nove pacijente"),
                         QStringLiteral("ili ih pronaći ako su već upisani i označiti ih neprijepornima."),
                         QStringLiteral("Ako na popisu nije nijedan pacijent - to znači"),
                         QStringLiteral("da je popis u cjelosti usklađen s trenutnim stanjem u direkciji."),
                         QString(),
                         QString()};
    lines += r.checkList;
    if (!r.malformed.isEmpty()) {
        lines << QString()
              << QStringLiteral("Zapisi koji nemaju propisani broj polja ili ispravne podatke nisu učitani (%1):").arg(r.malformed.size());
        lines += r.malformed;
    }
    return lines;
}

TakenAidsResult loadTakenAids(const QString& text)
{
    struct Aid {
        QStringList f;
        int offset;
        QString at(int p) const { return p + offset < f.size() ? f[p + offset] : QString(); }
    };
    TakenAidsResult result;
    std::vector<Aid> aids;
    const QStringList lines = listLines(text);
    for (int i = 0; i < lines.size(); ++i) {
        const QString& line = lines[i];
        // Each line's own number of fields tells whether it carries the code pair.
        const int n = int(line.count(QLatin1Char(':')));
        if (n < 14 || n > 15) {
            result.refused << QStringLiteral("redak %1: broj polja nije propisan").arg(i + 1);
            continue;
        }
        Aid aid{line.split(QLatin1Char(':')), n == 15 ? 1 : 0};
        QStringList shifted = aid.f.mid(aid.offset);
        if (const QString why = recordFault(aidsRules, shifted, 0); !why.isEmpty()) {
            result.refused << QStringLiteral("redak %1: %2").arg(i + 1).arg(why);
            continue;
        }
        aids.push_back(std::move(aid));
    }
    // A file without one good line would only empty the table.
    if (aids.empty())
        throw db::Error(0, QStringLiteral("U fajlu nema nijednog ispravnog zapisa o preuzetim pomagalima."));
    db::Database d(QStringLiteral("HZZOProtetika.mdb"));
    db::Transaction tx(d);
    d.exec(QStringLiteral("DELETE FROM HZZOProtetika"));
    db::Statement st(d, QStringLiteral("INSERT INTO HZZOProtetika (Prezime, Ime, BrojOsigOsobe, Datum, Podatak5, "
                                       "Podatak6, Podatak7, Podatak8) VALUES (?,?,?,?,?,?,?,?)"));
    for (const Aid& a : aids) {
        st.reset();
        st.bindAll({a.at(5), a.at(6), padLeft(a.at(7), 3) + padLeft(a.at(8), 8), a.at(9), a.at(10), a.at(11),
                    a.at(12), a.at(13)});
        st.step();
    }
    tx.commit();
    result.rows = int(aids.size());
    return result;
}

}  // namespace portal
