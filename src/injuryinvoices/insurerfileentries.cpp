/*
 * Turns typed answers into the list of entries and then into invoice numbers. EntryList::add
 * places a single number, or each number of an expanded range, at the running position next_.
 * invoiceNumbers later reads the entries back as numbers, dropping repeats and values outside the
 * int range.
 */
#include "injuryinvoices/insurerfileentries.h"

#include "platform/text/oldtext.h"

#include <QSet>
#include <cmath>

namespace injuryinvoices {

QString EntryList::add(const QString& answer)
{
    const qsizetype dash = answer.indexOf(QLatin1Char('-'));
    // The entry passed over after a range.
    auto gap = [this] {
        while (entries_.size() < next_ - 1) entries_ << QString();
    };
    if (dash < 0) {
        gap();
        entries_ << answer;
        next_ += 1;
        return {};
    }
    const double first = std::trunc(oldtext::val(answer.left(dash)));
    // Only up to five characters after the dash are read. For "115-156", first is 115 and last is
    // 156.
    const double last = std::trunc(oldtext::val(answer.mid(dash + 1, 5)));
    if (first > largestBound || last > largestBound)
        return QStringLiteral("Broj računa u intervalu može biti najviše %1!").arg(largestBound);
    // With next_ at 1, the range "1-900" gives 1 + 899 = 900, which is still accepted and fills
    // the whole list.
    if (last >= first && next_ + (last - first) > capacity)
        return QStringLiteral("Interval je prevelik: popis može imati najviše %1 brojeva računa!").arg(capacity);
    gap();
    // A reversed range takes one position, like a single number.
    if (last < first) {
        entries_ << answer;
        next_ += 1;
        return {};
    }
    for (double k = first; k <= last; ++k) entries_ << QString::number(qint64(k));
    // This moves one past the range's own entries and then one further, which leaves the empty gap
    // entry.
    next_ += int(last - first) + 2;
    return {};
}

std::vector<int> invoiceNumbers(const QStringList& entries, std::vector<int>* repeated)
{
    std::vector<int> out;
    QSet<int> seen, told;
    for (const QString& e : entries) {
        const double v = std::trunc(oldtext::val(e));
        // Entries that do not read as a positive number within int range are skipped, not
        // reported.
        if (v <= 0 || v > 2147483647.0) continue;
        const int n = int(v);
        if (seen.contains(n)) {
            // told makes sure a number named three times is reported only once.
            if (repeated && !told.contains(n)) repeated->push_back(n);
            told.insert(n);
            continue;
        }
        seen.insert(n);
        out.push_back(n);
    }
    return out;
}

}  // namespace injuryinvoices
