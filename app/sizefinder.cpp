#include "app/sizefinder.h"

#include "refdata/core/sizefinder.h"
#include "refdata/pages/lookuppage.h"
#include "ui/controls.h"
#include "ui/design.h"
#include "ui/tabcontrol.h"
#include "ui_sizefinder.h"

#include <QApplication>
#include <QComboBox>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QTableView>

#include <vector>

namespace tk::app {

namespace {

// The tab that shows `widget`, or -1.
int pageOf(const ui::TabControl* tabs, const QWidget* widget) {
    for (int i = 0; i < tabs->count(); ++i) {
        if (tabs->page(i)->isAncestorOf(widget))
            return i;
    }
    return -1;
}

} // namespace

SizeFinder::SizeFinder(QWidget* window, ui::TabControl* tabs, std::function<void()> ensurePages)
    : QFrame(window), ui_(std::make_unique<Ui::SizeFinder>()), tabs_(tabs),
      ensurePages_(std::move(ensurePages)) {
    // Its place, width, texts and colours are the .ui file's, as the browser edition's are.
    ui_->setupUi(this);
    width_ = width();
    ui::pressOnEnter(ui_->CommandFindClose);
    ui::applyDesign(this);

    connect(ui_->TextFindSize, &QLineEdit::returnPressed, this, &SizeFinder::TextFindSize_Enter);
    connect(ui_->CommandFindClose, &QPushButton::clicked, this, &SizeFinder::close);
    installEventFilter(this);
    ui_->TextFindSize->installEventFilter(this);
    ui_->CommandFindClose->installEventFilter(this);
    hide();
}

SizeFinder::~SizeFinder() = default;

QLineEdit* SizeFinder::box() const {
    return ui_->TextFindSize;
}

QLabel* SizeFinder::result() const {
    return ui_->LabFindResult;
}

void SizeFinder::place() {
    // At the .ui file's place and width, as tall as its result's lines need.
    setFixedWidth(width_);
    // The layout lies inside the frame's line.
    const int line = frameWidth();
    setFixedHeight(layout()->heightForWidth(width_ - 2 * line) + 2 * line);
    raise();
}

void SizeFinder::open() {
    QWidget* focus = QApplication::focusWidget();
    if (focus != nullptr && !isAncestorOf(focus))
        focusBefore_ = focus;
    place();
    show();
    ui_->TextFindSize->setFocus(Qt::ShortcutFocusReason);
    ui_->TextFindSize->selectAll();
}

void SizeFinder::close() {
    hide();
    if (focusBefore_ != nullptr && focusBefore_->isVisible())
        focusBefore_->setFocus(Qt::OtherFocusReason);
    else
        tabs_->setFocus(Qt::OtherFocusReason);
    focusBefore_ = nullptr;
}

bool SizeFinder::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() == QEvent::KeyPress &&
        static_cast<QKeyEvent*>(event)->key() == Qt::Key_Escape) {
        close();
        return true;
    }
    return QFrame::eventFilter(watched, event);
}

void SizeFinder::TextFindSize_Enter() {
    ensurePages_();
    // The lists and the grid as they are now, in tab order.
    QWidget* window = parentWidget();
    std::vector<QComboBox*> lists;
    std::vector<refdata::SizeList> sizeLists;
    for (int i = 0; i < tabs_->count(); ++i) {
        const auto found = tabs_->page(i)->findChildren<QComboBox*>();
        for (QComboBox* list : found) {
            if (!ui::namesDataSource(list))
                continue;
            refdata::SizeList data{tabs_->tabText(i).toStdString(), i, {}};
            for (int item = 0; item < list->count(); ++item)
                data.items.push_back(list->itemText(item).toStdString());
            lists.push_back(list);
            sizeLists.push_back(std::move(data));
        }
    }
    auto* grid = window->findChild<QTableView*>(QStringLiteral("DataGrid1"));
    refdata::DrillTable drills;
    if (grid != nullptr && grid->model() != nullptr && grid->model()->columnCount() >= 2) {
        const int page = pageOf(tabs_, grid);
        drills.page = page >= 0 ? tabs_->tabText(page).toStdString() : std::string();
        drills.pageOrder = page;
        const QAbstractItemModel* model = grid->model();
        for (int row = 0; row < model->rowCount(); ++row) {
            drills.sizes.push_back(model->index(row, 0).data().toString().toStdString());
            drills.decimals.push_back(model->index(row, 1).data().toString().toStdString());
        }
    }

    const refdata::FindResult found =
        refdata::findSize(ui_->TextFindSize->text().toStdString(), sizeLists, drills);
    if (found.found()) {
        // Each list through its own Click: setting the index runs the selection step.
        for (std::size_t l = 0; l < lists.size(); ++l) {
            const int index = found.listIndex[l];
            if (index < 0)
                continue;
            lists[l]->setCurrentIndex(index);
            // A size typed into an editable list gives way to the item, as a pick does.
            if (lists[l]->isEditable() && lists[l]->currentText() != lists[l]->itemText(index))
                lists[l]->setEditText(lists[l]->itemText(index));
        }
        // A page that shows one list of several (the socket drives) shows one that holds it.
        for (std::size_t l = 0; l < lists.size(); ++l) {
            if (found.listIndex[l] < 0 || !lists[l]->isHidden())
                continue;
            auto* page = qobject_cast<refdata::LookupPage*>(lists[l]->parentWidget());
            bool shownHolds = false;
            for (std::size_t o = 0; o < lists.size(); ++o) {
                shownHolds = shownHolds || (found.listIndex[o] >= 0 && !lists[o]->isHidden() &&
                                            lists[o]->parentWidget() == lists[l]->parentWidget());
            }
            if (page != nullptr && !shownHolds)
                page->showList(lists[l]);
        }
        if (grid != nullptr && found.drill.row >= 0) {
            const QModelIndex cell = grid->model()->index(found.drill.row, 0);
            grid->setCurrentIndex(cell);
            grid->scrollTo(cell, QAbstractItemView::PositionAtCenter);
        }
        for (int i = 0; i < tabs_->count(); ++i) {
            if (tabs_->tabText(i).toStdString() == found.pages.front()) {
                tabs_->setCurrentIndex(i);
                break;
            }
        }
    }
    ui_->LabFindResult->setText(QString::fromStdString(found.message));
    place();
    ui_->TextFindSize->setFocus(Qt::OtherFocusReason);
    ui_->TextFindSize->selectAll();
}

} // namespace tk::app
