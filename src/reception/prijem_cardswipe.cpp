// The find box: a health-insurance card swiped into it names the patient of the
// current visit, found in the register or registered from the card.
#include "core/companion/requests.h"
#include "core/checks/codechecks.h"
#include "core/state/sharedstate.h"
#include "patients/cardtrack.h"
#include "patients/popis.h"
#include "patients/registerlists.h"
#include "platform/clock.h"
#include "platform/format.h"
#include "platform/ui/dialogs.h"
#include "platform/ui/registry.h"
#include "reception/findboxtrack.h"
#include "reception/prijem.h"

#include <QRegularExpression>
#include <QScopedValueRollback>

namespace reception {

namespace {

// A register row as the swipe needs it.
struct RegisterRow {
    qint64 id = 0;
    QString surname;
    QString firstName;
    db::Value birthDate;
    db::Value alarm;
    db::Value undisputed;
};

const QString rowColumns = QStringLiteral("SELECT ID, Prezime, Ime, DatRodj, Alarm, Neprijeporan FROM Popis WHERE ");

std::vector<RegisterRow> registerRows(db::Database& d, const QString& where, const db::Params& params)
{
    std::vector<RegisterRow> out;
    for (const auto& r : d.rows(rowColumns + where + QStringLiteral(" ORDER BY ID"), params))
        out.push_back({r[0].toInt(), r[1].toString(), r[2].toString(), r[3], r[4], r[5]});
    return out;
}

bool blank(const QString& s) { return s.trimmed().isEmpty(); }

// The patient the card names by its numbers. A number the card leaves blank names
// nobody: it would match every register row without that number.
std::vector<RegisterRow> identityRows(db::Database& d, const FindBoxTrack& card, const QDate& today)
{
    const auto& f = card.CardFields;
    QStringList terms;
    db::Params params;
    auto term = [&](const QString& column, const QString& value) {
        if (blank(value)) return;
        terms << column + QStringLiteral(" = ?");
        params.push_back(value);
    };
    switch (card.layout) {
    case CardTrackLayout::MboTrack:
        term(QStringLiteral("MB"), f[slotMbo]);
        term(QStringLiteral("BrojOsigOsobe"), f[slotInsuredNumber]);
        break;
    case CardTrackLayout::DateFirstTrack: term(QStringLiteral("MB"), f[slotMbo]); break;
    case CardTrackLayout::PersonalNumberTrack:
        term(QStringLiteral("JMBG"), f[slotPersonalNumber]);
        term(QStringLiteral("BrojOsigOsobe"), f[slotInsuredNumber]);
        break;
    case CardTrackLayout::Separator11Track: {
        term(QStringLiteral("MB"), f[slotMbo]);
        const QDate born = patients::birthDateAnswer(card.cardBirthDate, today);
        if (born.isValid()) {
            terms << QStringLiteral("(Prezime = ? AND Ime = ? AND DatRodj = ?)");
            params.push_back(f[slotSurname]);
            params.push_back(f[slotFirstName]);
            params.push_back(born);
        }
        break;
    }
    }
    if (terms.isEmpty()) return {};
    return registerRows(d, terms.join(QStringLiteral(" OR ")), params);
}

// A birth date written "dd.mm.yy" by the card, the personal number or the user.
QDate birthDateOf(const QString& dotted, const QDate& today)
{
    static const QRegularExpression form(QStringLiteral("^\\d\\d\\.\\d\\d\\.\\d\\d$"));
    if (!form.match(dotted).hasMatch()) return {};
    return patients::birthDateAnswer(dotted, today);
}

// The birth date from a personal number: day, month and the year's last two digits.
QString personalNumberBirthDate(const QString& jmbg)
{
    return jmbg.mid(0, 2) + '.' + jmbg.mid(2, 2) + '.' + jmbg.mid(5, 2);
}

// Asks for the birth date until it is a real day in the form "ddmmgg" or
// "dd.mm.gg"; nothing when the user cancels.
std::optional<QDate> askBirthDate(const QDate& today)
{
    for (;;) {
        const QString answer = ui::inputBox(
            QStringLiteral("Molim upišite točan datum rođenja pacijenta (u formatu ddmmgg)"),
            QStringLiteral("Datum rođenja"));
        if (answer.isEmpty()) return std::nullopt;
        static const QRegularExpression sixDigits(QStringLiteral("^\\d{6}$"));
        const QString dotted = sixDigits.match(answer).hasMatch()
                                   ? answer.left(2) + '.' + answer.mid(2, 2) + '.' + answer.right(2)
                                   : answer;
        const QDate d = birthDateOf(dotted, today);
        if (d.isValid()) return d;
        ui::msg(QStringLiteral("Neispravno upisan datum; mora biti u formatu ddmmgg (npr. 150875)"));
    }
}

// The birth date a swipe gives a register row; nothing when the user cancels the
// prompt. The personal number wins; a new patient takes the card's own date.
std::optional<db::Value> birthDateFor(const FindBoxTrack& card, bool newPatient, const QDate& today)
{
    const auto& f = card.CardFields;
    if (card.layout == CardTrackLayout::PersonalNumberTrack && !f[slotPersonalNumber].isEmpty())
        return db::Value(birthDateOf(personalNumberBirthDate(f[slotPersonalNumber]), today));
    if (newPatient &&
        (card.layout == CardTrackLayout::Separator11Track || card.layout == CardTrackLayout::DateFirstTrack))
        return db::Value(birthDateOf(card.cardBirthDate, today));
    const std::optional<QDate> asked = askBirthDate(today);
    if (!asked) return std::nullopt;
    return db::Value(*asked);
}

// What a swipe writes into a register row, by column.
using RowValues = std::vector<std::pair<QString, db::Value>>;

RowValues cardValues(const FindBoxTrack& card, const db::Value& birthDate, const QDate& today)
{
    const auto& f = card.CardFields;
    RowValues v;
    v.emplace_back(QStringLiteral("DatRodj"), birthDate);
    if (!f[slotPersonalNumber].isEmpty()) v.emplace_back(QStringLiteral("JMBG"), f[slotPersonalNumber]);
    if (card.layout == CardTrackLayout::PersonalNumberTrack || card.layout == CardTrackLayout::MboTrack) {
        const QString validity = f[slotValidity];
        // A card without a personal number tells no sex; the one known is kept.
        if (!f[slotSex].isEmpty()) v.emplace_back(QStringLiteral("Spol"), f[slotSex]);
        v.emplace_back(QStringLiteral("BrojOsigOsobe"), f[slotInsuredNumber]);
        v.emplace_back(QStringLiteral("BrojObveze"), f[slotObligationNumber]);
        v.emplace_back(QStringLiteral("SifraIspostave"), f[slotBranchOffice]);
        v.emplace_back(QStringLiteral("KatOsig"), f[slotCategory]);
        v.emplace_back(QStringLiteral("OsnovaOsiguranja"), f[slotInsuranceBasis]);
        v.emplace_back(QStringLiteral("Nositelj"),
                       f[slotHolderMark] == u"N" ? QStringLiteral("N") : QStringLiteral("Č"));
        v.emplace_back(QStringLiteral("Ulica"), f[slotStreet] + ' ' + f[slotHouseNumber]);
        v.emplace_back(QStringLiteral("Posta"), f[slotPostCode]);
        v.emplace_back(QStringLiteral("Grad"), core::lookupPlaceByPostCode(f[slotPostCode]));
        v.emplace_back(QStringLiteral("IskaznicaVrijediDo"),
                       validity.left(2) + '.' + validity.mid(2, 2) + '.' + validity.right(2));
    }
    v.emplace_back(QStringLiteral("MB"), f[slotMbo]);
    v.emplace_back(QStringLiteral("DatumUpisa"), today);
    return v;
}

}  // namespace

void prijem::findBoxEnter()
{
    if (Text3->text().isEmpty()) return;
    // The boxes asked below take the focus for a while; the box keeps the card.
    const QScopedValueRollback<bool> swiping(swiping_, true);
    if (!Label2[0]->text().isEmpty()) {
        ui::msg(QStringLiteral("U ovoj posjeti već je upisan pacijent ") + Label2[1]->text() + ' ' + Label2[0]->text() +
                QStringLiteral(". Kliknite Naprijed pa onda provucite iskaznicu!"));
        return;
    }
    const FindBoxTrack card = readFindBoxTrack(Text3->text());
    if (card.rejected) {
        ui::msg(patients::badHealthCardMessage);
        Text3->clear();
        return;
    }
    Text3->setText(card.normalised);

    const bool written = identifySwipedPatient(card);
    if (written) Data1->updateRecord();
    ucitpodpac();
    // Without a patient in the visit there is nobody to ask the insurer about.
    if (written) core::queuePatientInfoQuery();
}

bool prijem::identifySwipedPatient(const FindBoxTrack& card)
{
    const auto& f = card.CardFields;
    const QDate today = pclock::today();
    db::Database& pelko = Data1->database();

    if (const auto known = identityRows(pelko, card, today); !known.empty()) {
        const RegisterRow& row = known.front();
        QString birth;
        if (row.birthDate.isNull() || row.birthDate.toString().isEmpty())
            ui::msg(QStringLiteral("Molim kliknite na Opći podaci pacijenta i upišite datum rođenja!"));
        else
            birth = fmt::text(row.birthDate.toDate());
        return writeSwipedPatient(row.id, row.surname, row.firstName, birth, row.alarm, row.undisputed);
    }

    const auto namesakes = registerRows(pelko, QStringLiteral("Prezime = ? AND Ime = ?"),
                                        {f[slotSurname], f[slotFirstName]});
    if (namesakes.empty()) {
        const bool add = ui::confirm(QStringLiteral("Pacijent ") + f[slotFirstName] + ' ' + f[slotSurname] +
                                         QStringLiteral(" nije pronađen u popisu pacijenata.\r\n"
                                                        "Želite li ga upisati kao novog pacijenta?"),
                                     QStringLiteral("Novi pacijent"));
        return add && registerSwipedPatient(card);
    }

    QString lines;
    for (size_t i = 0; i < namesakes.size(); ++i) {
        const RegisterRow& r = namesakes[i];
        const QString birth = r.birthDate.isNull() ? QString() : fmt::text(r.birthDate.toDate());
        lines += QString::number(i + 1) + QStringLiteral("  ") + r.firstName + ' ' + r.surname + ' ' + birth + ' ' +
                 fmt::number(double(r.id), u"000000") + QStringLiteral("\r\n");
    }
    const QString answer =
        ui::inputBox(QStringLiteral("Molim upišite pod kojim je brojem prikazan vaš pacijent!\r\n"
                                    "Ako nije prikazan upišite 0\r\n\r\n") +
                         lines,
                     QStringLiteral("Izbor pacijenta"))
            .trimmed();
    if (answer.isEmpty()) return false;
    if (answer == u"0") return registerSwipedPatient(card);
    static const QRegularExpression digits(QStringLiteral("^\\d{1,6}$"));
    const int n = digits.match(answer).hasMatch() ? answer.toInt() : 0;
    if (n < 1 || n > int(namesakes.size())) {
        ui::msg(QStringLiteral("Neispravan broj!"));
        return false;
    }
    const qint64 chosen = namesakes[size_t(n - 1)].id;
    const std::optional<db::Value> birth = birthDateFor(card, false, today);
    if (!birth) return false;
    QStringList sets;
    db::Params params;
    for (const auto& [column, value] : cardValues(card, *birth, today)) {
        sets << column + QStringLiteral(" = ?");
        params.push_back(value);
    }
    params.push_back(chosen);
    pelko.exec(QStringLiteral("UPDATE Popis SET ") + sets.join(QStringLiteral(", ")) + QStringLiteral(" WHERE ID = ?"),
               params);
    return writeRegisterRow(chosen);
}

bool prijem::registerSwipedPatient(const FindBoxTrack& card)
{
    const auto& f = card.CardFields;
    const QDate today = pclock::today();
    // The birth date is settled before anything is written, so that a Cancel
    // leaves no half-made register row.
    const std::optional<db::Value> birth = birthDateFor(card, true, today);
    if (!birth) return false;
    ui::DataControl* reg = ui::window<patients::popis>()->Data1();
    if (!reg->addNew()) return false;
    reg->setValue(QStringLiteral("Prezime"), f[slotSurname]);
    reg->setValue(QStringLiteral("Ime"), f[slotFirstName]);
    for (const auto& [column, value] : cardValues(card, *birth, today)) reg->setValue(column, value);
    if (!reg->updateRecord()) {
        reg->cancelChanges();
        return false;
    }
    return writeRegisterRow(reg->value(QStringLiteral("ID")).toInt());
}

bool prijem::writeRegisterRow(qint64 id)
{
    // Found again by its own key: a blank or shared number would name another patient.
    auto* reg = ui::window<patients::popis>();
    if (!reg->findPatient(id)) return false;
    ui::DataControl* d = reg->Data1();
    const db::Value birth = d->value(QStringLiteral("DatRodj"));
    return writeSwipedPatient(id, d->value(QStringLiteral("Prezime")).toString(),
                              d->value(QStringLiteral("Ime")).toString(),
                              birth.isNull() ? QString() : fmt::text(birth.toDate()), d->value(QStringLiteral("Alarm")),
                              d->value(QStringLiteral("Neprijeporan")));
}

bool prijem::writeSwipedPatient(qint64 id, const QString& surname, const QString& firstName, const QString& birth,
                                const db::Value& alarm, const db::Value& undisputed)
{
    // A visit without a surname is a free row: such a patient cannot be written.
    if (surname.trimmed().isEmpty()) {
        ui::msg(QStringLiteral("Pacijent u popisu pacijenata nema upisano prezime!\r\n"
                               "Molim kliknite na Opći podaci pacijenta i upišite prezime!"));
        return false;
    }
    // The visit is dated only when it gets a patient: a dated row without one would
    // look like an unclosed visit. The surname goes last: it claims the free visit
    // row with everything else in one write.
    const QDateTime now = pclock::now();
    Label2[1]->setText(firstName);
    Label2[2]->setText(birth);
    Label2[3]->setText(QString::number(id));
    Text4[0]->setText(fmt::visitDate(now.date()));
    Text4[1]->setText(fmt::formatDateTime(now, u"HH:mm:ss"));
    Label2[0]->setText(surname);

    const bool alarmSet = !alarm.isNull() && alarm.toBool();
    const bool disputed = !undisputed.isNull() && !undisputed.toBool();
    if (alarmSet && disputed)
        ui::msg(QStringLiteral("Pacijent nije neprijeporan!\r\nMolim provjerite opće podatke pacijenta!"));
    else if (alarmSet)
        ui::msg(QStringLiteral("Molim provjerite opće podatke pacijenta!"));
    else if (disputed)
        ui::msg(QStringLiteral("Pacijent nije neprijeporan!"));
    return true;
}

void prijem::findBoxLeft()
{
    QPalette pal = Text3->palette();
    pal.setColor(QPalette::Base, QColor(224, 224, 236));
    Text3->setPalette(pal);
    Text3->clear();
}

}  // namespace reception
