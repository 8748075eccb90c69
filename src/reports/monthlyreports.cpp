/*
 * Prints the monthly paper report of a month's insured visits and the day-by-day use of
 * prescriptions and referrals, and checks each visit before printing. CoPaymentsOfTen collects,
 * for a period, the patients and days with a co-payment of 10 so that visits without an exemption
 * or a supplementary card can be matched against them. printMonthlyPaperReport keeps a fixed
 * order: ask for screen or paper, ask for the month, save the open visit, read the visits and
 * co-payments, check every visit, open the layout, read the co-payments again, then print.
 * ScreenPrinter returns to the earlier printer on every way out.
 */
#include "reports/monthlyreports.h"

#include "core/print/engine.h"
#include "core/print/handover.h"
#include "core/print/selection.h"
#include "core/state/practicedata.h"
#include "core/state/sharedstate.h"
#include "platform/db/database.h"
#include "platform/format.h"
#include "platform/print/printerhub.h"
#include "platform/text/oldtext.h"
#include "platform/ui/dialogs.h"

#include <QRegularExpression>
#include <array>
#include <vector>

namespace reports {

namespace {

using namespace visitcol;

// The text of the column at position i of the row.
QString field(const Row& v, int i) { return textOf(v[size_t(i)]); }

// A valid exemption code is exactly two digits: "05" passes, while "5" or "5a" do not.
bool twoDigits(const QString& s) { return s.size() == 2 && s[0].isDigit() && s[1].isDigit(); }

// The first part of every visit message: the patient, the visit number and its day.
QString visitNamed(const Row& v)
{
    return field(v, firstName) + u' ' + field(v, surname) + QStringLiteral(" u posjeti broj ") + field(v, br) +
           QStringLiteral(" od ") + field(v, datum);
}


// The printer chosen for the screen view, and the way back to the one before at
// every end of the report.
class ScreenPrinter {
public:
    // The current printer's name is saved before switching, and the destructor restores it only
    // when choose ran, so any return from the report goes back to that printer.
    void choose()
    {
        saved_ = print::currentPrinterName();
        chosen_ = true;
        print::selectPrinterByName(QStringLiteral("Bullzip PDF Printer"));
    }
    ~ScreenPrinter()
    {
        if (chosen_) print::selectPrinterByName(saved_);
    }

private:
    QString saved_;
    bool chosen_ = false;
};

// ---- the monthly report on paper ----

constexpr double pageBreakBelow = 192;
// After a page break, printing resumes at this height.
constexpr double newPageTop = 3;
// The x position of each of the four code groups; each quantity prints 18 to the right of its
// code, for example 130 for the code at 112.
const double codeX[4] = {112, 135, 158, 181};
const double quantityX[4] = {130, 153, 176, 199};

// The visit columns the report and its check read.
const std::vector<int>& paperColumns()
{
    // Built once: the fixed visit columns, then twice slotCount columns starting at firstSlot.
    static const std::vector<int> columns = [] {
        std::vector<int> c{br, datum, patient, surname, firstName, birth, dg, rp, rpc, upSkz, exemption, supplementary};
        for (int k = firstSlot; k < firstSlot + 2 * slotCount; ++k) c.push_back(k);
        return c;
    }();
    return columns;
}

// One code within a visit's group, with the quantities of all its slots added together.
struct CodeRow {
    QString code;
    double quantity = 0;
};

// Prints the month's visits; false when a co-payment seen by the check is gone
// (the job is then dropped and the user told).
bool printMonthVisits(print::Printer& p, const std::vector<Row>& visits, const CoPaymentsOfTen& coPayments)
{
    // Once the printer passes 192, a new page starts at 3; this runs before each visit and after
    // each line of codes.
    auto pageCheck = [&p] {
        if (p.currentY() > pageBreakBelow) {
            p.newPage();
            p.setCurrentY(newPageTop);
        }
    };
    // The running number printed in the first column, 1 for the first visit.
    qint64 number = 0;
    for (const Row& v : visits) {
        ++number;
        pageCheck();
        printCentred(p, 7, QString::number(number));
        printCentred(p, 18, field(v, datum));
        printAt(p, 26, field(v, firstName) + u' ' + field(v, surname));
        printCentred(p, 77.5, field(v, birth));
        // The row's last value prints only when it is nine digits.
        const QString mbo = textOf(v.back());
        if (mbo.size() == 9 && oldtext::like(mbo, u"#########")) printCentred(p, 93, mbo);
        printCentred(p, 106, field(v, dg));

        // Set when an exemption or a card was printed; otherwise a co-payment of 10 must be found
        // for the patient on that day.
        bool shown = false;
        const QString exemptionCode = field(v, exemption);
        if (twoDigits(exemptionCode)) {
            printCentred(p, 210, exemptionCode);
            shown = true;
        }
        const QString card = field(v, supplementary);
        if (card.size() >= 6) {
            printCentred(p, 240, card);
            shown = true;
        }
        if (!shown) {
            // A co-payment deleted since the check stops the printing here; the document is
            // dropped before the message, and false keeps the caller from ending it.
            if (!coPayments.paid(field(v, patient), field(v, datum))) {
                print::abandonDocumentAndReturn();
                ui::msg(noCoPaymentMessage(v));
                return false;
            }
            printCentred(p, 224, QStringLiteral("10"));
        }
        // Prescriptions are Rp plus Rpc, and zero totals print nothing.
        const double prescriptions = numberOf(v[rp]) + numberOf(v[rpc]);
        if (prescriptions != 0) printCentred(p, 256, fmt::number(prescriptions, u"0"));
        const double referrals = numberOf(v[upSkz]);
        if (referrals != 0) printCentred(p, 270, fmt::number(referrals, u"0"));

        // Codes are placed in four groups by codeGroup, and a repeated code is merged into its
        // first row. For example, DM011 with quantity 0 and then DM011 with quantity 2 gives one
        // row, DM011 3, because a first quantity of 0 counts as 1.
        std::array<std::vector<CodeRow>, 4> groups;
        for (int k = firstSlot; k < firstSlot + slotCount; ++k) {
            const QString code = field(v, k);
            if (code.isEmpty() || !isDtpCode(code)) continue;
            auto& group = groups[size_t(codeGroup(code))];
            const double quantity = numberOf(v[size_t(k + quantityOffset)]);
            auto same = std::find_if(group.begin(), group.end(), [&](const CodeRow& r) { return r.code == code; });
            if (same != group.end())
                same->quantity += quantity;
            else
                group.push_back({code, quantity == 0 ? 1 : quantity});
        }
        // The visit takes as many lines as its largest group, and at least one even when it has no
        // codes.
        size_t lines = 1;
        for (const auto& g : groups) lines = std::max(lines, g.size());
        pageCheck();
        for (size_t row = 0; row < lines; ++row) {
            for (size_t g = 0; g < groups.size(); ++g)
                if (row < groups[g].size()) {
                    printAt(p, codeX[g], groups[g][row].code);
                    printAt(p, quantityX[g], fmt::text(groups[g][row].quantity));
                }
            // The empty print closes each line of codes before the page is checked again.
            p.print(QString(), true);
            pageCheck();
        }
        // A rule under each visit, from x 3 to 275 at the current height.
        p.line(3, p.currentY(), 275, p.currentY());
    }
    return true;
}

// ---- visits, prescriptions and referrals by day ----

struct DayUse {
    // One day's non-private visits, with the quantities summed across them.
    qint64 visits = 0;
    double prescriptions = 0, specialist = 0, hospital = 0;
};

}  // namespace

// The key set is cleared first, so an invalid start leaves it empty and every paid call returns
// false. The range is half-open: for March 2024 it reads from 2024-03-01 up to, but not including,
// 2024-04-01, and an invalid end reads to 9999-12-31.
void CoPaymentsOfTen::read(db::Database& pelko, const QDate& from, const QDate& until)
{
    keys_.clear();
    if (!from.isValid()) return;
    // Dates are stored as ISO text: the day is its first ten characters.
    const auto rows = pelko.rows(QStringLiteral("SELECT IDPac, substr(Datum, 1, 10) FROM SudjelovanjePacijenata WHERE "
                                                "Datum >= ? AND Datum < ? AND Iznos = 10"),
                                 {fmt::isoDate(from), until.isValid() ? fmt::isoDate(until) : QStringLiteral("9999-12-31")});
    for (const Row& r : rows) {
        // A row without a patient cannot be matched to a visit, so it is skipped.
        if (r[0].isNull()) continue;
        // Only a day written as a date the visits' days give can be met.
        const QString text = textOf(r[1]);
        const QDate day = QDate::fromString(text, Qt::ISODate);
        // The text must read back the same as written: "2024-03-05" is kept, while "2024-3-5" is
        // dropped because it reformats as "2024-03-05". The key is the patient's number together
        // with the Julian day.
        if (day.isValid() && fmt::isoDate(day) == text) keys_.insert({qint64(numberOf(r[0])), day.toJulianDay()});
    }
}

// The visit day is parsed as dd.MM.yy; a day that does not parse still goes into the cache, and
// paid returns false for it.
bool CoPaymentsOfTen::paid(const QString& patientId, const QString& visitDay) const
{
    // A month's visits name a few dozen days: each is read once.
    auto known = days_.constFind(visitDay);
    if (known == days_.constEnd()) known = days_.insert(visitDay, fmt::readDate(visitDay, u"dd.MM.yy"));
    return known->isValid() && keys_.contains({qint64(numberOf(patientId)), known->toJulianDay()});
}

QString noCoPaymentMessage(const Row& visit)
{
    return QStringLiteral("Pacijent ") + visitNamed(visit) +
           QStringLiteral(", nije oslobođen sudjelovanja, nije upisan broj dopunskog niti je evidentiran u plaćanju "
                          "sudjelovanja! Molim ispravite!");
}

// The diagnosis is checked first, missing and then malformed; after that, any one of a two-digit
// exemption, a long enough card, a co-payment, or a card the optional callback finds clears the
// visit. An empty callback is not called.
QString monthlyVisitFault(const Row& v, int minSupplementary, const CoPaymentsOfTen& coPayments,
                          const std::function<bool(const Row&)>& cardFromRegister)
{
    if (v[dg].isNull())
        return QStringLiteral("Pacijentu ") + visitNamed(v) + QStringLiteral(", nije upisana dg. Molim ispravite!");
    // A letter, two digits and an optional decimal digit: "K02.1" and "K02" pass, while "K2"
    // fails.
    static const QRegularExpression diagnosis(QStringLiteral("^[A-Z][0-9]{2}(\\.[0-9])?$"));
    if (!diagnosis.match(field(v, dg)).hasMatch())
        return QStringLiteral("Pacijentu ") + visitNamed(v) +
               QStringLiteral(" je upisana neispravna dg. Molim ispravite!");
    if (twoDigits(field(v, exemption))) return {};
    if (field(v, supplementary).size() >= minSupplementary) return {};
    if (coPayments.paid(field(v, patient), field(v, datum))) return {};
    if (cardFromRegister && cardFromRegister(v)) return {};
    return noCoPaymentMessage(v);
}

// The group is chosen by the third character: "DM123" gives '1' and group 1, and a code shorter
// than three characters gives group 3.
int codeGroup(const QString& code)
{
    switch (code.size() > 2 ? code[2].unicode() : 0) {
    case u'0':
        return 0;
    case u'1': case u'2':
        return 1;
    case u'3': case u'4':
        return 2;
    default:  // 5 and 6, and the codes of 7, 8 and 9 that have no group of their own
        return 3;
    }
}

void printMonthlyPaperReport()
{
    const QString output = ui::inputBox(
        QStringLiteral("Želite li:\r\n\r\n1  prikaz na monitoru\r\n2  ispis na pisaču\r\n\r\n\r\n(Napomena: za prikaz "
                       "na monitoru na računalu mora biti instaliran PDF pisač)\r\n\r\nOd 04/2013 ovo izvješće se više "
                       "ne nosi u HZZO, nego samo služi doktoru ili kontroloru za prikaz podataka (dakle, ne treba ga "
                       "printati).\r\nU HZZO se preko portala šalje samo Izvješće za portal!"),
        QStringLiteral("Prikaz na monitoru ili ispis na pisaču"), QStringLiteral("1"));
    // Any other answer, including an empty one, ends the report before anything is asked or
    // opened.
    if (output != QLatin1String("1") && output != QLatin1String("2")) return;
    // Declared before all the returns below, so the printer chosen for the screen is reset on each
    // of them.
    ScreenPrinter screen;
    if (output == QLatin1String("1")) screen.choose();

    const std::optional<QString> typed =
        askLooseMonth(QStringLiteral("Molim upišite mjesec i godinu za koji želite izvješće (u formatu MMGGGG)!"));
    if (!typed) return;
    const QString key = monthKey(*typed);
    if (!saveVisitFirst()) return;

    std::vector<Row> visits;
    CoPaymentsOfTen coPayments;
    {
        db::Database pelko(QStringLiteral("Pelko.mdb"));
        visits = monthInsuredVisits(pelko, key, paperColumns(), true);
        if (visits.empty()) {
            ui::msg(QStringLiteral("U izabranom mjesecu nema evidentiranih posjeta!"));
            return;
        }
        // The year is 2000 plus the last two typed digits, and the month is the first two:
        // "032024" gives 1 March 2024.
        const QDate first(2000 + int(oldtext::val(typed->right(2))), int(oldtext::val(typed->left(2))), 1);
        // The visits of the month look only at co-payments of its days.
        coPayments.read(pelko, first, first.addMonths(1));
    }
    // The first faulty visit stops the whole report before the layout is opened.
    for (const Row& v : visits) {
        const QString fault = monthlyVisitFault(v, 7, coPayments);
        if (!fault.isEmpty()) {
            ui::msg(fault);
            return;
        }
    }

    const core::PracticeData& practice = core::state().practiceData;
    print::HandOver& h = print::handOver();
    // The four header values are the practice, the doctor, the office, and the month as typed, for
    // example "03 / 2024".
    h.printValues[0] = practice.text(core::PracticeData::PracticeCode) + QStringLiteral("  ") +
                       practice.text(core::PracticeData::PracticeName);
    h.printValues[1] = practice.text(core::PracticeData::DoctorCode) + QStringLiteral("  ") +
                       practice.text(core::PracticeData::DoctorFirstName) + u' ' +
                       practice.text(core::PracticeData::DoctorSurname);
    h.printValues[2] = practice.text(core::PracticeData::OfficeCode) + QStringLiteral("  ") +
                       practice.text(core::PracticeData::OfficeName);
    h.printValues[3] = typed->left(2) + QStringLiteral(" / ") + typed->right(4);
    h.printDocumentName = QStringLiteral("MjIzvDentMed");
    h.printOrientation = print::landscape;
    const print::PrintStatus layout = print::printLayoutDocument();
    if (!layout) {
        print::abandonDocumentAndReturn();
        print::showFailure(layout);
        return;
    }
    // The co-payments are read again for the printing: one deleted since the check
    // drops the job.
    {
        db::Database pelko(QStringLiteral("Pelko.mdb"));
        const QDate first(2000 + int(oldtext::val(typed->right(2))), int(oldtext::val(typed->left(2))), 1);
        // The visits of the month look only at co-payments of its days.
        coPayments.read(pelko, first, first.addMonths(1));
    }
    // The visits start at height 44.5, below the layout's header, in 7-point non-bold type.
    print::Printer& p = print::currentPrinter();
    p.setFontSize(7);
    p.setFontBold(false);
    p.setCurrentY(44.5);
    if (!printMonthVisits(p, visits, coPayments)) return;
    const print::PrintStatus status = print::endDocumentAndReturn();
    if (!status) print::showFailure(status);
}

// Here the open visit is saved before the month is asked, the reverse of the paper report's order.
void printPrescriptionReferralUse()
{
    if (!saveVisitFirst()) return;
    const std::optional<QString> typed = askLooseMonth(
        QStringLiteral("Molim upišite mjesec i godinu za koji želite izvješće o potrošnji rp. i up. (u formatu MMGGGG)!"));
    if (!typed) return;
    const QString key = monthKey(*typed);

    // The month's visits that are not private, summed by day in one reading.
    QHash<QString, DayUse> days;
    {
        db::Database pelko(QStringLiteral("Pelko.mdb"));
        // The month's days are looked up in the index on the visit date.
        const db::Params monthDays = monthVisitDays(pelko, key);
        // One placeholder for each of the month's days, for example "?, ?, ?" for three days; with
        // no days the query is not run at all.
        QString marks = QStringLiteral("?");
        for (size_t i = 1; i < monthDays.size(); ++i) marks += QStringLiteral(", ?");
        const auto rows = monthDays.empty()
                              ? std::vector<Row>{}
                              : pelko.rows(QStringLiteral("SELECT Datum, Rp, Rpc, UpSKZ, UpBol FROM Pelko WHERE "
                                                          "coalesce(Privatni, 0) = 0 AND Datum IN (") +
                                               marks + u')',
                                           monthDays);
        for (const Row& r : rows) {
            // Each row counts one visit for its date; prescriptions are Rp plus Rpc, specialist
            // referrals are UpSKZ, and hospital referrals are UpBol.
            DayUse& d = days[textOf(r[0])];
            ++d.visits;
            d.prescriptions += numberOf(r[1]) + numberOf(r[2]);
            d.specialist += numberOf(r[3]);
            d.hospital += numberOf(r[4]);
        }
    }

    const core::PracticeData& practice = core::state().practiceData;
    print::HandOver& h = print::handOver();
    h.printValues[0] = key.left(2) + u'/' + typed->right(4);
    h.printValues[1] =
        practice.text(core::PracticeData::DoctorFirstName) + u' ' + practice.text(core::PracticeData::DoctorSurname);
    h.printDocumentName = QStringLiteral("DnevnaEvid");
    h.printOrientation = print::portrait;
    const print::PrintStatus layout = print::printLayoutDocument();
    if (!layout) {
        print::abandonDocumentAndReturn();
        print::showFailure(layout);
        return;
    }
    print::Printer& p = print::currentPrinter();
    p.setFontBold(false);
    p.setFontItalic(false);

    DayUse total;
    // The number of days comes from the typed month and its four-digit year, so every day of the
    // month gets a line.
    const int count = daysOfMonth(int(oldtext::val(typed->left(2))), int(oldtext::val(typed->right(4))));
    for (int day = 1; day <= count; ++day) {
        // The day is two digits, a dot, then the key; a day missing from the map gives an all-zero
        // DayUse and prints only its date.
        const QString dayText = QStringLiteral("%1.").arg(day, 2, 10, QChar(u'0')) + key;
        const DayUse d = days.value(dayText);
        // Day 1 prints at 65.8 and day 31 at 239.8, above the totals at 247.
        p.setCurrentY(65.8 + 5.8 * (day - 1));
        printAt(p, 15, dayText);
        // Only positive figures are printed and added to the totals.
        if (d.visits > 0) {
            total.visits += d.visits;
            printCentred(p, 54, QString::number(d.visits));
        }
        if (d.prescriptions > 0) {
            total.prescriptions += d.prescriptions;
            printCentred(p, 86, fmt::number(d.prescriptions, u"0"));
        }
        if (d.specialist > 0) {
            total.specialist += d.specialist;
            printCentred(p, 118, fmt::number(d.specialist, u"0"));
        }
        if (d.hospital > 0) {
            total.hospital += d.hospital;
            printCentred(p, 150, fmt::number(d.hospital, u"0"));
        }
        p.print(QString(), true);
    }
    // The totals print in bold, even when they are zero.
    p.setCurrentY(247);
    p.setFontBold(true);
    printCentred(p, 54, QString::number(total.visits));
    printCentred(p, 86, fmt::number(total.prescriptions, u"0"));
    printCentred(p, 118, fmt::number(total.specialist, u"0"));
    printCentred(p, 150, fmt::number(total.hospital, u"0"), true);
    // The way back from a PDF printer that the layout chose.
    const print::PrintStatus status = print::endDocumentAndReturn();
    if (!status) print::showFailure(status);
}

}  // namespace reports
