// How long a page's sheet takes as a PDF: the window opened once (every page built), then each
// page written to a file in a scratch folder again and again; the median per page, and the
// slowest page against its target (a page 100 ms, the drill chart 300 ms). Run from a folder
// that holds the reference database:
//   cd build/bin && ./bench-print [-n RUNS]
// Prints "RESULT <tab> <median ms> <min ms>" a line each, then "TARGET met" or "TARGET missed".

#include "app/formmain.h"
#include "app/printing.h"
#include "ui/look.h"
#include "ui/messagebox.h"
#include "ui/tabcontrol.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QTableView>
#include <QTemporaryDir>

#include <algorithm>
#include <cstdio>
#include <vector>

int main(int argc, char* argv[]) {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    tk::ui::applyLook(app);
    tk::ui::setMessageHandler([](QWidget*, const QString& text) {
        std::fprintf(stderr, "message: %s\n", qPrintable(text));
    });
    int runs = 30;
    const QStringList args = QCoreApplication::arguments();
    if (const qsizetype n = args.indexOf(QStringLiteral("-n")); n > 0 && n + 1 < args.size())
        runs = std::max(1, args[n + 1].toInt());

    tk::app::FormMainTolvane_Kestrix window;
    window.ensurePages();
    tk::ui::TabControl* tabs = window.tabs();
    QTemporaryDir scratch;
    bool met = true;
    for (int i = 0; i < tabs->count(); ++i) {
        QWidget* page = tabs->page(i);
        const QString title = tabs->tabText(i);
        const QString file = scratch.filePath(QStringLiteral("page%1.pdf").arg(i + 1));
        std::vector<double> ms;
        QString error;
        // The first run parses the drawings and loads the fonts; it is timed like the others.
        for (int r = 0; r < runs; ++r) {
            QElapsedTimer timer;
            timer.start();
            if (!tk::app::writePagePdf(file, page, title, &error)) {
                std::fprintf(stderr, "%s: %s\n", qPrintable(title), qPrintable(error));
                return 1;
            }
            ms.push_back(double(timer.nsecsElapsed()) / 1e6);
        }
        std::sort(ms.begin(), ms.end());
        const double median = ms[ms.size() / 2];
        const bool chart = page->findChild<QTableView*>(QStringLiteral("DataGrid1")) != nullptr;
        const double target = chart ? 300 : 100;
        met = met && median < target;
        std::printf("RESULT\t%d %-28s\t%.1f ms (min %.1f, max %.1f, target %.0f)\n", i + 1,
                    qPrintable(title), median, ms.front(), ms.back(), target);
    }
    std::printf("TARGET %s\n", met ? "met" : "missed");
    return met ? 0 : 2;
}
