#pragma once
// The fixture of the layout engine's tests: a program folder with its databases
// (Lista.mdb holds the shipped layouts), two recording printers ("HP LaserJet",
// current, and "Bullzip PDF Printer"), a fresh hand-over, and a way to write a
// layout table of a test's own.
#include "core/print/engine.h"
#include "core/print/handover.h"
#include "core/print/selection.h"
#include "core/state/sharedstate.h"
#include "platform/db/database.h"
#include "platform/print/printerhub.h"
#include "platform/print/recordingprinter.h"
#include "support/programfolder.h"

#include <gtest/gtest.h>

namespace printtest {

// One layout row: A1 to A8 (A0 is the row's number).
struct LayoutRow {
    double a1 = 0, a2 = 0, a3 = 0, a4 = 0, a5 = 0, a6 = 0;
    db::Value a7;
    db::Value a8;
};

inline const QString testLayoutWrapped = QStringLiteral(
    "Pacijentica navodi alergiju na penicilin i lokalne anestetike. Preporučena kontrola za šest "
    "mjeseci, uz redovito uklanjanje kamenca.");

// The values the test layout "ProbniIspis" prints.
inline void fillTestLayoutValues(print::HandOver& h)
{
    h.printValues[1] = "Ivana Horvat";
    h.printValues[2] = "Vrijednost u Timesu";
    h.printValues[3] = "Centrirana vrijednost";
    h.printValues[4] = "1234";
    h.printValues[5] = "123,45";
    h.printValues[6] = testLayoutWrapped;
    h.printValues[7] = "12345678";
    h.printValues[8] = "4321";
    h.printValues[9] = "123456789012";
}

class EngineTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        print::resetHandOver();
        print::resetPrinterSelection();
        core::resetState();
        hp = std::make_shared<print::RecordingPrinter>("HP LaserJet");
        pdf = std::make_shared<print::RecordingPrinter>("Bullzip PDF Printer");
        print::PrinterHub::instance().install({hp, pdf}, 0);
    }
    void TearDown() override
    {
        print::PrinterHub::instance().reset();
        print::setPdfSwitchReader(nullptr);
        print::resetHandOver();
        print::resetPrinterSelection();
        core::resetState();
    }

    // Writes (or rewrites) a layout table of Lista.mdb.
    void layout(const QString& name, const std::vector<LayoutRow>& rows, int columns = 9)
    {
        db::Database d("Lista.mdb");
        const QString q = '"' + name + '"';
        d.exec("DROP TABLE IF EXISTS " + q);
        QStringList cols{"A0 INTEGER", "A1 INTEGER", "A2 REAL", "A3 REAL", "A4 REAL", "A5 REAL", "A6 REAL",
                         "A7 TEXT", "A8 TEXT"};
        cols = cols.mid(0, columns);
        d.exec("CREATE TABLE " + q + " (" + cols.join(", ") + ")");
        int n = 0;
        for (const LayoutRow& r : rows) {
            db::Params p{++n, r.a1, r.a2, r.a3, r.a4, r.a5, r.a6, r.a7, r.a8};
            p.resize(size_t(columns));
            d.exec("INSERT INTO " + q + " VALUES (" + QStringList(columns, "?").join(',') + ")", p);
        }
    }

    // Names the document and prints it; the test fails when the engine reports.
    print::PrintStatus printDoc(const QString& name, int orientation = 1)
    {
        print::handOver().printDocumentName = name;
        print::handOver().printOrientation = orientation;
        return print::printLayoutDocument();
    }

    print::HandOver& h() { return print::handOver(); }
    // The customisation window's PDF switch, as the engine reads it.
    void choosePdf(bool on) { print::setPdfSwitchReader([on] { return on; }); }
    core::CustomisationData& customisation() { return core::state().customisationData; }
    print::RecordingPrinter& printed() { return static_cast<print::RecordingPrinter&>(print::currentPrinter()); }
    std::vector<print::TextOp> texts() { return printed().texts(); }

    testsupport::ProgramFolder folder;
    std::shared_ptr<print::RecordingPrinter> hp, pdf;
};

}  // namespace printtest
