#pragma once
// The tables of the private invoices and offers, and their demo rows.
namespace db {
class Database;
}

namespace priv {

void declarePrivateTables();
// A few private procedures and one institution, named as demo.
void fillDemoPrivate(db::Database& pelko);

}  // namespace priv
