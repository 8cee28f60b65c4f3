// Everyday use of the real window: a value copied by double click keeps its point, Enter
// presses the focused button, the focus is visible on every control, a blank field says why,
// and result captions can be selected and copied.

#include "widgetprobe.h"
#include "windowfixture.h"

#include "app/formmain.h"
#include "refdata/datasource.h"
#include "refdata/referencedata.h"
#include "ui/look.h"
#include "ui/messagebox.h"
#include "ui/tabcontrol.h"

#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QComboBox>
#include <QContextMenuEvent>
#include <QDir>
#include <QDrag>
#include <QFile>
#include <QHelpEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMimeData>
#include <QMouseEvent>
#include <QPushButton>
#include <QRadioButton>
#include <QRegularExpression>
#include <QSignalSpy>
#include <QTabBar>
#include <QTableView>
#include <QTemporaryDir>
#include <QTest>
#include <QToolTip>

#include <memory>

using tk::ui::TabControl;

using support::charCentre;
using support::darkPixels;
using support::lastCharacter;

// Qt Test suite run against the real main window. Before every test function, and before every
// data row, init opens a fresh window with every page on the copied database; cleanup closes any
// popup and destroys it. The fixture base supplies window_, child, tabs, showPageOf and messages_,
// which the tests use throughout.
class EverydayTest : public QObject, fixture::WindowFixture {
    Q_OBJECT

    QTemporaryDir withDatabase_;
    // Left empty on purpose, so that opening the window here finds no database at all.
    QTemporaryDir withoutDatabase_;

    // Looks up a reference data source by its Latin-1 name through the open window's reference
    // data.
    tk::refdata::DataSource* source(const char* name) const {
        return window_->referenceData()->source(QString::fromLatin1(name));
    }
    // QTest::mouseClick with no position clicks the centre of the named button.
    void pressButton(const char* name) {
        auto* button = child<QPushButton>(QString::fromLatin1(name));
        QTest::mouseClick(button, Qt::LeftButton);
    }
    // Double-clicks at the point lastCharacter gives for the box, so the word selection is made
    // where the value's text is and not in empty space.
    static void doubleClickValue(QLineEdit* box) {
        QTest::mouseDClick(box, Qt::LeftButton, {}, lastCharacter(box));
    }
    // Delivers a synthetic mouse context-menu event at the widget's centre, then waits for the
    // menu to become the active popup. It returns nullptr if no menu appears, and callers check
    // for that with QVERIFY.
    QMenu* openContextMenu(QWidget* w) {
        const QPoint at = w->rect().center();
        QContextMenuEvent event(QContextMenuEvent::Mouse, at, w->mapToGlobal(at));
        QApplication::sendEvent(w, &event);
        QMenu* menu = nullptr;
        // QTRY_VERIFY returns from the enclosing function when it fails, which only compiles in a
        // void function, hence the lambda. A failure is still recorded, and menu stays nullptr.
        [&] { QTRY_VERIFY((menu = qobject_cast<QMenu*>(QApplication::activePopupWidget()))); }();
        return menu;
    }
    // Matches the action's text without its shortcut part or mnemonic ampersands. For example,
    // "&Copy\tCtrl+C" becomes "Copy". Returns nullptr when no action matches.
    static QAction* copyAction(QMenu* menu) {
        const auto actions = menu->actions();
        for (QAction* action : actions) {
            if (action->text().section(QLatin1Char('\t'), 0, 0).remove(QLatin1Char('&')) ==
                QLatin1String("Copy"))
                return action;
        }
        return nullptr;
    }
    // Sends a tooltip help event at the centre, waits for the tooltip to show and reads its text.
    // It then hides the tooltip so that it cannot linger into the next check. The wait sits in a
    // lambda for the same reason as in openContextMenu.
    QString tooltipShown(QWidget* w) {
        const QPoint at = w->rect().center();
        QHelpEvent rest(QEvent::ToolTip, at, w->mapToGlobal(at));
        QApplication::sendEvent(w, &rest);
        [] { QTRY_VERIFY(QToolTip::isVisible()); }();
        const QString shown = QToolTip::text();
        QToolTip::hideText();
        return shown;
    }

private slots:
    // Runs once, before any window exists. The look is applied to the whole application first, so
    // that colours and the pixel readings in the focus test reflect it.
    void initTestCase() {
        tk::ui::applyLook(*qApp);
        QVERIFY(withoutDatabase_.isValid());
        QVERIFY(copyDatabase(QStringLiteral(KESTRIX_TEST_DATABASE), withDatabase_));
    }
    // Messages are recorded before the window opens, so anything shown at startup is captured in
    // messages_. Any startup error fails the test and is printed one per line.
    void init() {
        recordMessages();
        openWindowWithEveryPage(withDatabase_.path());
        QVERIFY2(window_->startupErrors().isEmpty(),
                 qPrintable(window_->startupErrors().join('\n')));
    }
    // Closing one popup can leave another active, hence the loop. Popups go before the window is
    // destroyed.
    void cleanup() {
        while (QWidget* popup = QApplication::activePopupWidget())
            popup->close();
        window_.reset();
        stopRecordingMessages();
    }

