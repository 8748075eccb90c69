/*
 * Answers the PorukeZaSlanje queue of the companion database according to a JSON script. Work
 * starts from two triggers, the poll timer and each incoming channel message, and both lead to
 * takeQueue. takeQueue reloads the script if its file changed, then for each pending row picks the
 * first matching rule. It applies that rule in one transaction, using a Context to fill the
 * placeholders, and only after commit sends the reply text. Every step is reported through say.
 */
#include "standin.h"

#include "core/companion/positional.h"
#include "core/companion/queue.h"
#include "platform/db/database.h"
#include "platform/format.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QJsonDocument>
#include <QRegularExpression>
#include <cstdio>
#include <optional>

using core::readRows;
using core::Row;

// Flushes after each line so a process reading the output through a pipe sees every line as soon
// as it is written.
void say(const QString& line)
{
    std::fputs((line + QLatin1Char('\n')).toUtf8().constData(), stdout);
    std::fflush(stdout);
}

namespace {

// What the placeholders of one rule stand for.
class Context {
public:
    // Keeps its own copy of the queue row; the database is only referenced and must outlive the
    // Context.
    Context(db::Database& d, const Row& queueRow) : db_(d), queue_(queueRow) {}
    // Set by takeQueue once the request id has been expanded and written, so later fields can use
    // {RequestId}.
    db::Value requestId;
    db::Value download;
    std::vector<qint64> answers;  // row ids of the answer rows written so far

    // Fixed names are checked before queue columns. "request:3" gives column index 3 of the
    // request row, and "answer:2" the row id answers[1]. A missing, zero or too large answer
    // number gives a null value.
    db::Value value(const QString& name)
    {
        if (name == QLatin1String("RequestId"))
            return requestId;
        if (name == QLatin1String("download"))
            return download;
        if (name == QLatin1String("today"))
            return fmt::isoDate(QDate::currentDate());
        if (name == QLatin1String("now"))
            return fmt::isoDateTime(QDateTime::currentDateTime());
        if (name.startsWith(QLatin1String("request:")))
            return requestRow()[name.mid(8).toInt()];
        if (name.startsWith(QLatin1String("answer:"))) {
            const int n = name.mid(7).toInt();
            return n >= 1 && n <= int(answers.size()) ? db::Value(answers[size_t(n - 1)]) : db::Value();
        }
        return queue_[name];
    }

    // A string that is a single placeholder keeps the placeholder's type: "{ID}" with ID 17 gives
    // the integer 17, while "R-{ID}" gives the text "R-17". A JSON number 12.0 becomes the integer
    // 12, and 2.5 stays a double. Placeholders cannot contain braces, and text outside them is
    // copied unchanged.
    db::Value expand(const QJsonValue& v)
    {
        static const QRegularExpression whole(QStringLiteral("^\\{([^{}]+)\\}$"));
        static const QRegularExpression any(QStringLiteral("\\{([^{}]+)\\}"));
        switch (v.type()) {
        case QJsonValue::Null:
        case QJsonValue::Undefined:
            return {};
        case QJsonValue::Bool:
            return v.toBool();
        case QJsonValue::Double: {
            const double d = v.toDouble();
            return d == double(qint64(d)) ? db::Value(qint64(d)) : db::Value(d);
        }
        case QJsonValue::String: {
            const QString s = v.toString();
            if (auto m = whole.match(s); m.hasMatch())
                return value(m.captured(1));
            QString out;
            qsizetype from = 0;
            for (auto it = any.globalMatch(s); it.hasNext();) {
                const auto m = it.next();
                out += s.mid(from, m.capturedStart() - from) + value(m.captured(1)).toString();
                from = m.capturedEnd();
            }
            return out + s.mid(from);
        }
        default:
            return QString::fromUtf8(QJsonDocument(v.toObject()).toJson(QJsonDocument::Compact));
        }
    }

private:
    // Loaded at most once per Context. The request table comes from the message type, and its row
    // is found by matching the table's first column against IdentifikatorPoruke. The result is an
    // empty Row when the type is unknown, the table is missing or no row matches.
    Row requestRow()
    {
        if (!request_) {
            request_ = Row{};
            const auto* info = core::messageTypeInfo(queue_[QStringLiteral("TipPoruke")].toString());
            if (info && db_.hasTable(info->requestTable)) {
                const QString key = core::columnAt(db_, info->requestTable, 0);
                auto rows = readRows(db_, QStringLiteral("SELECT * FROM %1 WHERE %2 = ?")
                                         .arg(db::quoteName(info->requestTable), db::quoteName(key)),
                                     {queue_[QStringLiteral("IdentifikatorPoruke")]});
                if (!rows.empty())
                    request_ = std::move(rows.front());
            }
        }
        return *request_;
    }

