#include "ui/tabcontrol.h"

#include "ui/controls.h"
#include "ui/look.h"
#include "ui/pixelfont.h"

#include <QAccessible>
#include <QAccessibleWidget>
#include <QApplication>
#include <QKeyEvent>
#include <QPainter>
#include <QShortcut>

#include <QPointer>

#include <algorithm>
#include <map>

namespace tk::ui {

namespace {
// The bevel of a raised control on light grey.
constexpr QColor kLight{255, 255, 255};
constexpr QColor kShadow{128, 128, 128};
constexpr QColor kDark{64, 64, 64};
// Room left and right of a caption; the selected tab stands out this far on each side.
constexpr int kCaptionPadding = 6;
constexpr int kSelectedOverhang = 2;
} // namespace

// One row of tabs. Its tabs share the full width of the control, each in proportion to its
// caption, so a row is justified like the rows of a multi-row tab control. Drawn as raised tabs
// with the selected one joined to the page below. Arrow keys move over all rows.
class TabControl::RowBar final : public QTabBar {
public:
    RowBar(TabControl* owner, int row) : QTabBar(owner), owner_(owner), row_(row) {
        setObjectName(QStringLiteral("SSTab1_row%1").arg(row));
        setAccessibleName(row == 0 ? QStringLiteral("Tabs, first row")
                                   : QStringLiteral("Tabs, row %1").arg(row + 1));
        setFont(ui::pixelFont(ui::kDefaultPixelSize, true));
        setDrawBase(false);
        setExpanding(false);
        setUsesScrollButtons(false);
        setElideMode(Qt::ElideRight);
        setFocusPolicy(Qt::NoFocus);
        const int parked = addTab(QString());
        setTabEnabled(parked, false);
        setTabVisible(parked, false);
    }

    int parkedIndex() const { return count() - 1; }
    int firstPage() const { return row_ * tabsPerRow; }
    int realCount() const { return count() - 1; }

    // Where tab i is drawn: the selected tab a little wider and taller than its slot.
    QRect drawnRect(int index) const {
        QRect r = tabRect(index);
        if (index == currentIndex())
            return r.adjusted(-kSelectedOverhang, 0, kSelectedOverhang, 0) & rect();
        return r.adjusted(0, kSelectedOverhang, 0, 0);
    }

protected:
    QSize tabSizeHint(int index) const override {
        if (index >= realCount())
            return QTabBar::tabSizeHint(index);
        // Justify: tab i gets its natural share of the control's width, the last tab the rest.
        const std::vector<int>& natural = naturalWidths();
        int total = 0;
        int before = 0;
        for (int i = 0; i < realCount(); ++i) {
            if (i < index)
                before += natural[std::size_t(i)];
            total += natural[std::size_t(i)];
        }
        const int width = owner_->width();
        const int left = int(qint64(width) * before / total);
        const int right = index == realCount() - 1
                              ? width
                              : int(qint64(width) * (before + natural[std::size_t(index)]) / total);
        return {right - left, rowHeight};
    }
    void tabInserted(int index) override {
        natural_.clear();
        QTabBar::tabInserted(index);
    }
    void tabRemoved(int index) override {
        natural_.clear();
        QTabBar::tabRemoved(index);
    }
    void changeEvent(QEvent* event) override {
        if (event->type() == QEvent::FontChange)
            natural_.clear();
        QTabBar::changeEvent(event);
    }
    QSize minimumTabSizeHint(int index) const override { return tabSizeHint(index); }

    void paintEvent(QPaintEvent*) override {
        QPainter painter(this);
        const int selected = currentIndex();
        for (int i = 0; i < realCount(); ++i) {
            if (i != selected)
                paintTab(painter, i);
        }
        if (selected >= 0 && selected < realCount())
            paintTab(painter, selected);
    }

    void keyPressEvent(QKeyEvent* event) override {
        switch (event->key()) {
        case Qt::Key_Left:
        case Qt::Key_Up:
            owner_->step(-1, false);
            break;
        case Qt::Key_Right:
        case Qt::Key_Down:
            owner_->step(+1, false);
            break;
        default:
            QTabBar::keyPressEvent(event);
            return;
        }
        event->accept();
    }
    // The wheel would move within one row only; the arrow keys and Ctrl+Tab do the moving.
    void wheelEvent(QWheelEvent* event) override { event->ignore(); }

private:
    // Each caption's width with its padding, measured once per change of tabs or font.
    const std::vector<int>& naturalWidths() const {
        if (natural_.size() != std::size_t(realCount())) {
            natural_.clear();
            for (int i = 0; i < realCount(); ++i)
                natural_.push_back(fontMetrics().horizontalAdvance(tabText(i)) +
                                   2 * kCaptionPadding);
        }
        return natural_;
    }