    // The fault as users met it: ".037" double-clicked, copied and pasted into the inch
    // converter gave the millimetres of 37 inches.
    void doubleClickCopiesTheValueWithItsPoint() {
        // The test database gives ".037" for this field at the size first shown.
        auto* field = child<QLineEdit>("txtTrussH");
        QCOMPARE(field->text(), QStringLiteral(".037"));
        doubleClickValue(field);
        // The whole value, leading point included, must be selected, not only "037".
        QCOMPARE(field->selectedText(), QStringLiteral(".037"));
        QTest::keyClick(field, Qt::Key_C, Qt::ControlModifier);
        QCOMPARE(QGuiApplication::clipboard()->text(), QStringLiteral(".037"));

        // Page 5 holds the inch and millimetre converter.
        tabs()->setCurrentIndex(5);
        auto* inches = child<QLineEdit>("TextDecEqu_input_in");
        // Selecting the existing contents first makes the paste replace them.
        doubleClickValue(inches);
        QTest::keyClick(inches, Qt::Key_V, Qt::ControlModifier);
        QCOMPARE(inches->text(), QStringLiteral(".037"));
        pressButton("CommandDecEqu_in");
        // The output for the pasted ".037" is kept. It is then compared with the output for
        // "0.037". If they match, the converter read 0.037 and not 37.
        const QString pasted = child<QLabel>("LabDecEqu_output_mm")->text();
        inches->setText(QStringLiteral("0.037"));
        pressButton("CommandDecEqu_in");
        QCOMPARE(pasted, child<QLabel>("LabDecEqu_output_mm")->text());
    }

