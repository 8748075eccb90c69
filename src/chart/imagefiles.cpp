/*
 * Builds a patient's image-file prefix from the trimmed id, so blanks around it never change the
 * padding.
 */
#include "chart/imagefiles.h"

namespace chart {

QString patientImagePrefix(const QString& patientId)
{
    return patientId.trimmed().rightJustified(5, u'0') + u' ';
}

}  // namespace chart
