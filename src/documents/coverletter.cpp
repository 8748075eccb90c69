#include "documents/coverletter.h"

#include "core/print/engine.h"
#include "core/print/handover.h"
#include "core/print/selection.h"
#include "core/print/wrap.h"
#include "core/state/sharedstate.h"
#include "platform/clock.h"
#include "platform/format.h"
#include "platform/print/printerhub.h"
#include "startup/livesettings.h"

#include <QRegularExpression>

namespace documents {

namespace {

constexpr double sectionsTop = 77;       // mm: the first section's heading
constexpr double sectionLeft = 8;        // mm, before the centring shift
constexpr double sectionWidth = 130;     // mm
constexpr double textSize = 10;          // points
constexpr double continuationTop = 20;   // mm: where a section goes on on a new page
constexpr double centringShift = 30.75;  // mm

}  // namespace

QString coverLetterHeading(int section)
{
    static const char* const headings[] = {"Anamneza", "Status", "Dg.:", "Th.:"};
    return QLatin1String(headings[section]);
}

bool printCoverLetter(const CoverLetter& letter)
{
    const core::PracticeData& pr = core::state().practiceData;
    print::HandOver& h = print::handOver();
    h.printDocumentName = QStringLiteral("PopratnoPismo");
    h.printOrientation = 1;
    h.printValues[0] = pr.practiceName();
    h.printValues[1] = startup::invoiceActivityName();
    h.printValues[2] = QStringLiteral("Dr. ") + pr.doctorFirstName() + u' ' + pr.doctorSurname();
    h.printValues[3] = fmt::shortDate(pclock::today());
    h.printValues[4] = letter.patientName;
    h.printValues[5] = letter.birthDate;
    print::PrintStatus status = print::printLayoutDocument();
    if (status) {
        // The sections move with the layout: both follow the print engine's stored
        // centring setting.
        const double shift = core::state().customisationData.paperCentred() ? centringShift : 0;
        print::Printer& p = print::currentPrinter();
        p.setScaleLeft(0);
        p.setScaleTop(0);
        p.setFontSize(textSize);
        p.setCurrentY(sectionsTop);
        // A line that would pass the page's foot begins the next page; a heading
        // keeps at least one line of its text below it.
        auto room = [&](int lines) {
            if (p.currentY() + lines * p.textHeight() <= p.pageHeight()) return;
            p.newPage();
            p.setCurrentY(continuationTop);
        };
        static const QRegularExpression lineEnd(QStringLiteral("\r\n|\n|\r"));
        for (int i = 0; i < 4; ++i) {
            const QString& text = letter.sections[size_t(i)];
            if (text.isEmpty()) continue;
            room(2);
            p.setFontBold(true);
            p.setCurrentX(shift + sectionLeft);
            p.print(coverLetterHeading(i), true);
            p.setFontBold(false);
            // Each line of the box is a paragraph of its own, wrapped in the column.
            for (const QString& paragraph : text.split(lineEnd)) {
                room(1);
                print::printWrappedText(-shift, sectionLeft, sectionWidth, paragraph, textSize, continuationTop);
                p.print(QString(), true);
            }
        }
    }
    const print::PrintStatus ended = print::endDocumentAndReturn();
    if (status) status = ended;
    if (!status) print::showFailure(status);
    return bool(status);
}

}  // namespace documents
