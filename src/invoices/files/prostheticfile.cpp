/*
 * Reads a batch of prosthetic invoices for the insurer file. readProstheticBatch turns each typed
 * slot into an invoice number, fetches that invoice's ProtSkupRacuni row for the year and refuses
 * group, personal or unprinted invoices; only then, for each accepted invoice, it builds a header
 * record from the row's columns and item records from its ProtSkupRacuni2 rows through
 * prostheticFileItem and prostheticItemRecords. Every record is checked for ':' and line breaks
 * before it joins the batch, and each invoice also adds its number and a covering-letter row.
 */
#include "invoices/files/prostheticfile.h"

#include "invoices/files/insurerfile.h"
#include "invoices/invoicecolumns.h"
#include "platform/db/database.h"

#include <QRegularExpression>
#include <algorithm>
#include <QSet>
#include <optional>
#include <sqlite3.h>

namespace invoices::files {

namespace {

QString textOf(const db::Value& v) { return v.isNull() ? QString() : v.toString(); }

// The whole number at the start of an element count; nothing when there is none.
std::optional<qint64> leadingNumber(const QString& t)
{
    // Up to nine digits after optional whitespace; the rest is ignored, so "12 el." gives 12.
    static const QRegularExpression digits(QStringLiteral("\\A\\s*([0-9]{1,9})"));
    const QRegularExpressionMatch m = digits.match(t);
    if (!m.hasMatch())
        return std::nullopt;
    return m.captured(1).toLongLong();
}

// One technician line being summed; its kind and price come from the first item with that code.
struct TechnicianGroup {
    QString kind;
    db::Value code;
    qint64 quantity = 0;
    QString price;
    qint64 extraElements = 0;
};

bool sameCode(const db::Value& a, const db::Value& b)
{
    // Two null codes never match, so each item without a technician code starts a group of its
    // own.
    return !a.isNull() && !b.isNull() && a.toString() == b.toString();
}

}  // namespace

QString prostheticFilesFolder() { return QStringLiteral("Arhiva/PROT/"); }

std::optional<int> slotNumber(const QString& slotText)
{
    // The whole text must be digits, with spaces allowed around them; "12a" or an empty slot gives
    // nothing and the slot is skipped.
    static const QRegularExpression whole(QStringLiteral("\\A\\s*([0-9]{1,9})\\s*\\z"));
    const QRegularExpressionMatch m = whole.match(slotText);
    if (!m.hasMatch())
        return std::nullopt;
    return m.captured(1).toInt();
}

ProstheticFileItem prostheticFileItem(const std::vector<db::Value>& row)
{
    const auto at = [&row](int i) { return size_t(i) < row.size() ? row[size_t(i)] : db::Value(); };
    ProstheticFileItem it;
    it.code = textOf(at(pitem::Sifra)).trimmed();
    // A null quantity counts as 0 in the technician sums.
    it.quantity = at(pitem::Kol).isNull() ? 0 : at(pitem::Kol).toInt();
    it.kind = textOf(at(pitem::VrstaDr));
    it.lineCode = textOf(at(pitem::SifraDr));
    it.quantityText = textOf(at(pitem::KolDr));
    it.techKind = textOf(at(pitem::VrstaTehn));
    it.techCode = at(pitem::SifraTehn);
    it.dl020Kind = textOf(at(pitem::VrstaDL020));
    it.techPrice = textOf(at(pitem::CijenaTehn));
    it.doctorPrice = textOf(at(pitem::CijenaDr));
    it.elements = at(pitem::BrElem);
    return it;
}

std::vector<QStringList> prostheticItemRecords(const ItemRecordHead& head, const std::vector<ProstheticFileItem>& items)
{
    std::vector<QStringList> lines;
    const auto line = [&](const QString& kind, const QString& code, const QString& quantity, const QString& price) {
        lines.push_back({QStringLiteral("11"), head.practiceCode, head.basicNumber, head.supplementaryNumber,
                         head.invoiceDate, kind, head.endDate, code, quantity, price, QString(), QString()});
    };
    bool repairs = false, plainRepairs = false, upper = false, lower = false;  // marks A, B, C, D
    for (const ProstheticFileItem& it : items) {
        // repairs marks DM713 or DM714 on the invoice; plainRepairs marks DM613 or DM614.
        repairs = repairs || it.lineCode == QLatin1String("DM713") || it.lineCode == QLatin1String("DM714");
        plainRepairs = plainRepairs || it.lineCode == QLatin1String("DM613") || it.lineCode == QLatin1String("DM614");
        upper = upper || it.lineCode == QLatin1String("DM713");
        lower = lower || it.lineCode == QLatin1String("DM714");
    }

    // The doctor's lines, each with the repair line it brings.
    for (const ProstheticFileItem& it : items) {
        // DM713 and DM714 are written as DM613 and DM614, while the original code still decides
        // the DL020 line below.
        QString code = it.lineCode;
        if (code == QLatin1String("DM713"))
            code = QStringLiteral("DM613");
        else if (code == QLatin1String("DM714"))
            code = QStringLiteral("DM614");
        line(it.kind, code, it.quantityText, it.doctorPrice);
        // Example: DM713 and DM714 give one DL020 of 2.00 after the DM713 line and none after
        // DM714; DM713 alone gives a DL020 with its own quantity, and none when a plain repair is
        // present.
        if (upper && lower) {
            // Both jaws repaired: one repair line of two under the upper one.
            if (it.lineCode == QLatin1String("DM713"))
                line(it.dl020Kind, QStringLiteral("DL020"), QStringLiteral("2.00"), QStringLiteral("79.56"));
        } else if (!plainRepairs &&
                   (it.lineCode == QLatin1String("DM713") || it.lineCode == QLatin1String("DM714"))) {
            line(it.dl020Kind, QStringLiteral("DL020"), it.quantityText, QStringLiteral("79.56"));
        }
    }

    // The technicians' lines, one per code in the order the codes first occur.
    std::vector<TechnicianGroup> groups;
    // Groups keep the order in which each technician code first occurs, and each group sums its
    // items' quantities.
    for (const ProstheticFileItem& it : items) {
        auto g = std::find_if(groups.begin(), groups.end(),
                              [&it](const TechnicianGroup& t) { return sameCode(t.code, it.techCode); });
        if (g == groups.end()) {
            groups.push_back({it.techKind, it.techCode, 0, it.techPrice, 0});
            g = groups.end() - 1;
        }
        g->quantity += it.quantity;
        if (sameCode(g->code, QStringLiteral("DL021")) &&
            (it.code == QLatin1String("DM615") || it.code == QLatin1String("DM616"))) {
            // A denture of n elements bills n - 2 extra ones; a missing count bills none.
            const std::optional<qint64> n = it.elements.isNull() ? std::nullopt : leadingNumber(it.elements.toString());
            // Example: a DM615 of "7" elements adds 5 extra elements; a count that is null or does
            // not start with a digit adds 0.
            g->extraElements += n ? *n - 2 : 0;
        }
    }
    for (TechnicianGroup& g : groups) {
        // With both DM7xx and DM6xx repairs on the invoice, the DL020 technician line gets one
        // more unit in place of the doctor-side DL020 line.
        if (repairs && plainRepairs && sameCode(g.code, QStringLiteral("DL020")))
            g.quantity += 1;
        line(g.kind, textOf(g.code), insurerQuantity(double(g.quantity)), g.price);
        // DL022 follows DL021 only when the extra elements sum above zero.
        if (sameCode(g.code, QStringLiteral("DL021")) && g.extraElements > 0)
            line(g.kind, QStringLiteral("DL022"), insurerQuantity(double(g.extraElements)), QStringLiteral("39.52"));
    }
    return lines;
}

QStringList prostheticHeaderRecord(const std::vector<db::Value>& invoice)
{
    const auto col = [&invoice](int i) { return size_t(i) < invoice.size() ? textOf(invoice[size_t(i)]) : QString(); };
    QStringList f;
    // The header record depends on the column numbering: IdSloga through ImePac, an empty field,
    // DrzavaKonv through RacunDopunsko, BrojPotvrde14, then six empty fields.
    for (int c = inv::IdSloga; c <= inv::ImePac; ++c)
        f << col(c);
    f << QString();  // the time of creation is not sent
    for (int c = inv::DrzavaKonv; c <= inv::RacunDopunsko; ++c)
        f << col(c);
    f << col(inv::BrojPotvrde14);
    for (int i = 0; i < 6; ++i)
        f << QString();
    return f;
}

ProstheticBatch readProstheticBatch(db::Database& pelko, const QStringList& slotTexts, int year)
{
    ProstheticBatch batch;
    struct Listed {
        QString slotText;
        std::vector<db::Value> row;
    };
    std::vector<Listed> listed;
    QSet<int> seen, repeated;
    // One view of the data for the whole batch, and each statement prepared once.
    std::optional<db::Transaction> reading;
    // A read transaction is opened only when none is in progress, so the whole batch reads one
    // view; an outer transaction is left as it is.
    if (sqlite3_get_autocommit(pelko.handle()))
        reading.emplace(pelko, db::Transaction::Kind::Deferred);
    db::Statement select(pelko,
                         QStringLiteral("SELECT * FROM ProtSkupRacuni WHERE Broj = ? AND God = ? ORDER BY ID LIMIT 1"));
    db::Statement itemsOf(pelko, QStringLiteral("SELECT * FROM ProtSkupRacuni2 WHERE IDRac = ? ORDER BY ID"));
    for (const QString& slot : slotTexts) {
        const std::optional<int> number = slotNumber(slot);
        if (!number)
            continue;
        // A number listed again is reported once in repeated and otherwise ignored.
        if (seen.contains(*number)) {
            if (!repeated.contains(*number)) {
                repeated.insert(*number);
                batch.repeated << QString::number(*number);
            }
            continue;
        }
        seen.insert(*number);
        select.reset();
        select.bindAll({*number, year});
        // A number with no invoice in that year is skipped without a message.
        if (!select.step())
            continue;
        const std::vector<db::Value> r = select.row();
        const QString broj = textOf(r[inv::Broj]);
        // The first refused invoice ends the batch, with nothing read of any invoice's items.
        if (textOf(r[inv::PrezimePac]) == QLatin1String("SKUPNI")) {
            batch.refusal = QStringLiteral("Skupni račun broj %1 ne može ići skupa s protetskim računima (ide posebno)!")
                                .arg(broj);
            return batch;
        }
        if (textOf(r[inv::Pacijent]).left(4) == QLatin1String("OS.R")) {
            batch.refusal = QStringLiteral("Osobni račun broj %1 ne može ići skupa s protetskim računima!").arg(broj);
            return batch;
        }
        // An empty IdSloga marks an invoice that has not been printed yet.
        if (textOf(r[inv::IdSloga]).isEmpty()) {
            batch.refusal =
                QStringLiteral("Račun broj %1 nije isprintan! Najprije ga isprintajte na pisaču!").arg(slot.trimmed());
            return batch;
        }
        // Items are read only after every slot has passed, so a refusal above costs no item
        // queries.
        listed.push_back({slot, r});
    }

    for (const Listed& l : listed) {
        const std::vector<db::Value>& r = l.row;
        const auto col = [&r](int i) { return textOf(r[size_t(i)]); };
        std::vector<ProstheticFileItem> items;
        itemsOf.reset();
        // The statement is reset and rebound for each invoice, so it is prepared only once for the
        // batch.
        itemsOf.bindAll({r[inv::ID]});
        while (itemsOf.step())
            items.push_back(prostheticFileItem(itemsOf.row()));
        std::vector<QStringList> records{prostheticHeaderRecord(r)};
        const ItemRecordHead head{col(inv::SifraOrdinacije), col(inv::BrojOsobnogR), col(inv::BrojDopunskogR),
                                  col(inv::DatumRacuna), col(inv::ZavrsetakLijecenja)};
        for (QStringList& line : prostheticItemRecords(head, items))
            records.push_back(std::move(line));
        // A ':' or a line break would shift every later field of the insurer's reading.
        for (const QStringList& record : records)
            for (qsizetype i = 0; i < record.size(); ++i)
                if (record[i].contains(u':') || record[i].contains(u'\n') || record[i].contains(u'\r')) {
                    batch.refusal = QStringLiteral("Račun broj %1 ne može u fajl: polje %2 zapisa %3 (\"%4\") sadrži "
                                                   "dvotočku ili prelazak u novi red. Molim ispravite podatak i "
                                                   "ponovno isprintajte račun!")
                                        .arg(col(inv::Broj))
                                        .arg(i + 1)
                                        .arg(record.front(), record[i].simplified());
                    // A refusal also clears the records of the invoices already accepted; the
                    // numbers and letter rows gathered so far remain in the batch.
                    batch.records.clear();
                    return batch;
                }
        for (QStringList& record : records)
            batch.records.push_back(std::move(record));
        batch.numbers << col(inv::Broj);
        const auto amount = [&r](int i) { return r[size_t(i)].isNull() ? 0.0 : r[size_t(i)].toDouble(); };
        // The letter row holds the invoice number text, "first name surname" and three amounts
        // (Sudjelovanje, IznosDopunsko, IznosOsnovno), with a null amount read as 0.
        batch.letterRows.push_back({col(inv::BrojOsobnogR), col(inv::ImePac) + u' ' + col(inv::PrezimePac),
                                    amount(inv::Sudjelovanje), amount(inv::IznosDopunsko),
                                    amount(inv::IznosOsnovno)});
    }
    return batch;
}

}  // namespace invoices::files
