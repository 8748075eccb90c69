/*
 * Draws the widget as a black-outlined rectangle filled with fill_; setFillColor stores the colour
 * and schedules a repaint.
 */
#include "prescriptions/shape.h"

#include <QPainter>

namespace prescriptions {

Shape::Shape(QWidget* parent) : QWidget(parent) { setMinimumSize(24, 24); }

void Shape::setFillColor(const QColor& c)
{
    fill_ = c;
    update();
}

void Shape::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    p.setPen(Qt::black);
    p.setBrush(fill_);
    p.drawRect(rect().adjusted(0, 0, -1, -1));
}

}  // namespace prescriptions
