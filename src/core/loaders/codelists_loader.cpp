#include "core/loaders/codelists_loader.h"

#include "core/state/sharedstate.h"
#include "core/wholenumber.h"

namespace core {

namespace {

// Puts a value at entry k of a list, growing the list when the table is longer
// than the list's usual capacity (entries are never cut off).
template <typename T>
void put(std::vector<T>& list, int k, const T& value, const T& empty)
{
    if (k >= int(list.size()))
        list.resize(size_t(k) + 1, empty);
    list[size_t(k)] = value;
}

QString text(const db::Value& v)
{
    return v.toString();  // a Null field gives the empty text
}

template <typename F>
void eachRow(db::Database& lista, const QString& sql, F f)
{
    db::Statement st(lista, sql);
    int k = 0;
    while (st.step())
        f(st, k++);
}

}  // namespace

void loadCodeLists()
{
    CodeLists lists;  // fresh, empty lists of the usual capacities
    db::Database lista(QStringLiteral("Lista.mdb"));
    const CodeLists::TextPair noPair{};

    eachRow(lista, QStringLiteral("SELECT * FROM OpojneTvari ORDER BY rowid"), [&](db::Statement& st, int k) {
        put(lists.narcoticSubstances, k, CodeLists::TextPair{text(st.column(0)), text(st.column(1))}, noPair);
        lists.narcoticCount = k + 1;
    });
    eachRow(lista, QStringLiteral("SELECT * FROM Antibiotici ORDER BY rowid"), [&](db::Statement& st, int k) {
        put(lists.antibioticCodes, k, st.column(0), db::Value(QString()));
        lists.antibioticCount = k + 1;
    });
    eachRow(lista, QStringLiteral("SELECT * FROM Drzave ORDER BY Sifra"), [&](db::Statement& st, int k) {
        put(lists.countryCodes, k, text(st.column(0)), QString());
        lists.countryCount = k + 1;
    });
    eachRow(lista, QStringLiteral("SELECT * FROM TipIzvjesca ORDER BY rowid"), [&](db::Statement& st, int) {
        // Codes outside 0 to 99 (or not numbers) have no entry and are skipped.
        const std::optional<qint64> n = wholeNumber(st.column(0));
        if (n && *n >= 0 && *n < CodeLists::reportTypeCount)
            lists.reportTypeFlags[size_t(*n)] = quint8(*n);
    });
    eachRow(lista, QStringLiteral("SELECT * FROM DgOslobadjanja ORDER BY rowid"), [&](db::Statement& st, int k) {
        put(lists.exemptionDiagnoses, k, CodeLists::TextPair{text(st.column(0)), text(st.column(1))}, noPair);
        lists.exemptionCount = k + 1;
    });

    state().codeLists = std::move(lists);
}

}  // namespace core
