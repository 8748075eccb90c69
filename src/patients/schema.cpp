#include "patients/schema.h"
#include "platform/schema/schema.h"

namespace patients {

using namespace schema;

// The patient register. Many routines read its rows by position (the current
// patient's slots copy positions 1 to 30, 38, 39 and 65 to 69; invoices, reports
// and the find box read 1 to 15, 22, 28 to 30), so the order below is part of the
// interface and never changes; new columns are only ever appended.
void declarePopis()
{
    declare({"Pelko.mdb", "Popis",
             {
                 counter("ID"),                     // 0
                 text("Prezime"),                   // 1
                 text("Ime"),                       // 2
                 date("DatRodj"),                   // 3
                 text("Spol", 1),                   // 4
                 text("MB", 9),                     // 5
                 text("JMBG", 13),                  // 6
                 text("BrojOsigOsobe", 11),         // 7
                 text("BrojObveze", 11),            // 8
                 text("SifraIspostave", 3),         // 9
                 text("KatOsig"),                   // 10
                 text("OsnovaOsiguranja", 3),       // 11
                 text("Nositelj"),                  // 12
                 text("Ulica"),                     // 13
                 text("Grad"),                      // 14
                 text("Posta", 5),                  // 15
                 text("Telefon"),                   // 16
                 text("Fax"),                       // 17
                 text("Mobitel"),                   // 18
                 text("Mail"),                      // 19
                 text("IskaznicaVrijediDo", 8),     // 20 "dd.mm.yy" as the card gives it
                 yesno("OslobSudj"),                // 21
                 text("SifraOslob", 2),             // 22
                 text("BrojIskOsl"),                // 23
                 date("IskOslVrijediDo"),           // 24
                 yesno("Dopunsko"),                 // 25
                 text("BrojIskDop"),                // 26
                 date("IskDopVrijediDo"),           // 27
                 text("DrzavaKonvencije"),          // 28
                 text("BrojKonvencije"),            // 29
                 text("IndikatorKonvencije"),       // 30
                 text("FiksTel"),                   // 31
                 text("MobTel"),                    // 32
                 text("Zanimanje"),                 // 33
                 text("RadnoMjesto"),               // 34
                 text("TvrtkaZaposlenja"),          // 35
                 text("Titula"),                    // 36
                 text("Nadimak"),                   // 37
                 yesno("DonatorOrgana"),            // 38
                 yesno("DDK"),                      // 39
                 text("DjevojackoPrezime"),         // 40
                 text("ImeOca"),                    // 41
                 yesno("Neprijeporan"),             // 42
                 yesno("Privatni"),                 // 43
                 yesno("Strani"),                   // 44
                 yesno("Umro"),                     // 45
                 yesno("Ispisan"),                  // 46
                 text("StatusOstalo", 20),          // 47
                 yesno("Alarm"),                    // 48
                 yesno("Hepatitis"),                // 49
                 yesno("AIDS"),                     // 50
                 yesno("Tlak"),                     // 51
                 yesno("Diabetes"),                 // 52
                 yesno("Aritmija"),                 // 53
                 yesno("Infarkt"),                  // 54
                 yesno("VitiumCordis"),             // 55
                 yesno("Herpes"),                   // 56
                 yesno("Klaustrofobija"),           // 57
                 yesno("Nekontaktibilnost"),        // 58
                 memo("Alergije"),                  // 59 (up to 768 characters)
                 text("InfektivneBolesti", 255),    // 60
                 text("Anamneza", 255),             // 61
                 text("Biljeske", 255),             // 62
                 text("TerapijaOpca", 255),         // 63
                 date("DatumUpisa"),                // 64
                 text("OIB", 11),                   // 65
                 yesno("PolicaAktivna"),            // 66
                 text("IzabraniDr"),                // 67
                 date("DatumProvjere"),             // 68
                 text("IzabraniDent"),              // 69
                 text("BrojKartona"),               // 70
                 yesno("Izbrisan"),                 // 71
                 text("Nosor", 1),                  // 72
                 text("DopOsiguravatelj", 5),       // 73
             },
             {
                 "CREATE INDEX Popis_Prezime ON Popis(Prezime, Ime)",
                 "CREATE INDEX Popis_MB ON Popis(MB)",
                 "CREATE INDEX Popis_BrojOsigOsobe ON Popis(BrojOsigOsobe)",
                 "CREATE INDEX Popis_OIB ON Popis(OIB)",
                 "CREATE INDEX Popis_JMBG ON Popis(JMBG)",
                 // The chooser and the register lists in alphabetical order read their
                 // rows from this index alone: the order, the birth date and the flags
                 // their conditions test are in it.
                 "CREATE INDEX Popis_Abeceda ON Popis(Prezime, Ime, DatRodj, Izbrisan, Neprijeporan, Privatni, "
                 "Strani, Ispisan, Umro, StatusOstalo)",
                 // The birth date as the chooser shows and searches it ("dd.mm.yyyy").
                 "CREATE INDEX Popis_DatRodjTekst ON Popis(strftime('%d.%m.%Y', DatRodj))",
                 // The birth day and month with the chooser's order, for a typed day and
                 // month matched by many patients.
                 "CREATE INDEX Popis_DanMjesec ON Popis(strftime('%d.%m', DatRodj), Prezime, Ime, DatRodj, Izbrisan)",
                 // The register lists in another order than the name's are read in that
                 // order from these indexes alone, each holding the flags its lists
                 // test, so that a list costs its rows and never a sort of the register.
                 "CREATE INDEX Popis_PoDobi ON Popis(DatRodj, Prezime, Ime, Izbrisan, Neprijeporan)",
                 "CREATE INDEX Popis_PoIspostavi ON Popis(SifraIspostave, Prezime, Ime, Izbrisan, Neprijeporan)",
                 "CREATE INDEX Popis_PoKategoriji ON Popis(KatOsig, Prezime, Ime, Izbrisan, Neprijeporan)",
                 "CREATE INDEX Popis_PoSpolu ON Popis(Spol, Prezime, Ime, Izbrisan, Neprijeporan)",
                 "CREATE INDEX Popis_PoMjestu ON Popis(Grad, Ulica, Prezime, Ime, Izbrisan)",
             },
             {}});
}

void declareSchema()
{
    declarePopis();
}

}  // namespace patients
