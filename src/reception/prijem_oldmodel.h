#pragma once
// The procedures of the older points model: 153 links, one per catalogued
// procedure, in four groups (conservative, prosthetic, preventive, DTP); each
// group owns ten slots of the visit (a code and a quantity). A few codes are meant
// for some ages only and ask before they are added. A summary shows the visit's
// points and their value.
//
// Slots 0 to 15 are the same fields as the diagnoses and teeth of the DTP slots,
// and the quantity of slot 19 is the visit's drawer mark. So on a visit that has
// DTP procedures nothing is written into the old slots, and slot 19 is never
// written at all: the prosthetic group fills slots 10 to 18.
#include "platform/db/database.h"

#include <QObject>

class QLineEdit;
#include <QString>
#include <QStringList>
#include <optional>

class QBoxLayout;

namespace reception {

class prijem;

// The question of an age rule that a code meets at an age in days.
struct OldModelAgeQuestion {
    QString text;
    QString title;
};
// The questions a code asks at an age, in their order (each with OK and Cancel).
std::vector<OldModelAgeQuestion> oldModelAgeQuestions(const QString& code, qint64 ageDays);

// The group of link n: 0 conservative, 1 prosthetic, 2 preventive, 3 DTP.
int oldModelGroup(int link);
// The slot for a code in its group: the first slot holding the code or the first
// empty one, whichever comes first; nothing when the group is full. codes holds
// the codes of the 40 slots.
std::optional<int> oldModelSlotFor(const QStringList& codes, int group, const QString& code);
// The lines of the points summary and the total, for the codes and quantities of
// the 40 slots (the DTP group is not summed); empty when the total is not above 0.
QString oldModelSummary(db::Database& pelko, const QStringList& codes, const QStringList& quantities,
                        double pointValue);

class OldModelArea : public QObject {
    Q_OBJECT
public:
    OldModelArea(prijem& w, QBoxLayout* root);

    static constexpr const char* dtpRefusal =
        "Posjeta ima DTP postupke - postupci starog modela se ne mogu upisati!";

protected:
    bool eventFilter(QObject* watched, QEvent* e) override;

private:
    void addProcedure(int link);
    void emptySlot(int slot);
    void showSummary();
    bool hasDtpProcedures() const;
    // True (after the refusal) when the visit has a DTP procedure.
    bool refusedForDtp();
    void lockSharedSlots();
    void lockSharedSlot(QLineEdit* box);

    prijem& w_;
};

}  // namespace reception
