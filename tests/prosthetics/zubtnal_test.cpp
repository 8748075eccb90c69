// The order to the dental laboratory over the main window: kept for the same
// patient, started afresh for another, and printed with the drawing of the arches.
#include "certificatefixture.h"
#include "prosthetics/zubtnal.h"

#include <QPlainTextEdit>

namespace aidtest {
namespace {

using testsupport::typeInto;

class LabOrder : public CertificateWindow {
protected:
    LabOrder()
    {
        auto& pr = core::state().practiceData;
        pr[core::PracticeData::DoctorFirstName] = QString("MARKO");
        pr[core::PracticeData::DoctorSurname] = QString("MARIĆ");
        pr[core::PracticeData::PracticeName] = QString("Ordinacija DEMO");
        core::state().patientData[13] = QString("Korzo 5");
        core::state().patientData[14] = QString("Rijeka");
    }
    prosthetics::zubtnal* z() { return ui::window<prosthetics::zubtnal>(); }
    void openOrder()
    {
        main()->showWindow();
        z()->setOpener(main());
        z()->showWindow();
    }
    QString shown(const QString& control) { return z()->ctl(control)->property("text").toString(); }
    void typeOrder()
    {
        typeInto(z(), "Text1(1)", "091 222 333");
        typeInto(z(), "Text1(4)", "Brodogradilište");
        typeInto(z(), "Text1(6)", "Ivo Tehničar");
        z()->ctl<QPlainTextEdit>("Text1(7)")->setPlainText("Totalna proteza gore");
        typeInto(z(), "Text2(0)", "1");
        typeInto(z(), "Text2(25)", "3");
        typeInto(z(), "Text3(3)", "INLAY");
    }
};

TEST_F(LabOrder, KeptForTheSamePatientAndStartedAfreshForAnother)
{
    openOrder();
    EXPECT_TRUE(main()->isVisible());
    EXPECT_EQ(shown("Text1(0)"), "HORVAT ANA");
    EXPECT_EQ(shown("Text1(2)"), "501");
    EXPECT_EQ(shown("Text1(3)"), "Korzo 5 Rijeka");
    EXPECT_EQ(shown("Text1(5)"), "MARKO MARIĆ");
    typeOrder();
    typeInto(z(), "Text1(5)", "dr. Marić");
    testsupport::pressKey(z(), Qt::Key_Escape);
    EXPECT_FALSE(z()->isVisible());

    main()->setVisit("502");  // another visit of the same patient keeps the order's number
    openOrder();
    EXPECT_EQ(shown("Text1(1)"), "091 222 333");
    EXPECT_EQ(shown("Text1(2)"), "501");
    EXPECT_EQ(shown("Text2(25)"), "3");
    EXPECT_EQ(shown("Text3(3)"), "INLAY");
    testsupport::chooseMenu(z(), "povr");

    // Two patients of one name share the order.
    setPatient(9, "HORVAT", "ANA", QDate(1990, 1, 1));
    core::state().patientData[13] = QString("Riva 9");
    openOrder();
    EXPECT_EQ(shown("Text3(3)"), "INLAY");
    EXPECT_EQ(shown("Text1(3)"), "Korzo 5 Rijeka");
    testsupport::closeButton(z());
    EXPECT_FALSE(z()->isVisible());

    setPatient(8, "KOS", "IVO", QDate(1960, 1, 1));
    openOrder();
    EXPECT_EQ(shown("Text1(0)"), "KOS IVO");
    EXPECT_EQ(shown("Text1(2)"), "502");
    EXPECT_EQ(shown("Text1(3)"), "Riva 9 Rijeka");
    EXPECT_EQ(shown("Text1(5)"), "dr. Marić");  // the doctor's box stays
    for (const char* emptied : {"Text1(1)", "Text1(4)", "Text1(6)", "Text2(0)", "Text2(25)", "Text3(3)"})
        EXPECT_EQ(shown(emptied), "") << emptied;
    EXPECT_TRUE(z()->ctl<QPlainTextEdit>("Text1(7)")->toPlainText().isEmpty());

    // A name edited by hand starts the order afresh.
    typeOrder();
    typeInto(z(), "Text1(0)", "KOS IVAN");
    testsupport::chooseMenu(z(), "povr");
    openOrder();
    EXPECT_EQ(shown("Text1(0)"), "KOS IVO");
    EXPECT_EQ(shown("Text2(0)"), "");
}

TEST_F(LabOrder, PrintsTheSlotsAndTheArchesAtTheirOwnSize)
{
    openOrder();
    typeOrder();
    testsupport::chooseMenu(z(), "isp");
    EXPECT_EQ(printer->documentsEnded(), 1);
    EXPECT_EQ(printer->documentNames(), QStringList({"ZubotehNalog"}));
    QStringList pictures;
    for (const auto& op : printer->ops())
        if (op.kind == print::RecordedOp::Kind::Picture) pictures << print::RecordingPrinter::format(op);
    EXPECT_EQ(pictures, QStringList({"picture 9.50 88.00 83.08 35.98 314x136"}));
    // The typed values stand where the layout puts their slots.
    QStringList texts;
    for (const print::TextOp& t : printer->texts()) texts << t.text;
    for (const char* v : {"HORVAT ANA", "091 222 333", "501", "Korzo 5 Rijeka", "Brodogradilište", "MARKO MARIĆ",
                          "Ivo Tehničar", "Ordinacija DEMO", "INLAY", "1", "3"})
        EXPECT_TRUE(texts.contains(v)) << v;
    EXPECT_TRUE(texts.join("").contains("Totalna proteza gore"));  // wrapped word by word in its column
    for (const db::Value& v : print::handOver().printValues) EXPECT_EQ(v.toString(), "");

    // With every box empty the layout and the drawing still print.
    printer->clear();
    for (int i = 0; i < 26; ++i) typeInto(z(), QString("Text2(%1)").arg(i), "");
    testsupport::chooseMenu(z(), "isp");
    EXPECT_EQ(printer->documentsEnded(), 1);
    EXPECT_FALSE(printer->texts().empty());
}

}  // namespace
}  // namespace aidtest
