// The main window as a user meets it: layout, the two rows of tabs, the keyboard, the web link,
// start-up with and without the reference database, and the exit.

#include "windowfixture.h"

#include "app/formmain.h"
#include "app/usercontrol1.h"
#include "app/webconfig.h"
#include "tabcaptions.h"
#include "ui/look.h"
#include "ui/messagebox.h"
#include "ui/tabcontrol.h"

#include <QApplication>
#include <QCryptographicHash>
#include <QDesktopServices>
#include <QDir>
#include <QFileInfo>
#include <QLabel>
#include <QLineEdit>
#include <QMenuBar>
#include <QMessageBox>
#include <QPushButton>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

#include <memory>

using tk::ui::TabControl;

namespace {

// Answers the next modal message box with OK, noting what it showed.
struct SeenBox {
    // The box's window title, compared by the tests with the application title.
    QString title;
    QString text;
    // The box's buttons as they were when it was caught; afterwards only their number is checked.
    QList<QAbstractButton*> buttons;
    // Set once a box has been caught. After that the timer ignores every later box, and the tests
    // wait on this flag with QTRY_VERIFY.
    bool seen = false;
};
// A modal box runs its own event loop and blocks the caller, so a timer firing every 20 ms inside
// that loop finds the box and answers it. The caller must keep the returned timer alive until the
// box appears. `seen` is captured by reference and must outlive the timer.
std::unique_ptr<QTimer> answerNextBox(SeenBox& seen) {
    auto timer = std::make_unique<QTimer>();
    QObject::connect(timer.get(), &QTimer::timeout, [&seen] {
        // qobject_cast yields null for a modal widget that is not a QMessageBox, so any other
        // dialog is left alone.
        auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
        if (!box || seen.seen)
            return;
        // The box is recorded before it is answered, because clicking closes it.
        seen = {box->windowTitle(), box->text(), box->buttons(), true};
        // A box without an OK button is rejected, so it still closes and the test does not hang.
        if (QAbstractButton* ok = box->button(QMessageBox::Ok))
            ok->click();
        else
            box->reject();
    });
    timer->start(20);
    return timer;
}

// Takes the SHA-256 of the whole file. A file that cannot be opened gives an empty array, so two
// failed reads would compare equal.
QByteArray fileHash(const QString& path) {
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return {};
    return QCryptographicHash::hash(file.readAll(), QCryptographicHash::Sha256);
}

} // namespace

// Each test slot opens a fresh window through the fixture, and cleanup destroys it again. One
// temporary folder holds a copy of the reference database and the other stays empty, so start-up
// can be tried both with and without it.
class WindowTest : public QObject, fixture::WindowFixture {
    Q_OBJECT

    QTemporaryDir withDatabase_;
    // Stays empty: used for start-up without the database and as a base for paths that cannot
    // exist.
    QTemporaryDir withoutDatabase_;
    // Receives URLs once it is registered as a QDesktopServices handler, so no real browser
    // starts.
    fixture::UrlRecorder browser_;

    // initTestCase does not check that the database was copied, so tests whose expectations depend
    // on it ask here.
    bool haveDatabase() const {
        return QFileInfo::exists(withDatabase_.filePath("Tolvane-Kestrix.mdb"));
    }
    void openWindowWithDatabase() { openWindow(withDatabase_.path()); }
    // Maps a global tab index to its row with rowOf and to its place in that row with index %
    // tabsPerRow. For example, with six tabs per row as tabRowsAndCaptions expects, tab 7 is the
    // second tab of row 1.
    QPoint tabCentre(int index) const {
        QTabBar* bar = tabs()->row(tabs()->rowOf(index));
        return bar->tabRect(index % TabControl::tabsPerRow).center();
    }

private slots:
    // The copy's result is not verified here; haveDatabase() reports whether it is there.
    void initTestCase() {
        tk::ui::applyLook(*qApp);
        QVERIFY(withDatabase_.isValid() && withoutDatabase_.isValid());
        copyDatabase(QStringLiteral(KESTRIX_TEST_DATABASE), withDatabase_);
    }
    void init() { recordMessages(); }
    // The URL handlers are removed so that a handler aimed at browser_ does not carry over into
    // later tests.
    void cleanup() {
        window_.reset();
        stopRecordingMessages();
        QDesktopServices::unsetUrlHandler(QStringLiteral("file"));
        QDesktopServices::unsetUrlHandler(QStringLiteral("https"));
    }

