/*
 * Holds a procedure picker's catalogue: the captions of three tabs, lists of procedure codes with
 * their tab, caption, age band and colour, the text shown for each code, and the age test with its
 * warning per band. The first field of each list indexes tabCaptions, so it stays in 0 to 2; lists
 * of one tab need not be adjacent, as the last list, on tab 1, shows. The static tables are built
 * on first call and returned by reference.
 */
#include "procedures/dtpcatalogue.h"

#include <QHash>

namespace procedures::dtp {

namespace {

// Splits a space-separated Latin-1 literal into codes, dropping empty parts, so doubled or
// trailing spaces add no blank code.
QStringList codes(const char* spaced)
{
    return QString::fromLatin1(spaced).split(u' ', Qt::SkipEmptyParts);
}

}  // namespace

// Position k here is the tab that lists with first field k belong to.
const QStringList& tabCaptions()
{
    static const QStringList captions = {QStringLiteral("0. razina"), QStringLiteral("I. razina"),
                                         QStringLiteral("Protetika")};
    return captions;
}

const std::vector<PickerList>& pickerLists()
{
    static const QColor black(0, 0, 0), navy(0, 0, 128), teal(0, 128, 128);
    // Each entry gives tab index, caption, age band, caption colour and codes. A caption such as
    // "svi" recurs, so a list is identified by its position, not its caption.
    static const std::vector<PickerList> lists = {
        {0, QStringLiteral("svi"), AgeBand::Anyone, black,
         codes("DM002 DM003 DM004 DM006 DM007 DM008 DM009 DM010 DM011 DM012 DM013 DM014 DM015 DM016 DM017 DM020 "
               "DM021 DM022 DM023 DM024 DM025 DM026 DM028 DM203 DM206 DM400 DM401 DM402 DM403 DM404 DM405 DM406 "
               "DM407 DM408 DM421")},
        {0, QStringLiteral("djeca do 18 godina"), AgeBand::Under18, black,
         codes("DM105 DM119 DM120 DM305 DM306 DM307 DM308 DM318")},
        {1, QStringLiteral("djeca do 18 god."), AgeBand::Under18, navy,
         codes("DM100 DM101 DM102 DM109 DM110 DM111 DM112 DM113 DM114 DM115 DM116 DM117 DM118 DM300 DM301 DM302 "
               "DM303 DM304 DM309 DM310 DM311 DM312 DM313 DM314 DM315 DM316 DM317 DM325 DM326 DM327 DM328 DM330 "
               "DM331 DM332 DM333 DM334 DM335 DM336")},
        {1, QStringLiteral("djeca do 6 god."), AgeBand::Under6, navy, codes("DM319 DM320")},
        {1, QStringLiteral("odrasli iznad 18 godina"), AgeBand::Adult, navy,
         codes("DM200 DM201 DM202 DM204 DM205 DM207 DM208 DM209")},
        {1, QStringLiteral("svi"), AgeBand::Anyone, navy,
         codes("DM409 DM410 DM411 DM412 DM413 DM414 DM415 DM416 DM417 DM418 DM419 DM420 DM422 DM423 DM424")},
        {1, QStringLiteral("svi"), AgeBand::Anyone, navy,
         codes("DM425 DM426 DM427 DM428 DM429 DM430 DM431 DM432 DM433 DM434 DM435 DM436 DM437 DM438 DM439 DM440 "
               "DM441 DM442 DM443 DM444 DM445 DM446 DM447 DM448 DM449 DM450 DM451 DM452 DM453 DM454 DM455 DM456 "
               "DM457 DM458 DM460 DM461 DM462 DM463")},
        {2, QStringLiteral("0. razina: svi"), AgeBand::Anyone, teal,
         codes("DM609 DM610 DM611 DM612 DM613 DM614 DM615 DM616")},
        {2, QStringLiteral("I. razina: svi"), AgeBand::Anyone, teal,
         codes("DM600 DM601 DM602 DM603 DM604 DM605 DM606 DM607 DM608")},
        {2, QStringLiteral("I. razina: iznad 18 godina"), AgeBand::Adult, teal,
         codes("DM500 DM501 DM502 DM503 DM504 DM505")},
        {1, QStringLiteral("djeca do 18 god."), AgeBand::Under18, navy, codes("DM337 DM338 DM339 DM340")},
    };
    return lists;
}

QString itemName(const QString& code, const core::DtpTable& table)
{
    // The procedures that the choice rules single out carry the picker's own names.
    static const QHash<QString, QString> fixed = {
        {"DM002", "Pregled bolesnika (prvi)"},
        {"DM003", "Ponovni pregled (recall) bolesnika"},
        {"DM006", "Davanje uputa bolesniku i upoznavanje bolesnika s učinkom stomatoloških usluga"},
        {"DM007", "Izvješćivanje bolesnika, odnosno razgovor s bolesnikom/roditeljima"},
        {"DM012", "Propisivanje lijekova na recept ili izdavanje uputnice bez pregleda u dentalnoj zdravstvenoj "
                  "zaštiti (polivalentna)"},
        {"DM020", "Propisivanje lijekova na recept"},
        {"DM021", "Propisivanje lijeka na privatni recept"},
        {"DM109", "Preventivni zahvati - kontrola plaka s bojom i određivanje indeksa, oba luka"},
        {"DM110", "Profesionalno čišćenje profilaktičkom pastom"},
        {"DM115", "Profilaksa s fluorom - topikalna  fluoridacija, tekućina ili gel"},
        {"DM116", "Topikalna fluoridacija lakom (obje čeljusti)"},
        {"DM117", "Nanošenje otopine, želea NaF, oba luka"},
        {"DM204", "Odstranjivanje mekih i tvrdih zubnih naslaga (po kvadrantu) strojem ili ručno)"},
        {"DM207", "Uklanjanje plaka sa zuba"},
        {"DM319", "Cementni ispun jednoplošni, do 6 godina starosti"},
        {"DM436", "Ispun kompositni dvoplošni"},
        {"DM437", "Ispun kompositni troplošni"},
        {"DM438", "Ispun kompositni - svaka dodatna površina u istoj posjeti"},
        {"DM451", "Sanacija kod ozljede mekog tkiva uslijed traume"},
        {"DM458", "Liječenje desni ili bolesti usne šupljine po posjeti"},
    };
    // The fixed names win over the table, so a code found in both shows the name held here.
    if (auto it = fixed.constFind(code); it != fixed.constEnd()) return *it;
    // The row is tested as a truth value: 0 counts as not found and yields an empty name.
    const int row = table.find(code);
    return row ? table.name(row) : QString();
}

QString itemText(const QString& code, const core::DtpTable& table)
{
    // The code and the name are joined by a tab, e.g. "DM002\tPregled bolesnika (prvi)"; a code
    // without a name still ends in the tab.
    return code + u'\t' + itemName(code, table);
}

// Takes the age in days; a negative age fails every band except Anyone.
bool allowedAt(AgeBand band, qint64 ageDays)
{
    switch (band) {
    case AgeBand::Anyone:
        return true;
    case AgeBand::Under18:
        // Under18 and Adult meet without gap or overlap: 6574 days passes only Under18, 6575 only
        // Adult.
        return ageDays >= 0 && ageDays <= 6574;
    case AgeBand::Under6:
        return ageDays >= 0 && ageDays <= 2191;
    case AgeBand::Adult:
        return ageDays >= 6575;
    }
    // Reached only for a band value outside the four cases, which is then refused.
    return false;
}

QString bandMessage(AgeBand band)
{
    switch (band) {
    case AgeBand::Under18:
        return QStringLiteral("Ovaj postupak možete izabrati samo djeci do 18. godine starosti!");
    case AgeBand::Under6:
        return QStringLiteral("Ovaj postupak možete izabrati samo djeci do 6. godine starosti!");
    case AgeBand::Adult:
        return QStringLiteral("Ovaj postupak možete izabrati samo starijima od 18 godina");
    case AgeBand::Anyone:
        break;
    }
    // Anyone gives an empty message, since allowedAt never refuses it.
    return {};
}

}  // namespace procedures::dtp
