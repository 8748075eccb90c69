#pragma once
// The records of a personal (convention) invoice in the insurer's file: its header
// record "10" of 48 fields and one item record "11" of 12 fields per item, filled
// from the register row and the item rows by position and from the practice data.
#include "platform/db/value.h"

#include <QString>
#include <QStringList>
#include <vector>

namespace core {
class PracticeData;
}

namespace invoices::files {

struct PersonalRecords {
    QStringList header;              // the "10" fields
    std::vector<QStringList> items;  // the "11" fields, items in ascending ID
    // Not empty when a value would shift the insurer's fields (a ':' or a line
    // break): the message naming the invoice and the field; no record is usable then.
    QString refusal;
};

// header: the invoice's ProtSkupRacuni row; items: its ProtSkupRacuni3 rows in
// ascending ID, each by position.
PersonalRecords personalInvoiceRecords(const std::vector<db::Value>& header,
                                       const std::vector<std::vector<db::Value>>& items,
                                       const core::PracticeData& practice);

}  // namespace invoices::files
