#pragma once
namespace documents {
// The tables of the patient documents in Pelko.mdb: the cover letters.
void declareDocumentTables();
}  // namespace documents
