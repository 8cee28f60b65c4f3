#pragma once
// What a user sees of a widget: where a caption's character stands, how much of it is drawn dark.

#include <QFontMetrics>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QPoint>
#include <QWidget>

namespace support {

// Where character `index` of a one-line caption stands, by its alignment.
inline QPoint charCentre(const QLabel* label, int index) {
    const QString text = label->text();
    const QFontMetrics fm = label->fontMetrics();
    const QRect area = label->contentsRect();
    const int width = fm.horizontalAdvance(text);
    int left = area.left();
    if (label->alignment() & Qt::AlignRight)
        left = area.right() + 1 - width;
    else if (label->alignment() & Qt::AlignHCenter)
        left = area.left() + (area.width() - width) / 2;
    const int x =
        left + fm.horizontalAdvance(text.left(index)) + fm.horizontalAdvance(text.at(index)) / 2;
    return {x, area.center().y()};
}

// Where a user aims at a box's value: its last character.
inline QPoint lastCharacter(const QLineEdit* box) {
    const QString text = box->text();
    const QRect area = box->contentsRect();
    const int width = box->fontMetrics().horizontalAdvance(text);
    int right = area.left() + 4 + width;
    if (box->alignment() & Qt::AlignRight)
        right = area.right() - 3;
    else if (box->alignment() & Qt::AlignHCenter)
        right = area.center().x() + width / 2;
    const int x = right - box->fontMetrics().horizontalAdvance(text.right(1)) / 2;
    return {x, area.center().y()};
}

// Dark pixels of a widget as drawn now: the focus mark is dark on grey and on white.
inline int darkPixels(QWidget* w) {
    const QImage image = w->grab().toImage();
    int dark = 0;
    for (int y = 0; y < image.height(); ++y) {
        for (int x = 0; x < image.width(); ++x) {
            if (qGray(image.pixel(x, y)) < 70)
                ++dark;
        }
    }
    return dark;
}

} // namespace support
