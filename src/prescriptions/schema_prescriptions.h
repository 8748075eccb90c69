#pragma once
namespace prescriptions {
// Recepti of Pelko.mdb and the national drug list's tables of Lista.mdb.
void declarePrescriptionTables();
}
