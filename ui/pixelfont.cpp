#include "ui/pixelfont.h"

namespace tk::ui {

QFont pixelFont(int pixels, bool bold) {
    QFont font(QString::fromLatin1(kFontFamily));
    font.setPixelSize(pixels);
    font.setBold(bold);
    font.setStyleHint(QFont::SansSerif);
    return font;
}

} // namespace tk::ui
