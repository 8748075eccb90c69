#pragma once
// The invoice registers' writes that other workstations may race: a new invoice
// takes the next number of its business year in the same immediate transaction
// that adds its header, items and total.
#include "platform/db/database.h"

#include <QDate>
#include <vector>

namespace injuryinvoices {

struct InvoiceKind;

struct NewInvoice {
    db::Value prefix;
    qint64 patientId = 0;
    QString date;         // "dd.MM.yy"
    QString patientName;  // surname, blank, first name
    QString birthDate;    // as the visit shows it
    QString diagnosis;
    int year = 0;         // business year
};

struct NewItem {
    QDate date;
    QString code;
    double price = 0;
    double quantity = 1;
    QString kind;
    db::Value points;
};

// The new invoice's key; 0 when the year has no free number left.
qint64 addInvoice(db::Database& pelko, const InvoiceKind& kind, const NewInvoice& invoice,
                  const std::vector<NewItem>& items);

}  // namespace injuryinvoices
