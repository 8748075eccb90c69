#pragma once
// Column positions of the invoice register and its item tables. The invoice window,
// the printouts and the insurer-file writers read and write these rows by position
// (field N of "select *" is grid column N of the invoice list), so every position
// used anywhere is named here once; the table declarations follow the same list.
namespace invoices {

// ProtSkupRacuni: one row per invoice of any kind (75 columns).
namespace inv {
enum : int {
    ID = 0,
    Broj = 1,
    Pacijent = 2,
    Datum = 3,
    DatumOd = 4,
    DatumDo = 5,
    Dg = 6,
    Isp = 7,
    Kat = 8,
    BrojPotvrde = 9,
    ViseOd65 = 10,
    OslSudj = 11,
    Dopunsko = 12,
    BrojDopunskog = 13,
    DrzavaKonvencije = 14,
    BrojKonvencije = 15,
    IndikatorKonvencije = 16,
    VrBodaDr = 17,
    VrBodaTehn = 18,
    Donator = 19,
    DDK = 20,
    IznosUkupno = 21,
    IznosTehnicar = 22,
    IznosGlavarina = 23,
    Sudjelovanje = 24,
    IznosDopunsko = 25,
    IznosOsnovno = 26,
    Ispis = 27,
    IDPac = 28,
    God = 29,
    PredbrojRac = 30,
    // The insurer record, 31 to 74: copied into the header line of the insurer's file.
    IdSloga = 31,
    SifraOrdinacije = 32,
    NazivOrdinacije = 33,
    BrojOsobnogR = 34,
    BrojDopunskogR = 35,
    DatumRacuna = 36,
    Oznaka00 = 37,
    BrojRacuna = 38,
    PodatakPU = 39,
    SifraDoktora = 40,
    SifraSudjelovanja = 41,  // empty unless typed: the file copies it as a field
    Rezerva42 = 42,
    PocetakLijecenja = 43,
    ZavrsetakLijecenja = 44,
    PotvrdaDio1 = 45,
    PotvrdaDio2 = 46,
    Rezerva47 = 47,
    Rezerva48 = 48,
    Rezerva49 = 49,
    OznakaKategorije = 50,
    SudjelovanjeDN = 51,
    SifOslSudj = 52,
    BrOsigDio1 = 53,
    BrOsigDio2 = 54,
    BrojIskDop = 55,
    PrezimePac = 56,
    ImePac = 57,
    VrijemeKreiranja = 58,
    DrzavaKonv = 59,
    BrojKonv = 60,
    IndikatorKonv = 61,
    Rezerva62 = 62,
    DgRacuna = 63,
    IznosSudjelovanja = 64,
    IznosDopunskoTekst = 65,
    IznosGlavarinaTekst = 66,
    Rezerva67 = 67,
    IznosUkupnoTekst = 68,
    MBO = 69,
    RacunOsnovno = 70,
    RacunDopunsko = 71,
    AdresaPac = 72,
    VrstaRacuna = 73,
    BrojPotvrde14 = 74,
    count = 75
};
}  // namespace inv

// ProtSkupRacuni2: the items of a prosthetic invoice (24 columns).
namespace pitem {
enum : int {
    ID = 0,
    IDRac = 1,
    Sifra = 2,
    Kol = 3,
    VrstaDr = 4,       // kind code of the doctor's line
    SifraDr = 5,       // DTP code of the doctor's line
    KolDr = 6,         // quantity "0.00"
    FaktorDr = 7,      // "52.00"
    CijenaPolje6 = 8,
    CijenaPolje4 = 9,
    VrstaTehn = 10,    // kind code of the technician's line
    SifraTehn = 11,    // technician (laboratory) code
    KolTehn = 12,
    FaktorTehn = 13,
    CijenaPolje10 = 14,
    CijenaPolje11 = 15,
    VrstaDL020 = 16,   // kind code of the DL020 line
    CijenaTehn = 20,   // technician's unit price "0.00"
    CijenaDr = 22,     // doctor's unit price "0.00"
    BrElem = 23,
    count = 24
};
}  // namespace pitem

// ProtSkupRacuni3: the items of a personal invoice (8 columns).
namespace oitem {
enum : int { ID = 0, IDRac = 1, Datum = 2, Sifra = 3, Cijena = 4, Kol = 5, OznakaStavke = 6, Tip = 7, count = 8 };
}  // namespace oitem

// ProtRadDTPN: the prosthetic price list (16 columns).
namespace price {
enum : int {
    ID = 0,
    DTP = 2,
    Naziv = 4,
    SifraTehn = 5,
    Cijena6 = 6,
    CijenaDr = 7,
    CijenaTehn = 8,
    Cijena10 = 10,
    Polje11 = 11,
    CijenaDL022 = 15,
    count = 16
};
}  // namespace price

}  // namespace invoices
