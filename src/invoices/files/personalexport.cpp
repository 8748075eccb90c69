/*
 * Builds the personal export's list of invoice numbers one answer at a time: askInvoiceNumbers
 * asks, entriesOfAnswer turns each answer into entries, expanding a range and checking it against
 * the bound and the list limit, and any refusal is shown before the asking goes on.
 */
#include "invoices/files/personalexport.h"

#include "platform/text/oldtext.h"
#include "platform/ui/dialogs.h"

namespace invoices::files {

namespace {
// The list may not go past this many entries, counting the empty entry that closes each range.
constexpr int largestEntries = 900;
constexpr int askedEntries = 200;
constexpr double largestNumber = 32767;
}  // namespace

QString invoiceNumberPrompt()
{
    return QStringLiteral("Upišite slijedeći broj računa\r\rZa intervale koristite - (crticu) (Npr. 115-156)\r"
                          "Protetski i skupni računi unutar intervala će biti ignorirani.");
}

AnswerEntries entriesOfAnswer(const QString& answer, int asked)
{
    const qsizetype dash = answer.indexOf(u'-');
    if (dash < 0)
        return {{answer}, {}};
    const double lower = oldtext::val(answer.left(dash));
    // Only the five characters after the dash are read as the upper bound.
    const double upper = oldtext::val(answer.mid(dash + 1, 5));
    // A reversed range such as 156-115 is kept as the answer text itself.
    if (lower > upper)
        return {{answer}, {}};
    if (lower < -largestNumber || upper > largestNumber)
        return {{},
                QStringLiteral("Interval %1 nije prihvaćen: broj računa ne može biti veći od 32767.").arg(answer)};
    // Example: 115-156 gives 42 numbers; with 10 asked, 10 + 42 + 1 = 53 stays within 900.
    const qint64 count = qint64(upper) - qint64(lower) + 1;
    if (asked + count + 1 > largestEntries)
        return {{},
                QStringLiteral("Interval %1 nije prihvaćen: popis može imati najviše %2 računa, a već ih ima %3.")
                    .arg(answer)
                    .arg(largestEntries)
                    .arg(asked)};
    AnswerEntries r;
    for (qint64 n = qint64(lower); n <= qint64(upper); ++n)
        r.entries << QString::number(n);
    // The empty entry closes the range's numbers.
    r.entries << QString();
    return r;
}

QStringList askInvoiceNumbers()
{
    QStringList entries;
    // The count is checked only between answers, so one range can carry the list past 200, up to
    // 900.
    while (entries.size() < askedEntries) {
        const QString answer = ui::inputBox(invoiceNumberPrompt(), QStringLiteral("Broj računa"));
        if (answer.isEmpty())
            break;
        const AnswerEntries e = entriesOfAnswer(answer, int(entries.size()));
        if (!e.refusal.isEmpty())
            ui::msg(e.refusal);
        entries << e.entries;
    }
    return entries;
}

}  // namespace invoices::files
