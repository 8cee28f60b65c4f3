#include "app/sizefinder.h"

#include "refdata/core/sizefinder.h"
#include "refdata/pages/lookuppage.h"
#include "ui/controls.h"
#include "ui/design.h"
#include "ui/tabcontrol.h"

#include <QApplication>
#include <QComboBox>
#include <QGridLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QTableView>

#include <vector>

namespace tk::app {

namespace {

constexpr int kWidth = 440;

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
    : QFrame(window), tabs_(tabs), ensurePages_(std::move(ensurePages)), box_(new QLineEdit(this)),
      result_(new QLabel(this)), closeButton_(new QPushButton(tr("Close"), this)) {
    setObjectName(QStringLiteral("FrameFindSize"));
    setAccessibleName(tr("Find size"));
    setFrameShape(QFrame::Box);
    setAutoFillBackground(true);
    QPalette look = palette();
    look.setColor(QPalette::Window, QColor(255, 255, 225));
    look.setColor(QPalette::WindowText, Qt::black);
    setPalette(look);

    auto* caption = new QLabel(tr("Find size:"), this);
    caption->setObjectName(QStringLiteral("LabFindSize"));
    caption->setBuddy(box_);
    box_->setObjectName(QStringLiteral("TextFindSize"));
    box_->setAccessibleName(tr("Size to find"));
    box_->setPlaceholderText(tr("#10, 1/4, .250, F, #29, M6, 6 mm"));
    box_->setClearButtonEnabled(false);
    closeButton_->setObjectName(QStringLiteral("CommandFindClose"));
    closeButton_->setAccessibleName(tr("Close the finder"));
    closeButton_->setAutoDefault(false);
    ui::pressOnEnter(closeButton_);
    result_->setObjectName(QStringLiteral("LabFindResult"));
    result_->setAccessibleName(tr("Where the size was found"));
    result_->setWordWrap(true);
    result_->setTextInteractionFlags(Qt::TextSelectableByMouse);
    result_->setText(tr("Type a size and press Enter; Escape closes."));

    auto* grid = new QGridLayout(this);
    grid->setContentsMargins(8, 6, 8, 8);
    grid->setHorizontalSpacing(6);
    grid->setVerticalSpacing(4);
    grid->addWidget(caption, 0, 0);
    grid->addWidget(box_, 0, 1);
    grid->addWidget(closeButton_, 0, 2);
    grid->addWidget(result_, 1, 0, 1, 3);
    ui::applyDesign(this);

    connect(box_, &QLineEdit::returnPressed, this, &SizeFinder::TextFindSize_Enter);
    connect(closeButton_, &QPushButton::clicked, this, &SizeFinder::close);
    installEventFilter(this);
    box_->installEventFilter(this);
    closeButton_->installEventFilter(this);
    hide();
}

void SizeFinder::place() {
    // Over the right-hand end of the page, under the tab rows, clear of the banner and EXIT.
    const QWidget* window = parentWidget();
    setFixedWidth(kWidth);
    // The layout lies inside the frame's line.
    const int line = frameWidth();
    setFixedHeight(layout()->heightForWidth(kWidth - 2 * line) + 2 * line);
    const QPoint below = tabs_->mapTo(window, QPoint(0, tabs_->rowsHeight() + 2));
    move(window->width() - kWidth - 6, below.y());
    raise();
}

void SizeFinder::open() {
    QWidget* focus = QApplication::focusWidget();
    if (focus != nullptr && !isAncestorOf(focus))
        focusBefore_ = focus;
    place();
    show();
    box_->setFocus(Qt::ShortcutFocusReason);
    box_->selectAll();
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
        refdata::findSize(box_->text().toStdString(), sizeLists, drills);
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
    result_->setText(QString::fromStdString(found.message));
    place();
    box_->setFocus(Qt::OtherFocusReason);
    box_->selectAll();
}

} // namespace tk::app
