#pragma once
// SSTab1: a tab control whose tabs stand in rows (window.json's tabRows), every page sharing the
// control's top-left corner as origin (the page is as large as the control; the rows of tabs
// cover its top). Two QTabBars drive the pages. A QTabBar always has a current tab, so a row
// without the selected page stands on a hidden, disabled "parked" tab at its end.

#include "window/description.h"

#include <QTabBar>
#include <QWidget>

#include <vector>

class QAccessibleInterface;

namespace tk::ui {

class TabControl final : public QWidget {
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(TabControl)
public:
    // window.json's, as the browser edition's.
    static constexpr int tabsPerRow = window::kTabsPerRow;
    static constexpr int rowHeight = window::kTabRowHeight;

    explicit TabControl(QWidget* parent = nullptr);

    // Adds `page` as the next tab; the control takes it over and sizes it to itself.
    int addPage(QWidget* page, const QString& caption);

    int count() const { return int(pages_.size()); }
    int currentIndex() const { return current_; }
    QWidget* page(int index) const;
    QString tabText(int index) const;

    int rowCount() const { return int(rows_.size()); }
    // Row r holds tabs r*tabsPerRow ... (r+1)*tabsPerRow-1.
    QTabBar* row(int r) const;
    int rowOf(int index) const { return index / tabsPerRow; }
    // The row that holds the selected tab; it takes the keyboard focus.
    QTabBar* activeRow() const;
    int rowsHeight() const { return rowCount() * rowHeight; }

    // Puts the rows one after the other in the window's focus chain, followed by `next`.
    void chainRowsBefore(QWidget* next);

public slots:
    void setCurrentIndex(int index);
    // Next and previous tab over all rows, wrapping at the ends (Ctrl+Tab, Ctrl+Shift+Tab).
    void selectNext();
    void selectPrevious();

signals:
    void currentChanged(int index);

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    class RowBar;
    friend class RowBar;
    // What screen readers see of a row: its page tabs, never the parked one.
    class RowAccessible;
    class TabAccessible;
    static QAccessibleInterface* accessibleRow(const QString& key, QObject* object);

    RowBar* ensureRow(int r);
    void step(int delta, bool wrap);
    void syncRows();
    void placeRows();

    std::vector<QWidget*> pages_;
    std::vector<RowBar*> rows_;
    int current_ = -1;
    bool syncing_ = false;
};

} // namespace tk::ui
