/*
 * Edits a patient's graphic dental status, kept in one row of table Status. Two ChartView widgets
 * paint the initial and the current chart from the window's StatusModel and report each left click
 * as a position and a surface. clickTooth applies the tool whose yellow frame shows to the model,
 * then repaints that chart. load() reads or creates the patient's row through Data1, which also
 * binds the two dates and the notes, and unpacks both charts from columns 5 and 7; save() packs
 * them back. needLoad_ and loadedFor_ decide when a showing or an activation reloads.
 */
#include "chart/status.h"

#include "chart/toothpainter.h"
#include "platform/clock.h"
#include "platform/db/database.h"
#include "platform/text/oldtext.h"
#include "platform/ui/controls.h"
#include "platform/ui/datacontrol.h"
#include "platform/ui/dialogs.h"
#include "platform/ui/registry.h"

#include <QFrame>
#include <QHelpEvent>
#include <QKeyEvent>
#include <QLabel>
#include <QMouseEvent>
#include <QPainter>
#include <QPlainTextEdit>
#include <QToolButton>
#include <QToolTip>

namespace chart {

PELKO_REGISTER_WINDOW(status);

namespace {

// The window's design lengths are twips; it is drawn a little smaller than the
// design so that it fits a screen of 768 lines with its title and menu.
constexpr double windowScale = 0.94;

// One inch is 1440 twips, so twipsToPixels(1440) is the screen's pixels per inch. The length in
// inches times that, shrunk by windowScale, is rounded once. At 96 pixels per inch the width 15240
// twips gives 96 × 10.583 × 0.94 ≈ 955 pixels.
int tw(double twips) { return qRound(ui::twipsToPixels(1440) * twips / 1440.0 * windowScale); }
QRect twRect(double x, double y, double w, double h) { return QRect(tw(x), tw(y), tw(w), tw(h)); }

const QColor bandBlue(0, 0, 128);
const QColor currentBackground(214, 232, 250);

// A plain child QWidget paints no background of its own. Auto-fill makes it paint the palette's
// Window colour, which turns these widgets into the blue bands and the chart backgrounds.
QWidget* panel(QWidget* parent, const QColor& colour, const QRect& geometry)
{
    auto* w = new QWidget(parent);
    w->setAutoFillBackground(true);
    QPalette pal = w->palette();
    pal.setColor(QPalette::Window, colour);
    w->setPalette(pal);
    w->setGeometry(geometry);
    return w;
}

// The object name matters, because the constructor finds the date labels again by it. A caller can
// still replace the font afterwards, as the tool captions do.
QLabel* whiteLabel(QWidget* parent, const QString& name, const QString& text, const QRect& geometry, int pointSize)
{
    auto* l = ui::make<QLabel>(parent, name, text);
    QPalette pal = l->palette();
    pal.setColor(QPalette::WindowText, Qt::white);
    l->setPalette(pal);
    QFont f = l->font();
    f.setBold(true);
    f.setPointSizeF(pointSize);
    l->setFont(f);
    l->setAlignment(Qt::AlignHCenter | Qt::AlignTop);
    l->setWordWrap(true);
    l->setGeometry(geometry);
    return l;
}

// The pixmap holds twice the pixels of the logical size and declares a device pixel ratio of 2.
// paintToolPicture therefore draws in logical units while the icon stays sharp on dense screens.
// The painter is ended before the pixmap goes into the icon.
QIcon toolIcon(int k, QSize size)
{
    const qreal dpr = 2;
    QPixmap pm(size * dpr);
    pm.setDevicePixelRatio(dpr);
    pm.fill(Qt::transparent);
    QPainter p(&pm);
    paintToolPicture(p, k, QRectF(QPointF(0, 0), QSizeF(size)));
    p.end();
    return QIcon(pm);
}

}  // namespace

// ---- ChartView ----

ChartView::ChartView(QWidget* parent, const StatusModel& model, int chartIndex)
    : QWidget(parent), model_(model), chart_(chartIndex)
{
    setMouseTracking(false);
}

double ChartView::scale() const
{
    return std::min(width() / chartDesignWidth, height() / chartDesignHeight);
}

// The space the scaled design leaves over is split evenly, so the chart is centred. A widget 1000
// wide with the design drawn 900 wide starts at x 50.
QPointF ChartView::origin() const
{
    const double s = scale();
    return {(width() - chartDesignWidth * s) / 2, (height() - chartDesignHeight * s) / 2};
}

// Design coordinates are scaled about the design origin and then shifted by origin(). toDesign
// undoes both, so a click maps back onto the same design point the painter used.
QRectF ChartView::toWidget(const QRectF& design) const
{
    const double s = scale();
    return QRectF(origin() + design.topLeft() * s, design.size() * s);
}

QPointF ChartView::toDesign(QPointF widgetPoint) const { return (widgetPoint - origin()) / scale(); }

QPoint ChartView::surfacePos(int toothSlot, int surface) const
{
    return (origin() + surfacePoint(toothSlot, surface) * scale()).toPoint();
}

QPoint ChartView::drawingPos(int toothSlot) const
{
    return (origin() + drawingPoint(toothSlot) * scale()).toPoint();
}

void ChartView::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    paintChart(p, model_, chart_, QRectF(rect()), false);
}

