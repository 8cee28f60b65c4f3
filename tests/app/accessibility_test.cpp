// The window as a screen reader and a keyboard user meet it: every control named, read-only
// fields announced as such, the nine page tabs and nothing else, every control reachable with
// Tab, and every action the mouse can do done from the keyboard.

#include "windowfixture.h"

#include "app/formmain.h"
#include "app/sizefinder.h"
#include "tabcaptions.h"
#include "ui/look.h"
#include "ui/messagebox.h"
#include "ui/tabcontrol.h"

#include <QAbstractItemView>
#include <QAccessible>
#include <QApplication>
#include <QComboBox>
#include <QDesktopServices>
#include <QDir>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSet>
#include <QSignalSpy>
#include <QTableView>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

#include <algorithm>
#include <functional>
#include <memory>

using tk::ui::TabControl;

namespace {

// Roles a screen reader announces by name; a cell or a bare panel may be empty.
const QSet<QAccessible::Role> kNamedRoles = {
    QAccessible::Button,   QAccessible::CheckBox,     QAccessible::RadioButton,
    QAccessible::ComboBox, QAccessible::EditableText, QAccessible::StaticText,
    QAccessible::PageTab,  QAccessible::PageTabList,  QAccessible::Grouping,
    QAccessible::Graphic,  QAccessible::Table,        QAccessible::List,
    QAccessible::Client,   QAccessible::Window};

QString describe(QAccessibleInterface* a) {
    const QObject* o = a->object();
    return QStringLiteral("%1 \"%2\" (role %3)")
        .arg(o != nullptr ? QString::fromLatin1(o->metaObject()->className()) : QStringLiteral("-"),
             o != nullptr ? o->objectName() : a->text(QAccessible::Name))
        .arg(int(a->role()));
}

void walk(QAccessibleInterface* a, const std::function<void(QAccessibleInterface*)>& visit) {
    visit(a);
    for (int i = 0; i < a->childCount(); ++i) {
        if (QAccessibleInterface* child = a->child(i))
            walk(child, visit);
    }
}

} // namespace

class AccessibilityTest : public QObject, fixture::WindowFixture {
    Q_OBJECT

    QTemporaryDir folder_;
    fixture::UrlRecorder browser_;

    // Selects a tab as a user would, building its page if it is not built yet.
    void showTab(int index) {
        tabs()->setCurrentIndex(index);
        QCoreApplication::processEvents();
    }
    void showEveryTab() {
        for (int i = tabs()->count() - 1; i >= 0; --i)
            showTab(i);
    }
    // The focus chain as the Tab key walks it, from the row of tabs round to it again.
    QWidgetList tabWalk(Qt::Key key) {
        QWidget* start = tabs()->activeRow();
        start->setFocus(Qt::TabFocusReason);
        QWidgetList seen{start};
        for (int i = 0; i < 200; ++i) {
            QTest::keyClick(QApplication::focusWidget(), key,
                            key == Qt::Key_Backtab ? Qt::ShiftModifier : Qt::NoModifier);
            QWidget* now = QApplication::focusWidget();
            if (now == start || now == nullptr)
                break;
            seen << now;
        }
        return seen;
    }

private slots:
    void initTestCase() {
        tk::ui::applyLook(*qApp);
        QAccessible::setActive(true);
        QVERIFY(copyDatabase(QStringLiteral(KESTRIX_TEST_DATABASE), folder_));
        QDesktopServices::setUrlHandler(QStringLiteral("file"), &browser_, "open");
        QDesktopServices::setUrlHandler(QStringLiteral("https"), &browser_, "open");
    }
    void init() {
        recordMessages();
        openWindow(folder_.path());
    }
    void cleanup() {
        window_.reset();
        stopRecordingMessages();
    }
    void cleanupTestCase() {
        QDesktopServices::unsetUrlHandler(QStringLiteral("file"));
        QDesktopServices::unsetUrlHandler(QStringLiteral("https"));
    }

    // Every interface of the window has a role, and a name where its role is spoken by name;
    // a name given in the design is the name said.
    void everyControlIsNamed() {
        showEveryTab();
        QStringList faults;
        walk(QAccessible::queryAccessibleInterface(window_.get()), [&](QAccessibleInterface* a) {
            const QString name = a->text(QAccessible::Name);
            if (a->role() == QAccessible::NoRole || a->role() >= QAccessible::UserRole)
                faults << QStringLiteral("no role: %1").arg(describe(a));
            if (kNamedRoles.contains(a->role()) && name.trimmed().isEmpty())
                faults << QStringLiteral("no name: %1").arg(describe(a));
            const auto* w = qobject_cast<QWidget*>(a->object());
            if (w != nullptr && !w->accessibleName().isEmpty() && name != w->accessibleName())
                faults << QStringLiteral("says \"%1\" for \"%2\": %3")
                              .arg(name, w->accessibleName(), describe(a));
        });
        QVERIFY2(faults.isEmpty(), qPrintable(faults.join('\n')));
    }