    // Bound fields and result boxes alike: a double click, Ctrl+C with nothing selected, the
    // context menu's Copy with nothing selected, and a drag all give the whole value.
    void everyWayOfCopyingGivesTheWholeValue_data() {
        QTest::addColumn<QString>("box");
        QTest::addColumn<QString>("expected");
        QTest::newRow("bound field") << "txtTrussH"
                                     << ".037";
        // An empty expected value means the field's own current text is used, so the metric value
        // is not fixed here.
        QTest::newRow("metric field") << "txtPanHmm"
                                      << "";
        QTest::newRow("triangle result box") << "TextRAside_c"
                                             << "0.5";
        QTest::newRow("socket drive box") << "TxtSW_SDrive"
                                          << ".250";
    }
    void everyWayOfCopyingGivesTheWholeValue() {
        QFETCH(QString, box);
        QFETCH(QString, expected);
        // The triangle box is empty until a calculation runs. Option a-b with sides .3 and .4
        // gives a hypotenuse of 0.5, the 3-4-5 triangle scaled by 0.1.
        if (box == QLatin1String("TextRAside_c")) {
            tabs()->setCurrentIndex(3);
            // The click at (6, 8) lands near the radio button's indicator rather than its centre.
            QTest::mouseClick(child<QRadioButton>("OptRA_ab"), Qt::LeftButton, {}, QPoint(6, 8));
            child<QLineEdit>("TextRAside_a")->setText(QStringLiteral(".3"));
            child<QLineEdit>("TextRAside_b")->setText(QStringLiteral(".4"));
            pressButton("CommandRightAng");
        }
        auto* field = child<QLineEdit>(box);
        showPageOf(field);
        if (expected.isEmpty())
            expected = field->text();
        // Every row must carry a point, since losing the point is what these checks guard against.
        QVERIFY2(expected.contains(QLatin1Char('.')), qPrintable(expected));
        QCOMPARE(field->text(), expected);

        doubleClickValue(field);
        QCOMPARE(field->selectedText(), expected);

        // With nothing selected, Ctrl+C must still copy the whole value. The clipboard is primed
        // with "before", so a copy that did nothing would fail.
        field->deselect();
        QGuiApplication::clipboard()->setText(QStringLiteral("before"));
        QTest::keyClick(field, Qt::Key_C, Qt::ControlModifier);
        QCOMPARE(QGuiApplication::clipboard()->text(), expected);

        field->deselect();
        QGuiApplication::clipboard()->setText(QStringLiteral("before"));
        // The same check runs through the context menu's Copy, which must be enabled even with no
        // selection.
        QMenu* menu = openContextMenu(field);
        QVERIFY(menu);
        QAction* copy = copyAction(menu);
        QVERIFY(copy && copy->isEnabled());
        copy->trigger();
        menu->close();
        QCOMPARE(QGuiApplication::clipboard()->text(), expected);

        // A drag of the selection carries the whole value.
        doubleClickValue(field);
        QCOMPARE(field->selectedText(), expected);
        // Well past the time in which a third click would select anew.
        QTest::qWait(2 * QApplication::doubleClickInterval() + 50);
        // Aims at the middle of the value's text: the contents' left edge, plus 3, plus half the
        // text width. For a width of 30 this gives left + 18.
        const int width = field->fontMetrics().horizontalAdvance(expected);
        const QPoint inside(field->contentsRect().left() + 3 + width / 2,
                            field->contentsRect().center().y());
        QTest::mousePress(field, Qt::LeftButton, {}, inside);
        // Moving left by the drag distance plus 10 pixels passes the threshold at which a drag
        // starts.
        const QPoint away = inside - QPoint(QApplication::startDragDistance() + 10, 0);
        QMouseEvent move(QEvent::MouseMove, away, field->mapToGlobal(away), Qt::NoButton,
                         Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(field, &move);
        // The drag object is looked up among the field's children after the move, and its text
        // must be the whole value.
        QDrag* drag = field->findChild<QDrag*>();
        QVERIFY(drag && drag->mimeData());
        QCOMPARE(drag->mimeData()->text(), expected);
        QTest::mouseRelease(field, Qt::LeftButton, {}, inside);
        // After the release at the same point, the field's text is unchanged.
        QCOMPARE(field->text(), expected);
    }

    // A blank field copies nothing: its text is empty, only its mark is shown.
    void blankFieldCopiesNothing() {
        auto* blank = child<QLineEdit>("txtHexH"); // #0 has no hex head
        QCOMPARE(blank->text(), QString());
        // The en dash is only a placeholder, so it is not part of the text that copying would
        // take.
        QCOMPARE(blank->placeholderText(), QStringLiteral("\u2013"));
        QGuiApplication::clipboard()->setText(QStringLiteral("before"));
        // Neither the double click nor Ctrl+C may change the clipboard, which is checked after the
        // menu has been examined.
        doubleClickValue(blank);
        QTest::keyClick(blank, Qt::Key_C, Qt::ControlModifier);
        QMenu* menu = openContextMenu(blank);
        QVERIFY(menu && copyAction(menu));
        // With no text, the menu's Copy must be disabled.
        QVERIFY(!copyAction(menu)->isEnabled());
        menu->close();
        QCOMPARE(QGuiApplication::clipboard()->text(), QStringLiteral("before"));
    }

    // Return and keypad Enter on a focused button press it, as Space does; Return in a box
    // presses nothing.
    void enterPressesTheFocusedButton_data() {
        QTest::addColumn<int>("key");
        QTest::addColumn<int>("modifiers");
        QTest::newRow("Return") << int(Qt::Key_Return) << int(Qt::NoModifier);
        // A keypad Enter arrives with the keypad modifier, so the row sends both together.
        QTest::newRow("keypad Enter") << int(Qt::Key_Enter) << int(Qt::KeypadModifier);
        QTest::newRow("Space") << int(Qt::Key_Space) << int(Qt::NoModifier);
    }
    void enterPressesTheFocusedButton() {
        QFETCH(int, key);
        QFETCH(int, modifiers);
        const auto press = [&](QWidget* w) {
            QTest::keyClick(w, Qt::Key(key), Qt::KeyboardModifiers(modifiers));
        };
        tabs()->setCurrentIndex(5);
        auto* inches = child<QLineEdit>("TextDecEqu_input_in");
        auto* result = child<QLabel>("LabDecEqu_output_mm");
        const QString before = result->text();
        inches->setFocus(Qt::TabFocusReason);
        // Ctrl+A then "2" replaces whatever the converter box held.
        QTest::keyClick(inches, Qt::Key_A, Qt::ControlModifier);
        QTest::keyClicks(inches, QStringLiteral("2"));
        // Space typed into a line edit would insert a space, so the in-box check runs only for
        // Return and Enter.
        if (key != Qt::Key_Space) {
            press(inches); // in the box: nothing
            QCOMPARE(result->text(), before);
            QCOMPARE(inches->text(), QStringLiteral("2"));
        }
        // Tab to the button, as a user does, and press it.
        auto* button = child<QPushButton>("CommandDecEqu_in");
        // Tabs at most ten times. The QCOMPARE after the loop fails if the button was never
        // reached.
        for (int i = 0; i < 10 && QApplication::focusWidget() != button; ++i)
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        QCOMPARE(QApplication::focusWidget(), button);
        QSignalSpy clicked(button, &QPushButton::clicked);
        press(button);
        // The key must emit exactly one click.
        QCOMPARE(clicked.count(), 1);
        // 2 inches × 25.4 = 50.8 mm.
        QCOMPARE(result->text(), QStringLiteral("converts to 50.8 mm"));

        // The other buttons of the window answer the same; a refused input shows its box.
        tabs()->setCurrentIndex(3);
        // A negative side is refused. Pressing Calculate must record exactly one message, starting
        // with "ERROR INPUT - ".
        child<QLineEdit>("TextRAside_a")->setText(QStringLiteral("-1"));
        auto* calculate = child<QPushButton>("CommandRightAng");
        calculate->setFocus(Qt::TabFocusReason);
        press(calculate);
        QCOMPARE(messages_.size(), 1);
        QVERIFY(messages_.front().startsWith(QStringLiteral("ERROR INPUT - ")));
        auto* exit = child<QPushButton>("CommandExit");
        exit->setFocus(Qt::TabFocusReason);
        // Pressing Exit must hide the window.
        press(exit);
        QVERIFY(!window_->isVisible());
    }

    // Every control that takes the focus shows it: from the start (the row of tabs), after
    // Ctrl+Tab, and on every page's buttons, options, lists, fields and the grid.
    void focusIsVisibleOnEveryControl() {
        // At start the focus is on the row of tabs that holds the current tab.
        QTabBar* row = tabs()->activeRow();
        QCOMPARE(QApplication::focusWidget(), row);
        // The darkPixels reading is taken with focus, then again after focus moves to Exit. The
        // focus mark must account for more than 15.
        const int focusedRow = darkPixels(row);
        child<QPushButton>("CommandExit")->setFocus();
        QVERIFY2(focusedRow > darkPixels(row) + 15, "no focus mark on the selected tab at start");

        // Ctrl+Tab over to the second row: its selected tab carries the mark.
        row->setFocus();
        // Six Ctrl+Tab presses from page 0 reach page 6, which the test expects on the second row
        // of tabs, now returned by activeRow.
        for (int i = 0; i < 6; ++i)
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab, Qt::ControlModifier);
        QCOMPARE(tabs()->currentIndex(), 6);
        QTabBar* second = tabs()->activeRow();
        QCOMPARE(QApplication::focusWidget(), static_cast<QWidget*>(second));
        const int focusedSecond = darkPixels(second);
        child<QPushButton>("CommandExit")->setFocus();
        QVERIFY2(focusedSecond > darkPixels(second) + 15, "no focus mark after Ctrl+Tab");

        // Collects every control on any page whose focus mark is missing, so that one failure
        // lists them all.
        QStringList unmarked;
        for (int page = 0; page < tabs()->count(); ++page) {
            tabs()->setCurrentIndex(page);
            QWidget* start = tabs()->activeRow();
            start->setFocus(Qt::TabFocusReason);
            QWidgetList walked;
            // Tabs at most 80 times from the tab row and stops when the focus comes back to the
            // start or repeats a control. This ends the walk once the page's tab chain has been
            // covered.
            for (int i = 0; i < 80; ++i) {
                QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
                QWidget* w = QApplication::focusWidget();
                if (w == start || walked.contains(w))
                    break;
                walked << w;
            }
            // More than two stops proves that the walk entered the page's controls.
            QVERIFY(walked.size() > 2);
            for (QWidget* w : std::as_const(walked)) {
                // The drawn control: an editable list's text field is drawn by its list.
                QWidget* drawn =
                    qobject_cast<QComboBox*>(w->parentWidget()) ? w->parentWidget() : w;
                // Each control is read focused, then with the focus back on the tab row. A
                // difference under 15 is recorded with both readings.
                w->setFocus(Qt::TabFocusReason);
                const int focused = darkPixels(drawn);
                start->setFocus(Qt::TabFocusReason);
                const int unfocused = darkPixels(drawn);
                if (focused < unfocused + 15)
                    unmarked << QStringLiteral("%1 (%2 against %3)")
                                    .arg(w->objectName())
                                    .arg(focused)
                                    .arg(unfocused);
            }
        }
        QVERIFY2(unmarked.isEmpty(), qPrintable(unmarked.join(", ")));
    }

