#include "refdata/pages/lookuppage.h"

#include "refdata/pages/binding.h"
#include "refdata/referencedata.h"
#include "ui/design.h"

#include "ui_boxwrenchpage.h"
#include "ui_counterboredpage.h"
#include "ui_openendwrenchpage.h"
#include "ui_screwdatainpage.h"
#include "ui_screwdatammpage.h"

#include <QComboBox>
#include <QLineEdit>

// Resources of a static library are registered by hand, outside any namespace.
static void initLookupResources() {
    Q_INIT_RESOURCE(lookuppages);
}

namespace tk::refdata {

namespace {

void setUp(LookupPage::Design design, QWidget* page) {
    using Design = LookupPage::Design;
    switch (design) {
    case Design::ScrewDataIn:
        Ui::ScrewDataInPage().setupUi(page);
        break;
    case Design::ScrewDataMm:
        Ui::ScrewDataMmPage().setupUi(page);
        break;
    case Design::Counterbored:
        Ui::CounterboredPage().setupUi(page);
        break;
    case Design::BoxWrench:
        Ui::BoxWrenchPage().setupUi(page);
        break;
    case Design::OpenEndWrench:
        Ui::OpenEndWrenchPage().setupUi(page);
        break;
    }
}

} // namespace

LookupPage::LookupPage(ReferenceData* data, QWidget* parent) : QWidget(parent), data_(data) {
    static const bool registered = (initLookupResources(), true);
    Q_UNUSED(registered);
}

LookupPage::LookupPage(Design design, ReferenceData* data, QWidget* parent)
    : LookupPage(data, parent) {
    setUp(design, this);
    prepare();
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
        if (DataSource* source = sourceOf(field)) {
            bindField(field, source, column);
        } else {
            field->setReadOnly(true);
            showBlankMark(field);
            field->setToolTip(tr("No value: no reference database could be opened."));
        }
    }
    const auto lists = findChildren<QComboBox*>();
    for (QComboBox* list : lists) {
        if (!ui::namesDataSource(list))
            continue;
        // Each list's Click is named after its event procedure: the list's name and "_Click".
        if (QObject* click = bindSizeSelector(list, sourceOf(list)))
            click->setObjectName(list->objectName() + QStringLiteral("_Click"));
    }
}

void LookupPage::showEvent(QShowEvent* event) {
    QWidget::showEvent(event);
    if (picturesLoaded_)
        return;
    picturesLoaded_ = true;
    ui::loadPictures(this);
}

} // namespace tk::refdata
