// The page "Pregled poruka" of the e-referral window: the patient's e-referrals of
// today with the network's answers, rebuilt when the page is shown, every ten
// seconds while it stays shown (also while the window is hidden), and on the link.
#include "core/companion/queue.h"
#include "platform/clock.h"
#include "platform/db/database.h"
#include "platform/db/error.h"
#include "platform/ui/controls.h"
#include "platform/ui/linklabel.h"
#include "platform/ui/richtext.h"
#include "platform/ui/timer.h"
#include "referrals/referralanswers.h"
#include "referrals/skzuputn.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QTabWidget>
#include <QVBoxLayout>

namespace referrals {

namespace {

QLabel* legend(QWidget* parent, int index, const QString& text, const QColor& colour)
{
    auto* l = ui::make<QLabel>(parent, ui::indexedName(QStringLiteral("Label1"), index), text);
    QPalette pal = l->palette();
    pal.setColor(QPalette::WindowText, colour);
    l->setPalette(pal);
    return l;
}

}  // namespace

QWidget* skzuputn::buildMessagesPage()
{
    auto* page = new QWidget(this);
    auto* layout = new QVBoxLayout(page);
    rt1 = ui::make<ui::RichTextView>(page, QStringLiteral("rt1"));
    rt1->setReadOnly(true);
    layout->addWidget(rt1, 1);
    auto* foot = new QHBoxLayout;
    auto* al1 = ui::make<ui::LinkLabel>(page, QStringLiteral("al1"), QStringLiteral("Ponovno provjeri (osvježi)"));
    foot->addWidget(al1);
    foot->addStretch(1);
    foot->addWidget(legend(page, 27, QStringLiteral("U obradi"), pendingColour));
    foot->addWidget(legend(page, 26, QStringLiteral("Odbijeno"), refusedColour));
    foot->addWidget(legend(page, 25, QStringLiteral("Prihvaćeno"), acceptedColour));
    layout->addLayout(foot);

    Timer2 = new ui::Timer(this, QStringLiteral("Timer2"));
    Timer2->setInterval(10000);
    connect(Timer2, &ui::Timer::timeout, this, [this] {
        refreshSentReferrals();
        if (SSTab1->currentIndex() != MessagesPage) Timer2->setEnabled(false);
    });
    connect(al1, &ui::LinkLabel::clicked, this, &skzuputn::refreshSentReferrals);
    return page;
}

void skzuputn::pollSentReferrals(int page)
{
    if (page != MessagesPage) {
        Timer2->setEnabled(false);
        return;
    }
    Timer2->setEnabled(true);
    refreshSentReferrals();
}

void skzuputn::refreshSentReferrals()
{
    try {
        auto& kovradb = db::KeptConnection::of(core::kovraDatabaseName, db::Database::Mode::ReadOnly);
        auto& pelko = db::KeptConnection::of(QStringLiteral("Pelko.mdb"), db::Database::Mode::ReadOnly);
        showColoured(rt1, sentReferralLines(kovradb, pelko, referralPatientIdentifier().number, pclock::today()));
    } catch (const db::Error& e) {
        // The poll runs every ten seconds: the fault is shown in the list, not in a box.
        showColoured(rt1, {{QStringLiteral("Popis poslanih uputnica trenutno nije moguće pročitati.\r\n") + e.message(),
                            refusedColour}});
    }
}

}  // namespace referrals