    // Bound fields are announced read-only; the calculators' boxes take typing.
    void readOnlyFieldsAreAnnounced() {
        showEveryTab();
        int bound = 0;
        const auto fields = window_->findChildren<QLineEdit*>();
        for (QLineEdit* field : fields) {
            if (!field->property("kxDataField").isValid())
                continue;
            ++bound;
            QAccessibleInterface* a = QAccessible::queryAccessibleInterface(field);
            QCOMPARE(a->role(), QAccessible::EditableText);
            QVERIFY2(a->state().readOnly, qPrintable(field->objectName()));
        }
        QVERIFY(bound > 60);
        for (const char* name : {"TextRAside_a", "TextRA_angB", "TextTrifun_side",
                                 "TextDecEqu_input_in", "TextDecEqu_input_mm", "TxtSW_SDrive"}) {
            QAccessibleInterface* a = QAccessible::queryAccessibleInterface(child(name));
            QVERIFY2(a && !a->state().readOnly, name);
        }
    }

    // The rows expose the nine page tabs with their captions; the parked tab is not one.
    void pageTabsAreTheNinePages() {
        for (const int selected : {0, 7, 4}) {
            showTab(selected);
            QStringList names;
            QList<QAccessibleInterface*> pageTabs;
            walk(QAccessible::queryAccessibleInterface(tabs()), [&](QAccessibleInterface* a) {
                if (a->role() == QAccessible::PageTab) {
                    names << a->text(QAccessible::Name);
                    pageTabs << a;
                }
            });
            QCOMPARE(names, kCaptions);
            for (int i = 0; i < pageTabs.size(); ++i) {
                const QAccessible::State s = pageTabs[i]->state();
                QVERIFY(!s.invisible && !s.disabled);
                QCOMPARE(bool(s.selected), i == selected);
                QVERIFY(
                    tabs()->isAncestorOf(qobject_cast<QWidget*>(pageTabs[i]->parent()->object())));
            }
        }
        // A screen reader's "press" on a tab selects its page.
        QAccessibleInterface* row1 = QAccessible::queryAccessibleInterface(tabs()->row(1));
        QCOMPARE(row1->childCount(), 3);
        row1->child(2)->actionInterface()->doAction(QAccessibleActionInterface::pressAction());
        QCOMPARE(tabs()->currentIndex(), 8);
        QVERIFY(tabs()->page(8)->isVisible());
    }

    // Tab reaches, on each page, the row of tabs, the web link, EXIT and then every control of
    // the page that takes the focus (of an option group the chosen option; the arrows do the
    // rest); Shift+Tab walks the same chain backwards.
    void tabReachesEveryControl_data() {
        QTest::addColumn<int>("page");
        for (int i = 0; i < kCaptions.size(); ++i)
            QTest::newRow(qPrintable(kCaptions[i])) << i;
    }
    void tabReachesEveryControl() {
        QFETCH(int, page);
        showTab(page);
        const QWidgetList forward = tabWalk(Qt::Key_Tab);
        QVERIFY(forward.size() > 3);
        QCOMPARE(QSet<QWidget*>(forward.begin(), forward.end()).size(), forward.size());
        QCOMPARE(forward[0], static_cast<QWidget*>(tabs()->activeRow()));
        QCOMPARE(forward[1], child("Command1"));
        QCOMPARE(forward[2], child("CommandExit"));
        for (QWidget* w : forward.mid(3))
            QVERIFY2(tabs()->page(page)->isAncestorOf(w), qPrintable(w->objectName()));
        QStringList missed;
        const auto widgets = tabs()->page(page)->findChildren<QWidget*>();
        for (QWidget* w : widgets) {
            if (!w->isVisible() || !w->isEnabled() || !(w->focusPolicy() & Qt::TabFocus) ||
                w->focusProxy() != nullptr || forward.contains(w))
                continue;
            // An option button is reached when its group is.
            if (qobject_cast<QRadioButton*>(w) != nullptr) {
                const auto group = w->parentWidget()->findChildren<QRadioButton*>();
                if (std::any_of(group.begin(), group.end(),
                                [&](QRadioButton* r) { return forward.contains(r); }))
                    continue;
            }
            missed << w->objectName() + QLatin1Char(' ') + w->metaObject()->className();
        }
        QVERIFY2(missed.isEmpty(), qPrintable(missed.join(", ")));

        QWidgetList backward = tabWalk(Qt::Key_Backtab);
        std::reverse(backward.begin() + 1, backward.end());
        QCOMPARE(backward, forward);
    }

