#pragma once
// The insurer's dental statuses go to the national network as generic
// communication messages, written into kovradb.mdb for the companion program.
#include <QDateTime>

namespace chart {

// Queues one message for every status dated after 1 July 2017 that was not taken
// yet and can be sent (its patient has a valid MBO and at least one tooth is
// entered), and stamps each queued status as taken. A status that cannot be sent
// yet stays untaken, so that it goes once it is filled or its MBO is corrected.
// Shows nothing; returns how many messages were queued.
int komunikacijska();

// The letter's code in the message: K E P Z H F give DM901 to DM906; anything
// else (an empty text included) counts as a healthy tooth.
QString toothLetterCode(const QString& letter);

}  // namespace chart
