#pragma once
namespace insurance {
// SudjelovanjePacijenata of Pelko.mdb.
void declareInsuranceTables();
}
