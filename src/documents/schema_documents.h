#pragma once
namespace documents {
// The tables of the patient documents in Pelko.mdb: the cover letters, the
// ambulance transport orders and the travel orders.
void declareDocumentTables();
}  // namespace documents
