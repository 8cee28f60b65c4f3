#include "refdata/pages/lookuppage.h"

#include "actions/actions.h"
#include "refdata/core/blank.h"
#include "refdata/pages/binding.h"
#include "refdata/referencedata.h"
#include "ui/design.h"
#include "ui/writes.h"

#include "ui_boxwrenchpage.h"
#include "ui_counterboredpage.h"
#include "ui_openendwrenchpage.h"
#include "ui_screwdatainpage.h"
#include "ui_screwdatammpage.h"

#include <QAction>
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
        // The field's menu copies the whole size shown, as Ctrl+Shift+C does anywhere on it.
        auto* copy =
            new QAction(tr("Copy Size as Table") + QStringLiteral("\tCtrl+Shift+C"), field);
        copy->setObjectName(QStringLiteral("ActionCopySizeTable"));
        copy->setProperty("kxFieldMenu", true);
        connect(copy, &QAction::triggered, this, &LookupPage::copySizeTable);
        field->addAction(copy);
        if (DataSource* source = sourceOf(field)) {
            bindField(field, source, column);
        } else {
            field->setReadOnly(true);
            showBlankMark(field);
            BlankCell nothingRead;
            nothingRead.tableRead = nothingRead.anyTableRead = false;
            field->setToolTip(QString::fromStdString(blankNote(nothingRead)));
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

std::vector<ShownSize> LookupPage::shownSizes() const {
    std::vector<ShownSize> sizes;
    const auto lists = findChildren<QComboBox*>();
    const auto fields = findChildren<QLineEdit*>();
    for (const QComboBox* list : lists) {
        if (!ui::namesDataSource(list) || list->isHidden())
            continue;
        const QString sourceName = ui::dataSourceName(list);
        const DataSource* source = sourceOf(list);
        ShownSize shown{
            list->accessibleName().toStdString(), list->currentText().toStdString(), {}};
        for (const QLineEdit* field : fields) {
            const QString column = ui::dataFieldName(field);
            if (column.isEmpty() || field->isHidden() || ui::dataSourceName(field) != sourceName)
                continue;
            ShownValue value{
                field->accessibleName().toStdString(), field->text().toStdString(), {}, {}};
            if (source != nullptr)
                value.provenance = source->provenance(column).toStdString();
            // A blank field's tooltip says why it is blank.
            if (field->text().isEmpty())
                value.blankReason = field->toolTip().toStdString();
            shown.values.push_back(std::move(value));
        }
        sizes.push_back(std::move(shown));
    }
    return sizes;
}

QString LookupPage::sizeTable() const {
    return QString::fromStdString(refdata::sizeTable(shownSizes()));
}

void LookupPage::copySizeTable() {
    ui::applyCopy(this, actions::copyShown({shownSizes(), {}}));
}

void LookupPage::showEvent(QShowEvent* event) {
    QWidget::showEvent(event);
    if (picturesLoaded_)
        return;
    picturesLoaded_ = true;
    ui::loadPictures(this);
}

} // namespace tk::refdata
