/*
 * Checks, before a file for the insurer is written, that the practice codes it carries are filled
 * in and that the typed serial fits the file name. Each pure function (missingInsurerCodes,
 * fileSerial) has a wrapper that shows a warning and gives the caller a yes/no or an optional
 * result; on failure the caller writes no file.
 */
#include "core/checks/insurerfiles.h"

#include "core/state/practicedata.h"
#include "core/state/sharedstate.h"
#include "platform/ui/dialogs.h"

namespace core {

QString missingInsurerCodes(const PracticeData& practice, unsigned needed)
{
    struct Code {
        InsurerCode flag;
        int slot;
        const char* sentence;
    };
    // The sentences appear in this table's order; needed is a bit mask, so 5 asks for the practice
    // code and the doctor's code.
    static const Code codes[] = {
        {PracticeCodeNeeded, PracticeData::PracticeCode, "Nije upisana šifra ordinacije (šifra ustanove)."},
        {OfficeCodeNeeded, PracticeData::OfficeCode, "Nije upisana šifra područnog ureda HZZO-a."},
        {DoctorCodeNeeded, PracticeData::DoctorCode, "Nije upisana šifra liječnika."},
    };
    QStringList missing;
    for (const Code& c : codes)
        if ((needed & c.flag) && practice.text(c.slot).trimmed().isEmpty())
            missing << QString::fromUtf8(c.sentence);
    if (missing.isEmpty())
        return {};
    // One missing code gets the singular "Upišite je", two or three get "Upišite ih", followed in
    // both cases by the line saying the file was not made.
    return missing.join(u'\n') +
           (missing.size() == 1 ? QStringLiteral("\nUpišite je u Servis-Opći podaci ordinacije (opcipodaci).")
                                : QStringLiteral("\nUpišite ih u Servis-Opći podaci ordinacije (opcipodaci).")) +
           QStringLiteral("\nFajl za HZZO nije napravljen.");
}

bool insurerCodesPresent(unsigned needed)
{
    const QString missing = missingInsurerCodes(state().practiceData, needed);
    if (missing.isEmpty())
        return true;
    ui::msg(missing, {}, ui::Icon::Warning);
    return false;
}

std::optional<QString> fileSerial(const QString& typed, int digits)
{
    const QString t = typed.trimmed();
    // More than nine characters are refused before toLongLong, so the parsed value always fits in
    // qint64.
    if (t.isEmpty() || t.size() > 9)
        return std::nullopt;
    for (QChar c : t)
        if (c < u'0' || c > u'9')
            return std::nullopt;
    const qint64 n = t.toLongLong();
    // largest is 10^digits: with 4 digits it is 10000, so 1 to 9999 are accepted.
    qint64 largest = 1;
    for (int i = 0; i < digits; ++i)
        largest *= 10;
    if (n < 1 || n >= largest)
        return std::nullopt;
    // Leading zeros typed by the user are dropped and then restored to the width: "0042" and "42"
    // both give "0042", and "7" gives "0007".
    return QString::number(n).rightJustified(digits, u'0');
}

std::optional<QString> acceptedFileSerial(const QString& typed, int digits)
{
    std::optional<QString> serial = fileSerial(typed, digits);
    if (!serial)
        ui::msg(QStringLiteral("Redni broj fajla \"%1\" nije ispravan: mora biti cijeli broj od 1 do %2. "
                               "Fajl nije napravljen.")
                    .arg(typed, QString(digits, u'9')),
                {}, ui::Icon::Warning);
    return serial;
}

}  // namespace core
