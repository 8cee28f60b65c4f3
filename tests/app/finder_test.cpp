// The size finder and the copied size in the real window, worked by the keyboard as a user
// works them: Ctrl+F, typing, Enter, Escape; Ctrl+Shift+C and the fields' menu. The finder's
// cases and the thread cases are the tables the core's tests and the browser's tests share.

#include "app/formmain.h"
#include "app/sizefinder.h"
#include "finder_fixture.h"
#include "refdata/datasource.h"
#include "refdata/referencedata.h"
#include "ui/design.h"
#include "ui/look.h"
#include "ui/messagebox.h"
#include "ui/tabcontrol.h"

#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QComboBox>
#include <QContextMenuEvent>
#include <QDir>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPlainTextEdit>
#include <QRadioButton>
#include <QTableView>
#include <QTemporaryDir>
#include <QTest>

#include <map>
#include <memory>
#include <vector>

using tk::app::FormMainTolvane_Kestrix;

class FinderTest : public QObject {
    Q_OBJECT

    QTemporaryDir folder_;
    std::unique_ptr<FormMainTolvane_Kestrix> window_;

    template <typename T = QWidget> T* child(const QString& name) const {
        T* found = window_->findChild<T*>(name);
        if (!found)
            qWarning("no control named %s", qPrintable(name));
        return found;
    }
    QLineEdit* box() const { return child<QLineEdit>(QStringLiteral("TextFindSize")); }
    QString said() const { return window_->sizeFinder()->result()->text(); }
    QTableView* grid() const { return child<QTableView>(QStringLiteral("DataGrid1")); }
    QString gridDrill() const {
        const QModelIndex at = grid()->currentIndex();
        return at.isValid() ? grid()->model()->index(at.row(), 0).data().toString() : QString();
    }
    QString currentPage() const {
        return window_->tabs()->tabText(window_->tabs()->currentIndex());
    }

    // Ctrl+F from wherever the focus is, the text typed, Enter.
    void find(const QString& text) {
        QWidget* focus = QApplication::focusWidget();
        QTest::keyClick(focus != nullptr ? focus : window_.get(), Qt::Key_F, Qt::ControlModifier);
        QVERIFY(box()->isVisible());
        QCOMPARE(QApplication::focusWidget(), box());
        QVERIFY(box()->selectedText() == box()->text()); // typing replaces the last size
        QTest::keyClick(box(), Qt::Key_Delete);
        QTest::keyClicks(box(), text);
        QTest::keyClick(box(), Qt::Key_Return);
    }

