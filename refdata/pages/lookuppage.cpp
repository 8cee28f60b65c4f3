#include "refdata/pages/lookuppage.h"

#include "refdata/pages/binding.h"
#include "refdata/referencedata.h"
#include "ui/design.h"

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

LookupPage::LookupPage(ReferenceData* data, QWidget* parent) : QWidget(parent), data_(data) {
    static const bool registered = (initLookupResources(), true);
    Q_UNUSED(registered);
}

DataSource* LookupPage::sourceOf(const QWidget* control) const {
    const QString name = ui::dataSourceName(control);
    return data_ != nullptr && !name.isEmpty() ? data_->source(name) : nullptr;
}

void LookupPage::prepare() {
    ui::applyDesign(this);
    const auto fields = findChildren<QLineEdit*>();
    for (QLineEdit* field : fields) {
        const QString column = ui::dataFieldName(field);
        if (column.isEmpty())
            continue;
        if (DataSource* source = sourceOf(field))
            bindField(field, source, column);
        else
            field->setReadOnly(true);
    }
    const auto lists = findChildren<QComboBox*>();
    for (QComboBox* list : lists) {
        if (!ui::namesDataSource(list))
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
    ui::loadPictures(this);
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
