/*
 * Builds the EHIC statement form in four layouts, one per patient country, as a list of form items
 * placed in twips: frames, captions, check boxes, and ten data labels, each with a rule under it.
 * Caption texts come from the captions table and their positions from places, joined by a shared
 * index. The data labels' positions come from per-layout tables. On the non-Slovenian pages the
 * rules are worked out from the Slovenian ones and from the measured width of each label's
 * caption. ehicLayoutIndex turns a country code into the layout number the other functions take,
 * and filledEhicStatementPage fills a page built by ehicStatementPage.
 */
#include "documents/ehicform.h"

#include "platform/print/fonts.h"

#include <QRegularExpression>
#include <cmath>

namespace documents {

namespace {

// Arial CE sets every caption and the country heading; Times New Roman CE is used only for the ten
// data labels.
const QString arial = QStringLiteral("Arial CE");
const QString times = QStringLiteral("Times New Roman CE");
// Point size of the ordinary captions; the headings, the two notices and the place-and-date
// caption give their own sizes in places.
constexpr double captionSize = 11.25;
// The frames' left and right edges.
constexpr int frameLeft = 720;
constexpr int frameWidth = 9915;
// 720 + 9915 = 10635 twips; captions with a width of 0 and the rules' right limit are measured
// from this edge.
constexpr int frameRight = frameLeft + frameWidth;

// Item names of the form base(i), e.g. named("Lc", 12) gives "Lc(12)"; the rules' loop finds
// captions by these names, so the two uses must agree.
QString named(const char* base, int i) { return QLatin1String(base) + u'(' + QString::number(i) + u')'; }

// The fixed captions of the four pages: Croatian first, then the patient's language.
struct Captions {
    // Matches the Place with the same index; the country heading (29) has no Place and is set up
    // on its own.
    int index;
    // One text per layout in the order Slovenian, Czech, Hungarian, German, the order
    // ehicLayoutIndex returns; indexed directly by the layout number.
    const char* text[4];
};
const Captions captions[] = {
    {0, {"I Z J A V A", "I Z J A V A  /  P R O H L Á Š E N Í", "I Z J A V A   /  N Y I L A T K O Z A T", "I Z J A V A   /   E R K L Ä R U N G"}},
    {1, {"O PODACIMA IZ EUROPSKE KARTICE ZDRAVSTVENOG OSIGURANJA", "O PODACIMA IZ EUROPSKE KARTICE ZDRAVSTVENOG OSIGURANJA", "O PODACIMA IZ EUROPSKE KARTICE ZDRAVSTVENOG OSIGURANJA", "O PODACIMA IZ EUROPSKE KARTICE ZDRAVSTVENOG OSIGURANJA / ÜBER DIE"}},
    {2, {"O PODATKIH Z EVROPSKE KARTICE ZDRAVSTVENEGA ZAVAROVANJA", "O ÚDAJÍCH Z EVROPSKÉHO PRŮKAZU ZDRAVOTNÍHO POJIŠTĚNÍ", "AZ EURÓPAI EGÉSZSÉGBIZTOSÍTÁSI KÁRTYIA ADATAIRÓL", "ANGABEN AUS DER EUROPÄISCHEN KRANKEVERSICHERUNGSKARTE"}},
    {5, {"1. Dokaz o osiguranju / Dokazilo o zavarovanju", "1. Dokaz o osiguranju / Doklad o pojištěni", "1. Dokaz o osiguranju / A biztosítás meglétét bizonyító okmány", "1. Dokaz o osiguranju / Beweis über die Versicherung"}},
    {6, {"europska kartica zdravstvenog osiguranja / evropska kartica zdravstvenega zavarovanja", "europska kartica zdravstvenog osiguranja / Evropský prükaz zdravotního pojištění", "europska kartica zdravstvenog osiguranja / európai biztosítási kártyia", "europska kartica zdravstvenog osiguranja / Europäische Krankenversicherungskarte"}},
    {7, {"certifikat / certifikat", "certifikat / Potvrzení", "certifikat / tanúsítvány", "certifikat / Zertifikat"}},
    {8, {"2. Oznaka države koja je izdala dokaz o osiguranju /", "2. Oznaka države koja je izdala dokaz o osiguranju /", "2. Oznaka države koja je izdala dokaz o osiguranju /", "2. Oznaka države koja je izdala dokaz o osiguranju / Zeichen des Staates, der den Beweis über die"}},
    {9, {"Oznaka države, ki je dokazilo o zavarovanju izdala", "Označeni státu, který vydal doklad o pojištění", "A biztosítás meglétét bizonyító okmányt kiállító ország jele", "Versicherung ausgestellt hat."}},
    {10, {"Podaci o osiguranoj osobi / Podatki o zavarovani osebi", "Podaci o osiguranoj osobi / Údaje o pojištěnci", "Podaci o osiguranoj osobi / A biztosított személy adatai", "Podaci o osiguranoj osobi / Angaben zur versicherten Person"}},
    {11, {"3. Prezime / Priimek", "3. Prezime / Příjmení", "3. Prezime / Vezetéknév", "3. Prezime / Name"}},
    {12, {"4. Ime / Ime", "4. Ime / Jméno", "4. Ime / Keresztnév", "4. Ime / Vorname"}},
    {13, {"5. Datum rođenja / Datum rojstva", "5. Datum rođenja / Datum narození", "5. Datum rođenja / Születés dátuma", "5. Datum rođenja / Geburtsdatum"}},
    {14, {"6. Identifikacijski broj osobe / Identifikacijska številka osebe", "6. Identifikacijski broj osobe / Číslo pojištěnce", "6. Identifikacijski broj osobe / A személy azonosító száma", "6. Identifikacijski broj osobe / Identifikationsnummer der Person"}},
    {15, {"Podaci o nadležnom nositelju osiguranja / Podatki o pristojnem nosilcu zavarovanja", "Podaci o nadležnom nositelju osiguranja / Údaje o přislušném nositeli pojištění", "Podaci o nadležnom nositelju osiguranja / A biztosítás illetékes teherviselöjének adatai", "Podaci o nadležnom nositelju osiguranja / Angaben zum zuständigen Versicherungsträger"}},
    {16, {"7. Identifikacijski broj nositelja / Identifikacijska številka nosilca", "7. Identifikacijski broj nositelja / Identifikační číslo nositele", "7. Identifikacijski broj nositelja / Az illetékes teherviselö azonosító száma", "7. Identifikacijski broj nositelja / Identifikationsnummer des Trägers"}},
    {17, {"Ime nositelja / Ime nosilca", "Ime nositelja / Název nositele", "Ime nositelja / A teherviseló", "Ime nositelja / Name des Trägers"}},
    {18, {"Podaci o kartici / Podatki o kartici", "Podaci o kartici / Údaje o prükazu", "Podaci o kartici / A kártya adatai", "Podaci o kartici / Angaben zur Karte"}},
    {19, {"8. Identifikacijski broj kartice / Identifikacijska številka kartice", "8. Identifikacijski broj kartice / Číslo prükazu", "8. Identifikacijski broj kartice / A kártya azonosító száma", "8. Identifikacijski broj kartice / Identifikationsnummer der Karte"}},
    {20, {"8070500001", "80203", "", ""}},
    {21, {"Podaci o važenju / Podatki o veljavnosti", "Podaci o važenju / Údaje o platnosti", "Podaci o važenju / Érvényességi adatok", "Podaci o važenju / Angaben zur Gültigkeit"}},
    {22, {"9. Vrijedi do / Veljavnost", "9. Vrijedi do / Platný do", "9. Vrijedi do / Érvényes", "9. Vrijedi do / Gültig bis"}},
    {23, {"U", "U / V", "U / Kelt", "U / In"}},
    {24, {"(mjesto i datum)", "(mjesto i datum / misto a datum)", "(mjesto i datum / hely, dátum)", "(mjesto i datum / Ort und Datum)"}},
    {25, {"Potpis osigurane osobe", "Potpis osigurane osobe /  ", "Potpis osigurane osobe", "Potpis osigurane osobe"}},
    {26, {"Podpis zavarovane osebe", "Podpis pojištěnce  ", "A biztosított személy aláírása", "Unterschrift der versicherten Person"}},
    {27, {"Ovjera doktora koji je uslugu pružio", "Ovjera doktora koji je uslugu pružio  ", "Ovjera doktora koji je uslugu pružio", "Ovjera doktora koji je pružio uslugu"}},
    {28, {"Overitev zdravnika, ki je nudil zdravstveno storitev", "Ověřeno lékařem, který poskytl ošetření  ", "A szolgáltatást nyújtó orvos hitelesítése", "Beglaubigung des Arztes, der die Sachleistung gewährt hat"}},
    {29, {"SLOVENIJA", "ČEŠKA", "MAĐARSKA", "NJEMAČKA"}},
    {3, {"Ako slovenska osigurana osoba uz europsku karticu zdravstvenog osiguranja (ili certifikat) ne preda ispis podataka iz navedene kartice (ili primjerak certifikata), dužna je podatke ispisati na ovoj izjavi ili je izjavu dužna ispuniti osoba u pratnji!", "Češki osiguranik dužan je uz predočenje europske kartice zdravstvenog osiguranja ili certifikata podatke s europske kartice ispisati na ovoj izjavi (izjavu može ispuniti i osoba u pratnji), ili je dužan predati kopiju kartice ili certifikata.", "Mađarski osiguranik dužan je uz predočenje europske kartice zdravstvenog osiguranja ili certifikata podatke s europske kartice ispisati na ovoj izjavi (izjavu može ispuniti i osoba u pratnji), ili je dužan predati kopiju kartice ili certifikata.", "Njemački osiguranik dužan je uz predočenje europske kartice zdravstvenog osiguranja ili certifikata podatke s europske kartice ispisati na ovoj izjavi (izjavu može ispuniti i osoba u pratnji), ili je dužan predati kopiju kartice ili certifikata."}},
    {4, {"Če zavarovana oseba Republike Slovenije poleg evropske kartice zdravstvenega zavarovanja (ali certifikata) ne predloži tudi izpis podatkov iz navedene kartice (ali izvod certifikata), je dolžna te podatke vpisati na to izjavo, oziroma je izjavo dolžna izpolniti oseba, ki jo spremlja!", "Český pojištěnec je povinnen současně s předloženim Evropskěho prúkazu zdravotniho pojištěni nebo Potvrzeni přepsat údaje z průkazu do tohoto Prohlášeni (Prohlášení müže vyplnit i doprovázejici osoba), nebo je povinnen předat kopii Evropského prükazu či Potvrzeni.", "A  magyar  biztosított  köteles  az  európai  egészségbiztostási  kártya, vagy  a  tanúsítvány bemutatása mellett, az európai  kártya  adatait  feltüntetni  ezen  a  nyilatkozaton a nylatkozatot a kísérö személy is kitöltheti), vagy köteles atadni a kártya, vagy a tanúsítvány másolatát.", "Der/die deutsche Versicherte ist verpflichtet, nebst der Vorlage der Europäischen Krankenversicherungskarte oder des Zertifikats, die auf der europäischen Karte angeführten Angaben in diese Erklärung einzutragen, oder die Fotokopie der Karte oder des Zertifikats vorzulegen."}},
};

// Where the captions stand (twips); a width of 0 runs to the frame's right edge.
struct Place {
    // Position and size in twips, font size in points; align and wrap are handed to the label as
    // they stand.
    int index, left, top, width, height;
    double size;
    bool bold;
    Align align;
    bool wrap;
};
// Captions 0 to 28 each have exactly one place here, so every caption but the country heading is
// laid out by the loop over this table.
const Place places[] = {
    {0, 720, 900, 10155, 435, 15.75, true, Align::Centre, false},
    {1, 720, 1560, 10155, 300, 12, false, Align::Centre, false},
    {2, 720, 1860, 10155, 300, 12, true, Align::Centre, false},
    {3, 1560, 2430, 8955, 855, captionSize, false, Align::Left, true},
    {4, 1560, 3240, 8955, 1155, captionSize, true, Align::Left, true},
    {5, 780, 4620, 0, 270, captionSize, false, Align::Left, false},
    {6, 1200, 4935, 0, 270, captionSize, false, Align::Left, false},
    {7, 1200, 5220, 0, 270, captionSize, false, Align::Left, false},
    {8, 780, 5700, 0, 270, captionSize, false, Align::Left, false},
    {9, 1020, 5940, 0, 270, captionSize, false, Align::Left, false},
    {10, 780, 6390, 0, 270, captionSize, false, Align::Left, false},
    {11, 780, 6840, 0, 270, captionSize, false, Align::Left, false},
    {12, 780, 7260, 0, 270, captionSize, false, Align::Left, false},
    {13, 780, 7680, 0, 270, captionSize, false, Align::Left, false},
    {14, 780, 8100, 0, 270, captionSize, false, Align::Left, false},
    {15, 780, 8640, 0, 270, captionSize, false, Align::Left, false},
    {16, 780, 9120, 0, 270, captionSize, false, Align::Left, false},
    {17, 1020, 9540, 0, 270, captionSize, false, Align::Left, false},
    {18, 780, 10380, 0, 270, captionSize, false, Align::Left, false},
    {19, 780, 10860, 0, 270, captionSize, false, Align::Left, false},
    {20, 1020, 11280, 1260, 270, captionSize, false, Align::Left, false},
    {21, 780, 11760, 0, 270, captionSize, false, Align::Left, false},
    {22, 780, 12240, 0, 270, captionSize, false, Align::Left, false},
    {23, 780, 12780, 0, 270, captionSize, false, Align::Left, false},
    {24, 1140, 13080, 4080, 270, 9.75, false, Align::Centre, false},
    {25, 6300, 13260, 4080, 270, captionSize, false, Align::Centre, false},
    {26, 6300, 13500, 4080, 270, captionSize, false, Align::Centre, false},
    {27, 6300, 14460, 4080, 270, captionSize, false, Align::Centre, false},
    {28, 6300, 14700, 4080, 270, captionSize, false, Align::Centre, false},
};

// The data labels' left edges by layout, and their tops.
const int labelLeft[10][4] = {
    {6180, 6180, 7020, 4560}, {3300, 3300, 3420, 3300}, {3300, 3300, 3270, 3300}, {4500, 4500, 4590, 4500},
    {6900, 5880, 6990, 7440}, {7140, 7140, 8010, 7710}, {3900, 4170, 4050, 4590}, {2400, 1920, 870, 6030},
    {3360, 3360, 3360, 3360}, {1140, 1440, 1650, 1620},
};
// The caption on the line of each data label.
const int captionOf[10] = {9, 11, 12, 13, 14, 16, 17, 20, 22, 23};
// Tops of the data labels; the German page moves labels 5 and 9 to 9090 and 12750.
const int labelTop[10] = {5925, 6825, 7245, 7665, 8085, 9105, 9525, 11250, 12225, 12765};

// The rules under the data labels on the Slovenian page: from, to, at.
const int svnRule[10][3] = {
    {6060, 8640, 6180}, {2880, 8640, 7080}, {2040, 8640, 7500}, {4080, 8640, 7920}, {6660, 8640, 8340},
    {7020, 10020, 9360}, {3720, 10020, 9780}, {2400, 6480, 11520}, {3300, 6480, 12480}, {1140, 5220, 13020},
};

}  // namespace

// Returns 0 to 3 for SVN, CZE, HUN or DEU, and -1 for any other code, empty included; the
// comparison is case-sensitive.
int ehicLayoutIndex(const QString& code)
{
    static const char* const codes[] = {"SVN", "CZE", "HUN", "DEU"};
    for (int i = 0; i < 4; ++i)
        if (code == QLatin1String(codes[i])) return i;
    return -1;
}

// layout must be 0 to 3: the array is indexed without a check, so a -1 from ehicLayoutIndex must
// not reach here.
QString ehicLayoutName(int layout)
{
    static const char* const names[] = {"strizjsvn", "strizjcze", "strizjhun", "strizjdeu"};
    return QLatin1String(names[layout]);
}

// Items are appended in a fixed order: frames, squares, country heading, captions, check boxes,
// then labels and rules. The rules' loop looks captions up by name, so they must already be in the
// page; layout must be 0 to 3, as it indexes the tables directly.
FormPage ehicStatementPage(int layout)
{
    const bool hun = layout == 2, deu = layout == 3;
    FormPage page;
    auto& items = page.items;

    // The frames of the five sections and the two small squares of the notes.
    const int frameTops[] = {4920, 6660, 8940, 10680, 12060};
    const int frameHeights[] = {615, 1755, 1275, 915, 495};
    for (int i = 0; i < 5; ++i) {
        FormItem f;
        f.kind = FormItem::Kind::Rectangle;
        f.name = named("Shape2", i);
        f.left = frameLeft;
        f.top = frameTops[i];
        f.width = frameWidth;
        f.height = frameHeights[i];
        items.push_back(f);
    }
    // The squares sit beside the two notices, captions 3 and 4 at tops 2430 and 3240.
    for (int i = 0; i < 2; ++i) {
        FormItem s;
        s.kind = FormItem::Kind::Square;
        s.name = named("Shape1", i);
        s.left = 1200;
        s.top = i == 0 ? 2520 : 3300;
        s.width = s.height = 75;
        s.filled = true;
        items.push_back(s);
    }

    // The captions.
    FormItem country = formLabel(QStringLiteral("Lc(29)"), frameLeft, hun ? 300 : 390, frameWidth, 315, QString(),
                                 arial, hun ? 12 : captionSize, true, Align::Right);
    // The heading takes caption 29's text for this layout; the Hungarian page sets it higher (300
    // instead of 390) and at 12 points.
    country.underline = true;
    for (const Captions& c : captions)
        if (c.index == 29) country.text = QString::fromUtf8(c.text[layout]);
    items.push_back(country);
    for (const Place& p : places) {
        QString text;
        // The caption with the same index supplies the text; an index with no caption would leave
        // the label empty.
        for (const Captions& c : captions)
            if (c.index == p.index) text = QString::fromUtf8(c.text[layout]);
        // A width of 0 runs to 60 twips short of the frame's right edge, e.g. left 780 gives 10635
        // − 60 − 780 = 9795; the second notice is narrowed to 8685 on the Hungarian page.
        const int width = p.width ? (p.index == 4 && hun ? 8685 : p.width) : frameRight - 60 - p.left;
        FormItem it = formLabel(named("Lc", p.index), p.left, p.top, width, p.height, text, arial, p.size, p.bold,
                                p.align);
        it.wrap = p.wrap;
        items.push_back(it);
    }

    // The check boxes of the kind of proof.
    for (int i = 0; i < 2; ++i) {
        // Their tops match captions 6 and 7 (card and certificate); filledEhicStatementPage ticks
        // them from its card and certificate arguments.
        FormItem box;
        box.kind = FormItem::Kind::CheckBox;
        box.name = named("Check1", i);
        box.left = 900;
        box.top = i == 0 ? 4935 : 5220;
        box.width = box.height = 195;
        items.push_back(box);
    }

    // The data labels and the rules under them; the other pages keep the Slovenian
    // rules' heights and their distance from the label, at least as long as there.
    for (int i = 0; i < 10; ++i) {
        // Rows are labels, columns are layouts.
        const int left = labelLeft[i][layout];
        int top = labelTop[i];
        if (deu && i == 5) top = 9090;
        if (deu && i == 9) top = 12750;
        // A rule begins after its caption, as on the Slovenian page.
        int from = left - (labelLeft[i][0] - svnRule[i][0]);
        // The start keeps the Slovenian gap between label and rule: for label 0 the gap is 6180 −
        // 6060 = 120, so on the German page, where the label starts at 4560, the rule would begin
        // at 4440.
        if (layout != 0) {
            const FormItem& caption = page.item(named("Lc", captionOf[i]));
            print::FontSpec f;
            f.name = caption.font;
            f.size = caption.size;
            // The caption's text width comes in millimetres and is turned into twips at 1440 per
            // 25.4 mm, then added to the caption's left edge.
            const int captionEnd = caption.left + int(std::lround(print::textWidthMm(f, caption.text) * 1440 / 25.4));
            // The rule starts 60 twips past the caption's end when that is further right, but
            // never right of the label's own left edge.
            from = qMin(left, qMax(from, captionEnd + 60));
        }
        // The Slovenian rule's length, e.g. 8640 − 6060 = 2580 for label 0.
        const int length = svnRule[i][1] - svnRule[i][0];
        // Other layouts end at the Slovenian end or at from + length, whichever is further right,
        // capped at 10515 (the frame's right edge less 120); e.g. from 4440 gives max(8640, 7020)
        // = 8640.
        const int to = layout == 0 ? svnRule[i][1] : qMin(frameRight - 120, qMax(svnRule[i][1], from + length));
        // On the Hungarian page the first two rules drop by 30 twips.
        const int at = svnRule[i][2] + (hun && (i == 0 || i == 1) ? 30 : 0);
        // The label runs from its left edge to the rule's end, so its width follows the end worked
        // out above.
        items.push_back(formLabel(named("lb1", i), left, top, to - left, 315, QString(), times, 12, true));
        items.push_back(formLine(named("Line1", i), from, at, to, at));
    }
    // Two more rules spanning 6300 to 10380, the same span as the signature captions, named after
    // rules 0 to 9.
    items.push_back(formLine(QStringLiteral("Line1(10)"), 6300, 14220, 10380, 14220));
    items.push_back(formLine(QStringLiteral("Line1(11)"), 6300, 15420, 10380, 15420));
    return page;
}

// boxes fill lb1(0) to lb1(9) in order, the order of labelLeft's rows; layout must be 0 to 3, as
// for ehicStatementPage.
FormPage filledEhicStatementPage(int layout, const std::array<QString, 10>& boxes, bool card, bool certificate)
{
    FormPage page = ehicStatementPage(layout);
    for (int i = 0; i < 10; ++i) page.setText(named("lb1", i), boxes[size_t(i)]);
    page.item(QStringLiteral("Check1(0)")).checked = card;
    page.item(QStringLiteral("Check1(1)")).checked = certificate;
    return page;
}

// Pads an all-digit number with leading zeros to 10 digits, e.g. "12345" becomes "0000012345".
// Longer numbers are not cut, and empty text or text with any non-digit is returned unchanged.
QString ehicCardNumber(const QString& conventionNumber)
{
    static const QRegularExpression digits(QStringLiteral("^[0-9]+$"));
    if (!digits.match(conventionNumber).hasMatch()) return conventionNumber;
    return conventionNumber.rightJustified(10, u'0');
}

}  // namespace documents
