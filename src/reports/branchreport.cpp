/*
 * Builds and prints the monthly page of one catalogue group's points and amounts by insurer branch
 * office and by insurance category. countBranchMonth reads the month's non-private visits joined
 * to their register rows, sums the catalogue points of each visit's procedure pairs, and files
 * them under the patient's office and category, collecting lines for patients lacking either.
 * printBranchReport asks for the month, counts, reads office names from Lista.mdb, then prints
 * through BranchPage, which starts each page with the layout document and its header values. The
 * office table comes first and the category table follows on the page of the office totals. The
 * lines of the patients without an office or a category are written to Temp.rtx after the document
 * ends.
 */
#include "reports/branchreport.h"

#include "core/print/engine.h"
#include "core/print/handover.h"
#include "core/print/selection.h"
#include "core/state/practicedata.h"
#include "core/state/sharedstate.h"
#include "core/viewers/tempreport.h"
#include "platform/db/database.h"
#include "platform/format.h"
#include "platform/print/printerhub.h"
#include "platform/text/oldtext.h"

#include <QHash>
#include <cmath>

namespace reports {

namespace {

// The office row of visits whose patient has no office code; it prints only when those visits
// carry points.
const QString unknownOffice = QStringLiteral("Nepoznato");
// A stored category "J" and the patients without a category form two separate rows with this same
// key.
const QString noCategory = QStringLiteral("J");

// Where the two tables stand on the page: a line that would pass the last one
// continues on a further page.
constexpr double officeTop = 34, officeLast = 114, officeTotals = 118.5;
// Rows step 4 from the top; a row starts a further page once y has passed the last position, so 21
// office rows (34 to 114) and 14 category rows (202 to 254) fit on a page.
constexpr double categoryTop = 202, categoryLast = 254, categoryTotals = 258.5;
constexpr double lineStep = 4;

// The birth date shows as dd.MM.yyyy when it reads as a date, otherwise as stored; the surname
// comes before the first name.
QString visitLine(const db::Value& br, const Row& patient)
{
    const QDate birth = dateOf(patient[3]);
    const QString born = birth.isValid() ? fmt::formatDate(birth, u"dd.MM.yyyy") : textOf(patient[3]);
    return textOf(br) + QStringLiteral(".   ") + textOf(patient[1]) + u' ' + textOf(patient[2]) +
           u' ' + born;
}

void fillHeader(print::HandOver& h, const QString& typed, int index)
{
    using P = core::PracticeData;
    const P& practice = core::state().practiceData;
    // The typed MMGGGG becomes MM/GGGG from its first two and last four characters.
    h.printValues[0] = typed.left(2) + u'/' + typed.right(4);
    h.printValues[1] = practice.text(P::PracticeName) + u' ' + practice.text(P::PracticeCode);
    h.printValues[2] = practice[P::PointValue];
    h.printValues[3] = practice[P::ActivityName];
    h.printValues[4] = QString::fromLatin1(catalogueGroup(index).title);
    h.printDocumentName = QStringLiteral("IspKat");
    h.printOrientation = print::portrait;
}

// The page: its layout, then the tables drawn on it at 8 points.
class BranchPage {
public:
    BranchPage(const QString& typed, int index) : typed_(typed), index_(index) {}

