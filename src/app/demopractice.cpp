#include "app/demopractice.h"

#include "platform/db/database.h"

namespace app {

void fillDemoPractice()
{
    db::Database pelko(QStringLiteral("Pelko.mdb"));
    db::Transaction tx(pelko);
    pelko.exec(QStringLiteral(
                   "UPDATE OpciUstanova SET NazivUstanove = ?, AdresaOrdinacije = ?, Mjesto = ?, SifraPU = ?, "
                   "SifraUstanove = ?, OIB = ?, Telefon = ?, VrijednostBoda = ?, Ulica = ?, Kbr = ?, PostanskiBroj = ?"),
               {"DEMO Ordinacija dentalne medicine", "Ilica 1", "Zagreb", "041", "123456789", "12345678903",
                "01 1234 567", 6.5, "Ilica", "1", "10000"});
    pelko.exec(QStringLiteral("UPDATE OpciDrSr SET ImeDoktora = ?, PrezimeDoktora = ?, SifraDoktora = ?, "
                              "ImeSestre = ?, PrezimeSestre = ?, SifraSestre = ?, MBODr = ?"),
               {"Ana", "Demo", "1234567", "Iva", "Demo", "7654321", "123456789"});
    // A few invented patients (MBOs and OIBs with valid check digits).
    const db::Params patients[] = {
        {"Horvat", "Ana", "1978-04-12", "Ž", "123456782", "04112345678", "041", "O", "Ilica 10", "Zagreb", "10000", "12345678903"},
        {"Čačić", "Ivan", "1965-11-03", "M", "234567896", "04123456789", "041", "O", "Vlaška 5", "Zagreb", "10000", "23456789013"},
        {"D'Ambrosio", "Marko", "1990-07-21", "M", "345678904", "04134567890", "041", "O", "Savska 3", "Zagreb", "10000", "34567890125"},
        {"Đurđević", "Željka", "2012-02-29", "Ž", "456789011", "04145678901", "041", "O", "Maksimirska 44", "Zagreb", "10000", "45678901239"},
    };
    for (const db::Params& p : patients)
        pelko.exec(QStringLiteral("INSERT INTO Popis (Prezime, Ime, DatRodj, Spol, MB, BrojOsigOsobe, SifraIspostave, "
                                  "KatOsig, Ulica, Grad, Posta, OIB, Izbrisan) VALUES (?,?,?,?,?,?,?,?,?,?,?,?,0)"),
                   p);
    tx.commit();
}

}  // namespace app
