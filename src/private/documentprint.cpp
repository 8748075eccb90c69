/*
 * Prints the window's current private document. printCurrentDocument saves the open records and
 * refuses a document that mixes domestic and foreign codes. It reads the heading, the total and
 * the item lines once. Then, for each copy, it fills the print engine's hand-over slots, prints
 * the layout and draws the items on it through drawItems and Page. The document is marked printed
 * after at least one copy ends without failure.
 */
#include "private/documentprint.h"

#include "core/print/engine.h"
#include "core/print/handover.h"
#include "core/print/selection.h"
#include "core/state/sharedstate.h"
#include "platform/db/database.h"
#include "platform/db/error.h"
#include "platform/format.h"
#include "platform/print/printerhub.h"
#include "platform/text/oldtext.h"
#include "platform/ui/datacontrol.h"
#include "platform/ui/dialogs.h"
#include "private/privatedocuments.h"
#include "startup/livesettings.h"

#include <cmath>

namespace priv {

namespace {

// These are vertical positions: the first item line goes at 133, a line starting below 265 moves
// to a new page, and a new page resumes at 20.
constexpr double firstLine = 133;
constexpr double pageBottom = 265;
constexpr double newPageTop = 20;

bool filled(const db::Value& v) { return !v.isNull() && !v.toString().isEmpty(); }

enum class Origin { Neither, Domestic, Foreign };
// Only six-character codes have an origin: P means domestic and S foreign. For example, P12345 is
// domestic and S1234 (five characters) is neither.
Origin originOf(const QString& code)
{
    if (code.size() != 6) return Origin::Neither;
    if (code.startsWith(u'P')) return Origin::Domestic;
    if (code.startsWith(u'S')) return Origin::Foreign;
    return Origin::Neither;
}

struct ItemLine {
    QString date, code, name, price, quantity, amount;
    bool procedure = false;  // the name is a procedure's (it may be split)
};

// The item lines of the document, in the item table's order.
std::vector<ItemLine> itemLines(db::Database& pelko, const DocumentKind& kind, const db::Value& id)
{
    std::vector<ItemLine> out;
    const auto rows = pelko.rows(
        QStringLiteral("SELECT Datum, Sifra, Cijena, Kol FROM %1 WHERE IDRac = ? ORDER BY ID").arg(QString::fromLatin1(kind.itemTable)),
        {id});
    for (const auto& r : rows) {
        ItemLine l;
        const QDate d = r[0].toDate();
        l.date = d.isValid() ? fmt::shortDate(d) : r[0].toString();
        l.code = r[1].toString();
        const double price = r[2].toDouble(), quantity = r[3].toDouble();
        l.price = fmt::amount(price);
        l.quantity = fmt::text(quantity);
        // The amount is price times quantity: price 120 and quantity 2 give 240 before formatting.
        l.amount = fmt::amount(price * quantity);
        // A six-character code is looked up as a procedure. Any other code is a drug, named by
        // columns 1 and 4 of its first Lijekovi row, so that table's column order matters. A
        // missing row leaves the name empty.
        if (l.code.size() == 6) {
            l.procedure = true;
            l.name = pelko.scalar(QStringLiteral("SELECT Naziv FROM PrivatniPostupci WHERE Sifra = ? ORDER BY ID LIMIT 1"),
                                  {l.code})
                         .toString();
        } else {
            const auto drug =
                pelko.rows(QStringLiteral("SELECT * FROM Lijekovi WHERE Sifra = ? ORDER BY ID LIMIT 1"), {l.code});
            if (!drug.empty() && drug[0].size() > 4) l.name = drug[0][1].toString() + QLatin1Char(' ') + drug[0][4].toString();
        }
        out.push_back(l);
    }
    return out;
}

class Page {
public:
    explicit Page(print::Printer& p) : p_(p) {}
    void at(double x, const QString& text)
    {
        p_.setCurrentX(x);
        p_.print(text, false);
    }
    // Right-aligns text so it ends at edge: a text 12 wide at edge 158 starts at 146.
    void right(double edge, const QString& text, bool lineEnd = false)
    {
        p_.setCurrentX(edge - p_.textWidth(text));
        p_.print(text, lineEnd);
    }
    void endLine() { p_.print(QString(), true); }
    // A line that would begin below the page's end begins a new page.
    void fit()
    {
        if (p_.currentY() <= pageBottom) return;
        p_.newPage();
        p_.setCurrentY(newPageTop);
    }
    print::Printer& p_;
};

// Draws numbered item lines from firstLine down, then a rule and the bold total. Each line checks
// the page bottom before it starts.
void drawItems(const DocumentKind& kind, const std::vector<ItemLine>& lines, double total)
{
    print::Printer& p = print::currentPrinter();
    Page page(p);
    p.setFontSize(9);
    p.setFontBold(false);
    p.setFontItalic(false);
    p.setCurrentY(firstLine);
    int n = 0;
    for (const ItemLine& l : lines) {
        page.fit();
        page.at(15, QString::number(++n) + QLatin1Char('.'));
        page.at(24, l.date);
        page.at(39, l.code);
        // Only procedure names of a kind with splitsLongNames may take two lines; drug names
        // always stay on one.
        if (kind.splitsLongNames && l.procedure) {
            const SplitName s = splitLongName(l.name, [&p](const QString& t) { return p.textWidth(t); });
            page.at(kind.nameX, s.first);
            // The rest of the name goes on its own line, checked against the page bottom. Price,
            // quantity and amount then print on that second line.
            if (!s.second.isEmpty()) {
                page.endLine();
                page.fit();
                page.at(kind.nameX, s.second);
            }
        } else {
            page.at(kind.nameX, l.name);
        }
        page.right(158, l.price);
        page.right(167.5, l.quantity);
        page.right(186, l.amount, true);
    }
    p.setCurrentY(p.currentY() + 1);
    page.fit();
    const double y = p.currentY();
    p.line(15, y, 190, y);
    p.setCurrentY(y + 1);
    p.setFontSize(10);
    p.setFontBold(true);
    page.at(145, QStringLiteral("Ukupan iznos: "));
    // The total comes from the document's Amount column, not from the lines drawn.
    page.right(186, fmt::number(total, u"= #,##0.00"));
    page.at(187.3, QStringLiteral("kn"));
    page.endLine();
    p.setFontBold(false);
}

// The number val reads is truncated and capped at 1000; 0 or less gives 0 copies, so nothing
// prints and the document stays unmarked. For example, 2.7 gives 2.
int copiesOf(const QString& box)
{
    const double n = std::trunc(oldtext::val(box));
    return n > 0 ? int(std::min(n, 1000.0)) : 0;
}

}  // namespace

void printCurrentDocument(PrivateDocuments& w)
{
    ui::DataControl* documents = w.Data2();
    ui::DataControl* items = w.Data5();
    const QString noItems = QStringLiteral("Molim najprije izaberite stavke (postupke ili lijekove) računa!");
    // A document row and an item row must both be present before anything prints.
    if (!documents->isOpen() || !documents->hasRow() || !items->isOpen() || !items->hasRow()) {
        ui::msg(noItems);
        return;
    }
    // Pending edits of the item, then of the document, are saved first so the queries below read
    // them; a failed save stops printing.
    if (!items->updateRecord() || !documents->updateRecord()) return;

    const DocumentKind& kind = w.kind();
    db::Database& pelko = w.connection();
    const db::Value id = w.currentKey();
    // Scans every item's code: a document holding both P- and S-coded items is refused.
    bool domestic = false, foreign = false;
    for (const auto& r :
         pelko.rows(QStringLiteral("SELECT Sifra FROM %1 WHERE IDRac = ?").arg(QString::fromLatin1(kind.itemTable)), {id})) {
        const Origin o = originOf(r[0].toString());
        domestic = domestic || o == Origin::Domestic;
        foreign = foreign || o == Origin::Foreign;
    }
    if (domestic && foreign) {
        ui::msg(QStringLiteral("U ovom računu imate upisane stavke i za domaće i za strane pacijente. Molim ispravite!"));
        return;
    }
    // Runs before the Amount column is read below.
    w.recomputeDocumentTotal();

    const core::PracticeData& practice = core::state().practiceData;
    const db::Value number = documents->value(doc::Number);
    const QDate date = documents->value(doc::Date).toDate();
    const QString institution = documents->value(doc::Institution).toString();
    const double total = documents->value(doc::Amount).toDouble();
    // The five heading lines stay empty unless the document's institution is found in
    // UstanoveRacuni; its five lines then fill slots 11 to 15.
    std::vector<db::Value> heading(5);
    if (!institution.isEmpty()) {
        const auto rows = pelko.rows(QStringLiteral("SELECT Naziv1red, Naziv2red, Naziv3red, Naziv4red, Naziv5red "
                                                    "FROM UstanoveRacuni WHERE KratkiNaziv = ? ORDER BY ID LIMIT 1"),
                                     {institution});
        if (!rows.empty()) heading = rows.front();
    }
    // The item lines are read once and drawn for every copy.
    const std::vector<ItemLine> lines = itemLines(pelko, kind, id);

    const int copies = copiesOf(startup::privateInvoiceCopies());
    bool printed = false;
    // Each copy is its own print job; a failure at the layout or at the end shows it and stops the
    // remaining copies.
    for (int copy = 1; copy <= copies; ++copy) {
        print::HandOver& h = print::handOver();
        auto slot = [&h](int i, const QString& v) { h.printValues[size_t(i)] = v; };
        slot(0, practice.text(core::PracticeData::PracticeName));
        slot(1, practice.text(core::PracticeData::PracticeAddress));
        slot(2, QStringLiteral("Telefon: ") + startup::practiceTelephone());
        slot(3, QStringLiteral("MB: ") + practice.text(core::PracticeData::RegistrationNumber));
        slot(4, QStringLiteral("Žiro račun ili IBAN: ") + practice.text(core::PracticeData::Giro));
        // Slots 16 (address) and 17 (OIB) are filled only for kinds with printsAddress.
        if (kind.printsAddress) slot(17, QStringLiteral("OIB: ") + practice.text(core::PracticeData::Oib));
        // The number prints as four digits after the prefix: number 7 becomes 0007.
        slot(5, QString::fromUtf8(kind.numberText) + documents->value(doc::Prefix).toString() +
                    fmt::number(number.toDouble(), u"0000"));
        // The document's own date, also on a reprint.
        slot(6, QStringLiteral("Datum: ") + (date.isValid() ? fmt::visitDate(date) : QString()));
        slot(7, QStringLiteral("Pacijent: ") + documents->value(doc::PatientName).toString());
        slot(8, QStringLiteral("Datum rođ.: ") + documents->value(doc::BirthDate).toString());
        if (kind.printsAddress) {
            // The stored patient key is converted to an integer; a missing patient prints no
            // address.
            const auto patient = pelko.rows(QStringLiteral("SELECT Ulica, Grad FROM Popis WHERE ID = ?"),
                                            {qint64(documents->value(doc::PatientId).toDouble())});
            if (!patient.empty()) {
                QString address;
                if (filled(patient[0][0])) address = patient[0][0].toString();
                if (filled(patient[0][1])) address += QLatin1Char(' ') + patient[0][1].toString();
                // Street and town are joined by a blank; an address of two characters or fewer is
                // left off.
                if (address.size() > 2) slot(16, QStringLiteral("Adresa: ") + address);
            }
        }
        slot(9, QStringLiteral("Dr. med. dent.: ") + practice.text(core::PracticeData::DoctorFirstName) +
                    QLatin1Char(' ') + practice.text(core::PracticeData::DoctorSurname));
        slot(10, startup::invoiceActivityName());
        for (int i = 0; i < 5; ++i) slot(11 + i, heading[size_t(i)].toString());
        h.printDocumentName = QStringLiteral("PrivatniRacun");
        h.printOrientation = 1;
        const print::PrintStatus layout = print::printLayoutDocument();
        if (!layout) {
            print::abandonDocumentAndReturn();
            print::showFailure(layout);
            break;
        }
        drawItems(kind, lines, total);
        const print::PrintStatus ended = print::endDocumentAndReturn();
        if (!ended) {
            print::showFailure(ended);
            break;
        }
        // Set only after a job ended, so a failure on the first copy leaves printed false.
        printed = true;
    }
    // Marked printed only once a copy reached the printer.
    if (printed && documents->hasRow() && documents->value(doc::Id) == id) {
        // The id check writes Printed only while the control still shows the printed document.
        documents->setValue(doc::Printed, 1);
        documents->updateRecord();
    }
}

}  // namespace priv
