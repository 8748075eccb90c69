#include "referrals/schema_booking.h"

#include "platform/schema/schema.h"


namespace referrals {

using namespace schema;

void declareBookingTables()
{
    // One page per day: the day, then its 56 quarter hours from 07:00 (N00) to 20:45 (N55).
    std::vector<Column> page{date("Datum")};
    for (int k = 0; k < 56; ++k) page.push_back(text(QStringLiteral("N%1").arg(k, 2, 10, QLatin1Char('0'))));
    declare({"Pelko.mdb", "Narucivanje", page, {"CREATE INDEX Narucivanje_Datum ON Narucivanje (Datum)"}, {}});

    // The e-booking catalogue: activity, procedure, activity code, booking code.
    Table kzn{"Lista.mdb", "Kzn",
              {text("Djelatnost"), text("Postupak"), text("SifraDjelatnosti"), text("SifPost", 4)},
              {},
              demoRows("Kzn", "Kzn.tsv")};
    kzn.referenceList = true;
    declare(std::move(kzn));
}

}  // namespace referrals
