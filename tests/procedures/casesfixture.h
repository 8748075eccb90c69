/*
 * Starts each case test from the reception fixture. SetUp fixes the clock, installs the case
 * windows, seeds three diagnosis codes, sets the practice identifiers, adds a patient and fills
 * visit row 1 for it, then opens the main window on that row and loads the patient. The
 * chart-patient source reads the chartPatient member on each call, so a test can change the
 * chart's patient by assigning to it. TearDown clears the source before the fixture is destroyed.
 * addCase writes case rows directly, and links and cases count rows for assertions.
 */
#pragma once
// The main window on a visit of a registered patient, with the case windows known
// by name: the chart's patient is set here as the chart window would set it.
#include "reception/popisrows.h"
#include "reception/prijemfixture.h"

#include "platform/clock.h"
#include "procedures/slucaj.h"

namespace procedurestest {

class CasesTest : public receptiontest::PrijemTest {
protected:
    void SetUp() override
    {
        pclock::set(QDateTime(QDate(2017, 3, 7), QTime(10, 0, 0)));
        procedures::installCaseWindows();
        db::Database lista("Lista.mdb");
        // Puts the three codes the case tests use into the diagnosis catalogue.
        for (const char* code : {"K02.1", "K04.0", "K05.1"})
            lista.exec("INSERT INTO MKBDijagnoze (MKB, Naziv) VALUES (?, 'demo')", {code});
        auto& practice = core::state().practiceData;
        practice[core::PracticeData::IdentifierRoot] = "HR9";
        practice[core::PracticeData::DoctorCode] = "1234567";
        registerOf(1, 2);
        patient = receptiontest::addPatient(pelko, {{"Prezime", "HORVAT"}, {"Ime", "ANA"}, {"DatRodj", "1980-05-04"},
                                                    {"Spol", "Ž"}, {"MB", "204060802"}, {"KatOsig", "O"}});
        // The visit's birth date 04.05.80 is the patient's 1980-05-04 in the two-digit form the
        // visit row holds.
        setRow(1, {{"ID", QString::number(patient)}, {"DatRodj", "04.05.80"}, {"Datum", "07.03.17"},
                   {"Vrijeme", "10:00:00"}, {"Dg", "K02.1"}, {"Oslobodjen", "55"}});
        chartPatient = QString::number(patient);
        // The lambda captures this; clearing it in TearDown keeps it from outliving the fixture.
        procedures::setChartPatientSource([this] { return chartPatient; });
        open();
        goTo(1);
        w->ucitpodpac();
    }
    void TearDown() override
    {
        procedures::setChartPatientSource(nullptr);
        pclock::reset();
    }

    // A case row of a patient, by the fields given; returns its ID.
    qint64 addCase(qint64 patientId, const QString& id, const QString& diagnosis, const db::Value& tooth = {},
                   const QString& status = "1 - U obradi")
    {
        // Visit 1 and the date 2017-03-01, six days before the clock, are fixed for every case
        // added here.
        pelko.exec("INSERT INTO Slucajevi (IDPac, IDPosjete, IdentifikatorSlucaja, Datum, OsnDg, StatusSlucaja, Zub) "
                   "VALUES (?, 1, ?, '2017-03-01', ?, ?, ?)",
                   {patientId, id, diagnosis, status, tooth});
        return pelko.lastInsertRowId();
    }
    int links(const QString& where = "1 = 1", const db::Params& p = {})
    {
        // The condition is spliced into the SQL and its placeholders are bound from p; the default
        // counts every link. The count is taken in Vuru.mdb, not in the fixture's main database.
        return int(db::Database("Vuru.mdb").scalar("SELECT count(*) FROM SlucajPosjeta WHERE " + where, p).toInt());
    }
    int cases() { return int(pelko.scalar("SELECT count(*) FROM Slucajevi").toInt()); }

    qint64 patient = 0;
    QString chartPatient;
};

}  // namespace procedurestest