    void paintTab(QPainter& painter, int index) const {
        const QRect r = drawnRect(index);
        painter.fillRect(r, ui::kWindowGrey);
        // Left and top edges lit, rounded corners, right edge in shadow; open at the bottom.
        painter.setPen(kLight);
        painter.drawLine(r.left(), r.bottom(), r.left(), r.top() + 2);
        painter.drawPoint(r.left() + 1, r.top() + 1);
        painter.drawLine(r.left() + 2, r.top(), r.right() - 2, r.top());
        painter.setPen(kDark);
        painter.drawPoint(r.right() - 1, r.top() + 1);
        painter.drawLine(r.right(), r.top() + 2, r.right(), r.bottom());
        painter.setPen(kShadow);
        painter.drawLine(r.right() - 1, r.top() + 2, r.right() - 1, r.bottom());

        const QRect textArea = r.adjusted(kCaptionPadding / 2, 1, -kCaptionPadding / 2, 0);
        const QString caption =
            fontMetrics().elidedText(tabText(index), Qt::ElideRight, textArea.width());
        painter.setPen(palette().color(isTabEnabled(index) ? QPalette::Active : QPalette::Disabled,
                                       QPalette::WindowText));
        painter.drawText(textArea, Qt::AlignCenter | Qt::TextSingleLine, caption);
        // The focused row marks its selected tab itself, whatever the style draws.
        if (index == currentIndex() && hasFocus()) {
            ui::drawFocusMark(painter, fontMetrics()
                                               .boundingRect(textArea, Qt::AlignCenter, caption)
                                               .adjusted(-3, 0, 3, 1) &
                                           r.adjusted(2, 2, -2, -1));
        }
    }

    TabControl* owner_;
    int row_;
    mutable std::vector<int> natural_;
};

// One tab of a row. The parked tab answers too (the tab bar reports its selection), but hidden
// and disabled, and its row does not count it among its children.
class TabControl::TabAccessible final : public QAccessibleInterface,
                                        public QAccessibleActionInterface {
public:
    TabAccessible(RowBar* bar, int index) : bar_(bar), index_(index) {}

    bool isValid() const override { return bar_ != nullptr && index_ < bar_->count(); }
    QObject* object() const override { return nullptr; }
    QAccessible::Role role() const override { return QAccessible::PageTab; }
    QAccessible::State state() const override {
        QAccessible::State s;
        if (!isValid()) {
            s.invalid = true;
            return s;
        }
        s.invisible = !bar_->isVisible() || !bar_->isTabVisible(index_);
        s.disabled = !bar_->isEnabled() || !bar_->isTabEnabled(index_);
        s.selectable = !s.disabled;
        s.selected = index_ == bar_->currentIndex() && !s.invisible;
        s.focusable = bar_->focusPolicy() != Qt::NoFocus;
        s.focused = s.selected && bar_->hasFocus();
        return s;
    }
    QRect rect() const override {
        if (!isValid())
            return {};
        const QRect tab = bar_->tabRect(index_);
        return {bar_->mapToGlobal(tab.topLeft()), tab.size()};
    }
    QString text(QAccessible::Text t) const override {
        if (!isValid())
            return {};
        switch (t) {
        case QAccessible::Name:
            return bar_->tabText(index_);
        case QAccessible::Description:
            return bar_->tabToolTip(index_);
        default:
            return {};
        }
    }
    void setText(QAccessible::Text, const QString&) override {}

    QAccessibleInterface* parent() const override {
        return QAccessible::queryAccessibleInterface(bar_.data());
    }
    QAccessibleInterface* child(int) const override { return nullptr; }
    QAccessibleInterface* childAt(int, int) const override { return nullptr; }
    int childCount() const override { return 0; }
    int indexOfChild(const QAccessibleInterface*) const override { return -1; }

    void* interface_cast(QAccessible::InterfaceType type) override {
        return type == QAccessible::ActionInterface ? static_cast<QAccessibleActionInterface*>(this)
                                                    : nullptr;
    }
    QStringList actionNames() const override { return {pressAction()}; }
    void doAction(const QString& action) override {
        // As a click does: the row tells the control.
        if (isValid() && action == pressAction() && index_ < bar_->realCount())
            bar_->setCurrentIndex(index_);
    }
    QStringList keyBindingsForAction(const QString&) const override { return {}; }

private:
    QPointer<RowBar> bar_;
    int index_;
};

class TabControl::RowAccessible final : public QAccessibleWidget {
public:
    explicit RowAccessible(RowBar* bar) : QAccessibleWidget(bar, QAccessible::PageTabList) {}
    ~RowAccessible() override {
        for (const auto& [index, id] : tabs_)
            QAccessible::deleteAccessibleInterface(id);
    }

