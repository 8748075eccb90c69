// Loading the current visit's patient from the register into patientData.
#include "reception/patientload.h"

#include "popisrows.h"
#include "support/programfolder.h"

#include <gtest/gtest.h>

using namespace reception;
using Slot = core::PatientData::Slot;

namespace {

// folder is declared before pelko, so it is constructed first and destroyed last, and the database
// object lives only while it exists.
class PatientLoad : public ::testing::Test {
protected:
    testsupport::ProgramFolder folder;
    db::Database pelko{"Pelko.mdb"};
};

// Most Null columns come back as empty text: the MBO, the mobile number and the two slots checked
// with isText. Two slots keep their Null. The DonatorOrgana value of -1 comes back as the number
// -1.
TEST_F(PatientLoad, SlotsComeFromTheRegisterFieldsByPosition)
{
    const qint64 id = receptiontest::addPatient(
        pelko, {{"Prezime", "HORVAT"}, {"Ime", "ANA"}, {"DatRodj", "1980-05-04"}, {"Spol", "Ž"},
                {"MB", db::Value()}, {"BrojOsigOsobe", "12345678901"}, {"KatOsig", "H"}, {"SifraOslob", "55"},
                {"IndikatorKonvencije", "3"}, {"DonatorOrgana", -1}, {"DDK", db::Value()},
                {"OIB", "12345678903"}, {"PolicaAktivna", db::Value()}, {"IzabraniDr", "Dr. Kos"},
                {"DatumProvjere", db::Value()}, {"IzabraniDent", db::Value()}, {"FiksTel", "014567890"},
                {"MobTel", db::Value()}});
    core::PatientData pd;
    // loadPatientData takes the register ID as a string and fills pd in place, returning true when
    // the row is found.
    ASSERT_TRUE(loadPatientData(pelko, QString::number(id), pd));
    EXPECT_EQ(pd[Slot::PatientId].toInt(), id);
    EXPECT_EQ(pd.surname(), "HORVAT");
    EXPECT_EQ(pd.sex(), "Ž");
    EXPECT_TRUE(pd[Slot::Mbo].isText());  // a missing MBO is empty text
    EXPECT_EQ(pd.mbo(), "");
    EXPECT_EQ(pd.insuredNumber(), "12345678901");
    EXPECT_EQ(pd.insuranceCategory(), "H");
    EXPECT_EQ(pd.exemptionCode(), "55");
    EXPECT_EQ(pd.conventionIndicator(), "3");
    EXPECT_EQ(pd.organDonor().toInt(), -1);
    EXPECT_TRUE(pd.bloodDonor().isText());
    EXPECT_EQ(pd.oib(), "12345678903");
    EXPECT_TRUE(pd.policyActive().isNull());          // field 66 keeps its Null
    EXPECT_TRUE(pd.lastInsurerInfoDate().isNull());   // field 68 too
    EXPECT_EQ(pd.text(Slot::ChosenDoctorA), "Dr. Kos");
    EXPECT_TRUE(pd[Slot::ChosenDoctorB].isText());
    EXPECT_EQ(pd.landline(), "014567890");
    EXPECT_EQ(pd.mobile(), "");
}

// A failed load must not leave the earlier patient behind: after a miss every slot reads as empty,
// and a non-numeric ID also reports false.
TEST_F(PatientLoad, AMissingRegisterRowClearsThePreviousPatient)
{
    const qint64 id = receptiontest::addPatient(pelko, {{"Prezime", "HORVAT"}, {"OIB", "12345678903"}});
    core::PatientData pd;
    ASSERT_TRUE(loadPatientData(pelko, QString::number(id), pd));
    EXPECT_FALSE(loadPatientData(pelko, QString::number(id + 100), pd));
    // Walks every slot by index up to PatientData::size; the streamed i names the slot that
    // failed.
    for (int i = 0; i < core::PatientData::size; ++i)
        EXPECT_TRUE(pd[i].toString().isEmpty()) << i;
    EXPECT_FALSE(loadPatientData(pelko, "abc", pd));
}

}  // namespace
