// The companion's database kovradb.mdb as this program and the companion share it:
// the queue, the request tables the senders write, the answer tables the companion
// writes, and the companion's own settings; plus the health cases of Pelko.mdb and
// the visit-to-case links of Vuru.mdb that case opening writes first.
//
// Column order is part of the contract: requesters, the companion and the readers
// address many columns by position. Names of columns whose meaning only the
// companion knows were chosen here once and stay. The companion's settings rows
// that the practice data keep current (KovragentSvojstva, ZaposlenikOrdinacija,
// ZahtjevZaDozvolomZaRad) are declared with the shared state.
#include "core/schema.h"
#include "platform/schema/schema.h"

namespace core {

using namespace schema;

namespace {

// The database file that every kovraTable and requestTable declaration goes into; the error texts
// and the case tables name their own files.
const QString kovra = QStringLiteral("kovradb.mdb");

// Builds a statement that indexes one column uniquely, with the index named table_column; the
// column defaults to ID, as in uniqueId("PorukeZaSlanje").
QString uniqueId(const QString& table, const QString& column = QStringLiteral("ID"))
{
    // QString::arg with two strings fills every %1 with the table and %2 with the column:
    // uniqueId("CWS_Echo", "Id") gives CREATE UNIQUE INDEX CWS_Echo_Id ON CWS_Echo(Id).
    return QStringLiteral("CREATE UNIQUE INDEX %1_%2 ON %1(%2)").arg(table, column);
}
// Names its index the same way as uniqueId, so a given table and column can take only one of the
// two, since both would be called table_column.
QString indexOn(const QString& table, const QString& column)
{
    // indexOn("Storno", "IdentifikatorPoruke") gives CREATE INDEX Storno_IdentifikatorPoruke ON
    // Storno(IdentifikatorPoruke).
    return QStringLiteral("CREATE INDEX %1_%2 ON %1(%2)").arg(table, column);
}

// Declares a table of kovradb.mdb with exactly the given index statements; a table passed no
// indexes gets none.
void kovraTable(const QString& name, std::vector<Column> cols, std::vector<QString> indexes = {})
{
    // declare takes the file, the table, its columns in order, the index statements and a function
    // given the database, which is empty here.
    declare({kovra, name, std::move(cols), std::move(indexes), {}});
}

// A request table whose column 0 is a counter value handed out by the program.
void requestTable(const QString& name, std::vector<Column> cols, const QStringList& searched = {},
                  const std::vector<QString>& more = {})
{
    // The key is read from the first column before cols is moved below, so cols must hold at least
    // one column; its name is used as written, Id or ID.
    const QString key = cols.front().name;
    // The unique key index comes first: ReceptHRV gets ReceptHRV_Id, then
    // ReceptHRV_IdentifikacijskiBrojPacijenta from searched, then its composite index from more.
    std::vector<QString> indexes{uniqueId(name, key)};
    for (const QString& column : searched) indexes.push_back(indexOn(name, column));
    // Statements in more go in verbatim, after the generated ones, for indexes over several
    // columns.
    indexes.insert(indexes.end(), more.begin(), more.end());
    declare({kovra, name, std::move(cols), std::move(indexes), {}});
}

// The queue's positions are ID 0, TipPoruke 1, IdentifikatorPoruke 2, Verzija 3, StatusPoruke 4,
// Exception 5, RequestId 6 and Prioritet 7; only a column added after Prioritet leaves them all in
// place.
void declareQueue()
{
    // 0-3 and 7 are written by the program; StatusPoruke, Exception and RequestId
    // by the companion (StatusPoruke also by the program at creation and by the
    // resend of failed visit reports). Column 7 and StatusPoruke are two columns:
    // the capitation request writes both.
    kovraTable("PorukeZaSlanje",
               {long_("ID"), text("TipPoruke", 50), long_("IdentifikatorPoruke"), integer("Verzija"),
                withDefault(integer("StatusPoruke"), "0"), memo("Exception"), text("RequestId", 99),
                integer("Prioritet")},
               {uniqueId("PorukeZaSlanje"), indexOn("PorukeZaSlanje", "IdentifikatorPoruke")});
}

// Every table declared with requestTable gets a unique index on its first column; every table here
// declared with kovraTable starts with a database counter and gets only the indexes it names.
void declareRequests()
{
    // MBOsiguraneOsobe is declared with 9, as in every table of this file that holds it; lookups
    // by it and by PrezimePacijenta have indexes.
    requestTable("HZZOInfoOPacijentu",
                 {long_("Id"), text("MBOsiguraneOsobe", 9), text("ImePacijenta"), text("PrezimePacijenta"),
                  date("DatumRodjenja"), long_("BrojOsiguraneOsobeUred"), long_("BrojOsiguraneOsobe")},
                 {"MBOsiguraneOsobe", "PrezimePacijenta"});

    // Has 30 columns; each Rezerva column is named after its own position (Rezerva2 at 2,
    // Rezerva23 at 23), and IdentifikacijskiBrojPacijenta, the searched column, sits at 17.
    requestTable("ReceptHRV",
                 {long_("Id"), text("IdentifikatorRecepta"), text("Rezerva2"), text("ListaLijekova"),
                  memo("Napomena"), datetime("DatumVrijemePropisivanja"), byte_("Hitnost"),
                  integer("PrekoracenjeDoze"), integer("VrstaRecepta"), double_("Ponavljanja"),
                  byte_("Zamjena"), integer("BrojPrimjeraka"), text("KljucOpojneDroge"), integer("Prevencija"),
                  text("BrojIzvjesca"), text("VrstaIzvjesca"), text("SifraDijagnoze"),
                  text("IdentifikacijskiBrojPacijenta"), text("TipIdentifikatora"), text("ImePacijenta"),
                  text("PrezimePacijenta"), text("Spol"), date("DatumRodjenjaPacijenta"), text("Rezerva23"),
                  text("KategorijaOsiguranja"), text("SifraDopunskogOsiguravatelja"),
                  text("BrojDopunskeIskaznice"), text("Djelatnost"), text("VrstaPreporuke"),
                  text("SifraSpecijalistaPreporuke")},
                 {"IdentifikacijskiBrojPacijenta"},
                 // The latest prescription of an identifier is the last entry of its
                 // range here, found without reading the rows before it.
                 {QStringLiteral("CREATE INDEX ReceptHRV_IdentifikatorId ON ReceptHRV(IdentifikatorRecepta, Id)")});
    // Indexed on IdReceptHRV, so all rows carrying one value of it are found through the index.
    requestTable("ReceptHRVLijekovi",
                 {long_("Id"), long_("IdReceptHRV"), text("VrstaProizvoda"), text("SifraLijekaSupstance"),
                  text("Signatura"), double_("Kolicina")},
                 {"IdReceptHRV"});

    // The Rezerva names again give positions, Rezerva2 at 2 and Rezerva8 at 8, so VrstaUputnice is
    // at 3 and DatumIzdavanja at 4; the indexed IdentifikacijskiBroj is at 14.
    requestTable("SKZZIBOLUputnica2",
                 {long_("Id"), text("IdentifikatorUputnice"), text("Rezerva2"), text("VrstaUputnice", 2),
                  datetime("DatumIzdavanja"), text("BrojRegistracije"), text("VrstaRegistracije"),
                  text("SifraOslobodjenja"), text("Rezerva8"), integer("PacijentUSkrbi"), memo("Napomena"),
                  text("SpecijalistUpucivanja"), text("MedicinskaDjelatnostUpucivanja"), text("TipIdentifikatora"),
                  text("IdentifikacijskiBroj"), text("ImePacijenta"), text("PrezimePacijenta"), text("Spol"),
                  date("DatumRodjenja"), text("DrzavaOsiguranja"), text("Djelatnost"), text("VrstaPreporuke"),
                  text("SifraSpecijalistaPreporuke"), text("StupanjPotrebe"), text("SifrarnikStupnjaPotrebe")},
                 {"IdentifikacijskiBroj"});
    // Both tables that follow the e-referral index IdUputnice, so the rows sharing one value of it
    // are read through that index.
    requestTable("SKZZIBOLUputnica2Postupci",
                 {long_("Id"), long_("IdUputnice"), text("PostupakPlavaKnjiga"), text("PPTPPostupak"),
                  memo("TekstualniOpis")},
                 {"IdUputnice"});
    requestTable("SKZZIBOLUputnica2Dijagnoze", {long_("Id"), long_("IdUputnice"), text("SifraDijagnoze")},
                 {"IdUputnice"});
    // Declared with kovraTable: the database counts its ID, and it carries no index statements.
    kovraTable("SKZZIBOLUputnica2PrioretizacijskiKriterijiNarucivanja",
               {counter("ID"), long_("IdUputnice"), text("PrioretizacijskiKriterijiNarucivanja")});
    // The older e-referral format, only read.
    requestTable("SKZZIBOLUputnica",
                 {long_("Id"), datetime("DatumIzdavanja"), text("Prezime"), text("Ime"), text("Djelatnost")});
    // Again has a counter ID; IdentifikatorUputnice here is a long, not text as in
    // SKZZIBOLUputnica2.
    kovraTable("SKZZIBOLUputnicaPostupci",
               {counter("ID"), long_("IdentifikatorUputnice"), text("NazivPostupka")});

    // Has 20 columns; Rezerva6 holds position 6, and Anamneza, Status, RazlogDolaska and Preporuka
    // are memos at 16 to 19.
    requestTable("StomEncounterReport",
                 {long_("Id"), text("IdentifikatorIzvjesca"), datetime("DatumVrijemePosjeta"),
                  text("SifraOslobodjenja"), text("SifraDopunskogOsiguravatelja"), text("BrojDopunskeIskaznice"),
                  text("Rezerva6"), text("OznakaSudjelovanja"), text("TipIdentifikatora"),
                  text("IdentifikacijskiBroj"), text("Ime"), text("Prezime"), text("Spol"), date("DatumRodjenja"),
                  text("DrzavaOsiguranja"), text("Djelatnost"), memo("Anamneza"), memo("Status"),
                  memo("RazlogDolaska"), memo("Preporuka")});
    // This table and those after it up to StomSlucajRecepti hold the program's key at 0 and a long
    // at 1 (IdIzvjesca or IdEncounterSlucaj), with no index beyond the key.
    requestTable("StomEncounterSlucaj",
                 {long_("Id"), long_("IdIzvjesca"), text("IdentifikatorSlucaja"), text("StatusSlucaja"),
                  date("DatumUtvrdjivanja"), text("OsnovnaDijagnoza"), text("DopunskaDijagnoza")});
    // Corrections and complications share one layout: the key, IdEncounterSlucaj and
    // IdentifikatorGlavnogSlucaja.
    requestTable("StomSlucajKorekcije",
                 {long_("Id"), long_("IdEncounterSlucaj"), text("IdentifikatorGlavnogSlucaja")});
    requestTable("StomSlucajKomplikacije",
                 {long_("Id"), long_("IdEncounterSlucaj"), text("IdentifikatorGlavnogSlucaja")});
    requestTable("StomSlucajPostupci",
                 {long_("Id"), long_("IdEncounterSlucaj"), text("Rezerva2"), text("SifraPostupka")});
    requestTable("StomSlucajLijecenje",
                 {long_("Id"), long_("IdEncounterSlucaj"), text("Zub"), text("Rezerva3"), text("SifraPostupka")});
    requestTable("StomSlucajIzvjesca",
                 {long_("Id"), long_("IdEncounterSlucaj"), text("IdentifikatorIzvjesca"), long_("VrstaIzvjesca")});
    requestTable("StomSlucajSKZZUputnice",
                 {long_("Id"), long_("IdEncounterSlucaj"), text("IdentifikatorUputnice"), text("Rezerva3"),
                  text("VrstaUputnice"), text("Rezerva5"), text("Djelatnost")});
    requestTable("StomSlucajRecepti",
                 {long_("Id"), long_("IdEncounterSlucaj"), text("IdentifikatorRecepta"), text("Rezerva3"),
                  text("SifraLijeka"), text("Zub"), text("SifraDijagnoze")});

    // IdentifikatorPoruke is declared with 99, as in OStorno, and is indexed beside the key.
    requestTable("Storno",
                 {long_("Id"), text("IdentifikatorStorna"), datetime("DatumVrijemeStorna"),
                  text("IdentifikatorPoruke", 99), text("TipStorniranePoruke")},
                 {"IdentifikatorPoruke"});

    // The dental-status message: the database hands out every row key.
    kovraTable("KomunikacijskaPoruka",
               {counter("ID"), long_("ID_KomunikacijskaPorukaData"), text("Djelatnost"), text("SifraLijecnika"),
                text("SifraUstanove"), text("ImeLijecnika"), text("PrezimeLijecnika")});
    // Rezerva3 and Rezerva4 hold positions 3 and 4, so DatumVrijeme sits at 5 and the OS_ columns
    // at 6 to 15.
    kovraTable("KomunikacijskaPorukaData",
               {counter("ID"), text("IdentifikatorPoruke"), text("VrstaPoruke"), text("Rezerva3"),
                text("Rezerva4"), datetime("DatumVrijeme"), text("OS_TipIdentifikacije"),
                text("OS_IdentifikacijskiBroj"), text("OS_Ime"), text("OS_Prezime"), text("OS_Spol"),
                date("OS_DatumRodenja"), text("OS_AdresaUlica"), text("OS_AdresaKucniBroj"),
                text("OS_AdresaGrad"), text("OS_AdresaPostanskiBroj")});
    // Negacija is a yes/no column and Kolicina an integer; Rezerva6 holds position 6.
    kovraTable("KomunikacijskaPorukaPostupci",
               {counter("ID"), long_("ID_KomunikacijskaPorukaData"), text("SifraPostupkaLista"),
                text("SifraPostupkaVrijednost"), text("NacinPostupka"), yesno("Negacija"), text("Rezerva6"),
                integer("Kolicina"), datetime("DatumVrijeme")});
    // VrijednostEntiteta is the only column declared single in this file.
    kovraTable("KomunikacijskaPorukaPostupciEntiteti",
               {counter("ID"), long_("ID_KomunikacijskaPorukaPostupci"), text("TipEntiteta"), text("StatusLista"),
                text("StatusVrijednost"), text("PodvrstaLista"), text("PodvrstvaVrijednost"),
                single("VrijednostEntiteta"), text("Komentar")});
    kovraTable("KomunikacijskaPorukaPrimatelji",
               {counter("ID"), long_("ID_KomunikacijskaPoruka"), text("PrimateljLista"), text("Primatelj")});
    kovraTable("KomunikacijskaPorukaDodatniPodaci",
               {counter("ID"), long_("ID_KomunikacijskaPoruka"), memo("Podaci")});

    // The policy window's queries.
    requestTable("InfoOPacijentu",
                 {long_("Id"), text("MBOsiguraneOsobe", 9), text("ImePacijenta"), text("PrezimePacijenta")},
                 {"MBOsiguraneOsobe"});
    // Rezerva4 and Rezerva6 keep MBOsiguraneOsobe at 5, and PeriodOd and PeriodDo are dates at 7
    // and 8.
    requestTable("UpitOStatusuPolice",
                 {long_("Id"), text("ImePacijenta"), text("PrezimePacijenta"), text("VrstaPolice"),
                  text("Rezerva4"), text("MBOsiguraneOsobe", 9), text("Rezerva6"), date("PeriodOd"),
                  date("PeriodDo")},
                 {"MBOsiguraneOsobe"});
    // Keyed on ID in capitals, which names its unique index HZZOInfoGlavarina_ID; it has no other
    // index.
    requestTable("HZZOInfoGlavarina", {long_("ID"), text("MBOLijecnika")});

    // The supplementary insurers' requests: the database hands out the ID.
    kovraTable("IO_DohvatiOthers",
               {counter("ID"), text("SifraOsiguravatelja", 8), text("PacijentOIB", 11), text("DatumPosjete")});
    // IO_Autorizacija and IO_Storno share their first seven columns and differ only in the eighth:
    // SifraUstanove here and AutorizacijskiKod there; SifraOsiguravatelja is declared with 8 and
    // PacijentOIB with 11 in all three insurer requests.
    kovraTable("IO_Autorizacija",
               {counter("ID"), text("SifraOsiguravatelja", 8), text("PacijentOIB", 11), text("BrojPolice"),
                date("DatumTroska"), double_("IznosSudjelovanja"), integer("Kolicina"),
                text("SifraUstanove", 20)});
    kovraTable("IO_Storno",
               {counter("ID"), text("SifraOsiguravatelja", 8), text("PacijentOIB", 11), text("BrojPolice"),
                date("DatumTroska"), double_("IznosSudjelovanja"), integer("Kolicina"),
                text("AutorizacijskiKod")});

    // The portal's requests.
    requestTable("CWS_Echo", {long_("Id"), integer("Poruka")});
    // Racun is a yes/no column after two text columns.
    requestTable("CWS_Upload",
                 {long_("Id"), text("NazivDatoteke"), text("PutanjaDatoteke"), yesno("Racun")});
    // This request and the two after it each hold one value after the key: an integer Zahtjev
    // here, a long Zahtjev next, then the text RezultatObradeRequest.
    requestTable("CWS_ListaPacijenataLastZip", {long_("Id"), integer("Zahtjev")});
    requestTable("CWS_ListaRezultataObradeList", {long_("Id"), long_("Zahtjev")});
    requestTable("CWS_RezultatObrade", {long_("Id"), text("RezultatObradeRequest")});
}

// Every table here starts with a database counter, named ID, Id or, in OUpitOStatusuPolice,
// RedniBroj, and is declared with kovraTable, so no unique index is made for it.
void declareAnswers()
{
    // RequestId is declared with 99, as in the queue, and is indexed, so the status rows of one
    // request are found without a scan.
    kovraTable("StatusPoruka",
               {counter("ID"), text("RequestId", 99), text("AckTypeCode"), text("AckDetailCode"),
                datetime("VrijemePrimitka"), text("ReasonText")},
               {indexOn("StatusPoruka", "RequestId")});
    // RequestId is indexed as in StatusPoruka, and TipPoruke is declared with 50 as in the queue.
    kovraTable("PrimljenePoruke",
               {counter("ID"), text("RequestId", 99), text("AckTypeCode"), text("QueryResponseTypeCode"),
                text("ReasonText"), long_("IdentifikatorOdgovora"), text("TipPoruke", 50),
                datetime("VrijemePrimitka")},
               {indexOn("PrimljenePoruke", "RequestId")});
    // Indexed on IdentifikatorPoruke, the column that Storno also indexes.
    kovraTable("OStorno",
               {counter("Id"), text("IdentifikatorPoruke", 99), text("AckTypeCode"), datetime("VrijemePrimitka")},
               {indexOn("OStorno", "IdentifikatorPoruke")});

    // Indexed on IdentifikatorRecepta, which sits at 2 after the counter and IdentifikatorPoruke.
    kovraTable("OReceptHRV",
               {counter("Id"), text("IdentifikatorPoruke"), text("IdentifikatorRecepta"), text("SifraLjekarne"),
                text("NazivLjekarne"), datetime("VrijemeIzdavanjaLijeka"), text("InformacijaOIzdavanjuLijeka"),
                memo("Napomena"), text("SifraLjekarnika"), text("ImeLjekarnika"), text("PrezimeLjekarnika")},
               {indexOn("OReceptHRV", "IdentifikatorRecepta")});
    // Indexed on IdOReceptHRV, so the rows carrying one value of it are read together.
    kovraTable("OReceptHRVLijekovi",
               {counter("ID"), long_("IdOReceptHRV"), text("VrstaProizvoda"), text("SifraLijeka"),
                text("NazivLijeka"), double_("Kolicina"), text("NacinUpotrebe")},
               {indexOn("OReceptHRVLijekovi", "IdOReceptHRV")});
    // Has 18 columns and no index statement; Anamneza and Terapija are memos at 12 and 13,
    // MisljenjeKomentar and Preporuka at 15 and 16, and IdentifikatorNalaza is last at 17.
    kovraTable("OSKZZIBOLUputnica2",
               {counter("Id"), text("IdentifikatorUputnice"), datetime("VrijemeObavljanja"),
                text("IdentifikacijskiBroj"), text("ImePacijenta"), text("PrezimePacijenta"), date("DatumRodjenja"),
                text("SifraUstanoveSpecijaliste"), text("SifraSpecijaliste"), text("VrstaGreske"),
                text("Djelatnost"), text("VrstaNalaza"), memo("Anamneza"), memo("Terapija"),
                text("NazivUstanoveSpecijaliste"), memo("MisljenjeKomentar"), memo("Preporuka"),
                text("IdentifikatorNalaza")});
    // IdOdgovora is a long with no index declared; VaznostDijagnoze is an integer and Komentar a
    // memo.
    kovraTable("OSKZZIBOLUputnica2Dijagnoze",
               {counter("ID"), long_("IdOdgovora"), integer("VaznostDijagnoze"), text("SifraDijagnoze"),
                text("TipDijagnoze"), memo("Komentar")});

    // BrojPolice comes before MBOsiguraneOsobe here, which puts MBOsiguraneOsobe at 2 rather than
    // at 1 as in the request InfoOPacijentu.
    kovraTable("OInfoOPacijentu",
               {counter("Id"), text("BrojPolice"), text("MBOsiguraneOsobe", 9), text("ImePacijenta"),
                text("PrezimePacijenta")});
    // The policy window polls the answers by the answer's id.
    kovraTable("OInfoOPacijentuLijecnik",
               {counter("ID"), long_("IdentifikatorOdgovora"), text("VrstaOdabranogLijecnika"),
                text("SifraLijecnika")},
               {indexOn("OInfoOPacijentuLijecnik", "IdentifikatorOdgovora")});
    // One row per policy: Id is the answer's, shared by its policies.
    kovraTable("OUpitOStatusuPolice",
               {counter("RedniBroj"), long_("Id"), text("OsiguravateljTipPolice"), text("BrojPolice"),
                text("TipPolice"), text("StatusPolice"), date("TrajanjeOd"), date("TrajanjeDo"),
                text("Osiguravatelj")},
               {indexOn("OUpitOStatusuPolice", "Id")});

    // RequestId is a number in this table (it goes unquoted into the reader's query).
    kovraTable("HZZO_O_InfoGlavarina",
               {counter("ID"), long_("RequestId"), date("DatumOd"), date("DatumDo"), long_("BrojOsiguranika"),
                long_("BrojOsiguranikaDo18"), long_("BrojOsiguranika19Do64"), long_("BrojOsiguranikaOd65"),
                double_("Glavarina"), double_("Korektivni"), double_("Iznos"), text("SifraLijecnika"),
                text("Napomena")},
               {indexOn("HZZO_O_InfoGlavarina", "RequestId")});

    // DatumRodjenja, DopunskoOd and DopunskoDo are text with 10, not date columns; OIB is declared
    // with 11, as PacijentOIB is in the insurer requests.
    kovraTable("HZZO_O_InfoOPacijentu",
               {counter("Id"), date("DatumUpita"), text("ImePacijenta"), text("PrezimePacijenta"),
                text("DatumRodjenja", 10), yesno("HrvatskiBranitelj"), text("MBOsiguraneOsobe", 9), text("OIB", 11),
                text("Ulica"), text("KucniBroj"), text("PostanskiBroj"), text("SifraNaselja"),
                text("BrojPoliceDopunsko"), text("DopunskoOd", 10), text("DopunskoDo", 10)},
               {indexOn("HZZO_O_InfoOPacijentu", "DatumUpita"), indexOn("HZZO_O_InfoOPacijentu", "MBOsiguraneOsobe"),
                indexOn("HZZO_O_InfoOPacijentu", "PrezimePacijenta")});
    // Rows are found by IdOdgovora through its index; every column after IdOdgovora, VrijediOd and
    // VrijediDo included, is text.
    kovraTable("HZZO_O_InfoOPacijentuOsnovno",
               {counter("ID"), long_("IdOdgovora"), text("NositeljClan"), text("OsnovaOsiguranja"),
                text("BrojOsiguraneOsobe"), text("VrijediOd"), text("VrijediDo"), text("SifraPodrucnogUreda"),
                text("KategorijaOsiguranja")},
               {indexOn("HZZO_O_InfoOPacijentuOsnovno", "IdOdgovora")});
    // Indexed on IdOdgovora, like the table above.
    kovraTable("HZZO_O_InfoOPacijentuLijecnici",
               {counter("ID"), long_("IdOdgovora"), text("VrstaLijecnika"), text("SifraLijecnika"),
                text("SifraPodrucnogUreda")},
               {indexOn("HZZO_O_InfoOPacijentuLijecnici", "IdOdgovora")});

    // This table, IO_O_Autorizacija and IO_O_Storno each index ID_Poruke, hold a yes/no flag at 2
    // and end with the memo Poruka.
    kovraTable("IO_O_DohvatiOthers",
               {counter("ID"), long_("ID_Poruke"), yesno("PolicaValjana"), memo("Poruka")},
               {indexOn("IO_O_DohvatiOthers", "ID_Poruke")});
    // IDOdgovora, in this spelling, is a long with no index declared.
    kovraTable("IO_O_DohvatiOthers_Police",
               {counter("ID"), long_("IDOdgovora"), text("BrojPolice"), text("VrstaPolice")});
    kovraTable("IO_O_Autorizacija",
               {counter("ID"), long_("ID_Poruke"), yesno("Autoriziran"), text("AutorizacijskiKod"), memo("Poruka")},
               {indexOn("IO_O_Autorizacija", "ID_Poruke")});
    kovraTable("IO_O_Storno",
               {counter("ID"), long_("ID_Poruke"), yesno("Storniran"), memo("Poruka")},
               {indexOn("IO_O_Storno", "ID_Poruke")});

    // The portal's answers are polled by their request, every tick and each time over
    // the whole history of answers.
    kovraTable("CWS_O_Echo", {counter("ID"), long_("IdZahtjeva"), text("Odgovor")},
               {indexOn("CWS_O_Echo", "IdZahtjeva")});
    // UploadResponse is a memo; the answer is indexed on IdZahtjeva, like the portal answers
    // around it.
    kovraTable("CWS_O_Upload", {counter("ID"), long_("IdZahtjeva"), memo("UploadResponse")},
               {indexOn("CWS_O_Upload", "IdZahtjeva")});
    kovraTable("CWS_O_ListaPacijenataLastZip", {counter("ID"), long_("IdZahtjeva"), text("Datoteka")},
               {indexOn("CWS_O_ListaPacijenataLastZip", "IdZahtjeva")});
    // IdZahtjeva comes last here, at 2, after NazivDatoteke, and no index statement is given.
    kovraTable("CWS_O_ListaRezultataObradeList", {counter("ID"), text("NazivDatoteke"), long_("IdZahtjeva")});
    kovraTable("CWS_O_RezultatObrade", {counter("ID"), text("Datoteka"), long_("IdZahtjeva")},
               {indexOn("CWS_O_RezultatObrade", "IdZahtjeva")});
}

// No table here declares an index statement. Each one except Prilagodba starts with a counter ID;
// Prilagodba holds only izlaz, defaulting to 0, and its declaration's function inserts a row with
// 0 so that the flag exists to be read.
void declareCompanionOwn()
{
    // Rezerva6 keeps the yes/no PorukaPrikazana at 7.
    kovraTable("AdminMessage",
               {counter("ID"), text("IdPoruke"), memo("Tekst"), text("Vrsta"), datetime("TimeCreated"),
                text("Posiljatelj"), text("Rezerva6"), yesno("PorukaPrikazana")});
    // The exit flag: 0 while the program works, -1 asks the companion to stop.
    declare({kovra, "Prilagodba", {withDefault(integer("izlaz"), "0")}, {},
             [](db::Database& d) { d.exec("INSERT INTO Prilagodba (izlaz) VALUES (0)"); }});
    kovraTable("Svojstva", {counter("ID"), text("NazivSvojstva"), text("Vrijednost")});
    // Certifikat is a memo and VrijediDo a date and time.
    kovraTable("DigitalniCertifikati", {counter("ID"), text("Naziv"), memo("Certifikat"), datetime("VrijediDo")});
    // IdPoruke is declared with 100 and StupanjAlarma with 32; PrijavljeniException is a memo.
    kovraTable("KovragentAlarm",
               {counter("ID"), datetime("Vrijeme"), text("IdPoruke", 100), text("StupanjAlarma", 32),
                memo("PrijavljeniException")});
    // RequestId is declared with 99, as in the queue and in StatusPoruka.
    kovraTable("NppStatusOsobeResponseDetails", {counter("ID"), text("RequestId", 99), text("Datum", 32)});
}

// The only table of this file declared into Lista.mdb; ErrorCode is indexed for lookup by code.
void declareErrorTexts()
{
    // The network's error texts, shipped with the reference data: the code, then the
    // text in column 1.
    declare({"Lista.mdb", "OpisGreske", {text("ErrorCode"), text("Opis")},
             {indexOn("OpisGreske", "ErrorCode")}, {}});
}

// Slucajevi goes into Pelko.mdb and SlucajPosjeta into Vuru.mdb; neither is declared through
// kovraTable.
void declareCaseTables()
{
    // Health cases: one diagnosis of one patient, optionally on one tooth.
    std::vector<Column> cases{counter("ID"), long_("IDPac"), long_("IDPosjete"), text("IdentifikatorSlucaja"),
                              date("Datum"), text("OsnDg"), text("StatusSlucaja"), text("DopunskaDg"),
                              text("SifraLijecnika"), yesno("KorekcijaSlucaja"), yesno("KomplikacijaSlucaja"),
                              text("IdentifikatorGlavnSlucaja")};
    // P1 to P8 follow the twelve fixed columns at positions 12 to 19, Zub comes at 20, and ZP1 to
    // ZP8 at 21 to 28, giving 29 columns in all.
    for (int i = 1; i <= 8; ++i)
        cases.push_back(text(QStringLiteral("P%1").arg(i)));
    cases.push_back(text("Zub"));
    for (int i = 1; i <= 8; ++i)
        cases.push_back(text(QStringLiteral("ZP%1").arg(i)));
    // Indexed on IDPac and on IdentifikatorSlucaja, so rows are found through an index by either.
    declare({"Pelko.mdb", "Slucajevi", cases,
             {indexOn("Slucajevi", "IDPac"), indexOn("Slucajevi", "IdentifikatorSlucaja")}, {}});

    // Links of visits to cases: a visit and a case are linked at most once.
    declare({"Vuru.mdb", "SlucajPosjeta",
             {counter("ID"), long_("IDPosjete"), long_("IDPac"), text("IDSlucaja")},
             {indexOn("SlucajPosjeta", "IDPosjete"), indexOn("SlucajPosjeta", "IDSlucaja")}, {}});
}

}  // namespace

// Runs the six groups of this file in turn; each is a list of declare calls, and no data passes
// between them.
void declareCompanionTables()
{
    declareQueue();
    declareRequests();
    declareAnswers();
    declareCompanionOwn();
    declareErrorTexts();
    declareCaseTables();
}

}  // namespace core