    // Equal minimum and maximum sizes mean the window cannot be resized. An empty message list is
    // required only when the database is present, because start-up without it reports a message.
    void windowDesign() {
        openWindowWithDatabase();
        QCOMPARE(window_->windowTitle(), QStringLiteral("Tolvane - Kestrix"));
        QCOMPARE(window_->size(), QSize(768, 464));
        QCOMPARE(window_->minimumSize(), window_->maximumSize());
        QCOMPARE(window_->palette().color(QPalette::Window), QColor(192, 192, 192));
        QVERIFY(!window_->windowIcon().isNull());
        if (haveDatabase())
            QVERIFY2(messages_.isEmpty(), qPrintable(messages_.join('\n')));

        // The expected geometry is in the parent's coordinates, with the font's pixel size and
        // weight.
        struct Control {
            const char* name;
            QRect geometry;
            int fontPixels;
            bool bold;
        };
        const Control controls[] = {
            {"LabelTolvane", {232, 8, 313, 41}, 27, true},
            {"UserControlWeb", {536, 8, 153, 41}, 11, false},
            {"CommandExit", {712, 16, 49, 25}, 11, false},
            {"SSTab1", {8, 48, 755, 409}, 11, false},
            {"Command1", {8, 8, 137, 25}, 11, false},
        };
        // Each named control must exist, use Liberation Sans and carry an accessible name.
        for (const Control& c : controls) {
            QWidget* w = child(c.name);
            QVERIFY2(w, c.name);
            QCOMPARE(w->geometry(), c.geometry);
            QCOMPARE(w->font().family(), QStringLiteral("Liberation Sans"));
            QCOMPARE(w->font().pixelSize(), c.fontPixels);
            QCOMPARE(w->font().bold(), c.bold);
            QVERIFY2(!w->accessibleName().isEmpty(), c.name);
        }
        auto* banner = child<QLabel>("LabelTolvane");
        QCOMPARE(banner->text(), QStringLiteral("Tolvane - Kestrix"));
        QCOMPARE(banner->palette().color(QPalette::WindowText), QColor(0, 0, 192));
        QCOMPARE(banner->palette().color(QPalette::Window), QColor(192, 192, 192));
        QVERIFY(banner->autoFillBackground());
        QVERIFY(banner->alignment() & Qt::AlignLeft);
        QCOMPARE(banner->focusPolicy(), Qt::NoFocus);
        QCOMPARE(child<QPushButton>("CommandExit")->text(), QStringLiteral("EXIT"));
        QCOMPARE(child<QPushButton>("Command1")->text(), QStringLiteral("Tolvane on the Web"));
        QCOMPARE(child("UserControlWeb")->palette().color(QPalette::Window), QColor(192, 192, 192));
        QVERIFY(window_->findChildren<QMenuBar*>().isEmpty());

        // The banner's text fits its box.
        QVERIFY(banner->fontMetrics().horizontalAdvance(banner->text()) <= banner->width());
    }