// The position numbers both charts together: the slot in this chart, plus toothCount on the
// current chart. With toothCount 32, slot 5 clicked on chart 1 gives 37, and status::clickTooth
// divides by toothCount to find the view. A click that hits no tooth emits nothing.
void ChartView::mousePressEvent(QMouseEvent* e)
{
    if (e->button() != Qt::LeftButton)
        return;
    if (const auto hit = hitTest(toDesign(e->position())))
        emit toothClicked(toothCount * chart_ + hit->toothSlot, hit->surface);
}

bool ChartView::event(QEvent* e)
{
    if (e->type() == QEvent::ToolTip) {
        auto* help = static_cast<QHelpEvent*>(e);
        const auto hit = hitTest(toDesign(help->pos()));
        // Only the centre surface carries the description of the stored tooth.
        if (hit && hit->surface == Centre && !hit->onDrawing) {
            const QString text = model_.description(toothCount * chart_ + hit->toothSlot);
            if (!text.isEmpty()) {
                QToolTip::showText(help->globalPos(), text, this);
                return true;
            }
        }
        // On a miss, or when the description is empty, any tooltip showing is removed. The event
        // is still reported as handled, so the base class shows no tooltip of its own.
        QToolTip::hideText();
        e->ignore();
        return true;
    }
    return QWidget::event(e);
}

// ---- status ----