    // The size lists: the arrows pick the next size, Alt+Down opens the list, Return takes the
    // highlighted size; the page's fields follow.
    void sizeListsByKeys() {
        QComboBox* list = child<QComboBox>("ComboScrewData");
        auto* field = child<QLineEdit>("txtTrussH");
        list->setFocus();
        const QString first = field->text();
        QTest::keyClick(list, Qt::Key_Down);
        QCOMPARE(list->currentIndex(), 1);
        QVERIFY(field->text() != first);
        QTest::keyClick(list, Qt::Key_Up);
        QCOMPARE(list->currentIndex(), 0);
        QCOMPARE(field->text(), first);

        // An editable list takes the arrows the same way.
        showTab(8);
        QComboBox* drive = child<QComboBox>("ComboSDrive_250");
        drive->setFocus();
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Down);
        QCOMPARE(drive->currentIndex(), 1);

        showTab(0);
        list->setFocus();
        QTest::keyClick(list, Qt::Key_Down, Qt::AltModifier);
        QTRY_VERIFY(list->view()->isVisible());
        QTest::keyClick(list->view(), Qt::Key_Down);
        QTest::keyClick(list->view(), Qt::Key_Down);
        QTest::keyClick(list->view(), Qt::Key_Return);
        QTRY_VERIFY(!list->view()->isVisible());
        QCOMPARE(list->currentIndex(), 2);
    }

    // Option buttons: the arrows move the choice within the group, and the page follows.
    void optionButtonsByArrows() {
        showTab(3);
        auto* ab = child<QRadioButton>("OptRA_ab");
        ab->setFocus();
        QTest::keyClick(ab, Qt::Key_Down);
        auto* ac = child<QRadioButton>("OptRA_ac");
        QVERIFY(ac->isChecked() && ac->hasFocus());
        QVERIFY(child("TextRAside_c")->isVisible() && !child("TextRAside_b")->isVisible());
        QTest::keyClick(ac, Qt::Key_Up);
        QVERIFY(ab->isChecked());

        showTab(8);
        auto* drive250 = child<QRadioButton>("OptSW_250");
        drive250->setFocus();
        QTest::keyClick(drive250, Qt::Key_Down);
        QVERIFY(child<QRadioButton>("OptSW_SDrive_375")->isChecked());
        QVERIFY(child("ComboSDrive_375")->isVisible() && !child("ComboSDrive_250")->isVisible());
        QCOMPARE(child<QLineEdit>("TxtSW_SDrive")->text(), QStringLiteral(".375"));
    }

    // Every push button answers the space bar as it answers a click; EXIT last.
    void buttonsBySpace() {
        showEveryTab();
        // A calculator may answer with its input-error box; close it as a user would.
        QTimer closer;
        connect(&closer, &QTimer::timeout, [] {
            if (QWidget* box = QApplication::activeModalWidget())
                box->close();
        });
        closer.start(20);
        const auto buttons = window_->findChildren<QPushButton*>();
        QVERIFY(buttons.size() >= 6);
        for (QPushButton* button : buttons) {
            if (button->objectName() == QLatin1String("CommandExit"))
                continue;
            for (int i = 0; i < tabs()->count(); ++i) {
                if (tabs()->page(i)->isAncestorOf(button))
                    showTab(i);
            }
            // The size finder's buttons show while it is open (Ctrl+F).
            if (window_->sizeFinder()->isAncestorOf(button))
                QTest::keyClick(QApplication::focusWidget(), Qt::Key_F, Qt::ControlModifier);
            QVERIFY2(button->isVisible(), qPrintable(button->objectName()));
            QSignalSpy clicked(button, &QPushButton::clicked);
            button->setFocus();
            QTest::keyClick(button, Qt::Key_Space);
            QCOMPARE(clicked.count(), 1);
        }
        QCOMPARE(browser_.opened.size(), 1);
        auto* exit = child<QPushButton>("CommandExit");
        exit->setFocus();
        QTest::keyClick(exit, Qt::Key_Space);
        QVERIFY(!window_->isVisible());
    }

    // The grid: the arrow and page keys move its current row.
    void gridByKeys() {
        showTab(5);
        auto* grid = child<QTableView>("DataGrid1");
        QVERIFY(grid->model() != nullptr && grid->model()->rowCount() > 20);
        grid->setFocus();
        QTest::keyClick(grid, Qt::Key_Down);
        const int row = grid->currentIndex().row();
        QTest::keyClick(grid, Qt::Key_Down);
        QCOMPARE(grid->currentIndex().row(), row + 1);
        QTest::keyClick(grid, Qt::Key_PageDown);
        QVERIFY(grid->currentIndex().row() > row + 2);
        QTest::keyClick(grid, Qt::Key_Home, Qt::ControlModifier);
        QCOMPARE(grid->currentIndex().row(), 0);
        QTest::keyClick(grid, Qt::Key_Right);
        QCOMPARE(grid->currentIndex().column(), 1);
    }
};

QTEST_MAIN(AccessibilityTest)
#include "accessibility_test.moc"
