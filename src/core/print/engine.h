#pragma once
// The layout-table print engine: nearly every document of the practice is drawn
// from a table of drawing instructions in Lista.mdb that bears the document's
// name. The printing window fills printValues, names the document in
// printDocumentName, sets printOrientation (handover.h) and calls
// printLayoutDocument; the engine prepares the current printer and draws the
// rows. It neither starts nor ends a page: the caller may draw more, and ends the
// document with endDocumentAndReturn() (selection.h).
#include <QString>

namespace print {

struct PrintStatus {
    bool ok = true;
    // What went wrong, in words for the user, when !ok.
    QString message;
    // The user has already been told (a printer that refused the pages says so
    // itself, so that no failure goes unseen).
    bool shown = false;
    explicit operator bool() const { return ok; }
};

// Tells the user what went wrong, unless that has been done already. A window
// that gets a failed status shows it with this and counts nothing as printed.
void showFailure(const PrintStatus& status);

// Prints the document named by printDocumentName from printValues. After drawing
// every slot of printValues holds empty text, except after "Stopom21", whose
// values its back page "Stopom22" prints again. A missing Lista.mdb, a missing or
// short layout table, or a value row that names no slot 0 to 120 stops the
// drawing at that point and is reported; the values are then kept. The caller
// ends the document with endDocumentAndReturn() after a failure too, so that a
// switch to the PDF printer made before it is undone. The document's name
// becomes the print job's title, unless the caller named the job already.
PrintStatus printLayoutDocument();

// printLayoutDocument followed by endDocumentAndReturn, the way most windows print
// a one-document job: a failure of either is told to the user. True when the
// document was drawn and its job ended well.
bool printLayoutDocumentAndEnd();

// The rows of a layout table, by kind (column A1).
namespace rowkind {
inline constexpr int text = 1;             // literal text
inline constexpr int value = 91;           // value
inline constexpr int textCentred = 17;     // literal text centred between A2 and A5
inline constexpr int valueCentred = 7;     // value centred
inline constexpr int valueSpaced = 27;     // value letter-spaced and centred
inline constexpr int textOnPoint = 71;     // literal text centred on A2
inline constexpr int valueRight = 9;       // value right-aligned on A2
inline constexpr int valueWrapped = 4;     // value word-wrapped in a column A5 wide
inline constexpr int valueBoxed = 18;      // value, one character per box
inline constexpr int valueBoxedRight = 19; // value right-aligned in boxes
inline constexpr int line = 2;
inline constexpr int rectangle = 3;
inline constexpr int rectangle2 = 6;
inline constexpr int hRules = 22;
inline constexpr int vRules = 23;
inline constexpr int boxes = 5;
inline constexpr int barcode = 80;
}  // namespace rowkind

}  // namespace print
