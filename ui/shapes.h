#pragma once
// Decoration drawn by the window itself: straight lines and rectangles. Both are inert (no
// focus, no mouse) so the controls beneath them keep working.

#include <QColor>
#include <QPoint>
#include <QWidget>

namespace tk::ui {

// A straight line between two points given in the parent's pixel coordinates. The widget
// sizes itself to the line's bounding box; a stroke of odd width is centred on the pixel row or
// column of its end points, so a 3 px line at x = 626 covers columns 625..627.
class LineShape final : public QWidget {
    Q_OBJECT
    Q_PROPERTY(QPoint from READ from WRITE setFrom)
    Q_PROPERTY(QPoint to READ to WRITE setTo)
    Q_PROPERTY(int lineWidth READ lineWidth WRITE setLineWidth)
    Q_PROPERTY(QColor color READ color WRITE setColor)

public:
    explicit LineShape(QWidget* parent = nullptr);

    QPoint from() const { return from_; }
    QPoint to() const { return to_; }
    int lineWidth() const { return width_; }
    QColor color() const { return color_; }

    void setFrom(QPoint p);
    void setTo(QPoint p);
    void setLineWidth(int pixels);
    void setColor(const QColor& c);

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    void place();

    QPoint from_;
    QPoint to_;
    int width_ = 1;
    QColor color_ = Qt::black;
};

// A rectangle filling the widget's geometry: an outline of the given width drawn inside the
// edge, and an optional fill.
class RectShape final : public QWidget {
    Q_OBJECT
    Q_PROPERTY(int lineWidth READ lineWidth WRITE setLineWidth)
    Q_PROPERTY(QColor color READ color WRITE setColor)
    Q_PROPERTY(QColor fillColor READ fillColor WRITE setFillColor)

public:
    explicit RectShape(QWidget* parent = nullptr);

    int lineWidth() const { return width_; }
    QColor color() const { return color_; }
    QColor fillColor() const { return fill_; } // invalid colour: no fill

    void setLineWidth(int pixels);
    void setColor(const QColor& c);
    void setFillColor(const QColor& c);

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    int width_ = 1;
    QColor color_ = Qt::black;
    QColor fill_;
};

} // namespace tk::ui
