/*
 * Calls each subsystem's table declaration in one fixed order, so that the schema registry knows
 * every table before the program folder's databases are listed, checked or created. It keeps no
 * state of its own, so any guard against a second call lies in the declare functions.
 */
#include "app/allschemas.h"

#include "chart/schema_chart.h"
#include "core/schema.h"
#include "documents/schema_documents.h"
#include "injuryinvoices/schema_injuryinvoices.h"
#include "insurance/schema_insurance.h"
#include "insurance/schema_insurerinfo.h"
#include "invoices/schema_invoices.h"
#include "oldprosthetic/schema_oldprosthetic.h"
#include "patients/schema.h"
#include "prescriptions/schema_prescriptions.h"
#include "portal/schema_takenaids.h"
#include "private/schema_private.h"
#include "procedures/schema.h"
#include "prosthetics/schema_prosthetics.h"
#include "reception/schema.h"
#include "reports/schema_reports.h"
#include "referrals/schema_booking.h"
#include "referrals/schema_referrals.h"
#include "startup/schema.h"

namespace app {
// Core and start-up come first, then the subsystems. A subsystem whose declare call is missing
// here has its tables left out of schema::databases() and schema::ensureAll(), so they are neither
// checked nor created at start.
void declareAllTables()
{
    core::declareSchema();
    startup::declareSchema();
    patients::declareSchema();
    reception::declareSchema();
    procedures::declareSchema();
    chart::declareChartTables();
    prescriptions::declarePrescriptionTables();
    referrals::declareReferralTables();
    referrals::declareBookingTables();
    portal::declareTakenAidsTables();
    insurance::declareInsuranceTables();
    insurance::declareInsurerInfoTables();
    invoices::declareInvoiceTables();
    prosthetics::declareProstheticTables();
    reports::declareReportTables();
    injuryinvoices::declareInjuryInvoiceTables();
    oldprosthetic::declareOldProstheticTables();
    priv::declarePrivateTables();
    documents::declareDocumentTables();
}
}  // namespace app
