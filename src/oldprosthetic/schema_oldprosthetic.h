#pragma once
namespace oldprosthetic {
// ProtRacuni, ProtRacuni2 and ProtRad of Pelko.mdb.
void declareOldProstheticTables();
}
