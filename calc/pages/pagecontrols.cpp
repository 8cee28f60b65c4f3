#include "pagecontrols.h"

#include "ui/design.h"
#include "ui/messagebox.h"

#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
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

PageControls::PageControls(QWidget* page) : page_(page) {
    const auto all = page->findChildren<QWidget*>();
    for (QWidget* w : all) {
        if (!w->objectName().isEmpty())
            byName_.insert(w->objectName(), w);
    }
}

QWidget* PageControls::find(std::string_view control) const {
    return byName_.value(qs(control), nullptr);
}

std::string PageControls::text(std::string_view control) const {
    QWidget* w = find(control);
    if (auto* box = qobject_cast<QLineEdit*>(w))
        return box->text().toStdString();
    if (auto* label = qobject_cast<QLabel*>(w))
        return label->text().toStdString();
    qWarning("No box named %.*s", int(control.size()), control.data());
    return {};
}

ReadBox PageControls::reader() const {
    return [this](std::string_view control) { return text(control); };
}

void PageControls::apply(const std::vector<Write>& writes) const {
    for (const Write& write : writes) {
        QWidget* w = find(write.control);
        if (!w) {
            qWarning("No control named %s", write.control.c_str());
            continue;
        }
        switch (write.property) {
        case Property::Text:
            if (auto* box = qobject_cast<QLineEdit*>(w))
                box->setText(qs(write.text));
            else if (auto* label = qobject_cast<QLabel*>(w))
                label->setText(qs(write.text));
            break;
        case Property::Visible:
            w->setVisible(write.flag);
            break;
        case Property::Enabled:
            w->setEnabled(write.flag);
            break;
        }
    }
}

void PageControls::deliver(const Outcome& outcome) const {
    if (outcome.ok())
        apply(outcome.writes);
    else
        ui::showInputError(page_, qs(outcome.error));
}

void preparePage(QWidget* page) {
    static const bool registered = (initCalcPagesResources(), true);
    Q_UNUSED(registered);
    ui::applyDesign(page);
    // Greyed captions must stay readable on the light-grey page.
    QPalette palette = page->palette();
    palette.setColor(QPalette::Disabled, QPalette::WindowText, QColor(128, 128, 128));
    page->setPalette(palette);
    ui::loadPictures(page);
}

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

} // namespace tk::calc
