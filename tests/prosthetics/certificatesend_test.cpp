// Sending a certificate to the portal and cancelling one already sent, through the
// window: the file written, the clipboard, the portal window and its way back,
// and the refusals that touch no file.
#include "certificatefixture.h"
#include "portal/handover.h"
#include "portal/razmjenaportal.h"
#include "support/recordinglauncher.h"

#include <QDir>
#include <QFile>

namespace aidtest {
namespace {

using testsupport::press;
using testsupport::typeInto;

// The question shown before a cancellation. Ok continues, and Cancel is the first refusal case.
const QString cancelQuestion = "Izabrali ste storniranje već poslane potvrde.\nOva opcija se koristi samo ako ste "
                               "pogrešno poslali potvrdu (s pogrešnim podacima).\nŽelite li nastaviti?";

class CertificateSend : public CertificateWindow {
protected:
    // Installs the portal so the send link can open the portal window.
    CertificateSend() { portal::installPortal(); }
    // One aid 52342 on the upper jaw ("g"), a diagnosis and one scheme cell: the smallest
    // certificate that passes every send check.
    void ready()
    {
        open();
        create();
        pickAid("52342");
        typeInto(w(), "Text2(0)", "g");
        typeInto(w(), "Text1(0)", "K08.1");
        typeInto(w(), "zb(0)", "AK");
    }
    // The export file's path under the archive folder, named after practice code 302614070 with
    // the extension .0001.
    QString file() const { return folder.file("Arhiva/HZZO/p_302614070.0001"); }
    // A missing or unreadable file gives an empty array, so a comparison with expected content
    // fails instead of throwing.
    QByteArray content(const QString& path) const
    {
        QFile f(path);
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    }
    // Only files count, so the archive is empty until something is written.
    QStringList archive() const { return QDir(folder.file("Arhiva/HZZO")).entryList(QDir::Files); }
    portal::razmjenaportal* portalWindow() { return ui::window<portal::razmjenaportal>(); }
    QString caption(const QString& name) { return portalWindow()->ctl<QLabel>(name)->text(); }

