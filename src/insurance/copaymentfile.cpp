/*
 * Builds and writes the insurer's co-payment file. appendCoPaymentRecord turns a row read with
 * coPaymentFileColumns into one record: the practice's head fields, then the patient's number
 * spread over four fields by its length, then the row's own fields, each followed by ":".
 * coPaymentRecord wraps it without the line end. The file names come from the practice code and
 * the month or the last row's date. writeCoPaymentText puts the file into Arhiva/HZZO and keeps
 * any older file under a stamped name. The holder's code is read from a text file in the program
 * folder.
 */
#include "insurance/copaymentfile.h"

#include "platform/clock.h"
#include "platform/codec.h"
#include "platform/db/value.h"
#include "platform/format.h"
#include "platform/paths.h"
#include "platform/textfile.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

namespace insurance {

namespace {

// These are the row's positions in the order coPaymentFileColumns selects them, so the two must
// change together.
enum Column { Id, Datum, Mb, Convention, InsurerCode, Card, Paid, Supplementary, Procedure, Authorization };

QString textOf(const db::Value& v) { return v.isNull() ? QString() : v.toString(); }

bool breaksFields(QStringView s)
{
    // Any of these would shift the later fields or end the record early.
    return s.contains(u':') || s.contains(u'\r') || s.contains(u'\n');
}

}  // namespace

QString coPaymentFileColumns()
{
    return QStringLiteral("ID, Datum, MB, BrojKonvencije, SifraDZO, BrojIskDopOs, Iznos, DopOs, Postupak, Autorizacija");
}

QDate coPaymentRowDate(const std::vector<db::Value>& row) { return row[Datum].toDate(); }

QString appendCoPaymentRecord(QString& out, const CoPaymentFileHead& head, const std::vector<db::Value>& row,
                              CoPaymentFileKind kind)
{
    const QString id = textOf(row[Id]);
    const QDate day = coPaymentRowDate(row);
    // A row without a valid date returns before anything is appended, so out is unchanged.
    if (!day.isValid())
        return QStringLiteral("Sudjelovanje ID %1 nema ispravan datum (polje Datum). Ispravite ga u tablici "
                              "pa ponovite - fajl nije kreiran!")
            .arg(id);

    // Fields 5 to 8 carry the patient's number by its length.
    const QString mb = textOf(row[Mb]);
    const QString blank = QStringLiteral(" ");
    QStringView office = blank, insured = blank, jmbg = blank, mbo = blank;
    // Eleven characters split into office and insured: "12345678901" gives "123" and "45678901".
    // Thirteen go to the jmbg field and nine to the mbo field. Any other length leaves all four as
    // single blanks.
    if (mb.size() == 11) {
        office = QStringView(mb).left(3);
        insured = QStringView(mb).right(8);
    } else if (mb.size() == 13) {
        jmbg = mb;
    } else if (mb.size() == 9) {
        mbo = mb;
    }
    // The amount field is "15.00" when either Paid or Supplementary equals 15, and "10.00" for
    // every other value.
    const bool fifteen = row[Paid].toDouble() == 15 || row[Supplementary].toDouble() == 15;
    const QString convention = textOf(row[Convention]), insurerCode = textOf(row[InsurerCode]),
                  card = textOf(row[Card]), procedure = textOf(row[Procedure]);

    // Each field is written straight after the ones before it; a field that would
    // break the record takes the record back out and names itself.
    const qsizetype start = out.size();
    QString error;
    // After the first failure put does nothing more, so the message names the first bad field.
    auto put = [&](const char* caption, QStringView text) {
        if (!error.isEmpty()) return;
        if (breaksFields(text)) {
            error = QStringLiteral("Polje \"%1\" sudjelovanja ID %2 sadrži znak \":\" ili prijelom retka, koji bi "
                                   "pomaknuo podatke u fajlu za HZZO. Ispravite podatak pa ponovite - fajl nije "
                                   "kreiran!")
                        .arg(QString::fromUtf8(caption), id);
            return;
        }
        out += text;
        out += u':';
    };
    put("Šifra ustanove", head.practiceCode);
    // The name is cut to 45 characters before it is checked.
    put("Naziv ordinacije", QStringView(head.practiceName).left(45));
    put("Šifra liječnika", head.doctorCode);
    put("Datum", fmt::shortDate(day));
    put("MB", office);
    put("MB", insured);
    put("MB", jmbg);
    put("MB", mbo);
    put("Br. konvenc.", convention.isEmpty() ? blank : convention);
    put("Šifra DZO", insurerCode.isEmpty() ? blank : insurerCode);
    put("Br. isk. DO", card.isEmpty() ? blank : card);
    put("Iznos", fifteen ? QStringView(u"15.00") : QStringView(u"10.00"));
    put("Postupak", procedure.isEmpty() ? blank : procedure);
    // Only the month file carries the authorization, and one of seven or fewer characters is
    // written as a blank.
    if (kind == CoPaymentFileKind::Month) {
        const QString authorization = textOf(row[Authorization]);
        put("Autorizacija", authorization.size() > 7 ? authorization : blank);
    }
    if (!error.isEmpty()) {
        // The fields already appended for this row are taken back out.
        out.truncate(start);
        return error;
    }
    out += QStringLiteral("\r\n");
    return {};
}

CoPaymentRecord coPaymentRecord(const CoPaymentFileHead& head, const std::vector<db::Value>& row,
                                CoPaymentFileKind kind)
{
    CoPaymentRecord record;
    record.error = appendCoPaymentRecord(record.text, head, row, kind);
    // On failure nothing was appended, so the text stays empty.
    record.text.chop(2);  // the line end
    return record;
}

std::optional<PracticeHolder> practiceHolderFile()
{
    const auto lines = textfile::readLines(QDir::current().filePath(QStringLiteral("Nositeljordinacijeizjava.txt")),
                                           textfile::Encoding::Win1250);
    // A missing, unreadable or all-blank file gives nothing; a one-line file gives an empty code
    // through value(1).
    if (!lines || lines->join(QString()).trimmed().isEmpty()) return std::nullopt;
    return PracticeHolder{lines->value(0), lines->value(1)};
}

QString holderCode(const QString& doctorCode)
{
    const std::optional<PracticeHolder> holder = practiceHolderFile();
    // An empty holder code also falls back to the doctor's code.
    return holder && !holder->code.isEmpty() ? holder->code : doctorCode;
}

QString monthFileName(const QString& practiceCode, const QString& typedMonth)
{
    // Practice "12345" and month "03.2024" give "12345003.PS24": the literal "0", the month's
    // first two characters and the year's last two.
    return practiceCode + u'0' + typedMonth.left(2) + QStringLiteral(".PS") + typedMonth.right(2);
}

QString correctedFileName(const QString& practiceCode, const QDate& lastRowDate)
{
    // The corrected file is marked "1" and named by its last row's month and year.
    return practiceCode + u'1' + fmt::formatDate(lastRowDate, u"MM") + QStringLiteral(".PS") +
           fmt::formatDate(lastRowDate, u"yy");
}

QString insurerFileFolder() { return QDir::current().filePath(QStringLiteral("Arhiva/HZZO")); }

QString keptFileName(const QString& folder, const QString& name, const QDateTime& now)
{
    const QString stem = name.left(12) + fmt::fileStamp(now);
    const QString end = name.right(5);
    QString kept = stem + end;
    // The suffixes "-2", "-3" and so on are tried until the name is free in the folder.
    for (int k = 2; QFileInfo::exists(QDir(folder).filePath(kept)); ++k)
        kept = stem + u'-' + QString::number(k) + end;
    return kept;
}

bool writeCoPaymentFile(const QString& name, const QStringList& records, QString* error)
{
    QString text;
    // Every record, the last included, ends with CR LF.
    for (const QString& r : records) text += r + QStringLiteral("\r\n");
    return writeCoPaymentText(name, text, error);
}

bool writeCoPaymentText(const QString& name, const QString& text, QString* error)
{
    const QString folder = insurerFileFolder();
    auto fail = [&](const QString& why) {
        if (error) *error = why;
        return false;
    };
    if (!paths::ensureFolder(folder)) return fail(QStringLiteral("Mapa %1 se ne može stvoriti.").arg(folder));
    // The insurer's name always holds a whole file: the older one is kept under its
    // stamped name beside it, and the new one takes the name in one step.
    const QString path = QDir(folder).filePath(name);
    // A stamped name is made only when a file of that name already exists; otherwise kept is the
    // empty text.
    const QString kept = QFileInfo::exists(path) ? keptFileName(folder, name, pclock::now()) : QString();
    QString why;
    if (!textfile::writeInsurerFile(path, text, kept, &why))
        return fail(QStringLiteral("Fajl %1 se ne može zapisati u mapu %2: %3").arg(name, folder, why));
    return true;
}

}  // namespace insurance
