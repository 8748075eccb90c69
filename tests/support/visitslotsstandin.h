#pragma once
// The visit's sixteen procedure slots held in plain arrays, standing in for the
// main window's bound controls.
#include "core/visitslots/visitslots.h"

#include <QString>

namespace testsupport {

class VisitSlotsStandIn : public core::VisitSlots {
public:
    QString code[count], quantity[count], diagnosis[count], tooth[count];
    QString slotCode(int k) const override { return code[k]; }
    QString slotQuantity(int k) const override { return quantity[k]; }
    QString slotDiagnosis(int k) const override { return diagnosis[k]; }
    QString slotTooth(int k) const override { return tooth[k]; }
    void setSlotCode(int k, const QString& v) override { code[k] = v; }
    void setSlotQuantity(int k, const QString& v) override { quantity[k] = v; }
    void setSlotDiagnosis(int k, const QString& v) override { diagnosis[k] = v; }
    void setSlotTooth(int k, const QString& v) override { tooth[k] = v; }
    void refreshSlotNames() override {}
};

}  // namespace testsupport
