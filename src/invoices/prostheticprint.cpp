/*
 * Checks and records the print of a prosthetic invoice. checkProstheticPrint runs its refusals in
 * a fixed order and ends with checkInsuranceFields, which first upper-cases and pads the texts in
 * place. printProstheticCopies turns the answers to two prompts into copy counts with copiesAsked
 * and hands each copy to the caller's callback. For storing, printPatientOf and PrintInvoice feed
 * prostheticInsurerColumns and prostheticItemColumns. storeProstheticInsurerRecord looks up a
 * price row for every item before writeColumns writes the invoice row and then the items inside
 * one transaction, so a missing price leaves nothing written.
 */
#include "invoices/prostheticprint.h"

#include "core/state/sharedstate.h"
#include "core/state/practicedata.h"
#include "invoices/files/insurerformat.h"
#include "invoices/invoicecolumns.h"
#include "platform/db/database.h"
#include "platform/format.h"
#include "platform/ui/dialogs.h"

#include <QCheckBox>
#include <QLineEdit>
#include <QRegularExpression>

namespace invoices {

namespace {

bool matches(const QString& text, const char* pattern)
{
    // The pattern is compiled on every call. Every caller anchors it with \A and \z, so it must
    // cover the whole text.
    return QRegularExpression(QString::fromLatin1(pattern)).match(text).hasMatch();
}

// Only the shape is tested here: "32.13.08" passes and is refused later, when dateOf gives an
// invalid date.
bool typedDate(const QString& t) { return matches(t, "\\A[0-9]{2}\\.[0-9]{2}\\.[0-9]{2}\\z"); }

// A date typed "dd.mm.gg" as a date (the two-digit year read by the program's rule).
QDate dateOf(const QString& t) { return fmt::typedDate(t); }

// Three digits, "/", a digit and anything after: the certificate in two parts.
bool splitCertificate(const QString& t) { return matches(t.left(5), "\\A[0-9]{3}/[0-9]\\z"); }

bool capitationCode(const QString& code)
{
    // Codes match exactly, with case, so "dm609" is not a capitation code.
    static const QStringList codes{"DM609", "DM610", "DM611", "DM612", "DM613",
                                   "DM614", "DM615", "DM616", "DM713", "DM714"};
    return codes.contains(code);
}

// A null value counts as 0 before insurerAmount formats it.
QString amountOf(const db::Value& v) { return files::insurerAmount(v.isNull() ? 0.0 : v.toDouble()); }

// Writes the columns into the row of that table with that ID.
void writeColumns(db::Database& pelko, const QString& table, qint64 id, const ColumnValues& columns)
{
    // Each position in the column list is an index into the table's columns. names.at throws
    // std::out_of_range for a position past the end.
    const std::vector<db::ColumnInfo> names = pelko.columns(table);
    QStringList sets;
    db::Params params;
    // Each column adds one "name = ?" and its value in the same order, so the placeholders and
    // params line up.
    for (const auto& [position, value] : columns) {
        sets << db::quoteName(names.at(size_t(position)).name) + QStringLiteral(" = ?");
        params.push_back(value);
    }
    // The ID goes last, to bind the WHERE placeholder that ends the statement.
    params.push_back(id);
    pelko.exec(
        QStringLiteral("UPDATE %1 SET %2 WHERE ID = ?").arg(db::quoteName(table), sets.join(QStringLiteral(", "))),
        params);
}

}  // namespace

std::optional<PrintRefusal> checkProstheticPrint(PrintFields& f, const std::vector<ProstheticItemRow>& items)
{
    // Only the certificate refusal passes focus = true. Every other refusal leaves the focus where
    // it is.
    const auto refuse = [](const char* text, bool focus = false) {
        return std::optional<PrintRefusal>(PrintRefusal{QString::fromUtf8(text), focus});
    };
    // left(10) of a shorter text is the whole text, so short patient names never match these
    // prefixes.
    if (f.patientText.left(10) == QLatin1String("SKUPNI DTP"))
        return refuse("Skupni račun se ne ispisuje na ovaj način!");
    if (f.patientText.left(4) == QLatin1String("OS.R"))
        return refuse("Osobni račun se ne ispisuje na ovaj način!");
    if (items.empty())
        return refuse("Molim najprije izaberite protetske postupke!");
    // Each DM615 or DM616 item is refused unless fmt::parseNumber accepts its trimmed element
    // text. The first such item in table order names the code.
    for (const ProstheticItemRow& item : items)
        if ((item.code == QLatin1String("DM615") || item.code == QLatin1String("DM616")) &&
            !fmt::parseNumber(item.elements.trimmed()))
            return PrintRefusal{QStringLiteral("Za postupak %1 je potrebno upisati broj elemenata u polju Broj elem. "
                                               "93081")
                                    .arg(item.code)};
    if (!typedDate(f.datum))
        return refuse("Neispravno upisan Datum obračuna. Mora biti u formatu dd.mm.gg npr(19.12.08)");
    if (!typedDate(f.datumOd))
        return refuse("Neispravno upisan Datum početka liječenja. Mora biti u formatu dd.mm.gg npr(19.12.08)");
    if (!typedDate(f.datumDo))
        return refuse("Neispravno upisan Datum završetka liječenja. Mora biti u formatu dd.mm.gg npr(19.12.08)");
    // These checks follow the shape checks, which makes the refusal text the same for a wrong
    // shape and an impossible date.
    const QDate invoiceDate = dateOf(f.datum), from = dateOf(f.datumOd), to = dateOf(f.datumDo);
    if (!invoiceDate.isValid())
        return refuse("Neispravno upisan Datum obračuna. Mora biti u formatu dd.mm.gg npr(19.12.08)");
    if (!from.isValid())
        return refuse("Neispravno upisan Datum početka liječenja. Mora biti u formatu dd.mm.gg npr(19.12.08)");
    if (!to.isValid())
        return refuse("Neispravno upisan Datum završetka liječenja. Mora biti u formatu dd.mm.gg npr(19.12.08)");
    // Equal dates pass: a treatment that starts and ends on the invoice date is accepted.
    if (from > to)
        return refuse("Datum završetka liječenja mora biti veći od datuma početka liječenja!");
    if (to > invoiceDate)
        return refuse("Datum obračuna ne smije biti manji od datuma završetka liječenja!");
    // "083/12345678" passes on its first five characters "083/1". Any other text needs exactly 14
    // digits.
    if (!splitCertificate(f.certificate) && !matches(f.certificate, "\\A[0-9]{14}\\z"))
        return refuse("Neispravno upisan br. potvrde za pomagalo mora biti u formatu 000/00000000 (npr. "
                      "083/12345678) ili 14 brojeva s potvrde.",
                      true);

    // The insurance checks run last, so the texts are normalised only once the dates and
    // certificate pass. This call accepts 8- or 19-digit cards.
    if (std::optional<QString> refusal = checkInsuranceFields(f, SupplementaryCards::EightOrNineteenDigits))
        return PrintRefusal{*refusal};
    return std::nullopt;
}

void readInsuranceFields(const ui::ControlArray<QLineEdit>& text1, const ui::ControlArray<QCheckBox>& check1,
                         InsuranceFields& f)
{
    f.supplementaryNumber = text1[6]->text();
    f.dg = text1[7]->text();
    f.kat = text1[9]->text();
    f.conventionNumber = text1[10]->text();
    f.conventionIndicator = text1[11]->text();
    f.conventionCountry = text1[12]->text();
    f.exemptionCode = text1[19]->text();
    f.over65 = check1[0]->isChecked();
    f.exempt = check1[1]->isChecked();
    f.supplementary = check1[2]->isChecked();
}

std::optional<QString> checkInsuranceFields(InsuranceFields& f, SupplementaryCards cards)
{
    const auto refuse = [](const char* text) { return std::optional<QString>(QString::fromUtf8(text)); };
    // Normalised texts stay in the window, also when a check below refuses.
    f.dg = f.dg.toUpper();
    const QString card = f.supplementaryNumber.trimmed();
    // Only a trimmed card of one to seven digits is padded: " 5859653" becomes "05859653". Any
    // other text stays exactly as typed.
    if (matches(card, "\\A[0-9]{1,7}\\z"))
        f.supplementaryNumber = card.rightJustified(8, u'0');
    f.kat = f.kat.toUpper();
    f.conventionCountry = f.conventionCountry.toUpper();

    // An empty country is allowed. Otherwise the code must be exactly three characters.
    if (!f.conventionCountry.isEmpty() && f.conventionCountry.size() != 3)
        return refuse("Neispravno upisana šifra države!");
    // One character of any kind, two digits and an optional "." plus a digit: "K08" and "K08.1"
    // pass, while "K8" and "K08.12" refuse.
    if (!matches(f.dg, "\\A.[0-9]{2}(\\.[0-9])?\\z"))
        return refuse("Neispravno upisana Šifra dg.!");
    // The exemption tick and code must agree both ways, which these two checks enforce.
    if (f.exempt && f.exemptionCode.isEmpty())
        return refuse("Za pacijente oslobođene sudjelovanja mora biti upisana šifra oslobađanja!");
    if (!f.exempt && !f.exemptionCode.isEmpty())
        return refuse("Pacijenti koji nisu oslobođeni sudjelovanja ne smiju imati upisanu šifru oslobađanja!");
    if (f.supplementary && f.supplementaryNumber.isEmpty())
        return refuse("Za pacijente s dopunskim osiguranjem mora biti upisan broj dopunskog osiguranja!");
    // The accepted card lengths depend on the caller's choice. A card of one to seven digits has
    // already been padded to eight.
    if (cards == SupplementaryCards::EightOrNineteenDigits) {
        if (!f.supplementaryNumber.isEmpty() && !matches(f.supplementaryNumber, "\\A([0-9]{8}|[0-9]{19})\\z"))
            return refuse("Broj dopunskog osiguranja mora imati 8 znamenki (HZZO) ili 19 znamenki (Croatia)");
    } else if (!f.supplementaryNumber.isEmpty() && !matches(f.supplementaryNumber, "\\A[0-9]{8}\\z")) {
        return refuse("Broj dopunskog osiguranja mora imati 8 znamenki (npr. 05859653)");
    }
    // A missing number with the tick set refused earlier, so after this check the tick and the
    // number always go together.
    if (!f.supplementaryNumber.isEmpty() && !f.supplementary)
        return refuse("Pacijenti koji nema dopunsko osiguranje ne smije imati upisan broj dopunskog osiguranja!");
    if (f.exempt && f.supplementary)
        return refuse("Pacijent ne može istovremeno biti oslobođen i imati dopunsko osiguranje!");
    // Convention data is all or nothing for category H, and absent for every other category.
    const bool anyConvention =
        !f.conventionCountry.isEmpty() || !f.conventionIndicator.isEmpty() || !f.conventionNumber.isEmpty();
    const bool allConvention =
        !f.conventionCountry.isEmpty() && !f.conventionIndicator.isEmpty() && !f.conventionNumber.isEmpty();
    if (f.kat == QLatin1String("H") && !allConvention)
        return refuse("Pacijenti s kategorijom osiguranja H moraju imati upisane podatke za konvenciju!");
    if (f.kat != QLatin1String("H") && anyConvention)
        return refuse("Pacijent koji nema kategoriju osiguranja H ne smije imati upisane podatke za konvenciju!");
    return std::nullopt;
}

void printProstheticCopies(bool withSupplementary, const std::function<bool(bool supplementary)>& printCopy)
{
    const db::Value& customised = core::state().customisationData.prostheticCopies();
    // A null customised count offers an empty default in both prompts.
    const QString copiesDefault = customised.isNull() ? QString() : customised.toString();
    const QString basic = ui::inputBox(QStringLiteral("Koliko kopija računa za osnovno osiguranje želite ispisati?"),
                                       QStringLiteral("Broj kopija računa za osnovno osiguranje"), copiesDefault);
    // An empty basic answer skips the basic copies but still asks about the supplementary ones. A
    // false return from printCopy ends everything, and the second question is then never asked.
    if (!basic.isEmpty())
        for (int i = copiesAsked(basic); i > 0; --i)
            if (!printCopy(false))
                return;
    if (!withSupplementary)
        return;
    const QString supplementary =
        ui::inputBox(QStringLiteral("Koliko kopija računa za dopunsko osiguranje želite ispisati?"),
                     QStringLiteral("Broj kopija računa za dopunsko osiguranje"), copiesDefault);
    if (supplementary.isEmpty())
        return;
    for (int i = copiesAsked(supplementary); i > 0; --i)
        if (!printCopy(true))
            return;
}

int copiesAsked(const QString& answer)
{
    // Leading whitespace is allowed, but "-2" has no leading digit and gives 0. "3 kopije" gives
    // 3.
    static const QRegularExpression leading(QStringLiteral("\\A\\s*([0-9]+)"));
    const QRegularExpressionMatch m = leading.match(answer);
    if (!m.hasMatch())
        return 0;
    bool ok = false;
    // At most six digits are read, so the int cannot overflow: "12345678" gives 123456.
    const int n = m.captured(1).left(6).toInt(&ok);
    return ok ? n : 0;
}

// Only the first six and last two characters are used, and the century is fixed. This relies on
// the dd.mm.gg shape that checkProstheticPrint requires.
QString expandedDate(const QString& typed) { return typed.left(6) + QStringLiteral("20") + typed.right(2); }

bool patientIdentifiable(const PrintPatient& p)
{
    // Category H passes with no MBO or insured-number check.
    if (p.category == QLatin1String("H"))
        return true;
    return matches(p.mbo, "\\A[0-9]{9}\\z") || matches(p.insuredNumber, "\\A[0-9]{11}\\z");
}

QString unidentifiedPatientMessage()
{
    return QStringLiteral("Neispravno upisan MBO (matični broj osiguranika) ili broj osigurane osobe. Jedan od ta "
                          "dva podatka je obvezan. Molim kliknite na Opći podaci pacijenta i ispravite!");
}

PrintPatient printPatientOf(const std::vector<db::Value>& row)
{
    const auto field = [&row](int i) {
        // An index past the row's end or a null value gives empty text, so an empty row gives an
        // empty patient.
        return size_t(i) < row.size() && !row[size_t(i)].isNull() ? row[size_t(i)].toString() : QString();
    };
    PrintPatient p;
    p.surname = field(1);
    p.firstName = field(2);
    p.mbo = field(5);
    p.insuredNumber = field(7);
    p.category = field(10);
    p.street = field(13);
    p.city = field(14);
    return p;
}

QString kindCode(const InsuranceFields& f)
{
    // Exempt takes precedence: a patient who is both exempt and over 65 gets "P024".
    return f.exempt ? QStringLiteral("P024") : f.over65 ? QStringLiteral("P036") : QStringLiteral("P035");
}

QString printedNumberText(const PrintInvoice& inv, int copyKind)
{
    // Broj 57, prefix "P", copy kind 1 and a stored date ending in "17" give "57/P/117".
    return QStringLiteral("%1/%2/%3%4").arg(inv.number).arg(inv.prefix).arg(copyKind).arg(inv.storedDate.right(2));
}

ColumnValues prostheticInsurerColumns(const PrintFields& f, const PrintInvoice& inv, const PrintPatient& p,
                                      const core::PracticeData& practice)
{
    ColumnValues c;
    // The basic number fills both BrojOsobnogR and BrojRacuna.
    const QString basic = printedNumberText(inv, 1);
    c.push_back({inv::Ispis, -1});
    c.push_back({inv::IdSloga, QStringLiteral("10")});
    c.push_back({inv::SifraOrdinacije, practice.text(13)});
    c.push_back({inv::NazivOrdinacije, practice.text(0).left(45)});
    c.push_back({inv::BrojOsobnogR, basic});
    c.push_back({inv::BrojDopunskogR, f.supplementary ? printedNumberText(inv, 2) : QString()});
    c.push_back({inv::DatumRacuna, expandedDate(f.datum)});
    c.push_back({inv::Oznaka00, QStringLiteral("00")});
    c.push_back({inv::BrojRacuna, basic});
    c.push_back({inv::PodatakPU, practice[6]});
    c.push_back({inv::SifraDoktora, practice.text(27)});
    c.push_back({inv::PocetakLijecenja, expandedDate(f.datumOd)});
    c.push_back({inv::ZavrsetakLijecenja, expandedDate(f.datumDo)});
    // A split certificate "083/12345678" gives part 1 "083", part 2 "12345678" (mid takes at most
    // 12 characters) and an empty BrojPotvrde14. A 14-digit certificate goes whole into
    // BrojPotvrde14.
    const bool split = splitCertificate(f.certificate);
    c.push_back({inv::PotvrdaDio1, split ? f.certificate.left(3) : QString()});
    c.push_back({inv::PotvrdaDio2, split ? f.certificate.mid(4, 12) : QString()});
    c.push_back({inv::BrojPotvrde14, split ? QString() : f.certificate});
    // OznakaKategorije follows the window's category, but the convention columns below follow the
    // register's category.
    c.push_back({inv::OznakaKategorije, f.kat == QLatin1String("H") ? QStringLiteral("H") : QString()});
    c.push_back({inv::SudjelovanjeDN, f.exempt ? QStringLiteral("N") : QStringLiteral("D")});
    // A nine-digit MBO is written and the insured-number parts stay empty. Otherwise the insured
    // number is split into its first 3 and last 8 characters.
    const bool mbo = matches(p.mbo, "\\A[0-9]{9}\\z");
    c.push_back({inv::MBO, mbo ? p.mbo : QString()});
    c.push_back({inv::BrOsigDio1, mbo ? QString() : p.insuredNumber.left(3)});
    c.push_back({inv::BrOsigDio2, mbo ? QString() : p.insuredNumber.right(8)});
    c.push_back({inv::BrojIskDop, f.supplementaryNumber});
    c.push_back({inv::PrezimePac, p.surname});
    c.push_back({inv::ImePac, p.firstName});
    const bool convention = p.category == QLatin1String("H");
    c.push_back({inv::DrzavaKonv, convention ? f.conventionCountry : QString()});
    c.push_back({inv::BrojKonv, convention ? f.conventionNumber : QString()});
    c.push_back({inv::IndikatorKonv, convention ? f.conventionIndicator : QString()});
    c.push_back({inv::DgRacuna, inv.dg});
    c.push_back({inv::IznosSudjelovanja, files::insurerAmount(inv.participation)});
    c.push_back({inv::IznosDopunskoTekst, files::insurerAmount(inv.supplementaryAmount)});
    c.push_back({inv::IznosGlavarinaTekst, files::insurerAmount(inv.capitation)});
    c.push_back({inv::IznosUkupnoTekst, files::insurerAmount(inv.total)});
    c.push_back({inv::RacunOsnovno, QStringLiteral("A6900018")});
    c.push_back({inv::RacunDopunsko, f.supplementary ? QStringLiteral("A6900737") : QString()});
    c.push_back({inv::AdresaPac, p.street + u' ' + p.city});
    c.push_back({inv::VrstaRacuna, kindCode(f)});
    return c;
}

ColumnValues prostheticItemColumns(const QString& code, int quantity, const std::vector<db::Value>& priceRow,
                                   const QString& kind, const QString& invoiceCategory)
{
    // An index past the row's end gives a null Value, which is what the raw fields 4, 5 and 11
    // carry for an empty price row.
    const auto field = [&priceRow](int i) { return size_t(i) < priceRow.size() ? priceRow[size_t(i)] : db::Value(); };
    const QString qty = files::insurerAmount(quantity);
    ColumnValues c;
    // Capitation codes take "G001" unless the invoice's category is H. The technician and DL020
    // kinds always take the invoice's kind.
    c.push_back({pitem::VrstaDr,
                 capitationCode(code) && invoiceCategory != QLatin1String("H") ? QStringLiteral("G001") : kind});
    c.push_back({pitem::SifraDr, code});
    c.push_back({pitem::KolDr, qty});
    c.push_back({pitem::FaktorDr, QStringLiteral("52.00")});
    c.push_back({pitem::CijenaPolje6, priceRow.empty() ? QString() : amountOf(field(6))});
    c.push_back({pitem::CijenaPolje4, field(4)});
    // The doctor's price is price field 6 times the factor 52: a field of 1.50 gives
    // insurerAmount(78).
    c.push_back({pitem::CijenaDr, priceRow.empty() ? QString() : files::insurerAmount(field(6).toDouble() * 52)});
    c.push_back({pitem::VrstaTehn, kind});
    c.push_back({pitem::SifraTehn, field(5)});
    c.push_back({pitem::KolTehn, qty});
    c.push_back({pitem::FaktorTehn, QStringLiteral("52.00")});
    c.push_back({pitem::CijenaPolje10, priceRow.empty() ? QString() : amountOf(field(10))});
    c.push_back({pitem::CijenaTehn, priceRow.empty() ? QString() : amountOf(field(8))});
    c.push_back({pitem::CijenaPolje11, field(11)});
    c.push_back({pitem::VrstaDL020, kind});
    return c;
}

StoredRecord storeProstheticInsurerRecord(db::Database& pelko, qint64 invoiceId, const PrintFields& f,
                                          const PrintInvoice& inv, const PrintPatient& p,
                                          const core::PracticeData& practice)
{
    struct Item {
        qint64 id;
        QString code;
        int quantity;
        std::vector<db::Value> price;
    };
    // Reads and writes share the transaction, and commit runs only after all writes.
    db::Transaction t(pelko);
    std::vector<Item> items;
    for (const auto& r : pelko.rows(
             QStringLiteral("SELECT ID, Sifra, Kol FROM ProtSkupRacuni2 WHERE IDRac = ? ORDER BY ID"), {invoiceId})) {
        // The code is trimmed before lookup, and a null code is looked up as empty text.
        Item it{r[0].toInt(), r[1].isNull() ? QString() : r[1].toString().trimmed(), int(r[2].toInt()), {}};
        auto price = pelko.rows(QStringLiteral("SELECT * FROM ProtRadDTPN WHERE DTP = ? ORDER BY ID LIMIT 1"), {it.code});
        // The first code without a price returns before any write. The codes after it are not
        // looked up.
        if (price.empty())
            return {false, it.code};
        it.price = std::move(price.front());
        items.push_back(std::move(it));
    }
    // The invoice row is written first. kindCode is computed once and shared by every item.
    writeColumns(pelko, QStringLiteral("ProtSkupRacuni"), invoiceId, prostheticInsurerColumns(f, inv, p, practice));
    const QString kind = kindCode(f);
    for (const Item& it : items)
        writeColumns(pelko, QStringLiteral("ProtSkupRacuni2"), it.id,
                     prostheticItemColumns(it.code, it.quantity, it.price, kind, f.kat));
    t.commit();
    return {true, {}};
}

}  // namespace invoices
