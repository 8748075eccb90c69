#pragma once
// Loading of the current visit's patient from the register into patientData.
#include "core/state/patientdata.h"
#include "platform/db/database.h"

namespace reception {

// Fills patientData from the register row whose ID is the numeric value of idText:
// slot 0 the id, slots 1 to 30 the register's fields 1 to 30, slots 31 to 37 its
// fields 38, 39 and 65 to 69, slots 38 and 39 FiksTel and MobTel. A missing value
// becomes empty text, except fields 66 and 68, which keep it. When no register row
// has that id, every slot is cleared (so that nothing of an earlier patient is sent
// for this one) and false is returned.
bool loadPatientData(db::Database& pelko, const QString& idText, core::PatientData& out);

// Empties every slot (slots 34 and 36 hold no value afterwards).
void clearPatientData(core::PatientData& out);

}  // namespace reception
