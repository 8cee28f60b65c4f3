#include "pagecontrols.h"

#include "ui/controls.h"
#include "ui/design.h"
#include "ui/writes.h"

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSvgWidget>
#include <QWidget>
#include <QtGlobal>

// Resources of a static library are registered by hand; the macro must stand outside any
// namespace.
static void initCalcPagesResources() {
    Q_INIT_RESOURCE(calcpages);
}

namespace tk::calc {

namespace {
QString qs(std::string_view s) {
    return QString::fromUtf8(s.data(), qsizetype(s.size()));
}
} // namespace

QString missingControl(const QWidget* page, std::span<const std::string_view> names) {
    for (const std::string_view name : names) {
        if (!page->findChild<QWidget*>(qs(name)))
            return qs(name);
    }
    return {};
}

namespace detail {

std::vector<QWidget*> findControls(QWidget* page, std::span<const std::string_view> names) {
    if (const QString missing = missingControl(page, names); !missing.isEmpty()) {
        qFatal("%s has no control named %s", page->metaObject()->className(), qPrintable(missing));
    }
    std::vector<QWidget*> controls;
    controls.reserve(names.size());
    for (const std::string_view name : names)
        controls.push_back(page->findChild<QWidget*>(qs(name)));
    return controls;
}

std::string textOf(const QWidget* control) {
    if (auto* box = qobject_cast<const QLineEdit*>(control))
        return box->text().toStdString();
    if (auto* label = qobject_cast<const QLabel*>(control))
        return label->text().toStdString();
    qWarning("%s holds no text", qPrintable(control->objectName()));
    return {};
}

void deliver(QWidget* page, const Answer& answer) {
    ui::applyAnswer(page, answer);
}

} // namespace detail

void preparePage(QWidget* page) {
    static const bool registered = (initCalcPagesResources(), true);
    Q_UNUSED(registered);
    ui::applyDesign(page);
    // Greyed captions must stay readable on the light-grey page.
    QPalette palette = page->palette();
    palette.setColor(QPalette::Disabled, QPalette::WindowText, QColor(128, 128, 128));
    page->setPalette(palette);
    ui::loadPictures(page);
    // Every box holds one number, which a double click or Copy takes whole.
    const auto boxes = page->findChildren<QLineEdit*>();
    for (QLineEdit* box : boxes)
        ui::makeValueField(box);
    ui::pressOnEnterBelow(page);
}

void detail::makeResultSelectable(QWidget* page, std::string_view name) {
    if (auto* label = page->findChild<QLabel*>(qs(name)))
        ui::makeSelectableResult(label);
}

} // namespace tk::calc
