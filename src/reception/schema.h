#pragma once
#include <QStringList>

namespace reception {
// Declares the tables that this subsystem writes.
void declareSchema();
// The drug table and the ICD-10 list (schema_drugs.cpp).
void declareDrugTables();
// The practice's drug table alone, as the prescriptions' windows also declare it.
void declareDrugTable();

// The visit table's columns in position order (130 of them). Many routines read a
// visit row by position, so this order is part of the table's definition.
const QStringList& visitColumns();

// Positions of the visit table that routines address by number.
namespace pelkopos {
constexpr int Br = 0;
constexpr int Datum = 1;
constexpr int Vrijeme = 2;
constexpr int ID = 3;
constexpr int Prezime = 4;
constexpr int Ime = 5;
constexpr int DatRodj = 6;
constexpr int Dg = 7;
constexpr int FirstCounter = 8;      // Rp, Rpc, UpSKZ, UpBol at 8 to 11
constexpr int FirstOldPair = 12;     // K0P, K0 ... R9P, R9 at 12 to 71
constexpr int Oslobodjen = 72;
constexpr int FirstOldTPair = 73;    // T0P, T0 ... T9P, T9 at 73 to 92
constexpr int Dopunsko = 93;
constexpr int Privatni = 94;
constexpr int CezihKrajPregleda = 95;
constexpr int FirstCode = 96;        // D00 .. D15
constexpr int FirstQuantity = 112;   // Kd00 .. Kd15
constexpr int Iznos = 128;
constexpr int IznosP = 129;
constexpr int Count = 130;
}  // namespace pelkopos

}  // namespace reception