    void tabRowsAndCaptions() {
        openWindowWithDatabase();
        TabControl* t = tabs();
        QCOMPARE(t->count(), 9);
        QCOMPARE(t->rowCount(), 2);
        for (int i = 0; i < t->count(); ++i) {
            QCOMPARE(t->tabText(i), kCaptions[i]);
            QCOMPARE(t->page(i)->geometry(), QRect(0, 0, 755, 409));
            QCOMPARE(t->page(i)->isVisible(), i == 0);
        }
        // Row 0 holds tabs 0-5, row 1 tabs 6-8, each justified over the full width, 20 px high.
        const int realTabs[] = {6, 3};
        for (int r = 0; r < 2; ++r) {
            QTabBar* bar = t->row(r);
            QCOMPARE(bar->height(), 20);
            QCOMPARE(bar->font().pixelSize(), 11);
            QVERIFY(bar->font().bold());
            // Counts only visible tabs, so the parked tab of an inactive row does not add to the
            // total.
            int shown = 0;
            for (int i = 0; i < bar->count(); ++i) {
                if (!bar->isTabVisible(i))
                    continue;
                ++shown;
                const QRect tab = bar->tabRect(i);
                QCOMPARE(tab.height(), 20);
                // The whole caption fits its tab, with room on both sides.
                QVERIFY2(bar->fontMetrics().horizontalAdvance(bar->tabText(i)) + 8 < tab.width(),
                         qPrintable(bar->tabText(i)));
            }
            QCOMPARE(shown, realTabs[r]);
            // The last visible tab must end at the control's right edge (754 for a width of 755).
            // This relies on the visible tabs coming first in the bar.
            QCOMPARE(bar->tabRect(shown - 1).right(), t->width() - 1);
        }
        // Tab 0 at start; its row stands next to the pages, below the other.
        QCOMPARE(t->currentIndex(), 0);
        // The row holding the selected tab sits at y 20, next to the pages, and the other row sits
        // on top at y 0.
        QCOMPARE(t->row(0)->geometry(), QRect(0, 20, 755, 20));
        QCOMPARE(t->row(1)->geometry(), QRect(0, 0, 755, 20));

        // Clicking a tab of the other row selects it and brings that row down.
        QSignalSpy changed(t, &TabControl::currentChanged);
        // Tab 7 lies in row 1, so the click swaps the two rows' positions and emits currentChanged
        // exactly once.
        QTest::mouseClick(t->row(1), Qt::LeftButton, {}, tabCentre(7));
        QCOMPARE(t->currentIndex(), 7);
        QCOMPARE(changed.count(), 1);
        QVERIFY(t->page(7)->isVisible() && !t->page(0)->isVisible());
        QCOMPARE(t->row(1)->y(), 20);
        QCOMPARE(t->row(0)->y(), 0);
        // Row 0 keeps its own current index on a hidden tab, so none of its visible tabs looks
        // selected while row 1 is active.
        QVERIFY(!t->row(0)->isTabVisible(t->row(0)->currentIndex())); // parked
        QTest::mouseClick(t->row(0), Qt::LeftButton, {}, tabCentre(2));
        QCOMPARE(t->currentIndex(), 2);
        QCOMPARE(t->row(0)->y(), 20);
    }

    // Left and Right move across both rows but stop at the ends, while Ctrl+Tab and Ctrl+Shift+Tab
    // wrap between tab 8 and tab 0. After each key the focus must be on the row holding the
    // selected tab, and only that tab's page may be visible.
    void keyboardMovesBetweenTabs() {
        openWindowWithDatabase();
        TabControl* t = tabs();
        t->activeRow()->setFocus();
        struct Press {
            Qt::Key key;
            Qt::KeyboardModifiers modifiers;
            int expected;
        };
        const Press presses[] = {
            {Qt::Key_Left, {}, 0}, // stays at the first
            {Qt::Key_Right, {}, 1},
            {Qt::Key_Right, {}, 2},
            {Qt::Key_Right, {}, 3},
            {Qt::Key_Right, {}, 4},
            {Qt::Key_Right, {}, 5},
            {Qt::Key_Right, {}, 6}, // next row
            {Qt::Key_Right, {}, 7},
            {Qt::Key_Right, {}, 8},
            {Qt::Key_Right, {}, 8},
            {Qt::Key_Left, {}, 7},
            {Qt::Key_Tab, Qt::ControlModifier, 8},
            {Qt::Key_Tab, Qt::ControlModifier, 0}, // wraps
            {Qt::Key_Backtab, Qt::ControlModifier | Qt::ShiftModifier, 8},
            {Qt::Key_Backtab, Qt::ControlModifier | Qt::ShiftModifier, 7},
        };
        for (const Press& p : presses) {
            // Keys go to whatever widget has the focus, because crossing from tab 5 to tab 6 moves
            // the focus to the other row.
            QTest::keyClick(QApplication::focusWidget(), p.key, p.modifiers);
            QCOMPARE(t->currentIndex(), p.expected);
            QCOMPARE(QApplication::focusWidget(), t->activeRow());
            // Exactly one page, the selected one, may be visible after each key.
            for (int i = 0; i < t->count(); ++i)
                QCOMPARE(t->page(i)->isVisible(), i == p.expected);
        }
        // Ctrl+Tab also works from inside a page.
        t->setCurrentIndex(3);
        // A line edit on page 3 takes the focus here to show that Ctrl+Tab is handled above the
        // page's own controls.
        auto* sideA = child<QLineEdit>("TextRAside_a");
        sideA->setFocus();
        QTest::keyClick(sideA, Qt::Key_Tab, Qt::ControlModifier);
        QCOMPARE(t->currentIndex(), 4);
    }

