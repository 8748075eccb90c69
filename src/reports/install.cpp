#include "reports/install.h"

#include "reception/menutree.h"
#include "reports/dailyreports.h"
#include "reports/godstatizv.h"
#include "reports/monthlyreports.h"

namespace reports {

void installReports()
{
    installAnnualReport();
    auto& actions = reception::menuActions();
    actions[QStringLiteral("dnevizv")] = [] { dailyReport(); };
    actions[QStringLiteral("mjesizv")] = [] { printMonthlyPaperReport(); };
    actions[QStringLiteral("dodizvsib")] = [] { printPrescriptionReferralUse(); };
}

}  // namespace reports
