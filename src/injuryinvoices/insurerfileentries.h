#pragma once
// The invoices named for one insurer file: the user types numbers and ranges
// ("115-156") one answer at a time; each number takes the next entry of a list of
// at most 900. The selection then takes the printed invoices of the business year
// in the typed order, each at most once.
#include <QString>
#include <QStringList>
#include <vector>

namespace injuryinvoices {

class EntryList {
public:
    static constexpr int capacity = 900;
    // Prompting stops once the next entry lies past this one.
    static constexpr int promptedEntries = 200;
    // The largest bound of a range.
    static constexpr int largestBound = 32766;

    // Takes one answer. A range fills one entry per number, its own entry first,
    // and the entry after it stays empty; a reversed range keeps the typed text,
    // whose leading number names one invoice. Returns the message that refuses an
    // answer (a range past the list's end or with a bound too large); nothing is
    // then taken.
    QString add(const QString& answer);
    bool wantsMore() const { return next_ <= promptedEntries; }
    // The entries filled so far, in list order (an empty text for an entry passed
    // over between a range and the next answer).
    const QStringList& entries() const { return entries_; }

private:
    QStringList entries_;
    int next_ = 1;
};

// The invoices' numbers (Broj) in typed order, each once; the numbers named more
// than once go into repeated, once each.
std::vector<int> invoiceNumbers(const QStringList& entries, std::vector<int>* repeated = nullptr);

}  // namespace injuryinvoices