    db::Database& db_;
    Row queue_;
    std::optional<Row> request_;
};

}  // namespace

// Only wires the timers; nothing runs until start().
StandIn::StandIn(StandInOptions options, QObject* parent) : QObject(parent), options_(std::move(options))
{
    connect(&heartbeat_, &QTimer::timeout, this, &StandIn::beat);
    connect(&poller_, &QTimer::timeout, this, &StandIn::poll);
}

// The script is loaded before listening so the first message already finds rules. beat() runs at
// once so the heartbeat file exists before the first interval ends. "ready" is printed only after
// listening succeeded.
bool StandIn::start()
{
    loadScript();
    server_ = std::make_unique<core::companion::MessageServer>(
        [this](quint32 kind, const QByteArray& data) { return onMessage(kind, data); });
    if (!server_->listen(options_.listenChannel)) {
        say(QStringLiteral("error cannot listen on ") + options_.listenChannel);
        return false;
    }
    if (options_.heartbeatMs > 0) {
        beat();
        heartbeat_.start(options_.heartbeatMs);
    }
    if (options_.pollMs > 0)
        poller_.start(options_.pollMs);
    say(QStringLiteral("ready"));
    return true;
}

// Reloads only when the file's modification time changed. The time is recorded before reading, so
// a file that cannot be read or parsed is not retried until it changes again, and the previous
// rules stay in force. A successful reload resets every rule's used flag.
void StandIn::loadScript()
{
    if (options_.script.isEmpty())
        return;
    const QFileInfo fi(options_.script);
    if (fi.lastModified() == scriptTime_)
        return;
    scriptTime_ = fi.lastModified();
    QFile f(options_.script);
    if (!f.open(QIODevice::ReadOnly)) {
        say(QStringLiteral("error cannot read the script ") + options_.script);
        return;
    }
    QJsonParseError err;
    const QJsonDocument doc = QJsonDocument::fromJson(f.readAll(), &err);
    if (err.error != QJsonParseError::NoError) {
        say(QStringLiteral("error script: ") + err.errorString());
        return;
    }
    rules_.clear();
    for (const QJsonValue& r : doc.object().value(QStringLiteral("rules")).toArray())
        rules_.push_back({r.toObject(), false});
}

void StandIn::beat()
{
    // A relative name, so the file lands in the current (program) folder.
    QFile f(QStringLiteral("KovragentAktivan"));
    if (f.open(QIODevice::WriteOnly | QIODevice::Truncate))
        f.write(QDateTime::currentDateTime().toString(Qt::ISODate).toLatin1());
}

// Opens the database afresh on each tick and checks the exit flag before taking the queue.
// Exceptions are reported rather than thrown, so a failing tick does not stop the timer.
void StandIn::poll()
{
    try {
        db::Database kovra(core::kovraDatabaseName);
        if (kovra.hasTable(QStringLiteral("Prilagodba")) &&
            kovra.scalar(QStringLiteral("SELECT izlaz FROM Prilagodba LIMIT 1")).toInt() == -1) {
            say(QStringLiteral("exit"));
            QCoreApplication::quit();
            return;
        }
        takeQueue(kovra);
    } catch (const std::exception& e) {
        say(QStringLiteral("error ") + QString::fromUtf8(e.what()));
    }
}

// The returned value goes back to the sender: 0 when incomingText refuses the data, 1 after the
// queue has been taken. The queue is taken before returning, so replies are sent while the sender
// still waits.
qint32 StandIn::onMessage(quint32 kind, const QByteArray& data)
{
    const std::optional<QString> text = core::companion::incomingText(data);
    say(QStringLiteral("received %1 %2 %3 %4")
            .arg(kind)
            .arg(data.size())
            .arg(QString::fromLatin1(data.toHex()), text.value_or(QStringLiteral("<refused>"))));
    if (!text)
        return 0;
    takeQueue();
    return 1;
}

