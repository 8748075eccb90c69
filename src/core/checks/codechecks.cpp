/*
 * Checks or looks up a code, leaving the result in shared state. Each function first clears its
 * result field (codeCheckFlag or placeName), so a caller never reads a leftover from an earlier
 * check. Diagnosis and postal codes are looked up in Lista.mdb, and country codes in the list
 * already loaded into shared state.
 */
#include "core/checks/codechecks.h"

#include "core/state/sharedstate.h"
#include "platform/db/database.h"
#include "platform/ui/dialogs.h"

namespace core {

int checkDiagnosisCode(const QString& code)
{
    SharedState& s = state();
    s.codeCheckFlag = 0;
    bool found = false;
    {
        db::Database lista(QStringLiteral("Lista.mdb"));
        db::Statement st(lista, QStringLiteral("SELECT 1 FROM MKBDijagnoze WHERE MKB = ? LIMIT 1"));
        st.bind(1, code);
        found = st.step();
    }
    if (!found) {
        const QString message =
            QStringLiteral("Dijagnoza ") + code + QStringLiteral(" nije pronađena u MKB. Molim ispravite!");
        ui::msg(message);
        s.codeCheckFlag = -1;
    }
    return s.codeCheckFlag;
}

int checkCountryCode(const QString& code)
{
    SharedState& s = state();
    s.codeCheckFlag = 0;
    if (code.isEmpty())
        return 0;
    for (const QString& c : s.codeLists.countryCodes) {
        if (c == code) {
            // The flag is inverted compared with the diagnosis check: -1 means the country is in
            // the list.
            s.codeCheckFlag = -1;
            break;
        }
    }
    return s.codeCheckFlag;
}

QString lookupPlaceByPostCode(const QString& postCode)
{
    SharedState& s = state();
    db::Database lista(QStringLiteral("Lista.mdb"));
    db::Statement st(lista, QStringLiteral("SELECT * FROM Posta WHERE Posta = ? ORDER BY rowid LIMIT 1"));
    st.bind(1, postCode);
    // A row whose place is Null gives the empty text.
    s.placeName = st.step() && st.columnCount() > 1 ? st.column(1).toString() : QString();
    return s.placeName;
}

}  // namespace core
