#pragma once
// The drawing of the graphic dental status: one routine paints a chart of 32 teeth
// on any paint device (the window, an image, a PDF page), so that the charts look
// the same wherever they are shown. Geometry is given in design units (twips) of
// one chart and scaled to the target rectangle.
#include "chart/toothstate.h"

#include <QColor>
#include <QPointF>
#include <QRectF>
#include <optional>

class QPainter;

namespace chart {

// One chart's design size, in twips.
inline constexpr double chartDesignWidth = 14100;
inline constexpr double chartDesignHeight = 3800;

// Places in one chart's design units (tooth slot 0..31).
QRectF crossRect(int toothSlot);     // the five-surface cross (705 x 705)
QRectF drawingRect(int toothSlot);   // the tooth drawing's box
QRectF numberRect(int toothSlot);    // where the tooth number stands
// The midline between the right and the left half, and the line between the jaws.
double midlineX();
double jawLineY();

// What a point of a chart (design units) falls on: the tooth slot and the surface
// (0 centre .. 4 left); a point on the drawing counts as the centre.
struct ChartHit {
    int toothSlot = 0;
    int surface = 0;
    bool onDrawing = false;
};
std::optional<ChartHit> hitTest(QPointF designPoint);
// A point inside a surface of a tooth (design units), for pointing at it.
QPointF surfacePoint(int toothSlot, int surface);
QPointF drawingPoint(int toothSlot);

// The main colour of a surface state (surfaces) and of the marks.
QColor surfaceColour(Surface s);

// Paints chart c (0 initial, 1 current) of the model into target, keeping the
// design's proportions. withNumbers also draws the tooth and quadrant numbers
// (the window shows them as labels of its own).
void paintChart(QPainter& p, const StatusModel& model, int chartIndex, const QRectF& target, bool withNumbers);
// One tooth: its drawing in drawingBox and its cross in crossBox.
void paintTooth(QPainter& p, const ToothState& t, int toothSlot, const QRectF& drawingBox, const QRectF& crossBox);
// The picture of tool k's button.
void paintToolPicture(QPainter& p, int k, const QRectF& target);

}  // namespace chart
