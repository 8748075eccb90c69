#include "reports/install.h"

#include "reception/menutree.h"
#include "reports/dailyreports.h"

namespace reports {

void installReports()
{
    auto& actions = reception::menuActions();
    actions[QStringLiteral("dnevizv")] = [] { dailyReport(); };
}

}  // namespace reports
