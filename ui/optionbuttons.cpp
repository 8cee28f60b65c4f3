#include "ui/optionbuttons.h"

#include <QColor>
#include <QGroupBox>
#include <QPalette>
#include <QWidget>

namespace tk::ui {

void setCaptionColor(QGroupBox* box, const QColor& color) {
    // The group box draws its caption in WindowText, which its children would inherit: they
    // keep the colour they had.
    const QPalette before = box->palette();
    const auto children = box->findChildren<QWidget*>(Qt::FindDirectChildrenOnly);
    QPalette own = before;
    for (auto group : {QPalette::Active, QPalette::Inactive}) {
        own.setColor(group, QPalette::WindowText, color);
        for (QWidget* child : children) {
            QPalette kept = child->palette();
            kept.setColor(group, QPalette::WindowText, before.color(group, QPalette::WindowText));
            child->setPalette(kept);
        }
    }
    box->setPalette(own);
}

} // namespace tk::ui
