#pragma once
// The tables of the private invoices and offers, and their demo rows.
namespace db {
class Database;
}

namespace priv {

void declarePrivateTables();
// A few private procedures, one institution, materials, suppliers and movements,
// named as demo.
void fillDemoPrivate(db::Database& pelko);

}  // namespace priv
