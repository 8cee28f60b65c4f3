// Writes <folder>/window-tab<N>.png: the main window grabbed on each of its tabs. Run from the
// folder that holds the reference database; the scale follows QT_SCALE_FACTOR.

#include "app/formmain.h"
#include "app/tabcontrol.h"
#include "ui/look.h"
#include "ui/messagebox.h"

#include <QApplication>
#include <QDir>
#include <QPixmap>
#include <QTest>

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
    return 0;
}
