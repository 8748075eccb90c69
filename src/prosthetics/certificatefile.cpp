/*
 * Builds, checks and writes the colon-separated certificate file. The refusal functions return
 * empty text when the input passes, and otherwise the message to show. certificateFileRecords
 * turns a CertificateFileInput into a head record of type 0, a type 1 record per aid, a type 3
 * record per tooth with scheme data and a closing type 2 record. writeCertificateFile stores them,
 * first moving an earlier file of the same name aside.
 */
#include "prosthetics/certificatefile.h"

#include "platform/format.h"
#include "platform/text/oldtext.h"
#include "platform/textfile.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

namespace prosthetics {

namespace {

// Each field ends with a colon and an empty one becomes one blank: {"1", "A", ""} gives "1:A: :".
QString field(const QString& s) { return (s.isEmpty() ? QStringLiteral(" ") : s) + u':'; }

QString record(const QStringList& fields)
{
    QString out;
    for (const QString& f : fields) out += field(f);
    return out;
}

// A colon would split a field and a line break would split a record; fieldRefusal rejects input
// holding either.
bool unsafe(const QString& s)
{
    return s.contains(u':') || s.contains(u'\n') || s.contains(u'\r');
}

QDate certificateDate(const QString& text) { return oldtext::parseDate(text.trimmed()); }

// A second or third diagnosis goes into the file only when it is more than two
// characters long without its blanks.
QString extraDiagnosis(const QString& dg) { return dg.trimmed().size() > 2 ? dg : QString(); }

}  // namespace

QString certificateFileName(const QString& practiceCode, const QString& number)
{
    // The extension is the four characters oldtext::mid takes from the certificate number at
    // position 10.
    return QStringLiteral("p_") + practiceCode + u'.' + oldtext::mid(number, 10, 4);
}

QString keptCertificateFileName(const QString& name, const QDateTime& now)
{
    return name.left(11) + fmt::fileStamp(now) + name.right(5);
}

QString sendRefusal(const CertificateFileInput& in, bool cancel, const QDate& today)
{
    const QDate date = certificateDate(in.dateText);
    if (!date.isValid()) return QStringLiteral("Neispravno upisan datum!");
    // Only a cancellation may carry a date other than today.
    if (!cancel && date != today) return QStringLiteral("Datum ne odgovara današnjem datumu!");
    if (in.mb.size() != 11 && in.mb.size() != 9)
        return QStringLiteral("Postupak se odbija jer nije ispravno upisan broj osigurane osobe ili MB!");
    if (in.dg1.size() <= 2) return QStringLiteral("Molim upišite prvu dg.!");
    for (int i = 0; i < aidLineCount; ++i)
        for (int j = i + 1; j < aidLineCount; ++j) {
            const QString a = in.lines[size_t(i)].code.trimmed();
            // Codes are compared trimmed, so " 93014" and "93014" on two lines count as a repeat.
            if (!a.isEmpty() && a == in.lines[size_t(j)].code.trimmed())
                return QStringLiteral("Ne smiju se ponavljati šifre pomagala (upišite × 2 i DG)!");
        }
    return {};
}

QString specialistRefusal(const CertificateFileInput& in)
{
    if (!in.specialist.isEmpty() && in.specialist.size() != 7) return QStringLiteral("Neispravna šifra specijalista!");
    return {};
}

QString fieldRefusal(const CertificateFileInput& in)
{
    const std::pair<const char*, const QString*> fields[] = {
        {"Broj potvrde", &in.number}, {"Datum", &in.dateText},       {"MB ili Br. osig. os.", &in.mb},
        {"Šifra specijalista", &in.specialist}, {"Dg. 1", &in.dg1}, {"Dg. 2", &in.dg2},
        {"Dg. 3", &in.dg3},           {"Šifra oslobađanja", &in.exemption},
        {"Šifra nositelja (Nositeljordinacijeizjava.txt)", &in.declarant}};
    QString where;
    // Only the first offending field is named: the header fields in this order, then the aid
    // lines, then the scheme cells. Cell 20, for example, is reported as tooth 14, status.
    for (const auto& [name, value] : fields)
        if (where.isEmpty() && unsafe(*value)) where = QString::fromUtf8(name);
    for (int i = 0; i < aidLineCount && where.isEmpty(); ++i) {
        const AidLine& l = in.lines[size_t(i)];
        if (unsafe(l.code) || unsafe(l.quantity) || unsafe(l.jaw))
            where = i == repairLine ? QStringLiteral("Popravak pom.") : QStringLiteral("Pomagalo %1").arg(i + 1);
    }
    for (int c = 0; c < schemeCellCount && where.isEmpty(); ++c)
        if (unsafe(in.cells[size_t(c)]))
            where = QStringLiteral("shema, zub %1, %2")
                        .arg(toothOfCell(c))
                        .arg(cellLength(c) == 7 ? QStringLiteral("potrebni rad") : QStringLiteral("status"));
    if (where.isEmpty()) return {};
    return QStringLiteral("Znak \":\" i prijelaz u novi red nisu dopušteni u podacima potvrde (") + where +
           QStringLiteral("). Molim ispravite podatak; potvrda nije zapisana.");
}

QStringList certificateFileRecords(const CertificateFileInput& in, bool cancel)
{
    QStringList out;
    // An 11-character MB is split into its first 3 and last 8 characters in fields 3 and 4; a
    // 9-character one goes whole into field 5.
    const bool insuredNumber = in.mb.size() == 11;
    const QString exemption = in.exemption.trimmed();
    QStringList head(28);
    head[0] = QStringLiteral("0");
    head[1] = in.number;
    head[2] = fmt::shortDate(certificateDate(in.dateText));
    head[3] = insuredNumber ? in.mb.left(3) : QString();
    head[4] = insuredNumber ? in.mb.right(8) : QString();
    head[5] = insuredNumber ? QString() : in.mb;
    head[6] = in.declarant;
    head[7] = in.practiceCode;
    head[8] = in.specialist;
    head[9] = in.dg1;
    // With no exemption code, field 10 carries P036 for a patient over 65 and P035 otherwise.
    head[10] = exemption.isEmpty() ? (in.over65 ? QStringLiteral("P036") : QStringLiteral("P035")) : QString();
    head[11] = exemption;
    head[12] = cancel ? QStringLiteral("S") : QString();
    head[17] = extraDiagnosis(in.dg2);
    head[18] = extraDiagnosis(in.dg3);
    out << record(head);

    int aids = 0;
    for (const AidLine& l : in.lines) {
        // Only codes longer than four characters are written, trimmed, with ".00" after the
        // quantity; aids counts these, the repair line included, for the closing record.
        if (l.code.size() <= 4) continue;
        out << record({QStringLiteral("1"), in.number, l.code.trimmed(), l.quantity + QStringLiteral(".00"), l.jaw});
        ++aids;
    }
    // Each tooth pairs its status cell with its work cell, both upper-cased and numbered by the
    // work cell. Upper teeth are cut to 3 and 6 characters, lower ones are not, and a tooth with
    // both cells empty is left out.
    auto tooth = [&](int statusCell, int workCell, bool upper) {
        QString status = in.cells[size_t(statusCell)].toUpper();
        QString work = in.cells[size_t(workCell)].toUpper();
        if (status.isEmpty() && work.isEmpty()) return;
        if (upper) {
            status = status.left(3);
            work = work.left(6);
        }
        out << record({QStringLiteral("3"), in.number, QString::number(toothOfCell(workCell)), status, work});
    };
    for (int k = 0; k < 16; ++k) tooth(16 + k, k, true);
    for (int k = 0; k < 16; ++k) tooth(32 + k, 48 + k, false);
    out << record({QStringLiteral("2"), in.number, QString::number(aids)});
    return out;
}

bool writeCertificateFile(const QString& folder, const QString& name, const QStringList& records,
                          const QDateTime& now, QString* error)
{
    QDir().mkpath(folder);
    const QString path = QDir(folder).filePath(name);
    QString kept;
    if (QFile::exists(path)) {
        // A kept file is never replaced: two in one second take "-2", "-3" ... before
        // the serial.
        const QString stamped = keptCertificateFileName(name, now);
        kept = QDir(folder).filePath(stamped);
        for (int k = 2; QFileInfo::exists(kept); ++k)
            kept = QDir(folder).filePath(stamped.chopped(5) + u'-' + QString::number(k) + stamped.right(5));
        // If the earlier file cannot be moved aside, nothing is written.
        if (!QFile::rename(path, kept)) {
            if (error)
                *error = QStringLiteral("Ranije zapisanu datoteku ") + name +
                         QStringLiteral(" nije moguće preimenovati. Potvrda nije zapisana.");
            return false;
        }
    }
    QString why;
    if (textfile::writeLines(path, records, textfile::Encoding::Win1250, &why)) return true;
    // On a failed write the earlier file is moved back to its name.
    if (!kept.isEmpty()) QFile::rename(kept, path);
    if (error)
        *error = QStringLiteral("Datoteku potvrde ") + name + QStringLiteral(" nije moguće zapisati (") + why +
                 QStringLiteral("). Potvrda nije poslana.");
    return false;
}

}  // namespace prosthetics
