/*
 * Builds the printed prosthetic invoice from three stored rows: the invoice, its items and its
 * patient. ProstheticByNumberReads::print reads them into a PrintoutSource and PrintoutItems.
 * prostheticPrintValues turns the source into 52 print values, and prostheticItemLines turns the
 * items into ItemLines. drawProstheticCopy prints one copy: it fills the shared print hand-over,
 * has the layout engine draw the form, then draws the item lines on the same current printer. So
 * the values must be set before the form prints, and the lines come after it. The smaller helpers
 * turn database values into the texts the form shows: dates, due dates, quantities and amounts.
 */
#include "invoices/prostheticprintout.h"

#include "core/print/handover.h"
#include "core/state/practicedata.h"
#include "invoices/files/insurerformat.h"
#include "invoices/invoicecolumns.h"
#include "platform/db/database.h"
#include "platform/format.h"
#include "platform/print/printer.h"
#include "platform/print/printerhub.h"

#include <QRegularExpression>
#include <charconv>

namespace invoices {

namespace {

// Vertical positions, which the header gives in millimetres: where the first item line starts, the
// lowest position a line may start at, and where lines resume on a new page.
constexpr double firstLine = 134;
constexpr double pageBottom = 265;
constexpr double newPageTop = 20;

// Null reads as the empty text; yes below is false for Null and otherwise the value's boolean
// reading.
QString textOf(const db::Value& v) { return v.isNull() ? QString() : v.toString(); }
bool yes(const db::Value& v) { return !v.isNull() && v.toBool(); }

// The whole number at the start of a text, 0 with none (an element count "3" or "12").
qint64 leadingNumber(const QString& t)
{
    // Leading blanks are skipped and at most nine digits are taken, so the result always fits; "12
    // el." gives 12, and a text starting with anything else gives 0.
    static const QRegularExpression digits(QStringLiteral("\\A\\s*([0-9]{1,9})"));
    const QRegularExpressionMatch m = digits.match(t);
    return m.hasMatch() ? m.captured(1).toLongLong() : 0;
}

// Digits with at most one decimal point and a leading minus, as the item texts
// hold them; nothing else.
std::optional<double> plainDecimal(QStringView t)
{
    // The 24-character limit keeps the byte copy below inside its buffer; longer texts are left to
    // the other readers in itemNumber.
    if (t.isEmpty() || t.size() > 24)
        return std::nullopt;
    char text[24];
    int digits = 0, points = 0;
    for (qsizetype i = 0; i < t.size(); ++i) {
        // Only ASCII digits, points and a minus in first place get past this loop, so each
        // char16_t narrows to one byte without loss.
        const char16_t c = t[i].unicode();
        if (c >= u'0' && c <= u'9')
            ++digits;
        else if (c == u'.')
            ++points;
        else if (!(c == u'-' && i == 0))
            return std::nullopt;
        text[i] = char(c);
    }
    // Rejects "-", ".5", "-.5" and "5.", which the character check let through; the digit test
    // comes first, so t[1] is read only when the text has a digit.
    if (digits == 0 || points > 1 || t.back() == u'.' || t[t.front() == u'-' ? 1 : 0] == u'.')
        return std::nullopt;
    double d = 0;
    // from_chars reads the C form whatever the user's locale, and every byte must be consumed,
    // otherwise nothing is returned.
    const auto [end, error] = std::from_chars(text, text + t.size(), d);
    if (error != std::errc() || end != text + t.size())
        return std::nullopt;
    return d;
}

// A Null amount leaves the form's box empty; any other goes through fmt::amount.
QString onPaper(const db::Value& amount) { return amount.isNull() ? QString() : fmt::amount(amount.toDouble()); }

// Quantity × points × point value of a procedure or technician line; empty when
// either text holds no number.
QString lineAmount(int quantity, const db::Value& points, const db::Value& pointValue)
{
    // Example: quantity 2, points "0.76" and value "52.00" give 2 × 0.76 × 52 = 79.04, formatted
    // by itemLineAmount.
    const std::optional<double> a = itemNumber(points), b = itemNumber(pointValue);
    if (!a || !b)
        return {};
    return itemLineAmount(double(quantity) * *a * *b);
}

}  // namespace

QString eightDigitDate(const QString& typed)
{
    if (typed.isEmpty())
        return {};
    // Takes characters 0–1, 3–4 and the last two, with "20" put in front of the year: "15.03.17"
    // becomes "15" "03" "20" "17". The characters in between are skipped whatever they are.
    return typed.mid(0, 2) + typed.mid(3, 2) + QStringLiteral("20") + typed.right(2);
}

QString dueDateDigits(const QString& storedDate)
{
    const QDate d = fmt::typedDate(storedDate.trimmed());
    // The text is trimmed first, and an invalid date gives an empty box instead of a due date.
    return d.isValid() ? fmt::formatDate(d.addDays(45), u"ddMMyyyy") : QString();
}

QString exemptionMark(bool exempt) { return exempt ? QStringLiteral(" ×") : QStringLiteral("×"); }

QString itemLineAmount(double v) { return files::insurerAmount(v); }

QString printedQuantity(qint64 n) { return QStringLiteral(" %1 ").arg(n); }

std::optional<double> itemNumber(const db::Value& v)
{
    // Null gives nothing; otherwise three readers are tried in order, each only when the one
    // before it failed.
    if (v.isNull())
        return std::nullopt;
    const QString t = v.toString().trimmed();
    // The usual forms ("52.00", "-1.5", "3") read directly; both ways give the
    // nearest double, so the number is the same.
    if (const std::optional<double> plain = plainDecimal(t))
        return plain;
    bool ok = false;
    const double d = t.toDouble(&ok);  // the texts hold a decimal point
    if (ok)
        return d;
    // The last try, for texts the two readers above refuse; its result, possibly nothing, is
    // returned as it is.
    return fmt::parseNumber(t);
}

PrintoutItem printoutItem(const std::vector<db::Value>& row)
{
    // Positions past the row's end read as Null, so a short row gives empty texts and a quantity
    // of 0 instead of reading out of range.
    const auto at = [&row](int i) { return size_t(i) < row.size() ? row[size_t(i)] : db::Value(); };
    PrintoutItem it;
    it.code = textOf(at(pitem::Sifra)).trimmed();
    it.quantity = at(pitem::Kol).isNull() ? 0 : int(at(pitem::Kol).toInt());
    it.kind = textOf(at(pitem::VrstaDr));
    it.lineCode = textOf(at(pitem::SifraDr));
    it.pointValue = at(pitem::FaktorDr);
    it.points = at(pitem::CijenaPolje6);
    it.name = textOf(at(pitem::CijenaPolje4));
    it.techKind = textOf(at(pitem::VrstaTehn));
    it.techCode = textOf(at(pitem::SifraTehn));
    it.techPointValue = at(pitem::FaktorTehn);
    it.techPoints = at(pitem::CijenaPolje10);
    it.techName = textOf(at(pitem::CijenaPolje11));
    it.elements = at(pitem::BrElem);
    return it;
}

std::vector<ItemLine> prostheticItemLines(const std::vector<PrintoutItem>& items, const QString& date)
{
    std::vector<ItemLine> lines;
    for (const PrintoutItem& it : items) {
        // Only the printed code changes: DM713 and DM714 print as DM613 and DM614. The repair-line
        // test below checks the item's code field, not this one.
        QString shownCode = it.lineCode;
        if (shownCode == QLatin1String("DM713"))
            shownCode = QStringLiteral("DM613");
        else if (shownCode == QLatin1String("DM714"))
            shownCode = QStringLiteral("DM614");
        // Every item gives a procedure line and a technician line, both with the item's quantity;
        // an amount is empty when its points or value hold no number.
        lines.push_back({date, shownCode + QStringLiteral("  ") + it.name, printedQuantity(it.quantity), it.kind,
                         textOf(it.points), textOf(it.pointValue), lineAmount(it.quantity, it.points, it.pointValue)});
        lines.push_back({date, it.techCode + QStringLiteral("  ") + it.techName, printedQuantity(it.quantity),
                         it.techKind, textOf(it.techPoints), textOf(it.techPointValue),
                         lineAmount(it.quantity, it.techPoints, it.techPointValue)});
        // The element count is the leading number of the text; Null or a non-numeric text gives 0.
        const qint64 elements = it.elements.isNull() ? 0 : leadingNumber(it.elements.toString());
        // Three or more elements add one line for the elements beyond two: 5 elements give
        // quantity 3 and 3 × 39.52 = 118.56, where 39.52 is the printed 0.76 × 52.00.
        if (it.techCode == QLatin1String("DL021") && elements >= 3)
            lines.push_back({date, QStringLiteral("DL022  Lab. repar. zubne proteze - dodatni element"),
                             printedQuantity(elements - 2), it.techKind, QStringLiteral("0.76"), QStringLiteral("52.00"),
                             itemLineAmount(double(elements - 2) * 39.52)});
        // The repair line is fixed: quantity 1, and 1.53 × 52.00 = 79.56.
        if (it.code == QLatin1String("DM713") || it.code == QLatin1String("DM714"))
            lines.push_back({date, QStringLiteral("DL020  Lab. reparatura loma zubne proteze"), QStringLiteral(" 1"),
                             it.techKind, QStringLiteral("1.53"), QStringLiteral("52.00"), QStringLiteral("79.56")});
    }
    return lines;
}

void drawProstheticItemLines(print::Printer& p, const std::vector<ItemLine>& lines)
{
    p.setFontSize(10);
    p.setFontBold(false);
    p.setFontItalic(false);
    // Each text is placed at an absolute position before printing, so no line depends on where the
    // printer stood after the text before it.
    const auto at = [&p](double x, double y, const QString& t) {
        p.setCurrentX(x);
        p.setCurrentY(y);
        p.print(t, false);
    };
    // Right-aligns: the text starts its own width to the left of x, so numbers of different
    // lengths end at the same column.
    const auto endingAt = [&p, &at](double x, double y, const QString& t) { at(x - p.textWidth(t), y, t); };
    double y = firstLine;
    for (const ItemLine& l : lines) {
        // The test comes before drawing, so a line may start exactly at 265; the line that would
        // start lower opens the new page at 20.
        if (y > pageBottom) {
            p.newPage();
            y = newPageTop;
        }
        at(8, y, l.date);
        at(25, y, l.codeAndName);
        at(114, y, l.quantity);
        at(133.5, y, l.kind);
        endingAt(157.5, y, l.points);
        endingAt(172, y, l.pointValue);
        endingAt(191, y, l.amount);
        // Lines are spaced by the printer's text height for the font set above.
        y += p.textHeight();
    }
    // Leaves the printer's position at the left edge, just under the last line.
    p.setCurrentX(0);
    p.setCurrentY(y);
}

QStringList prostheticPrintValues(const PrintoutSource& s, const QString& layout, const core::PracticeData& practice)
{
    // All 52 values start empty; slots 24, 27, 29–31, 34 and 47–50 are never set, so they print
    // empty.
    QStringList v(52);
    // A Null practice slot gives the empty text instead of whatever text() would return for it.
    const auto pd = [&practice](int slot) { return practice[slot].isNull() ? QString() : practice.text(slot); };
    v[0] = s.basicNumber;
    v[1] = pd(0);
    v[2] = pd(13);
    v[3] = pd(7);
    v[4] = pd(1);
    v[5] = pd(2);
    v[6] = pd(3);
    // The basic number goes on the basic layout and the supplementary number on any other layout,
    // each behind a fixed prefix.
    v[7] = QStringLiteral("00   ") + (layout == basicLayout ? s.basicNumber : s.supplementaryNumber);
    v[8] = s.firstName + u' ' + s.surname;
    v[9] = s.address;
    v[10] = pd(9);
    v[11] = eightDigitDate(s.datum);
    v[12] = pd(6);
    v[13] = eightDigitDate(s.datumOd);
    v[14] = eightDigitDate(s.datumDo);
    v[15] = s.jmbg;
    v[16] = s.kat;
    v[17] = s.isp;
    v[18] = pd(27);
    // The insured number is split into its first three and last eight characters: "12345678901"
    // gives "123" and "45678901". A shorter text gives overlapping parts.
    v[19] = s.insuredNumber.left(3);
    v[20] = s.insuredNumber.right(8);
    v[21] = s.mbo;
    v[22] = s.conventionNumber;
    v[23] = s.conventionCountry;
    v[25] = s.dg;
    v[26] = s.supplementaryCard;
    v[28] = s.certificate;
    v[32] = exemptionMark(s.exempt);
    v[33] = s.exemptionCode;
    v[35] = v[11];
    v[36] = dueDateDigits(s.storedDate);
    v[37] = v[8];
    v[38] = pd(28) + u' ' + pd(29);
    v[39] = pd(25) + u' ' + pd(26);
    v[40] = onPaper(s.total);
    v[41] = onPaper(s.participation);
    v[42] = onPaper(s.supplementaryAmount);
    v[43] = onPaper(s.capitation);
    v[44] = onPaper(s.basic);
    v[45] = s.supplementaryNumber;
    v[46] = pd(24);
    v[51] = s.createdTime;
    return v;
}

print::PrintStatus drawProstheticCopy(const QStringList& values, const QString& layout,
                                      const std::vector<ItemLine>& lines)
{
    print::HandOver& h = print::handOver();
    // Slots past the list are set to empty text and values past the hand-over's size are dropped,
    // so no value from an earlier print can remain.
    for (size_t i = 0; i < h.printValues.size(); ++i)
        h.printValues[i] = db::Value(i < size_t(values.size()) ? values[qsizetype(i)] : QString());
    h.printDocumentName = layout;
    h.printOrientation = 1;
    // The lines are drawn only after the form succeeded; a failure is passed back untouched for
    // the caller to show.
    const print::PrintStatus form = print::printLayoutDocument();
    if (!form)
        return form;
    drawProstheticItemLines(print::currentPrinter(), lines);
    return {};
}

namespace {

// The columns of an item that its printout reads (printoutItem).
constexpr std::initializer_list<int> itemColumns = {
    pitem::Sifra,     pitem::Kol,       pitem::VrstaDr,    pitem::SifraDr,       pitem::FaktorDr,
    pitem::CijenaPolje6, pitem::CijenaPolje4, pitem::VrstaTehn, pitem::SifraTehn, pitem::FaktorTehn,
    pitem::CijenaPolje10, pitem::CijenaPolje11, pitem::BrElem};

// A row of the statement with only the given columns read, the others left empty:
// a printout reads a few of a wide table's columns.
std::vector<db::Value> columnsOf(const db::Statement& st, std::initializer_list<int> columns)
{
    // The row is as wide as the statement, so the pitem positions index it as they would a full
    // select * row.
    std::vector<db::Value> row(size_t(st.columnCount()));
    for (int c : columns)
        if (size_t(c) < row.size())
            row[size_t(c)] = st.column(c);
    return row;
}

}  // namespace

ByNumberResult printProstheticInvoiceByNumber(db::Database& pelko, int number, int yy,
                                              const core::PracticeData& practice)
{
    // This call prepares the three statements for one invoice only; a run of many invoices should
    // keep one ProstheticByNumberReads instead.
    return ProstheticByNumberReads(pelko).print(number, yy, practice);
}

ProstheticByNumberReads::ProstheticByNumberReads(db::Database& pelko)
    : invoice_(pelko, QStringLiteral("SELECT * FROM ProtSkupRacuni WHERE Broj = ? AND God = ? ORDER BY ID LIMIT 1")),
      items_(pelko, QStringLiteral("SELECT * FROM ProtSkupRacuni2 WHERE IDRac = ? ORDER BY ID")),
      patient_(pelko, QStringLiteral("SELECT * FROM Popis WHERE ID = ?"))
{
}

ByNumberResult ProstheticByNumberReads::print(int number, int yy, const core::PracticeData& practice)
{
    // Each statement is reset before binding and again right after use, so one left stepped by an
    // earlier call starts over.
    invoice_.reset();
    // The year column holds four digits, so yy 17 is bound as 2017; ORDER BY ID LIMIT 1 picks the
    // lowest ID when a number repeats within a year.
    invoice_.bindAll({number, 2000 + yy});
    if (!invoice_.step()) {
        invoice_.reset();
        return {};
    }
    // The row is copied out before the reset, because the statement is reused for the next
    // invoice.
    const std::vector<db::Value> r = invoice_.row();
    invoice_.reset();
    const auto col = [&r](int i) { return size_t(i) < r.size() ? textOf(r[size_t(i)]) : QString(); };

    std::vector<PrintoutItem> items;
    items_.reset();
    items_.bindAll({r[inv::ID]});
    while (items_.step())
        items.push_back(printoutItem(columnsOf(items_, itemColumns)));
    items_.reset();

    PrintoutSource s;
    patient_.reset();
    patient_.bindAll({r[inv::IDPac]});
    if (patient_.step()) {
        // Only columns 5, 6 and 7 of the patient row are read; with no patient row the three
        // fields stay empty.
        const std::vector<db::Value> p = columnsOf(patient_, {5, 6, 7});
        const auto field = [&p](int i) { return size_t(i) < p.size() ? textOf(p[size_t(i)]) : QString(); };
        s.mbo = field(5);
        s.jmbg = field(6);
        s.insuredNumber = field(7);
    }
    patient_.reset();
    s.basicNumber = col(inv::BrojOsobnogR);
    s.supplementaryNumber = col(inv::BrojDopunskogR);
    s.surname = col(inv::PrezimePac);
    s.firstName = col(inv::ImePac);
    s.address = col(inv::AdresaPac);
    s.createdTime = col(inv::VrijemeKreiranja);
    // The same date column feeds two fields: storedDate for the due date, datum for the
    // eight-digit date box.
    s.storedDate = col(inv::Datum);
    s.datum = col(inv::Datum);
    s.datumOd = col(inv::DatumOd);
    s.datumDo = col(inv::DatumDo);
    s.kat = col(inv::Kat);
    s.isp = col(inv::Isp);
    s.conventionNumber = col(inv::BrojKonvencije);
    s.conventionCountry = col(inv::DrzavaKonvencije);
    s.dg = col(inv::Dg);
    s.supplementaryCard = col(inv::BrojDopunskog);
    s.certificate = col(inv::BrojPotvrde);
    s.exemptionCode = col(inv::SifOslSudj);
    s.exempt = yes(r[inv::OslSudj]);
    s.total = r[inv::IznosUkupno];
    s.participation = r[inv::Sudjelovanje];
    s.supplementaryAmount = r[inv::IznosDopunsko];
    s.capitation = r[inv::IznosGlavarina];
    s.basic = r[inv::IznosOsnovno];

    // Every item line is dated with the invoice's end date.
    const std::vector<ItemLine> lines = prostheticItemLines(items, s.datumDo);
    // The basic copy always prints; the supplementary copy follows only when the Dopunsko flag is
    // true.
    QStringList layouts{basicLayout};
    if (yes(r[inv::Dopunsko]))
        layouts << supplementaryLayout;
    ByNumberResult result;
    result.found = true;
    for (const QString& layout : layouts) {
        // The values are rebuilt for each layout, because value 7 depends on it; the item lines
        // are shared by both copies.
        result.status = drawProstheticCopy(prostheticPrintValues(s, layout, practice), layout, lines);
        // A failed copy stops the run with found still true, so the caller can tell a print
        // failure from a missing invoice.
        if (!result.status)
            return result;
        // Each printed copy ends with a new page, the last one included.
        print::currentPrinter().newPage();
    }
    return result;
}

}  // namespace invoices
