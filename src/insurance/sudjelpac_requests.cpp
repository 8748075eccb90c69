// The co-payment window's requests to the supplementary insurers: the policy query,
// the authorization and its cancellation. Each writes its request row and queue row
// into the companion's database, nudges the companion, and polls for the answer
// every 7 seconds (and at once when the companion's reply comes).
//
// Each kind keeps its own latest request, with the patient and the visit it was
// sent for, so that an answer that comes late is written to them and to no one
// else, and a poll never picks up the answer of a request of another kind.
#include "core/companion/agent.h"
#include "core/companion/positional.h"
#include "core/state/sharedstate.h"
#include "insurance/copaymententry.h"
#include "insurance/copaymentvisit.h"
#include "insurance/sudjelpac.h"
#include "insurance/supplementaryinsurers.h"
#include "platform/clock.h"
#include "platform/db/database.h"
#include "platform/db/error.h"
#include "platform/ui/datacontrol.h"
#include "platform/ui/dialogs.h"
#include "platform/ui/fieldtext.h"
#include "platform/ui/timer.h"

#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

namespace insurance {

namespace {

// These are the queue types of each request. The policy has two, one asked for today and one for a
// named day, and its poll matches both.
const QString policyType = QStringLiteral("IO_DohvatiOthers");
const QString policyOnDayType = QStringLiteral("IO_DohvatiOthersNaDan");
const QString authorizationType = QStringLiteral("IO_Autorizacija");
const QString cancellationType = QStringLiteral("IO_Storno");

// Each call opens a new connection to the companion's database, so every poll reads what the
// companion has written since the last one.
db::Database kovradb() { return db::Database(core::kovraDatabaseName); }

// The queue row of a request, by its type(s); nothing when there is none.
std::optional<core::Row> queueRowOf(db::Database& d, qint64 id, const QStringList& types)
{
    // Builds one TipPoruke test per type, joined by OR, with the types bound first and the ID
    // last. For two types the filter is (TipPoruke = ? OR TipPoruke = ?) AND IdentifikatorPoruke =
    // ?. The earliest matching row by ID is returned.
    QStringList marks;
    db::Params params;
    for (const QString& t : types) {
        marks << QStringLiteral("TipPoruke = ?");
        params.push_back(t);
    }
    params.push_back(id);
    const auto rows = core::readRows(d,
                                     QStringLiteral("SELECT * FROM PorukeZaSlanje WHERE (") + marks.join(" OR ") +
                                         QStringLiteral(") AND IdentifikatorPoruke = ? ORDER BY ID"),
                                     params);
    if (rows.empty()) return std::nullopt;
    return rows.front();
}

std::optional<core::Row> firstRow(db::Database& d, const QString& sql, const db::Params& params)
{
    // Returns the first row the query gives, or nothing on an empty result. The queries that use
    // it order by ID, so that row is the earliest.
    const auto rows = core::readRows(d, sql, params);
    if (rows.empty()) return std::nullopt;
    return rows.front();
}

}  // namespace

// Inserts the request row by column position and then its queue row in one transaction, committed
// only after both. The ID of the row just inserted ties the queue row to it, and the returned
// message carries that ID for polling.
core::QueuedMessage sudjelpac::queueRequest(const QString& table, const QString& type,
                                            const std::vector<std::pair<int, db::Value>>& values)
{
    db::Database d = kovradb();
    db::Transaction tx(d);
    core::insertByPosition(d, table, values);
    // The row's own ID, never the table's last row, which may be another workstation's.
    const qint64 id = d.lastInsertRowId();
    const core::QueuedMessage m = core::addQueueRow(d, type, id);
    tx.commit();
    return m;
}

// Ties a new request to the patient now shown in the entry. The visit number is kept only when the
// current visit belongs to that same patient; otherwise it is 0. The request starts not done.
sudjelpac::Request sudjelpac::newRequest(qint64 id) const
{
    const CoPaymentVisit visit = currentCoPaymentVisit();
    return {id, Label2->text().trimmed(), visit.patientId == Label2->text().trimmed() ? visit.visitBr : 0, false};
}

// Checks whether the entry still shows the request's patient; answers fill the entry's fields only
// then.
bool sudjelpac::entryIsFor(const Request& r) const { return Label2->text().trimmed() == r.patientId; }

// ---- the policy query ----

void sudjelpac::provjeraPolice(int button)
{
    // The button index picks the insurer; an unknown or negative index does nothing.
    const SupplementaryInsurer* insurer = insurerOfButton(button);
    if (!insurer) return;
    const QString oib = core::state().patientData.oib();
    // The OIB must be exactly 11 digits before anything is queued. The message names the patient
    // from the entry's fields.
    if (!isDigits(oib, 11)) {
        ui::msg(QStringLiteral("Nije upisan ili je neispravan OIB za pacijenta ") + Text1[1]->text() + u' ' +
                Text1[0]->text());
        return;
    }
    if (!core::isCompanionAgentAlive(core::AgentSite::InsurerRequest)) return;
    const QDate day = entryDate(Text1[8]->text());
    if (!day.isValid()) {
        ui::msg(badEntryDateText);
        return;
    }
    // The insurer code and card fields are cleared before asking, so an old policy is not left
    // beside a new query.
    Text1[4]->clear();
    Text1[5]->clear();
    // A visit of today asks for the policy as it stands; another day names the day.
    const bool today = day == pclock::today();
    core::QueuedMessage sent;
    try {
        // For today the third value is null; for another day it is the entry's date text as typed.
        sent = queueRequest(QStringLiteral("IO_DohvatiOthers"), today ? policyType : policyOnDayType,
                            {{1, insurer->code}, {2, oib}, {3, today ? db::Value() : db::Value(Text1[8]->text())}});
    } catch (const db::Error& e) {
        ui::msg(e.message(), {}, ui::Icon::Warning);
        return;
    }
    // The request is known before the companion can answer it.
    policy_ = newRequest(sent.requestId);
    Label4->setText(QString::number(sent.requestId));
    // Polling of the policy starts and polling of an authorization stops. The authorization button
    // stays off and its check is cleared until a policy is found.
    Timer1->setEnabled(true);
    Timer2->setEnabled(false);
    Check1->setChecked(false);
    Label3->clear();
    Command4->setEnabled(false);
    core::announceQueued(sent);
}

void sudjelpac::provjerapolice()
{
    // A copy is taken so the patient and visit used below stay those of the request. Having no
    // request yet, or one already answered, stops the timer.
    Request r = policy_;
    if (r.id == 0 || r.done) {
        Timer1->setEnabled(false);
        return;
    }
    QString card, kind, insurerCode;
    bool found = false;
    try {
        db::Database d = kovradb();
        const std::optional<core::Row> request =
            firstRow(d, QStringLiteral("SELECT * FROM IO_DohvatiOthers WHERE ID = ?"), {r.id});
        // While the request row cannot be read, the poll returns and the timer keeps running.
        if (!request) return;
        insurerCode = (*request)[1].toString();
        const std::optional<core::Row> queued = queueRowOf(d, r.id, {policyType, policyOnDayType});
        // A missing queue row leaves nothing to wait for, and an Exception on it is shown as it
        // stands. Both cases end the polling.
        if (!queued) {
            Timer1->setEnabled(false);
            policy_.done = true;
            return;
        }
        if (!(*queued)["Exception"].isNull()) {
            Label3->setText((*queued)["Exception"].toString());
            Timer1->setEnabled(false);
            policy_.done = true;
            return;
        }
        const std::optional<core::Row> answer =
            firstRow(d, QStringLiteral("SELECT * FROM IO_O_DohvatiOthers WHERE ID_Poruke = ? ORDER BY ID"), {r.id});
        if (!answer) return;  // not yet
        Timer1->setEnabled(false);
        policy_.done = true;
        // The answer's third column tells whether the policy is valid. The policy row is then
        // looked up by the answer's own ID, and a blank card number counts as no policy.
        if (!(*answer)[2].toBool()) {
            Label3->setText(QStringLiteral("Polica je nevažeća!"));
            return;
        }
        const std::optional<core::Row> policy = firstRow(
            d, QStringLiteral("SELECT * FROM IO_O_DohvatiOthers_Police WHERE IDOdgovora = ? ORDER BY ID"),
            {(*answer)[0]});
        if (!policy || (*policy)[2].isNull() || (*policy)[2].toString().trimmed().isEmpty()) {
            Label3->setText(QStringLiteral("Nema police!"));
            return;
        }
        card = (*policy)[2].toString();
        kind = (*policy)[3].isNull() ? QString() : (*policy)[3].toString();
        found = true;
    } catch (const db::Error& e) {
        Timer1->setEnabled(false);
        ui::msg(e.message(), {}, ui::Icon::Warning);
        return;
    }
    if (!found) return;
    QString status = QStringLiteral("Broj police: ") + card;
    // The policy type is shown whenever its column is not null, even when the text is empty.
    if (!kind.isNull()) status += QStringLiteral("   Tip police: ") + kind;
    Label3->setText(status);
    // The entry gets the card, the insurer and the authorization button only when it still shows
    // the request's patient. The visit and the register are written for the request's patient and
    // visit either way.
    if (entryIsFor(r)) {
        Command4->setEnabled(true);
        Text1[5]->setText(card);
        Text1[4]->setText(insurerCode);
    }
    try {
        writeVisitSupplementaryCard(r.visitBr, card);
        writePolicyToRegister(r, card, insurerCode);
    } catch (const db::Error& e) {
        ui::msg(e.message(), {}, ui::Icon::Warning);
    }
}

void sudjelpac::writePolicyToRegister(const Request& r, const QString& card, const QString& insurerCode)
{
    bool isNumber = false;
    // A patient ID that is not a whole number leaves the register as it stands.
    const qint64 patient = r.patientId.toLongLong(&isNumber);
    if (!isNumber) return;
    // The register is written through a connection of its own. An insurer code not found in the
    // list writes an empty short code.
    db::Database pelko(QStringLiteral("Pelko.mdb"));
    // The card is known valid on the day of the answer.
    pelko.exec(QStringLiteral("UPDATE Popis SET Dopunsko = -1, BrojIskDop = ?, DopOsiguravatelj = ?, "
                              "IskDopVrijediDo = ? WHERE ID = ?"),
               {card, shortCodeOf(insurerCode), db::Value(pclock::today()), patient});
}

// ---- the authorization ----

void sudjelpac::autorizacija()
{
    const QDate day = entryDate(Text1[8]->text());
    if (!day.isValid()) {
        ui::msg(badEntryDateText);
        return;
    }
    const QDate today = pclock::today();
    // A visit may be at most 7 days old. With today the 10th, a visit of the 3rd passes because 3
    // + 7 is not before 10, while one of the 2nd is refused. A date later than today is refused
    // too.
    if (day.addDays(7) < today) {
        ui::msg(QStringLiteral("Ne može se autorizirati posjeta starija od 7 dana!"));
        return;
    }
    if (day > today) {
        ui::msg(QStringLiteral("Ne može se autorizirati posjeta s datumom većim od današnjeg!"));
        return;
    }
    core::QueuedMessage sent;
    try {
        {
            // This connection lives in its own block, so it is closed before queueRequest opens
            // another.
            db::Database d = kovradb();
            // The code of the earliest earlier request for this patient and day, when
            // the insurer gave one: nothing is asked again.
            const std::optional<core::Row> earlier =
                firstRow(d, QStringLiteral("SELECT ID FROM IO_Autorizacija WHERE PacijentOIB = ? AND DatumTroska = ? "
                                           "ORDER BY ID"),
                         {Text1[10]->text(), db::Value(day)});
            // Only the earliest earlier request is checked. When it has no answer, or its answer
            // has no code, a new request is sent.
            if (earlier) {
                const std::optional<core::Row> answer = firstRow(
                    d, QStringLiteral("SELECT * FROM IO_O_Autorizacija WHERE ID_Poruke = ? ORDER BY ID"),
                    {(*earlier)[0]});
                if (answer && !(*answer)["AutorizacijskiKod"].isNull()) {
                    Text1[9]->setText((*answer)["AutorizacijskiKod"].toString());
                    return;
                }
            }
        }
        // The values go by column position: the entry's insurer code, OIB and card, then the visit
        // date, 10, 1 and the practice data's slot 13.
        sent = queueRequest(QStringLiteral("IO_Autorizacija"), authorizationType,
                            {{1, Text1[4]->text()},
                             {2, Text1[10]->text()},
                             {3, Text1[5]->text()},
                             {4, db::Value(day)},
                             {5, 10},
                             {6, 1},
                             {7, core::state().practiceData.text(13)}});
    } catch (const db::Error& e) {
        ui::msg(e.message(), {}, ui::Icon::Warning);
        return;
    }
    authorization_ = newRequest(sent.requestId);
    Label4->setText(QString::number(sent.requestId));
    Command4->setEnabled(false);
    Timer1->setEnabled(false);
    // Polling switches from the policy to the authorization.
    Timer2->setEnabled(true);
    core::announceQueued(sent);
}

void sudjelpac::provjerautoriz()
{
    // Each poll ends in the same ways as the policy's: no request or one already done, a missing
    // queue row, an Exception, or an answer.
    const Request r = authorization_;
    if (r.id == 0 || r.done) {
        Timer2->setEnabled(false);
        return;
    }
    try {
        db::Database d = kovradb();
        const std::optional<core::Row> queued = queueRowOf(d, r.id, {authorizationType});
        if (!queued) {
            Timer2->setEnabled(false);
            authorization_.done = true;
            return;
        }
        if (!(*queued)["Exception"].isNull()) {
            Label3->setText((*queued)["Exception"].toString());
            Timer2->setEnabled(false);
            authorization_.done = true;
            return;
        }
        const std::optional<core::Row> answer =
            firstRow(d, QStringLiteral("SELECT * FROM IO_O_Autorizacija WHERE ID_Poruke = ? ORDER BY ID"), {r.id});
        if (!answer) return;  // not yet
        Timer2->setEnabled(false);
        authorization_.done = true;
        const db::Value code = (*answer)["AutorizacijskiKod"];
        // A negative answer, or a null or blank code, is reported as not authorized.
        if (!(*answer)[2].toBool() || code.isNull() || code.toString().trimmed().isEmpty()) {
            Label3->setText(QStringLiteral("Nije autorizirano!"));
            return;
        }
        // The check and the code go into the entry only when it still shows the request's patient.
        // Nothing is written to the register or to the visit.
        if (entryIsFor(r)) {
            Check1->setChecked(true);
            Text1[9]->setText(code.toString());
        }
    } catch (const db::Error& e) {
        Timer2->setEnabled(false);
        ui::msg(e.message(), {}, ui::Icon::Warning);
    }
}

// ---- the cancellation ----

void sudjelpac::stornaut()
{
    // The cancellation works on the grid's current row, not on the entry. Without an open grid and
    // a row, nothing happens.
    if (!Data1->isOpen() || !Data1->hasRow()) return;
    auto value = [this](const char* field) { return Data1->value(QLatin1String(field)); };
    auto shown = [this](const char* field) {
        const int i = Data1->fieldIndex(QLatin1String(field));
        return ui::displayText(Data1->value(i), Data1->fieldType(i));
    };
    // Only rows whose DopOs holds exactly 10 can be cancelled, and never those of the national
    // insurer.
    if (value("DopOs").isNull() || value("DopOs").toDouble() != 10.0) {
        ui::msg(QStringLiteral("U ovoj posjeti nije niti upisano dopunsko!"));
        return;
    }
    if (value("SifraDZO").toString() == nationalSupplementaryCode) {
        ui::msg(QStringLiteral("Ne možete stornirati sudjelovanje s HZZO dopunskim osiguranjem!"));
        return;
    }
    if (!ui::confirm(QStringLiteral("Želite li stornirati autorizaciju za pacijenta ") + shown("Ime") + u' ' +
                         shown("Prezime") + QStringLiteral(" od ") + shown("Datum") + u'?',
                     QStringLiteral("Potvrda brisanj autorizacije")))
        return;
    core::QueuedMessage sent;
    try {
        // Every value comes from the grid row: its insurer, OIB, card, date and the authorization
        // code stored on it, with 10 and 1 at positions 5 and 6.
        sent = queueRequest(QStringLiteral("IO_Storno"), cancellationType,
                            {{1, value("SifraDZO")},
                             {2, value("OIB")},
                             {3, value("BrojIskDopOs")},
                             {4, value("Datum")},
                             {5, 10},
                             {6, 1},
                             {7, value("Autorizacija")}});
    } catch (const db::Error& e) {
        ui::msg(e.message(), {}, ui::Icon::Warning);
        return;
    }
    // The patient is taken from the row's IDPac and no visit is kept, since the answer only sets
    // the status text.
    cancellation_ = {sent.requestId, value("IDPac").toString(), 0, false};
    Label4->setText(QString::number(sent.requestId));
    // Only the cancellation's timer is started; the other two polls are left as they are.
    Timer3->setEnabled(true);
    core::announceQueued(sent);
}

void sudjelpac::provjerastorno()
{
    const Request r = cancellation_;
    if (r.id == 0 || r.done) {
        Timer3->setEnabled(false);
        return;
    }
    try {
        db::Database d = kovradb();
        const std::optional<core::Row> queued = queueRowOf(d, r.id, {cancellationType});
        if (!queued) {
            Timer3->setEnabled(false);
            cancellation_.done = true;
            return;
        }
        if (!(*queued)["Exception"].isNull()) {
            Label3->setText((*queued)["Exception"].toString());
            Timer3->setEnabled(false);
            cancellation_.done = true;
            return;
        }
        const std::optional<core::Row> answer =
            firstRow(d, QStringLiteral("SELECT * FROM IO_O_Storno WHERE ID_Poruke = ? ORDER BY ID"), {r.id});
        if (!answer) return;  // not yet
        Timer3->setEnabled(false);
        cancellation_.done = true;
        // The answer's third column tells whether the cancellation succeeded.
        Label3->setText((*answer)[2].toBool() ? QStringLiteral("Uspješno stornirano!")
                                              : QStringLiteral("Nije uspješno stornirano!"));
    } catch (const db::Error& e) {
        Timer3->setEnabled(false);
        ui::msg(e.message(), {}, ui::Icon::Warning);
    }
}

}  // namespace insurance
