// A case opened while the main window shows a visit is linked to that visit.
#include "core/cases/cases.h"
#include "reception/prijemfixture.h"

#include "platform/clock.h"

namespace receptiontest {
namespace {
class PrijemCase : public PrijemTest {};
}  // namespace

TEST_F(PrijemCase, TheShownVisitIsTheOneLinkedToANewCase)
{
    pclock::set(QDateTime(QDate(2017, 3, 7), QTime(10, 0, 0)));
    registerOf(3, 2);
    open();
    goTo(2);
    core::state().patientData[core::PatientData::PatientId] = "1";
    core::state().practiceData[core::PracticeData::IdentifierRoot] = "HR9";
    core::openCaseForVisit("K02.1", "", db::Value());
    db::Database vuru("Vuru.mdb");
    auto links = vuru.rows("SELECT IDPosjete, IDPac FROM SlucajPosjeta");
    ASSERT_EQ(links.size(), 1u);
    EXPECT_EQ(links[0][0].toInt(), 2);
    EXPECT_EQ(links[0][1].toInt(), 1);
    EXPECT_TRUE(core::state().caseKey.startsWith("000001"));
    pclock::reset();
}

}  // namespace receptiontest
