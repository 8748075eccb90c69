/*
 * Turns dental statuses not yet sent into outgoing messages for the companion queue and stamps
 * them as sent. It reads the unsent StatusHZZO rows of Pelko.mdb and keeps those with at least one
 * tooth entered and a patient with a valid MBO. For those it reserves message and queue numbers,
 * then writes each message in the kovra database as linked rows. The data row's id ties the
 * message and procedure rows to it, and the procedure's id ties one entity row per tooth. The
 * statuses are stamped in Pelko.mdb only after the kovra transaction commits.
 */
#include "chart/komunikacijska.h"

#include "core/companion/positional.h"
#include "core/companion/queue.h"
#include "core/counters/counters.h"
#include "core/state/sharedstate.h"
#include "platform/clock.h"
#include "platform/db/database.h"

#include <QRegularExpression>

namespace chart {

namespace {

// The statuses are read with SELECT *, so a row's values are reached by column position and these
// bounds assume the table's column order.
constexpr int firstTooth = 3;   // the tooth columns are positions 3 to 54
constexpr int lastTooth = 54;

// Only a non-null value of exactly nine ASCII digits passes: an eight-digit value, or one with a
// space or letter, fails.
bool validMbo(const db::Value& mb)
{
    static const QRegularExpression nineDigits(QStringLiteral("^[0-9]{9}$"));
    return !mb.isNull() && nineDigits.match(mb.toString()).hasMatch();
}

}  // namespace

// The letter's place in the list, plus one, becomes the last digit: "P" is at index 2, giving
// DM903. Anything that is not one character or not in the list gives DM904.
QString toothLetterCode(const QString& letter)
{
    static const QString letters = QStringLiteral("KEPZHF");
    const int i = letter.size() == 1 ? int(letters.indexOf(letter.at(0))) : -1;
    return QStringLiteral("DM90%1").arg(i < 0 ? 4 : i + 1);
}

int komunikacijska()
{
    // Values are read by position: index 0 is the status ID used for the stamp, and index 1 is the
    // patient's ID looked up in Popis.
    db::Database pelko(QStringLiteral("Pelko.mdb"));
    // The date is compared as text on its first ten characters, so the bound value must have the
    // same form.
    db::Statement select(pelko, QStringLiteral("SELECT * FROM StatusHZZO WHERE substr(Datum, 1, 10) > ? AND "
                                               "Komunikacijska IS NULL ORDER BY ID"));
    select.bind(1, QStringLiteral("2017-07-01"));
    std::vector<std::vector<db::Value>> statuses;
    QStringList names;
    while (select.step()) {
        // The column names are taken once, from the first row, and later give each tooth column's
        // number.
        if (names.isEmpty())
            for (int i = 0; i < select.columnCount(); ++i)
                names << select.columnName(i);
        statuses.push_back(select.row());
    }
    // Releases the read on Pelko.mdb before other statements use the database.
    select.reset();
    if (statuses.empty())
        return 0;

    // The statuses that can go: a tooth entered and a patient with a valid MBO.
    struct Outgoing {
        // Points into statuses, so that vector must not grow or be reassigned while outgoing is in
        // use.
        const std::vector<db::Value>* status;
        std::vector<db::Value> patient;
    };
    std::vector<Outgoing> outgoing;
    {
        db::Statement patientOf(pelko, QStringLiteral("SELECT MB, Ime, Prezime, Spol, DatRodj, Ulica, Grad, Posta "
                                                      "FROM Popis WHERE ID = ?"));
        for (const auto& status : statuses) {
            bool anyTooth = false;
            for (int i = firstTooth; i <= lastTooth && !anyTooth; ++i)
                anyTooth = !status[size_t(i)].isNull();
            if (!anyTooth)
                continue;
            patientOf.reset();
            // A status whose patient ID has no row in Popis is skipped, as is one whose patient's
            // MBO fails validMbo.
            patientOf.bind(1, status[1]);
            if (!patientOf.step())
                continue;
            std::vector<db::Value> patient = patientOf.row();
            if (validMbo(patient[0]))
                outgoing.push_back({&status, std::move(patient)});
        }
        // No read stays open on Pelko.mdb: the counters write into it.
    }
    if (outgoing.empty())
        return 0;

    // The numbers of all the messages and of their queue rows, each in one raise
    // of the counter row.
    const int count = int(outgoing.size());
    // Message k uses firstNumber + k and queue row firstQueueId + k: with three messages and a
    // first number of 40, they get 40, 41 and 42.
    const qint64 firstNumber = core::reserveKindCounterValues(core::DentalStatusCounter, count);
    const qint64 firstQueueId = core::reserveCounterValues(count);

    const core::PracticeData& practice = core::state().practiceData;
    db::Database kovra(core::kovraDatabaseName);
    // Every row of every message, the queue rows last, in one transaction: the
    // companion sees the messages whole or not at all.
    db::Transaction tx(kovra);
    for (size_t k = 0; k < outgoing.size(); ++k) {
        const std::vector<db::Value>& status = *outgoing[k].status;
        const std::vector<db::Value>& patient = outgoing[k].patient;
        const QDateTime now = pclock::now();
        // The identifier joins the doctor code, the time to the second, a number from prandom, and
        // the message's counter text.
        const QString identifier = practice.doctorCode() + now.toString(QStringLiteral("yyyyMMddHHmmss")) +
                                   QString::number(int(10 + 89 * prandom::next())) +
                                   core::kindCounterDecText(firstNumber + qint64(k));
        core::insertByPosition(
            kovra, QStringLiteral("KomunikacijskaPorukaData"), {{1, identifier}, {2, QStringLiteral("7")}, {5, now}},
            {{QStringLiteral("OS_TipIdentifikacije"), QStringLiteral("MBOsiguraneOsobe")},
             {QStringLiteral("OS_IdentifikacijskiBroj"), patient[0]},
             {QStringLiteral("OS_Ime"), patient[1]},
             {QStringLiteral("OS_Prezime"), patient[2]},
             {QStringLiteral("OS_Spol"), patient[3].toString() == QLatin1String("M") ? QStringLiteral("Musko")
                                                                                     : QStringLiteral("Zensko")},
             {QStringLiteral("OS_DatumRodenja"), patient[4]},
             {QStringLiteral("OS_AdresaUlica"), patient[5]},
             {QStringLiteral("OS_AdresaKucniBroj"), QStringLiteral("1")},
             {QStringLiteral("OS_AdresaGrad"), patient[6]},
             {QStringLiteral("OS_AdresaPostanskiBroj"), patient[7]}});
        // The data row's id links the message header and the procedure to this message's data.
        const qint64 dataId = kovra.lastInsertRowId();
        core::insertByPosition(kovra, QStringLiteral("KomunikacijskaPoruka"),
                               {{1, dataId},
                                {2, QStringLiteral("1050000")},
                                {3, practice.doctorCode()},
                                {4, practice.practiceCode()},
                                {5, practice.doctorFirstName()},
                                {6, practice.doctorSurname()}});
        // The header's id is the one the recipient row and the queue row point to.
        const qint64 messageId = kovra.lastInsertRowId();
        core::insertByPosition(kovra, QStringLiteral("KomunikacijskaPorukaPostupci"),
                               {{1, dataId},
                                {2, QStringLiteral("2.16.840.1.113883.2.7.8.1")},
                                {3, QStringLiteral("DM002")},
                                {4, QStringLiteral("EVN")},
                                {5, false},
                                {7, 1},
                                {8, now}});
        // Each tooth entity row below points to this procedure.
        const qint64 procedureId = kovra.lastInsertRowId();
        for (int i = firstTooth; i <= lastTooth; ++i) {
            const db::Value& letter = status[size_t(i)];
            if (letter.isNull())
                continue;
            // The tooth number is the last two characters of the column name; a null column means
            // no entry for that tooth.
            const QString tooth = names[i].right(2);
            core::insertByPosition(kovra, QStringLiteral("KomunikacijskaPorukaPostupciEntiteti"),
                                   {{1, procedureId}, {2, QStringLiteral("5")}},
                                   {{QStringLiteral("StatusLista"), QStringLiteral("2.16.840.1.113883.2.7.36.5")},
                                    {QStringLiteral("StatusVrijednost"), toothLetterCode(letter.toString())},
                                    {QStringLiteral("PodvrstaLista"), QStringLiteral("2.16.840.1.113883.2.7.10.10.27")},
                                    {QStringLiteral("PodvrstvaVrijednost"), tooth},
                                    {QStringLiteral("VrijednostEntiteta"), db::Value()},
                                    {QStringLiteral("Komentar"), tooth + QLatin1Char(' ') + letter.toString()}});
        }
        core::insertByPosition(kovra, QStringLiteral("KomunikacijskaPorukaPrimatelji"),
                               {{1, messageId}, {2, QStringLiteral("2.16.840.1.113883.2.7.7")}, {3, QStringLiteral("CEZIH")}});
        // The queue row is written last for each message.
        core::addQueueRow(kovra, QStringLiteral("KomunikacijskaPoruka"), messageId, firstQueueId + qint64(k));
    }
    tx.commit();

    // The statuses are stamped as taken together, once their messages are queued.
    db::Transaction stamps(pelko);
    db::Statement stamp(pelko, QStringLiteral("UPDATE StatusHZZO SET Komunikacijska = ? WHERE ID = ?"));
    for (const Outgoing& o : outgoing) {
        stamp.reset();
        // Each status gets its own current time.
        stamp.bind(1, pclock::now());
        stamp.bind(2, (*o.status)[0]);
        stamp.step();
    }
    stamp.reset();
    stamps.commit();
    // Returns how many messages were queued; it returns 0 when no status qualified.
    return count;
}

}  // namespace chart
