/*
 * Implements the message queue in PorukeZaSlanje. A fixed table of type rules drives how
 * addQueueRow fills a new queue row and whether announceQueued notifies the companion.
 * readQueueRow and findAnswer classify a request's queue row and, once it has been sent, fetch its
 * answer rows through a key chosen per table. readRows and Row give access to any query result by
 * name or by position. Error codes become texts from Lista.mdb through a connection that stays
 * open.
 */
#include "core/companion/queue.h"

#include "core/companion/kovrareceive.h"
#include "core/companion/positional.h"
#include "core/counters/counters.h"
#include "core/state/sharedstate.h"
#include "platform/db/keptconnection.h"

#include <stdexcept>

namespace core {

namespace {

// Built once, on the first call. Every announced type also starts with StatusPoruke 30, and
// ZahtjevZaDozvolomZaRad is the only self-identified type.
const std::vector<MessageTypeInfo>& messageTypes()
{
    // type, request table, column 7, StatusPoruke at creation, announced, suffixed, self-identified
    static const std::vector<MessageTypeInfo> types{
        {"HZZOInfoOPacijentu", "HZZOInfoOPacijentu", 8, {}, false, false, false},
        {"ReceptHRV", "ReceptHRV", 7, {}, false, true, false},
        {"SKZZIBOLUputnica2", "SKZZIBOLUputnica2", {}, {}, false, true, false},
        {"StomIzvjesceOPosjetu", "StomEncounterReport", {}, {}, false, true, false},
        {"Storno_NMW", "Storno", {}, {}, false, false, false},
        {"KomunikacijskaPoruka", "KomunikacijskaPoruka", {}, {}, false, false, false},
        {"ZahtjevZaDozvolomZaRad", "ZahtjevZaDozvolomZaRad", 10, {}, false, false, true},
        {"InfoOPacijentu", "InfoOPacijentu", 8, {}, false, false, false},
        {"UpitOStatusuPolice", "UpitOStatusuPolice", 8, {}, false, false, false},
        {"HZZOInfoGlavarina", "HZZOInfoGlavarina", 8, 30, true, false, false},
        {"IO_DohvatiOthers", "IO_DohvatiOthers", {}, 30, true, false, false},
        {"IO_DohvatiOthersNaDan", "IO_DohvatiOthers", {}, 30, true, false, false},
        {"IO_Autorizacija", "IO_Autorizacija", {}, 30, true, false, false},
        {"IO_Storno", "IO_Storno", {}, 30, true, false, false},
        {"CWS_Upload", "CWS_Upload", {}, 30, true, false, false},
        {"CWS_ListaPacijenataLastZip", "CWS_ListaPacijenataLastZip", {}, 30, true, false, false},
        {"CWS_Echo", "CWS_Echo", {}, 30, true, false, false},
        {"CWS_ListaRezultataObradeList", "CWS_ListaRezultataObradeList", {}, 30, true, false, false},
        {"CWS_RezultatObrade", "CWS_RezultatObrade", {}, 30, true, false, false},
    };
    return types;
}

// Only the name matching in messageTypeInfo uses this fixed suffix; queuedTypeName appends the
// suffix held in the shared state instead.
const QString networkSuffix = QStringLiteral("_NMW");

// Key column of each answer table: by the queue row's RequestId, or by the
// system's own request id.
enum class KeyKind { RequestId, OwnRequestId, CancelledRequestId };
struct AnswerKey {
    const char* table;
    const char* column;
    KeyKind kind;
};
constexpr AnswerKey answerKeys[] = {
    {"StatusPoruka", "RequestId", KeyKind::RequestId},
    {"PrimljenePoruke", "RequestId", KeyKind::RequestId},
    {"HZZO_O_InfoGlavarina", "RequestId", KeyKind::RequestId},
    {"IO_O_DohvatiOthers", "ID_Poruke", KeyKind::OwnRequestId},
    {"IO_O_Autorizacija", "ID_Poruke", KeyKind::OwnRequestId},
    {"IO_O_Storno", "ID_Poruke", KeyKind::OwnRequestId},
    {"CWS_O_Upload", "IdZahtjeva", KeyKind::OwnRequestId},
    {"CWS_O_ListaPacijenataLastZip", "IdZahtjeva", KeyKind::OwnRequestId},
    {"CWS_O_Echo", "IdZahtjeva", KeyKind::OwnRequestId},
    {"CWS_O_RezultatObrade", "IdZahtjeva", KeyKind::OwnRequestId},
    {"OStorno", "IdentifikatorPoruke", KeyKind::CancelledRequestId},
};

}  // namespace

const MessageTypeInfo* messageTypeInfo(const QString& type)
{
    // Example: "ReceptHRV_NMW" finds the ReceptHRV rule because that type is suffixed.
    // "Storno_NMW" is found only by its exact listed name, and "Storno" finds nothing.
    for (const MessageTypeInfo& t : messageTypes())
        if (t.type == type || (t.suffixed && type == t.type + networkSuffix))
            return &t;
    return nullptr;
}

QString queuedTypeName(const QString& baseType)
{
    const MessageTypeInfo* t = messageTypeInfo(baseType);
    // An unknown type is returned unchanged.
    return t && t->suffixed ? baseType + state().messageTypeSuffix : baseType;
}

QueuedMessage addQueueRow(db::Database& kovradb, const QString& type, qint64 requestId)
{
    // nextCounterValue advances the global counter, and the new value is read from the shared
    // state right after it, so the two steps must stay together.
    nextCounterValue(GlobalOnly);
    return addQueueRow(kovradb, type, requestId, state().lastCounterValue);
}

QueuedMessage addQueueRow(db::Database& kovradb, const QString& type, qint64 requestId, qint64 queueId)
{
    QueuedMessage m;
    m.queueId = queueId;
    m.type = type;
    const MessageTypeInfo* info = messageTypeInfo(type);
    // For a self-identified type the given requestId is ignored and the queue ID is written in its
    // place, so callers must take the id from the returned message.
    m.requestId = info && info->selfIdentified ? m.queueId : requestId;

    PositionalValues values{{0, m.queueId}, {1, type}, {2, m.requestId}, {3, 1}};
    // Example: HZZOInfoOPacijentu adds 8 in column 7 and no StatusPoruke, while IO_Storno adds
    // StatusPoruke 30 and nothing in column 7.
    if (info && info->startValue)
        values.push_back({7, *info->startValue});
    NamedValues named;
    if (info && info->statusAtCreation)
        named.push_back({QStringLiteral("StatusPoruke"), *info->statusAtCreation});
    // If the table lacks a needed column, db::Error is thrown before anything is inserted.
    insertByPosition(kovradb, QStringLiteral("PorukeZaSlanje"), values, named);
    return m;
}

QString announcementText(const QueuedMessage& m)
{
    const QString type = m.type == QLatin1String("IO_DohvatiOthersNaDan") ? QStringLiteral("IO_DohvatiOthers") : m.type;
    return QString::number(m.queueId) + QLatin1Char('|') + type + QLatin1Char('|') + QString::number(m.requestId) +
           QStringLiteral("|1");
}

void announceQueued(const QueuedMessage& m)
{
    const MessageTypeInfo* info = messageTypeInfo(m.type);
    // A type that is not in the rules is never announced.
    if (info && info->announced)
        posaljikovra(announcementText(m));
}

std::vector<Row> readRows(db::Database& d, const QString& sql, const db::Params& params)
{
    db::Statement st = d.prepare(sql);
    st.bindAll(params);
    std::vector<Row> rows;
    // The column names are collected for each row, so each Row stands on its own once it is moved
    // out.
    while (st.step()) {
        Row r;
        for (int i = 0; i < st.columnCount(); ++i)
            r.names << st.columnName(i);
        r.values = st.row();
        rows.push_back(std::move(r));
    }
    return rows;
}

db::Value Row::operator[](int position) const
{
    // A position out of range gives a null value instead of throwing.
    return position >= 0 && position < int(values.size()) ? values[size_t(position)] : db::Value();
}

db::Value Row::operator[](const QString& name) const
{
    // The first column whose name matches, without regard to case, is used.
    for (int i = 0; i < names.size(); ++i)
        if (names[i].compare(name, Qt::CaseInsensitive) == 0)
            return values[size_t(i)];
    return {};
}

QueueStatus readQueueRow(db::Database& kovradb, qint64 requestId, const QString& type)
{
    QString sql = QStringLiteral("SELECT * FROM PorukeZaSlanje WHERE IdentifikatorPoruke = ?");
    db::Params params{requestId};
    if (!type.isEmpty()) {
        sql += QStringLiteral(" AND TipPoruke = ?");
        params.push_back(type);
    }
    // When several queue rows share the request id (and the type), the lowest ID is used.
    sql += QStringLiteral(" ORDER BY ID LIMIT 1");
    std::vector<Row> rows = readRows(kovradb, sql, params);

    QueueStatus s;
    if (rows.empty())
        return s;
    s.row = std::move(rows.front());
    s.exception = s.row[QStringLiteral("Exception")].toString();
    s.requestId = s.row[QStringLiteral("RequestId")].toString();
    // The order of the tests matters: a filled Exception means Failed even when RequestId is also
    // filled.
    if (!s.exception.isEmpty())
        s.state = QueueState::Failed;
    else if (s.requestId.isEmpty())
        s.state = QueueState::Pending;
    else
        s.state = QueueState::Sent;
    return s;
}

Answer findAnswer(db::Database& kovradb, const QString& answerTable, qint64 requestId, const QString& type)
{
    const AnswerKey* key = nullptr;
    // Table names are compared without regard to case.
    for (const AnswerKey& k : answerKeys)
        if (answerTable.compare(QLatin1String(k.table), Qt::CaseInsensitive) == 0)
            key = &k;
    if (!key)
        throw std::invalid_argument("findAnswer: no key for answer table " + answerTable.toStdString());

    const QueueStatus q = readQueueRow(kovradb, requestId, type);
    Answer a;
    a.state = q.state;
    a.exception = q.exception;
    a.requestId = q.requestId;
    // Missing, Failed and Pending return with no rows, so answered() is false for them.
    if (q.state != QueueState::Sent)
        return a;

    db::Value keyValue;
    switch (key->kind) {
    case KeyKind::RequestId:
        keyValue = q.requestId;
        break;
    case KeyKind::OwnRequestId:
        keyValue = requestId;
        break;
    case KeyKind::CancelledRequestId:
        // Here requestId is the Id of the Storno row, whose IdentifikatorPoruke is the key in
        // OStorno. When that value is null or empty, the answer counts as not arrived.
        keyValue = kovradb.scalar(QStringLiteral("SELECT IdentifikatorPoruke FROM Storno WHERE Id = ?"), {requestId});
        if (keyValue.isNull() || keyValue.toString().isEmpty())
            return a;
        break;
    }
    // The table and column names come only from answerKeys and are quoted; the key value is bound
    // as a parameter.
    a.rows = readRows(kovradb,
                      QStringLiteral("SELECT * FROM %1 WHERE %2 = ? ORDER BY rowid")
                          .arg(db::quoteName(QLatin1String(key->table)), db::quoteName(QLatin1String(key->column))),
                      {keyValue});
    return a;
}

Acknowledgement readAcknowledgement(const Row& answer)
{
    Acknowledgement a;
    a.code = answer[QStringLiteral("AckTypeCode")].toString();
    // Only the exact, case-sensitive text "Accepted" counts as accepted.
    a.accepted = a.code == QLatin1String("Accepted");
    a.notFound = answer[QStringLiteral("QueryResponseTypeCode")].toString() == QLatin1String("NF");
    if (!a.accepted)
        a.errorText = errorText(a.code);
    return a;
}

std::optional<QString> knownErrorText(const QString& code)
{
    // Asked for every refused message of a list polled every few seconds: the list
    // of error texts stays open between looks.
    auto& lista = db::KeptConnection::of(QStringLiteral("Lista.mdb"), db::Database::Mode::ReadOnly);
    const auto rows = lista.rows(QStringLiteral("SELECT * FROM OpisGreske WHERE ErrorCode = ? ORDER BY rowid LIMIT 1"),
                                 {code});
    // A row with fewer than two columns counts as unknown, because the text is read from column 1.
    if (rows.empty() || rows.front().size() < 2)
        return std::nullopt;
    return rows.front()[1].toString();
}

QString errorText(const QString& code) { return knownErrorText(code).value_or(unknownErrorText); }

}  // namespace core
