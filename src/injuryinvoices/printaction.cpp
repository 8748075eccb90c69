#include "injuryinvoices/printaction.h"

#include "core/state/sharedstate.h"
#include "injuryinvoices/invoiceregister.h"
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

bool nullOrEmpty(const db::Value& v) { return v.isNull() || v.toString().isEmpty(); }

// Popis positions read by the checks.
enum : size_t { InsuredNumber = 7, BranchOffice = 9, Category = 10, Exemption = 22, ConventionCountry = 28,
                ConventionNumber = 29, ConventionIndicator = 30 };

constexpr const char* examinationCode = "91404";

}  // namespace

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
    auto field = [&patient](size_t i) { return i < patient.size() ? patient[i] : db::Value(); };
    const QString fix = QStringLiteral(" Molim ispravite u općim podacim pacijenata!");
    const db::Value office = field(BranchOffice);
    if (office.isNull() || !matches(office.toString(), "###"))
        return QStringLiteral("Neispravna šifra ispostave pacijenta!") + fix;
    const db::Value category = field(Category);
    if (nullOrEmpty(category)) return QStringLiteral("Neispravna kategorija osiguranja pacijenta!") + fix;
    const db::Value exemption = field(Exemption);
    if (!nullOrEmpty(exemption) && !matches(exemption.toString(), "##"))
        return QStringLiteral("Neispravno upisana šifra oslobađanja od sudjelovanja!") + fix;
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
    if (!items->updateRecord() || !headers->updateRecord()) return;

    const InvoiceKind& kind = w_.kind();
    const QString itemTable = QString::fromLatin1(kind.itemTable);
    const db::Value id = w_.currentKey();
    db::Database pelko(QStringLiteral("Pelko.mdb"));
    if (pptpMixed(pelko, itemTable, id)) {
        ui::msg(QStringLiteral(
            "PPTP postupci ne smiju ići u istom računu zajedno s drugim postupcima ili lijekovima. Molim ispravite!"));
        return;
    }
    const auto rows = pelko.rows(QStringLiteral("SELECT * FROM Popis WHERE ID = ?"),
                                 {qint64(headers->value(header::PatientId).toDouble())});
    if (rows.empty()) {
        ui::msg(QStringLiteral("Pacijent nije pronađen u popisu!"));
        return;
    }
    const std::vector<db::Value>& patient = rows.front();

    auto box = [this](int i) {
        auto* e = w_.findChild<QLineEdit*>(QStringLiteral("Text2(%1)").arg(i));
        return e ? e->text() : QString();
    };
    const InjuryData injury{box(0), box(1), box(2)};
    if (!kind.automaticItem && !injury.date.isEmpty() &&
        pelko.scalar(QStringLiteral("SELECT count(*) FROM %1 WHERE Sifra = ? AND IDRac = ?").arg(itemTable),
                     {QString::fromLatin1(examinationCode), id})
                .toInt() == 0) {
        // The examination after an accident or a fight is billed with the invoice.
        const double p = core::state().practiceData[core::PracticeData::PointValue].toDouble();
        if (!items->addNew()) return;
        items->setValue(item::InvoiceId, id);
        items->setValue(item::Date, oldtext::parseDate(headers->value(header::Date).toString()));
        items->setValue(item::Code, QString::fromLatin1(examinationCode));
        items->setValue(item::Price, std::floor(p * 100 * 3 + 0.5) / 100);
        items->setValue(item::Quantity, 1);
        items->setValue(item::Kind, QStringLiteral("P"));
        items->setValue(item::Points, 3);
        if (!items->updateRecord()) return;
        items->moveLast();
    }
    w_.recalculateInvoiceTotal();

    const QString refusal = kind.automaticItem ? workInjuryRefusal(injury) : personalRefusal(injury);
    if (!refusal.isEmpty()) {
        ui::msg(refusal);
        return;
    }
    const QString registerProblem = registerRefusal(patient);
    if (!registerProblem.isEmpty()) {
        ui::msg(registerProblem);
        return;
    }
    // The insurer record needs the invoice date as a date.
    if (!oldtext::parseDate(headers->value(header::Date).toString()).isValid()) {
        ui::msg(QStringLiteral("Neispravno upisan Datum obračuna - mora biti u formatu dd.mm.gg (npr. 01.09.08)"));
        return;
    }
    // Marked printed only once every check passed.
    headers->setValue(header::Printed, 1);
    if (!headers->updateRecord()) return;

    const int copies = copiesOf(kind.automaticItem ? startup::workInjuryInvoiceCopies()
                                                   : startup::personalInvoiceCopies());
    for (int copy = 1; copy <= copies; ++copy)
        if (!printCopy(patient, injury)) break;
}

bool PrintAction::printCopy(const std::vector<db::Value>& patient, const InjuryData& injury)
{
    // The personal invoice's record and printout are not part of this program yet.
    if (!w_.kind().automaticItem) return true;
    WorkInjuryCopy copy;
    if (!fillWorkInjuryRecord(w_, patient, injury.evidence, copy)) return false;
    const print::PrintStatus status = printWorkInjuryCopy(w_, copy, injury.article);
    if (!status) {
        print::showFailure(status);
        return false;
    }
    return true;
}

}  // namespace injuryinvoices
