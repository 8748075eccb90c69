#include "core/loaders/catalogue_loader.h"

#include "core/loaders/loadhelpers.h"
#include "core/state/sharedstate.h"
#include "platform/db/recordset.h"
#include "platform/text/oldtext.h"

namespace core {

namespace {

// Reads one catalogue in ID order. Row k takes the k-th record when its code is
// present and has the catalogue's form; records beyond the array's capacity are
// not read (the main window has no link for them).
void readCatalogue(db::Database& pelko, ProcedureCatalogue& cat)
{
    ProcedureCatalogue::Row empty;
    empty.fill(db::Value(QString()));
    // A catalogue that lost records must not keep the old rows.
    std::fill(cat.rows.begin(), cat.rows.end(), empty);

    db::Statement st(pelko, QStringLiteral("SELECT * FROM %1 ORDER BY ID").arg(cat.table));
    for (int k = 0; k < cat.capacity() && st.step(); ++k) {
        const db::Value code = st.column(1);
        if (code.isNull() || !oldtext::like(code.toString(), cat.pattern))
            continue;
        cat.rows[size_t(k)] = {code, st.column(2), st.column(3), loaders::nullToEmpty(st.column(4))};
    }
}

void labelLinks(SharedState& s)
{
    for (ProcedureCatalogue* cat : s.procedureCatalogues()) {
        for (int k = 0; k < cat->capacity(); ++k) {
            const auto& row = cat->rows[size_t(k)];
            ProcedureLink& link = s.procedureLinks[size_t(cat->linkOffset + k)];
            link.caption = row[ProcedureCatalogue::Code].toString();
            // A link without a procedure shows nothing, not the hint of a procedure
            // the catalogue no longer holds.
            link.hint = link.caption.isEmpty()
                            ? QString()
                            : QStringLiteral("Bod: ") + loaders::joinText(row[ProcedureCatalogue::Points]) +
                                  QStringLiteral(" Min: ") + loaders::joinText(row[ProcedureCatalogue::Minutes]) +
                                  QStringLiteral("  ") + row[ProcedureCatalogue::Description].toString();
        }
    }
}

}  // namespace

void loadProcedureButtons()
{
    db::Database pelko(QStringLiteral("Pelko.mdb"));
    loadProcedureButtons(pelko);
}

void loadProcedureButtons(db::Database& pelko)
{
    SharedState& s = state();
    for (ProcedureCatalogue* cat : s.procedureCatalogues())
        readCatalogue(pelko, *cat);
    labelLinks(s);
    if (windowHooks().labelProcedureLinks)
        windowHooks().labelProcedureLinks(s.procedureLinks);
}

void loadDtpTable()
{
    db::Database lista(QStringLiteral("Lista.mdb"));
    loadDtpTable(lista);
}

void loadDtpTable(db::Database& lista)
{
    SharedState& s = state();
    s.dtpTable.clear();
    // One line per record for the non-standard procedures window: code, two blanks, name.
    QStringList listLines;
    {
        db::Statement st(lista, QStringLiteral("SELECT * FROM DTP ORDER BY rowid"));
        const int fields = st.columnCount();
        while (st.step()) {
            DtpTable::Row row;
            for (int c = 0; c < DtpTable::columns; ++c)
                row[size_t(c)] = c + 1 < fields ? st.column(c + 1) : db::Value();
            s.dtpTable.append(row);
            const int r = s.dtpTable.recordCount();
            listLines << s.dtpTable.code(r) + QStringLiteral("  ") + s.dtpTable.name(r);
        }
    }
    if (windowHooks().fillNonStandardList)
        windowHooks().fillNonStandardList(listLines);
}

void loadCustomisation()
{
    db::Database pelko(QStringLiteral("Pelko.mdb"));
    loadCustomisation(pelko);
}

void loadCustomisation(db::Database& pelko)
{
    SharedState& s = state();
    db::Recordset rs(pelko, QStringLiteral("Prilagodba"));
    loaders::requireRow(rs, QStringLiteral("Prilagodba"));
    const int fields = std::min(rs.fieldCount(), CustomisationData::size);
    for (int k = 0; k < fields; ++k)
        s.customisationData[k] = rs.field(k);
}

}  // namespace core
