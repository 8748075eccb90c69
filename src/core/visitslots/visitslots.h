#pragma once
// The sixteen procedure slots of the current visit. The visit lives in the main
// window; windows that issue a document which is itself a procedure of the visit (a
// prescription, a referral, a certificate) add its code here, and the main window
// saves the slots with the visit row.
#include "core/state/dtptable.h"

#include <QColor>
#include <QString>

namespace core {

class VisitSlots {
public:
    static constexpr int count = 16;
    virtual ~VisitSlots() = default;
    // Slot k from 0 to 15: the DTP code, its quantity (a number as text), the
    // diagnosis and the tooth it was done for.
    virtual QString slotCode(int k) const = 0;
    virtual QString slotQuantity(int k) const = 0;
    virtual QString slotDiagnosis(int k) const = 0;
    virtual QString slotTooth(int k) const = 0;
    virtual void setSlotCode(int k, const QString& v) = 0;
    virtual void setSlotQuantity(int k, const QString& v) = 0;
    virtual void setSlotDiagnosis(int k, const QString& v) = 0;
    virtual void setSlotTooth(int k, const QString& v) = 0;
    // Refreshes the names and categories shown beside the slots.
    virtual void refreshSlotNames() = 0;
};

// The slots of the main window's current visit; the main window sets them when it
// is created. nullptr before that.
void setCurrentVisitSlots(VisitSlots* visit);
VisitSlots* currentVisitSlots();

// Adds a procedure code to the slots: into the first slot that holds the code
// (raising its quantity by 1, except for the codes counted once per visit) or, when
// an empty slot comes first, into that slot with quantity "1"; an empty diagnosis or
// tooth of the code's own slot is filled. With all sixteen slots holding other codes
// nothing is written. The slot names are refreshed in every case.
void addVisitProcedure(VisitSlots& visit, const QString& code, const QString& diagnosis, const QString& tooth);
// The same on the main window's current visit; does nothing before the main window
// exists.
void addVisitProcedure(const QString& code, const QString& diagnosis, const QString& tooth);

// The codes whose quantity stays 1 however often they are added.
bool isCountedOncePerVisit(const QString& code);

// What a slot shows beside its code: the procedure's name from the DTP catalogue
// and its category with the category's colour. Only codes of exactly five
// characters found in the loaded catalogue get a name and a category.
struct DtpSlotLabel {
    QString name;
    QString category;  // "KONZ", "PROT", "PREV" or empty
    QColor colour;     // the category's colour; invalid without a category
};
DtpSlotLabel dtpSlotLabel(const DtpTable& table, const QString& code);
// The category of a code by its third character: 1 or 2 preventive, 5 or 6
// prosthetic, anything else (a letter too) conservative.
DtpSlotLabel dtpCategory(const QString& code);

}  // namespace core
