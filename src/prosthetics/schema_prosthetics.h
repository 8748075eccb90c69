#pragma once
namespace prosthetics {
// PotvrdeOPomagalima and ProtFaze of Pelko.mdb, and the demo price list of the aids.
void declareProstheticTables();
}