    std::map<QString, QString> listTexts() const {
        std::map<QString, QString> texts;
        const auto lists = window_->findChildren<QComboBox*>();
        for (const QComboBox* list : lists) {
            if (tk::ui::namesDataSource(list))
                texts[list->objectName()] = list->currentText();
        }
        return texts;
    }

private slots:
    void initTestCase() {
        tk::ui::applyLook(*qApp);
        QVERIFY(folder_.isValid());
        QVERIFY(QFile::copy(QStringLiteral(KESTRIX_TEST_DATABASE),
                            folder_.filePath("Tolvane-Kestrix.mdb")));
    }
    void init() {
        tk::ui::setMessageHandler([](QWidget*, const QString& text) { qWarning() << text; });
        QVERIFY(QDir::setCurrent(folder_.path()));
        window_ = std::make_unique<FormMainTolvane_Kestrix>();
        window_->show();
        window_->activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(window_.get()));
        QVERIFY(window_->startupErrors().isEmpty());
        window_->tabs()->activeRow()->setFocus(Qt::TabFocusReason);
    }
    void cleanup() {
        while (QWidget* popup = QApplication::activePopupWidget())
            popup->close();
        window_.reset();
        tk::ui::setMessageHandler({});
    }

    // The finder lies over the window: nothing of the window moves; Escape closes it and gives
    // the focus back.
    void opensOverTheWindowAndClosesWithEscape() {
        QVERIFY(!box()->isVisible());
        std::map<QWidget*, QRect> before;
        const auto widgets = window_->findChildren<QWidget*>();
        for (QWidget* w : widgets) {
            if (w != window_->sizeFinder() && !window_->sizeFinder()->isAncestorOf(w))
                before[w] = w->geometry();
        }
        QWidget* focus = QApplication::focusWidget();
        QTest::keyClick(focus, Qt::Key_F, Qt::ControlModifier);
        QVERIFY(box()->isVisible());
        QCOMPARE(QApplication::focusWidget(), box());
        const QRect over = window_->sizeFinder()->geometry();
        QVERIFY(window_->rect().contains(over));
        for (const auto& [w, geometry] : before)
            QCOMPARE(w->geometry(), geometry);
        QTest::keyClick(box(), Qt::Key_Escape);
        QVERIFY(!box()->isVisible());
        QCOMPARE(QApplication::focusWidget(), focus);
    }

    // Every case of the shared table, one after another in one window, as a user would try
    // them: the lists that hold the size show it in their own notation and their data sources
    // follow; the others keep what they showed; the grid shows the drill; the first page is
    // shown. A size no list holds moves nothing.
    void sharedCases() {
        const auto data = tk::refdata::test::shippedFinderData(KESTRIX_SOURCE_DIR);
        const auto cases = tk::refdata::test::finderCases(
            QStringLiteral(KESTRIX_SOURCE_DIR "/tests/refdata/core/finder_cases.tsv")
                .toStdString());
        QVERIFY(cases.size() > 40);
        window_->ensurePages();
        for (const auto& c : cases) {
            const QString text = QString::fromStdString(c.text);
            const QByteArray where = QByteArray("case on line ") + QByteArray::number(c.line);
            const auto listsBefore = listTexts();
            const QString pageBefore = currentPage();
            const QString drillBefore = gridDrill();
            find(text);
            const auto listsAfter = listTexts();
            std::map<QString, QString> wanted = listsBefore;
            for (const auto& [list, item] : c.selections)
                wanted[QString::fromStdString(list)] = QString::fromStdString(item);
            for (const auto& [list, shown] : listsAfter) {
                QVERIFY2(shown == wanted[list],
                         where + ": " + list.toUtf8() + " shows " + shown.toUtf8());
            }
            // The bound fields follow each list: its data source stands on the list's row.
            for (const auto& [list, item] : c.selections) {
                auto* combo = child<QComboBox>(QString::fromStdString(list));
                const auto* source =
                    window_->referenceData()->source(tk::ui::dataSourceName(combo));
                QVERIFY2(source->currentRow() == combo->currentIndex() + 1, where);
            }
            const bool found = !c.pages.empty();
            if (found) {
                QVERIFY2(currentPage() == QString::fromStdString(c.pages.front()), where);
                QVERIFY2(said().startsWith(QStringLiteral("Found ")), where);
                if (c.drillKind == '=' || c.drillKind == '~')
                    QVERIFY2(gridDrill() == QString::fromStdString(c.drill), where);
                else
                    QVERIFY2(gridDrill() == drillBefore, where);
            } else {
                QVERIFY2(currentPage() == pageBefore, where);
                QVERIFY2(gridDrill() == drillBefore, where);
                QVERIFY2(!said().startsWith(QStringLiteral("Found ")), where);
            }
            QCOMPARE(QApplication::focusWidget(), box());
        }
    }

    // Every case of the shared thread table: a thread or a size with a standard thread shows
    // its card under the result, the thread's words stand in the result, and Ctrl+Shift+C copies
    // the card (a row a line: name, value, unit, source), whose values agree with the printed
    // tables; the card shows each row's value. No card: nothing shown, nothing wrong said.
    void threadCasesShowTheirCard() {
        const auto cases = tk::refdata::test::threadCases(
            QStringLiteral(KESTRIX_SOURCE_DIR "/tests/behaviour/threads.tsv").toStdString());
        QVERIFY(cases.size() > 40);
        window_->ensurePages();
        auto* card = child<QPlainTextEdit>(QStringLiteral("TextFindCard"));
        QVERIFY(card->isReadOnly());
        for (const auto& c : cases) {
            const QByteArray where = QByteArray("threads.tsv line ") + QByteArray::number(c.line) +
                                     " \"" + QByteArray::fromStdString(c.text) + "\"";
            find(QString::fromStdString(c.text));
            const QString words = QString::fromStdString(c.words).mid(1);
            if (c.words[0] == '=')
                QVERIFY2(said().endsWith(QLatin1Char('\n') + words),
                         where + ": " + said().toUtf8());
            else if (c.words[0] == '~')
                QVERIFY2(said().contains(words), where + ": " + said().toUtf8());
            else
                QVERIFY2(!said().contains(QStringLiteral("thread")), where);
            if (c.thread == "-") {
                QVERIFY2(card->isHidden(), where);
                continue;
            }
            QVERIFY2(card->isVisible(), where);
            const QString shown = card->toPlainText();
            QVERIFY2(shown.startsWith(QStringLiteral("Thread: ") +
                                      QString::fromStdString(c.thread) + QLatin1Char('\n')),
                     where + ": " + shown.toUtf8());
            QGuiApplication::clipboard()->clear();
            QTest::keyClick(box(), Qt::Key_C, Qt::ControlModifier | Qt::ShiftModifier);
            const QStringList rows =
                QGuiApplication::clipboard()->text().split(QLatin1Char('\n'), Qt::SkipEmptyParts);
            QVERIFY2(rows.size() == 10, where);
            std::map<std::string, QStringList> byName;
            for (const QString& row : rows) {
                const QStringList cells = row.split(QLatin1Char('\t'));
                QVERIFY2(cells.size() == 4, where + ": " + row.toUtf8());
                QVERIFY2(!cells[3].isEmpty(), where + ": no source in " + row.toUtf8());
                byName[cells[0].toStdString()] = cells;
                // The card shows the row with its value, or the blank mark.
                const QString value = cells[1].isEmpty() ? QStringLiteral("\u2013") : cells[1];
                QVERIFY2(shown.contains(cells[0] + QStringLiteral(": ") + value), where);
            }
            QVERIFY2(byName["Thread"].value(1) == QString::fromStdString(c.thread), where);
            for (const auto& [name, value] : c.values) {
                const QStringList cells = byName[name];
                QVERIFY2(cells.size() == 4, where + ": no row " + QByteArray::fromStdString(name));
                if (value.empty()) {
                    QVERIFY2(cells[1].isEmpty() && cells[3].startsWith(QStringLiteral("No value")),
                             where + ": " + QByteArray::fromStdString(name));
                } else {
                    QVERIFY2(tk::refdata::test::agrees(cells[1].toStdString(), value),
                             where + ": " + QByteArray::fromStdString(name) + " " +
                                 cells[1].toUtf8() + " against " +
                                 QByteArray::fromStdString(value));
                }
            }
        }
        // Closed, the finder shows no card: Ctrl+Shift+C copies the page's size again.
        find(QStringLiteral("1/4-20"));
        QTest::keyClick(box(), Qt::Key_Escape);
        window_->tabs()->setCurrentIndex(5); // the drill grid
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_C,
                        Qt::ControlModifier | Qt::ShiftModifier);
        QVERIFY(QGuiApplication::clipboard()->text().startsWith(QStringLiteral("Drill Size\t")));
    }

    // The drill found stands inside the grid's box once its page is shown, from every page and
    // after earlier finds that moved the grid while it was hidden.
    void showsTheFoundDrillInsideTheGrid() {
        window_->ensurePages();
        const std::vector<std::vector<QString>> sequences = {
            {QStringLiteral("13/64")},
            {QStringLiteral("F")},
            {QStringLiteral("M6"), QStringLiteral("13/64")},
            {QStringLiteral("13/64"), QStringLiteral("M6"), QStringLiteral("#80")},
            {QStringLiteral("Z")},
        };
        for (int page = 0; page < window_->tabs()->count(); ++page) {
            for (const auto& texts : sequences) {
                window_->tabs()->setCurrentIndex(page);
                for (const QString& text : texts)
                    find(text);
                QApplication::processEvents();
                const QByteArray where =
                    "from page " + QByteArray::number(page) + ", " + texts.back().toUtf8();
                QVERIFY2(currentPage() == QStringLiteral("Decimal Equivalents"), where);
                QVERIFY2(gridDrill() == texts.back(), where);
                const QRect row = grid()->visualRect(grid()->currentIndex());
                QVERIFY2(grid()->viewport()->rect().contains(row), where);
                QTest::keyClick(box(), Qt::Key_Escape);
            }
        }
    }

    // The drive on show lacks the size: the first drive that holds it is chosen through its
    // option, so the page shows the size; a drive that holds it stays chosen.
    void socketPageShowsADriveThatHoldsTheSize() {
        window_->ensurePages();
        find(QStringLiteral(".750"));
        QVERIFY(child<QRadioButton>(QStringLiteral("OptSW_SDrive_375"))->isChecked());
        auto* list = child<QComboBox>(QStringLiteral("ComboSDrive_375"));
        QVERIFY(!list->isHidden());
        QCOMPARE(list->currentText(), QStringLiteral(".750"));
        QCOMPARE(child<QLineEdit>(QStringLiteral("TxtSW_SDrive"))->text(), QStringLiteral(".375"));
        // Text typed into an editable list gives way to the size found, as a pick does.
        list->setEditText(QStringLiteral("2.000"));
        find(QStringLiteral(".750"));
        QCOMPARE(list->currentText(), QStringLiteral(".750"));
        find(QStringLiteral(".500"));
        QVERIFY(child<QRadioButton>(QStringLiteral("OptSW_SDrive_375"))->isChecked());
        QCOMPARE(list->currentText(), QStringLiteral(".500"));
        QCOMPARE(child<QComboBox>(QStringLiteral("ComboSDrive_250"))->currentText(),
                 QStringLiteral(".500"));
    }

    // Ctrl+Shift+C: the size on show as a table, one dimension a line, tab-separated; blank
    // fields with their reason; the same from a field's context menu.
    void copiesTheShownSizeAsATable() {
        window_->ensurePages();
        find(QStringLiteral("1/4"));
        QTest::keyClick(box(), Qt::Key_Escape);
        window_->tabs()->setCurrentIndex(6); // Box Wrench Clearance
        QGuiApplication::clipboard()->clear();
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_C,
                        Qt::ControlModifier | Qt::ShiftModifier);
        const QString table = QGuiApplication::clipboard()->text();
        const QStringList lines = table.split(QLatin1Char('\n'), Qt::SkipEmptyParts);
        QCOMPARE(lines.value(0), QStringLiteral("Wrench opening\t.250"));
        // A, A again (the other place), B, C, D, torque; the hidden opening field is left out.
        QCOMPARE(lines.size(), 7);
        QVERIFY(lines.value(1).startsWith(QStringLiteral("A, top wall to bolt centre\t")));
        for (int i = 1; i < lines.size(); ++i) {
            const QStringList cells = lines[i].split(QLatin1Char('\t'));
            QCOMPARE(cells.size(), 4);
            // A blank value comes with why it is blank.
            if (cells[1].isEmpty())
                QVERIFY2(cells[3].startsWith(QStringLiteral("No value")), qPrintable(lines[i]));
        }

        // The same from a field's menu.
        QGuiApplication::clipboard()->clear();
        auto* field = child<QLineEdit>(QStringLiteral("txtB"));
        const QPoint at = field->rect().center();
        QContextMenuEvent menuEvent(QContextMenuEvent::Mouse, at, field->mapToGlobal(at));
        QApplication::sendEvent(field, &menuEvent);
        QMenu* menu = nullptr;
        QTRY_VERIFY((menu = qobject_cast<QMenu*>(QApplication::activePopupWidget())));
        QAction* entry = nullptr;
        const auto actions = menu->actions();
        for (QAction* action : actions) {
            if (action->text().startsWith(QStringLiteral("Copy Size as Table")))
                entry = action;
        }
        QVERIFY(entry);
        entry->trigger();
        menu->close();
        QCOMPARE(QGuiApplication::clipboard()->text(), table);

        // The inch screw page: the size and its twenty dimensions in inches.
        window_->tabs()->setCurrentIndex(0);
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_C,
                        Qt::ControlModifier | Qt::ShiftModifier);
        const QStringList screw =
            QGuiApplication::clipboard()->text().split(QLatin1Char('\n'), Qt::SkipEmptyParts);
        QCOMPARE(screw.value(0), QStringLiteral("Screw size\t1/4"));
        QCOMPARE(screw.size(), 21);
        QVERIFY(screw.value(1).startsWith(QStringLiteral("Truss head height\t")));
        QCOMPARE(screw.value(1).split(QLatin1Char('\t')).value(2), QStringLiteral("inch"));

        // Both halves of the counterbore page.
        window_->tabs()->setCurrentIndex(2);
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_C,
                        Qt::ControlModifier | Qt::ShiftModifier);
        const QString holes = QGuiApplication::clipboard()->text();
        QVERIFY(holes.startsWith(QStringLiteral("Screw size, inch\t1/4\n")));
        QVERIFY(holes.contains(QStringLiteral("\nScrew size, metric\tM1.6\n")));
        QVERIFY(holes.contains(QStringLiteral("\nClose Fit, metric\t1.7\tmm\t")));

        // The drill grid: the current row under the captions.
        window_->tabs()->setCurrentIndex(5);
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_C,
                        Qt::ControlModifier | Qt::ShiftModifier);
        const QStringList drill =
            QGuiApplication::clipboard()->text().split(QLatin1Char('\n'), Qt::SkipEmptyParts);
        QCOMPARE(drill.value(0), QStringLiteral("Drill Size\t1/4"));
        QVERIFY(drill.value(1).startsWith(QStringLiteral("Decimal Equivalents\t.2500\tinch\t")));
        QVERIFY(drill.value(2).startsWith(QStringLiteral("Tap Size\t\t\tNo value")));

        // A calculator page copies its inputs and results (tests/app/copy_test.cpp).
        window_->tabs()->setCurrentIndex(3);
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_C,
                        Qt::ControlModifier | Qt::ShiftModifier);
        QVERIFY(QGuiApplication::clipboard()->text().startsWith(QStringLiteral("Inputs\t")));
    }
};

QTEST_MAIN(FinderTest)
#include "finder_test.moc"