    bool begin()
    {
        // The first call uses the page the document starts on; each later call begins a new page,
        // then lays the form and its header out again.
        if (started_) print::currentPrinter().newPage();
        started_ = true;
        fillHeader(print::handOver(), typed_, index_);
        const print::PrintStatus layout = print::printLayoutDocument();
        // On a failed layout the document is abandoned and the failure shown; the caller then
        // stops printing.
        if (!layout) {
            print::abandonDocumentAndReturn();
            print::showFailure(layout);
            return false;
        }
        print::Printer& p = print::currentPrinter();
        // The tables are drawn at 8 points, neither bold nor italic, whatever the layout left set.
        p.setFontSize(8);
        p.setFontBold(false);
        p.setFontItalic(false);
        return true;
    }

private:
    QString typed_;
    int index_;
    bool started_ = false;
};

void amountColumns(print::Printer& p, double amount, bool lineEnd = false)
{
    // The same amount goes in both amount columns, and the second can end the line.
    printRight(p, 134, fmt::amount(amount));
    printRight(p, 183, fmt::amount(amount), lineEnd);
}

}  // namespace

QString shownOfficeCode(const QString& key)
{
    // An empty key, or one with any non-digit, stays as it is.
    if (key.isEmpty()) return key;
    for (QChar c : key)
        if (!c.isDigit()) return key;
    // Digits are read as a number and shown with three digits, so "1" and "001" both give "001"
    // and meet the same office name.
    return fmt::number(oldtext::val(key), u"000");
}

// For example, 3 points at 1.005 give 301.4999… cents; the small margin does not lift it past
// 301.5, so the cut leaves 301, that is 3.01.
double pointsAmount(double points, double pointValue)
{
    // The cut to cents, with room for the binary representation of decimal values
    // (0.29 × 100 is 28.999999999999996).
    return std::floor(points * 100 * pointValue + 1e-7) / 100;
}

BranchMonth countBranchMonth(db::Database& pelko, int index, const QString& key)
{
    BranchMonth m;
    const CatalogueGroup& group = catalogueGroup(index);
    const std::vector<CatalogueCode> codes = readCatalogue(pelko, QString::fromLatin1(group.table));

    QHash<QString, size_t> officeOf, categoryOf;
    OfficeRow unknown{unknownOffice, 0};
    CategoryRow missing{noCategory, 0, 0};

    // Each visit with its patient's register row (by the visit's ID read as a
    // number), in the order of the visits' numbers.
    const auto cols = pelko.columns(QStringLiteral("Pelko"));
    // The group's code and quantity columns are taken by position in the visit table's column
    // list, 2 × groupPairs of them from firstColumn, and their names are quoted.
    QStringList fields{QStringLiteral("v.Br")};
    for (int c = group.firstColumn; c < group.firstColumn + 2 * groupPairs; ++c)
        fields << QStringLiteral("v.") + db::quoteName(cols.at(size_t(c)).name);
    // Private visits and visits without an ID are left out; the ID text is cast to a number to
    // meet the register's ID.
    db::Statement s = pelko.prepare(
        QStringLiteral("SELECT r.ID, r.Prezime, r.Ime, r.DatRodj, r.SifraIspostave, r.KatOsig, ") +
        fields.join(QStringLiteral(", ")) +
        QStringLiteral(" FROM Pelko v LEFT JOIN Popis r ON r.ID = CAST(v.ID AS INTEGER) WHERE coalesce(v.Privatni, 0) "
                       "= 0 AND v.ID IS NOT NULL AND v.ID <> '' AND ") +
        monthDaysCondition(QStringLiteral("v.Datum")) + QStringLiteral(" ORDER BY v.Br"));
    // The month's day texts are bound in the order monthDaysCondition placed them.
    s.bindAll(monthDayKeys(key));
    constexpr int firstField = 7;  // after the register's six columns and the visit's number
    while (s.step()) {
        const Row patient{s.column(0), s.column(1), s.column(2), s.column(3), s.column(4), s.column(5)};
        // No register row matched, so the visit counts in neither table nor list.
        if (patient[0].isNull()) continue;

        qint64 count = 0;
        double points = 0;
        for (int pair = 0; pair < groupPairs; ++pair) {
            const db::Value code = s.column(firstField + 2 * pair);
            // Only old-model codes found in the group's catalogue add anything.
            if (code.isNull() || !isOldModelCode(code.toString())) continue;
            const int k = findCatalogueCode(codes, code.toString());
            if (k < 0) continue;
            const double quantity = oldModelQuantity(s.column(firstField + 2 * pair + 1));
            // The count takes the quantity's whole part while the points use the full quantity,
            // rounded to cents per pair: 1.5 of a 10-point code counts 1 and adds 15 points.
            count += qint64(quantity);
            points += fmt::round2(codes[size_t(k)].points * quantity);
        }

        const QString office = textOf(patient[4]);
        if (office.isEmpty()) {
            // A visit whose patient has no office is listed and its points go to Nepoznato.
            m.missingOffice << visitLine(s.column(6), patient);
            unknown.points += points;
        } else {
            auto it = officeOf.find(office);
            if (it == officeOf.end()) {
                // The hash keeps each office's index in `offices`, so rows stay in the order they
                // first appear.
                it = officeOf.insert(office, m.offices.size());
                m.offices.push_back({office, 0});
            }
            m.offices[*it].points += points;
        }

        const QString category = textOf(patient[5]);
        CategoryRow* row = &missing;
        if (category.isEmpty()) {
            // A patient without a category is listed and also counted under the "J" row of the
            // missing ones.
            m.missingCategory << visitLine(s.column(6), patient);
        } else {
            auto it = categoryOf.find(category);
            if (it == categoryOf.end()) {
                it = categoryOf.insert(category, m.categories.size());
                m.categories.push_back({category, 0, 0});
            }
            row = &m.categories[*it];
        }
        row->count += count;
        row->points += points;
    }
    // The unknown-office and missing-category rows are always appended, after all visits.
    m.offices.push_back(unknown);
    m.categories.push_back(missing);

    // The exchange sort of the printed page: equal keys ("J" stored and "J" for
    // the missing ones) stay next to each other in the order it leaves them.
    auto& c = m.categories;
    for (size_t k = 0; k < c.size(); ++k)
        for (size_t i = 0; i < c.size(); ++i)
            if (c[k].key < c[i].key) std::swap(c[k], c[i]);
    return m;
}

QStringList missingListLines(const BranchMonth& m)
{
    QStringList lines;
    // Each part appears only when it has lines; three blank lines separate the office part from
    // the category part.
    if (!m.missingOffice.isEmpty()) {
        lines << QStringLiteral("Pregled pacijenata koji nemaju upisanu šifru ispostave") << QString();
        lines << m.missingOffice << QString() << QString() << QString();
    }
    if (!m.missingCategory.isEmpty()) {
        lines << QStringLiteral("Pregled pacijenata koji nemaju upisanu kategoriju osiguranja (program ih prikazuje "
                                "pod kategorijom J")
              << QString();
        lines << m.missingCategory << QString();
    }
    return lines;
}

void printBranchReport(int index)
{
    // The open visit must be saved first, and an empty answer to the month question ends the
    // report.
    if (!saveVisitFirst()) return;
    const std::optional<QString> typed = askLooseMonth(QStringLiteral(
        "Molim upišite mjesec i godinu za koji želite izvješće po ispostavama i kategorijama (u formatu MMGGGG)!"));
    if (!typed) return;
    const QString key = monthKey(*typed);

    BranchMonth m;
    {
        // Each database lives in its own scope, which ends before the next is opened and before
        // printing starts.
        db::Database pelko(QStringLiteral("Pelko.mdb"));
        m = countBranchMonth(pelko, index, key);
    }
    QHash<QString, QString> officeNames;
    {
        db::Database lista(QStringLiteral("Lista.mdb"));
        for (const Row& r : lista.rows(QStringLiteral("SELECT * FROM Ispostave")))
            if (!officeNames.contains(textOf(r[0]))) officeNames.insert(textOf(r[0]), textOf(r[1]));
    }
    const double pointValue = core::state().practiceData[core::PracticeData::PointValue].toDouble();

    BranchPage page(*typed, index);
    if (!page.begin()) return;
    print::Printer* p = &print::currentPrinter();

    // Branch offices.
    double pointsTotal = 0, amountTotal = 0;
    double y = officeTop;
    for (const OfficeRow& o : m.offices) {
        // Offices with no key or no positive points are skipped, so Nepoznato prints only when its
        // visits carry points.
        if (o.key.isEmpty() || o.points <= 0) continue;
        if (y > officeLast) {
            if (!page.begin()) return;
            // After a new page the printer is read again.
            p = &print::currentPrinter();
            y = officeTop;
        }
        const QString shown = shownOfficeCode(o.key);
        // Each row's amount is cut to cents and the total adds these cut amounts, so it can differ
        // from the cut of the total points.
        const double amount = pointsAmount(o.points, pointValue);
        p->setCurrentY(y);
        // The name is found by the shown three-digit code; an office with no name prints only its
        // code.
        if (officeNames.contains(shown)) printAt(*p, 20, officeNames.value(shown));
        printCentred(*p, 78, shown);
        printRight(*p, 110, fmt::amount(o.points));
        amountColumns(*p, amount, true);
        pointsTotal += o.points;
        amountTotal += amount;
        y += lineStep;
    }
    p->setCurrentY(officeTotals);
    printRight(*p, 110, fmt::amount(pointsTotal));
    amountColumns(*p, amountTotal, true);

    // Insurance categories, on the page that holds the office totals.
    qint64 countTotal = 0;
    y = categoryTop;
    for (const CategoryRow& c : m.categories) {
        // Categories whose whole-unit count is not positive are skipped, even when they carry
        // points.
        if (c.key.isEmpty() || c.count <= 0) continue;
        if (y > categoryLast) {
            if (!page.begin()) return;
            p = &print::currentPrinter();
            y = categoryTop;
        }
        p->setCurrentY(y);
        printCentred(*p, 33.5, c.key);
        printRight(*p, 74, fmt::number(double(c.count), u"0"));
        printRight(*p, 110, fmt::amount(c.points));
        amountColumns(*p, pointsAmount(c.points, pointValue), true);
        countTotal += c.count;
        y += lineStep;
    }
    p->setCurrentY(categoryTotals);
    // The count total is the categories' own; the points and amount totals repeat those of the
    // offices.
    printRight(*p, 74, fmt::number(double(countTotal), u"0"));
    printRight(*p, 110, fmt::amount(pointsTotal));
    amountColumns(*p, amountTotal, true);

    // The way back from a PDF printer that the layout chose.
    const print::PrintStatus status = print::endDocumentAndReturn();
    // A failed end is shown, but the list of patients without an office or a category is still
    // written.
    if (!status) print::showFailure(status);

    const QStringList lines = missingListLines(m);
    // Temp.rtx is written only when some visit lacked an office or a category, and handed to writ
    // only if the writing succeeded.
    if (!lines.isEmpty() && core::writeTempReport(QStringLiteral("Temp.rtx"), lines)) writ(QStringLiteral("Temp.rtx"));
}

}  // namespace reports
