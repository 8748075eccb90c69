// Opening the health case of a visit and linking the visit to it.
#include "core/cases/cases.h"
#include "core/companion/positional.h"
#include "core/state/sharedstate.h"
#include "platform/clock.h"
#include "support/programfolder.h"

#include <QRegularExpression>
#include <gtest/gtest.h>

using namespace core;

namespace {

// Clock 2017-03-07 10:00, identifier root HR123, doctor 1234567, patient 1234 and visit 6000 on
// "07.03.17" are the defaults. The visit source lambda returns visit_ when called, so a later
// visit() changes what the code under test reads.
class CaseTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        resetState();
        pclock::set(QDateTime(QDate(2017, 3, 7), QTime(10, 0, 0)));
        state().practiceData[PracticeData::IdentifierRoot] = "HR123";
        state().practiceData[PracticeData::DoctorCode] = "1234567";
        patient("1234");
        visit("6000", "07.03.17");
        setCurrentVisitSource([this] { return visit_; });
    }
    void TearDown() override
    {
        // The source captures this, so it is cleared before the fixture goes away.
        setCurrentVisitSource({});
        pclock::reset();
        resetState();
    }
    void patient(const db::Value& id) { state().patientData[PatientData::PatientId] = id; }
    void visit(const QString& number, const QString& date) { visit_ = {number, date}; }
    // Writes a case by column position: 1 patient, 2 opened-at value, 3 identifier, 4 date, 5
    // diagnosis, 6 status, 20 tooth.
    void existingCase(qint64 patientId, qint64 openedAt, const QString& id, const QString& dg, const db::Value& tooth)
    {
        db::Database p("Pelko.mdb");
        insertByPosition(p, "Slucajevi", {{1, patientId}, {2, openedAt}, {3, id}, {4, QDate(2016, 5, 1)},
                                          {5, dg}, {6, "3 - Završen"}, {20, tooth}});
    }
    std::vector<std::vector<db::Value>> cases()
    {
        db::Database p("Pelko.mdb");
        return p.rows("SELECT * FROM Slucajevi ORDER BY ID");
    }
    std::vector<std::vector<db::Value>> links()
    {
        db::Database v("Vuru.mdb");
        // Reads each link as visit number, patient id and case identifier.
        return v.rows("SELECT IDPosjete, IDPac, IDSlucaja FROM SlucajPosjeta ORDER BY ID");
    }

    testsupport::ProgramFolder folder;
    CurrentVisitParts visit_;
};

TEST_F(CaseTest, AnExistingCaseOfDiagnosisAndToothIsUsedAgainAndLinkedOnce)
{
    existingCase(1234, 5678, "HR123/0ABC", "K02.1", "36");
    openCaseForVisit("K02.1", "", "36");
    EXPECT_EQ(state().caseId, "HR123/0ABC");
    // The key joins patient 1234 and the found case's column 2 value 5678, each zero-padded to six
    // digits.
    EXPECT_EQ(state().caseKey, "001234005678");
    EXPECT_EQ(cases().size(), 1u);  // a closed case is used again, unchanged
    EXPECT_EQ(cases()[0][6], db::Value("3 - Završen"));
    const std::vector<std::vector<db::Value>> oneLink{{6000, 1234, "HR123/0ABC"}};
    EXPECT_EQ(links(), oneLink);

    // A second call for the same visit adds no second link.
    openCaseForVisit("K02.1", "", "36");  // the same visit again
    EXPECT_EQ(links(), oneLink);
}

