// Works of a second workstation that write numbered documents through their
// registers, one document and one transaction at a time, as the windows' new-document
// commands do.
#include "helpers/worker.h"
#include "injuryinvoices/invoiceregister.h"
#include "injuryinvoices/invoicestore.h"
#include "invoices/invoicecolumns.h"
#include "invoices/invoiceregister.h"
#include "oldprosthetic/oldinvoices.h"
#include "platform/db/database.h"
#include "private/documentstore.h"
#include "prosthetics/certificates.h"

#include <QDate>
#include <stdexcept>

namespace worker {

// Invoice i of the business year 2017 gets the patient text "<TAG>-<i>"; its number
// is printed.
void invoices(const Order& o)
{
    db::Database pelko(QStringLiteral("Pelko.mdb"));
    for (int i = 0; i < o.count; ++i) {
        const invoices::NewInvoice made = invoices::addNumberedInvoice(pelko, 2017, [&](int) {
            return invoices::ColumnValues{{invoices::inv::Pacijent, o.tag + '-' + QString::number(i)}};
        });
        report(i, made.number);
    }
}

// Old prosthetic invoice i of the year 2012 gets the patient text "<TAG>-<i>"; its
// number is printed.
void oldInvoices(const Order& o)
{
    db::Database pelko(QStringLiteral("Pelko.mdb"));
    for (int i = 0; i < o.count; ++i) {
        const invoices::NewInvoice made =
            oldprosthetic::addInvoice(pelko, 2012, {{oldprosthetic::col::Pacijent, o.tag + '-' + QString::number(i)}});
        report(i, made.number);
    }
}

// Private invoice i of 2017 names patient "W<TAG>-<i>"; its key is printed.
void privateInvoices(const Order& o)
{
    db::Database pelko(QStringLiteral("Pelko.mdb"));
    for (int i = 0; i < o.count; ++i) {
        priv::NewDocument d;
        d.year = 2017;
        d.prefix = QStringLiteral("PR-");
        d.patientName = QStringLiteral("W%1-%2").arg(o.tag).arg(i);
        d.date = QDate(2017, 9, 20);
        report(i, priv::addDocument(pelko, priv::invoiceKind(), d));
    }
}

// Work-injury invoice i of 2026 names patient "W<TAG>-<i>"; its key is printed.
void injuryInvoices(const Order& o)
{
    db::Database pelko(QStringLiteral("Pelko.mdb"));
    for (int i = 0; i < o.count; ++i) {
        injuryinvoices::NewInvoice inv;
        inv.year = 2026;
        inv.patientName = QStringLiteral("W%1-%2").arg(o.tag).arg(i);
        inv.date = QStringLiteral("10.03.26");
        report(i, injuryinvoices::addInvoice(pelko, injuryinvoices::workInjuryKind(), inv,
                                             {{QDate(2026, 3, 10), "99985", 109, 1, "P", 20}}));
    }
}

// Aid certificate i of 10 March 2026 is of patient i + 1 with the surname "<TAG>",
// in practice 302614070; its number is printed. A refusal fails the run.
void aidCertificates(const Order& o)
{
    db::Database pelko(QStringLiteral("Pelko.mdb"));
    for (int i = 0; i < o.count; ++i) {
        const prosthetics::CertificatePatient p{i + 1, QStringLiteral("W"), o.tag, db::Value(), {}, {}, {}};
        const auto made = prosthetics::createCertificate(pelko, p, QStringLiteral("302614070"), QDate(2026, 3, 10));
        if (!made.refusal.isEmpty()) throw std::runtime_error(made.refusal.toStdString());
        report(i, made.number);
    }
}

}  // namespace worker
