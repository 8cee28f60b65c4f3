// bench-interaction [-n PICKS] [--grid-only]   (PICKS: picks per size list, and Calculate clicks)
//
// Opens the program's window on the database in the current folder (offscreen unless
// QT_QPA_PLATFORM is set) and times what a user waits for after an action, repaint included:
//   selection  a size list's new index until its page has repainted (QWidget::repaint, which
//              paints and flushes at once), PICKS picks per list cycling through its items;
//              also, for a few picks, until the event loop has painted a bound field;
//   calculate  the triangle's Calculate button clicked with sides a and b set, then the page
//              repainted;
//   grid       DataGrid1 from top to bottom in one jump and page by page with PageDown;
//   find       a size typed into the size finder (Ctrl+F), from Enter until every list that
//              holds it and the grid are set, the first page shown and the window repainted,
//              PICKS finds cycling through sizes in every notation.
// Prints a line per measurement and "RESULT key value" lines for scripts.

#include "app/formmain.h"
#include "app/sizefinder.h"
#include "ui/look.h"
#include "ui/messagebox.h"
#include "ui/tabcontrol.h"

#include <QApplication>
#include <QComboBox>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QScrollBar>
#include <QTableView>
#include <QTest>
#include <QTimer>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <functional>
#include <string>
#include <vector>

namespace {

using Clock = std::chrono::steady_clock;

double msSince(Clock::time_point start) {
    return std::chrono::duration<double, std::milli>(Clock::now() - start).count();
}

double quantile(std::vector<double> values, double q) {
    if (values.empty())
        return 0;
    std::sort(values.begin(), values.end());
    const double at = q * double(values.size() - 1);
    const auto low = std::size_t(at);
    const std::size_t high = std::min(low + 1, values.size() - 1);
    return values[low] + (values[high] - values[low]) * (at - double(low));
}

double median(const std::vector<double>& values) {
    return quantile(values, 0.5);
}

void report(const char* what, const char* name, const std::vector<double>& ms) {
    std::printf("%-10s %-18s n %5zu  median %7.3f ms  p90 %7.3f  max %7.3f\n", what, name,
                ms.size(), median(ms), quantile(ms, 0.9),
                ms.empty() ? 0.0 : *std::max_element(ms.begin(), ms.end()));
}

void result(const char* key, double value) {
    std::printf("RESULT %s %.4f\n", key, value);
    std::fflush(stdout);
}

// Sets when a paint event reaches the watched widget.
class PaintWatch final : public QObject {
public:
    explicit PaintWatch(QWidget* widget) : QObject(widget) { widget->installEventFilter(this); }
    bool painted = false;

protected:
    bool eventFilter(QObject*, QEvent* event) override {
        if (event->type() == QEvent::Paint)
            painted = true;
        return false;
    }
};

class Bench {
public:
    explicit Bench(tk::app::FormMainTolvane_Kestrix* window) : window_(window) {}

    // The page of the tab control that holds `control`, brought to the front and painted once
    // (pictures load on first show; that is not what is timed).
    QWidget* showPageOf(QWidget* control) {
        tk::ui::TabControl* tabs = window_->tabs();
        QWidget* page = control;
        while (page != nullptr && page->parentWidget() != tabs)
            page = page->parentWidget();
        for (int i = 0; i < tabs->count(); ++i) {
            if (tabs->page(i) == page)
                tabs->setCurrentIndex(i);
        }
        QCoreApplication::processEvents();
        page->repaint();
        return page;
    }

    template <typename T> T* child(const char* name) {
        auto* found = window_->findChild<T*>(QString::fromLatin1(name));
        if (found == nullptr) {
            std::fprintf(stderr, "bench-interaction: no %s in the window\n", name);
            std::exit(1);
        }
        return found;
    }

    std::vector<double> selection(const char* name, int picks) {
        auto* list = child<QComboBox>(name);
        QWidget* page = showPageOf(list);
        const int count = list->count();
        std::vector<double> ms;
        if (count < 2)
            return ms;
        for (int k = 0; k < picks; ++k) {
            const int index = (list->currentIndex() + 1) % count;
            const auto start = Clock::now();
            list->setCurrentIndex(index);
            page->repaint();
            ms.push_back(msSince(start));
        }
        return ms;
    }

