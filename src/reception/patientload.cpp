/*
 * Copies one register row of Popis into a PatientData, slot by slot, or clears it when no row
 * matches. clearPatientData and loadPatientData keep one rule for missing values: empty text
 * everywhere except PolicyActive and LastInsurerInfoDate, which hold no value.
 */
#include "reception/patientload.h"

#include "platform/text/oldtext.h"

#include <cmath>

namespace reception {

namespace {
using Slot = core::PatientData::Slot;

db::Value emptyIfNull(const db::Value& v) { return v.isNull() ? db::Value(QString()) : v; }

// Register fields copied after the first thirty: field, slot, whether Null stays.
struct LaterField {
    int field;
    int slot;
    bool keepNull;
};
constexpr LaterField laterFields[] = {
    {38, Slot::OrganDonor, false},  {39, Slot::BloodDonor, false},
    {65, Slot::Oib, false},         {66, Slot::PolicyActive, true},
    {67, Slot::ChosenDoctorA, false}, {68, Slot::LastInsurerInfoDate, true},
    {69, Slot::ChosenDoctorB, false},
};
}  // namespace

void clearPatientData(core::PatientData& out)
{
    for (int i = 0; i < core::PatientData::size; ++i) out[i] = db::Value(QString());
    out[Slot::PolicyActive] = db::Value();
    out[Slot::LastInsurerInfoDate] = db::Value();
}

bool loadPatientData(db::Database& pelko, const QString& idText, core::PatientData& out)
{
    const double id = oldtext::val(idText);
    db::Statement st(pelko, "SELECT * FROM Popis WHERE ID = ?");
    // A whole id below 1e15 is bound as an integer, e.g. "42" as 42, so it matches an integer ID;
    // anything else, such as 4.5, is bound as a double.
    if (id == std::floor(id) && std::fabs(id) < 1e15) st.bind(1, qint64(id));
    else st.bind(1, id);
    if (!st.step()) {
        clearPatientData(out);
        return false;
    }
    const int fields = st.columnCount();
    // A field beyond the row's columns reads as no value, which emptyIfNull then turns into empty
    // text.
    auto field = [&](int i) { return i < fields ? st.column(i) : db::Value(); };
    // Looks a column up by name, ignoring case; a missing column yields no value.
    auto named = [&](const char* name) {
        for (int i = 0; i < fields; ++i)
            if (st.columnName(i).compare(QLatin1String(name), Qt::CaseInsensitive) == 0) return st.column(i);
        return db::Value();
    };
    out[Slot::PatientId] = id == std::floor(id) ? db::Value(qint64(id)) : db::Value(id);
    for (int i = 1; i <= 30; ++i) out[i] = emptyIfNull(field(i));
    for (const LaterField& f : laterFields)
        out[f.slot] = f.keepNull ? field(f.field) : emptyIfNull(field(f.field));
    out[Slot::Landline] = emptyIfNull(named("FiksTel"));
    out[Slot::Mobile] = emptyIfNull(named("MobTel"));
    return true;
}

}  // namespace reception
