#pragma once
// The patient's scanned findings and X-ray images all lie in one folder, Nalazi;
// a file belongs to a patient by the prefix its name begins with.
#include <QString>

namespace chart {

// The whole patient id, padded with zeros in front to at least five digits, and one
// blank: 7 gives "00007 ", 123456 gives "123456 ". The blank ends the id, so that
// no patient's prefix begins another's.
QString patientImagePrefix(const QString& patientId);

}  // namespace chart
