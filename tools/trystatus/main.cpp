// Opens the graphic dental status over a stand-in chart window in a program folder
// (for example a synthetic practice), for trying it by hand:
//   trystatus FOLDER [--patient ID] [--every-state] [--shot FILE.png] [--pdf FILE.pdf]
// --every-state stores, for the patient, an initial chart and a current chart that
// hold every state of every slot between them. --shot saves an image of the
// screen with the window and ends; --pdf draws both charts on an A4 page through
// the same painting routine and ends.
#include "app/allschemas.h"
#include "chart/status.h"
#include "chart/toothpainter.h"
#include "platform/db/database.h"
#include "platform/schema/schema.h"
#include "platform/ui/registry.h"

#include <QApplication>
#include <QDir>
#include <QPageSize>
#include <QPainter>
#include <QPdfWriter>
#include <QPixmap>
#include <QScreen>
#include <QTimer>
#include <cstdio>

namespace {

class ChartStandIn : public ui::Window {
public:
    ChartStandIn() : ui::Window("karton")
    {
        setWindowTitle("Karton (zamjena)");
        resize(900, 600);
    }
};

// Every tool on some tooth of each chart, so that every state shows.
chart::StatusModel everyState()
{
    using namespace chart;
    StatusModel m;
    int p = 0;
    for (int c = 0; c < 2; ++c) {
        p = 32 * c;
        m.applyTool(1, p + 0, Upper);
        m.applyTool(2, p + 0, Right);
        m.applyTool(3, p + 0, Lower);
        m.applyTool(6, p + 1, Centre);
        m.applyTool(7, p + 1, Centre);
        m.applyTool(15, p + 1, Centre);
        m.applyTool(4, p + 2, Centre);
        m.applyTool(5, p + 3, Centre);
        m.applyTool(1, p + 4, Centre);
        m.applyTool(9, p + 5, Centre);
        m.applyTool(10, p + 6, Centre);
        m.applyTool(8, p + 6, Centre);
        m.applyTool(12, p + 7, Centre);
        m.applyTool(13, p + 8, Centre);
        m.applyTool(3, p + 8, Upper);
        m.applyTool(14, p + 9, Centre);
        m.applyTool(11, p + 10, Centre);
        m.applyTool(11, p + 11, Centre);
        m.applyTool(16, p + 12, Centre);
        m.applyTool(17, p + 12, Centre);
        m.applyTool(2, p + 13, Centre);
        m.applyTool(2, p + 13, Left);
        m.applyTool(7, p + 14, Centre);
        m.applyTool(8, p + 14, Centre);
        m.applyTool(3, p + 17, Centre);
        m.applyTool(1, p + 18, Left);
        m.applyTool(15, p + 18, Centre);
        m.applyTool(7, p + 18, Centre);
        m.applyTool(4, p + 20, Centre);
        m.applyTool(2, p + 20, Lower);
        m.applyTool(6, p + 22, Centre);
        m.applyTool(13, p + 22, Centre);
        m.applyTool(14, p + 25, Centre);
        m.applyTool(17, p + 25, Centre);
        m.applyTool(10, p + 27, Centre);
        m.applyTool(16, p + 28, Centre);
        m.applyTool(5, p + 31, Centre);
    }
    m.applyTool(0, 32 + 2, Centre);  // the extracted tooth of the start got an implant later
    m.applyTool(14, 32 + 2, Centre);
    m.applyTool(15, 32 + 2, Centre);
    return m;
}

void writePdf(const QString& file, const chart::StatusModel& m)
{
    QPdfWriter pdf(file);
    pdf.setPageSize(QPageSize(QPageSize::A4));
    pdf.setPageOrientation(QPageLayout::Landscape);
    pdf.setResolution(300);
    QPainter p(&pdf);
    const QRect page = p.viewport();
    QFont f("Liberation Sans");
    f.setPixelSize(page.height() / 40);
    f.setBold(true);
    p.setFont(f);
    const double h = page.height() * 0.42;
    p.drawText(QRectF(0, 0, page.width(), h * 0.1), QString::fromUtf8("POČETNI STATUS"));
    chart::paintChart(p, m, 0, QRectF(0, h * 0.1, page.width(), h), true);
    p.drawText(QRectF(0, h * 1.2, page.width(), h * 0.1), QStringLiteral("TRENUTNI STATUS"));
    chart::paintChart(p, m, 1, QRectF(0, h * 1.3, page.width(), h), true);
}

}  // namespace

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    QString folder, shot, pdf, patient = "1";
    bool every = false;
    const QStringList args = app.arguments().mid(1);
    for (int i = 0; i < args.size(); ++i) {
        if (args[i] == "--shot" && i + 1 < args.size()) shot = QFileInfo(args[++i]).absoluteFilePath();
        else if (args[i] == "--pdf" && i + 1 < args.size()) pdf = QFileInfo(args[++i]).absoluteFilePath();
        else if (args[i] == "--patient" && i + 1 < args.size()) patient = args[++i];
        else if (args[i] == "--every-state") every = true;
        else folder = args[i];
    }
    if (!folder.isEmpty() && !QDir().mkpath(folder)) return 1;
    if (!folder.isEmpty() && !QDir::setCurrent(folder)) {
        std::fprintf(stderr, "cannot use folder %s\n", qPrintable(folder));
        return 1;
    }
    app::declareAllTables();
    schema::ensureAll();
    const chart::StatusModel model = everyState();
    QString surname = "PACIJENT", first = patient;
    {
        db::Database d("Pelko.mdb");
        const auto r = d.rows("SELECT Prezime, Ime FROM Popis WHERE ID = ?", {patient.toLongLong()});
        if (!r.empty()) {
            surname = r[0][0].toString();
            first = r[0][1].toString();
        }
        if (every) {
            d.exec("DELETE FROM Status WHERE IDPac = ?", {patient.toLongLong()});
            d.exec("INSERT INTO Status (Vrsta, IDPac, Datum, Datum2, Pocetni, Trenutni, Biljeske) "
                   "VALUES (1, ?, '2021-02-03', '2024-03-15', ?, ?, ?)",
                   {patient.toLongLong(), model.pack(0), model.pack(1),
                    QString::fromUtf8("Alergija na lateks. Kontrola 36 za šest mjeseci.")});
        }
    }
    if (!pdf.isEmpty()) {
        writePdf(pdf, model);
        std::printf("written %s\n", qPrintable(pdf));
        return 0;
    }
    auto* chartWindow = ui::window<ChartStandIn>();
    chartWindow->showWindow();
    auto* w = ui::window<chart::status>();
    w->showFor(surname, first, patient);
    if (!shot.isEmpty()) {
        QTimer::singleShot(800, w, [shot] {
            const QPixmap screen = QGuiApplication::primaryScreen()->grabWindow(0);
            std::printf("%s %s\n", screen.save(shot) ? "saved" : "could not save", qPrintable(shot));
            std::fflush(stdout);
            QCoreApplication::exit(0);  // quit() would ask the windows to close
        });
    }
    const int rc = app.exec();
    ui::destroyAllWindows();
    return rc;
}
