/*
 * Builds e-referral histories directly in kovradb.mdb for tests of the windows that show the
 * answers. The constructor pins the clock, puts the patient identifier into the shared state and
 * reduces the error-text list to one known code; the destructor releases the clock. Each small
 * helper inserts one kind of row: the request with its procedures, its queue entry, an
 * acknowledgement, a cancellation request or its confirmation. A test therefore composes a
 * referral's state by calling them in turn. Empty texts are stored as NULL throughout, and
 * paragraphs reads back what a rich-text box shows with each paragraph's colour.
 */
#pragma once
// E-referrals and their answers written straight into kovradb.mdb, as the send and
// the companion leave them, for the windows that show the answers.
#include "platform/clock.h"
#include "platform/ui/richtext.h"
#include "referrals/referralanswers.h"
#include "skzuputnfixture.h"

#include <QTextBlock>
#include <QTextDocument>
#include <array>

namespace referralstest {

inline const QString patientMbo = "123456782";
inline const QDateTime answersNow(QDate(2024, 3, 15), QTime(11, 0));

class Answers : public SkzUputn {
public:
    using Procedure = std::array<QString, 3>;  // blue book, DTP, free text

    Answers()
    {
        pclock::set(answersNow);
        core::state().patientData[5] = patientMbo;
        // Error code E1 is left as the only entry, so its text is known whatever the list held
        // before.
        db::Database("Lista.mdb")
            .execScript("DELETE FROM OpisGreske; INSERT INTO OpisGreske VALUES ('E1', 'Neispravan MBO pacijenta');");
    }
    // Releases the pinned clock so later tests do not inherit it.
    ~Answers() override { pclock::reset(); }

    db::Database kovra() { return db::Database("kovradb.mdb"); }
    const testsupport::ProgramFolder& programFolder() const { return folder; }
    // A request row and its procedures; the identifier is "UP" and the id.
    void referral(qint64 id, const QDateTime& issued, const QString& activity = "1100000",
                  const std::vector<Procedure>& procedures = {}, const QString& who = patientMbo)
    {
        db::Database k = kovra();
        k.exec("INSERT INTO SKZZIBOLUputnica2 (Id, IdentifikatorUputnice, DatumIzdavanja, IdentifikacijskiBroj, "
               "MedicinskaDjelatnostUpucivanja) VALUES (?, ?, ?, ?, ?)",
               {id, "UP" + QString::number(id), db::Value(issued), who, activity});
        // Procedure keys start at id times 100, so referral 3 with two procedures gets 301 and
        // 302. Keys of different referrals stay apart while each has fewer than 100 procedures.
        qint64 key = id * 100;
        for (const Procedure& p : procedures)
            k.exec("INSERT INTO SKZZIBOLUputnica2Postupci VALUES (?, ?, ?, ?, ?)",
                   {++key, id, orNull(p[0]), orNull(p[1]), orNull(p[2])});
    }
    // The queue row: not sent (no request id), sent, or failed.
    void queued(qint64 id, const QString& requestId, const QString& exception = {})
    {
        // The queue row's ID is the referral id plus 50000, and its message identifier is the
        // referral id. An empty request id expresses "not sent" and an empty exception "not
        // failed"; both are stored as NULL.
        kovra().exec("INSERT INTO PorukeZaSlanje (ID, TipPoruke, IdentifikatorPoruke, Verzija, Exception, RequestId) "
                     "VALUES (?, 'SKZZIBOLUputnica2_NMW', ?, 1, ?, ?)",
                     {id + 50000, id, orNull(exception), orNull(requestId)});
    }
    void ack(const QString& requestId, const QString& code, const QString& reason = {})
    {
        kovra().exec("INSERT INTO StatusPoruka (RequestId, AckTypeCode, ReasonText) VALUES (?, ?, ?)",
                     {requestId, code, orNull(reason)});
    }
    void cancelRequested(const QString& requestId)
    {
        // The static counter is shared by every Answers object in the process, so Storno ids keep
        // rising from 90001 across tests instead of restarting.
        static qint64 key = 90000;
        kovra().exec("INSERT INTO Storno (Id, IdentifikatorStorna, IdentifikatorPoruke, TipStorniranePoruke) "
                     "VALUES (?, 'S', ?, 'SKZZIBOLUputnica2')",
                     {++key, requestId});
    }
    void cancelConfirmed(const QString& requestId)
    {
        kovra().exec("INSERT INTO OStorno (IdentifikatorPoruke, AckTypeCode) VALUES (?, 'Accepted')", {requestId});
    }
    qint64 count(const QString& file, const QString& table)
    {
        return db::Database(file).scalar("SELECT count(*) FROM " + table).toInt();
    }
    static db::Value orNull(const QString& s) { return s.isEmpty() ? db::Value() : db::Value(s); }

    // Each paragraph of a rich-text box with the colour of its text.
    static std::vector<std::pair<QString, QColor>> paragraphs(ui::RichTextView* box)
    {
        std::vector<std::pair<QString, QColor>> out;
        // Blank blocks are skipped. The colour is taken from the block's first fragment only, so a
        // paragraph mixing colours reports its first.
        for (QTextBlock b = box->document()->begin(); b.isValid(); b = b.next()) {
            if (b.text().isEmpty()) continue;
            out.push_back({b.text(), b.begin().fragment().charFormat().foreground().color()});
        }
        return out;
    }
};

}  // namespace referralstest