    // As the user sees it: nothing forced, the event loop paints what the new row changed.
    // Timed until the first bound field is painted (all of them are painted in that same pass).
    std::vector<double> selectionThroughEventLoop(const char* name, int picks) {
        auto* list = child<QComboBox>(name);
        QWidget* page = showPageOf(list);
        std::vector<QLineEdit*> fields;
        std::vector<PaintWatch*> watches;
        const auto all = page->findChildren<QLineEdit*>();
        for (QLineEdit* f : all) {
            if (f->isVisible() && !f->property("kxDataField").toString().isEmpty()) {
                fields.push_back(f);
                watches.push_back(new PaintWatch(f));
            }
        }
        const auto texts = [&fields] {
            QStringList t;
            for (QLineEdit* f : fields)
                t << f->text();
            return t;
        };
        const auto painted = [&watches] {
            return std::any_of(watches.begin(), watches.end(),
                               [](const PaintWatch* w) { return w->painted; });
        };
        std::vector<double> ms;
        for (int k = 0; k < picks && list->count() > 1; ++k) {
            QCoreApplication::processEvents();
            for (PaintWatch* w : watches)
                w->painted = false;
            const QStringList before = texts();
            const int index = (list->currentIndex() + 1) % list->count();
            const auto start = Clock::now();
            list->setCurrentIndex(index);
            // A row that shows the same texts paints nothing to wait for.
            if (texts() == before)
                continue;
            while (!painted() && msSince(start) < 1000)
                QCoreApplication::processEvents(QEventLoop::AllEvents);
            ms.push_back(msSince(start));
        }
        qDeleteAll(watches);
        return ms;
    }

    std::vector<double> calculate(int clicks) {
        auto* button = child<QPushButton>("CommandRightAng");
        QWidget* page = showPageOf(button);
        child<QRadioButton>("OptRA_ab")->setChecked(true);
        auto* a = child<QLineEdit>("TextRAside_a");
        auto* b = child<QLineEdit>("TextRAside_b");
        auto* c = child<QLineEdit>("TextRAside_c");
        std::vector<double> ms;
        for (int k = 0; k < clicks; ++k) {
            // New sides each time, so every click writes new results.
            a->setText(QString::number(1 + k % 97 * 0.25));
            b->setText(QString::number(2 + k % 89 * 0.5));
            c->clear();
            page->repaint();
            const auto start = Clock::now();
            QTest::mouseClick(button, Qt::LeftButton);
            page->repaint();
            ms.push_back(msSince(start));
            if (c->text().isEmpty()) {
                std::fprintf(stderr, "bench-interaction: Calculate wrote no side c\n");
                std::exit(1);
            }
        }
        return ms;
    }

    std::vector<double> find(int finds) {
        window_->tabs()->setCurrentIndex(0);
        window_->sizeFinder()->open();
        QLineEdit* box = window_->sizeFinder()->box();
        // Every notation, sizes on many pages and on none, and the nearest drill; threads and
        // sizes with a standard thread show the thread card too.
        const char* sizes[] = {"1/4",    "#10",     "M6",      ".750",      "7/16", "F",    "0.203",
                               "1-1/4",  "M3.5",    "#29",     ".312",      "6 mm", "3/16", "1.625",
                               "1/4-20", "M8x1.25", "1 1/2-6", "10-32 UNF", "M8x2"};
        std::vector<double> ms;
        for (int k = 0; k < finds; ++k) {
            box->setText(QString::fromLatin1(sizes[std::size_t(k) % std::size(sizes)]));
            window_->repaint();
            const auto start = Clock::now();
            QTest::keyClick(box, Qt::Key_Return);
            window_->repaint();
            ms.push_back(msSince(start));
        }
        box->setText(QStringLiteral("1/4"));
        QTest::keyClick(box, Qt::Key_Return);
        if (!window_->sizeFinder()->result()->text().startsWith(QLatin1String("Found "))) {
            std::fprintf(stderr, "bench-interaction: the finder found nothing\n");
            std::exit(1);
        }
        if (window_->sizeFinder()->cardCopy().empty()) {
            std::fprintf(stderr, "bench-interaction: the finder showed no thread card\n");
            std::exit(1);
        }
        window_->sizeFinder()->close();
        return ms;
    }

    struct Grid {
        int rows = 0;
        std::vector<double> jumps;
        std::vector<double> pages;
        double pagingTotalMs = 0;
    };

    Grid grid(int jumps) {
        auto* view = child<QTableView>("DataGrid1");
        showPageOf(view);
        Grid g;
        g.rows = view->model() != nullptr ? view->model()->rowCount() : 0;
        if (g.rows == 0)
            return g;
        QScrollBar* bar = view->verticalScrollBar();
        for (int k = 0; k < jumps; ++k) {
            view->scrollToTop();
            view->repaint();
            const auto start = Clock::now();
            view->scrollToBottom();
            view->repaint();
            g.jumps.push_back(msSince(start));
        }

        view->setFocus();
        view->setCurrentIndex(view->model()->index(0, 0));
        view->scrollToTop();
        view->repaint();
        const int last = g.rows - 1;
        const auto all = Clock::now();
        // A page is at least one row, so this many presses always reach the end.
        for (int k = 0; k <= g.rows && view->currentIndex().row() < last; ++k) {
            QKeyEvent press(QEvent::KeyPress, Qt::Key_PageDown, Qt::NoModifier);
            QKeyEvent release(QEvent::KeyRelease, Qt::Key_PageDown, Qt::NoModifier);
            const auto start = Clock::now();
            QApplication::sendEvent(view, &press);
            QApplication::sendEvent(view, &release);
            view->repaint();
            g.pages.push_back(msSince(start));
        }
        g.pagingTotalMs = msSince(all);
        if (view->currentIndex().row() != last || bar->value() != bar->maximum()) {
            std::fprintf(stderr, "bench-interaction: paging stopped at row %d of %d\n",
                         view->currentIndex().row() + 1, g.rows);
            std::exit(1);
        }
        return g;
    }

private:
    tk::app::FormMainTolvane_Kestrix* window_;
};

} // namespace

