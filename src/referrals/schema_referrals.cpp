// The referral log and the catalogues that referrals and bookings choose from. The
// dated upgrades replace some of the catalogues whole with the shipped ones; the
// rows below are a small demo set, until the practice loads the national lists.
#include "referrals/schema_referrals.h"
#include "referrals/schema_paperreferrals.h"

#include "platform/schema/schema.h"

namespace referrals {

using namespace schema;

namespace {

struct Activity {
    const char* code;
    const char* name;
};
// Demo activities: a few specialist activities of dental work, codes of seven digits.
const Activity demoActivities[] = {
    {"1060000", "Maksilofacijalna kirurgija"},
    {"1030000", "Otorinolaringologija"},
    {"1100000", "Oralna kirurgija"},
    {"1110000", "Ortodoncija"},
    {"1120000", "Parodontologija"},
    {"1130000", "Bolesti zubi i endodoncija"},
    {"1140000", "Stomatološka protetika"},
    {"1150000", "Dječja i preventivna dentalna medicina"},
    {"1160000", "Oralna medicina"},
    {"2200000", "Dentalna radiologija"},
    {"3010000", "Medicinska mikrobiologija s parazitologijom"},
    {"4010000", "Medicinska biokemija"},
};

struct Institution {
    const char* code;
    const char* name;
};
// Demo institutions, codes of nine digits.
const Institution demoInstitutions[] = {
    {"100010001", "KBC Zagreb - Klinika za bolesti lica, čeljusti i usta"},
    {"100020002", "KB Dubrava - Klinika za kirurgiju lica, čeljusti i usta"},
    {"100030003", "Stomatološka poliklinika Zagreb"},
    {"100040004", "KBC Rijeka - Klinika za dentalnu medicinu"},
    {"100050005", "KBC Split - Zavod za oralnu kirurgiju"},
    {"100060006", "KBC Osijek - Odjel za maksilofacijalnu kirurgiju"},
    {"100070007", "OB Pula - Odjel za otorinolaringologiju"},
    {"100080008", "Dom zdravlja Zagreb - Centar, zubna rendgen dijagnostika"},
};

struct Code {
    const char* code;
    const char* name;
};
// Demo procedures that a referral may ask for (codes of the Blue Book) and demo DTP codes.
const Code demoProcedures[] = {
    {"22021", "Ortopantomogram"},
    {"22022", "Retroalveolarna snimka zuba"},
    {"22031", "CT čeljusti"},
    {"31010", "Kompletna krvna slika"},
    {"31020", "Sedimentacija eritrocita"},
    {"41010", "Bris usne šupljine"},
    {"51010", "Patohistološka analiza bioptata"},
    {"61010", "Konzilijarni pregled specijalista"},
};
const Code demoDtp[] = {
    {"OK101", "Kirurško vađenje impaktiranog zuba"},
    {"OK102", "Apikotomija"},
    {"PA201", "Kiretaža parodontnih džepova"},
    {"OR301", "Ortodontska analiza"},
    {"RT401", "Ortopantomogram"},
};

struct Doctor {
    const char* name;
    const char* code;
};
// Demo specialists, surname first, codes of seven digits.
const Doctor demoDoctors[] = {
    {"HORVAT IVAN", "1234567"},       {"HORVATIĆ MARIJA", "2345671"}, {"KOVAČEVIĆ ANA", "3456712"},
    {"BABIĆ JOSIP", "4567123"},       {"MARIĆ PETRA", "5671234"},     {"ŠARIĆ TOMISLAV", "6712345"},
    {"ŽUPAN LUCIJA", "7123456"},
};

void seedPelkoActivities(db::Database& d)
{
    for (const Activity& a : demoActivities)
        d.exec(QStringLiteral("INSERT INTO Djelatnosti (SifraDjelatnosti, Djelatnost, Broj) VALUES (?, ?, 0)"),
               {a.code, a.name});
}
void seedListaActivities(db::Database& d)
{
    for (const Activity& a : demoActivities)
        d.exec(QStringLiteral("INSERT INTO Djelatnosti (Sifra, Naziv) VALUES (?, ?)"), {a.code, a.name});
}
void seedInstitutions(db::Database& d)
{
    for (const Institution& i : demoInstitutions)
        d.exec(QStringLiteral("INSERT INTO Ustanove (Sifra, NazivUstanove, Broj) VALUES (?, ?, 0)"),
               {i.code, i.name});
}
void seedProcedures(db::Database& d)
{
    for (const Code& c : demoProcedures)
        d.exec(QStringLiteral("INSERT INTO PostupciSKZ (Sifra, Postupak, Broj) VALUES (?, ?, 0)"), {c.code, c.name});
}
void seedBlueBook(db::Database& d)
{
    for (const Code& c : demoProcedures)
        d.exec(QStringLiteral("INSERT INTO PlavaKnjiga (Sifra, Naziv) VALUES (?, ?)"), {c.code, c.name});
}
void seedSkzDtp(db::Database& d)
{
    for (const Code& c : demoDtp)
        d.exec(QStringLiteral("INSERT INTO SKZDTP (DTP, Naziv, Broj) VALUES (?, ?, 0)"), {c.code, c.name});
}
void seedAllowedDtp(db::Database& d)
{
    for (const Code& c : demoDtp)
        d.exec(QStringLiteral("INSERT INTO DopusteniDTP (DTP, Naziv) VALUES (?, ?)"), {c.code, c.name});
}
void seedDoctors(db::Database& d)
{
    for (const Doctor& c : demoDoctors)
        d.exec(QStringLiteral("INSERT INTO Doktori (ime, Sifra) VALUES (?, ?)"), {c.name, c.code});
}

Table list(Table t)
{
    t.referenceList = true;
    return t;
}

}  // namespace

void declareReferralTables()
{
    // The referral log: one row per paper referral printed, one row per patient, day,
    // activity and diagnosis for e-referrals. Readers take some fields by position.
    declare({"Pelko.mdb",
             "Uputnice",
             {counter("ID"), long_("SifPac"), date("Datum"), text("SifraDjel", 7), text("Djelatnost"),
              text("Ustanova"), text("Dg"), text("DgOpis"), memo("TraziSe"), integer("VrUp"), memo("Napomena"),
              memo("NapomenaTerapija"), withDefault(byte_("Oznaka"), "0")},
             // The analysis of issued referrals reads a period in the order of issue
             // from the second index alone, never from the rows scattered over the log.
             {"CREATE INDEX Uputnice_SifPac ON Uputnice (SifPac, Datum)",
              "CREATE INDEX Uputnice_Razdoblje ON Uputnice (Datum, SifraDjel, Djelatnost, VrUp)"},
             {}});
    declare({"Pelko.mdb", "VrstaUputnice", {integer("Broj"), text("Vrsta", 2)}, {}, [](db::Database& d) {
                 const char* kinds[] = {"A1", "A2", "A3", "B1", "C1", "C2", "C3", "D1", "D2", "A4", "A5", "B2"};
                 for (int i = 0; i < 12; ++i)
                     d.exec(QStringLiteral("INSERT INTO VrstaUputnice (Broj, Vrsta) VALUES (?, ?)"),
                            {i, QString::fromLatin1(kinds[i])});
             }});
    declare(list({"Pelko.mdb",
                  "Djelatnosti",
                  {text("SifraDjelatnosti", 7), text("Djelatnost"), withDefault(long_("Broj"), "0")},
                  // The most picked first, searched by any part of the name: the
                  // second index holds both, so a search reads it alone.
                  {"CREATE INDEX Djelatnosti_Broj ON Djelatnosti (Broj)",
                   "CREATE INDEX Djelatnosti_BrojDjelatnost ON Djelatnosti (Broj DESC, Djelatnost)"},
                  seedPelkoActivities}));
    const std::vector<Column> institution = {counter("ID"),        text("Sifra", 9),    text("NazivUstanove"),
                                             text("Adresa"),       text("PostBroj", 5), text("Mjesto"),
                                             text("Telefon"),      text("Napomena"),    withDefault(long_("Broj"), "0")};
    declare(list({"Pelko.mdb", "Ustanove", institution,
                  {"CREATE INDEX Ustanove_Broj ON Ustanove (Broj)",
                   "CREATE INDEX Ustanove_BrojNaziv ON Ustanove (Broj DESC, NazivUstanove)"},
                  seedInstitutions}));
    declare(list({"Pelko.mdb",
                  "PostupciSKZ",
                  {text("Sifra", 5), text("Postupak"), withDefault(long_("Broj"), "0")},
                  {"CREATE INDEX PostupciSKZ_Broj ON PostupciSKZ (Broj)"},
                  seedProcedures}));
    declare(list({"Pelko.mdb",
                  "SKZDTP",
                  {text("DTP", 5), text("Naziv"), withDefault(long_("Broj"), "0")},
                  {"CREATE INDEX SKZDTP_Broj ON SKZDTP (Broj)"},
                  seedSkzDtp}));
    // Templates of requested procedures: the name and request text, then the
    // procedures in slot order.
    declare({"Pelko.mdb", "PredlozakSKZ", {counter("ID"), text("Naziv"), memo("Tekst")}, {}, {}});
    declare({"Pelko.mdb",
             "PredlozakSKZ2",
             {counter("ID"), long_("IDPredlozak"), text("Sifra"), text("Naziv")},
             {"CREATE INDEX PredlozakSKZ2_IDPredlozak ON PredlozakSKZ2 (IDPredlozak)"},
             {}});

    declare(list({"Lista.mdb", "Djelatnosti", {text("Sifra", 7), text("Naziv")},
                  {"CREATE INDEX Djelatnosti_Sifra ON Djelatnosti (Sifra)"}, seedListaActivities}));
    declare(list({"Lista.mdb", "Ustanove", institution,
                  {"CREATE INDEX Ustanove_Broj ON Ustanove (Broj)", "CREATE INDEX Ustanove_Sifra ON Ustanove (Sifra)",
                   "CREATE INDEX Ustanove_BrojNaziv ON Ustanove (Broj DESC, NazivUstanove)"},
                  seedInstitutions}));
    declare(list({"Lista.mdb", "PlavaKnjiga", {text("Sifra", 5), text("Naziv")}, {}, seedBlueBook}));
    declare(list({"Lista.mdb", "DopusteniDTP", {text("DTP", 5), text("Naziv")}, {}, seedAllowedDtp}));
    declare({"Lista.mdb", "Kzn", {text("Djelatnost"), text("Postupak"), text("SifraDjelatnosti"), text("SifPost", 4)},
             {}, {}});
    declare(list({"Lista.mdb", "Doktori", {text("ime"), text("Sifra", 7)},
                  {"CREATE INDEX Doktori_Sifra ON Doktori (Sifra)"}, seedDoctors}));
    // Links of public-health prescriptions to visits; nothing here writes them, a
    // prescription's cancellation deletes them.
    declare({"Vuru.mdb", "HZJZRecepti", {counter("ID"), long_("IdentifikatorIzvjesca"), text("SifraLijeka")},
             {"CREATE INDEX HZJZRecepti_Posjeta ON HZJZRecepti(IdentifikatorIzvjesca)"}, {}});
    // The e-referrals of a visit, by position: 2 the identifier, 4 the referral
    // type, 6 the activity, 7 the case.
    declare({"Vuru.mdb", "HZZOSKZZIBOLUputnice",
             {long_("ID"), long_("IdentifikatorIzvjesca"), text("IdentifikatorUputnice"), text("RedniBroj"),
              text("VrstaUputnice"), text("Rezerva5"), text("Djelatnost"), text("IDSlucaja")},
             {"CREATE INDEX HZZOSKZZIBOLUputnice_Posjeta ON HZZOSKZZIBOLUputnice(IdentifikatorIzvjesca, IDSlucaja)"},
             {}});
    declarePaperReferralTables();
}

}  // namespace referrals
