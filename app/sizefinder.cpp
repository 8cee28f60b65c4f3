#include "app/sizefinder.h"

#include "actions/actions.h"
#include "ui/controls.h"
#include "ui/design.h"
#include "ui/tabcontrol.h"
#include "ui/writes.h"
#include "ui_sizefinder.h"

#include <QApplication>
#include <QComboBox>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPointer>
#include <QPushButton>
#include <QTableView>

#include <algorithm>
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
    ui_->TextFindCard->installEventFilter(this);
    // The card's scrolled area and the frames of its scroll bars are announced by its name.
    const auto parts = ui_->TextFindCard->findChildren<QWidget*>(Qt::FindDirectChildrenOnly);
    for (QWidget* part : parts) {
        if (part->accessibleName().isEmpty())
            part->setAccessibleName(ui_->TextFindCard->accessibleName());
    }
    hide();
}

SizeFinder::~SizeFinder() = default;

QLineEdit* SizeFinder::box() const {
    return ui_->TextFindSize;
}

QLabel* SizeFinder::result() const {
    return ui_->LabFindResult;
}

Copy SizeFinder::cardCopy() const {
    if (isHidden() || ui_->TextFindCard->isHidden())
        return {};
    return actions::copyThreadCard(found_);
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
    actions::FinderView view;
    view.tabs = tabs_->objectName().toStdString();
    for (int i = 0; i < tabs_->count(); ++i) {
        const auto found = tabs_->page(i)->findChildren<QComboBox*>();
        for (QComboBox* list : found) {
            if (!ui::namesDataSource(list))
                continue;
            actions::FinderView::List shown{list->objectName().toStdString(),
                                            !list->isHidden(),
                                            {tabs_->tabText(i).toStdString(), i, {}}};
            for (int item = 0; item < list->count(); ++item)
                shown.list.items.push_back(list->itemText(item).toStdString());
            view.lists.push_back(std::move(shown));
        }
    }
    // The drill grid: the table bound to a data source.
    const auto grids = window->findChildren<QTableView*>();
    const auto grid = std::find_if(grids.begin(), grids.end(),
                                   [](const QTableView* g) { return ui::namesDataSource(g); });
    if (grid != grids.end() && (*grid)->model() != nullptr &&
        (*grid)->model()->columnCount() >= 2) {
        view.grid = (*grid)->objectName().toStdString();
        const int page = pageOf(tabs_, *grid);
        view.drills.page = page >= 0 ? tabs_->tabText(page).toStdString() : std::string();
        view.drills.pageOrder = page;
        const QAbstractItemModel* model = (*grid)->model();
        for (int row = 0; row < model->rowCount(); ++row) {
            view.drills.sizes.push_back(model->index(row, 0).data().toString().toStdString());
            view.drills.decimals.push_back(model->index(row, 1).data().toString().toStdString());
        }
    }

    found_ = ui_->TextFindSize->text().toStdString();
    for (const ControlWrite& write : actions::findSize(found_, view).writes)
        ui::applyWrite(window, write);
    place();
    ui_->TextFindSize->setFocus(Qt::OtherFocusReason);
    ui_->TextFindSize->selectAll();
}

} // namespace tk::app
