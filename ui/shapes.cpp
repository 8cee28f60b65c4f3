#include "ui/shapes.h"

#include <QPainter>
#include <QPen>

#include <algorithm>
#include <cmath>

namespace tk::ui {

namespace {
void makeInert(QWidget* w) {
    w->setAttribute(Qt::WA_TransparentForMouseEvents);
    w->setFocusPolicy(Qt::NoFocus);
}
} // namespace

LineShape::LineShape(QWidget* parent) : QWidget(parent) {
    makeInert(this);
    place();
}

void LineShape::setFrom(QPoint p) {
    from_ = p;
    place();
}

void LineShape::setTo(QPoint p) {
    to_ = p;
    place();
}

void LineShape::setLineWidth(int pixels) {
    width_ = std::max(1, pixels);
    place();
}

void LineShape::setColor(const QColor& c) {
    color_ = c;
    update();
}

void LineShape::place() {
    // Room for half the stroke on every side, plus the antialiased fringe of a slanted line.
    const int margin = width_ / 2 + 2;
    const QRect box = QRect(from_, to_).normalized().adjusted(-margin, -margin, margin, margin);
    setGeometry(box);
    update();
}

void LineShape::paintEvent(QPaintEvent*) {
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    QPen pen(color_, width_);
    pen.setCapStyle(Qt::FlatCap);
    p.setPen(pen);
    // Pixel centres: a point (x, y) stands for the pixel whose corner is (x, y).
    const QPointF shift = QPointF(0.5, 0.5) - QPointF(pos());
    QPointF a = QPointF(from_) + shift;
    QPointF b = QPointF(to_) + shift;
    // Reach over the end pixels themselves, as a line drawn between two pixel positions does.
    const QPointF d = b - a;
    const qreal len = std::hypot(d.x(), d.y());
    if (len > 0) {
        const QPointF ext = d / len * 0.5;
        a -= ext;
        b += ext;
    }
    p.drawLine(a, b);
}

RectShape::RectShape(QWidget* parent) : QWidget(parent) {
    makeInert(this);
}

void RectShape::setLineWidth(int pixels) {
    width_ = std::max(0, pixels);
    update();
}

void RectShape::setColor(const QColor& c) {
    color_ = c;
    update();
}

void RectShape::setFillColor(const QColor& c) {
    fill_ = c;
    update();
}

void RectShape::paintEvent(QPaintEvent*) {
    QPainter p(this);
    if (fill_.isValid())
        p.fillRect(rect(), fill_);
    if (width_ <= 0)
        return;
    const qreal half = width_ / 2.0;
    QPen pen(color_, width_);
    pen.setJoinStyle(Qt::MiterJoin);
    p.setPen(pen);
    p.setBrush(Qt::NoBrush);
    p.drawRect(QRectF(rect()).adjusted(half, half, -half, -half));
}

} // namespace tk::ui
