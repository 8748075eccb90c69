#pragma once
// Loading of the code lists of the prescription and e-referral checks.

namespace core {

// Reads OpojneTvari, Antibiotici, Drzave (in order of the code), TipIzvjesca and
// DgOslobadjanja of Lista.mdb into state().codeLists, replacing what an earlier
// load left. Runs once, while the start window loads. Throws db::Error when the
// database or a table cannot be read.
void loadCodeLists();

}  // namespace core
