// The patients' co-payments, in the order of entry.
#include "insurance/schema_insurance.h"

#include "platform/schema/schema.h"

namespace insurance {

using namespace schema;

// Declares the one co-payment table so the schema layer knows its columns and indexes.
void declareInsuranceTables()
{
    // Texts without a width take the default; the two indexes use IF NOT EXISTS, so repeating them
    // on an existing file does not fail.
    declare({"Pelko.mdb", "SudjelovanjePacijenata",
             {counter("ID"), long_("IDPac"), date("Datum"), text("Prezime"), text("Ime"), text("MB"),
              text("BrojKonvencije"), text("SifraDZO", 8), text("BrojIskDopOs"), double_("Iznos"), double_("DopOs"),
              text("Postupak"), text("OIB", 13), text("Autorizacija", 20)},
             {"CREATE INDEX IF NOT EXISTS SudjelovanjePacijenata_Datum ON SudjelovanjePacijenata(Datum)",
              "CREATE INDEX IF NOT EXISTS SudjelovanjePacijenata_IDPac ON SudjelovanjePacijenata(IDPac)"},
             {}});
}

}  // namespace insurance
