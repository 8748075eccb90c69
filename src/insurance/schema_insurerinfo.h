#pragma once
namespace insurance {
// Stomatolozi of Lista.mdb: the dental doctors whose names the insurer's answer shows.
void declareInsurerInfoTables();
}
