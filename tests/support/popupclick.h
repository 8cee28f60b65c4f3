#pragma once
// Clicks an item of an open drop-down list the way a user does. On a loaded machine the list may
// still take a click as part of its opening; a user then clicks again, and so does this.

#include <QAbstractItemView>
#include <QPoint>
#include <QTest>

namespace support {

// Clicks `at` in the open list's viewport until the list closes, at most three times; returns
// whether it closed.
inline bool clickOpenListAt(QAbstractItemView* view, QPoint at) {
    for (int attempt = 0; attempt < 3 && view->isVisible(); ++attempt) {
        QTest::mouseClick(view->viewport(), Qt::LeftButton, {}, at);
        static_cast<void>(QTest::qWaitFor([view] { return !view->isVisible(); }, 2000));
    }
    return !view->isVisible();
}

} // namespace support
