/*
 * Prints a document from its layout table in Lista.mdb, one row of nine columns A0 to A8 at a
 * time, and fills value rows from the hand-over's printValues slots. printLayoutDocument first
 * sets up the printer: PDF choice, paper, font, offsets and origin. It then takes the rows from a
 * cache tied to the file's stamp, or reads them again, and passes each row to an Engine that draws
 * it by the kind in A1. A bad slot stops the print with a message, and a finished print empties
 * the value slots. printLayoutDocumentAndEnd also ends the document and shows any failure.
 */
#include "core/print/engine.h"

#include "core/print/barcode.h"
#include "core/print/handover.h"
#include "core/print/selection.h"
#include "core/print/wrap.h"
#include "core/state/sharedstate.h"
#include "core/wholenumber.h"
#include "platform/db/database.h"
#include "platform/print/printerhub.h"
#include "platform/ui/dialogs.h"

#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <array>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#include <cmath>
#include <optional>

namespace print {

namespace {

const QString times = QStringLiteral("Times New Roman CE");
const QString arial = QStringLiteral("Arial CE");

bool isOneOf(const QString& name, std::initializer_list<const char*> names)
{
    for (const char* n : names)
        if (name == QLatin1String(n))
            return true;
    return false;
}

bool printsInTimes(const QString& doc)
{
    return isOneOf(doc, {"ZubotehNalog", "Rp", "Up", "Izvjesce", "IspKat", "DnevnaEvid", "PrivatniRacun",
                         "OsobniRacun", "ProtetskiRacunOsnovno", "ProtetskiRacunDopunsko", "PopratniOsobni",
                         "OZZRacun", "PopratniZZR", "SanitetskiPrijevoz", "PopratnoPismo"});
}

bool neverToPdf(const QString& doc)
{
    return isOneOf(doc, {"SkupniDTP", "OsobniRacun", "ProtetskiRacunOsnovno", "ProtetskiRacunDopunsko"});
}

bool mayTakeA5(const QString& doc)
{
    return isOneOf(doc, {"Rp", "Up", "Putnal", "Putnal2", "UpBijela", "UpLab"});
}

bool shiftsWhenCentred(const QString& doc)
{
    return isOneOf(doc, {"Rp", "Up", "BijeliRecept", "UpBijela", "UpLab", "Putnal", "Putnal2", "PopratnoPismo"});
}

// The most rules or boxes one row draws; a larger count in a layout is a slip.
constexpr int maxRepeats = 1000;

// The slot number a value row names in A7: a whole number from 0 to 120.
std::optional<int> slotOf(const db::Value& v)
{
    const std::optional<qint64> n = core::wholeNumber(v);
    if (!n || *n < 0 || *n > 120)
        return std::nullopt;
    return int(*n);
}

struct Row {
    explicit Row(std::array<db::Value, 9> values) : a(std::move(values)), slot(slotOf(a[7])) {}
    std::array<db::Value, 9> a;
    // A value row's slot, read once with the row: a kept layout prints many copies.
    std::optional<int> slot;
    double num(int i) const { return a[size_t(i)].toDouble(); }
    QString text(int i) const { return a[size_t(i)].toString(); }
};

// Puts one blank between characters, so "AB1" gives "A B 1"; texts under two characters stay as
// they are.
QString letterSpaced(const QString& v)
{
    if (v.size() < 2)
        return v;
    QString out;
    for (qsizetype i = 0; i < v.size(); ++i) {
        if (i > 0)
            out += QLatin1Char(' ');
        out += v.at(i);
    }
    return out;
}

int lineWidth(double a6)
{
    // Rounds A6 to a whole width: 0.4 rounds to 0 and draws 1 wide, and 2.6 draws 3.
    const int w = int(std::lround(a6));
    return w == 0 ? 1 : w;
}

template <class F>
void repeat(double last, F f)
{
    // Calls f for 0 up to last inclusive, so last 3 calls it four times; there are never more than
    // 1001 calls, whatever the layout says.
    for (int i = 0; i <= last && i <= maxRepeats; ++i)
        f(i);
}

// Draws layout rows for one document on one printer; ox_ and oy_ are the document's origin, which
// is restored after a wrapped row.
class Engine {
public:
    Engine(HandOver& h, Printer& p, double ox, double oy) : h_(h), p_(p), ox_(ox), oy_(oy) {}

