/*
 * Fills numbered slots of the print values for the two fiscal documents, and the layout documents
 * then read those slots by number. The act draws on the practice data and, when it could be read,
 * the fiscalisation program's office data. Slots not set here keep whatever the caller left in
 * them.
 */
#include "startup/fiscalact.h"

namespace startup {

namespace {

QString dateLine(const core::PracticeData& pd)
{
    // The date is fixed text and not today's: the practice's place followed by 01.01.2014.
    return QStringLiteral("U ") + pd.place() + QStringLiteral(", 01.01.2014.g.");
}

// "1/P1/B1, 2/P1/B1, 3/P1/B1...": the first invoice numbers of a premises and device.
QString invoiceNumbers(const QString& premises, const QString& device)
{
    // With premises P1 and device B1 the tail is "/P1/B1", and the result is "1/P1/B1, 2/P1/B1,
    // 3/P1/B1...".
    const QString tail = QLatin1Char('/') + premises + QLatin1Char('/') + device;
    return QStringLiteral("1") + tail + QStringLiteral(", 2") + tail + QStringLiteral(", 3") + tail +
           QStringLiteral("...");
}

}  // namespace

void fillBusinessPremisesAct(PrintValues& v, const core::PracticeData& pd, const std::optional<FiscalOffice>& office)
{
    v[0] = pd.practiceName() + QStringLiteral(", ") + pd.practiceAddress();
    v[1] = QStringLiteral("OIB: ") + pd.oib();
    v[2] = pd.premisesMark();
    v[3] = pd.practiceAddress();
    v[5] = pd.premisesMark();
    v[6] = pd.cashRegisterMark();
    // Slot 8 repeats the premises mark already in slot 5.
    v[8] = v[5];
    // Without office data the cashier, device, device numbers and working-hours slots are not set
    // here.
    if (office) {
        const QString cashier = office->cashier + QStringLiteral("   OIB: ") + office->cashierOib;
        v[7] = cashier;
        v[10] = cashier;
        v[9] = office->deviceMark;
        v[12] = invoiceNumbers(pd.premisesMark(), office->deviceMark);
        if (!office->workingHours.isNull()) {
            const QString hours = office->workingHours.toString();
            v[4] = hours;
            // Hours are split at 60 characters: 75 characters put the first 60 in slot 4 and the
            // last 15 in slot 14. mid takes at most 99, so characters past the 159th are not
            // placed.
            if (hours.size() > 60) {
                v[14] = hours.mid(60, 99);
                v[4] = hours.left(60);
            }
        }
    }
    // Slot 11 numbers by the practice's own cash register mark; slot 12, set only with office
    // data, uses the fiscal program's device mark.
    v[11] = invoiceNumbers(pd.premisesMark(), pd.cashRegisterMark());
    v[13] = dateLine(pd);
}

void fillCashLimitsDecision(PrintValues& v, const core::PracticeData& pd, const QString& maximum,
                            const QString& minimum)
{
    v[0] = pd.practiceName();
    v[1] = pd.practiceAddress();
    v[2] = QStringLiteral("Telefon: ") + pd.telephone().toString();
    v[3] = QStringLiteral("OIB: ") + pd.oib();
    v[4] = maximum;
    v[5] = minimum;
    v[6] = dateLine(pd);
    v[7] = pd.doctorFirstName() + QLatin1Char(' ') + pd.doctorSurname() + QStringLiteral(", dr. med. dent.");
}

}  // namespace startup
