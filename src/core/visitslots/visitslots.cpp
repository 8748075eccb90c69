#include "core/visitslots/visitslots.h"

#include "platform/text/oldtext.h"

#include <cmath>

namespace core {

namespace {
VisitSlots* g_slots = nullptr;

QString numberText(double v)
{
    if (v == std::floor(v) && std::fabs(v) < 1e15) return QString::number(qint64(v));
    return QString::number(v, 'g', 15);
}
}  // namespace

void setCurrentVisitSlots(VisitSlots* visit) { g_slots = visit; }
VisitSlots* currentVisitSlots() { return g_slots; }

bool isCountedOncePerVisit(const QString& code)
{
    return code == QLatin1String("DM012") || code == QLatin1String("DM020") || code == QLatin1String("DM021");
}

void addVisitProcedure(VisitSlots& visit, const QString& code, const QString& diagnosis, const QString& tooth)
{
    // A code already in any slot is counted there, even when an empty slot comes
    // before it: a code counted once per visit must never stand in two slots.
    for (int k = 0; k < VisitSlots::count; ++k) {
        if (visit.slotCode(k) != code) continue;
        if (!isCountedOncePerVisit(code))
            visit.setSlotQuantity(k, numberText(oldtext::val(visit.slotQuantity(k)) + 1));
        if (visit.slotDiagnosis(k).isEmpty()) visit.setSlotDiagnosis(k, diagnosis);
        if (visit.slotTooth(k).isEmpty()) visit.setSlotTooth(k, tooth);
        visit.refreshSlotNames();
        return;
    }
    for (int k = 0; k < VisitSlots::count; ++k) {
        if (!visit.slotCode(k).isEmpty()) continue;
        visit.setSlotCode(k, code);
        visit.setSlotQuantity(k, QStringLiteral("1"));
        visit.setSlotDiagnosis(k, diagnosis);
        visit.setSlotTooth(k, tooth);
        break;
    }
    visit.refreshSlotNames();
}

void addVisitProcedure(const QString& code, const QString& diagnosis, const QString& tooth)
{
    if (g_slots) addVisitProcedure(*g_slots, code, diagnosis, tooth);
}

DtpSlotLabel dtpCategory(const QString& code)
{
    const int third = code.size() >= 3 && code[2] >= '0' && code[2] <= '9' ? code[2].unicode() - '0' : 0;
    if (third == 1 || third == 2) return {{}, QStringLiteral("PREV"), QColor(192, 64, 0)};
    if (third == 5 || third == 6) return {{}, QStringLiteral("PROT"), QColor(0, 128, 128)};
    return {{}, QStringLiteral("KONZ"), QColor(0, 0, 128)};
}

DtpSlotLabel dtpSlotLabel(const DtpTable& table, const QString& code)
{
    if (code.size() != 5) return {};
    // Every loaded catalogue row is searched, so that no code of the catalogue is left unnamed.
    const int r = table.find(code);
    if (r == 0) return {};
    DtpSlotLabel label = dtpCategory(code);
    label.name = table.name(r);
    return label;
}

}  // namespace core
