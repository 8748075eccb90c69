#pragma once
namespace prosthetics {
// PotvrdeOPomagalima of Pelko.mdb.
void declareProstheticTables();
}