// The first match in script order wins, and a "once" rule is skipped after its first row. "Ab*"
// matches "AbC" because chopped(1) leaves "Ab"; "*" matches every type.
StandIn::Rule* StandIn::ruleFor(const QString& type)
{
    for (Rule& r : rules_) {
        const QString t = r.def.value(QStringLiteral("type")).toString();
        if (r.used && r.def.value(QStringLiteral("once")).toBool())
            continue;
        if (t == type || t == QLatin1String("*") || (t.endsWith(u'*') && type.startsWith(t.chopped(1))))
            return &r;
    }
    return nullptr;
}

void StandIn::takeQueue()
{
    try {
        db::Database kovra(core::kovraDatabaseName);
        takeQueue(kovra);
    } catch (const std::exception& e) {
        say(QStringLiteral("error ") + QString::fromUtf8(e.what()));
    }
}

void StandIn::takeQueue(db::Database& kovra)
{
    // A call that arrives while a take is under way returns at once. The catch below ensures
    // taking_ is cleared even after an exception.
    if (taking_)
        return;
    taking_ = true;
    loadScript();
    try {
        // Pending means no RequestId and no Exception yet; rows are answered in ID order.
        const auto rows = readRows(kovra, QStringLiteral("SELECT * FROM PorukeZaSlanje WHERE RequestId IS NULL AND "
                                                         "(Exception IS NULL OR Exception = '') ORDER BY ID"));
        for (const Row& row : rows) {
            Rule* rule = ruleFor(row[QStringLiteral("TipPoruke")].toString());
            if (!rule)
                continue;
            // Marked before anything is written, so a "once" rule is spent even if this row fails.
            rule->used = true;
            Context c(kovra, row);
            QString reply;
            {
                db::Transaction tx(kovra);
                const QJsonObject& def = rule->def;
                const db::Value id = row[QStringLiteral("ID")];
                // A rule with "exception" marks the row failed, with StatusPoruke 12 unless
                // "status" says otherwise. Otherwise the row gets a RequestId that defaults to
                // "{ID}", so ID 17 gives the text "17".
                if (def.contains(QStringLiteral("exception"))) {
                    const db::Value status = def.contains(QStringLiteral("status"))
                                                 ? c.expand(def.value(QStringLiteral("status")))
                                                 : db::Value(12);
                    kovra.exec(QStringLiteral("UPDATE PorukeZaSlanje SET Exception = ?, StatusPoruke = ? WHERE ID = ?"),
                               {c.expand(def.value(QStringLiteral("exception"))), status, id});
                } else {
                    c.requestId = c.expand(def.contains(QStringLiteral("requestId"))
                                               ? def.value(QStringLiteral("requestId"))
                                               : QJsonValue(QStringLiteral("{ID}")))
                                      .toString();
                    kovra.exec(QStringLiteral("UPDATE PorukeZaSlanje SET RequestId = ? WHERE ID = ?"), {c.requestId, id});
                    if (def.contains(QStringLiteral("status")))
                        kovra.exec(QStringLiteral("UPDATE PorukeZaSlanje SET StatusPoruke = ? WHERE ID = ?"),
                                   {c.expand(def.value(QStringLiteral("status"))), id});
                }
                // The existing copy is removed first because QFile::copy does not overwrite.
                // {download} names the copy even when copying failed.
                if (def.contains(QStringLiteral("download"))) {
                    // A "downloaded" file: a copy in the stand-in's own folder.
                    const QString from = c.expand(def.value(QStringLiteral("download"))).toString();
                    const QString folder = QDir::current().absoluteFilePath(QStringLiteral("KovraPreuzeto"));
                    QDir().mkpath(folder);
                    const QString to = QDir(folder).filePath(QFileInfo(from).fileName());
                    QFile::remove(to);
                    if (!QFile::copy(from, to)) say(QStringLiteral("error cannot copy ") + from);
                    c.download = to;
                }
                // Each answer row is inserted by column name. Its row id is kept so later answers
                // of the same rule can refer to it as {answer:N}.
                for (const QJsonValue& a : def.value(QStringLiteral("answers")).toArray()) {
                    const QJsonObject answer = a.toObject();
                    core::NamedValues values;
                    const QJsonObject fields = answer.value(QStringLiteral("values")).toObject();
                    for (auto it = fields.begin(); it != fields.end(); ++it)
                        values.push_back({it.key(), c.expand(it.value())});
                    core::insertByPosition(kovra, answer.value(QStringLiteral("table")).toString(), {}, values);
                    c.answers.push_back(kovra.lastInsertRowId());
                }
                // Only an accepted request is dispensed; IdentifikatorPoruke serves as the
                // prescription row's Id.
                if (def.contains(QStringLiteral("dispense")) && !def.contains(QStringLiteral("exception")))
                    dispense(kovra, row[QStringLiteral("IdentifikatorPoruke")],
                             def.value(QStringLiteral("dispense")).toObject());
                tx.commit();
                // The reply is expanded after commit and sent outside the transaction block.
                if (def.contains(QStringLiteral("reply")))
                    reply = c.expand(def.value(QStringLiteral("reply"))).toString();
            }
            say(QStringLiteral("taken %1 %2").arg(row[QStringLiteral("ID")].toString(),
                                                  row[QStringLiteral("TipPoruke")].toString()));
            // No reply is sent for an empty text. A text that outgoingData refuses, or a send with
            // no result, is logged as "no-receiver".
            if (!reply.isEmpty()) {
                const auto data = core::companion::outgoingData(reply);
                const auto result = data ? core::companion::sendMessage(options_.replyChannel,
                                                                        core::companion::textDataKind, *data)
                                         : std::nullopt;
                say(result ? QStringLiteral("replied %1 %2").arg(*result).arg(reply)
                           : QStringLiteral("no-receiver ") + reply);
            }
        }
    } catch (const std::exception& e) {
        say(QStringLiteral("error ") + QString::fromUtf8(e.what()));
    }
    taking_ = false;
}

