#pragma once
// The program's look, set once on the application: style, default font, window colours.

#include <QColor>

class QApplication;
class QWidget;

namespace tk::ui {

// The window's and the tab control's light grey.
inline constexpr QColor kWindowGrey{192, 192, 192};

// Fusion with a clear focus mark (controls.h) and the default font (Liberation Sans 11 px, 8.25 pt at 96 dpi).
void applyLook(QApplication& app);

// Light-grey background with the style's text colours, filled by the widget itself.
void paintGrey(QWidget* widget);

} // namespace tk::ui
