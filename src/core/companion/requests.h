#pragma once
// The requests to the network that the shared services send themselves.
namespace core {

// Asks the insurer for its data on the patient in patientData: one
// HZZOInfoOPacijentu row and its queue row. The patient is named by the MBO
// (9 digits), else by the insured-person number (11 digits), else by first name,
// surname and birth date. Does nothing, and says nothing, when the companion's
// heartbeat file is missing (unless the newer VPN client was found at start) or the
// patient cannot be named. Database errors go to the caller.
void queuePatientInfoQuery();

// Queues the failed visit reports of the current period again: the queue rows of
// type "StomIzvjesceOPosjetu_NMW" with status 6 or 12 written after the first
// report of the period go back to status 0 with no error. The period starts on the
// first day of the month of the day eight days ago.
void resendVisitReports();

}  // namespace core
