// The consumption log of prescriptions and its three dictionaries.
#include "prescriptions/consumptionlog.h"

#include "platform/clock.h"
#include "platform/db/database.h"
#include "platform/text/oldtext.h"
#include "platform/ui/datacontrol.h"
#include "platform/ui/registry.h"
#include "platform/ui/window.h"

#include <QCheckBox>
#include <QLineEdit>

namespace prescriptions {

namespace {

QString boxText(const ui::Window& w, const QString& name)
{
    const QWidget* box = w.findChild<QWidget*>(name);
    return box ? box->property("text").toString() : QString();
}

bool checked(const ui::Window& w, const QString& name)
{
    const QCheckBox* box = w.findChild<QCheckBox*>(name);
    return box && box->isChecked();
}

// The entry of a text in a dictionary: the first row that holds it, or a new row.
qint64 entryOf(db::Database& pelko, const QString& table, const QString& column, const QString& text,
               const db::Params& extraColumns = {}, const QString& extraNames = {})
{
    const db::Value found =
        pelko.scalar(QStringLiteral("SELECT ID FROM %1 WHERE %2 = ? ORDER BY ID LIMIT 1").arg(table, column), {text});
    if (!found.isNull()) return found.toInt();
    db::Params values{text};
    values.insert(values.end(), extraColumns.begin(), extraColumns.end());
    QString names = column;
    QString marks = QStringLiteral("?");
    if (!extraNames.isEmpty()) {
        names += u',' + extraNames;
        marks += QStringLiteral(",?").repeated(int(extraColumns.size()));
    }
    pelko.exec(QStringLiteral("INSERT INTO %1 (%2) VALUES (%3)").arg(table, names, marks), values);
    return pelko.lastInsertRowId();
}

// The texts kept: trimmed, at most 99 characters. The signature line loses its
// leading "S. "; the quantity line has no mark before the package form, so it is
// kept whole.
QString packageText(const QString& line) { return line.trimmed().left(99); }
QString signatureText(const QString& line) { return line.mid(2).trimmed().left(99); }

}  // namespace

PrescriptionUse prescriptionUseOf(const ui::Window& w)
{
    PrescriptionUse u;
    u.patientId = boxText(w, QStringLiteral("Label2"));
    if (const auto* drugs = w.findChild<ui::DataControl*>(QStringLiteral("Data1"));
        drugs && drugs->isOpen() && drugs->hasRow() && drugs->fieldCount() > 7)
        u.drugCode = drugs->value(7).toString();
    u.drugLine = boxText(w, QStringLiteral("Text1(0)"));
    u.quantityLine = boxText(w, QStringLiteral("Text1(1)"));
    u.signatureLine = boxText(w, QStringLiteral("Text1(2)"));
    u.packages = boxText(w, QStringLiteral("Text1(4)"));
    u.specialist = boxText(w, QStringLiteral("Text1(5)"));
    u.diagnosis = boxText(w, QStringLiteral("Text4"));
    u.primary = checked(w, QStringLiteral("Check1(0)"));
    u.secondary = checked(w, QStringLiteral("Check1(1)"));
    return u;
}

void logPrescriptionConsumption(const PrescriptionUse& u)
{
    if (u.drugCode == QLatin1String("0000000000") || u.drugLine == QLatin1String(" ")) return;
    {
        db::Database pelko(QStringLiteral("Pelko.mdb"));
        const QString package = packageText(u.quantityLine);
        const QString signature = signatureText(u.signatureLine);
        const qint64 drugEntry = entryOf(pelko, QStringLiteral("RpSifraLijeka"), QStringLiteral("SifraLijeka"),
                                         u.drugCode);
        const qint64 packageEntry = entryOf(pelko, QStringLiteral("RpPakiranje"), QStringLiteral("Pakiranje"),
                                            package, {oldtext::val(u.packages)}, QStringLiteral("Brp"));
        const qint64 signatureEntry =
            entryOf(pelko, QStringLiteral("RpSignatura"), QStringLiteral("Signatura"), signature);

        // The row names the window's patient, and so does the test for a row of
        // the same day: both use the same id.
        const qint64 patient = qint64(oldtext::val(u.patientId));
        const QDate today = pclock::today();
        db::Transaction tx(pelko);
        const bool logged = !pelko
                                 .scalar(QStringLiteral("SELECT 1 FROM RpPotrosnja WHERE Sfp = ? AND Datum = ? "
                                                        "AND SifraLijeka = ? AND Pakiranje = ? AND Signatura = ? "
                                                        "LIMIT 1"),
                                         {patient, db::Value(today), drugEntry, packageEntry, signatureEntry})
                                 .isNull();
        if (!logged) {
            const QString prevention = u.primary     ? QStringLiteral("P")
                                       : u.secondary ? QStringLiteral("S")
                                                     : QString();
            pelko.exec(QStringLiteral("INSERT INTO RpPotrosnja (Sfp, Datum, SifraLijeka, Pakiranje, Signatura, "
                                      "Prevencija, PreporukaDrSifra, Dg, Oznaka) VALUES (?, ?, ?, ?, ?, ?, ?, ?, 0)"),
                       {patient, db::Value(today), drugEntry, packageEntry, signatureEntry, prevention,
                        u.specialist.left(8), u.diagnosis});
        }
        tx.commit();
    }
    // The visit takes the prescription's diagnosis when it has none yet.
    if (ui::Window* main = ui::loadedWindow(QStringLiteral("prijem"))) {
        if (QLineEdit* dg = main->findChild<QLineEdit*>(QStringLiteral("Text6"));
            dg && dg->text().isEmpty() && !u.diagnosis.isEmpty())
            dg->setText(u.diagnosis);
    }
}

void logPrescriptionConsumption(const ui::Window& recept) { logPrescriptionConsumption(prescriptionUseOf(recept)); }

}  // namespace prescriptions