status::status() : ui::Window(QStringLiteral("status"))
{
    setWindowTitle(QStringLiteral("Status pacijenta"));
    QAction* saveAction = menuBar()->addAction(QStringLiteral("   Spremi status   "));
    saveAction->setObjectName(QStringLiteral("spstat"));
    connect(saveAction, &QAction::triggered, this, &status::save);
    QMenu* options = ui::addMenu(menuBar(), QStringLiteral("opc"), QStringLiteral("   Opcije   "));
    connect(ui::addMenuItem(options, QStringLiteral("prespost"),
                            QString::fromUtf8("Preslikaj početni status u trenutni status")),
            &QAction::triggered, this, &status::copyInitialToCurrent);
    QAction* cancelAction = menuBar()->addAction(QStringLiteral("   Odustani   "));
    cancelAction->setObjectName(QStringLiteral("povr"));
    connect(cancelAction, &QAction::triggered, this, &status::cancel);

    // The window has no layout. Its fixed size is the client design plus the menu bar's height,
    // the client widget sits just under the menu bar, and the menu bar itself is placed by hand.
    setFixedSize(tw(15240), tw(10710) + menuBar()->sizeHint().height());
    auto* client = new QWidget(this);
    client->setGeometry(0, menuBar()->sizeHint().height(), tw(15240), tw(10710));
    menuBar()->setGeometry(0, 0, tw(15240), menuBar()->sizeHint().height());

    // The left band with the captions and the two dates, above and below the tool bar.
    QWidget* bandTop = panel(client, bandBlue, twRect(0, 0, 1305, 3870));
    // The bottom band starts at 5265 twips, where the tool bar (height 1395, starting at 3870)
    // ends. Labels in this band give their design y minus 5265 because they are its children: the
    // caption at 6400 sits at 1135.
    QWidget* bandBottom = panel(client, bandBlue, twRect(0, 5265, 1305, 5445));
    whiteLabel(bandTop, "Label1(82)", QString::fromUtf8("POČETNI STATUS "), twRect(60, 1200, 1185, 700), 10);
    // This empty label and the one below receive Datum and Datum2 from Data1, which finds them by
    // these names.
    whiteLabel(bandTop, "Label1(85)", {}, twRect(60, 1950, 1185, 300), 9);
    whiteLabel(bandBottom, "Label1(83)", QStringLiteral("TRENUTNI STATUS "), twRect(60, 6400 - 5265, 1185, 700), 10);
    whiteLabel(bandBottom, "Label1(86)", {}, twRect(60, 7150 - 5265, 1185, 300), 9);
    whiteLabel(bandBottom, "Label1(84)", QString::fromUtf8("BILJEŠKE"), twRect(60, 9400 - 5265, 1185, 300), 10);

    // The two charts, each on its background; the current one on light blue.
    QWidget* backgrounds[2] = {panel(client, Qt::white, twRect(1305, 0, 13935, 3870)),
                               panel(client, currentBackground, twRect(1305, 5265, 13935, 3825))};
    // Each place is relative to its background: the initial chart sits 40 twips down, the current
    // one 15.
    const QRect chartPlaces[2] = {twRect(15, 40, 13905, 3800), twRect(15, 15, 13905, 3800)};
    for (int c = 0; c < 2; ++c) {
        // The view keeps a reference to model_ and reads it at every paint, so a change in the
        // model shows after the view's update().
        auto* v = new ChartView(backgrounds[c], model_, c);
        v->setObjectName(ui::indexedName(QStringLiteral("Chart"), c));
        v->setGeometry(chartPlaces[c]);
        views_[size_t(c)] = v;
        connect(v, &ChartView::toothClicked, this, &status::clickTooth);
        // Tooth numbers along the outer edges, quadrant numbers at the cross of the lines.
        QFont numberFont = font();
        numberFont.setBold(true);
        numberFont.setPointSize(9);
        for (int i = 0; i < toothCount; ++i) {
            // Number labels are Label1(i) on the initial chart and Label1(50 + i) on the current
            // one. With 32 teeth and 18 tools, the names 0–31, the tool captions 32–49, 50–81 and
            // the band's 82–86 all differ. The findChild lookups below rely on that.
            auto* l = ui::make<QLabel>(v, ui::indexedName(QStringLiteral("Label1"), (c == 0 ? 0 : 50) + i),
                                       QString::number(toothNumber(i)));
            l->setFont(numberFont);
            l->setAlignment(Qt::AlignCenter);
        }
        // The captions go in the order of the rectangles built below: upper left, upper right,
        // lower left, lower right.
        const char* quadrants[4] = {"1", "2", "4", "3"};
        for (int q = 0; q < 4; ++q) {
            auto* l = ui::make<QLabel>(v, ui::indexedName(QStringLiteral("Label3"), 4 * c + q),
                                       QString::fromLatin1(quadrants[q]));
            QFont f = numberFont;
            f.setPointSize(11);
            l->setFont(f);
            l->setAlignment(Qt::AlignCenter);
        }
    }

    // The tool bar.
    QWidget* bar = panel(client, bandBlue, twRect(0, 3870, 15240, 1395));
    QFont captionFont = font();
    captionFont.setPointSizeF(6.5);
    for (int slot = 0; slot < toolCount; ++slot) {
        // Tools are laid out in toolBarOrder but stored by tool index k, so Shape1[k] and
        // Command1[k] belong to the same tool whatever slot shows it. The slot gives x: slot 2
        // starts at 255 + 2 × 830 = 1915 twips.
        const int k = toolBarOrder()[size_t(slot)];
        const Tool& tool = tools()[size_t(k)];
        const double x = 255 + slot * 830;
        auto* frame = ui::make<QFrame>(bar, ui::indexedName(QStringLiteral("Shape1"), k));
        // The frame reaches 60 twips past the button on each side: 705 + 120 = 825 wide and 675 +
        // 120 = 795 high.
        frame->setGeometry(twRect(x - 60, 120 - 60, 825, 795));
        frame->setStyleSheet(QStringLiteral("QFrame { border: 3px solid rgb(255,214,0); border-radius: 3px; }"));
        // Only a drawn outline around the chosen tool: the mouse reaches the button through it.
        frame->setAttribute(Qt::WA_TransparentForMouseEvents);
        // Which frame is shown is the chosen-tool state itself; chosenTool() reads it back.
        frame->hide();
        Shape1[size_t(k)] = frame;
        auto* button = ui::make<QToolButton>(bar, ui::indexedName(QStringLiteral("Command1"), k));
        button->setGeometry(twRect(x, 120, 705, 675));
        button->setToolTip(QString::fromUtf8(tool.tooltip));
        // The icon is six pixels smaller than the button so that it clears the border.
        button->setIconSize(button->size() - QSize(6, 6));
        button->setIcon(toolIcon(k, button->iconSize()));
        button->setAutoRaise(false);
        // A negative backColour means the tool has no colour of its own, so the button takes a
        // light grey.
        const QColor back = tool.backColour < 0 ? QColor(240, 240, 240) : QColor::fromRgb(QRgb(tool.backColour));
        button->setStyleSheet(QStringLiteral("QToolButton { background-color: %1; border: 1px solid #202040; }")
                                  .arg(back.name()));
        Command1[size_t(k)] = button;
        connect(button, &QToolButton::clicked, this, [this, k] { chooseTool(k); });
        QLabel* caption = whiteLabel(bar, ui::indexedName(QStringLiteral("Label1"), 32 + k),
                                     QString::fromUtf8(tool.label), twRect(x - 60, 870, 825, 480), 6);
        // Replaces the bold font that whiteLabel set with the window font at 6.5 points.
        caption->setFont(captionFont);
    }

    Text1 = ui::make<QPlainTextEdit>(client, QStringLiteral("Text1"));
    Text1->setGeometry(twRect(1305, 9150, 13085, 1095));
    Text1->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    // Label2 holds the patient id. load() takes the key from its text, and onActivate compares
    // that text with loadedFor_.
    Label2 = ui::make<QLabel>(client, QStringLiteral("Label2"));
    Label2->setGeometry(twRect(14440, 10020, 780, 300));

    Data1 = new ui::DataControl(this, QStringLiteral("Data1"));
    Data1->setDatabaseName(QStringLiteral("Pelko.mdb"));
    // The date labels are found by the names given above: Datum shows in the initial chart's band,
    // Datum2 in the current one's.
    Data1->bind(findChild<QLabel*>("Label1(85)"), QStringLiteral("Datum"));
    Data1->bind(findChild<QLabel*>("Label1(86)"), QStringLiteral("Datum2"));
    Data1->bind(Text1, QStringLiteral("Biljeske"));

    // Esc is taken by onKeyPreview instead, which asks whether to save.
    setEscRunsBack(false);

    // Place the number labels once the charts have their size.
    for (ChartView* v : views_) {
        // Label positions come from design rectangles through each view's mapping. They are set
        // only after the views have their fixed geometry, and since the views keep that size, no
        // later placing is needed.
        const int base = v->chartIndex() == 0 ? 0 : 50;
        for (int i = 0; i < toothCount; ++i)
            findChild<QLabel*>(ui::indexedName(QStringLiteral("Label1"), base + i))
                ->setGeometry(v->toWidget(numberRect(i)).toRect());
        const double mx = midlineX(), jy = jawLineY();
        // Four squares of 240 design units around the cross of the midline and the jaw line. They
        // sit 50 units from the midline on each side and 30 units from the jaw line.
        const QRectF q[4] = {{mx - 290, jy - 270, 240, 240}, {mx + 50, jy - 270, 240, 240},
                             {mx - 290, jy + 30, 240, 240}, {mx + 50, jy + 30, 240, 240}};
        for (int k = 0; k < 4; ++k)
            findChild<QLabel*>(ui::indexedName(QStringLiteral("Label3"), 4 * v->chartIndex() + k))
                ->setGeometry(v->toWidget(q[k]).toRect());
    }
}