    // Text typed into boxes on tabs 3, 4 and 5 must still be there after switching to tab 8 and
    // back. This shows that pages are only hidden and are not rebuilt.
    void hiddenPagesKeepTheirState() {
        openWindowWithDatabase();
        TabControl* t = tabs();
        const struct {
            int tab;
            const char* box;
        } boxes[] = {{3, "TextRAside_a"}, {4, "TextTrifun_Hyp"}, {5, "TextDecEqu_input_in"}};
        for (const auto& b : boxes) {
            QTest::mouseClick(t->row(0), Qt::LeftButton, {}, tabCentre(b.tab));
            auto* box = child<QLineEdit>(b.box);
            QVERIFY(box && box->isVisible());
            // Selecting all first makes the typed text replace anything already in the box, so the
            // expected text is exact.
            box->selectAll();
            QTest::keyClicks(box, QStringLiteral("12.5 typed on %1").arg(b.tab));
        }
        // Tab 8 is in row 1, so row 1 becomes the active row before the pages are revisited
        // through row 0.
        QTest::mouseClick(t->row(1), Qt::LeftButton, {}, tabCentre(8));
        for (const auto& b : boxes) {
            auto* box = child<QLineEdit>(b.box);
            QVERIFY(!box->isVisible());
            QTest::mouseClick(t->row(0), Qt::LeftButton, {}, tabCentre(b.tab));
            QVERIFY(box->isVisible());
            QCOMPARE(box->text(), QStringLiteral("12.5 typed on %1").arg(b.tab));
        }
    }

    // At start the focus is on the tab row. Tab then goes to the web button, EXIT and the controls
    // of the page on show, and comes back round to the tab row.
    void focusOrder() {
        openWindowWithDatabase();
        TabControl* t = tabs();
        QCOMPARE(QApplication::focusWidget(), t->activeRow()); // first in the order at start
        t->setCurrentIndex(3);
        QWidget* expected[] = {child("Command1"), child("CommandExit")};
        for (QWidget* w : expected) {
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
            QCOMPARE(QApplication::focusWidget(), w);
        }
        // Then the controls of the page on show, and back round to the tab row.
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        QVERIFY2(t->page(3)->isAncestorOf(QApplication::focusWidget()),
                 qPrintable(QApplication::focusWidget()->objectName()));
        // The limit of 40 presses stops the loop if the focus never returns to the tab row; the
        // comparison after the loop then fails.
        for (int i = 0; i < 40 && QApplication::focusWidget() != t->activeRow(); ++i) {
            QVERIFY(t->page(3)->isAncestorOf(QApplication::focusWidget()));
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        }
        QCOMPARE(QApplication::focusWidget(), t->activeRow());
        // The row of tabs 6-8 takes the focus once it holds the selected tab; row 0 then none.
        t->setCurrentIndex(6);
        // With row 1 active, row 0 takes no focus, so Tab and Shift+Tab pass straight between row
        // 1 and Command1.
        QCOMPARE(t->row(0)->focusPolicy(), Qt::NoFocus);
        QCOMPARE(QApplication::focusWidget(), t->row(1));
        QTest::keyClick(t->row(1), Qt::Key_Tab);
        QCOMPARE(QApplication::focusWidget(), child("Command1"));
        QTest::keyClick(child("Command1"), Qt::Key_Backtab, Qt::ShiftModifier);
        QCOMPARE(QApplication::focusWidget(), t->row(1));
    }

