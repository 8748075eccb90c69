#pragma once
// The companion stand-in. It plays the companion's side of kovradb.mdb and of the
// message channel:
// - it takes the queue rows of PorukeZaSlanje that are neither sent nor failed and
//   answers each as the first matching rule of its script says: RequestId,
//   StatusPoruke or Exception of the queue row, answer rows, and a reply text sent
//   to the program's receiver;
// - it listens on the companion's channel, logs each message and, before it gives
//   the sender its result, takes the queue (so replies arrive while the sender still
//   waits in its send);
// - it rewrites the heartbeat file KovragentAktivan while it runs;
// - it ends when the exit flag izlaz of kovradb.mdb's Prilagodba is -1.
//
// Script (JSON):
// { "rules": [ { "type": "CWS_Echo",           // TipPoruke, "*" for any, "Ab*" for those beginning with "Ab"
//                "once": true,                 // used for one row only
//                "requestId": "R-{ID}",        // written unless "exception" is given
//                "exception": "text",          // the request failed
//                "download": "/path/x.zip",    // copied into ./KovraPreuzeto; {download} names the copy
//                "status": 12,                 // StatusPoruke (12 by default with an exception)
//                "answers": [ { "table": "CWS_O_Echo",
//                               "values": { "IdZahtjeva": "{IdentifikatorPoruke}" } } ],
//                "reply": "{ID}|{IdentifikatorPoruke}|CWS_Echo",
//                "dispense": { "info": "Ljekarna", "note": "", "use": "3x1" } } ] }
// "dispense" (an e-prescription that the rule accepts): a pharmacy dispenses it at
// once: one OReceptHRV row for the request's IdentifikatorRecepta and one
// OReceptHRVLijekovi row per drug line of the request (code and quantity).
// In texts: {ID}, {TipPoruke}, {IdentifikatorPoruke}, {RequestId} of the queue row,
// {request:N} column N of the request row, {answer:N} the row id of the rule's Nth
// answer row written before (1 the first), {download}, {today} and {now}. A text that is only a
// placeholder keeps the placeholder's value; numbers, true/false and null in the
// script are written as they are. Rows that no rule matches stay untouched.
//
// accept-all.json beside this file sends every message and announces it back, for
// trying the program by hand:  kovrastandin --folder <program folder> --script accept-all.json
//
// Every step is written to standard output, one line each: "ready", "received
// <kind> <bytes> <hex> <text>", "taken <ID> <TipPoruke>", "replied <result> <text>",
// "no-receiver <text>", "error <text>".
#include "core/companion/channel.h"
#include "platform/db/database.h"

#include <QDateTime>
#include <QJsonArray>
#include <QJsonObject>
#include <QObject>
#include <QTimer>
#include <memory>

struct StandInOptions {
    QString listenChannel = QStringLiteral("KovraMainForm");
    QString replyChannel = QStringLiteral("KovraReceive");
    QString script;        // path of the script; empty: no rules
    int heartbeatMs = 5000;  // 0: no heartbeat file
    int pollMs = 1000;       // 0: the queue is taken only when a message arrives
};

class StandIn : public QObject {
    Q_OBJECT
public:
    explicit StandIn(StandInOptions options, QObject* parent = nullptr);
    bool start();
    // Takes the queue once.
    void takeQueue();
    void takeQueue(db::Database& kovra);

private:
    struct Rule {
        QJsonObject def;
        bool used = false;
    };
    qint32 onMessage(quint32 kind, const QByteArray& data);
    void loadScript();
    void beat();
    void poll();
    Rule* ruleFor(const QString& type);
    void answer(const QVariantMap& queueRow, Rule& rule);
    void dispense(db::Database& kovra, const db::Value& prescription, const QJsonObject& how);

    StandInOptions options_;
    std::unique_ptr<core::companion::MessageServer> server_;
    QTimer heartbeat_, poller_;
    std::vector<Rule> rules_;
    QDateTime scriptTime_;
    bool taking_ = false;
};

void say(const QString& line);