    testsupport::MemoryClipboard clipboard;
};

TEST_F(CertificateSend, SentFileGoesToThePortalWindowWhoseBackReturnsHere)
{
    ready();
    dialogs.message(ui::Answer::Ok);  // the portal window finds no companion
    press(w(), "kl5(0)");
    // Colon-separated records, each ending in CRLF: the header (0), the aid with quantity 1.00 and
    // jaw G (1), the scheme cell (3), and a record of kind 2. Each record carries the certificate
    // number.
    EXPECT_EQ(content(file()), QByteArray("0:30261407000016:10.03.2026: : :123456789:1234567:302614070: :K08.1:P035: "
                                          ": : : : : : : : : : : : : : : : :\r\n"
                                          "1:30261407000016:52342:1.00:G:\r\n"
                                          "3:30261407000016:18: :AK:\r\n"
                                          "2:30261407000016:1:\r\n"));
    // The clipboard holds the full path of the written file.
    EXPECT_EQ(clipboard.text(), folder.path() + "/Arhiva/HZZO/p_302614070.0001");
    EXPECT_TRUE(portalWindow()->isVisible());
    EXPECT_TRUE(w()->isVisible());  // below the portal window
    EXPECT_EQ(caption("Label2(0)"), "p_302614070.0001");
    EXPECT_EQ(caption("Label2(1)"), folder.path() + "/Arhiva/HZZO/");
    EXPECT_EQ(caption("Label2(2)"), "Potvrda o protetskim pomagalima");
    EXPECT_EQ(portalWindow()->gdrp(), 4);
    // Closing the portal window hides it and leaves the certificate window showing.
    portalWindow()->back();
    EXPECT_FALSE(portalWindow()->isVisible());
    EXPECT_TRUE(w()->isVisible());
}

TEST_F(CertificateSend, CancellationMarksSAndKeepsTheFileSentBefore)
{
    ready();
    dialogs.message(ui::Answer::Ok);
    press(w(), "kl5(0)");
    const QByteArray sent = content(file());
    portalWindow()->back();
    // The clock is moved to 08:30:15 the next day. The copy of the earlier file is named from that
    // moment as ddMMyyhhmmss: 110326083015.
    pclock::set(QDateTime(today.addDays(1), QTime(8, 30, 15)));  // cancelled the next day
    // Ok to the cancellation question, then Ok to the message that follows. The second-to-last
    // dialog shown must carry the title "Storniranje potvrde".
    dialogs.message(ui::Answer::Ok, cancelQuestion).message(ui::Answer::Ok);
    press(w(), "kl5(1)");
    EXPECT_EQ(dialogs.shown().at(dialogs.shown().size() - 2).title, "Storniranje potvrde");
    // The rewritten file keeps the original date, 10.03.2026, with S in the header. The copy holds
    // exactly what was sent before.
    EXPECT_TRUE(content(file()).startsWith("0:30261407000016:10.03.2026: : :123456789:1234567:302614070: :K08.1:P035: "
                                           ":S: "));
    EXPECT_EQ(content(folder.file("Arhiva/HZZO/p_302614070110326083015.0001")), sent);
}

// Sent twice and cancelled within one second: each earlier file is kept under a name
// of its own, none is lost.
TEST_F(CertificateSend, FilesWrittenWithinOneSecondAreAllKept)
{
    ready();
    // The same certificate is sent twice, each time answering the portal's message and closing its
    // window.
    for (int sending = 0; sending < 2; ++sending) {
        dialogs.message(ui::Answer::Ok);  // the portal window finds no companion
        press(w(), "kl5(0)");
        portalWindow()->back();
    }
    const QByteArray sent = content(file());
    dialogs.message(ui::Answer::Ok, cancelQuestion).message(ui::Answer::Ok);
    press(w(), "kl5(1)");
    const QStringList files = archive();
    // The current file plus two earlier copies under different names. Both copies equal the last
    // sent content, since both sends wrote the same data.
    ASSERT_EQ(files.size(), 3) << qPrintable(files.join(' '));
    EXPECT_TRUE(content(file()).contains(":S: "));
    for (const QString& name : files)
        if (name != "p_302614070.0001")
            EXPECT_EQ(content(folder.file("Arhiva/HZZO/" + name)), sent) << qPrintable(name);
}

TEST_F(CertificateSend, RefusalsTouchNoFile)
{
    ready();
    struct Case {
        const char* name;
        std::function<void()> change;
        int link;
        QStringList messages;
    };
    // Each case names a change made to a freshly created certificate, the link pressed (1 cancels,
    // 0 sends) and the one message expected.
    const Case cases[] = {
        {"Cancel at the question", [] {}, 1, {cancelQuestion}},
        {"created yesterday", [this] { typeInto(w(), "Text1(5)", "09.03.26"); }, 0,
         {"Datum ne odgovara današnjem datumu!"}},
        {"MB of 10", [this] { typeInto(w(), "Text1(7)", "1234567890"); }, 0,
         {"Postupak se odbija jer nije ispravno upisan broj osigurane osobe ili MB!"}},
        {"Dg1 of 2", [this] { typeInto(w(), "Text1(0)", "K0"); }, 0, {"Molim upišite prvu dg.!"}},
        {"codes differing by a blank",
         [this] {
             // " 93014" and "93014" differ only by a blank, yet count as the same aid code.
             pickAid(" 93014");
             pickAid("93014");
             typeInto(w(), "Text2(4)", "g");
             typeInto(w(), "Text2(5)", "g");
         },
         0, {"Ne smiju se ponavljati šifre pomagala (upišite × 2 i DG)!"}},
        {"a failing scheme check", [this] { typeInto(w(), "Text2(0)", ""); }, 0,
         {"Molim u žutim poljima označite položaj proteze: D (donja), G (gornja), DG (obje)"}},
        {"a specialist of 6", [this] { typeInto(w(), "Text1(4)", "123456"); }, 0, {"Neispravna šifra specijalista!"}},
        {"a colon in a scheme cell", [this] { typeInto(w(), "zb(50)", "A:K"); }, 0,
         {"Znak \":\" i prijelaz u novi red nisu dopušteni u podacima potvrde (shema, zub 46, potrebni rad). Molim "
          "ispravite podatak; potvrda nije zapisana."}},
        // The name and the header carry the practice's code (last: it stays empty).
        {"no practice code", [] { core::state().practiceData[core::PracticeData::PracticeCode] = QString(); }, 0,
         {"Nije upisana šifra ordinacije (šifra ustanove).\nUpišite je u Servis-Opći podaci ordinacije (opcipodaci).\nFajl za HZZO "
          "nije napravljen."}},
    };
    // Every case starts over: the certificates are deleted, the window is left and reopened, and a
    // new one is created with a new id. The same base data is entered, then the case's change is
    // applied.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const qint64 id = lastId();
        db::Database("Pelko.mdb").exec("DELETE FROM PotvrdeOPomagalima");
        w()->back();
        open();
        create();
        ASSERT_NE(lastId(), id);
        pickAid("52342");
        typeInto(w(), "Text2(0)", "g");
        typeInto(w(), "Text1(0)", "K08.1");
        typeInto(w(), "zb(0)", "AK");
        c.change();
        // Only the cancellation question is answered with Cancel; every other refusal message is
        // just acknowledged.
        if (c.link == 1) dialogs.message(ui::Answer::Cancel, c.messages.at(0));
        else dialogs.message(ui::Answer::Ok, c.messages.at(0));
        press(w(), QString("kl5(%1)").arg(c.link));
        // A refusal leaves the archive empty, the portal window hidden and the clipboard
        // untouched.
        EXPECT_TRUE(archive().isEmpty());
        EXPECT_FALSE(portalWindow()->isVisible());
        EXPECT_TRUE(clipboard.text().isEmpty());
    }
}

}  // namespace
}  // namespace aidtest