    // The handlers for file and https send QDesktopServices URLs to the recorder's open slot. A
    // mouse click and the Space key must each open the same URL once, without switching tabs or
    // adding messages.
    void webLinkOpensTheProductPage() {
        openWindowWithDatabase();
        fixture::UrlRecorder& recorder = browser_;
        recorder.opened.clear();
        QDesktopServices::setUrlHandler(QStringLiteral("file"), &recorder, "open");
        QDesktopServices::setUrlHandler(QStringLiteral("https"), &recorder, "open");
        tabs()->setCurrentIndex(4);
        auto* button = child<QPushButton>("Command1");
        QTest::mouseClick(button, Qt::LeftButton);
        button->setFocus();
        QTest::keyClick(button, Qt::Key_Space); // and again, by the keyboard
        QCOMPARE(recorder.opened.size(), 2);
        QCOMPARE(recorder.opened[0], recorder.opened[1]);
        // Without the database, start-up leaves its one report; the web link itself may add
        // nothing.
        QCOMPARE(messages_.size(), haveDatabase() ? 0 : 1); // the start-up report only
        QCOMPARE(tabs()->currentIndex(), 4);

        const QUrl url = recorder.opened[0];
        // An empty configured URL means the link opens the page that lies next to the executable.
        if (QString::fromUtf8(tk::app::config::webUrl).isEmpty()) {
            // The page beside the program, with this build's version.
            QVERIFY(url.isLocalFile());
            const QFileInfo page(url.toLocalFile());
            QCOMPARE(page.absolutePath(), QCoreApplication::applicationDirPath());
            QCOMPARE(page.fileName(), QStringLiteral("tolvane-kestrix.html"));
            QFile html(page.filePath());
            QVERIFY(html.open(QIODevice::ReadOnly));
            const QByteArray content = html.readAll();
            // The page must name this build's version and contain the tab captions and a
            // reference-data heading.
            QVERIFY(content.contains(QByteArray("version ") + tk::app::config::version));
            QVERIFY(content.contains("Socket Wrendh Clearance"));
            QVERIFY(content.contains("<h2>Reference data</h2>"));
        } else {
            QCOMPARE(url, QUrl(QString::fromUtf8(tk::app::config::webUrl)));
        }
    }

    // Two link targets that cannot be opened, each with the parts the error text must name.
    void webLinkFailureKeepsTheProgramGoing_data() {
        QTest::addColumn<QUrl>("target");
        QTest::addColumn<QStringList>("mustName");
        // Lies under a "gone" folder inside the empty temporary folder, so the file cannot exist.
        const QString missing = withoutDatabase_.filePath("gone/tolvane-kestrix.html");
        QTest::newRow("page file missing")
            << QUrl::fromLocalFile(missing)
            << QStringList{"tolvane-kestrix.html",
                           QDir::toNativeSeparators(withoutDatabase_.filePath("gone"))};
        // No URL handler and the offscreen platform has no browser to start.
        QTest::newRow("no browser") << QUrl(QStringLiteral("https://example.invalid/kestrix"))
                                    << QStringList{"https://example.invalid/kestrix", "browser"};
    }
    // A failed link must show one OK-only box under the application title that names the target.
    // The window, the selected tab and any typed text must stay as they were.
    void webLinkFailureKeepsTheProgramGoing() {
        QFETCH(QUrl, target);
        QFETCH(QStringList, mustName);
        openWindowWithDatabase();
        tabs()->setCurrentIndex(3);
        auto* sideA = child<QLineEdit>("TextRAside_a");
        sideA->setText(QStringLiteral("7"));
        auto* web = child<tk::app::UserControl1>("UserControlWeb");
        web->setLinkTarget(target);

        // The real box: application title, the message, OK only.
        tk::ui::setMessageHandler({});
        // With the message handler cleared, the real QMessageBox appears, and the timer answers
        // it.
        SeenBox seen;
        auto answer = answerNextBox(seen);
        QTest::mouseClick(web->button(), Qt::LeftButton);
        // QTRY_VERIFY keeps the event loop running while it waits, which lets the timer fire.
        QTRY_VERIFY(seen.seen);
        QCOMPARE(seen.title, QStringLiteral("Tolvane Fastener Kestrix"));
        // The box may offer only OK.
        QCOMPARE(seen.buttons.size(), 1);
        for (const QString& part : mustName)
            QVERIFY2(seen.text.contains(part), qPrintable(seen.text));
        QVERIFY(window_->isVisible());
        QCOMPARE(tabs()->currentIndex(), 3);
        QCOMPARE(sideA->text(), QStringLiteral("7"));
    }