// Runs inside the caller's transaction. When the prescription row has no IdentifikatorRecepta,
// nothing is written. Otherwise one OReceptHRV row is written, and then each drug line of the
// request is copied in Id order. A "use" value replaces every line's Signatura; without it each
// line keeps its own. "info" defaults to "Izdano u cijelosti" for InformacijaOIzdavanjuLijeka.
void StandIn::dispense(db::Database& kovra, const db::Value& prescription, const QJsonObject& how)
{
    const db::Value identifier =
        kovra.scalar(QStringLiteral("SELECT IdentifikatorRecepta FROM ReceptHRV WHERE Id = ?"), {prescription});
    if (identifier.isNull()) {
        say(QStringLiteral("error no e-prescription ") + prescription.toString());
        return;
    }
    kovra.exec(QStringLiteral("INSERT INTO OReceptHRV (IdentifikatorRecepta, VrijemeIzdavanjaLijeka, "
                              "InformacijaOIzdavanjuLijeka, Napomena, NazivLjekarne) VALUES (?, ?, ?, ?, ?)"),
               {identifier, fmt::isoDateTime(QDateTime::currentDateTime()),
                how.value(QStringLiteral("info")).toString(QStringLiteral("Izdano u cijelosti")),
                how.value(QStringLiteral("note")).toString(), how.value(QStringLiteral("info")).toString()});
    const qint64 dispensing = kovra.lastInsertRowId();
    kovra.exec(QStringLiteral("INSERT INTO OReceptHRVLijekovi (IdOReceptHRV, VrstaProizvoda, SifraLijeka, Kolicina, "
                              "NacinUpotrebe) SELECT ?, VrstaProizvoda, SifraLijekaSupstance, Kolicina, "
                              "coalesce(?, Signatura) FROM ReceptHRVLijekovi WHERE IdReceptHRV = ? ORDER BY Id"),
               {dispensing,
                how.contains(QStringLiteral("use")) ? db::Value(how.value(QStringLiteral("use")).toString())
                                                    : db::Value(),
                prescription});
    say(QStringLiteral("dispensed %1").arg(identifier.toString()));
}
