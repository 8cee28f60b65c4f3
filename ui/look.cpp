/*
 * Applies the application-wide style and default pixel font, and gives single widgets the
 * light-grey window background.
 */
#include "ui/look.h"

#include "ui/controls.h"
#include "ui/pixelfont.h"

#include <QApplication>
#include <QPalette>
#include <QWidget>

namespace tk::ui {

void applyLook(QApplication& app) {
    QApplication::setStyle(createStyle());
    app.setFont(ui::pixelFont(ui::kDefaultPixelSize));
}

void paintGrey(QWidget* widget) {
    QPalette palette = widget->palette();
    palette.setColor(QPalette::Window, kWindowGrey);
    widget->setPalette(palette);
    // Without autoFillBackground a child widget does not paint its Window colour, so the grey
    // would not show.
    widget->setAutoFillBackground(true);
}

} // namespace tk::ui
