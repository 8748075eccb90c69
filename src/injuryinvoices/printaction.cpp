/*
 * Runs the print command of both registers. run wraps runChecked, turns any database error into a
 * message, and afterwards moves the item grid to its last row. runChecked needs a header and at
 * least one item and reads the three injury boxes. In one transaction, checkAndMark saves the
 * edits, applies the PPTP rule, loads the patient's Popis row, adds the examination item when
 * needed, recomputes the total, runs the checks and marks the invoice printed. Printing follows
 * only when every save succeeded and nothing was refused.
 */
#include "injuryinvoices/printaction.h"

#include "core/state/sharedstate.h"
#include "injuryinvoices/invoiceregister.h"
#include "injuryinvoices/personalprint.h"
#include "injuryinvoices/workinjuryprint.h"
#include "injuryinvoices/workinjuryrecord.h"
#include "platform/db/error.h"
#include "platform/text/oldtext.h"
#include "platform/ui/datacontrol.h"
#include "platform/ui/dialogs.h"
#include "startup/livesettings.h"

#include <QLineEdit>
#include <cmath>

namespace injuryinvoices {

namespace {

bool matches(const QString& text, const char* pattern)
{
    return oldtext::like(text, QString::fromLatin1(pattern), oldtext::LikeCase::Exact);
}

// A null value and an empty text count the same.
bool nullOrEmpty(const db::Value& v) { return v.isNull() || v.toString().isEmpty(); }

// Popis positions read by the checks.
enum : size_t { InsuredNumber = 7, BranchOffice = 9, Category = 10, Exemption = 22, ConventionCountry = 28,
                ConventionNumber = 29, ConventionIndicator = 30 };

constexpr const char* examinationCode = "91404";

}  // namespace

// The date is checked before the article, and the evidence box last. An empty evidence box passes;
// a filled one must match its pattern.
QString workInjuryRefusal(const InjuryData& d)
{
    if (d.date.isEmpty()) return QStringLiteral("Molim upišite Datum ozljede ili prof. bolesti");
    if (!matches(d.date, "####/##")) return QStringLiteral("Neispravno upisan Datum prometne ili tučnjave!");
    if (d.article != QLatin1String("1") && d.article != QLatin1String("2"))
        return QStringLiteral(
            "Neispravno upisan Čl. Zakona o ZO (mora biti 1 kod prof. bolesti ili 2 kod ozljede na radu)");
    if (!d.evidence.isEmpty() && !matches(d.evidence, "*#/####"))
        return QStringLiteral("Neispravno upisan ev. br. i god. OR/PB");
    return {};
}

// Both boxes empty means no accident and passes. An article without a date is refused, and a date
// needs article 3 or 4.
QString personalRefusal(const InjuryData& d)
{
    if (!d.date.isEmpty()) {
        if (!matches(d.date, "####/##")) return QStringLiteral("Neispravno upisan Datum prometne ili tučnjave!");
        if (d.article != QLatin1String("3") && d.article != QLatin1String("4"))
            return QStringLiteral("Neispravno upisan Čl. Zakona o ZO ( mora biti 3 kod prometne ili 4 kod tučnjave)");
    } else if (!d.article.isEmpty()) {
        return QStringLiteral("Molim upišite Datum prometne ili tučnjave!");
    }
    return {};
}

QString registerRefusal(const std::vector<db::Value>& patient)
{
    // Positions past the row's end read as null, so a short row fails the check that needs that
    // position instead of reading out of range.
    auto field = [&patient](size_t i) { return i < patient.size() ? patient[i] : db::Value(); };
    const QString fix = QStringLiteral(" Molim ispravite u općim podacim pacijenata!");
    const db::Value office = field(BranchOffice);
    // Without an office code, the later checks are never reached.
    if (office.isNull() || !matches(office.toString(), "###"))
        return QStringLiteral("Neispravna šifra ispostave pacijenta!") + fix;
    const db::Value category = field(Category);
    if (nullOrEmpty(category)) return QStringLiteral("Neispravna kategorija osiguranja pacijenta!") + fix;
    const db::Value exemption = field(Exemption);
    // An empty exemption passes; a filled one must match its two-place pattern.
    if (!nullOrEmpty(exemption) && !matches(exemption.toString(), "##"))
        return QStringLiteral("Neispravno upisana šifra oslobađanja od sudjelovanja!") + fix;
    // Category "H" skips the insured-number check, but then all three convention fields must be
    // filled.
    const bool convention = category.toString() == QLatin1String("H");
    const db::Value insured = field(InsuredNumber);
    if (!convention && (insured.isNull() || !matches(insured.toString(), "###########")))
        return QStringLiteral("Neispravno upisan broj osigurane osobe pacijenta!") + fix;
    if (convention && (nullOrEmpty(field(ConventionCountry)) || nullOrEmpty(field(ConventionNumber)) ||
                       nullOrEmpty(field(ConventionIndicator))))
        return QStringLiteral("Nisu upisani svi podaci za konvenciju!") + fix;
    return {};
}

bool pptpMixed(db::Database& pelko, const QString& itemTable, const db::Value& invoiceId)
{
    // An invoice without PPTP items ('T') passes at once. With 'T' items plus only the examination
    // it passes; with any other item added, such as a 'P' procedure, it is refused.
    if (pelko.scalar(QStringLiteral("SELECT count(*) FROM %1 WHERE PLM = 'T' AND IDRac = ?").arg(itemTable), {invoiceId})
            .toInt() == 0)
        return false;
    // Every other item counts, one without a kind letter too.
    return pelko.scalar(QStringLiteral("SELECT count(*) FROM %1 WHERE (PLM IS NULL OR PLM <> 'T') AND "
                                       "(Sifra IS NULL OR Sifra <> ?) AND IDRac = ?")
                            .arg(itemTable),
                        {QString::fromLatin1(examinationCode), invoiceId})
               .toInt() > 0;
}

int copiesOf(const QString& box)
{
    const double n = std::trunc(oldtext::val(box));
    // Values of zero or below give 0 copies, and large ones are capped, so "5000" gives 1000.
    return n > 0 ? int(std::min(n, 1000.0)) : 0;
}

PrintAction::PrintAction(InvoiceRegister& w) : w_(w) {}

void PrintAction::run()
{
    try {
        runChecked();
    } catch (const db::Error& e) {
        ui::msg(QStringLiteral("Račun nije ispisan - greška u radu s bazom podataka: ") + e.message());
    }
    // The grid moves to the last item whether or not anything was printed, as long as it is open
    // and has a row.
    if (w_.Data5()->isOpen() && w_.Data5()->hasRow()) w_.Data5()->moveLast();
}

void PrintAction::runChecked()
{
    ui::DataControl* items = w_.Data5();
    ui::DataControl* headers = w_.Data2();
    if (!headers->hasRow() || !items->isOpen() || !items->hasRow()) {
        ui::msg(QStringLiteral("Molim najprije izaberite stavke (postupke ili lijekove) računa!"));
        return;
    }
    auto box = [this](int i) {
        // Boxes are found by object name. A missing box reads as empty, which on a personal
        // invoice means no accident.
        auto* e = w_.findChild<QLineEdit*>(QStringLiteral("Text2(%1)").arg(i));
        return e ? e->text() : QString();
    };
    const InjuryData injury{box(0), box(1), box(2)};
    std::vector<db::Value> patient;
    QString refusal;
    bool saved = true;
    {
        // What the checks write (the edits, the examination item, the total, the
        // printed mark) is one commit; a refusal is shown once it is stored, so that
        // no message waits for the user while the database is held.
        db::Transaction tx(w_.connection());
        saved = checkAndMark(injury, patient, refusal);
        tx.commit();
    }
    if (!refusal.isEmpty()) ui::msg(refusal);
    // A failed save was already reported by the control that failed, so no message is added here.
    if (!saved || !refusal.isEmpty()) return;

    // Kinds without an automatic item are printed as personal invoices.
    if (!w_.kind().automaticItem) {
        printPersonalCopies(patient, injury);
        return;
    }
    const int copies = copiesOf(startup::workInjuryInvoiceCopies());
    // Each work-injury copy fills and commits its record again before printing. The first failure
    // stops the copies that remain.
    for (int copy = 1; copy <= copies; ++copy)
        if (!printCopy(patient, injury)) break;
}

void PrintAction::printPersonalCopies(const std::vector<db::Value>& patient, const InjuryData& injury)
{
    // The record is filled once, whatever the number of copies.
    PersonalCopy record;
    {
        db::Transaction tx(w_.connection());
        // When the record cannot be filled, the method returns before the commit and no copy is
        // printed.
        if (!fillPersonalRecord(w_, patient, injury.date, record)) return;
        tx.commit();
    }
    const int copies = copiesOf(startup::personalInvoiceCopies());
    for (int copy = 1; copy <= copies; ++copy) {
        const print::PrintStatus status = printPersonalCopy(w_, record, injury.article);
        // The failed status is shown here, since the print code leaves that to its caller, and the
        // remaining copies are skipped.
        if (!status) {
            print::showFailure(status);
            return;
        }
    }
}

bool PrintAction::checkAndMark(const InjuryData& injury, std::vector<db::Value>& patient, QString& refusal)
{
    ui::DataControl* items = w_.Data5();
    ui::DataControl* headers = w_.Data2();
    // The items are saved before the header, and a failure in either ends the checks before
    // anything else is read or written.
    if (!items->updateRecord() || !headers->updateRecord()) return false;

    const InvoiceKind& kind = w_.kind();
    const QString itemTable = QString::fromLatin1(kind.itemTable);
    const db::Value id = w_.currentKey();
    db::Database& pelko = w_.connection();
    // A refusal returns true. The checks stop there, so the invoice is neither given the
    // examination item nor marked printed.
    if (pptpMixed(pelko, itemTable, id)) {
        refusal = QStringLiteral(
            "PPTP postupci ne smiju ići u istom računu zajedno s drugim postupcima ili lijekovima. Molim ispravite!");
        return true;
    }
    const auto rows = pelko.rows(QStringLiteral("SELECT * FROM Popis WHERE ID = ?"),
                                 {qint64(headers->value(header::PatientId).toDouble())});
    if (rows.empty()) {
        refusal = QStringLiteral("Pacijent nije pronađen u popisu!");
        return true;
    }
    patient = rows.front();

    // The examination is added only to personal invoices with an accident date that have no 91404
    // item yet, so printing again does not add a second one.
    if (!kind.automaticItem && !injury.date.isEmpty() &&
        pelko.scalar(QStringLiteral("SELECT count(*) FROM %1 WHERE Sifra = ? AND IDRac = ?").arg(itemTable),
                     {QString::fromLatin1(examinationCode), id})
                .toInt() == 0) {
        // The examination after an accident or a fight is billed with the invoice.
        const double p = core::state().practiceData[core::PracticeData::PointValue].toDouble();
        if (!items->addNew()) return false;
        items->setValue(item::InvoiceId, id);
        items->setValue(item::Date, oldtext::parseDate(headers->value(header::Date).toString()));
        items->setValue(item::Code, QString::fromLatin1(examinationCode));
        // The item is priced from its 3 points and the practice's point value read just above.
        items->setValue(item::Price, procedurePrice(3, p));
        items->setValue(item::Quantity, 1);
        items->setValue(item::Kind, QStringLiteral("P"));
        items->setValue(item::Points, 3);
        if (!items->updateRecord()) return false;
        items->moveLast();
    }
    // The total is recomputed after the possible new item, so it includes that item even when a
    // later check refuses.
    w_.recalculateInvoiceTotal();

    // The injury checks run before the register checks, and only the first failing message is
    // kept.
    refusal = kind.automaticItem ? workInjuryRefusal(injury) : personalRefusal(injury);
    if (refusal.isEmpty()) refusal = registerRefusal(patient);
    // The insurer record needs the invoice date as a date.
    if (refusal.isEmpty() && !oldtext::parseDate(headers->value(header::Date).toString()).isValid())
        refusal = QStringLiteral("Neispravno upisan Datum obračuna - mora biti u formatu dd.mm.gg (npr. 01.09.08)");
    if (!refusal.isEmpty()) return true;
    // Marked printed only once every check passed.
    headers->setValue(header::Printed, 1);
    // The printed mark is saved with the rest of the transaction; a failed save returns false.
    return headers->updateRecord();
}

bool PrintAction::printCopy(const std::vector<db::Value>& patient, const InjuryData& injury)
{
    WorkInjuryCopy copy;
    {
        db::Transaction tx(w_.connection());
        // The evidence box goes into each copy's record, and a failed fill ends the copy loop.
        if (!fillWorkInjuryRecord(w_, patient, injury.evidence, copy)) return false;
        tx.commit();
    }
    const print::PrintStatus status = printWorkInjuryCopy(w_, copy, injury.article);
    if (!status) {
        print::showFailure(status);
        return false;
    }
    return true;
}

}  // namespace injuryinvoices
