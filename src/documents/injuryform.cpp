/*
 * Builds the insurer's injury and illness report in two shapes: a page of form items for printing
 * and an array of 121 values. injuryReportPage lays out the empty page in twips, with fixed texts
 * named Lc(n), fill labels Lk(n), rules Line1(n) and the shapes Shape1, Shape2(n) and Shape3(n).
 * filledInjuryReportPage takes a fresh copy and writes the patient's, the practice's and the
 * window's texts into the fill labels by name. Both the page and the array read patient and
 * practice data from core::state() when called, so they show the current patient at that moment.
 * The record number in the first window text is split by character position, and
 * injuryRecordNumberAccepted matches it against a fixed pattern.
 */
#include "documents/injuryform.h"

#include "core/state/sharedstate.h"
#include "platform/format.h"
#include "platform/text/oldtext.h"

namespace documents {

namespace {

const QString times = QStringLiteral("Times New Roman CE");
const QString arial = QStringLiteral("Arial CE");
constexpr double pageSize = 12;  // the page's own font: Times New Roman 12

// named("Lk", 3) gives "Lk(3)"; the filling code finds items by these exact strings.
QString named(const char* base, int i) { return QLatin1String(base) + u'(' + QString::number(i) + u')'; }

// A fill label: empty in the design.
FormItem fill(int i, int left, int top, int width, int height, const QString& font = times, double size = pageSize,
              Align align = Align::Left, bool wrap = false)
{
    // Fill labels carry no text and are never bold; wrap is set after building because formLabel
    // does not take it.
    FormItem it = formLabel(named("Lk", i), left, top, width, height, QString(), font, size, false, align);
    it.wrap = wrap;
    return it;
}

// A fixed text; a width of 0 sizes it to its text.
FormItem fixed(int i, int left, int top, int width, int height, const char* text, const QString& font, double size,
               bool bold = false, Align align = Align::Left, bool wrap = false)
{
    // Fixed texts are UTF-8 literals, so letters such as č and đ are decoded correctly.
    FormItem it = formLabel(named("Lc", i), left, top, width, height, QString::fromUtf8(text), font, size, bold, align);
    it.wrap = wrap;
    return it;
}

// Only kind, name, box and line width are set; the text and font fields keep their defaults and
// are not read when shapes are drawn.
FormItem shape(const QString& name, FormItem::Kind kind, int left, int top, int width, int height, int lineWidth = 1)
{
    FormItem it;
    it.kind = kind;
    it.name = name;
    it.left = left;
    it.top = top;
    it.width = width;
    it.height = height;
    it.lineWidth = lineWidth;
    return it;
}

QString birthDate(const core::PatientData& pd)
{
    // A birth date that converts to a valid QDate is printed in the short date format; otherwise
    // the stored text is printed as it stands, so a partial date still shows.
    const QDate born = pd.birthDate().toDate();
    return born.isValid() ? fmt::shortDate(born) : pd.text(core::PatientData::BirthDate);
}

}  // namespace

bool injuryRecordNumberAccepted(const QString& typed)
{
    // The page and the value array cut this text by position (the first four characters, the last
    // two, the one before the last), so the accepted shape fixes where each part lies.
    return oldtext::like(typed, u"####/##");
}

// Patient and practice fields, premisesMark in slot 0 and the window's texts in t each go to a
// fixed slot; the page uses the same texts but in different places.
std::array<db::Value, 121> injuryReportValues(const InjuryInput& in, const QString& premisesMark)
{
    const core::PatientData& pd = core::state().patientData;
    const core::PracticeData& pr = core::state().practiceData;
    const auto& t = in.text;
    std::array<db::Value, 121> v;
    // Every slot starts as the same empty-string value, so the slots not assigned below (6, 8, 18,
    // 20, 22, 35 and 37 to 120) hold that value.
    v.fill(db::Value(QString()));
    // City comes before street here, for slots 5 and 14, while the page's address label Lk(18)
    // puts street first.
    const QString cityAndStreet = pd.city() + u' ' + pd.street();
    v[0] = premisesMark;
    v[1] = pd.insuredNumber();
    v[2] = pd.oib();
    v[3] = pd.firstName() + u' ' + pd.surname();
    // The birth date and the mbo share one slot, joined by three blanks.
    v[4] = birthDate(pd) + QStringLiteral("   ") + pd.mbo();
    v[5] = cityAndStreet;
    v[7] = pr.practiceName();
    v[9] = pr.practiceCode();
    const QString cross = QString(QChar(0x00D7));
    // The multiplication sign marks only these two kinds; any other kind leaves both slot 10 and
    // slot 11 empty.
    v[10] = in.kind == InjuryKind::OccupationalDisease ? cross : QString();
    v[11] = in.kind == InjuryKind::WorkInjury ? cross : QString();
    // For the record number 0505/04, slot 12 gets 0505 and slot 13 gets 04.
    v[12] = t[0].left(4);
    v[13] = t[0].right(2);
    v[14] = cityAndStreet;
    // t[1] and t[3] are joined by two blanks, the same text the page puts in Lk(19).
    v[15] = t[1] + QStringLiteral("  ") + t[3];
    v[16] = t[2];
    v[17] = t[5];
    v[19] = t[4];
    v[21] = t[6];
    // From slot 23 the left-column texts t[7], t[9], t[11], t[13] and t[15] come in a run, then
    // from slot 28 the right-column texts t[8] to t[16]. On the page, t[7] to t[14] fill the four
    // description/MKB rows and t[15] and t[16] fill the institution name and code boxes.
    v[23] = t[7];
    v[24] = t[9];
    v[25] = t[11];
    v[26] = t[13];
    v[27] = t[15];
    v[28] = t[8];
    v[29] = t[10];
    v[30] = t[12];
    v[31] = t[14];
    v[32] = t[16];
    v[33] = t[17];
    v[34] = t[18];
    v[36] = pr.doctorCode();
    return v;
}

std::optional<double> injuryWayCircleY(int way)
{
    // Gives a position only for ways 0, 2, 3 and 4; way 1 and any other value give none.
    switch (way) {
    case 0: return 138.5;
    case 2: return 142.3;
    case 3: return 145.9;
    case 4: return 149.4;
    default: return std::nullopt;
    }
}

// Items are appended in drawing order: frame, boxes and rules, hidden circles, fixed texts, then
// the empty fill labels, so fill text is drawn after everything it sits on.
FormPage injuryReportPage()
{
    FormPage page;
    auto& items = page.items;
    const Align centre = Align::Centre;

    // The frame of the insured person's block, the boxes of the kinds and the rules.
    items.push_back(shape(QStringLiteral("Shape1"), FormItem::Kind::Rectangle, 600, 750, 4875, 2085));
    // Each kind box Shape2(i) stands at the left of the kind texts Lc(11+i) and Lc(15+i) and holds
    // the fill label Lk(7+i), which receives the X.
    const int kindTops[] = {3540, 3825, 4110, 4395};
    for (int i = 0; i < 4; ++i)
        items.push_back(shape(named("Shape2", i), FormItem::Kind::Rectangle, 3660, kindTops[i], 315, 285));
    int line = 0;
    // Rules are named Line1(0), Line1(1) and so on in the order they are pushed, so the eight
    // verticals are Line1(0) to Line1(7) and the table rules follow from Line1(8).
    auto rule = [&](int x1, int y1, int x2, int y2) { items.push_back(formLine(named("Line1", line++), x1, y1, x2, y2)); };
    // The verticals, 360 twips apart, divide the record-number cells: Lk(11) to Lk(14), the slash
    // Lc(20), Lc(21) and Lk(15).
    for (int x : {5580, 5940, 6300, 6660, 7020, 7380, 7740, 8100}) rule(x, 4860, x, 5220);
    const struct {
        int x1, x2, y;
    } rules[] = {
        {6000, 10860, 1680}, {8160, 10860, 2040}, {5580, 7020, 5220}, {7380, 8100, 5220}, {2460, 10860, 5700},
        {2880, 6600, 6180},  {6720, 10860, 6180}, {1680, 10860, 6540}, {2580, 6300, 6900}, {7020, 10860, 6900},
        {6000, 8940, 7320},  {4620, 10860, 8880}, {1440, 10860, 9480}, {1440, 10860, 9720}, {1440, 10860, 9960},
        {1440, 9300, 10440}, {9480, 10860, 10440}, {1440, 9300, 10680}, {9480, 10860, 10680}, {1440, 9300, 10920},
        {9480, 10860, 10920}, {1440, 9300, 11160}, {9480, 10860, 11160}, {3900, 8640, 11460}, {8760, 10860, 11460},
        {2880, 10860, 11820}, {2460, 10860, 12120}, {1440, 10860, 12420}, {5700, 8700, 12720}, {8820, 10860, 12720},
        {1380, 2280, 12960},
    };
    // Every table rule is horizontal, running from x1 to x2 at height y.
    for (const auto& r : rules) rule(r.x1, r.y, r.x2, r.y);

    // The circles beside the ways of injury, hidden until one is chosen.
    for (int i = 0; i < 5; ++i) {
        // Each circle encircles the start of the way text Lc(34+i), which has the same top, and is
        // drawn with pen width 2.
        FormItem c = shape(named("Shape3", i), FormItem::Kind::Circle, 2400, 7740 + 240 * i, 195, 195, 2);
        // Hidden, so the empty page shows no way chosen.
        c.visible = false;
        items.push_back(c);
    }

    // The fixed texts.
    items.push_back(fixed(0, 600, 510, 5595, 315, "HRVATSKI ZAVOD ZA ZDRAVSTVENO OSIGURANJE", arial, 9.75, true));
    items.push_back(fixed(1, 870, 780, 1800, 345, "Područni ured", arial, 6.75));
    items.push_back(fixed(2, 3120, 780, 2280, 345, "Broj osigurane osobe", arial, 6.75));
    items.push_back(fixed(8, 6000, 900, 4980, 255, "ZDRAVSTVENA USTANOVA - ORDINACIJA PRIVATNE PRAKSE", times, 6.75));
    items.push_back(fixed(3, 720, 1575, 1620, 345, "Dan, mjesec i", arial, 6.75));
    items.push_back(fixed(4, 720, 1800, 1620, 345, "godina rođenja", arial, 6.75));
    items.push_back(fixed(10, 6000, 1740, 2040, 495, "Šifra zdravstvene ustanove - ordinacija", times, 6.75, false,
                          Align::Left, true));
    items.push_back(fixed(5, 720, 2145, 1620, 345, "Ime i prezime", arial, 6.75));
    items.push_back(fixed(6, 720, 2595, 1620, 345, "Broj obveze", arial, 6.75));
    items.push_back(fixed(7, 600, 2880, 10275, 315, "P R I J A V A", times, 12.75, true, centre));
    items.push_back(fixed(58, 1260, 2940, 600, 345, "*", arial, 12));
    items.push_back(fixed(9, 600, 3180, 10275, 315, "OZLJEDE / BOLESTI", times, 12.75, true, centre));
    const char* kinds[] = {"1.  PB", "2.  OR", "3.  PN", "4. TJO"};
    const char* kindNames[] = {"- PROFESIONALNE BOLESTI", "- OZLJEDE NA RADU", "- PROMETNE NESREĆE",
                               "- TJELESNE OZLJEDE OD DRUGE OSOBE"};
    const int kindTextTops[] = {3600, 3870, 4140, 4410};
    for (int i = 0; i < 4; ++i) {
        // A width and height of 0 size these texts to their content, so they are never shrunk or
        // wrapped.
        items.push_back(fixed(11 + i, 4080, kindTextTops[i], 0, 0, kinds[i], times, 9.75, true));
        items.push_back(fixed(15 + i, 4740, kindTextTops[i], 0, 0, kindNames[i], times, 9.75));
    }
    items.push_back(fixed(20, 7020, 4740, 375, 615, "/", times, 27.75, false, centre));
    items.push_back(fixed(19, 3120, 4905, 3375, 315, "** Broj evidencije Prijave", times, 9.75));
    // Lc(21) is a fixed text, but filledInjuryReportPage overwrites its design "0" with a
    // character of the record number.
    items.push_back(fixed(21, 7380, 4920, 375, 315, "0", times, pageSize, false, centre));
    items.push_back(fixed(22, 8220, 4920, 735, 315, "god.", times, pageSize));
    items.push_back(fixed(23, 1440, 5460, 0, 0, "Osigurana osoba: ", times, 6.75));
    items.push_back(fixed(24, 2460, 5700, 8400, 255, "(ime i prezime osigurane osobe)", times, 6, false, centre));
    items.push_back(fixed(25, 1440, 5940, 0, 0, "JMBG osigurane osobe:", times, 6.75));
    items.push_back(fixed(26, 6780, 6180, 4080, 255, "(adresa osigurane osobe)", times, 6, false, centre));
    items.push_back(fixed(27, 1440, 6660, 0, 0, "ozljeđena je u", times, 9.75));
    items.push_back(fixed(28, 6420, 6660, 0, 0, ", dana", times, 9.75));
    items.push_back(fixed(29, 2580, 6900, 3780, 255, "(mjesto i vrijeme ozljeđivanja)", times, 6, false, centre));
    items.push_back(fixed(30, 1440, 7080, 0, 0, "odnosno profesionalna bolest joj je priznata s danom", times, 9.75));
    items.push_back(fixed(32, 9180, 7080, 0, 0, "godine", times, 9.75));
    items.push_back(fixed(31, 6000, 7320, 3000, 255, "(dan, mjesec i godina)", times, 6, false, centre));
    items.push_back(fixed(33, 1440, 7500, 0, 0, "1. OSIGURANA OSOBA OZLJEĐENA JE:", times, 6.75));
    const char* ways[] = {"a)   u prometu", "b)   u tučnjavi", "c)   na radu", "d)   na dolasku / odlasku s posla",
                          "e)   na drugi način"};
    // The way texts step 240 twips down from 7740, the same tops the circles use.
    for (int i = 0; i < 5; ++i) items.push_back(fixed(34 + i, 2460, 7740 + 240 * i, 0, 0, ways[i], times, 6.75));
    items.push_back(fixed(39, 1440, 9120, 0, 0, "2. NAČIN NASTANKA OZLJEDE / BOLESTI", times, 6.75));
    items.push_back(fixed(44, 9540, 9960, 0, 0, "MKB (šifra)", times, 6.75));
    items.push_back(fixed(40, 1440, 10020, 0, 0, "3. OPIS OZLJEDE/BOLESTI I ŠIFRA DIJAGNOZE PO MKB:", times, 6.75));
    items.push_back(fixed(41, 1440, 11220, 0, 0, "4. UPUĆENA NA DALJNJE LIJEČENJE:", times, 6.75));
    items.push_back(fixed(45, 3900, 11460, 4740, 255, "(naziv zdravstvene ustanove)", times, 6, false, centre));
    items.push_back(fixed(46, 8760, 11460, 2160, 255, "Šifra zdravstvene ustanove", times, 6, false, centre));
    items.push_back(fixed(42, 1440, 11610, 0, 0, "5. OZLJEDU POČINIO:", times, 6.75));
    items.push_back(fixed(43, 1440, 11895, 0, 0, "6. NAPOMENA:", times, 6.75));
    items.push_back(fixed(47, 5700, 12720, 3000, 255, "Potpis i faksimil doktora medicine", times, 6, false, centre));
    items.push_back(fixed(48, 8820, 12720, 2040, 255, "Šifra dioktora medicine", times, 6, false, centre));
    items.push_back(fixed(55, 1380, 12780, 0, 0, "UPUTA", times, 6.75));
    items.push_back(fixed(49, 1380, 13035, 0, 0,
                          "* Obvezno upisati (preštampati) podatke iz zdravstvene iskaznice, jasno i čitljivo", times,
                          6.75));
    items.push_back(fixed(50, 1380, 13260, 0, 0,
                          "** Upisati broj evidencije Prijave, koji se obvezno sastoji od datuma nastanka uzroka "
                          "ozljede/bolesti  (primjer: 0505/04)",
                          times, 6.75));
    // The long notes wrap within their boxes and shrink when the wrapped lines are taller than the
    // box.
    items.push_back(fixed(51, 1380, 13500, 9240, 555,
                          "1.  Prijavu obvezno popunjava ugovorni doktor medicine uposlen u ugovornoj zdravstvenoj "
                          "ustanovi, odnosno zdravstveni radnik privatne prakse, koji je pružio zdravstvenu uslugu "
                          "ozlijeđenoj osobi, ako na dokumentaciji osigurane osobe nema naznake evidencijskog broja "
                          "Prijave osobe.",
                          times, 6.75, false, Align::Left, true));
    items.push_back(fixed(52, 1380, 13920, 9000, 495,
                          "2.  Prijavu se ponosi područnom uredu Zavoda nadležnom prema prebivalištu osigurane osobe, "
                          "a šifra toga područnog ureda upisana je na iskaznici zdravstveno osigurane osobe u lijevom "
                          "gornjem uglu i ima tri znamenke.",
                          times, 6.75, false, Align::Left, true));
    items.push_back(fixed(53, 840, 14400, 0, 0, "Šifre područnih ureda Zavoda:", times, 6.75));
    items.push_back(fixed(54, 840, 14580, 9825, 615,
                          "004 PU BJELOVAR, 010 PU ČAKOVEC, 018 PU DUBROVNIK, 026 PU GOSPIĆ, 034 PU KARLOVAC, 037 PU "
                          "KOPRIVNICA, 040 PU KRAPINA, 060 PU OSIJEK, 065 PU PAZIN, 072 PU RIJEKA, 078 PU SISAK, 079 "
                          "PU POŽEGA, 080 PU SL. BROD, 082 PU SPLIT, 083 PU ŠIBENIK, 088 PU VARAŽDIN, 090 PU "
                          "VINKOVCI, 091 PU VIROVITICA, 100 PU ZADAR, 114 PU ZAGREB",
                          times, 6.75, false, Align::Left, true));
    items.push_back(fixed(57, 1380, 15240, 0, 0, "HZZO Direkcija Zagreb", times, 6));
    items.push_back(fixed(56, 1380, 15360, 0, 0, "Prijava POPT V. 1.0. 24/05/04", times, 6));

    // The fill labels.
    items.push_back(fill(0, 870, 1020, 2130, 285));
    items.push_back(fill(1, 3120, 1020, 2280, 285));
    items.push_back(fill(2, 1800, 1620, 2280, 285));
    items.push_back(fill(3, 1800, 2070, 4200, 285));
    items.push_back(fill(4, 1800, 2520, 2340, 285));
    // The practice name is centred and wrapped in a box 585 twips high, shrinking if its lines
    // still do not fit.
    items.push_back(fill(5, 5940, 1140, 4980, 585, times, pageSize, centre, true));
    items.push_back(fill(6, 8160, 1769, 2700, 285));
    const int kindLabelTops[] = {3557, 3840, 4140, 4403};
    // Lk(7) to Lk(10) sit inside the kind boxes; the filled page writes an X into the one for the
    // chosen kind.
    for (int i = 0; i < 4; ++i) items.push_back(fill(7 + i, 3660, kindLabelTops[i], 340, 285, arial, 12, centre));
    for (int i = 0; i < 4; ++i) items.push_back(fill(11 + i, 5580 + 360 * i, 4920, 360, 285, times, pageSize, centre));
    items.push_back(fill(15, 7740, 4920, 360, 285, times, pageSize, centre));
    items.push_back(fill(16, 2880, 5400, 7920, 285, times, 14.25));
    items.push_back(fill(17, 3000, 5880, 3600, 285));
    items.push_back(fill(18, 1740, 6240, 9120, 285));
    items.push_back(fill(19, 2580, 6600, 3720, 285, times, pageSize, centre));
    items.push_back(fill(20, 7320, 6600, 3540, 285));
    items.push_back(fill(21, 6000, 7020, 2940, 285, times, pageSize, centre));
    items.push_back(fill(22, 4680, 8580, 6180, 285, times, 11.25));
    // Lk(23) wraps in a box 825 twips high and shrinks when its text needs more lines than fit.
    items.push_back(fill(23, 1440, 9240, 9420, 825, times, 11.25, Align::Left, true));
    for (int i = 0; i < 4; ++i) {
        // Four rows: Lk(24), Lk(26), Lk(28) and Lk(30) in the wide left column, and Lk(25) to
        // Lk(31) in the narrow centred column under the MKB heading.
        items.push_back(fill(24 + 2 * i, 1440, 10200 + 240 * i, 7980, 285, times, 11.25));
        items.push_back(fill(25 + 2 * i, 9480, 10200 + 240 * i, 1380, 285, times, 11.25, centre));
    }
    items.push_back(fill(32, 3960, 11160, 4740, 285));
    items.push_back(fill(33, 8760, 11160, 2100, 285, times, pageSize, centre));
    items.push_back(fill(34, 3000, 11520, 7860, 285));
    // Lk(35) likewise wraps and shrinks within the note area.
    items.push_back(fill(35, 2580, 11820, 8280, 645, times, 11.25, Align::Left, true));
    items.push_back(fill(36, 8820, 12420, 2040, 285, times, pageSize, centre));
    return page;
}

FormPage filledInjuryReportPage(const InjuryInput& in)
{
    // Patient and practice data are read from the shared state at call time.
    const core::PatientData& pd = core::state().patientData;
    const core::PracticeData& pr = core::state().practiceData;
    const auto& t = in.text;
    FormPage page = injuryReportPage();
    // Every set goes through setText, so a wrong index throws std::logic_error. Order matters
    // once: Lk(16) copies the name already written to Lk(3). The kind's integer value added to 7
    // picks which of Lk(7) to Lk(10) gets the X.
    auto set = [&](int i, const QString& text) { page.setText(named("Lk", i), text); };
    set(0, pr.officeName());
    set(1, pd.insuredNumber());
    set(2, birthDate(pd));
    set(3, pd.firstName() + u' ' + pd.surname());
    set(4, pd.oib());
    set(5, pr.practiceName());
    set(6, pr.practiceCode());
    set(7 + int(in.kind), QStringLiteral("X"));
    // For 0505/04 the four cells get 0, 5, 0 and 5, and Lk(15) gets 4, the last character.
    for (int i = 0; i < 4; ++i) set(11 + i, t[0].mid(i, 1));
    set(15, t[0].right(1));
    // Lc(21) is set by its own fixed-text name; for 0505/04 it gets 0, the character before the
    // last, so the cells read 0505/04.
    page.setText(QStringLiteral("Lc(21)"), t[0].mid(t[0].size() - 2, 1));
    set(16, page.text(QStringLiteral("Lk(3)")));
    set(17, pd.text(core::PatientData::Jmbg));
    set(18, pd.street() + u' ' + pd.city());
    set(19, t[1] + QStringLiteral("  ") + t[3]);
    set(20, t[2]);
    set(21, t[5]);
    set(22, t[4]);
    set(23, t[6]);
    // Row i pairs t[7+2i] on the left with t[8+2i] in the MKB column, e.g. row 2 takes t[11] and
    // t[12].
    for (int i = 0; i < 4; ++i) {
        set(24 + 2 * i, t[size_t(7 + 2 * i)]);
        set(25 + 2 * i, t[size_t(8 + 2 * i)]);
    }
    set(32, t[15]);
    set(33, t[16]);
    set(34, t[17]);
    set(35, t[18]);
    // The doctor's code stands on this page where the insurer's layout prints it.
    set(36, pr.doctorCode());
    // Ways 0 to 4 each show their circle, way 1 included; a negative or larger way leaves all five
    // hidden.
    if (in.way >= 0 && in.way <= 4) page.item(named("Shape3", in.way)).visible = true;
    return page;
}

}  // namespace documents
