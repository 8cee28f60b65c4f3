/*
 * Reads the program's dynamic properties from widgets built from .ui files and applies them: pixel
 * fonts, caption colours, auto sizing, picture sources and the names of bound data. applyDesign
 * makes two passes over the same descendant list, setting every font before any colour or size is
 * applied. The data-name helpers only read properties and change nothing.
 */
#include "ui/design.h"

#include "ui/optionbuttons.h"
#include "ui/pixelfont.h"

#include <QColor>
#include <QGroupBox>
#include <QPalette>
#include <QStringList>
#include <QSvgWidget>
#include <QVariant>
#include <QWidget>

namespace tk::ui {

namespace {

void applyFont(QWidget* w) {
    const QVariant spec = w->property("kxFont");
    if (!spec.isValid())
        return;
    const QStringList parts = spec.toString().split(QLatin1Char(' '), Qt::SkipEmptyParts);
    bool okSize = false;
    // Only the first word is the size: "13 bold" gives 13. "bold 13" fails toInt, and a zero or
    // negative size also leaves the font unchanged.
    const int pixels = parts.isEmpty() ? 0 : parts.front().toInt(&okSize);
    if (!okSize || pixels <= 0)
        return;
    // "bold" counts only as an exact, case-sensitive word anywhere in the spec.
    w->setFont(pixelFont(pixels, parts.contains(QStringLiteral("bold"))));
}

} // namespace

void applyDesign(QWidget* root) {
    if (!root)
        return;
    // Fonts first, everywhere: a size taken from the size hint depends on its font.
    applyFont(root);
    const auto widgets = root->findChildren<QWidget*>();
    for (QWidget* w : widgets)
        applyFont(w);
    for (QWidget* w : widgets) {
        const QVariant color = w->property("kxColor");
        // A group box's colour goes to its caption through setCaptionColor, because a palette set
        // on the box would also reach its children.
        if (auto* box = qobject_cast<QGroupBox*>(w); box && color.isValid()) {
            setCaptionColor(box, QColor(color.toString()));
        } else if (color.isValid()) {
            QPalette palette = w->palette();
            palette.setColor(QPalette::WindowText, QColor(color.toString()));
            w->setPalette(palette);
        }
        if (w->property("kxAutoSize").toBool())
            w->adjustSize();
    }
}

void loadPictures(QWidget* root) {
    const auto pictures = root->findChildren<QSvgWidget*>();
    for (QSvgWidget* picture : pictures) {
        const QString source = picture->property("kxSource").toString();
        // Pictures without kxSource, or with an empty one, are left unloaded.
        if (!source.isEmpty())
            picture->load(source);
    }
}

QString dataSourceName(const QWidget* control) {
    return control->property("kxDataSource").toString();
}

bool namesDataSource(const QWidget* control) {
    // isValid tells an empty kxDataSource from a missing one, which dataSourceName returns alike
    // as empty.
    return control->property("kxDataSource").isValid();
}

QString dataFieldName(const QWidget* control) {
    return control->property("kxDataField").toString();
}

} // namespace tk::ui
