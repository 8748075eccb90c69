#pragma once
// The portal window's exchange with the companion, without the window: the request
// that every portal operation writes, the reading of the companion's error texts,
// the names the insurer accepts for an invoice pair, and the exchange log.
#include "core/companion/positional.h"
#include "core/companion/queue.h"

#include <QString>
#include <array>
#include <optional>

namespace portal {

// The texts of the error numbers that end the companion's Exception texts; the
// numbers without a text give the empty text.
const std::array<QString, 52>& portalErrorTexts();

// What a status label shows for an Exception text: its last two characters read as
// a number (leading blanks skipped, nothing readable gives 0); 0 to 51 give that
// number's text, any other number the whole Exception text.
QString exceptionStatusText(const QString& exception);

// A portal request of message type `type` (the request table's name): the request
// row with a new counter value in column 0 and the given columns, then its queue row
// (StatusPoruke 30), both in one transaction of kovradb.mdb. The window message is
// not sent here: the caller keeps the request id first, so that a reply handled
// while the message is being sent reads the right request, and then calls
// core::announceQueued.
// idAlsoAt: a column that holds the request id a second time.
core::QueuedMessage queuePortalRequest(const QString& type, const core::PositionalValues& columns,
                                       std::optional<int> idAlsoAt = std::nullopt);

// The viewing lock over the processing results and the capitation figures: it opens
// for the viewing password or the administrator's password, typed exactly (case
// counts).
bool unlocksView(const QString& typed);

// The names of the invoice pair as the insurer takes them (case-sensitive):
// "###_Rn_#############.P##.pdf.p7m" and "###_Rn_#############.P##.p7m".
bool isInvoicePdfName(const QString& name);
bool isInvoiceUnlName(const QString& name);
// A single file is an invoice file when its name is three characters and "_Rn_".
bool isInvoiceFileName(const QString& name);

// The signing folder "Arhiva/Digpotpis" of the program folder (absolute, without a
// separator at the end), and the folder of handed-over files "Arhiva/HZZO/" (with it).
QString signingFolder();
QString handOverFolder();
QString exchangeLogPath();

// Appends "ddMMyyHHmmss <name>: <status>" and CR LF to the exchange log, in UTF-8,
// creating its folder when missing. False when the line could not be written.
bool writeExchangeLogLine(const QString& fileName, const QString& status);

// Copies a file byte for byte to target under a temporary name and renames it when
// complete, replacing an older target; nothing is left behind when it fails.
bool copyWhole(const QString& source, const QString& target);

}  // namespace portal