    void exitEndsTheProgramWithCodeZero_data() {
        QTest::addColumn<bool>("useExitButton");
        QTest::newRow("EXIT") << true;
        QTest::newRow("close button") << false;
    }
    // The exit is queued with a zero-delay timer so that it runs inside the QApplication::exec
    // call below. The watchdog ends the loop with code 99 after 5 s, so a window that never quits
    // fails the comparison instead of hanging the run.
    void exitEndsTheProgramWithCodeZero() {
        QFETCH(bool, useExitButton);
        openWindow(withoutDatabase_.path());
        tabs()->setCurrentIndex(5);
        QTimer::singleShot(0, window_.get(), [this, useExitButton] {
            if (useExitButton)
                QTest::mouseClick(child<QPushButton>("CommandExit"), Qt::LeftButton);
            else
                window_->close();
        });
        QTimer watchdog;
        watchdog.setSingleShot(true);
        connect(&watchdog, &QTimer::timeout, [] { QCoreApplication::exit(99); });
        watchdog.start(5000);
        // aboutToQuit must be emitted exactly once for a single exit.
        QSignalSpy quitting(qApp, &QCoreApplication::aboutToQuit);
        QCOMPARE(QApplication::exec(), 0);
        QCOMPARE(quitting.count(), 1);
        QVERIFY(!window_->isVisible());
    }

    // Start-up without the database must show one box that names the missing file and the folder,
    // using native separators, and must record its errors. The calculators must still work: sides
    // 3 and 4 give 5, and no modal box is left open.
    void startupWithoutDatabase() {
        // The real box once, then the calculators still calculate.
        tk::ui::setMessageHandler({});
        SeenBox seen;
        auto answer = answerNextBox(seen);
        openWindow(withoutDatabase_.path());
        QTRY_VERIFY(seen.seen);
        QCOMPARE(seen.title, QStringLiteral("Tolvane Fastener Kestrix"));
        QCOMPARE(seen.buttons.size(), 1);
        QVERIFY2(seen.text.contains("Tolvane-Kestrix.mdb"), qPrintable(seen.text));
        QVERIFY2(seen.text.contains(QDir::toNativeSeparators(withoutDatabase_.path())),
                 qPrintable(seen.text));
        QCOMPARE(window_->startupErrors().size() > 0, true);
        QVERIFY(window_->isVisible());

        tabs()->setCurrentIndex(3);
        child<QLineEdit>("TextRAside_a")->setText(QStringLiteral("3"));
        child<QLineEdit>("TextRAside_b")->setText(QStringLiteral("4"));
        QTest::mouseClick(child<QPushButton>("CommandRightAng"), Qt::LeftButton);
        QCOMPARE(child<QLineEdit>("TextRAside_c")->text(), QStringLiteral("5"));
        QCOMPARE(QApplication::activeModalWidget(), nullptr);
    }

    // Skipped when the database copy is absent. Otherwise the file's hash and modification time
    // must be unchanged after a full run. The folder, hidden entries included, must hold only the
    // database, so no lock or temporary files may be left behind.
    void startupLeavesTheDatabaseUntouched() {
        const QString path = withDatabase_.filePath("Tolvane-Kestrix.mdb");
        if (!haveDatabase())
            QSKIP("the reference database has not been generated");
        const QByteArray before = fileHash(path);
        const QDateTime mtime = QFileInfo(path).lastModified();
        openWindow(withDatabase_.path());
        QVERIFY2(window_->startupErrors().isEmpty(),
                 qPrintable(window_->startupErrors().join('\n')));
        // Visiting every tab makes every page show once while the database is open.
        for (int i = 0; i < tabs()->count(); ++i)
            tabs()->setCurrentIndex(i);
        QTest::mouseClick(child<QPushButton>("CommandExit"), Qt::LeftButton);
        // The window is destroyed before hashing, so the program has finished with the file when
        // it is checked.
        window_.reset();
        QCOMPARE(fileHash(path), before);
        QCOMPARE(QFileInfo(path).lastModified(), mtime);
        QCOMPARE(QDir(withDatabase_.path())
                     .entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden),
                 QStringList{"Tolvane-Kestrix.mdb"});
        QVERIFY(messages_.isEmpty());
    }
};

QTEST_MAIN(WindowTest)
#include "test_window.moc"
