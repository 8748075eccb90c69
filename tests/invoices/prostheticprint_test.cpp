// The checks of printing a prosthetic invoice and the insurer columns it writes.
#include "core/state/practicedata.h"
#include "invoices/files/insurerformat.h"
#include "invoices/invoicecolumns.h"
#include "invoices/prostheticprint.h"

#include <gtest/gtest.h>

namespace {

using invoices::PrintFields;

// Builds fields that pass every check, so each case below changes one thing and the message it
// expects can come only from that change; the lowercase "k08.1" is also what the normalisation
// check turns into "K08.1".
PrintFields valid()
{
    PrintFields f;
    f.patientText = "HORVAT IVO";
    f.datum = "15.03.17";
    f.datumOd = "10.01.17";
    f.datumDo = "10.01.17";
    f.certificate = "083/12345678";
    f.dg = "k08.1";
    f.kat = "O";
    return f;
}

// One DM609 row with quantity 1; the third field is the element count, which DM615 rows must fill,
// as the "DM615 with 2" case shows.
const std::vector<invoices::ProstheticItemRow> oneItem{{"DM609", 1, ""}};

// Takes the fields by value, so any normalising done by checkProstheticPrint stays on the copy; an
// empty QString means the check let the print through.
QString refusal(PrintFields f, const std::vector<invoices::ProstheticItemRow>& items = oneItem)
{
    const auto r = invoices::checkProstheticPrint(f, items);
    return r ? r->message : QString();
}

TEST(ProstheticPrintChecks, EachRefusalInItsOrder)
{
    const struct {
        const char* name;
        std::function<void(PrintFields&)> change;
        std::vector<invoices::ProstheticItemRow> items;
        const char* message;  // "" passes
    } cases[] = {
        {"valid", [](PrintFields&) {}, oneItem, ""},
        {"group", [](PrintFields& f) { f.patientText = "SKUPNI DTP 012017"; }, {}, "Skupni račun se ne ispisuje na ovaj način!"},
        {"personal", [](PrintFields& f) { f.patientText = "OS.R: X Y"; }, {}, "Osobni račun se ne ispisuje na ovaj način!"},
        {"no items", [](PrintFields&) {}, {}, "Molim najprije izaberite protetske postupke!"},
        {"DM615 without count", [](PrintFields&) {}, {{"DM613", 1, ""}, {"DM615", 1, ""}},
         "Za postupak DM615 je potrebno upisati broj elemenata u polju Broj elem. 93081"},
        {"DM615 with 2", [](PrintFields&) {}, {{"DM615", 1, "2"}}, ""},
        {"one-digit day", [](PrintFields& f) { f.datum = "1.3.17"; }, oneItem,
         "Neispravno upisan Datum obračuna. Mora biti u formatu dd.mm.gg npr(19.12.08)"},
        {"end before start", [](PrintFields& f) { f.datumDo = "09.01.17"; }, oneItem,
         "Datum završetka liječenja mora biti veći od datuma početka liječenja!"},
        {"invoice before end", [](PrintFields& f) { f.datum = "09.01.17"; f.datumOd = "01.01.17"; }, oneItem,
         "Datum obračuna ne smije biti manji od datuma završetka liječenja!"},
        {"invoice on end day", [](PrintFields& f) { f.datum = "10.01.17"; }, oneItem, ""},
        {"certificate 2 digits", [](PrintFields& f) { f.certificate = "08/12345678"; }, oneItem,
         "Neispravno upisan br. potvrde za pomagalo mora biti u formatu 000/00000000 (npr. 083/12345678) ili 14 "
         "brojeva s potvrde."},
        {"certificate 14 digits", [](PrintFields& f) { f.certificate = "12345678901234"; }, oneItem, ""},
        {"country of two", [](PrintFields& f) { f.conventionCountry = "de"; }, oneItem,
         "Neispravno upisana šifra države!"},
        {"dg K0", [](PrintFields& f) { f.dg = "K0"; }, oneItem, "Neispravno upisana Šifra dg.!"},
        {"dg K08.12", [](PrintFields& f) { f.dg = "K08.12"; }, oneItem, "Neispravno upisana Šifra dg.!"},
        {"dg K08", [](PrintFields& f) { f.dg = "K08"; }, oneItem, ""},
        {"exempt without code", [](PrintFields& f) { f.exempt = true; }, oneItem,
         "Za pacijente oslobođene sudjelovanja mora biti upisana šifra oslobađanja!"},
        {"code without exemption", [](PrintFields& f) { f.exemptionCode = "31"; }, oneItem,
         "Pacijenti koji nisu oslobođeni sudjelovanja ne smiju imati upisanu šifru oslobađanja!"},
        {"supplementary without card", [](PrintFields& f) { f.supplementary = true; }, oneItem,
         "Za pacijente s dopunskim osiguranjem mora biti upisan broj dopunskog osiguranja!"},
        {"card of ten digits", [](PrintFields& f) { f.supplementary = true; f.supplementaryNumber = "1234567890"; },
         oneItem, "Broj dopunskog osiguranja mora imati 8 znamenki (HZZO) ili 19 znamenki (Croatia)"},
        {"card without flag", [](PrintFields& f) { f.supplementaryNumber = "12345678"; }, oneItem,
         "Pacijenti koji nema dopunsko osiguranje ne smije imati upisan broj dopunskog osiguranja!"},
        {"exempt and supplementary",
         [](PrintFields& f) {
             // Each part is valid on its own (code "31", an 8-digit card), so only the rule
             // against having both at once can refuse.
             f.exempt = true;
             f.exemptionCode = "31";
             f.supplementary = true;
             f.supplementaryNumber = "12345678";
         },
         oneItem, "Pacijent ne može istovremeno biti oslobođen i imati dopunsko osiguranje!"},
        {"category h without convention", [](PrintFields& f) { f.kat = "h"; }, oneItem,
         "Pacijenti s kategorijom osiguranja H moraju imati upisane podatke za konvenciju!"},
        {"convention without H", [](PrintFields& f) { f.conventionNumber = "X1"; }, oneItem,
         "Pacijent koji nema kategoriju osiguranja H ne smije imati upisane podatke za konvenciju!"},
    };
    // Every case starts from a fresh valid() copy, so no change carries over into the next case.
    for (const auto& c : cases) {
        PrintFields f = valid();
        c.change(f);
        // The case name goes into the failure output, since many cases share the same items and
        // messages look alike.
        EXPECT_EQ(refusal(f, c.items), QString::fromUtf8(c.message)) << c.name;
    }
    // A certificate refusal also asks for focus on the certificate field; the result is
    // dereferenced directly, so "08/1" must be refused.
    PrintFields f = valid();
    f.certificate = "08/1";
    EXPECT_TRUE(invoices::checkProstheticPrint(f, oneItem)->focusCertificate);
}

// The check normalises the fields it is given in place once they pass: "917" is left-padded to the
// 8 digits of a card as "00000917", and dg, kat and the country code are uppercased.
TEST(ProstheticPrintChecks, TextsAreNormalisedOnceTheCertificatePasses)
{
    PrintFields f = valid();
    f.supplementary = true;
    f.supplementaryNumber = "917";
    f.kat = "h";
    f.conventionCountry = "deu";
    f.conventionNumber = "EU1";
    f.conventionIndicator = "1";
    // refusal works on a copy and only shows that these fields pass; the call on the next line
    // runs on f itself so its changes can be read back.
    EXPECT_EQ(refusal(f), "");
    invoices::checkProstheticPrint(f, oneItem);
    EXPECT_EQ(f.dg, "K08.1");
    EXPECT_EQ(f.supplementaryNumber, "00000917");
    EXPECT_EQ(f.kat, "H");
    EXPECT_EQ(f.conventionCountry, "DEU");
    // A 19-digit card stays digit for digit.
    f.supplementaryNumber = "1234567890123456789";
    // A 19-digit number already has a valid length, so it is not padded.
    invoices::checkProstheticPrint(f, oneItem);
    EXPECT_EQ(f.supplementaryNumber, "1234567890123456789");
}

// Only the leading integer counts: "2.5" gives 2 and " 3x" gives 3 after the space is skipped;
// negative or non-numeric answers give 0 copies.
TEST(ProstheticPrintChecks, CopiesAsked)
{
    const struct {
        const char* answer;
        int copies;
    } cases[] = {{"2", 2}, {"2.5", 2}, {"0", 0}, {"-1", 0}, {"abc", 0}, {"", 0}, {" 3x", 3}};
    for (const auto& c : cases)
        EXPECT_EQ(invoices::copiesAsked(c.answer), c.copies) << c.answer;
}

// Returns the first value written at that position; "<not written>" tells a column left out apart
// from one written as an empty string.
QString columnOf(const invoices::ColumnValues& c, int position)
{
    for (const auto& [p, v] : c)
        if (p == position)
            return v.toString();
    return "<not written>";
}

// Practice fields 0, 6, 13 and 27 are the only ones set; the practice name is longer than 45
// characters so the truncation of NazivOrdinacije shows.
TEST(ProstheticPrintColumns, TheInsurerRecordOfTheInvoice)
{
    core::PracticeData practice;
    practice[0] = QString("DEMO ORDINACIJA DENTALNE MEDICINE S VRLO DUGIM NAZIVOM ZA PROBU");
    practice[6] = QString("041");
    practice[13] = QString("123456789");
    practice[27] = QString("1234567");
    PrintFields f = valid();
    f.dg = "K08.1";
    f.supplementary = true;
    f.supplementaryNumber = "12345678";
    // The expected numbers join 12 and "ORD1/1" with 1 for the basic or 2 for the supplementary
    // invoice, followed by 17 from the year of 15.03.17.
    invoices::PrintInvoice inv{12, "ORD1/1", "15.03.17", "K08.1", 1234.5, 250.5, 0, 78};
    invoices::PrintPatient p{"HORVAT", "IVO", "123456789", "", "O", "Ilica 1", "Zagreb"};
    auto c = invoices::prostheticInsurerColumns(f, inv, p, practice);
    using namespace invoices;
    EXPECT_EQ(columnOf(c, inv::IdSloga), "10");
    EXPECT_EQ(columnOf(c, inv::Ispis), "-1");
    EXPECT_EQ(columnOf(c, inv::NazivOrdinacije).size(), 45);
    EXPECT_EQ(columnOf(c, inv::BrojOsobnogR), "12/ORD1/1/117");
    EXPECT_EQ(columnOf(c, inv::BrojRacuna), "12/ORD1/1/117");
    EXPECT_EQ(columnOf(c, inv::BrojDopunskogR), "12/ORD1/1/217");
    EXPECT_EQ(columnOf(c, inv::DatumRacuna), "15.03.2017");
    EXPECT_EQ(columnOf(c, inv::PotvrdaDio1), "083");
    EXPECT_EQ(columnOf(c, inv::PotvrdaDio2), "12345678");
    EXPECT_EQ(columnOf(c, inv::BrojPotvrde14), "");
    EXPECT_EQ(columnOf(c, inv::MBO), "123456789");
    EXPECT_EQ(columnOf(c, inv::BrOsigDio1), "");
    // Amounts are written with two decimals and a point: 250.5 gives "250.50" and 1234.5 gives
    // "1234.50".
    EXPECT_EQ(columnOf(c, inv::IznosSudjelovanja), "250.50");
    EXPECT_EQ(columnOf(c, inv::IznosUkupnoTekst), "1234.50");
    EXPECT_EQ(columnOf(c, inv::RacunDopunsko), "A6900737");
    EXPECT_EQ(columnOf(c, inv::SudjelovanjeDN), "D");
    EXPECT_EQ(columnOf(c, inv::VrstaRacuna), "P035");
    EXPECT_EQ(columnOf(c, inv::AdresaPac), "Ilica 1 Zagreb");
    // These positions must not appear at all in the returned pairs.
    for (int untouched : {28, 29, 30, 41, 42, 47, 48, 49, 52, 58, 62, 67})
        EXPECT_EQ(columnOf(c, untouched), "<not written>") << untouched;

    // Printed again without the supplementary insurance, with 14 digits and no MBO:
    // every conditional column is written afresh.
    f.supplementary = false;
    // With no card, the supplementary columns are written as empty strings rather than left out,
    // so a record written again loses the values from the earlier print.
    f.supplementaryNumber.clear();
    f.certificate = "12345678901234";
    f.exempt = true;
    f.over65 = true;
    p.mbo.clear();
    // With the MBO empty, the 11-digit insured number is split into "041" and "12345678"; a
    // 14-digit certificate goes whole into BrojPotvrde14 and empties the three-digit part.
    p.insuredNumber = "04112345678";
    c = invoices::prostheticInsurerColumns(f, inv, p, practice);
    EXPECT_EQ(columnOf(c, inv::BrojDopunskogR), "");
    EXPECT_EQ(columnOf(c, inv::RacunDopunsko), "");
    EXPECT_EQ(columnOf(c, inv::PotvrdaDio1), "");
    EXPECT_EQ(columnOf(c, inv::BrojPotvrde14), "12345678901234");
    EXPECT_EQ(columnOf(c, inv::MBO), "");
    EXPECT_EQ(columnOf(c, inv::BrOsigDio1), "041");
    EXPECT_EQ(columnOf(c, inv::BrOsigDio2), "12345678");
    EXPECT_EQ(columnOf(c, inv::VrstaRacuna), "P024");
    EXPECT_EQ(columnOf(c, inv::SudjelovanjeDN), "N");
}

// Only price fields 4, 5, 6, 8, 10 and 11 are set; the doctor's price is 1.53 points × factor
// 52.00 = 79.56, and the technician's price is field 8, 156.00.
TEST(ProstheticPrintColumns, TheItemColumnsAndTheIdentifiedPatient)
{
    std::vector<db::Value> price(16);
    price[4] = QString("Popravak");
    price[5] = QString("DL013");
    price[6] = 1.53;
    price[8] = 156.0;
    price[10] = 3.0;
    price[11] = QString("3.00");
    auto c = invoices::prostheticItemColumns("DM611", 1, price, "P035", "O");
    using namespace invoices;
    EXPECT_EQ(columnOf(c, pitem::VrstaDr), "G001");
    EXPECT_EQ(columnOf(c, pitem::VrstaTehn), "P035");
    EXPECT_EQ(columnOf(c, pitem::VrstaDL020), "P035");
    EXPECT_EQ(columnOf(c, pitem::KolDr), "1.00");
    EXPECT_EQ(columnOf(c, pitem::KolTehn), "1.00");
    EXPECT_EQ(columnOf(c, pitem::CijenaPolje6), "1.53");
    EXPECT_EQ(columnOf(c, pitem::CijenaDr), "79.56");
    EXPECT_EQ(columnOf(c, pitem::CijenaTehn), "156.00");
    EXPECT_EQ(columnOf(c, pitem::SifraTehn), "DL013");
    EXPECT_EQ(columnOf(c, pitem::FaktorDr), "52.00");
    // Category "H" turns VrstaDr from G001 into the invoice kind that was passed, P035.
    c = invoices::prostheticItemColumns("DM611", 1, price, "P035", "H");
    EXPECT_EQ(columnOf(c, pitem::VrstaDr), "P035");

    // A 9-digit MBO or an 11-digit insured number identifies a patient, category H is accepted
    // with neither, and an 8-digit MBO with a 4-digit number is refused.
    EXPECT_TRUE(invoices::patientIdentifiable({"A", "B", "123456789", "", "O", "", ""}));
    EXPECT_TRUE(invoices::patientIdentifiable({"A", "B", "", "12345678901", "O", "", ""}));
    EXPECT_FALSE(invoices::patientIdentifiable({"A", "B", "12345678", "1234", "O", "", ""}));
    EXPECT_TRUE(invoices::patientIdentifiable({"A", "B", "", "", "H", "", ""}));
    EXPECT_EQ(invoices::files::insurerAmount(250.5), "250.50");
    // Halves round up: 0.125 gives "0.13".
    EXPECT_EQ(invoices::files::insurerAmount(0.125), "0.13");
    EXPECT_EQ(invoices::files::insurerDate(QDate(2017, 3, 15)), "15.03.2017");
}

}  // namespace