TEST_F(CaseTest, ACaseWithoutToothIsAnotherCase)
{
    existingCase(1234, 5678, "HR123/0ABC", "K02.1", "36");
    // Same diagnosis and no tooth, but another patient's, so it must not be picked.
    existingCase(999, 5678, "HR123/0OTHER", "K02.1", db::Value());  // another patient's
    // A null tooth does not match the tooth-36 case, so a third row is written.
    openCaseForVisit("K02.1", "", db::Value());

    const auto rows = cases();
    ASSERT_EQ(rows.size(), 3u);
    const auto& c = rows[2];
    EXPECT_EQ(c[1], db::Value(1234));
    // Column 2 of a new case holds the visit number.
    EXPECT_EQ(c[2], db::Value(6000));
    EXPECT_EQ(c[3].toString(), state().caseId);
    EXPECT_EQ(c[4], db::Value(QDate(2017, 3, 7)));
    EXPECT_EQ(c[5], db::Value("K02.1"));
    EXPECT_EQ(c[6], db::Value("1 - U obradi"));
    EXPECT_EQ(c[8], db::Value("1234567"));
    EXPECT_TRUE(c[20].isNull());
    // The root, "/0" and 11 hexadecimal digits of the time, 8 of the case counter.
    EXPECT_TRUE(QRegularExpression("^HR123/0[0-9A-F]{11}00000001$").match(state().caseId).hasMatch()) << state().caseId.toStdString();
    // For a new case the key's second half is the visit number 6000.
    EXPECT_EQ(state().caseKey, "001234006000");
    EXPECT_EQ(links().back(), (std::vector<db::Value>{6000, 1234, state().caseId}));

    // Called again without a tooth, the new case is found.
    const QString id = state().caseId;
    visit("6001", "08.03.17");
    // An empty-string tooth finds the case created with a null tooth, so both count as no tooth.
    openCaseForVisit("K02.1", "", "");
    EXPECT_EQ(state().caseId, id);
    EXPECT_EQ(cases().size(), 3u);
    // The found case gets a second link, for visit 6001.
    EXPECT_EQ(links().size(), 2u);
}

TEST_F(CaseTest, DateStatusAndKeyOfANewCase)
{
    struct Case {
        const char* what;
        db::Value patientId;
        QString visitNumber, visitDate, status;
        QDate expectedDate;
        QString expectedKey, expectedStatus;
    };
    const std::vector<Case> cases{
        {"visit date of the date box", "1234", "6000", "01.03.17", "", QDate(2017, 3, 1), "001234006000",
         "1 - U obradi"},
        {"no valid date: today", "1234", "6000", "31.02.17", "", QDate(2017, 3, 7), "001234006000", "1 - U obradi"},
        {"empty date box: today", "1234", "6000", "", "2 - Nastavak", QDate(2017, 3, 7), "001234006000",
         "2 - Nastavak"},
        {"seven-digit patient id keeps its last six digits", 1234567, "1234567", "07.03.17", "", QDate(2017, 3, 7),
         "234567234567", "1 - U obradi"},
    };
    int n = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        patient(c.patientId);
        visit(c.visitNumber, c.visitDate);
        // Each case takes its own diagnosis K00 to K03, so none reuses the case of the one before.
        openCaseForVisit(QString("K0%1").arg(n++), c.status, db::Value());
        const auto row = this->cases().back();
        EXPECT_EQ(row[4], db::Value(c.expectedDate));
        EXPECT_EQ(row[6], db::Value(c.expectedStatus));
        EXPECT_EQ(state().caseKey, c.expectedKey);
    }
}

TEST_F(CaseTest, NoDiagnosisOrNoPatientChangesNothing)
{
    state().caseId = "stari";
    state().caseKey = "000001000002";
    // An empty diagnosis stops the call; the next one stops on the empty patient id.
    openCaseForVisit("", "", "36");
    patient("");
    openCaseForVisit("K02.1", "", "36");
    EXPECT_EQ(state().caseId, "stari");
    EXPECT_EQ(state().caseKey, "000001000002");
    EXPECT_TRUE(cases().empty());
    EXPECT_TRUE(links().empty());
}

TEST_F(CaseTest, ACaseRowWithoutIdentifierIsPassedOver)
{
    // A stored case with an empty identifier is skipped, so a new case is written.
    existingCase(1234, 5000, "", "K02.1", "36");
    openCaseForVisit("K02.1", "", "36");
    EXPECT_FALSE(state().caseId.isEmpty());
    EXPECT_EQ(cases().size(), 2u);
    // The key takes visit 6000, not the skipped row's 5000.
    EXPECT_EQ(state().caseKey, "001234006000");
}

TEST_F(CaseTest, QuotesInTextsAreValuesNotSql)
{
    openCaseForVisit("K02'1", "", "3'6");
    EXPECT_EQ(cases().size(), 1u);
    // The second call finds the first row, so the quoted texts were stored and compared as values.
    openCaseForVisit("K02'1", "", "3'6");
    EXPECT_EQ(cases().size(), 1u);
    EXPECT_EQ(links().size(), 1u);
}

}  // namespace