void status::showFor(const QString& surname, const QString& firstName, const QString& patientId)
{
    setWindowTitle(QStringLiteral("Status pacijenta: ") + surname + ' ' + firstName);
    Label2->setText(patientId);
    // showWindow may activate the window, and onActivate then loads and clears needLoad_. If the
    // window was already active, no activation comes and the flag stays set. Either way the row is
    // loaded exactly once.
    needLoad_ = true;
    showWindow();
    if (needLoad_)  // it was already the active window: no activation came
        load();
}

int status::chosenTool() const
{
    // isHidden reports the frame's own hidden flag, so the answer holds even while the window
    // itself is not shown.
    for (int k = 0; k < toolCount; ++k)
        if (!Shape1[size_t(k)]->isHidden())
            return k;
    return -1;
}

QString status::centreToolTip(int position) const { return model_.description(position); }

void status::chooseTool(int k)
{
    for (QFrame* f : Shape1)
        f->hide();
    // at() throws for a k outside the tools. Since every frame is hidden first, at most one shows.
    Shape1.at(size_t(k))->show();
}

void status::clickTooth(int position, int surface)
{
    const int k = chosenTool();
    // Without a chosen tool a click changes nothing. load() always chooses tool 0, so this only
    // happens before the first load.
    if (k < 0)
        return;
    model_.applyTool(k, position, surface);
    // position / toothCount is 0 for the initial chart and 1 for the current one, so only the
    // changed chart repaints.
    views_[size_t(position / toothCount)]->update();
}

