#pragma once
// The installed printers and the program's current printer, the printer through
// which every document is drawn. The list holds the built-in PDF printer first,
// then the system's printers in the system's order; at start the system's
// default printer is current (the PDF printer when the system has none).
// Tests install their own list (recording printers) in its place.
//
// Queues come and go while the program runs: refresh() reads the system's list
// again, and every selection of a printer by name and the printer dialog call it
// first, so that a queue added since the start can be chosen.
#include "platform/print/printer.h"

#include <memory>
#include <vector>

namespace print {

class PdfPrinter;

class PrinterHub {
public:
    static PrinterHub& instance();

    // The installed printers, in the order a printer selection walks them.
    const std::vector<std::shared_ptr<Printer>>& installed();
    Printer& current();
    // Makes an installed printer current (index into installed()); false when
    // there is no such printer.
    bool makeCurrent(int index);
    int currentIndex();

    // The built-in PDF printer of the list; nullptr when the list has none.
    PdfPrinter* pdfPrinter();

    // Reads the system's printers again. Printers still there keep their objects
    // and settings; new ones are added in the system's order, and those gone are
    // dropped, except the current printer: it stays current, so that a document
    // for it fails with a message rather than going to another printer. A list a
    // test installed stays as it is.
    void refresh();

    // Replaces the list (tests): the printers in this order, one of them current.
    void install(std::vector<std::shared_ptr<Printer>> printers, int current = 0);
    // Forgets the list; the next use builds it from the system again.
    void reset();

private:
    PrinterHub() = default;
    void ensure();
    void readSystem(std::vector<std::shared_ptr<Printer>> previous, const Printer* keep);

    std::vector<std::shared_ptr<Printer>> printers_;
    int current_ = -1;
    // The current printer when the system no longer lists it.
    const Printer* gone_ = nullptr;
    bool installedByTest_ = false;
};

// The current printer.
inline Printer& currentPrinter() { return PrinterHub::instance().current(); }

}  // namespace print
