#include "refdata/pages/lookuppage.h"

#include "app/pixelfont.h"
#include "refdata/pages/binding.h"
#include "refdata/referencedata.h"

#include <QAbstractItemView>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QSvgWidget>

// Resources of a static library are registered by hand, outside any namespace.
static void initLookupResources() {
    Q_INIT_RESOURCE(lookuppages);
}

namespace tk::refdata {

namespace {
const char* const kDataSource = "kxDataSource";
const char* const kDataField = "kxDataField";
} // namespace

LookupPage::LookupPage(ReferenceData* data, QWidget* parent) : QWidget(parent), data_(data) {
    static const bool registered = (initLookupResources(), true);
    Q_UNUSED(registered);
}

DataSource* LookupPage::sourceOf(const QWidget* control) const {
    const QString name = control->property(kDataSource).toString();
    return data_ != nullptr && !name.isEmpty() ? data_->source(name) : nullptr;
}

void LookupPage::prepare() {
    applyDesign(this);
    const auto fields = findChildren<QLineEdit*>();
    for (QLineEdit* field : fields) {
        const QString column = field->property(kDataField).toString();
        if (column.isEmpty())
            continue;
        if (DataSource* source = sourceOf(field))
            bindField(field, source, column);
        else
            field->setReadOnly(true);
    }
    const auto lists = findChildren<QComboBox*>();
    for (QComboBox* list : lists) {
        if (!list->property(kDataSource).isValid())
            continue;
        prepareSizeList(list);
    }
}

void LookupPage::selectionStep(QComboBox* list) const {
    if (DataSource* source = sourceOf(list))
        source->selectionStep(list->currentIndex());
}

void LookupPage::showEvent(QShowEvent* event) {
    QWidget::showEvent(event);
    if (picturesLoaded_)
        return;
    picturesLoaded_ = true;
    const auto pictures = findChildren<QSvgWidget*>();
    for (QSvgWidget* picture : pictures) {
        const QString source = picture->property("kxSource").toString();
        if (!source.isEmpty())
            picture->load(source);
    }
}

void applyDesign(QWidget* page) {
    ui::applyPixelFonts(page);
    const auto widgets = page->findChildren<QWidget*>();
    for (QWidget* w : widgets) {
        const QVariant color = w->property("kxColor");
        if (color.isValid()) {
            QPalette palette = w->palette();
            palette.setColor(QPalette::WindowText, QColor(color.toString()));
            w->setPalette(palette);
        }
        if (w->property("kxAutoSize").toBool())
            w->adjustSize();
    }
}

void prepareSizeList(QComboBox* list) {
    list->setCurrentIndex(-1);
    list->setInsertPolicy(QComboBox::NoInsert);
    // The drop-down and the text field are read out under the list's own name.
    list->view()->setAccessibleName(list->accessibleName());
    if (QLineEdit* text = list->lineEdit()) {
        text->setAccessibleName(list->accessibleName());
        list->setCompleter(nullptr);
        // The list would select an item whose text was typed once editing ends.
        QObject::disconnect(text, &QLineEdit::editingFinished, list, nullptr);
    }
}

} // namespace tk::refdata
