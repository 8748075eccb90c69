/*
 * Ties the report functions to the names of the main window's menu items by filling reception's
 * action map, and registers the annual report window first. The indexed items pass their index, 0
 * to 3, on to the report they call, and the procedure frame's link passes its index, 0 for a day
 * and 1 for a month, to the DTP amount overview.
 */
#include "reports/install.h"

#include "reception/menutree.h"
#include "reports/branchreport.h"
#include "reports/dailyreports.h"
#include "reports/dtpoverviews.h"
#include "reports/godstatizv.h"
#include "reports/monthlyreports.h"
#include "reports/portalreport.h"

namespace reports {

void installReports()
{
    installAnnualReport();
    auto& actions = reception::menuActions();
    actions[QStringLiteral("dnevizv")] = [] { dailyReport(); };
    actions[QStringLiteral("mjizvport")] = [] { monthlyPortalReport(); };
    actions[QStringLiteral("mjesizv")] = [] { printMonthlyPaperReport(); };
    actions[QStringLiteral("dodizvsib")] = [] { printPrescriptionReferralUse(); };
    // Each loop pass adds two keys, for example "poskpp(2)" and "ispkatkpp(2)", and each lambda
    // captures its own index.
    for (int index = 0; index < 4; ++index) {
        actions[QStringLiteral("poskpp(%1)").arg(index)] = [index] { printProcedureReport(index); };
        actions[QStringLiteral("ispkatkpp(%1)").arg(index)] = [index] { printBranchReport(index); };
    }
    actions[QStringLiteral("orpregpost")] = [] { codeMonthOverview(); };
    actions[QStringLiteral("pregsvihpost")] = [] { periodCodeOverview(); };
    reception::procedureFrameLinkAction() = [](int index) { dtpAmountOverview(index); };
}

}  // namespace reports