    // A blank field shows a grey dash and says why in its tooltip, from the database's own
    // reasons; a filled one keeps its provenance; the tooltip follows the size picked.
    void blankFieldsSayWhy_data() {
        QTest::addColumn<QString>("list");
        QTest::addColumn<int>("item");
        QTest::addColumn<QString>("field");
        QTest::addColumn<QString>("column");
        QTest::addColumn<QString>("saying");
        // Columns: the size list, the entry to pick, the field, the database column behind it, and
        // the tooltip's expected opening.
        QTest::newRow("not defined") << "ComboScrewData" << 0 << "txtHexH"
                                     << "HexH"
                                     << "No value: the standard does not define this size";
        QTest::newRow("no public source for a size") << "ComboBoxWrench" << 0 << "txtA"
                                                     << "A"
                                                     << "No value: no public source gives it";
        QTest::newRow("no public source for the column") << "ComboCB_in" << 3 << "txtCB_dia"
                                                         << "CB_dia"
                                                         << "No value: no public source gives it";
        QTest::newRow("metric, not defined") << "ComboScrDatMM" << 0 << "txtFlangeHexHmm"
                                             << "FlangeHexHmm"
                                             << "No value: the standard does not define this size";
    }
    void blankFieldsSayWhy() {
        QFETCH(QString, list);
        QFETCH(int, item);
        QFETCH(QString, field);
        QFETCH(QString, column);
        QFETCH(QString, saying);
        auto* box = child<QLineEdit>(field);
        auto* sizes = child<QComboBox>(list);
        showPageOf(box);
        // Picking the size refills the bound field.
        sizes->setCurrentIndex(item);
        const auto* data =
            window_->referenceData()->source(box->property("kxDataSource").toString());
        QVERIFY(data);
        QCOMPARE(box->text(), QString());
        QCOMPARE(box->placeholderText(), QStringLiteral("\u2013"));
        // The dash must be drawn in mid grey, RGB 128, 128, 128.
        QCOMPARE(box->palette().color(QPalette::PlaceholderText), QColor(128, 128, 128));
        // The reason is asked for row item + 1, so list entry 0 is row 1.
        const QString reason = data->blankReason(column, item + 1);
        QVERIFY2(!reason.isEmpty(), "the database gives a reason for every blank cell");
        // Everything after the first colon, trimmed and without trailing points, must appear in
        // the tooltip. For example, "X: reason." gives "reason".
        QString detail = reason.section(QLatin1Char(':'), 1).trimmed();
        while (detail.endsWith(QLatin1Char('.')))
            detail.chop(1);
        QVERIFY2(box->toolTip().startsWith(saying), qPrintable(box->toolTip()));
        QVERIFY2(box->toolTip().contains(detail), qPrintable(box->toolTip()));
        QCOMPARE(tooltipShown(box), box->toolTip());

        // A size with a value: the provenance again; and back.
        for (int i = 0; i < sizes->count(); ++i) {
            sizes->setCurrentIndex(i);
            if (!box->text().isEmpty())
                break;
        }
        // CB_dia may have no filled size at all, so only it is excused.
        QVERIFY2(!box->text().isEmpty() || column == QLatin1String("CB_dia"), "no filled size");
        if (!box->text().isEmpty())
            QCOMPARE(box->toolTip(), data->provenance(column));
        // Going back to the blank size must bring the reason back.
        sizes->setCurrentIndex(item);
        QVERIFY(box->toolTip().startsWith(saying));
    }