int main(int argc, char* argv[]) {
    int picks = 300;
    bool gridOnly = false;
    for (int i = 1; i < argc; ++i) {
        if (std::strcmp(argv[i], "-n") == 0 && i + 1 < argc)
            picks = std::max(1, std::atoi(argv[++i]));
        else if (std::strcmp(argv[i], "--grid-only") == 0)
            gridOnly = true;
    }
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    tk::ui::applyLook(app);
    // A box would wait for a click that never comes; a problem ends the run instead.
    tk::ui::setMessageHandler([](QWidget*, const QString& text) {
        std::fprintf(stderr, "bench-interaction: %s\n", qPrintable(text));
        std::exit(1);
    });
    QTimer modalGuard;
    QObject::connect(&modalGuard, &QTimer::timeout, [] {
        if (QApplication::activeModalWidget() != nullptr) {
            std::fprintf(stderr, "bench-interaction: a modal box opened\n");
            std::exit(1);
        }
    });
    modalGuard.start(200);

    tk::app::FormMainTolvane_Kestrix window;
    if (!window.startupErrors().isEmpty()) {
        std::fprintf(stderr, "bench-interaction: %s\n",
                     qPrintable(window.startupErrors().join(QLatin1Char('\n'))));
        return 1;
    }
    window.show();
    if (!QTest::qWaitForWindowExposed(&window)) {
        std::fprintf(stderr, "bench-interaction: the window was never exposed\n");
        return 1;
    }
    // Pages may be built after the first paint; wait until every control used here exists.
    const bool built = QTest::qWaitFor(
        [&window] {
            for (const char* name : {"DataGrid1", "CommandRightAng", "ComboScrDatMM",
                                     "ComboBoxWrench", "ComboSDrive_250"}) {
                if (window.findChild<QWidget*>(QString::fromLatin1(name)) == nullptr)
                    return false;
            }
            return true;
        },
        10000);
    if (!built) {
        std::fprintf(stderr, "bench-interaction: the pages were not built\n");
        return 1;
    }
    Bench bench(&window);
    std::printf("platform %s\n", qPrintable(QGuiApplication::platformName()));

    if (!gridOnly) {
        std::vector<double> all;
        std::vector<double> looped;
        for (const char* name : {"ComboScrewData", "ComboScrDatMM", "ComboCB_in", "ComboCB_mm",
                                 "ComboBoxWrench", "CombOpenEndWrench", "ComboSDrive_250"}) {
            const std::vector<double> ms = bench.selection(name, picks);
            report("selection", name, ms);
            all.insert(all.end(), ms.begin(), ms.end());
            const std::vector<double> loop = bench.selectionThroughEventLoop(name, 30);
            looped.insert(looped.end(), loop.begin(), loop.end());
        }
        report("selection", "all lists", all);
        report("selection", "via event loop", looped);
        result("selection_median_ms", median(all));
        result("selection_p90_ms", quantile(all, 0.9));
        result("selection_loop_median_ms", median(looped));

        const std::vector<double> found = bench.find(picks);
        report("find", "TextFindSize", found);
        result("find_median_ms", median(found));
        result("find_p90_ms", quantile(found, 0.9));

        const std::vector<double> calc = bench.calculate(picks);
        report("calculate", "CommandRightAng", calc);
        result("calculate_median_ms", median(calc));
        result("calculate_p90_ms", quantile(calc, 0.9));
    }

    const Bench::Grid grid = bench.grid(21);
    std::printf("grid       DataGrid1 rows %d\n", grid.rows);
    report("grid", "scrollToBottom", grid.jumps);
    report("grid", "PageDown", grid.pages);
    std::printf("grid       %zu pages, total %.1f ms\n", grid.pages.size(), grid.pagingTotalMs);
    result("grid_rows", grid.rows);
    result("grid_jump_median_ms", median(grid.jumps));
    result("grid_page_median_ms", median(grid.pages));
    result("grid_pages", double(grid.pages.size()));
    result("grid_paging_total_ms", grid.pagingTotalMs);
    return 0;
}