void status::copyInitialToCurrent()
{
    if (!ui::confirm(QString::fromUtf8("Ovaj postupak preslikat će početni status na trenutni status. Nakon ovog "
                                       "postupka početni i trenutni status bit će jednaki!\r\nŽelite li nastaviti?"),
                     QStringLiteral("Preslikavanje početnog statusa u trenutni status")))
        return;
    model_.copyInitialToCurrent();
    // Only the current chart changed.
    views_[1]->update();
}

void status::onActivate()
{
    // A switch back from the chart window keeps the edits; a showing loads.
    if (needLoad_ || !loadedFor_ || *loadedFor_ != Label2->text())
        load();
}

void status::hideEvent(QHideEvent* e)
{
    // The next showing starts from the stored row: its load drops the model's edits and any
    // unsaved notes.
    needLoad_ = true;
    ui::Window::hideEvent(e);
}

void status::load()
{
    // Cleared here, so showFor can see that the activation already loaded.
    needLoad_ = false;
    loadedFor_ = Label2->text();
    model_.reset();
    // Notes typed and not saved go with the charts' edits.
    Data1->cancelChanges();
    // The id comes from Label2's text through oldtext::val.
    const qint64 id = qint64(oldtext::val(Label2->text()));
    Data1->setRecordSource(QStringLiteral("SELECT * FROM Status WHERE IDPac = ?"), {id});
    Data1->refresh();
    // A patient without a row gets one with Vrsta 1 and both dates set to today, so the window
    // edits a stored row. If the insert fails, both charts unpack from an empty text.
    if (!Data1->hasRow()) {
        const QDate today = pclock::today();
        Data1->database().exec(QStringLiteral("INSERT INTO Status (Vrsta, IDPac, Datum, Datum2) VALUES (1, ?, ?, ?)"),
                               {id, today, today});
        Data1->refresh();
    }
    for (int c = 0; c < 2; ++c)
        model_.unpack(c, Data1->hasRow() ? Data1->value(5 + 2 * c).toString() : QString());
    // Every load starts with tool 0 chosen, so a click always has a tool.
    chooseTool(0);
    repaintCharts();
}

void status::repaintCharts()
{
    for (ChartView* v : views_)
        v->update();
}

void status::save()
{
    // Without a row nothing is written and the window just hides.
    if (Data1->hasRow()) {
        // In the table's column order, 5 is Pocetni, 7 is Trenutni and 4 is Datum2. A save
        // therefore also stamps the current chart's date with today.
        Data1->setValue(5, model_.pack(0));
        Data1->setValue(7, model_.pack(1));
        Data1->setValue(4, pclock::today());
        if (!Data1->updateRecord())
            return;  // the user was told; the window stays with its edits
    }
    hideWindow();
}

void status::cancel()
{
    // Drops Data1's pending edits. The model's edits are dropped by the next load, because hiding
    // sets needLoad_.
    Data1->cancelChanges();
    hideWindow();
}

void status::askSaveOnLeave()
{
    // Either answer leaves: yes saves and hides unless the update fails, no drops the edits.
    if (ui::confirm(QString::fromUtf8("Želite li spremiti promjene u statusu?"),
                    QStringLiteral("Spremanje promjena u statusu")))
        save();
    else
        cancel();
}

bool status::onKeyPreview(QKeyEvent* e)
{
    // Esc is consumed here; other keys go on to the window.
    if (e->key() == Qt::Key_Escape) {
        askSaveOnLeave();
        return true;
    }
    return false;
}

}  // namespace chart