    int childCount() const override { return bar()->realCount(); }
    QAccessibleInterface* child(int index) const override {
        if (index < 0 || index >= bar()->count())
            return nullptr;
        if (const auto it = tabs_.find(index); it != tabs_.end())
            return QAccessible::accessibleInterface(it->second);
        auto* tab = new TabAccessible(bar(), index);
        tabs_[index] = QAccessible::registerAccessibleInterface(tab);
        return tab;
    }
    int indexOfChild(const QAccessibleInterface* child) const override {
        for (const auto& [index, id] : tabs_) {
            if (QAccessible::accessibleInterface(id) == child)
                return index;
        }
        return -1;
    }
    QAccessibleInterface* childAt(int x, int y) const override {
        for (int i = 0; i < childCount(); ++i) {
            QAccessibleInterface* tab = child(i);
            if (tab->rect().contains(x, y))
                return tab;
        }
        return nullptr;
    }

private:
    RowBar* bar() const { return static_cast<RowBar*>(widget()); }
    mutable std::map<int, QAccessible::Id> tabs_;
};

QAccessibleInterface* TabControl::accessibleRow(const QString&, QObject* object) {
    if (auto* bar = dynamic_cast<RowBar*>(object))
        return new RowAccessible(bar);
    return nullptr;
}

TabControl::TabControl(QWidget* parent) : QWidget(parent) {
    static const bool accessible = (QAccessible::installFactory(&TabControl::accessibleRow), true);
    Q_UNUSED(accessible);
    ui::paintGrey(this);
    auto addShortcut = [this](QKeySequence keys, void (TabControl::*slot)()) {
        auto* shortcut = new QShortcut(keys, this);
        shortcut->setContext(Qt::WindowShortcut);
        connect(shortcut, &QShortcut::activated, this, slot);
    };
    addShortcut(QKeySequence(Qt::CTRL | Qt::Key_Tab), &TabControl::selectNext);
    addShortcut(QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_Backtab), &TabControl::selectPrevious);
    addShortcut(QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_Tab), &TabControl::selectPrevious);
}

TabControl::RowBar* TabControl::ensureRow(int r) {
    while (int(rows_.size()) <= r) {
        auto* bar = new RowBar(this, int(rows_.size()));
        connect(bar, &QTabBar::currentChanged, this, [this, bar](int local) {
            if (syncing_ || local < 0 || local >= bar->realCount())
                return;
            setCurrentIndex(bar->firstPage() + local);
        });
        rows_.push_back(bar);
        bar->show();
    }
    return rows_[std::size_t(r)];
}

int TabControl::addPage(QWidget* page, const QString& caption) {
    const int index = count();
    RowBar* bar = ensureRow(rowOf(index));
    syncing_ = true;
    bar->insertTab(bar->realCount(), caption);
    bar->setCurrentIndex(bar->parkedIndex());
    syncing_ = false;

    if (page->parentWidget() != this)
        page->setParent(this);
    page->setGeometry(rect());
    page->setVisible(false);
    pages_.push_back(page);
    for (RowBar* row : rows_)
        row->raise();

    if (current_ < 0) {
        current_ = index;
        page->setVisible(true);
    }
    syncRows();
    placeRows();
    return index;
}

QWidget* TabControl::page(int index) const {
    return index >= 0 && index < count() ? pages_[std::size_t(index)] : nullptr;
}

QString TabControl::tabText(int index) const {
    if (index < 0 || index >= count())
        return {};
    return rows_[std::size_t(rowOf(index))]->tabText(index % tabsPerRow);
}

QTabBar* TabControl::row(int r) const {
    return r >= 0 && r < rowCount() ? rows_[std::size_t(r)] : nullptr;
}