    // Without a database here the pages show the copy that came with the program (the one the
    // build puts beside it), and the one message says so and where it lies.
    void withoutDatabaseHereTheCopyBesideTheProgramIsShown() {
        // init has already opened a window on the database folder, so that window is dropped
        // before reopening on the empty folder.
        window_.reset();
        openWindowWithEveryPage(withoutDatabase_.path());
        QCOMPARE(window_->startupErrors().size(), 1);
        const QString said = window_->startupErrors().front();
        QVERIFY2(said.contains(QStringLiteral("was not found")), qPrintable(said));
        // The message must name the program's folder in the platform's native separators.
        QVERIFY2(said.contains(
                     QStringLiteral("The look-up pages show the copy beside the program, "
                                    "from the folder \"%1\" (read-only).")
                         .arg(QDir::toNativeSeparators(QCoreApplication::applicationDirPath()))),
                 qPrintable(said));
        auto* field = child<QLineEdit>("txtTrussW");
        // The field is filled from the copy beside the program and carries no blank reason.
        QVERIFY(!field->text().isEmpty());
        QVERIFY2(!field->toolTip().startsWith(QStringLiteral("No value")),
                 qPrintable(field->toolTip()));
    }

    // With no usable database every field says that none could be opened, and why.
    void unusableDatabaseFieldsSayNoneCouldBeOpened() {
        window_.reset();
        QTemporaryDir unusable;
        // A plain text file under the database's file name makes opening fail.
        QFile text(unusable.filePath("Tolvane-Kestrix.mdb"));
        QVERIFY(text.open(QIODevice::WriteOnly));
        text.write("not a database\n");
        text.close();
        openWindowWithEveryPage(unusable.path());
        QCOMPARE(window_->startupErrors().size(), 1);
        const auto fields = window_->findChildren<QLineEdit*>();
        int bound = 0;
        for (QLineEdit* f : fields) {
            // Only fields bound by a kxDataField property are checked.
            if (f->property("kxDataField").toString().isEmpty())
                continue;
            ++bound;
            QCOMPARE(f->text(), QString());
            QCOMPARE(f->placeholderText(), QStringLiteral("\u2013"));
            QVERIFY2(f->toolTip().startsWith(
                         QStringLiteral("No value: no reference database could be opened.\n")),
                     qPrintable(f->objectName() + ": " + f->toolTip()));
            QVERIFY2(f->toolTip().contains(QStringLiteral("cannot be used")),
                     qPrintable(f->toolTip()));
        }
        // More than 50 bound fields proves that the loop really inspected the window.
        QVERIFY(bound > 50);
        auto* field = child<QLineEdit>("txtTrussH");
        // The tooltip also shows when the mouse rests on the field.
        QCOMPARE(tooltipShown(field), field->toolTip());
    }

