#pragma once
// The queue of messages to the national network in kovradb.mdb, shared with the
// companion program.
//
// Queueing: the sender writes its request row (column 0 a new counter value) and
// every child row first; the queue row comes last, because the companion may take
// it the moment it is stored. Some types are then announced to the companion by a
// window message, after the database has been closed.
//
// Finding the answer: a queue row with Exception filled has failed; with RequestId
// empty it waits to be sent; otherwise the answer is the row of the type's answer
// table found by its key, and no row yet means the answer has not arrived.
#include "platform/db/database.h"

#include <QString>
#include <QStringList>
#include <optional>
#include <vector>

namespace core {

inline const QString kovraDatabaseName = QStringLiteral("kovradb.mdb");

// How one message type is queued.
struct MessageTypeInfo {
    QString type;                     // TipPoruke without the network suffix
    QString requestTable;             // where the sender writes the request
    std::optional<int> startValue;    // column 7 of the queue row
    std::optional<int> statusAtCreation;  // StatusPoruke written with the queue row
    bool announced = false;           // a window message follows the queue row
    bool suffixed = false;            // messageTypeSuffix ("_NMW") is appended
    bool selfIdentified = false;      // IdentifikatorPoruke is the queue row's own ID
};

// The type's rules; a type with the network suffix is found under its base.
// Nothing for a type this program does not send.
const MessageTypeInfo* messageTypeInfo(const QString& type);
// The type as written into the queue: the base with state().messageTypeSuffix for
// the three types that take it.
QString queuedTypeName(const QString& baseType);

struct QueuedMessage {
    qint64 queueId = 0;    // ID of the queue row
    QString type;          // TipPoruke as written
    qint64 requestId = 0;  // IdentifikatorPoruke
};

// Adds the queue row of a request whose rows are stored: a new counter value, the
// type, the request id, 1 in column 3 and the start values of the type. type is
// written as given (use queuedTypeName for the suffixed types); an unknown type
// gets no start values.
QueuedMessage addQueueRow(db::Database& kovradb, const QString& type, qint64 requestId);
// The same with a queue ID the caller took from the counters beforehand (a writer
// of many messages reserves their numbers at once).
QueuedMessage addQueueRow(db::Database& kovradb, const QString& type, qint64 requestId, qint64 queueId);
// The window message of a queued request: queue ID, "|", type, "|", request id,
// "|1". The co-payment policy query always names "IO_DohvatiOthers".
QString announcementText(const QueuedMessage& m);
// Sends the window message when the type is announced; call it after the
// database has been closed.
void announceQueued(const QueuedMessage& m);

// A row as read, with its column names, by position and by name.
struct Row {
    QStringList names;
    std::vector<db::Value> values;
    db::Value operator[](int position) const;
    db::Value operator[](const QString& name) const;  // Null when there is no such column
};
// Every row of a query, each with its column names.
std::vector<Row> readRows(db::Database& d, const QString& sql, const db::Params& params = {});

enum class QueueState {
    Missing,  // no queue row for the request
    Failed,   // Exception filled
    Pending,  // not sent yet (RequestId empty)
    Sent,     // sent: look for the answer
};

struct QueueStatus {
    QueueState state = QueueState::Missing;
    Row row;
    QString exception;
    QString requestId;  // the network's identifier of the sent message
};

// Reads the queue row of a request: "IdentifikatorPoruke = request id", and of the
// given type when one is named (needed for the types whose request ids the database
// hands out, which other types' ids can equal).
QueueStatus readQueueRow(db::Database& kovradb, qint64 requestId, const QString& type = {});

struct Answer {
    QueueState state = QueueState::Missing;
    QString exception;  // when Failed
    QString requestId;
    std::vector<Row> rows;  // the answer rows found by the table's key; empty: not arrived
    bool answered() const { return state == QueueState::Sent && !rows.empty(); }
};

// The answer to a request in an answer table, by that table's key:
// - StatusPoruka, PrimljenePoruke, HZZO_O_InfoGlavarina: RequestId = the queue row's RequestId;
// - IO_O_DohvatiOthers, IO_O_Autorizacija, IO_O_Storno: ID_Poruke = the request id;
// - CWS_O_Upload, CWS_O_ListaPacijenataLastZip, CWS_O_Echo, CWS_O_RezultatObrade:
//   IdZahtjeva = the request id;
// - OStorno: IdentifikatorPoruke = the RequestId of the cancelled message, which the
//   cancellation request (Storno) names.
// Rows in the table's order. Throws std::invalid_argument for a table without a key.
Answer findAnswer(db::Database& kovradb, const QString& answerTable, qint64 requestId, const QString& type = {});

// An acknowledgement (StatusPoruka, PrimljenePoruke): "Accepted" or an error code,
// and "NF" in QueryResponseTypeCode for not found.
struct Acknowledgement {
    bool accepted = false;
    bool notFound = false;
    QString code;       // AckTypeCode
    QString errorText;  // the code's text when not accepted
};
Acknowledgement readAcknowledgement(const Row& answer);

// The text of a network error code: column 1 of its OpisGreske row in Lista.mdb,
// "Nepoznata greška" when no row has it. The one place where error texts are read.
QString errorText(const QString& code);
// The same text, nothing when no row has the code (for lists that then show the code).
std::optional<QString> knownErrorText(const QString& code);
inline const QString unknownErrorText = QStringLiteral("Nepoznata greška");

}  // namespace core
