/*
 * Implements the invoice register helpers: telling an invoice's kind from its patient text,
 * turning column positions into schema names, inserting numbered rows, renumbering, deleting, and
 * the header boxes that the prosthetic invoice forms share. Inserting and renumbering pass their
 * row work to core numbering routines as callbacks, which those routines call with the drawn
 * number. The number and the row written with it therefore stay together. The form helpers only
 * bind and place widgets the caller already created.
 */
#include "invoices/invoiceregister.h"
#include <QCheckBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include "platform/format.h"
#include "platform/ui/datacontrol.h"
#include "platform/ui/dialogs.h"

#include "platform/schema/schema.h"

namespace invoices {

// Group is tested before Personal, so a text that matches both prefixes counts as Group, and any
// other text is Prosthetic. Both expected texts are cut to the prefix length: groupPrefix 7
// compares the first 7 characters with "SKUPNI ", so "SKUPNI DTP 03/2014" and "SKUPNI X" are both
// Group.
InvoiceKind invoiceKind(const QString& patientText, int groupPrefix, int personalPrefix)
{
    const QString group = QStringLiteral("SKUPNI DTP ").left(groupPrefix);
    const QString personal = QStringLiteral("OS.R: ").left(personalPrefix);
    if (patientText.left(groupPrefix) == group)
        return InvoiceKind::Group;
    if (patientText.left(personalPrefix) == personal)
        return InvoiceKind::Personal;
    return InvoiceKind::Prosthetic;
}

QString registerColumn(const QString& table, int position)
{
    // A missing table and an out-of-range position both throw, so a wrong position constant fails
    // loudly instead of naming some other column.
    const schema::Table* t = schema::find(QStringLiteral("Pelko.mdb"), table);
    if (!t || position < 0 || position >= int(t->columns.size()))
        throw std::logic_error(table.toStdString() + " has no column " + std::to_string(position));
    return t->columns[size_t(position)].name;
}

NewInvoice addNumberedRow(db::Database& pelko, const QString& table, int year,
                          const std::function<ColumnValues(int number)>& columns)
{
    const core::NumberedRow made =
        core::addNumberedRow(pelko, core::NumberSequence{table}, year, [&](qint64 number) {
            QStringList names{QStringLiteral("Broj"), QStringLiteral("God")};
            db::Params params{number, year};
            // A null `columns` adds nothing beyond Broj and God. Each given position goes through
            // registerColumn, which throws for a position the table lacks.
            for (const auto& [position, value] : columns ? columns(int(number)) : ColumnValues{}) {
                const QString name = registerColumn(table, position);
                // ID, Broj and God are skipped even when the caller gives them. The key is left to
                // the database, and the drawn number and year are never overwritten: {{2, text},
                // {1, 99}} inserts Broj, God and the name of column 2 only.
                if (name == QLatin1String("ID") || name == QLatin1String("Broj") || name == QLatin1String("God"))
                    continue;
                names << db::quoteName(name);
                params.push_back(value);
            }
            // There is one placeholder per name, so names and params keep the same length: three
            // names give "?,?,?".
            QStringList marks;
            for (int i = 0; i < names.size(); ++i)
                marks << QStringLiteral("?");
            pelko.exec(QStringLiteral("INSERT INTO %1 (%2) VALUES (%3)")
                           .arg(db::quoteName(table), names.join(u','), marks.join(u',')),
                       params);
            return pelko.lastInsertRowId();
        });
    return NewInvoice{made.id, int(made.number)};
}

NewInvoice addNumberedInvoice(db::Database& pelko, int year, const std::function<ColumnValues(int number)>& columns)
{
    return addNumberedRow(pelko, QStringLiteral("ProtSkupRacuni"), year, columns);
}

// The first arg fills %1, the two-string arg fills %2 and %3 in one pass, and the last arg fills
// %4 with the year's last two digits. For example, 12, 2017, "1", "1" gives "12/1/1/17".
QString personalNumberText(int number, int year, const QString& premisesMark, const QString& registerMark)
{
    return QStringLiteral("%1/%2/%3/%4")
        .arg(number)
        .arg(premisesMark, registerMark)
        .arg(QString::number(year).right(2));
}

core::Renumbering renumberInvoice(db::Database& pelko, qint64 id, const core::NewNumber& n, const QString& premisesMark,
                                  const QString& registerMark)
{
    return core::renumberAndTell(pelko, core::NumberSequence{QStringLiteral("ProtSkupRacuni")}, id, n, [&] {
        // A prosthetic invoice's number text is written again when it is next printed.
        const db::Value patient = pelko.scalar(QStringLiteral("SELECT Pacijent FROM ProtSkupRacuni WHERE ID = ?"), {id});
        // With prefixes 10 and 5, only "SKUPNI DTP" texts count as group, and the personal test
        // needs the colon of "OS.R:". Group and prosthetic invoices keep BrojOsobnogR unchanged.
        if (invoiceKind(patient.toString(), 10, 5) == InvoiceKind::Personal)
            pelko.exec(QStringLiteral("UPDATE ProtSkupRacuni SET BrojOsobnogR = ? WHERE ID = ?"),
                       {personalNumberText(int(n.number), n.year, premisesMark, registerMark), id});
    });
}

void deleteInvoice(db::Database& pelko, qint64 id, InvoiceKind kind)
{
    // Immediate, so the write lock is taken before the first delete. The commit is reached only
    // after both deletes have returned.
    db::Transaction tx(pelko, db::Transaction::Kind::Immediate);
    // Items are deleted before their header. Every kind other than Personal, group included, has
    // its items taken from ProtSkupRacuni2.
    pelko.exec(kind == InvoiceKind::Personal ? QStringLiteral("DELETE FROM ProtSkupRacuni3 WHERE IDRac = ?")
                                             : QStringLiteral("DELETE FROM ProtSkupRacuni2 WHERE IDRac = ?"),
               {id});
    pelko.exec(QStringLiteral("DELETE FROM ProtSkupRacuni WHERE ID = ?"), {id});
    tx.commit();
}

QString databaseFailureText(const QString& fileName, const std::exception& e)
{
    // Only a db::Error that reports busy gets the wait-and-retry text. Every other exception, from
    // the database or not, gets the missing-or-damaged text.
    if (const auto* dbe = dynamic_cast<const db::Error*>(&e); dbe && dbe->isBusy())
        return QStringLiteral("Baza %1 je zauzeta na drugom računalu. Promjena nije upisana; pričekajte trenutak i "
                              "pokušajte ponovo.")
            .arg(fileName);
    return QStringLiteral("Baza %1 nije dostupna (ne postoji, zaključana je ili je oštećena). Promjena nije upisana.")
        .arg(fileName);
}

void bindProstheticHeaderFields(ui::DataControl* data, const ui::ControlArray<QLineEdit>& text1,
                                const ui::ControlArray<QCheckBox>& check1, QLabel* idLabel)
{
    // Maps Text1 positions to column names; boxes 13 to 18 are not bound here.
    const struct {
        int index;
        const char* field;
    } bound[] = {{0, "Datum"},           {1, "DatumOd"},           {2, "DatumDo"},
                 {3, "BrojPotvrde"},     {4, "VrBodaDr"},          {5, "VrBodaTehn"},
                 {6, "BrojDopunskog"},   {7, "Dg"},                {8, "Isp"},
                 {9, "Kat"},             {10, "BrojKonvencije"},   {11, "IndikatorKonvencije"},
                 {12, "DrzavaKonvencije"}, {19, "SifOslSudj"},       {20, "SifraSudjelovanja"}};
    for (const auto& b : bound)
        data->bind(text1[b.index], QString::fromLatin1(b.field));
    data->bind(check1[0], QStringLiteral("ViseOd65"));
    data->bind(check1[1], QStringLiteral("OslSudj"));
    data->bind(check1[2], QStringLiteral("Dopunsko"));
    data->bind(idLabel, QStringLiteral("ID"));
}

namespace {

// The label shares the box's parent and names the box as its buddy, so the label's shortcut moves
// focus to the box.
QLabel* captionOf(QLineEdit* box, const QString& text)
{
    auto* label = new QLabel(text, box->parentWidget());
    label->setBuddy(box);
    return label;
}

}  // namespace

void layoutProstheticHeaderFields(QGridLayout* grid, const ui::ControlArray<QLineEdit>& text1,
                                  const ui::ControlArray<QCheckBox>& check1, const QString& approvalCaption)
{
    check1[0]->setText(QStringLiteral("> 65 god."));
    check1[1]->setText(QStringLiteral("Oslobođen sudjel."));
    check1[2]->setText(QStringLiteral("Dopunsko osiguranje"));
    // Each entry puts its caption in `row` and its box in the row below, filling rows 0-1, 2-3 and
    // 4-5. The null caption of box 3 takes approvalCaption.
    const struct {
        int index;
        const char* caption;
        int row, column;
    } fields[] = {
        {0, "Datum obračuna:", 0, 0},      {1, "Datum početka lij.:", 0, 1},
        {2, "Datum završetka lij.:", 0, 2}, {3, nullptr, 0, 3},
        {7, "Šifra dg.:", 2, 0},           {8, "Šifra ispostave:", 2, 1},
        {9, "Kategorija osig.:", 2, 2},    {6, "Br. dop. osig.", 2, 3},
        {19, "Šifra osl.", 4, 0},
    };
    for (const auto& f : fields) {
        const QString caption = f.caption ? QString::fromUtf8(f.caption) : approvalCaption;
        grid->addWidget(captionOf(text1[f.index], caption), f.row, f.column);
        grid->addWidget(text1[f.index], f.row + 1, f.column);
    }
    // Row 5 also holds box 19, placed under its row 4 caption. Box 20 gets no caption label of its
    // own.
    grid->addWidget(text1[20], 5, 1);
    grid->addWidget(check1[0], 5, 2);
    auto* checks = new QHBoxLayout;
    checks->addWidget(check1[1]);
    checks->addWidget(check1[2]);
    grid->addLayout(checks, 5, 3);
}

void layoutConventionFields(QGroupBox* box, const ui::ControlArray<QLineEdit>& text1)
{
    auto* grid = new QGridLayout(box);
    const std::pair<int, const char*> fields[] = {
        {10, "Br. bol. lista, eur. kartice, putovn."}, {11, "Indikator"}, {12, "Država"}};
    int column = 0;
    for (const auto& [index, caption] : fields) {
        grid->addWidget(captionOf(text1[index], QString::fromUtf8(caption)), 0, column);
        grid->addWidget(text1[index], 1, column++);
    }
}

bool confirmItemDeletion(bool printed, const QString& code, const QString& number, const QString& patient)
{
    // For an unprinted invoice only the deletion question is asked. A No to the first question
    // skips the second.
    if (printed && !ui::confirm(QStringLiteral("Ovaj račun je već isprintan, jeste li sigurni da ga želite promjeniti?"),
                                QStringLiteral("Potvrda promjene računa")))
        return false;
    return ui::confirm(QStringLiteral("Želite li izbrisati stavku %1 iz računa br. %2 za pacijenta %3").arg(code, number, patient),
                       QStringLiteral("Potvrda brisanja stavke računa"));
}

std::optional<double> askPointValue(PointValueOf whose)
{
    const bool doctor = whose == PointValueOf::Doctor;
    const QString typed = ui::inputBox(doctor ? QStringLiteral("Molim upišite novu vrijednost boda za doktora!")
                                              : QStringLiteral("Molim upišite novu vrijednost boda za tehničara!"),
                                       doctor ? QStringLiteral("Vrijednost boda za dr.")
                                              : QStringLiteral("Vrijednost boda za tehn."))
                              .trimmed();
    // An empty answer returns nothing, without a message.
    if (typed.isEmpty())
        return std::nullopt;
    const std::optional<double> value = fmt::parseNumber(typed);
    // Only an answer that fmt::parseNumber rejects gets the message; the empty optional is
    // returned either way.
    if (!value)
        ui::msg(doctor ? QStringLiteral("Neispravno upisana vrijednost boda za dr.")
                       : QStringLiteral("Neispravno upisana vrijednost boda za tehn."));
    return value;
}

}  // namespace invoices
