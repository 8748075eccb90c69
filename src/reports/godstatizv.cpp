/*
 * Builds the annual statistical report window and prints the side of the form its buttons ask for.
 * The constructor lays out the year box, a disabled inclusion frame, the sex choice, the notes and
 * four buttons, each of which runs printSide through Command1_Click. For the two filled sides,
 * printSide checks the year, counts the front or back side in Pelko.mdb with the annual report's
 * counters, and hands the values to the print handover before the layout GodStatIzv1 or
 * GodStatIzv2 is printed. Closing the window shows the prijem window again and unloads this one.
 */
#include "reports/godstatizv.h"

#include "core/print/engine.h"
#include "core/print/handover.h"
#include "core/print/selection.h"
#include "core/state/sharedstate.h"
#include "core/viewers/tempreport.h"
#include "core/viewers/viewers.h"
#include "platform/clock.h"
#include "platform/db/database.h"
#include "platform/format.h"
#include "platform/print/printerhub.h"
#include "platform/text/oldtext.h"
#include "platform/ui/dialogs.h"
#include "platform/ui/registry.h"
#include "reports/annualreport.h"

#include <QFont>
#include <QGuiApplication>
#include <QScreen>

namespace reports {

namespace {

// The form's places are given in twips, as the form sizes are; each of the four values is
// converted to pixels on its own.
QRect twips(int left, int top, int width, int height)
{
    return {ui::twipsToPixels(left), ui::twipsToPixels(top), ui::twipsToPixels(width), ui::twipsToPixels(height)};
}

// Every label gets the name Label1 with its index, wraps its words, and takes its colour from a
// style sheet; only the centred ones align to the top middle.
QLabel* label(QWidget* parent, int index, const QString& text, const QRect& where, const QColor& colour,
              bool centred = false)
{
    auto* l = ui::make<QLabel>(parent, ui::indexedName(QStringLiteral("Label1"), index), text);
    l->setGeometry(where);
    l->setWordWrap(true);
    l->setStyleSheet(QStringLiteral("color: %1;").arg(colour.name()));
    if (centred) l->setAlignment(Qt::AlignHCenter | Qt::AlignTop);
    return l;
}

// The user answers with a number from 1 to 5, which printSide reads with val and passes on for the
// front side.
const QString nursePrompt = QStringLiteral(
    "Stručna sprema sestre: \r\n\r\n1  Zubni tehničar VŠS\r\n2  Zubni tehničar SSS\r\n3  Zubni asistent VŠS\r\n4  "
    "Zubni asistent SSS\r\n5  Zubni asistent NSS");

}  // namespace

godstatizv::godstatizv() : ui::Window(QStringLiteral("godstatizv"))
{
    setWindowTitle(QStringLiteral("Godišnje statističko izvješće"));
    setWindowFlags(Qt::Window | Qt::WindowTitleHint | Qt::WindowCloseButtonHint | Qt::CustomizeWindowHint);
    // The size is fixed, so the twips layout below never has to adapt to a resized window.
    setFixedSize(ui::twipsToPixels(5775), ui::twipsToPixels(6780));
    setAutoFillBackground(true);
    QPalette pal = palette();
    pal.setColor(QPalette::Window, QColor(0xE0, 0xE0, 0xEC));  // &H00ECE0E0&
    setPalette(pal);
    // The form's sizes are those of its small system font.
    setFont(QFont(QStringLiteral("Liberation Sans"), 8));

    const QColor grey(0x80, 0x80, 0x80);
    label(this, 0, QStringLiteral("Godina za koju želite izvješće:"), twips(90, 60, 2250, 520), Qt::black);
    Text1 = ui::make<QLineEdit>(this, QStringLiteral("Text1"));
    Text1->setGeometry(twips(2370, 150, 675, 285));

    Frame1 = ui::make<QGroupBox>(
        this, QStringLiteral("Frame1"),
        QStringLiteral("Uključivanje reparatura, podlaganja i reokluzija u protetske radove"));
    Frame1->setGeometry(twips(90, 630, 5565, 855));
    Frame1->setEnabled(false);
    Option1 = ui::ControlArray<QRadioButton>(Frame1, QStringLiteral("Option1"), 0, 1);
    Option1[0]->setText(QStringLiteral("NE"));
    Option1[1]->setText(QStringLiteral("DA"));
    Option1[0]->setGeometry(twips(240, 360, 1200, 285));
    Option1[1]->setGeometry(twips(1800, 360, 1200, 285));
    // NE starts checked, and the frame is disabled, so the user cannot change the inclusion
    // choice.
    Option1[0]->setChecked(true);

    Frame3 = ui::make<QGroupBox>(this, QStringLiteral("Frame3"), QStringLiteral("Prikaži izvješće za"));
    Frame3->setGeometry(twips(120, 1710, 5535, 1155));
    Option3 = ui::ControlArray<QRadioButton>(Frame3, QStringLiteral("Option3"), 0, 2);
    const char* const sexes[] = {"ženske pacijente", "muške pacijente", "sve pacijente"};
    for (int i = 0; i < 3; ++i) {
        Option3[i]->setText(QString::fromUtf8(sexes[i]));
        Option3[i]->setGeometry(twips(240, 300 + 270 * i, 3000, 255));
    }
    // All patients is the default, so sexLetter gives a null character until the user picks a sex.
    Option3[2]->setChecked(true);

    label(this, 4,
          QStringLiteral("Napomena: u statistiku nosite izvješće za sve pacijente, a prikaz po spolu je informativnog "
                         "karaktera i ne nosi se u statistiku"),
          twips(120, 2970, 5535, 855), grey);
    label(this, 5, QStringLiteral("Izvješće isprintajte u dva primjerka i oba predajte u ZZJZ (statistiku.)"),
          twips(120, 3930, 5535, 855), Qt::red, true);
    label(this, 2, QStringLiteral("U izvješće će biti uključeni samo oni pacijenti koji imaju ispravno upisan spol"),
          twips(120, 4890, 5535, 270), grey)
        ->setFont(QFont(QStringLiteral("Liberation Sans"), 7));
    label(this, 3, QStringLiteral("Molim prije kreiranja izvješća uskladite podatke s HZZO portala"),
          twips(120, 5160, 5535, 270), grey);

    Command1 = ui::ControlArray<QPushButton>(this, QStringLiteral("Command1"), 0, 3);
    const char* const captions[] = {"Ispis prednje strane god. izvj.", "Ispis stražnje strane god. izvj.",
                                    "Ispis praznog obrasca (prednja str.)", "Ispis praznog obrasca (stražnja str.)"};
    const QRect places[] = {twips(180, 5670, 2655, 525), twips(2940, 5670, 2655, 525), twips(180, 6270, 2655, 375),
                            twips(2940, 6270, 2655, 375)};
    for (int i = 0; i < 4; ++i) {
        Command1[i]->setText(QString::fromUtf8(captions[i]));
        Command1[i]->setGeometry(places[i]);
        if (i >= 2) Command1[i]->setFont(QFont(QStringLiteral("Liberation Sans"), 7));
        Command1[i]->setAutoDefault(true);
    }
    // Each button passes its own index, 0 to 3, to Command1_Click; the clicked flag is ignored.
    Command1.connectAll(&QPushButton::clicked, this, [this](int index, bool) { Command1_Click(index); });

    // Centred on the primary screen when there is one; otherwise the window keeps its default
    // place.
    if (QScreen* screen = QGuiApplication::primaryScreen())
        move(screen->availableGeometry().center() - rect().center());
}

// For example, on 10 April 2025 the day 100 days back is 31 December 2024, so the box shows 2024;
// on 11 April it shows 2025.
void godstatizv::onActivate()
{
    // The year of the day 100 days back: until early April the year before.
    Text1->setText(QStringLiteral("20") + fmt::formatDate(pclock::today().addDays(-100), u"yy"));
}

// Returning true accepts the close, after the main window has been shown again.
bool godstatizv::onCloseRequest()
{
    // Closed, the window is unloaded: it opens again with its first settings.
    back();
    ui::unload(this);
    return true;
}

void godstatizv::back()
{
    // The main window is shown only if one named prijem is registered; this window is hidden
    // either way.
    if (ui::Window* main = ui::windowByName(QStringLiteral("prijem"))) main->showWindow();
    hideWindow();
}

QChar godstatizv::sexLetter() const
{
    if (Option3[0]->isChecked()) return u'Ž';
    if (Option3[1]->isChecked()) return u'M';
    return {};
}

void godstatizv::Command1_Click(int index)
{
    // Only database errors are caught and shown as a message; any other exception passes on to the
    // caller.
    try {
        printSide(index);
    } catch (const db::Error& e) {
        ui::msg(QStringLiteral("Greška u radu s bazom podataka:\n") + e.message(), {}, ui::Icon::Critical);
    }
}

void godstatizv::printSide(int index)
{
    print::HandOver& h = print::handOver();
    QChar sex;
    BackSide back{};
    // Indexes 0 and 1 print the year's figures; 2 and 3 print the blank form and read nothing.
    if (index == 0 || index == 1) {
        const QString year = Text1->text();
        // The year must be four digits, for example 2024; "24" or "2O24" stops the print with a
        // message.
        if (!oldtext::like(year, u"####")) {
            ui::msg(QStringLiteral("Neispravno upisana godina izvješća, moraju biti 4 broja!"));
            return;
        }
        // The counters get only the last two digits of the year, for example "24" for 2024.
        const QString yy = year.right(2);
        sex = sexLetter();
        const QDate today = pclock::today();
        if (index == 0) {
            FrontSide front;
            {
                db::Database pelko(QStringLiteral("Pelko.mdb"));
                front = countFrontSide(pelko, yy, sex, today);
            }
            const QString nurse = ui::inputBox(nursePrompt, QStringLiteral("Pelko"), QString());
            fillFrontValues(h, front, year, int(oldtext::val(nurse)), core::state().practiceData);
            // A report of the patients without a sex opens in the editor only when one sex was
            // chosen and the temporary file could be written.
            if (!sex.isNull() && core::writeTempReport(QStringLiteral("Temp.rtx"), missingSexReport(front)))
                core::openTempReportInEditor();
        } else {
            db::Database pelko(QStringLiteral("Pelko.mdb"));
            back = countBackSide(pelko, yy, sex, today);
        }
    } else {
        sex = sexLetter();
    }
    // Every side except the filled front empties the handed-over values, so no figures left by an
    // earlier front print reach the layout.
    if (index != 0)
        for (auto& v : h.printValues) v = QString();
    // Indexes 0 and 2 use the front layout, and 1 and 3 use the back layout.
    h.printDocumentName = index == 0 || index == 2 ? QStringLiteral("GodStatIzv1") : QStringLiteral("GodStatIzv2");
    h.printOrientation = print::portrait;
    const print::PrintStatus layout = print::printLayoutDocument();
    // When the layout fails, the document is dropped before the failure is shown, so nothing is
    // left half printed.
    if (!layout) {
        print::abandonDocumentAndReturn();
        print::showFailure(layout);
        return;
    }
    print::Printer& p = print::currentPrinter();
    if (!sex.isNull()) {
        p.setCurrentX(175);
        p.setCurrentY(10);
        p.print(QStringLiteral("Spol: ") + (index < 2 ? QString(sex) : QString()));
    }
    // Only the filled back side draws its figures on top of the layout.
    if (index == 1) drawBackSide(p, back);
    const print::PrintStatus status = print::endDocumentAndReturn();
    if (!status) print::showFailure(status);
}

// The window is registered under its own name, the same name the constructor gives it.
void installAnnualReport() { ui::registerWindow<godstatizv>(QStringLiteral("godstatizv")); }

}  // namespace reports