    // Result captions: a double click on the number selects it with its point, the selection
    // copies; the text, place and focus order stay as they are.
    void resultCaptionsAreSelectable_data() {
        QTest::addColumn<int>("tab");
        QTest::addColumn<QString>("label");
        // Tab 5 is the converter, 4 the angle page and 3 the right-angle triangle.
        QTest::newRow("converter") << 5 << "LabDecEqu_output_mm";
        QTest::newRow("other converter") << 5 << "LabDecEqu_output_in";
        QTest::newRow("angle") << 4 << "LabTriFun_Adeg";
        QTest::newRow("ratio") << 4 << "LabTriFun_AngA";
        QTest::newRow("triangle area") << 3 << "LabRA_area";
        QTest::newRow("triangle side") << 3 << "Labside_c";
    }
    void resultCaptionsAreSelectable() {
        QFETCH(int, tab);
        QFETCH(QString, label);
        tabs()->setCurrentIndex(tab);
        // Inputs whose results are fractions.
        const std::pair<const char*, const char*> inputs[] = {
            {"TextDecEqu_input_in", ".037"}, {"TextDecEqu_input_mm", "2"},
            {"TextTrifun_side", ".01"},      {"TextTrifun_Hyp", "1"},
            {"TextRAside_a", ".3"},          {"TextRAside_b", ".4"}};
        // Every page's inputs are filled, so a single list serves every row.
        for (const auto& [box, text] : inputs)
            child<QLineEdit>(QString::fromLatin1(box))->setText(QString::fromLatin1(text));
        const char* buttons[] = {"CommandDecEqu_in", "CommandDecEqu_mm", "CommandTriFun",
                                 "CommandRightAng"};
        // Only the buttons on the current page are visible. Pressing just those runs this page's
        // calculation.
        for (const char* name : buttons) {
            if (child(QString::fromLatin1(name))->isVisible())
                pressButton(name);
        }
        // No message may appear, which shows that every input was accepted.
        QCOMPARE(messages_, QStringList());
        auto* caption = child<QLabel>(label);
        const QString text = caption->text();
        const QRect place = caption->geometry();
        // The first number with a point, optionally negative and with or without digits before the
        // point, for example "-0.5" or ".25".
        const QRegularExpressionMatch number =
            QRegularExpression(QStringLiteral("-?\\d*\\.\\d+")).match(text);
        QVERIFY2(number.hasMatch(), qPrintable(text));
        // The caption must stay out of the Tab chain, so the focus order is unchanged.
        QVERIFY(!(caption->focusPolicy() & Qt::TabFocus));

        // Aimed at the last digit.
        QTest::mouseDClick(caption, Qt::LeftButton, {},
                           charCentre(caption, int(number.capturedEnd()) - 1));
        QCOMPARE(caption->selectedText(), number.captured());
        QGuiApplication::clipboard()->setText(QStringLiteral("before"));
        QTest::keyClick(caption, Qt::Key_C, Qt::ControlModifier);
        QCOMPARE(QGuiApplication::clipboard()->text(), number.captured());
        // Selecting and copying must not change the caption's text or move it.
        QCOMPARE(caption->text(), text);
        QCOMPARE(caption->geometry(), place);

        // The context menu copies the selection too.
        QGuiApplication::clipboard()->setText(QStringLiteral("before"));
        // The context menu's Copy must copy the same selection.
        QMenu* menu = openContextMenu(caption);
        QVERIFY(menu);
        QAction* copy = copyAction(menu);
        QVERIFY(copy && copy->isEnabled());
        copy->trigger();
        menu->close();
        QCOMPARE(QGuiApplication::clipboard()->text(), number.captured());
    }
};

// QTEST_MAIN builds the QApplication and runs each private slot as a test.
QTEST_MAIN(EverydayTest)
#include "everyday_test.moc"
