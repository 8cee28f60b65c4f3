#pragma once
// Fonts are given in pixels (points at 96 dpi), so the fixed layout does not depend on the
// machine's font dpi. Every face is Liberation Sans, the metric twin of Arial, which also
// stands in for MS Sans Serif.
// A .ui file gives a widget's font in its "kxFont" property (ui/design.h).

#include <QFont>

namespace tk::ui {

inline constexpr const char* kFontFamily = "Liberation Sans";
inline constexpr int kDefaultPixelSize = 11; // 8.25 pt, the window's default font

QFont pixelFont(int pixels, bool bold = false);

} // namespace tk::ui
