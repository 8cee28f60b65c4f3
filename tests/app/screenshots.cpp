// Writes <folder>/window-tab<N>.png: the main window grabbed on each of its tabs; then
// window-focus-tab.png and window-focus-button.png (the focus mark on a tab and on a button) and
// window-tooltip-blank.png (a blank field's tooltip), window-finder.png and
// window-finder-nearest.png (the size finder open), window-finder-thread.png (a thread's card
// under the finder's result), window-field-menu.png (a field's menu) and window-copy-note.png
// (the note after a copy). Run from the folder that holds the
// reference database; the scale follows QT_SCALE_FACTOR.

#include "app/formmain.h"
#include "ui/look.h"
#include "ui/messagebox.h"
#include "ui/tabcontrol.h"

#include <QApplication>
#include <QContextMenuEvent>
#include <QDir>
#include <QHelpEvent>
#include <QLineEdit>
#include <QMenu>
#include <QPainter>
#include <QPixmap>
#include <QPushButton>
#include <QTabBar>
#include <QTest>
#include <QToolTip>

#include <cstdio>

int main(int argc, char* argv[]) {
    QApplication app(argc, argv);
    tk::ui::applyLook(app);
    const QStringList args = QCoreApplication::arguments();
    const QDir out(args.size() > 1 ? args[1] : QDir::currentPath());
    tk::ui::setMessageHandler([](QWidget*, const QString& text) {
        std::fprintf(stderr, "message: %s\n", qPrintable(text));
    });
    tk::app::FormMainTolvane_Kestrix window;
    window.show();
    window.activateWindow();
    if (!QTest::qWaitForWindowActive(&window))
        return 1;
    QTest::qWait(200);
    for (int i = 0; i < window.tabs()->count(); ++i) {
        window.tabs()->setCurrentIndex(i);
        QTest::qWait(50);
        const QString file = out.filePath(QStringLiteral("window-tab%1.png").arg(i));
        if (!window.grab().save(file))
            return 1;
        std::printf("%s\n", qPrintable(file));
    }
    const auto save = [&](const QPixmap& shot, const char* name) {
        const QString file = out.filePath(QString::fromLatin1(name));
        std::printf("%s\n", qPrintable(file));
        return shot.save(file);
    };

    // Ctrl+Tab from the first tab, the row of tabs keeping the focus.
    window.tabs()->setCurrentIndex(0);
    window.tabs()->activeRow()->setFocus(Qt::TabFocusReason);
    for (int i = 0; i < 2; ++i)
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab, Qt::ControlModifier);
    QTest::qWait(50);
    if (!save(window.grab(), "window-focus-tab.png"))
        return 1;

    window.tabs()->setCurrentIndex(3);
    if (auto* button = window.findChild<QPushButton*>(QStringLiteral("CommandRightAng")))
        button->setFocus(Qt::TabFocusReason);
    QTest::qWait(50);
    if (!save(window.grab(), "window-focus-button.png"))
        return 1;

    // The tooltip is a window of its own: drawn onto the window's picture where it stands.
    window.tabs()->setCurrentIndex(2);
    auto* blank = window.findChild<QLineEdit*>(QStringLiteral("txtCB_dia"));
    if (!blank)
        return 1;
    const QPoint at = blank->rect().center();
    QHelpEvent rest(QEvent::ToolTip, at, blank->mapToGlobal(at));
    QApplication::sendEvent(blank, &rest);
    QTest::qWait(200);
    QPixmap shot = window.grab();
    for (QWidget* top : QApplication::topLevelWidgets()) {
        if (top->isVisible() && top->inherits("QTipLabel")) {
            QPainter painter(&shot);
            painter.drawPixmap(top->geometry().topLeft() - window.geometry().topLeft(),
                               top->grab());
        }
    }
    if (!save(shot, "window-tooltip-blank.png"))
        return 1;
    QToolTip::hideText();

    // A field's menu with "Copy Size as Table" and "Find Size..." (a window of its own, drawn
    // where it stands), then the note that confirms a copy.
    window.tabs()->setCurrentIndex(6);
    QTest::qWait(50);
    auto* field = window.findChild<QLineEdit*>(QStringLiteral("txtB"));
    if (!field)
        return 1;
    const QPoint inField = field->rect().center();
    QContextMenuEvent menuEvent(QContextMenuEvent::Mouse, inField, field->mapToGlobal(inField));
    QApplication::sendEvent(field, &menuEvent);
    QTest::qWait(200);
    QPixmap withMenu = window.grab();
    QMenu* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
    if (!menu)
        return 1;
    {
        QPainter painter(&withMenu);
        painter.drawPixmap(menu->geometry().topLeft() - window.geometry().topLeft(), menu->grab());
    }
    menu->close();
    if (!save(withMenu, "window-field-menu.png"))
        return 1;
    QTest::keyClick(field, Qt::Key_C, Qt::ControlModifier | Qt::ShiftModifier);
    QTest::qWait(50);
    if (!save(window.grab(), "window-copy-note.png"))
        return 1;
    if (auto* note = window.findChild<QWidget*>(QStringLiteral("LabCopyNote")))
        note->hide();

    // The size finder open over the window: a size on several pages, with its nearest drills;
    // then a size no list holds.
    window.tabs()->setCurrentIndex(0);
    window.tabs()->activeRow()->setFocus(Qt::TabFocusReason);
    QTest::keyClick(&window, Qt::Key_F, Qt::ControlModifier);
    QTest::keyClicks(QApplication::focusWidget(), QStringLiteral("M6"));
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
    QTest::qWait(50);
    if (!save(window.grab(), "window-finder.png"))
        return 1;
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_A, Qt::ControlModifier);
    QTest::keyClicks(QApplication::focusWidget(), QStringLiteral("0.203"));
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
    QTest::qWait(50);
    if (!save(window.grab(), "window-finder-nearest.png"))
        return 1;
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_A, Qt::ControlModifier);
    QTest::keyClicks(QApplication::focusWidget(), QStringLiteral("1/4-20"));
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
    QTest::qWait(50);
    return save(window.grab(), "window-finder-thread.png") ? 0 : 1;
}
