/*
 * Holds the two document kinds and the operations the invoice and offer windows share. These check
 * a typed date or renumbering value, add a numbered document, sum its items, and build the monthly
 * text list of issued invoices. The kind passed in chooses which document and item tables each
 * query uses.
 */
#include "private/documentstore.h"

#include "core/numbering/numbering.h"
#include "core/state/practicedata.h"
#include "platform/format.h"
#include "platform/text/oldtext.h"
#include "platform/textfile.h"

namespace priv {

namespace {

// The fields follow DocumentKind's order. Invoices merge items by date, have the monthly list,
// print address and OIB, place names at 58 and split long procedure names.
const DocumentKind invoices{
    "privrac",
    "Privatni računi",
    "PrivatniRacuni",
    "PrivatniRacuni2",
    core::PracticeData::PrivateInvoicePrefix,
    "Kreiraj novi račun (F1)",
    "Ispis računa (F12)",
    true,
    {700, 3950, 700},
    true,
    "Račun br.  ",
    true,
    58,
    true,
};

// Offers do none of those four and place item names at 66.
const DocumentKind offers{
    "ponuda",
    "Ponuda",
    "Ponude",
    "Ponude2",
    core::PracticeData::OfferPrefix,
    "Kreiraj novu ponudu (F1)",
    "Ispis ponude (F12)",
    false,
    {700, 4000, 650},
    false,
    "Ponuda br.  ",
    false,
    66,
    false,
};

QString table(const char* name) { return QString::fromLatin1(name); }

// An amount ending in column 70 of the list.
void amountAt70(textfile::TabbedText& t, double v)
{
    const QString s = fmt::amount(v);
    t.at(71 - int(s.size()), s);
}

}  // namespace

const DocumentKind& invoiceKind() { return invoices; }
const DocumentKind& offerKind() { return offers; }

QDate boxDate(const QString& text)
{
    // The shape check needs exactly two digits in each part, so 1.09.08 is refused before any date
    // is read.
    if (!oldtext::like(text, QStringLiteral("##.##.##"), oldtext::LikeCase::Exact)) return {};
    return fmt::readDate(text, u"dd.MM.yy");
}

qint64 addDocument(db::Database& pelko, const DocumentKind& kind, const NewDocument& d)
{
    const QString documents = table(kind.documentTable);
    const core::NumberSequence sequence{.table = documents, .last = core::lastShortNumber};
    // The callback gets the number addNumberedRow chose, inserts the row with Oznaka 0 and returns
    // its key, which .id hands back.
    return core::addNumberedRow(pelko, sequence, d.year, [&](qint64 number) {
               pelko.exec(QStringLiteral("INSERT INTO %1 (Broj, Predbroj, IDPac, Datum, PrezimeIme, DatRodj, Dg, God, "
                                         "Oznaka) VALUES (?, ?, ?, ?, ?, ?, ?, ?, 0)")
                              .arg(documents),
                          {number, d.prefix, d.patientId, d.date, d.patientName, d.birthDate, d.diagnosis, d.year});
               return pelko.lastInsertRowId();
           })
        .id;
}

std::optional<int> typedDocumentNumber(const QString& answer)
{
    const QString t = answer.trimmed();
    if (t.isEmpty()) return 0;
    // At most five ASCII digits, so toInt cannot overflow; 40000 passes these checks and is
    // refused by the limit below.
    if (t.size() > 5) return std::nullopt;
    for (QChar c : t)
        if (c < u'0' || c > u'9') return std::nullopt;
    const int n = t.toInt();
    if (n > core::lastShortNumber) return std::nullopt;
    return n;
}

double documentTotal(db::Database& pelko, const DocumentKind& kind, const db::Value& id)
{
    const db::Value sum =
        pelko.scalar(QStringLiteral("SELECT sum(Cijena * Kol) FROM %1 WHERE IDRac = ?").arg(table(kind.itemTable)), {id});
    // The sum over no rows is NULL, which becomes 0.
    return sum.isNull() ? 0 : sum.toDouble();
}

QStringList monthlyListLines(db::Database& pelko, const QString& month, const PracticeLines& practice)
{
    // A month outside 1 to 12 makes the first day invalid and the list empty.
    const int m = month.left(2).toInt();
    const int y = month.right(4).toInt();
    const QDate first(y, m, 1);
    if (!first.isValid()) return {};
    // Takes the rows from the first day up to, but not including, the next month's first day,
    // ordered by date and then insertion.
    const auto rows = pelko.rows(QStringLiteral("SELECT Predbroj, Broj, Datum, PrezimeIme, DatRodj, Iznos "
                                                "FROM PrivatniRacuni WHERE Datum >= ? AND Datum < ? ORDER BY Datum, ID"),
                                 {first, first.addMonths(1)});
    if (rows.empty()) return {};

    const QString rule(70, u'_');
    textfile::TabbedText t;
    t.add(u"Naziv ordinacije:").at(25, practice.name).endLine();
    t.add(u"Ime i prezime doktora:").at(25, practice.doctor).endLine();
    t.add(u"Adresa:").at(25, practice.address).endLine();
    t.add(u"Telefon:").at(25, practice.telephone).endLine();
    t.add(u"Žiro račun ili IBAN:").at(25, practice.giro).endLine();
    t.add(u"OIB:").at(25, practice.oib).endLine();
    t.endLine().endLine().endLine();
    // left(3) keeps the month with its dot, so the heading reads mm. before mjesecu.
    t.at(6, QStringLiteral("Pregled izdatih privatnih računa u ") + month.left(3) + QStringLiteral(" mjesecu ") +
                month.right(4) + QStringLiteral(". godine"))
        .endLine();
    t.endLine();
    t.add(rule).endLine();
    t.endLine();
    t.at(1, u"Broj rn.").at(12, u"Datum").at(22, u"Prezime i ime").at(52, u"Dat. rođ.").at(65, u"Iznos").endLine();
    t.add(rule).endLine();
    t.endLine();
    double sum = 0;
    for (const auto& r : rows) {
        // The zero-padded number keeps its last four digits (7 becomes 0007) and follows the
        // prefix.
        const QString number = QStringLiteral("0000") + QString::number(qint64(r[1].toDouble()));
        const QDate date = r[2].toDate();
        // An invoice that never had an item has no amount yet: it counts as 0.
        const double amount = r[5].isNull() ? 0 : r[5].toDouble();
        sum += amount;
        t.at(1, r[0].toString() + number.right(4));
        t.at(11, date.isValid() ? fmt::shortDate(date) : r[2].toString());
        t.at(22, r[3].toString());
        t.at(52, r[4].toString());
        amountAt70(t, amount);
        t.endLine();
    }
    // The closing rule and the sum of the listed amounts, also ending in column 70.
    t.add(rule).endLine();
    t.at(47, u"Ukupni iznos:");
    amountAt70(t, sum);
    t.endLine();
    return t.lines();
}

}  // namespace priv
