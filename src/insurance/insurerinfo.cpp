/*
 * Turns the newest insurer answer about a patient, read from the companion database, into styled
 * text runs and numbered value slots, and writes those slots into the patient's Popis row.
 * readInsurerInfo finds the answer by MBO or by names and birth date. It then reads the answer's
 * basic insurance and chosen doctors by the answer id, writing the text through Writer.
 * updateRegisterFromInsurerInfo checks that the register row is the same person and builds one
 * UPDATE inside a transaction. The slot numbers are the only contract between the two functions.
 */
#include "insurance/insurerinfo.h"

#include "core/companion/queue.h"
#include "patients/supplementarycard.h"
#include "platform/db/database.h"
#include "platform/db/error.h"
#include "platform/format.h"
#include "platform/text/oldtext.h"

#include <QRegularExpression>
#include <optional>

namespace insurance {

namespace {

const QColor black(0, 0, 0);
const QColor navy(0, 0, 128);
const QColor green(0, 128, 0);
const QColor red(255, 0, 0);
const QColor purple(128, 0, 128);
const QString crlf = QStringLiteral("\r\n");

// True only for exactly count characters, all ASCII digits. With count 9, "123456789" passes,
// while "12345678" and "12345678a" fail.
bool allDigits(const QString& s, int count)
{
    static const QRegularExpression digits(QStringLiteral("^[0-9]+$"));
    return s.size() == count && digits.match(s).hasMatch();
}

// Maps the three-digit office code to a city name. Any other code, empty included, gives
// "Nepoznato".
QString officeName(const QString& code)
{
    if (code == QLatin1String("200")) return QStringLiteral("OSijek");
    if (code == QLatin1String("300")) return QStringLiteral("Rijeka");
    if (code == QLatin1String("400")) return QStringLiteral("Split");
    if (code == QLatin1String("500")) return QStringLiteral("Zagreb");
    return QStringLiteral("Nepoznato");
}

// Writes runs as the answer box does: a label in black, its value in navy bold,
// everything at the current size.
class Writer {
public:
    explicit Writer(std::vector<StyledRun>& runs) : runs_(runs) {}
    void size(double s) { size_ = s; }
    // Each run takes the size in force at the call, so a size change affects only later runs. The
    // size starts at 10.
    void put(const QString& text, bool bold, const QColor& color) { runs_.push_back({text, size_, bold, color}); }
    void label(const QString& text) { put(text, false, black); }
    void value(const QString& text) { put(text, true, navy); }
    void pair(const QString& l, const QString& v)
    {
        label(l);
        value(v);
    }

private:
    std::vector<StyledRun>& runs_;
    double size_ = 10;
};

// A row shorter than the position gives an empty string instead of reading past the row.
QString col(const std::vector<db::Value>& row, size_t position)
{
    return position < row.size() ? row[position].toString() : QString();
}

}  // namespace

QString InsurerInfoDisplay::plainText() const
{
    QString t;
    for (const StyledRun& r : runs) t += r.text;
    return t;
}

InsurerInfoDisplay readInsurerInfo(const core::PatientData& patient, const QDate& today)
{
    InsurerInfoDisplay d;
    Writer w(d.runs);

    // The patient check: without both names and a birth date nothing can be searched.
    const QString mbo = allDigits(patient.mbo(), 9) ? patient.mbo() : QString();
    const QString surname = patient.surname();
    const QString firstName = patient.firstName();
    // A null birth date stays invalid and ends the lookup below with the message.
    const QDate born = patient.birthDate().isNull() ? QDate() : fmt::keptBirthDate(patient.birthDate().toString(), today);
    if (surname.isEmpty() || firstName.isEmpty() || !born.isValid()) {
        w.label(QStringLiteral("Pacijentu nije upisan MBO niti datum rođenja!") + crlf +
                QStringLiteral("Ne postoje podaci za traženje!"));
        return d;
    }

    try {
        db::Database kovra(core::kovraDatabaseName);
        std::vector<std::vector<db::Value>> answer;
        // With a nine-digit MBO the answer is searched by MBO alone. Otherwise it is searched by
        // first name, surname and a yyyy-MM-dd birth date. Only answers asked today or later
        // count, and the highest Id wins.
        if (!mbo.isEmpty())
            answer = kovra.rows(QStringLiteral("SELECT *, HrvatskiBranitelj FROM HZZO_O_InfoOPacijentu WHERE DatumUpita >= ? "
                                               "AND MBOsiguraneOsobe = ? ORDER BY Id DESC LIMIT 1"),
                                {today, mbo});
        else
            answer = kovra.rows(QStringLiteral("SELECT *, HrvatskiBranitelj FROM HZZO_O_InfoOPacijentu WHERE DatumUpita >= ? "
                                               "AND ImePacijenta = ? AND PrezimePacijenta = ? AND DatumRodjenja = ? "
                                               "ORDER BY Id DESC LIMIT 1"),
                                {today, firstName, surname, born.toString(QStringLiteral("yyyy-MM-dd"))});

        // With no answer yet, the red hint is written. Then the last request for the patient is
        // looked up, and an Exception text the companion stored for it replaces the hint. The
        // values stay empty, and answerShown stays false.
        if (answer.empty()) {
            w.put(QStringLiteral("Nema podataka za traženog pacijenta!") + crlf +
                      QStringLiteral("Nakon par sekundi kliknite na polje Osvježi - ponovno provjeri pristigle "
                                     "podatke (dolje lijevo)!"),
                  true, red);
            const db::Value request =
                !mbo.isEmpty()
                    ? kovra.scalar(QStringLiteral("SELECT Id FROM HZZOInfoOPacijentu WHERE MBOsiguraneOsobe = ? "
                                                  "ORDER BY Id DESC LIMIT 1"),
                                   {mbo})
                    : kovra.scalar(QStringLiteral("SELECT Id FROM HZZOInfoOPacijentu WHERE ImePacijenta = ? AND "
                                                  "PrezimePacijenta = ? AND DatumRodjenja = ? ORDER BY Id DESC LIMIT 1"),
                                   {firstName, surname, born});
            if (request.isNull())
                return d;
            const QString exception =
                kovra.scalar(QStringLiteral("SELECT Exception FROM PorukeZaSlanje WHERE IdentifikatorPoruke = ? "
                                            "ORDER BY ID LIMIT 1"),
                             {request})
                    .toString();
            if (!exception.isEmpty()) {
                d.runs.clear();
                w.put(exception, true, red);
            }
            return d;
        }

        const std::vector<db::Value>& a = answer.front();
        InsurerAnswerValues& v = d.values;
        w.label(QStringLiteral("Pacijent:  "));
        w.size(12);
        // Only the "Pacijent:" label is at the default 10 points. Every run after it is 12.
        w.value(col(a, 2) + QLatin1Char(' ') + col(a, 3) + QStringLiteral("  ") + col(a, 4) + crlf + crlf);
        w.pair(QStringLiteral("MBO:  "), col(a, 6) + crlf);
        w.pair(QStringLiteral("OIB:  "), col(a, 7) + crlf);
        w.pair(QStringLiteral("Adresa:  "), col(a, 8) + QLatin1Char(' ') + col(a, 9) + crlf);
        w.pair(QStringLiteral("Poštanski broj:  "), col(a, 10) + crlf);
        w.pair(QStringLiteral("Šifra naselja:  "), col(a, 11) + crlf + crlf);
        const QString policy = col(a, 12);
        if (policy.isEmpty()) {
            w.put(QStringLiteral("NEMA DOPUNSKO") + crlf + crlf, true, red);
        } else {
            w.put(QStringLiteral("Dopunsko broj:  ") + policy, true, green);
            w.label(QStringLiteral("     Vrijedi od:  "));
            w.put(col(a, 13), true, green);
            w.label(QStringLiteral("     Vrijedi do:  "));
            w.put(col(a, 14) + crlf + crlf, true, green);
            // Slot 5 is the policy number, 6 its valid-to date and 14 its valid-from date. The
            // register update writes a card only when all three are present.
            v.slot[5] = policy;
            v.slot[6] = col(a, 14);
            v.slot[14] = col(a, 13);
        }
        // Slots 0 to 3 are names, MBO and OIB, which the update uses to recognise the patient and
        // to set OIB.
        v.slot[0] = col(a, 2);
        v.slot[1] = col(a, 3);
        v.slot[2] = col(a, 6);
        v.slot[3] = col(a, 7);
        // The veteran mark is read by its name, after the columns read by position.
        const bool veteran = a.back().toBool();

        // Basic insurance: the last row's values are kept.
        const auto basic = kovra.rows(
            QStringLiteral("SELECT * FROM HZZO_O_InfoOPacijentuOsnovno WHERE IdOdgovora = ? ORDER BY ID"), {a[0]});
        if (basic.empty())
            w.put(QStringLiteral("NEMA OSNOVNO OSIGURANJE") + crlf + crlf, true, red);
        // Each basic row overwrites slots 7 to 10, so with two rows the one with the higher ID is
        // what gets written.
        for (const auto& b : basic) {
            w.put(QStringLiteral("Osnovno osiguranje:  ") + crlf, true, green);
            w.pair(QStringLiteral("Broj osigurane osobe:  "), col(b, 4));
            w.pair(QStringLiteral("    Vrijedi do:  "), col(b, 6) + crlf);
            w.pair(QStringLiteral("Nositelj/član:  "), col(b, 2));
            w.pair(QStringLiteral("      Šifra područnog ureda:  "), col(b, 7));
            w.pair(QStringLiteral("      Kategorija osiguranja:  "), col(b, 8));
            w.pair(QStringLiteral("      Osnova osiguranja:  "), col(b, 3) + crlf + crlf);
            v.slot[7] = col(b, 4);
            v.slot[8] = col(b, 7);
            v.slot[9] = col(b, 8);
            v.slot[10] = col(b, 3);
        }

        // The chosen doctors; dental doctors are named from the practice's list.
        const auto doctors = kovra.rows(
            QStringLiteral("SELECT * FROM HZZO_O_InfoOPacijentuLijecnici WHERE IdOdgovora = ? ORDER BY ID"), {a[0]});
        // Lista.mdb is opened only at the first DEN row, and only once per call.
        std::optional<db::Database> lista;
        for (const auto& r : doctors) {
            const QString kind = col(r, 2);
            const QString code = col(r, 3);
            if (kind == QLatin1String("GP")) {
                w.pair(QStringLiteral("Izabrani liječnik opće medicine:  "), code + crlf);
                v.slot[12] = code;
            } else if (kind == QLatin1String("DEN")) {
                if (!lista) lista.emplace(QStringLiteral("Lista.mdb"));
                const auto named = lista->rows(QStringLiteral("SELECT * FROM Stomatolozi WHERE SifraDr = ?"), {code});
                // An unknown dentist code shows the code alone, with no name.
                const QString name = named.empty()
                                         ? QString()
                                         : QStringLiteral("   ") + col(named.front(), 1) + QStringLiteral("  ") +
                                               col(named.front(), 2);
                w.pair(QStringLiteral("Izabrani stomatolog:  "), code + name + crlf);
                // Slot 11 is the chosen dentist and slot 12 the GP. GYN and PED are only shown,
                // and other kinds are skipped.
                v.slot[11] = code;
                const QString office = col(r, 4);
                if (!office.isEmpty())
                    w.pair(QStringLiteral("Regionalni ured:  "), officeName(office) + crlf);
            } else if (kind == QLatin1String("GYN")) {
                w.pair(QStringLiteral("Izabrani ginekolog:  "), code + crlf);
            } else if (kind == QLatin1String("PED")) {
                w.pair(QStringLiteral("Izabrani pedijatar:  "), code + crlf);
            }
        }
        if (veteran) {
            w.put(crlf + QStringLiteral("HRVATSKI BRANITELJ") + crlf, true, purple);
            v.veteran = true;
        }
        // answerShown is set only after every read succeeded.
        v.answerShown = true;
    } catch (const db::Error& e) {
        // The reset drops partly written runs and values, so a failed read never hands answerShown
        // = true to the update.
        d = InsurerInfoDisplay{};
        Writer err(d.runs);
        err.put(QStringLiteral("Podaci HZZO-a o pacijentu ne mogu se pročitati: ") + e.message(), true, red);
    }
    return d;
}

bool updateRegisterFromInsurerInfo(qint64 patientId, const InsurerAnswerValues& values, const QString& doctorCode,
                                   const QDate& today)
{
    // Only an answer that was shown is written: after the patient check, a missing
    // answer or a companion error every value is empty and would wipe the row.
    if (!values.answerShown)
        return false;
    const auto& s = values.slot;

    db::Database pelko(QStringLiteral("Pelko.mdb"));
    // The read and the update share one transaction, and the early returns leave before commit.
    db::Transaction tx(pelko);
    const auto rows = pelko.rows(
        QStringLiteral("SELECT Prezime, Ime, MB, BrojIskDop, DopOsiguravatelj FROM Popis WHERE ID = ?"), {patientId});
    if (rows.empty())
        return false;
    const auto& r = rows.front();
    // Prezime is compared with slot 1 and Ime with slot 0, exactly and case-sensitively. Either
    // both names match or the nine-digit MBO matches; otherwise nothing is written.
    const bool namesMatch = !s[0].isEmpty() && !s[1].isEmpty() && !r[0].isNull() && !r[1].isNull() &&
                            r[0].toString() == s[1] && r[1].toString() == s[0];
    const bool mboMatches = allDigits(s[2], 9) && !r[2].isNull() && r[2].toString() == s[2];
    if (!namesMatch && !mboMatches)
        return false;

    QStringList sets;
    db::Params params;
    // Each field is added once. A later set of the same field replaces its parameter in place, so
    // the last call wins, and the column keeps its first position. For example, Dopunsko false
    // then true gives one assignment with true.
    auto set = [&](const QString& field, const db::Value& value) {
        const QString assignment = field + QStringLiteral(" = ?");
        const int at = int(sets.indexOf(assignment));
        if (at >= 0) {
            params[size_t(at)] = value;
        } else {
            sets << assignment;
            params.push_back(value);
        }
    };

    if (!s[3].isEmpty()) set(QStringLiteral("OIB"), s[3]);
    // With no supplementary insurance in the answer only the national insurer's own
    // card is cleared; another insurer's card stays with its mark and date.
    if (patients::isNationalSupplementaryCard(r[3], r[4])) {
        set(QStringLiteral("Dopunsko"), false);
        set(QStringLiteral("BrojIskDop"), QString());
        set(QStringLiteral("IskDopVrijediDo"), db::Value());
    }
    // A card is written only when the number, valid-to and valid-from are all present.
    if (!s[5].isEmpty() && !s[6].isEmpty() && !s[14].isEmpty()) {
        set(QStringLiteral("BrojIskDop"), (QStringLiteral("00000000") + s[5]).right(8));
        const QDate last = QDate::fromString(s[6], QStringLiteral("yyyy-MM-dd"));
        // Valid-from is cut by position as yyyy-mm-dd. Another shape gives an invalid date, and
        // Dopunsko is then not set to true.
        const QDate first(int(oldtext::val(s[14].left(4))), int(oldtext::val(s[14].mid(5, 2))),
                          int(oldtext::val(s[14].right(2))));
        set(QStringLiteral("IskDopVrijediDo"), last.isValid() ? db::Value(last) : db::Value());
        // Dopunsko becomes true only when today lies within valid-from to valid-to, both days
        // counted.
        if (first.isValid() && last.isValid() && first <= today && last >= today)
            set(QStringLiteral("Dopunsko"), true);
    }
    set(QStringLiteral("PolicaAktivna"), false);
    // PolicaAktivna was set false just above and turns true only with a basic insurance number.
    if (!s[7].isEmpty()) {
        const int slash = int(s[7].indexOf(QLatin1Char('/')));
        // "12/345" gives "012" + "00000345". A missing slash or a slash in first place skips
        // BrojOsigOsobe but still marks the policy active.
        if (slash >= 1)
            set(QStringLiteral("BrojOsigOsobe"), (QStringLiteral("000") + s[7].left(slash)).right(3) +
                                                     (QStringLiteral("00000000") + s[7].mid(slash + 1, 8)).right(8));
        set(QStringLiteral("PolicaAktivna"), true);
    }
    // The office code is padded to three digits, so "5" becomes "005".
    if (!s[8].isEmpty()) set(QStringLiteral("SifraIspostave"), (QStringLiteral("000") + s[8]).right(3));
    if (!s[9].isEmpty()) set(QStringLiteral("KatOsig"), s[9]);
    if (!s[10].isEmpty()) {
        // The last three characters are the basis. 302 gives exemption 52, 212 gives 70, and both
        // switch the supplementary mark off.
        const QString basis = s[10].right(3);
        set(QStringLiteral("OsnovaOsiguranja"), basis);
        if (basis == QLatin1String("302") || basis == QLatin1String("212")) {
            set(QStringLiteral("OslobSudj"), true);
            set(QStringLiteral("SifraOslob"), basis == QLatin1String("302") ? QStringLiteral("52") : QStringLiteral("70"));
            set(QStringLiteral("Dopunsko"), false);
        }
    }
    set(QStringLiteral("IzabraniDent"), s[11]);
    set(QStringLiteral("IzabraniDr"), s[12]);
    // IzabraniDent and IzabraniDr above are always written, so an empty slot clears them.
    // Neprijeporan is only ever set true here, when the chosen dentist is the practice's doctor.
    if (!s[11].isEmpty() && s[11] == doctorCode) set(QStringLiteral("Neprijeporan"), true);
    set(QStringLiteral("DatumProvjere"), today);
    // This comes after the basis, so a veteran's exemption code 56 replaces 52 or 70.
    if (values.veteran) {
        set(QStringLiteral("OslobSudj"), true);
        set(QStringLiteral("SifraOslob"), QStringLiteral("56"));
    }
    // The id goes last to fill the WHERE placeholder after all SET parameters.
    params.push_back(patientId);
    pelko.exec(QStringLiteral("UPDATE Popis SET ") + sets.join(QStringLiteral(", ")) + QStringLiteral(" WHERE ID = ?"),
               params);
    tx.commit();
    return true;
}

}  // namespace insurance
