/*
 * Keeps one HandOver and one PdfSwitchReader as function-local statics, each made on first use;
 * pdfOutputChosen is false while no reader is installed.
 */
#include "core/print/handover.h"

namespace print {

HandOver& handOver()
{
    static HandOver h;
    return h;
}

void resetHandOver()
{
    handOver() = HandOver{};
}

namespace {
PdfSwitchReader& reader()
{
    static PdfSwitchReader r;
    return r;
}
}  // namespace

void setPdfSwitchReader(PdfSwitchReader r)
{
    reader() = std::move(r);
}

const PdfSwitchReader& pdfSwitchReader()
{
    return reader();
}

bool pdfOutputChosen()
{
    return reader() && reader()();
}

}  // namespace print
