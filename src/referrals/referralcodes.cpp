/*
 * Supplies the fixed choice lists of the e-referral: the four kinds of service, the degrees of
 * need for each kind, the numbered priority criteria with their codes and texts, and the kinds of
 * registration. A caller shows serviceKinds, then passes the chosen item to degreesOfNeed, which
 * picks the matching degree list by one letter of that item and can hand back the code list's
 * name. The lists are built once in function-local statics or constant arrays and are only read
 * afterwards.
 */
#include "referrals/referralcodes.h"

namespace referrals {

namespace {
// The mark is compared with the character at position 21 of a service-kind item; codeList is the
// name that degreesOfNeed hands back, and degrees is the list it returns.
struct ServiceKind {
    QChar mark;
    const char* codeList;
    QStringList degrees;
};

const QString urgent = QStringLiteral("H  Hitno. Odmah, (u roku 24 sata) - ne uvrštava se na liste čekanja");
const QString undefined = QStringLiteral("ND Nije definirano");

// Built on the first call and shared by every later call; urgent heads the first-examination and
// diagnostic lists, and undefined closes all four.
const std::vector<ServiceKind>& kindsByMark()
{
    static const std::vector<ServiceKind> kinds = {
        {u'p', "KodnaListaStupanjPotrebePrviPregled",
         {urgent, QStringLiteral("P1 Unutar 2 tjedna od dana narudžbe"),
          QStringLiteral("P2 Unutar 4 tjedna od dana narudžbe"), QStringLiteral("P3 Unutar 2 mjeseca od dana narudžbe"),
          QStringLiteral("P4 Unutar 4 mjeseca od dana narudžbe"), undefined}},
        {u'k', "KodnaListaStupanjPotrebeKontrolniPregled",
         {QStringLiteral("K1 Unutar 1 mjesec od dana narudžbe"), QStringLiteral("K2 Unutar 3 mjeseca od dana narudžbe"),
          QStringLiteral("K3 Kontrolni pregled planiran na unaprijed određeni datum izvan 3 mjeseca"), undefined}},
        {u'd', "KodnaListaStupanjPotrebeDijagnostičkiPostupak",
         {urgent, QStringLiteral("D1 Unutar 2 tjedna od dana narudžbe"),
          QStringLiteral("D2 Unutar 4 tjedna od dana narudžbe"), QStringLiteral("D3 Unutar 2 mjeseca od dana narudžbe"),
          QStringLiteral("D4 Unutar 4 mjeseca od dana narudžbe"), undefined}},
        {u't', "KodnaListaStupanjPotrebeTerapijskiPostupak",
         {QStringLiteral("T1 Unutar 2 tjedna od dana narudžbe"), QStringLiteral("T2 Unutar 4 tjedna od dana narudžbe"),
          QStringLiteral("T3 Unutar 2 mjeseca od dana narudžbe"), QStringLiteral("T4 Unutar 4 mjeseca od dana narudžbe"),
          QStringLiteral("T5 Unutar 6 mjeseci od dana narudžbe"),
          QStringLiteral("E  Odnosi se na elektivne kirurške zahvate (aloartroplastike velikih zglobova, operacija "
                         "katarakte), gdje se osiguranu osobu treba podvrgnuti zahvatu unutar 18 mjeseci od dana "
                         "narudžbe"),
          undefined}},
    };
    return kinds;
}

struct Criterion {
    int number;
    const char* meaning;
};
// Kept in ascending number order from 1 to 11, so criterionNumbers and criteriaDescription list
// the criteria in that order.
const Criterion criteria[] = {
    {1, "Ponovni upis osigurane osobe na listu čekanja temeljem opravdane odsutnosti u zakazanom terminu "
        "zdravstvene usluge"},
    {2, "Trudnoća i dojenje"},
    {3, "Uznapredovala maligna bolest"},
    {4, "Malodobnost"},
    {5, "Invaliditet"},
    {6, "Složenost slučaja"},
    {7, "Darivatelji krvi i krvnih pripravaka"},
    {8, "Darivatelji organa"},
    {9, "Sprečavanje nastanka potrebe za dodatnim zdravstvenim uslugama zbog pojve novog zdravstvenog problema "
        "koji proizlazi iz prvotnog zdravstvenog stanja zbog kojega se osiguranu osobu uvrštava na listu čekanja"},
    {10, "Privremena nesposobnost za rad zbog bolesti ili ozljede, ako je razlog privremene nesposobnosti za rad, "
         "odnosno bolest ili ozljeda povezana s potrebom za pregledom,odnosno dijagnostičkim ili terapijskim "
         "postupkom,"},
    {11, "Vremenski redoslijed kojim su se osigurane osobe došle naručiti"},
};
}  // namespace

const QStringList& serviceKinds()
{
    static const QStringList items = {
        QStringLiteral("Stupnjevi potrebe za prvim pregledom"),
        QStringLiteral("Stupnjevi potrebe za kontrolnim pregledom"),
        QStringLiteral("Stupnjevi potrebe za dijagnostičkim postupkom"),
        QStringLiteral("Stupnjevi potrebe za terapijskim postupkom"),
    };
    return items;
}

QStringList degreesOfNeed(const QString& item, QString* codeList)
{
    // An item shorter than 22 characters has no mark at position 21, so it gets an empty list and
    // codeList is left untouched.
    if (item.size() < 22) return {};
    // For "Stupnjevi potrebe za prvim pregledom" position 21 holds 'p', the first letter of
    // "prvim"; the other three items give 'k', 'd' and 't' in the same way.
    const QChar mark = item.at(21);
    for (const ServiceKind& k : kindsByMark()) {
        if (k.mark != mark) continue;
        // codeList is written only when a mark matches, and a null pointer skips the write.
        if (codeList) *codeList = QString::fromUtf8(k.codeList);
        return k.degrees;
    }
    return {};
}

QStringList criterionNumbers()
{
    QStringList l;
    for (const Criterion& c : criteria) l << QString::number(c.number);
    return l;
}

QString criterionCode(const QString& number)
{
    // The number is padded to two digits, then prefixed: "1" becomes "01" and gives "PKN001"; "11"
    // becomes "011", whose last two characters give "PKN011".
    return QStringLiteral("PKN0") + (QStringLiteral("0") + number).right(2);
}

QString criteriaDescription()
{
    QStringList lines;
    for (const Criterion& c : criteria) {
        const QString n = QString::number(c.number);
        // The number is padded to four columns, so criterion 2 gives "2   PKN002   Trudnoća i
        // dojenje"; lines are joined with '\n' and have no trailing line end.
        lines << n.leftJustified(4, u' ') + criterionCode(n) + QStringLiteral("   ") + QString::fromUtf8(c.meaning);
    }
    return lines.join(u'\n');
}

const QStringList& registrationKinds()
{
    // The first entry is an empty string, ahead of the five named kinds.
    static const QStringList items = {QString(),
                                      QStringLiteral("OR"),
                                      QStringLiteral("PB"),
                                      QStringLiteral("Evid. prij."),
                                      QStringLiteral("Prometna"),
                                      QStringLiteral("Tučnjava")};
    return items;
}

}  // namespace referrals
