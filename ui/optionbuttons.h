#pragma once
// Option buttons and the group boxes that frame them.

#include <QObject>
#include <QRadioButton>

class QColor;
class QGroupBox;

namespace tk::ui {

// Runs `handler` of `page` only when `button` becomes selected, so choosing the option that is
// already chosen changes nothing.
template <typename Page, typename Handler>
void onSelected(QRadioButton* button, Page* page, Handler handler) {
    QObject::connect(button, &QRadioButton::toggled, page, [page, handler](bool on) {
        if (on)
            (page->*handler)();
    });
}

// Colours a group box's caption without colouring the controls inside it.
void setCaptionColor(QGroupBox* box, const QColor& color);

} // namespace tk::ui
