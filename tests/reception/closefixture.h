/*
 * Sets up a visit that passes every close check, on a clock fixed at 10:00 on 7 March 2017. The
 * visit has three known diagnoses, practice root HR9 and a doctor code, and a patient in Popis.
 * Visit row 1 has diagnosis K02.1, exemption 55, and procedure A0001 of quantity 1 with its case
 * diagnosis and tooth. Tests change single fields through setRow or setPatient before openOnVisit,
 * press Command2 through closeIt, and read the outcome from Check2 and the Slucajevi and
 * SlucajPosjeta counts. TearDown puts the clock back.
 */
#pragma once
// A visit that passes every check of "Završi posjetu": a registered patient with a
// valid MBO and sex, a known diagnosis, one procedure line with its case, an
// exemption code; the main window open on it.
#include "popisrows.h"
#include "prijemfixture.h"

#include "platform/clock.h"

#include <QCheckBox>

namespace receptiontest {

// Tests queue answers against these exact texts, so the wording, including the \r\n, must match
// what the window shows.
const QString paymentQuestion = QStringLiteral(
    "Pacijent nije oslobođen sudjelovanja a nije mu evidentirana ni naplata ni dopunsko (na stranici "
    "Sudjelovanje)!\r\nŽelite li ipak završiti posjetu?");
const QString noCase = QStringLiteral("U ovoj posjeti niste odabrali nijedan slučaj.");

class CloseVisitTest : public PrijemTest {
protected:
    void SetUp() override
    {
        pclock::set(QDateTime(QDate(2017, 3, 7), QTime(10, 0, 0)));
        db::Database lista("Lista.mdb");
        for (const char* code : {"K02.1", "K04.0", "K05.1"})
            lista.exec("INSERT INTO MKBDijagnoze (MKB, Naziv) VALUES (?, 'demo')", {code});
        auto& practice = core::state().practiceData;
        practice[core::PracticeData::IdentifierRoot] = "HR9";
        practice[core::PracticeData::DoctorCode] = "1234567";
        registerOf(1, 2);
        patient = addPatient(pelko, {{"Prezime", "HORVAT"}, {"Ime", "ANA"}, {"DatRodj", "1980-05-04"},
                                     {"Spol", "Ž"}, {"MB", "204060802"}, {"KatOsig", "O"}});
        setRow(1, {{"ID", QString::number(patient)}, {"DatRodj", "04.05.80"}, {"Datum", "07.03.17"},
                   {"Vrijeme", "10:00:00"}, {"Dg", "K02.1"}, {"Oslobodjen", "55"}, {"D00", "A0001"},
                   {"Kd00", "1"}, {"K0P", "K02.1"}, {"K0", "11"}});
    }
    void TearDown() override { pclock::reset(); }

    void setPatient(const QString& field, const db::Value& v)
    {
        // The field name is quoted because the test supplies it; patient is the id addPatient
        // returned.
        pelko.exec("UPDATE Popis SET " + db::quoteName(field) + " = ? WHERE ID = ?", {v, patient});
    }
    void openOnVisit()
    {
        open();
        goTo(1);
    }
    void closeIt() { testsupport::press(w, "Command2"); }
    bool marked() const { return w->ctl<QCheckBox>("Check2")->isChecked(); }
    int count(const QString& db, const QString& sql)
    {
        db::Database d(db);
        // Returns the query's first value as an int, so it also serves a single-row SELECT of one
        // field.
        return int(d.scalar(sql).toInt());
    }
    int cases() { return count("Pelko.mdb", "SELECT count(*) FROM Slucajevi"); }
    int links() { return count("Vuru.mdb", "SELECT count(*) FROM SlucajPosjeta"); }

    qint64 patient = 0;
};

}  // namespace receptiontest
