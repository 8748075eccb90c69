/*
 * Turns one personal invoice's register row and item rows into the insurer file's header record of
 * 48 fields and one 12-field item record per item. The header comes from a table of 1-based
 * positions filled from the row, the practice data and fixed values; any position not in the table
 * stays empty. Each value is checked for a ':' or a line break before it is placed, and the first
 * one found stops the build with a refusal naming the invoice and the field, leaving the records
 * unusable.
 */
#include "invoices/files/personalfile.h"

#include "core/state/practicedata.h"
#include "invoices/files/insurerfile.h"
#include "invoices/invoicecolumns.h"
#include "platform/text/oldtext.h"

namespace invoices::files {

namespace {

QString textOf(const db::Value& v) { return v.isNull() ? QString() : v.toString(); }

// Either character would split one value into two fields when the insurer reads the record.
bool breaksFields(const QString& s) { return s.contains(u':') || s.contains(u'\r') || s.contains(u'\n'); }

// The invoice date as the file writes it; the register keeps it as "dd.MM.yy".
QString fileDate(const db::Value& v)
{
    const QDate d = oldtext::parseDate(textOf(v));
    // A date that does not parse is written as it is stored.
    return d.isValid() ? insurerDate(d) : textOf(v);
}

}  // namespace

PersonalRecords personalInvoiceRecords(const std::vector<db::Value>& row,
                                       const std::vector<std::vector<db::Value>>& items,
                                       const core::PracticeData& practice)
{
    // Columns past the row's end read as empty text or zero.
    auto col = [&row](int i) { return i < int(row.size()) ? textOf(row[size_t(i)]) : QString(); };
    auto num = [&row](int i) { return i < int(row.size()) ? row[size_t(i)].toDouble() : 0.0; };
    const QString number = col(inv::BrojOsobnogR);
    const QString date = fileDate(row.size() > size_t(inv::Datum) ? row[inv::Datum] : db::Value());
    const QString practiceCode = practice.text(core::PracticeData::PracticeCode);

    // The insured person: the MBO when it is nine digits, else both parts of the
    // insured-person number when the second is eight digits, else neither.
    QString part1, part2, mbo;
    // The MBO wins when it is nine digits; only otherwise are the two insured-person parts used,
    // and then only together.
    if (oldtext::like(col(inv::MBO), u"#########")) {
        mbo = col(inv::MBO);
    } else if (!row[inv::BrOsigDio1].isNull() && !row[inv::BrOsigDio2].isNull() &&
               oldtext::like(col(inv::BrOsigDio2), u"########")) {
        part1 = col(inv::BrOsigDio1);
        part2 = col(inv::BrOsigDio2);
    }

    struct Field {
        int position;  // 1-based
        const char* caption;
        QString text;
    };
    // Position 4 lands at index 3 of the header; field 38 is the total plus the capitation amount,
    // and field 36 is the capitation amount alone.
    const std::vector<Field> filled{
        {1, "Oznaka sloga", QStringLiteral("10")},
        {2, "Šifra ustanove", practiceCode},
        {3, "Naziv ordinacije", practice.text(core::PracticeData::PracticeName).left(45)},
        {4, "Broj računa", number},
        {6, "Datum računa", date},
        {9, "Djelatnost", QStringLiteral("1050000")},
        {10, "Šifra liječnika", practice.text(core::PracticeData::DoctorCode)},
        {13, "Datum od", date},
        {14, "Datum do", date},
        {20, "Kategorija", QStringLiteral("H")},
        {23, "Broj osig. osobe", part1},
        {24, "Broj osig. osobe", part2},
        {26, "Prezime", col(inv::PrezimePac)},
        {27, "Ime", col(inv::ImePac)},
        {29, "Država konvencije", col(inv::DrzavaKonvencije)},
        {30, "Broj konvencije", col(inv::BrojKonvencije)},
        {31, "Indikator konvencije", col(inv::IndikatorKonvencije)},
        {33, "Dijagnoza", col(inv::Dg)},
        {34, "", QStringLiteral("0.00")},
        {35, "", QStringLiteral("0.00")},
        {36, "Iznos lijekova", insurerAmount(num(inv::IznosGlavarina))},
        {38, "Ukupni iznos", insurerAmount(num(inv::IznosUkupno) + num(inv::IznosGlavarina))},
        {39, "MBO", mbo},
        {40, "", QStringLiteral("A6900018")},
    };
    PersonalRecords r;
    auto refuse = [&](const char* caption) {
        r.refusal = QStringLiteral("Polje \"%1\" računa broj %2 sadrži znak \":\" ili prijelom retka, koji bi pomaknuo "
                                   "podatke u fajlu za HZZO. Ispravite podatak pa ponovite - fajl nije kreiran!")
                        .arg(QString::fromUtf8(caption), number);
    };
    // The number is checked before the table because it also goes into every item record.
    if (breaksFields(number)) {
        refuse("Broj računa");
        return r;
    }
    // Forty-eight empty fields, so positions absent from the table stay empty in the record.
    r.header = QStringList(48, QString());
    for (const Field& f : filled) {
        if (breaksFields(f.text)) {
            refuse(f.caption);
            return r;
        }
        // Each value is placed only after it passed the check, but a later refusal still leaves
        // the header partly filled.
        r.header[f.position - 1] = f.text;
    }
    for (const auto& item : items) {
        const QString code = textOf(item[oitem::Sifra]);
        if (breaksFields(code)) {
            refuse("Šifra");
            return r;
        }
        // Indices 3, 10 and 11 stay empty; index 5 is G001 for items of type 2 and P024 for every
        // other type.
        QStringList f(12, QString());
        f[0] = QStringLiteral("11");
        f[1] = practiceCode;
        f[2] = number;
        f[4] = date;
        f[5] = item[oitem::Tip].toInt() == 2 ? QStringLiteral("G001") : QStringLiteral("P024");
        f[6] = date;
        f[7] = code;
        f[8] = insurerQuantity(item[oitem::Kol].toDouble());
        f[9] = insurerAmount(item[oitem::Cijena].toDouble());
        r.items.push_back(f);
    }
    return r;
}

}  // namespace invoices::files