    // Draws one row; false (with message_) when the row names no valid slot.
    bool draw(const Row& r, int rowNumber);
    QString message_;

private:
    void textSetup(const Row& r);
    void printAt(double x, const QString& s)
    {
        p_.setCurrentX(x);
        p_.print(s, true);
    }
    void boxed(const Row& r, const QString& v, bool fromRight);

    HandOver& h_;
    Printer& p_;
    double ox_, oy_;
};

void Engine::textSetup(const Row& r)
{
    // A6 is the font size and A3 the line's y. A4 values 0 to 3 mean plain, bold, italic and bold
    // italic; any other value keeps the previous bold and italic.
    p_.setFontSize(r.num(6));
    p_.setCurrentY(r.num(3));
    const double style = r.num(4);
    if (style == 0 || style == 1 || style == 2 || style == 3) {
        p_.setFontBold(style == 1 || style == 3);
        p_.setFontItalic(style == 2 || style == 3);
    }
}

void Engine::boxed(const Row& r, const QString& v, bool fromRight)
{
    textSetup(r);
    const double box = r.num(5);
    // Each character is centred in a box A5 wide, counting from A2. Aligned right, the last box
    // starts at A2, so "123" with box 5 at A2 100 uses boxes at 90, 95 and 100.
    const double shift = fromRight ? -(v.size() - 1) * box : 0;
    for (qsizetype i = 1; i <= v.size(); ++i) {
        const QString c = v.mid(i - 1, 1);
        const double left = r.num(2) + (i - 1) * box + shift;
        const double right = left + box;
        p_.setCurrentX((left + right - p_.textWidth(c)) / 2 - 0.2);
        p_.print(c, false);
    }
}

bool Engine::draw(const Row& r, int rowNumber)
{
    const int kind = int(r.num(1));
    // Only these kinds read a slot; the other kinds print even when A7 holds no valid slot number.
    const bool valueRow = kind == rowkind::value || kind == rowkind::valueCentred || kind == rowkind::valueSpaced
                          || kind == rowkind::valueRight || kind == rowkind::valueWrapped
                          || kind == rowkind::valueBoxed || kind == rowkind::valueBoxedRight
                          || kind == rowkind::barcode;
    QString value;
    if (valueRow) {
        const std::optional<int> slot = r.slot;
        if (!slot) {
            message_ = QStringLiteral("Ispis nije dovršen: u predlošku ispisa \"%1\", u retku %2, broj vrijednosti "
                                      "\"%3\" nije cijeli broj od 0 do 120.")
                           .arg(h_.printDocumentName)
                           .arg(rowNumber)
                           .arg(r.text(7));
            return false;
        }
        value = h_.printValues[size_t(*slot)].toString();
    }
    const double a2 = r.num(2), a3 = r.num(3), a4 = r.num(4), a5 = r.num(5), a6 = r.num(6);

    switch (kind) {
    case rowkind::text:
        textSetup(r);
        printAt(a2, r.text(7));
        break;
    case rowkind::value:
    case rowkind::valueSpaced: {
        const QString font = p_.fontName();
        // A8 equal to "7" prints this one row in Times, and the previous font comes back after it.
        if (r.text(8) == QLatin1String("7"))
            p_.setFontName(times);
        textSetup(r);
        if (kind == rowkind::value) {
            printAt(a2, value);
        } else {
            const QString s = letterSpaced(value);
            // The spaced text is centred between the x positions A2 and A5.
            printAt((a2 + a5 - p_.textWidth(s)) / 2, s);
        }
        p_.setFontName(font);
        break;
    }
    case rowkind::textCentred:
    case rowkind::valueCentred: {
        textSetup(r);
        const QString s = kind == rowkind::textCentred ? r.text(7) : value;
        printAt((a2 + a5 - p_.textWidth(s)) / 2, s);
        break;
    }
    case rowkind::textOnPoint: {
        textSetup(r);
        const QString s = r.text(7);
        // The text is centred on A2; valueRight below ends its text at A2.
        printAt(a2 - p_.textWidth(s) / 2, s);
        break;
    }
    case rowkind::valueRight:
        textSetup(r);
        printAt(a2 - p_.textWidth(value), value);
        break;
    case rowkind::valueWrapped:
        textSetup(r);
        // Moves the origin right by A2, so wrapText starts at x 0 and wraps within the width A5.
        p_.setScaleLeft(ox_ - a2);
        p_.setCurrentX(0);
        wrapText(p_, trimRight(value), a5);
        // The document's origin, top included: the rows after this one keep the
        // document's vertical offset.
        p_.setScaleLeft(ox_);
        p_.setScaleTop(oy_);
        break;
    case rowkind::valueBoxed:
    case rowkind::valueBoxedRight:
        boxed(r, value, kind == rowkind::valueBoxedRight);
        break;
    case rowkind::line:
        p_.setDrawWidth(lineWidth(a6));
        // Draws from (A2, A4) to (A3, A5). An A3 of 0 keeps x and gives a vertical line; an A5 of
        // 0 keeps y and gives a horizontal one.
        p_.line(a2, a4, a3 == 0 ? a2 : a3, a5 == 0 ? a4 : a5);
        break;
    case rowkind::rectangle:
    case rowkind::rectangle2:
        p_.setDrawWidth(lineWidth(a6));
        // Draws four sides between the corners (A2, A4) and (A3, A5); rectangle2 draws the same.
        p_.line(a2, a4, a3, a4);
        p_.line(a2, a4, a2, a5);
        p_.line(a3, a4, a3, a5);
        p_.line(a2, a5, a3, a5);
        break;
    case rowkind::hRules:
        p_.setDrawWidth(1);
        // A6 + 1 horizontal rules, starting at y A4 and spaced A5 apart, each from x A2 to A3.
        repeat(a6, [&](int i) { p_.line(a2, a4 + i * a5, a3, a4 + i * a5); });
        break;
    case rowkind::vRules:
        p_.setDrawWidth(1);
        // A6 + 1 vertical rules, starting at x A2 and spaced A3 apart, each from y A4 to A5.
        repeat(a6, [&](int i) { p_.line(a2 + i * a3, a4, a2 + i * a3, a5); });
        break;
    case rowkind::boxes:
        p_.setDrawWidth(lineWidth(a6));
        // A4 square boxes of side A5 from (A2, A3): A4 + 1 uprights, a bottom rule, and a top rule
        // only when A7 is 1. A4 3 with A5 5 spans 15 across.
        repeat(a4, [&](int i) { p_.line(a2 + i * a5, a3, a2 + i * a5, a3 + a5); });
        p_.line(a2, a3 + a5, a2 + a4 * a5, a3 + a5);
        if (r.num(7) == 1)
            p_.line(a2, a3, a2 + a4 * a5, a3);
        break;
    case rowkind::barcode:
        if (!value.isEmpty()) {
            // The barcode leaves its own font; the document's rows after it print
            // in the document's font.
            const QString font = p_.fontName();
            printBarcode(value, a3, a2);
            p_.setFontName(font);
        }
        break;
    default:
        break;
    }
    return true;
}

PrintStatus failure(const QString& message)
{
    return {false, message};
}

// What tells one state of Lista.mdb from another: the file (device and inode), its
// size and time of change, and the change counter SQLite keeps in the file's header
// (bytes 24 to 27, raised by every committed write). Empty when the file cannot be
// read or keeps a write-ahead log, whose writes leave the header alone.
std::optional<std::array<qint64, 5>> listaStamp(const QString& path)
{
    // While a -wal file exists nothing is stamped, so the layouts are read again for every print.
    if (QFileInfo::exists(path + QStringLiteral("-wal")))
        return std::nullopt;
    const int fd = ::open(QFile::encodeName(path).constData(), O_RDONLY | O_CLOEXEC);
    if (fd < 0)
        return std::nullopt;
    struct stat st {};
    unsigned char header[28];
    const bool ok = ::fstat(fd, &st) == 0 && ::pread(fd, header, sizeof header, 0) == ssize_t(sizeof header);
    ::close(fd);
    if (!ok)
        return std::nullopt;
    // The bytes are read big-endian: 00 00 01 02 give 258.
    const qint64 counter = (qint64(header[24]) << 24) | (qint64(header[25]) << 16) | (qint64(header[26]) << 8) |
                           qint64(header[27]);
    // Device and inode are folded into one number by shifting the inode 20 bits and xor-ing the
    // two.
    return std::array<qint64, 5>{qint64(st.st_dev) ^ (qint64(st.st_ino) << 20), qint64(st.st_size),
                                 qint64(st.st_mtim.tv_sec), qint64(st.st_mtim.tv_nsec), counter};
}

// The layout tables read from one state of Lista.mdb: a run of invoices prints the
// same form again and again, and opening the database and reading its schema for
// every copy cost more than drawing it. Any change to the file drops them all.
struct LayoutTables {
    QString path;
    std::array<qint64, 5> stamp{};
    QHash<QString, std::vector<Row>> tables;
};

// One cache serves the whole run; it is created on first use.
LayoutTables& layoutTables()
{
    static LayoutTables cache;
    return cache;
}

}  // namespace

void showFailure(const PrintStatus& status)
{
    // Shows only a failure that has a message and has not been shown already.
    if (!status.ok && !status.shown && !status.message.isEmpty())
        ui::msg(status.message);
}

bool printLayoutDocumentAndEnd()
{
    // The document is ended even when drawing failed; in that case the drawing failure is shown
    // instead of any ending failure.
    const PrintStatus drawn = printLayoutDocument();
    const PrintStatus ended = endDocumentAndReturn();
    if (!drawn) {
        showFailure(drawn);
        return false;
    }
    if (!ended) {
        showFailure(ended);
        return false;
    }
    return true;
}

PrintStatus printLayoutDocument()
{
    HandOver& h = handOver();
    const QString doc = h.printDocumentName;
    // The e-referral's print has its own table on the same pre-printed form as "Up".
    const QString form = doc == QLatin1String("UpE") ? QStringLiteral("Up") : doc;

    // 1. PDF output, for every document but the insurer's invoices.
    if (!neverToPdf(form) && pdfOutputChosen())
        switchToPdfPrinter();
    Printer& p = currentPrinter();
    if (p.documentName().isEmpty())
        p.setDocumentName(doc);

    // 2. Paper.
    p.setPaperSize(paperA4);
    // A5 is used only for these forms and only while the file Pisa5er.txt exists; otherwise the
    // paper stays A4.
    if (mayTakeA5(form) && QFileInfo::exists(QStringLiteral("Pisa5er.txt")))
        p.setPaperSize(paperA5);
    // 3. Millimetres (the printer's only scale); no fill.
    p.setFillStyle(FillStyle::Transparent);
    // 4. Font.
    p.setFontName(printsInTimes(form) ? times : arial);
    // 5, 6. Offsets.
    const core::CustomisationData& c = core::state().customisationData;
    // ox and oy collect the shifts in millimetres; the Engine keeps them so it can restore the
    // origin after wrapped rows.
    double ox = 0, oy = 0;
    // On Rp with centred paper and redPrescriptionLR 2, ox becomes -30.75 - 5 - 2 = -37.75.
    if (c.paperCentred() && shiftsWhenCentred(form))
        ox -= 30.75;
    if (doc == QLatin1String("Rp")) {
        ox = ox - 5 - c.redPrescriptionLR();
        oy -= c.redPrescriptionUD();
    } else if (form == QLatin1String("Up")) {
        ox -= c.redReferralLR();
        oy -= c.redReferralUD();
    } else if (doc == QLatin1String("BijeliRecept")) {
        ox -= c.whitePrescriptionLR();
        oy -= c.whitePrescriptionUD();
    } else if (doc == QLatin1String("UpBijela") || doc == QLatin1String("UpLab")) {
        ox -= c.whiteReferralLR();
        oy -= c.whiteReferralUD();
    } else if (doc == QLatin1String("Izvjesce")) {
        oy += 2;
    }
    // 7. Orientation, colour.
    p.setOrientation(h.printOrientation);
    p.setForeColour(windowTextColour());
    // 8. Origin.
    p.setScaleLeft(ox);
    p.setScaleTop(oy);

    // 9. The layout table.
    if (!QFileInfo::exists(QStringLiteral("Lista.mdb")))
        return failure(QStringLiteral("Ispis nije moguć: u mapi programa nema baze Lista.mdb."));
    const QString path = QFileInfo(QStringLiteral("Lista.mdb")).absoluteFilePath();
    const std::optional<std::array<qint64, 5>> stamp = listaStamp(path);
    LayoutTables& cache = layoutTables();
    // A missing stamp, another file or another state drops every kept table. With no stamp the
    // path is cleared, so nothing matches next time.
    if (!stamp || cache.path != path || cache.stamp != *stamp) {
        cache.tables.clear();
        cache.path = stamp ? path : QString();
        cache.stamp = stamp.value_or(std::array<qint64, 5>{});
    }
    std::vector<Row> uncached;
    const std::vector<Row>* layout = nullptr;
    // Only a stamped file is looked up; otherwise the layout is read again.
    if (stamp) {
        const auto kept = cache.tables.constFind(doc);
        if (kept != cache.tables.constEnd())
            layout = &*kept;
    }
    if (!layout) {
        std::vector<Row> read;
        try {
            db::Database lista(QStringLiteral("Lista.mdb"));
            // An empty document name fails in the same way as a missing table.
            if (doc.isEmpty() || !lista.hasTable(doc))
                return failure(
                    QStringLiteral("Ispis nije moguć: u bazi Lista.mdb nema predloška ispisa \"%1\".").arg(doc));
            // Only columns 0 to 8 are read below; any further columns are ignored.
            if (lista.columns(doc).size() < 9)
                return failure(QStringLiteral("Ispis nije moguć: predložak ispisa \"%1\" nema svih devet stupaca (A0 do "
                                              "A8).")
                                   .arg(doc));
            db::Statement rows =
                lista.prepare(QStringLiteral("SELECT * FROM %1 ORDER BY rowid").arg(db::quoteName(doc)));
            while (rows.step()) {
                std::array<db::Value, 9> values;
                for (int i = 0; i < 9; ++i)
                    values[size_t(i)] = rows.column(i);
                read.emplace_back(std::move(values));
            }
        } catch (const db::Error& e) {
            return failure(QStringLiteral("Ispis nije moguć: greška u bazi Lista.mdb kod predloška \"%1\" (%2).")
                               .arg(doc, e.message()));
        }
        if (stamp) {
            // The rows move into the cache, and layout points at the cached copy. With no stamp
            // they live only in uncached, for this call.
            layout = &*cache.tables.insert(doc, std::move(read));
        } else {
            uncached = std::move(read);
            layout = &uncached;
        }
    }
    Engine engine(h, p, ox, oy);
    int rowNumber = 0;
    // rowNumber counts from 1, as the failure message gives it.
    for (const Row& r : *layout)
        if (!engine.draw(r, ++rowNumber))
            return failure(engine.message_);

    // After a finished print every slot is reset to the empty text; Stopom21 keeps its values.
    if (doc != QLatin1String("Stopom21"))
        for (db::Value& v : h.printValues)
            v = db::Value(QString());
    return {};
}

}  // namespace print