QTabBar* TabControl::activeRow() const {
    return current_ < 0 ? nullptr : row(rowOf(current_));
}

void TabControl::setCurrentIndex(int index) {
    if (index < 0 || index >= count() || index == current_)
        return;
    QWidget* old = page(current_);
    QTabBar* oldRow = activeRow();
    const bool focusInOldRow = oldRow && oldRow->hasFocus();
    const bool focusInOldPage = old && old->isAncestorOf(QApplication::focusWidget());
    current_ = index;
    syncRows();
    placeRows();
    QWidget* now = page(index);
    now->setVisible(true);
    if (focusInOldRow || focusInOldPage)
        activeRow()->setFocus(Qt::TabFocusReason);
    if (old)
        old->setVisible(false);
    emit currentChanged(index);
}

void TabControl::chainRowsBefore(QWidget* next) {
    // setTabOrder() ignores widgets that take no focus, as the rows without the selected tab do.
    for (RowBar* bar : rows_)
        bar->setFocusPolicy(Qt::StrongFocus);
    for (std::size_t r = 1; r < rows_.size(); ++r)
        setTabOrder(rows_[r - 1], rows_[r]);
    if (!rows_.empty() && next)
        setTabOrder(rows_.back(), next);
    syncRows();
}

void TabControl::selectNext() {
    step(+1, true);
}
void TabControl::selectPrevious() {
    step(-1, true);
}

void TabControl::step(int delta, bool wrap) {
    if (count() == 0)
        return;
    int next = current_ + delta;
    if (wrap)
        next = (next + count()) % count();
    setCurrentIndex(std::clamp(next, 0, count() - 1));
}

void TabControl::syncRows() {
    syncing_ = true;
    const int active = current_ < 0 ? -1 : rowOf(current_);
    for (int r = 0; r < rowCount(); ++r) {
        RowBar* bar = rows_[std::size_t(r)];
        bar->setCurrentIndex(r == active ? current_ % tabsPerRow : bar->parkedIndex());
        bar->setFocusPolicy(r == active ? Qt::StrongFocus : Qt::NoFocus);
    }
    if (QTabBar* bar = activeRow())
        setFocusProxy(bar);
    syncing_ = false;
}

void TabControl::placeRows() {
    // The row with the selected tab stands next to the page; the others keep their order above.
    const int active = current_ < 0 ? -1 : rowOf(current_);
    int slot = 0;
    for (int r = 0; r < rowCount(); ++r) {
        if (r == active)
            continue;
        rows_[std::size_t(r)]->setGeometry(0, slot++ * rowHeight, width(), rowHeight);
    }
    if (active >= 0)
        rows_[std::size_t(active)]->setGeometry(0, slot * rowHeight, width(), rowHeight);
    update();
}

void TabControl::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    for (QWidget* p : pages_)
        p->setGeometry(rect());
    placeRows();
}

void TabControl::paintEvent(QPaintEvent*) {
    // The page area below the rows: a raised panel whose top edge opens under the selected tab.
    QPainter painter(this);
    const QRect pane(0, rowsHeight(), width(), height() - rowsHeight());
    int gapLeft = 0;
    int gapRight = -1;
    if (auto* bar = static_cast<RowBar*>(activeRow())) {
        const QRect selected = bar->drawnRect(bar->currentIndex()).translated(bar->pos());
        gapLeft = selected.left() + 1;
        gapRight = selected.right() - 2;
    }
    painter.setPen(kLight);
    painter.drawLine(pane.left(), pane.bottom() - 1, pane.left(), pane.top());
    if (gapLeft > pane.left())
        painter.drawLine(pane.left(), pane.top(), gapLeft - 1, pane.top());
    if (gapRight + 1 < pane.right() - 1)
        painter.drawLine(std::max(gapRight + 1, pane.left()), pane.top(), pane.right() - 1,
                         pane.top());
    painter.setPen(kDark);
    painter.drawLine(pane.right(), pane.top(), pane.right(), pane.bottom());
    painter.drawLine(pane.left(), pane.bottom(), pane.right(), pane.bottom());
    painter.setPen(kShadow);
    painter.drawLine(pane.right() - 1, pane.top() + 1, pane.right() - 1, pane.bottom() - 1);
    painter.drawLine(pane.left() + 1, pane.bottom() - 1, pane.right() - 1, pane.bottom() - 1);
}

} // namespace tk::ui
