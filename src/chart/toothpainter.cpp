/*
 * Lays out and paints the 32-tooth chart in fixed design units. Each tooth slot gets a column, a
 * five-surface cross beside the jaw line, and a drawing of the tooth beyond that cross, with upper
 * teeth above and lower teeth below. The placing routines (crossRect, drawingRect, numberRect,
 * hitTest, surfacePoint) all derive from the same column and row constants, so painting and hit
 * testing agree. A tooth is painted in layers: outline drawing, crown mark, root mark, apex,
 * trepanation, then the cross. paintChart scales the whole design into a target rectangle, and
 * paintToolPicture reuses the same pieces for one tool's button.
 */
#include "chart/toothpainter.h"

#include <QFont>
#include <QPainter>
#include <QPainterPath>
#include <QPolygonF>
#include <cmath>

namespace chart {

namespace {

// The cross is a square of this side, and its centre square has side centreSize, so each of the
// four outer bands is (705 - 360) / 2 = 172.5 units deep.
constexpr double crossSize = 705;
constexpr double centreSize = 360;
// From the top: upper drawings end at 1140, upper crosses span 1170 to 1875, the jaw line is at
// 1900, lower crosses span 1925 to 2630, and lower drawings start at 2660. The 30-unit gaps mean
// no point lies in both a drawing box and a cross.
constexpr double upperDrawingBottom = 1140;
constexpr double upperCrossTop = 1170;
constexpr double jawLine = 1900;
constexpr double lowerCrossTop = 1925;
constexpr double lowerDrawingTop = 2660;

// Slots 0..15 form the upper row and 16..31 the lower, each running left to right, so one column
// number serves both rows: slots 3 and 19 share column 3.
int column(int toothSlot) { return toothSlot % 16; }

double columnX(int toothSlot)
{
    const int col = column(toothSlot);
    // Columns are 840 apart, and columns 8 and up move a further 510 to open a gap at the midline.
    // Column 7 starts at 6030, column 8 at 7380, and column 15 ends at 13965, inside the 14100
    // width.
    return 150 + col * 840 + (col >= 8 ? 510 : 0);
}

QSizeF drawingSize(int toothSlot)
{
    // The size depends only on the tooth's place in its quadrant (the last digit of its number),
    // so 14 and 44 share a size; only molars differ between upper and lower.
    const int n = toothNumber(toothSlot) % 10;
    switch (n) {
    case 1: return {400, 840};
    case 2: return {340, 800};
    case 3: return {420, 900};
    case 4:
    case 5: return {440, 800};
    case 8: return {500, 690};
    default: return {540, isUpperTooth(toothSlot) ? 720.0 : 740.0};
    }
}

// The tooth drawing in unit coordinates: u across (0 left, 1 right), v along the
// tooth (0 the root tips, 1 the biting edge, which faces the cross).
struct RootShape {
    // left and right bound the root at the neck; apexX and apexV place its tip.
    double left, right, apexX, apexV;
};
struct Shape {
    double cervical;  // v of the line between crown and roots
    std::vector<RootShape> roots;
    ToothKind kind;
};

// The neck height comes from the kind and the roots from the count. An upper molar gets three
// roots, and the outer two have tips at v 0.07, so they are slightly shorter than the middle one.
Shape shapeOf(int toothSlot)
{
    Shape s;
    s.kind = toothKind(toothSlot);
    switch (s.kind) {
    case ToothKind::Incisor: s.cervical = 0.58; break;
    case ToothKind::Canine: s.cervical = 0.62; break;
    case ToothKind::Premolar: s.cervical = 0.58; break;
    case ToothKind::Molar: s.cervical = 0.55; break;
    }
    switch (rootCount(toothSlot)) {
    case 1: s.roots = {{0.18, 0.82, 0.5, 0.0}}; break;
    case 2: s.roots = {{0.08, 0.47, 0.24, 0.03}, {0.53, 0.92, 0.76, 0.03}}; break;
    default: s.roots = {{0.05, 0.37, 0.15, 0.07}, {0.36, 0.64, 0.5, 0.0}, {0.63, 0.95, 0.85, 0.07}}; break;
    }
    return s;
}

// Maps unit coordinates into the drawing box: upper teeth have their roots up,
// lower teeth down, the crown always towards the cross.
struct UnitMap {
    QRectF box;
    bool upper;
    QPointF operator()(double u, double v) const
    {
        // For tooth 11 the upper box has top 300 and height 840, so v 0.58 maps to y 787.2. A
        // lower box with the same height starting at 2660 maps v 0.58 to 3500 - 487.2 = 3012.8.
        return {box.left() + u * box.width(), upper ? box.top() + v * box.height() : box.bottom() - v * box.height()};
    }
};

// grow widens the outline and moves the neck towards the roots by the same amount; grow 0.04 gives
// the cap that paintCrownMark draws over the crown. The path runs from the left neck up the side,
// across a biting edge shaped by the kind, and back down to the right neck.
QPainterPath crownPath(const Shape& s, const UnitMap& m, double grow = 0)
{
    const double c = s.cervical - grow;
    const double l = 0.12 - grow, r = 0.88 + grow, edge = 1.0 + grow * 0.5;
    // The sides bulge most 30% of the way from the neck to the edge, with control points just
    // outside the box (u -0.03 and 1.03).
    const double mid = c + 0.3 * (1 - c);
    QPainterPath p(m(l, c));
    p.quadTo(m(-0.03 - grow, mid), m(0.03 - grow, 0.9));
    switch (s.kind) {
    case ToothKind::Incisor:
        p.quadTo(m(0.05, edge), m(0.2, edge));
        p.lineTo(m(0.8, edge));
        p.quadTo(m(0.95, edge), m(0.97 + grow, 0.9));
        break;
    case ToothKind::Canine:
        p.quadTo(m(0.2, 0.97 + grow * 0.5), m(0.5, edge + 0.02));
        p.quadTo(m(0.8, 0.97 + grow * 0.5), m(0.97 + grow, 0.9));
        break;
    case ToothKind::Premolar:
        p.quadTo(m(0.26, edge + 0.06), m(0.5, 0.94 + grow * 0.5));
        p.quadTo(m(0.74, edge + 0.06), m(0.97 + grow, 0.9));
        break;
    case ToothKind::Molar:
        p.quadTo(m(0.17, edge + 0.05), m(0.34, 0.95 + grow * 0.5));
        p.quadTo(m(0.5, edge + 0.05), m(0.66, 0.95 + grow * 0.5));
        p.quadTo(m(0.83, edge + 0.05), m(0.97 + grow, 0.9));
        break;
    }
    p.quadTo(m(1.03 + grow, mid), m(r, c));
    p.closeSubpath();
    return p;
}

QPainterPath rootPath(const RootShape& r, double cervical, const UnitMap& m)
{
    // The root starts slightly inside the crown, so the crown drawn after it covers the join
    // without a gap.
    const double base = cervical + 0.03;
    QPainterPath p(m(r.left, base));
    p.cubicTo(m(r.left + 0.01, cervical * 0.5), m(r.apexX - 0.1, r.apexV + 0.1), m(r.apexX, r.apexV));
    p.cubicTo(m(r.apexX + 0.1, r.apexV + 0.1), m(r.right - 0.01, cervical * 0.5), m(r.right, base));
    p.closeSubpath();
    return p;
}

// The root canal of one root: from the pulp chamber to just short of the tip.
std::pair<QPointF, QPointF> canal(const RootShape& r, const Shape& s, const UnitMap& m)
{
    const double c = s.cervical;
    // The canal starts in the pulp chamber, 12% of the crown height past the neck, and ends 0.06
    // short of the tip. For an incisor (cervical 0.58) it starts at v 0.63.
    return {m((r.left + r.right) / 2, c + 0.12 * (1 - c)), m(r.apexX, r.apexV + 0.06)};
}

// Round caps and joins make the very thick strokes used for canals and posts end in rounded ends.
QPen pen(const QColor& c, double width)
{
    QPen p(c, width);
    p.setCapStyle(Qt::RoundCap);
    p.setJoinStyle(Qt::RoundJoin);
    return p;
}

const QColor outline(80, 72, 64);
const QColor crownFill(252, 249, 238);
const QColor rootFill(238, 226, 198);
const QColor markBlue(0, 84, 214);
const QColor markYellow(246, 204, 0);
const QColor markOrange(255, 136, 0);
const QColor crownGold(214, 178, 92);

void paintDrawing(QPainter& p, const Shape& s, const UnitMap& m)
{
    // Roots come first, so the crown fill covers their upper ends.
    p.setPen(pen(outline, 16));
    p.setBrush(rootFill);
    for (const RootShape& r : s.roots)
        p.drawPath(rootPath(r, s.cervical, m));
    p.setBrush(crownFill);
    p.drawPath(crownPath(s, m));
}

void paintRootMark(QPainter& p, Root root, const Shape& s, const UnitMap& m)
{
    const double w = m.box.width();
    switch (root) {
    case Root::None: return;
    case Root::CanalFilling:
    case Root::Gangrene:
    case Root::Pulpitis: {
        // Blue marks a canal filling, black gangrene and red pulpitis.
        const QColor c = root == Root::CanalFilling ? markBlue : root == Root::Gangrene ? QColor(0, 0, 0)
                                                                                          : QColor(230, 0, 0);
        p.setPen(pen(c, 60));
        // One line is drawn per root, so a two-rooted tooth shows two canals.
        for (const RootShape& r : s.roots) {
            const auto [from, to] = canal(r, s, m);
            p.drawLine(from, to);
        }
        if (root != Root::CanalFilling) {
            // The pulp chamber, inflamed or dead.
            p.setPen(Qt::NoPen);
            p.setBrush(c);
            p.drawEllipse(m(0.5, s.cervical + 0.14 * (1 - s.cervical)), w * 0.17, w * 0.12);
        }
        return;
    }
    case Root::Implant: {
        // The screw runs from near the root tip to just past the neck.
        const double top = 0.02, bottom = s.cervical + 0.04;
        QPainterPath screw(m(0.3, bottom));
        screw.lineTo(m(0.3, top + 0.1));
        screw.quadTo(m(0.3, top), m(0.5, top));
        screw.quadTo(m(0.7, top), m(0.7, top + 0.1));
        screw.lineTo(m(0.7, bottom));
        screw.closeSubpath();
        p.setPen(pen(QColor(70, 70, 70), 16));
        p.setBrush(QColor(150, 150, 152));
        p.drawPath(screw);
        p.setPen(pen(QColor(70, 70, 70), 14));
        // Sloping thread lines are drawn every 0.07 and stop 0.03 short of the screw's neck end.
        for (double v = top + 0.12; v < bottom - 0.03; v += 0.07)
            p.drawLine(m(0.3, v), m(0.7, v + 0.035));
        return;
    }
    case Root::Post:
        // A wide dark line under a narrower yellow one gives an outlined post. It runs from 30%
        // into the crown down to v = 0.35 × cervical inside the root.
        p.setPen(pen(QColor(120, 90, 0), 95));
        p.drawLine(m(0.5, s.cervical + 0.3 * (1 - s.cervical)), m(0.5, s.cervical * 0.35));
        p.setPen(pen(markYellow, 65));
        p.drawLine(m(0.5, s.cervical + 0.3 * (1 - s.cervical)), m(0.5, s.cervical * 0.35));
        return;
    }
}

void paintApex(QPainter& p, const Shape& s, const UnitMap& m)
{
    // A red bar is drawn across each root tip, slightly towards the crown.
    p.setPen(pen(QColor(230, 0, 0), 60));
    for (const RootShape& r : s.roots)
        p.drawLine(m(r.apexX - 0.15, r.apexV + 0.02), m(r.apexX + 0.15, r.apexV + 0.02));
}

void paintCrownMark(QPainter& p, Crown crown, const Shape& s, const UnitMap& m)
{
    // Crown and buildup share one field, so at most one of the two is drawn.
    if (crown == Crown::Crown) {
        p.setPen(pen(QColor(110, 80, 10), 30));
        p.setBrush(crownGold);
        // The grown crown path is drawn over the crown drawing and hides it.
        p.drawPath(crownPath(s, m, 0.04));
        // The cap's edge at the neck of the tooth.
        p.setPen(pen(QColor(110, 80, 10), 22));
        p.drawLine(m(0.1, s.cervical + 0.08), m(0.9, s.cervical + 0.08));
    } else if (crown == Crown::Buildup) {
        const double c = s.cervical;
        QPainterPath core(m(0.26, c - 0.02));
        core.lineTo(m(0.2, c + 0.75 * (1 - c)));
        core.quadTo(m(0.5, c + 0.85 * (1 - c)), m(0.8, c + 0.75 * (1 - c)));
        core.lineTo(m(0.74, c - 0.02));
        core.closeSubpath();
        p.setPen(pen(QColor(170, 80, 0), 60));
        // The post is drawn before the core, dark then orange, so the core covers the post's upper
        // end.
        p.drawLine(m(0.5, c), m(0.5, c * 0.45));
        p.setPen(pen(markOrange, 40));
        p.drawLine(m(0.5, c), m(0.5, c * 0.45));
        p.setPen(pen(QColor(170, 80, 0), 20));
        p.setBrush(markOrange);
        p.drawPath(core);
    }
}

void paintTrepanation(QPainter& p, const Shape& s, const UnitMap& m)
{
    const double w = m.box.width();
    // A ring with a dot, placed 55% of the way from the neck to the biting edge.
    const QPointF c = m(0.5, s.cervical + 0.55 * (1 - s.cervical));
    p.setPen(pen(Qt::black, 28));
    p.setBrush(Qt::white);
    p.drawEllipse(c, w * 0.16, w * 0.16);
    p.setPen(Qt::NoPen);
    p.setBrush(Qt::black);
    p.drawEllipse(c, w * 0.06, w * 0.06);
}

// The surfaces of the cross: the centre square and four trapezoids around it.
QPolygonF surfacePolygon(const QRectF& box, int surface)
{
    // The inset scales with the box: a 705 box gets 172.5, and a cross of any other size keeps the
    // same proportions. Each outer polygon runs along one outer edge and back along the matching
    // inner edge.
    const double inset = (box.width() - box.width() * centreSize / crossSize) / 2;
    const QRectF in = box.adjusted(inset, inset, -inset, -inset);
    switch (surface) {
    case Upper: return QPolygonF({box.topLeft(), box.topRight(), in.topRight(), in.topLeft()});
    case Right: return QPolygonF({box.topRight(), box.bottomRight(), in.bottomRight(), in.topRight()});
    case Lower: return QPolygonF({box.bottomRight(), box.bottomLeft(), in.bottomLeft(), in.bottomRight()});
    case Left: return QPolygonF({box.bottomLeft(), box.topLeft(), in.topLeft(), in.bottomLeft()});
    default: return QPolygonF(in);
    }
}

// These three states stand for the whole tooth and are drawn across the whole cross instead of in
// the centre square.
bool isWholeCentreSymbol(Surface s) { return s == Surface::NoTooth || s == Surface::Ex || s == Surface::Pontic; }

void paintCentreSymbol(QPainter& p, Surface s, const QRectF& box)
{
    const double w = box.width();
    const QRectF inner = box.adjusted(w * 0.12, w * 0.12, -w * 0.12, -w * 0.12);
    switch (s) {
    case Surface::Ex:
        p.setPen(pen(QColor(25, 25, 25), w * 0.13));
        p.drawLine(inner.topLeft(), inner.bottomRight());
        p.drawLine(inner.topRight(), inner.bottomLeft());
        break;
    case Surface::NoTooth:
        p.setPen(pen(QColor(120, 120, 120), w * 0.07));
        p.setBrush(QColor(205, 205, 205));
        p.drawEllipse(inner.adjusted(w * 0.06, w * 0.06, -w * 0.06, -w * 0.06));
        p.setPen(pen(QColor(225, 0, 0), w * 0.1));
        p.drawLine(inner.bottomLeft(), inner.topRight());
        break;
    case Surface::Pontic: {
        // The pontic bar spans the full width at 32% of the height, with two white divider lines.
        const QRectF bar(box.left(), box.center().y() - w * 0.16, w, w * 0.32);
        p.setPen(pen(QColor(0, 40, 140), w * 0.04));
        p.setBrush(markBlue);
        p.drawRect(bar);
        p.setPen(pen(Qt::white, w * 0.04));
        for (double x : {0.33, 0.67})
            p.drawLine(QPointF(box.left() + w * x, bar.top() + w * 0.06), QPointF(box.left() + w * x, bar.bottom() - w * 0.06));
        break;
    }
    case Surface::Fracture: {
        // The fracture zigzag is fitted into the bounding box of the centre square.
        const QRectF c = surfacePolygon(box, Centre).boundingRect();
        p.setPen(pen(markBlue, w * 0.07));
        p.setBrush(Qt::NoBrush);
        QPolygonF zig({QPointF(c.left() + c.width() * 0.2, c.top()), QPointF(c.left() + c.width() * 0.6, c.top() + c.height() * 0.4),
                       QPointF(c.left() + c.width() * 0.35, c.top() + c.height() * 0.6), QPointF(c.left() + c.width() * 0.8, c.bottom())});
        p.drawPolyline(zig);
        break;
    }
    default: break;
    }
}

void paintCross(QPainter& p, const ToothState& t, const QRectF& box)
{
    const Surface centre = t.surface[Centre];
    // Whole-cross symbols are painted first. For a removed tooth the outer surfaces are None and
    // are only outlined without a brush, so the symbol shows through them.
    if (isWholeCentreSymbol(centre))
        paintCentreSymbol(p, centre, box);
    for (int s = 1; s < 5; ++s) {
        const Surface v = t.surface[size_t(s)];
        if (v == Surface::None) {
            // An empty surface: only a faint outline, so that it can still be found.
            p.setPen(pen(QColor(150, 150, 160, 90), 8));
            p.setBrush(Qt::NoBrush);
        } else {
            p.setPen(pen(outline, 14));
            p.setBrush(surfaceColour(v));
        }
        p.drawPolygon(surfacePolygon(box, s));
    }
    // The centre square is painted last, over the inner edges of the four outer surfaces.
    if (!isWholeCentreSymbol(centre)) {
        p.setPen(pen(outline, 14));
        // A fractured centre is filled in the healthy colour, with the zigzag drawn on top.
        p.setBrush(centre == Surface::Fracture ? surfaceColour(Surface::Healthy) : surfaceColour(centre));
        p.drawPolygon(surfacePolygon(box, Centre));
        if (centre == Surface::Fracture)
            paintCentreSymbol(p, centre, box);
    }
}

}  // namespace

QRectF crossRect(int toothSlot)
{
    const bool upper = isUpperTooth(toothSlot);
    return {columnX(toothSlot), upper ? upperCrossTop : lowerCrossTop, crossSize, crossSize};
}

QRectF drawingRect(int toothSlot)
{
    const QSizeF size = drawingSize(toothSlot);
    // The drawing is centred in the cross's column. For tooth 11 (slot 7, width 400), x = 6030 +
    // 152.5 = 6182.5.
    const double x = columnX(toothSlot) + (crossSize - size.width()) / 2;
    return isUpperTooth(toothSlot) ? QRectF(x, upperDrawingBottom - size.height(), size.width(), size.height())
                                   : QRectF(x, lowerDrawingTop, size.width(), size.height());
}

QRectF numberRect(int toothSlot)
{
    // Upper numbers stand in a 230-unit band at the top of the chart, lower numbers in one at the
    // bottom.
    return isUpperTooth(toothSlot) ? QRectF(columnX(toothSlot), 0, crossSize, 230)
                                   : QRectF(columnX(toothSlot), chartDesignHeight - 230, crossSize, 230);
}

// The midline lies halfway between the end of column 7 (6735) and the start of column 8 (7380), at
// 7057.5.
double midlineX() { return (columnX(7) + crossSize + columnX(8)) / 2; }
double jawLineY() { return jawLine; }

std::optional<ChartHit> hitTest(QPointF pt)
{
    // Slots are checked in order, and the first cross or drawing containing the point decides the
    // result.
    for (int i = 0; i < toothCount; ++i) {
        const QRectF box = crossRect(i);
        if (box.contains(pt)) {
            // Surface 0, the centre square, is tested first; the trapezoids follow.
            for (int s = 0; s < 5; ++s)
                if (surfacePolygon(box, s).containsPoint(pt, Qt::OddEvenFill))
                    return ChartHit{i, s, false};
            // A point inside the box that no polygon reports as containing counts as the centre.
            return ChartHit{i, Centre, false};
        }
        if (drawingRect(i).contains(pt))
            return ChartHit{i, Centre, true};
    }
    return std::nullopt;
}

QPointF surfacePoint(int toothSlot, int surface)
{
    const QRectF b = crossRect(toothSlot);
    // 86.25 is half the 172.5-unit band, so the point sits midway through the trapezoid.
    const double edge = (crossSize - centreSize) / 4;
    switch (surface) {
    case Upper: return {b.center().x(), b.top() + edge};
    case Right: return {b.right() - edge, b.center().y()};
    case Lower: return {b.center().x(), b.bottom() - edge};
    case Left: return {b.left() + edge, b.center().y()};
    default: return b.center();
    }
}

QPointF drawingPoint(int toothSlot) { return drawingRect(toothSlot).center(); }

QColor surfaceColour(Surface s)
{
    switch (s) {
    case Surface::Healthy: return {236, 235, 235};
    case Surface::Composite: return {132, 195, 38};
    case Surface::Amalgam: return {0, 146, 64};
    case Surface::Caries: return {218, 37, 29};
    case Surface::Devital: return {195, 195, 194};
    case Surface::Pontic:
    case Surface::Fracture: return markBlue;
    case Surface::NoTooth: return {205, 205, 205};
    case Surface::Ex: return {25, 25, 25};
    case Surface::None: break;
    }
    // None and any unlisted state give a transparent fill.
    return Qt::transparent;
}

void paintTooth(QPainter& p, const ToothState& t, int toothSlot, const QRectF& drawingBox, const QRectF& crossBox)
{
    const Shape s = shapeOf(toothSlot);
    const UnitMap m{drawingBox, isUpperTooth(toothSlot)};
    // save and restore keep this tooth's pen, brush and hints from leaking to the next tooth.
    p.save();
    p.setRenderHint(QPainter::Antialiasing);
    // Removed teeth have drawing false, so only their marks and cross are painted.
    if (t.drawing)
        paintDrawing(p, s, m);
    paintCrownMark(p, t.crown, s, m);
    paintRootMark(p, t.root, s, m);
    if (t.apex)
        paintApex(p, s, m);
    if (t.trepanation)
        paintTrepanation(p, s, m);
    paintCross(p, t, crossBox);
    p.restore();
}

void paintChart(QPainter& p, const StatusModel& model, int chartIndex, const QRectF& target, bool withNumbers)
{
    // The smaller ratio keeps the proportions. A 1410 × 760 target gives a scale of 0.1, and the
    // chart is centred with 190 pixels above and below it.
    const double scale = std::min(target.width() / chartDesignWidth, target.height() / chartDesignHeight);
    p.save();
    p.translate(target.left() + (target.width() - chartDesignWidth * scale) / 2,
                target.top() + (target.height() - chartDesignHeight * scale) / 2);
    p.scale(scale, scale);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(pen(QColor(40, 40, 90), 18));
    p.drawLine(QPointF(midlineX(), 240), QPointF(midlineX(), chartDesignHeight - 240));
    p.drawLine(QPointF(60, jawLine), QPointF(chartDesignWidth - 60, jawLine));
    for (int i = 0; i < toothCount; ++i)
        paintTooth(p, model.at(toothCount * chartIndex + i), i, drawingRect(i), crossRect(i));
    if (withNumbers) {
        QFont f(QStringLiteral("Liberation Sans"));
        f.setPixelSize(170);
        f.setBold(true);
        p.setFont(f);
        p.setPen(Qt::black);
        for (int i = 0; i < toothCount; ++i)
            p.drawText(numberRect(i), Qt::AlignCenter, QString::number(toothNumber(i)));
        const double mx = midlineX();
        // Quadrant numbers 1 and 2 go just above the jaw line on either side of the midline. The
        // boxes for 4 and 3 are moved 280 down, below the jaw line.
        const QRectF q1(mx - 260, jawLine - 250, 220, 220), q2(mx + 40, jawLine - 250, 220, 220);
        p.drawText(q1, Qt::AlignCenter, QStringLiteral("1"));
        p.drawText(q2, Qt::AlignCenter, QStringLiteral("2"));
        p.drawText(q1.translated(0, 280), Qt::AlignCenter, QStringLiteral("4"));
        p.drawText(q2.translated(0, 280), Qt::AlignCenter, QStringLiteral("3"));
    }
    p.restore();
}

void paintToolPicture(QPainter& p, int k, const QRectF& target)
{
    const ToothState t = toolPicture(k);
    p.save();
    p.setRenderHint(QPainter::Antialiasing);
    // Tools 0..6, 11 and 12 change only surfaces, so their button shows just the cross.
    const bool crossOnly = k <= 6 || k == 11 || k == 12;
    if (crossOnly) {
        const double side = std::min(target.width(), target.height()) * 0.78;
        const QRectF box(target.center().x() - side / 2, target.center().y() - side / 2, side, side);
        // Surface tools show their state on every surface.
        const double scale = side / crossSize;
        p.translate(box.topLeft());
        p.scale(scale, scale);
        paintCross(p, t, QRectF(0, 0, crossSize, crossSize));
    } else {
        // Marks are shown on an upper premolar, roots up.
        const int slot = 4;  // tooth 14: two roots, so the canal marks show twice
        const QSizeF size = drawingSize(slot);
        // The factors 1.9 and 1.08 fit the drawing with margins, much wider at the sides than at
        // the top and bottom.
        const double scale = std::min(target.width() / (size.width() * 1.9), target.height() / (size.height() * 1.08));
        p.translate(target.center().x() - size.width() * scale / 2, target.center().y() - size.height() * scale / 2);
        p.scale(scale, scale);
        const Shape s = shapeOf(slot);
        // The box starts at the origin because the painter has already been moved and scaled.
        const UnitMap m{QRectF(QPointF(0, 0), size), true};
        paintDrawing(p, s, m);
        paintCrownMark(p, t.crown, s, m);
        paintRootMark(p, t.root, s, m);
        if (t.apex)
            paintApex(p, s, m);
        if (t.trepanation)
            paintTrepanation(p, s, m);
    }
    p.restore();
}

}  // namespace chart
