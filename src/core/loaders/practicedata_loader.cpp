/*
 * Fills the shared practice data from the first rows of OpciUstanova and OpciDrSr, then reads the
 * identifier root from the companion database and writes the doctor's employee rows and settings
 * back into it. loadPracticeData runs the steps in a fixed order. The main connection it opens
 * stays in the shared state. The practice and doctor rows fill practiceData, and
 * writeCompanionRows then reads those slots. The employee code written to the companion comes from
 * the file Osobnasifradr when that file holds seven digits; otherwise it is the doctor's code.
 */
#include "core/loaders/practicedata_loader.h"

#include "core/loaders/loadhelpers.h"
#include "core/state/sharedstate.h"
#include "platform/db/recordset.h"

#include <QFile>
#include <QRegularExpression>

namespace core {

using loaders::nullToEmpty;
using loaders::requireRow;

const char* const makerMailLink = "mailto:podrska@pelko.example";

// Any code not in the three lists, the empty text included, gives Split.
QString regionalOfficeCity(const QString& officeCode)
{
    static const QStringList osijek{"060", "079", "080", "090"};
    static const QStringList rijeka{"026", "065", "072"};
    static const QStringList zagreb{"004", "010", "034", "037", "040", "078", "088", "091", "114"};
    if (osijek.contains(officeCode))
        return QStringLiteral("Osijek");
    if (rijeka.contains(officeCode))
        return QStringLiteral("Rijeka");
    if (zagreb.contains(officeCode))
        return QStringLiteral("Zagreb");
    return QStringLiteral("Split");
}

namespace {

void loadPracticeRow(SharedState& st, db::Database& pelko)
{
    db::Recordset rs(pelko, QStringLiteral("OpciUstanova"));
    requireRow(rs, QStringLiteral("OpciUstanova"));
    PracticeData& pd = st.practiceData;

    // Only the text "1" in NMW sets the suffix; any other value leaves it empty.
    st.messageTypeSuffix = rs.field(QStringLiteral("NMW")).toString() == QLatin1String("1")
                               ? QStringLiteral("_NMW") : QString();
    // Fields 0 to 15 go to the slots of the same number, with Null becoming the empty text. Fields
    // 20, 22 and 17 and the address fields below are copied as they are and may stay Null.
    for (int k = 0; k <= 15; ++k)
        pd[k] = nullToEmpty(rs.field(k));
    const db::Value techPoints = rs.field(21);
    // A Null technician point value becomes 0, not the empty text.
    pd[PracticeData::TechnicianPointValue] = techPoints.isNull() ? db::Value(0) : techPoints;
    pd[PracticeData::ProstheticInvoicePrefix] = rs.field(20);
    pd[PracticeData::OfferPrefix] = rs.field(22);
    pd[PracticeData::StartupPassword] = nullToEmpty(rs.field(25));
    pd[PracticeData::Oib] = nullToEmpty(rs.field(QStringLiteral("OIB")));
    pd[PracticeData::Telephone] = rs.field(17);
    pd[PracticeData::Street] = rs.field(QStringLiteral("Ulica"));
    pd[PracticeData::HouseNumber] = rs.field(QStringLiteral("Kbr"));
    pd[PracticeData::PostalCode] = rs.field(QStringLiteral("PostanskiBroj"));
    pd[PracticeData::PremisesMark] = nullToEmpty(rs.field(QStringLiteral("OznProstora")));
    pd[PracticeData::CashRegisterMark] = nullToEmpty(rs.field(QStringLiteral("OznBlagajne")));
    pd[PracticeData::OfficeCity] = regionalOfficeCity(pd.officeCode());
}

void loadDoctorRow(SharedState& st, db::Database& pelko)
{
    db::Recordset rs(pelko, QStringLiteral("OpciDrSr"));
    requireRow(rs, QStringLiteral("OpciDrSr"));
    // Fields 0 to 5 fill the six consecutive slots starting at DoctorFirstName, in order.
    for (int k = 0; k <= 5; ++k)
        st.practiceData[PracticeData::DoctorFirstName + k] = nullToEmpty(rs.field(k));
    st.practiceData[PracticeData::DoctorMbo] = nullToEmpty(rs.field(QStringLiteral("MBODr")));
}

// The doctor's personal employee code from the file Osobnasifradr, when it holds
// exactly seven digits; empty otherwise (a missing file reads as an empty line).
QString employeeCodeFromFile()
{
    const QString item = loaders::firstItem(loaders::firstLineOf(QStringLiteral("Osobnasifradr")));
    static const QRegularExpression sevenDigits(QStringLiteral("^[0-9]{7}$"));
    // For example, "1234567" is kept, while "123456" or "12345678" give the empty text.
    return sevenDigits.match(item).hasMatch() ? item : QString();
}

// Opens the first row of a table for editing; a missing row is added, so that
// the companion finds the doctor's data.
void editFirstRow(db::Recordset& rs)
{
    if (rs.isEmpty())
        rs.addNew();
    else {
        rs.moveFirst();
        rs.edit();
    }
}

void writeCompanionRows(db::Database& kovra, const PracticeData& pd, const QString& candidate)
{
    const QString employeeCode = candidate.isEmpty() ? pd.doctorCode() : candidate;
    // The same thirteen values go to fields 1 to 13 of both employee tables; field 0 keeps what
    // the row had.
    const db::Value values[13] = {
        pd[PracticeData::DoctorFirstName], pd[PracticeData::DoctorSurname], employeeCode,
        QStringLiteral("Lijecnik"), QString::fromLatin1(makerMailLink), employeeCode,
        pd[PracticeData::PracticeName], pd[PracticeData::PracticeCode], pd[PracticeData::RegistrationNumber],
        QString::fromLatin1(makerMailLink), pd[PracticeData::Street], pd[PracticeData::HouseNumber],
        pd[PracticeData::PostalCode],
    };

    // The two employee rows and the settings row change in one transaction, and commit is reached
    // only after every update has returned.
    db::Transaction tx(kovra);
    for (const char* table : {"ZaposlenikOrdinacija", "ZahtjevZaDozvolomZaRad"}) {
        db::Recordset rs(kovra, QString::fromLatin1(table));
        editFirstRow(rs);
        for (int p = 1; p <= 13; ++p)
            rs.setField(p, values[p - 1]);
        rs.update();
    }
    db::Recordset settings(kovra, QStringLiteral("KovragentSvojstva"));
    editFirstRow(settings);
    settings.setField(QStringLiteral("SifraZaposlenika"), employeeCode);
    settings.setField(QStringLiteral("PollSifraOsobe"), pd[PracticeData::DoctorCode]);
    settings.setField(QStringLiteral("PollSifraUstanove"), pd[PracticeData::PracticeCode]);
    settings.update();
    tx.commit();
}

void loadIdentifierRoot(SharedState& st, db::Database& kovra)
{
    db::Recordset rs(kovra, QStringLiteral("KovragentSvojstva"));
    requireRow(rs, QStringLiteral("KovragentSvojstva"));
    st.practiceData[PracticeData::IdentifierRoot] = rs.field(0);
}

}  // namespace

void loadPracticeData()
{
    // Each call opens a new main connection, which replaces the one an earlier call left.
    SharedState& st = state();
    // The counters work on this connection for the rest of the run.
    st.mainDatabase = std::make_unique<db::Database>(QStringLiteral("Pelko.mdb"));

    loadPracticeRow(st, *st.mainDatabase);
    loadDoctorRow(st, *st.mainDatabase);

    db::Database kovra(QStringLiteral("kovradb.mdb"));
    // This runs before writeCompanionRows. requireRow throws on an empty KovragentSvojstva, so the
    // settings row that editFirstRow opens there already exists.
    loadIdentifierRoot(st, kovra);
    writeCompanionRows(kovra, st.practiceData, employeeCodeFromFile());

    if (QFile::exists(QStringLiteral("prp.dll")))
        st.viewPassword = loaders::firstLineOf(QStringLiteral("prp.dll")).mid(3, 19);
}

}  // namespace core
