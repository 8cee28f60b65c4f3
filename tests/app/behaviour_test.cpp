// The everyday behaviour both editions share, from the table of cases in
// tests/behaviour/cases.json that the browser test runs too: copying whole values, option
// groups and their arrows, the Tab walk of every page, the focus at start, Enter on buttons and
// the tooltips of blank fields.

#include "widgetprobe.h"
#include "windowfixture.h"

#include "app/formmain.h"
#include "ui/look.h"
#include "ui/tabcontrol.h"

#include <QAbstractItemModel>
#include <QApplication>
#include <QClipboard>
#include <QComboBox>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLabel>
#include <QLineEdit>
#include <QRadioButton>
#include <QTabBar>
#include <QTableView>
#include <QTemporaryDir>
#include <QTest>

#include <memory>

// Each test method below takes its rows from one section of a JSON table of cases. addRows turns
// every case of a section into a data row holding the case's whole QJsonObject. The test fetches
// that object, moves to the case's page with showPage, drives the window with the mouse and keys,
// and compares the controls it names. Q_DECLARE_METATYPE is what lets QJsonObject be a QTest
// column at all. The fixture gives every test a fresh window with every page built, and records
// its messages until cleanup.
Q_DECLARE_METATYPE(QJsonObject)

namespace {

// The file is read again on every call. A file that won't open, or that isn't a JSON object, stops
// the whole run with the parser's error text.
QJsonObject loadCases() {
    QFile file(QStringLiteral(KESTRIX_BEHAVIOUR_CASES));
    if (!file.open(QIODevice::ReadOnly))
        qFatal("cannot read %s", KESTRIX_BEHAVIOUR_CASES);
    QJsonParseError error{};
    const QJsonDocument document = QJsonDocument::fromJson(file.readAll(), &error);
    if (!document.isObject())
        qFatal("%s: %s", KESTRIX_BEHAVIOUR_CASES, qPrintable(error.errorString()));
    return document.object();
}

// One data row per case of a section, named by the case.
void addRows(const char* section) {
    // The column must be added before any row. An empty or missing section aborts the run, because
    // a data function with no rows would otherwise run the test zero times and still pass.
    QTest::addColumn<QJsonObject>("c");
    const QJsonArray cases = loadCases().value(QLatin1StringView(section)).toArray();
    if (cases.isEmpty())
        qFatal("no cases in section %s", section);
    for (const QJsonValue& value : cases) {
        const QJsonObject c = value.toObject();
        QTest::newRow(qPrintable(c.value(QLatin1String("name")).toString())) << c;
    }
}

// Pairs a key with its modifiers, so keypad Enter can carry KeypadModifier and stay apart from
// Return.
struct Key {
    Qt::Key key;
    Qt::KeyboardModifiers modifiers;
};

// Only these six names are known. Any other name in the table aborts the run, and since qFatal
// does not return, no fallback value is needed.
Key keyOf(const QString& name) {
    if (name == QLatin1String("Return"))
        return {Qt::Key_Return, Qt::NoModifier};
    if (name == QLatin1String("Enter"))
        return {Qt::Key_Enter, Qt::KeypadModifier};
    if (name == QLatin1String("Up"))
        return {Qt::Key_Up, Qt::NoModifier};
    if (name == QLatin1String("Down"))
        return {Qt::Key_Down, Qt::NoModifier};
    if (name == QLatin1String("Left"))
        return {Qt::Key_Left, Qt::NoModifier};
    if (name == QLatin1String("Right"))
        return {Qt::Key_Right, Qt::NoModifier};
    qFatal("unknown key %s", qPrintable(name));
}

} // namespace

using support::charCentre;
using support::darkPixels;
using support::lastCharacter;

// tabs(), child(), window_ and messages_ come from the inherited fixture.
class BehaviourTest : public QObject, fixture::WindowFixture {
    Q_OBJECT

    QTemporaryDir folder_;

    // A case with no "page" gets index 0 from toInt's default. processEvents lets the page switch
    // settle before the case acts on it.
    void showPage(const QJsonObject& c) {
        tabs()->setCurrentIndex(c.value(QLatin1String("page")).toInt());
        QCoreApplication::processEvents();
    }
    // The name the table gives the control with the focus: the row of tabs is "tabs", an
    // editable list's text field is its list.
    QString focusName() const {
        // Gives "(none)" when nothing has the focus. Any tab bar is reported as "tabs". An
        // editable combo box's inner field is reported under its combo's objectName, which is the
        // name the table uses.
        QWidget* w = QApplication::focusWidget();
        if (w == nullptr)
            return QStringLiteral("(none)");
        if (qobject_cast<QTabBar*>(w) != nullptr)
            return QStringLiteral("tabs");
        if (qobject_cast<QComboBox*>(w->parentWidget()) != nullptr)
            w = w->parentWidget();
        return w->objectName();
    }
    // The first entry is the starting row of tabs, so a walk reads like "tabs", then each stop in
    // turn. The walk ends when the focus comes back to that row, and the 200-press bound stops a
    // chain that never returns from looping forever.
    QStringList walk(Qt::Key key) {
        QWidget* start = tabs()->activeRow();
        start->setFocus(Qt::TabFocusReason);
        QStringList seen{focusName()};
        for (int i = 0; i < 200; ++i) {
            QTest::keyClick(QApplication::focusWidget(), key,
                            key == Qt::Key_Backtab ? Qt::ShiftModifier : Qt::NoModifier);
            if (QApplication::focusWidget() == start)
                break;
            seen << focusName();
        }
        return seen;
    }

private slots:
    // The test database is copied once, and every test's window opens that same copy.
    void initTestCase() {
        tk::ui::applyLook(*qApp);
        QVERIFY(copyDatabase(QStringLiteral(KESTRIX_TEST_DATABASE), folder_));
    }
    // Recording starts before the window opens, so messages_ holds only what this test's window
    // says.
    void init() {
        recordMessages();
        openWindowWithEveryPage(folder_.path());
    }
    // The window is destroyed while recording is still on, so anything it says while closing is
    // still captured.
    void cleanup() {
        window_.reset();
        stopRecordingMessages();
    }

    // The window opens with the focus, and its mark, on the first page's tab.
    void focusAtStart() {
        // "start" is a single object, not a list of cases.
        const QJsonObject start = loadCases().value(QLatin1String("start")).toObject();
        QCOMPARE(tabs()->currentIndex(), start.value(QLatin1String("page")).toInt());
        QCOMPARE(focusName(), start.value(QLatin1String("focus")).toString());
        QTabBar* row = tabs()->activeRow();
        // The focus mark shows as extra dark pixels on the tab row. Moving the focus to EXIT must
        // take away more than 15 of them.
        const int marked = darkPixels(row);
        child("CommandExit")->setFocus();
        QVERIFY2(marked > darkPixels(row) + 15, "no focus mark on the selected tab at start");
    }

    void copying_data() { addRows("copy"); }
    // Before copying, the clipboard is seeded with "before". A case whose "copies" is null then
    // passes only if nothing was put on the clipboard. The branch is picked in order: a label with
    // the control's name, then "keys", then "cell", and otherwise a line edit.
    void copying() {
        QFETCH(QJsonObject, c);
        showPage(c);
        const QString name = c.value(QLatin1String("control")).toString();
        const QString how = c.value(QLatin1String("how")).toString();
        const QJsonValue copies = c.value(QLatin1String("copies"));
        const QJsonObject texts = c.value(QLatin1String("texts")).toObject();
        for (auto it = texts.begin(); it != texts.end(); ++it)
            child<QLineEdit>(it.key())->setText(it.value().toString());
        if (c.contains(QLatin1String("press")))
            QTest::mouseClick(child(c.value(QLatin1String("press")).toString()), Qt::LeftButton);
        QGuiApplication::clipboard()->setText(QStringLiteral("before"));
        if (auto* caption = window_->findChild<QLabel*>(name)) {
            // Aimed at the number's last digit.
            const QString text = caption->text();
            // The double-click is aimed at the copied number's last character. For example, ".150"
            // found at index 10 is clicked at character 10 + 4 - 1 = 13.
            const qsizetype at = text.indexOf(copies.toString());
            QVERIFY2(at >= 0, qPrintable(text));
            QTest::mouseDClick(caption, Qt::LeftButton, {},
                               charCentre(caption, int(at + copies.toString().size()) - 1));
            QCOMPARE(caption->selectedText(), copies.toString());
            QTest::keyClick(caption, Qt::Key_C, Qt::ControlModifier);
        } else if (c.contains(QLatin1String("keys"))) {
            auto* grid = child<QTableView>(name);
            grid->setFocus(Qt::TabFocusReason);
            for (const QJsonValue& k : c.value(QLatin1String("keys")).toArray()) {
                const Key key = keyOf(k.toString());
                QTest::keyClick(grid, key.key, key.modifiers);
            }
            QTest::keyClick(grid, Qt::Key_C, Qt::ControlModifier);
        } else if (c.contains(QLatin1String("cell"))) {
            auto* grid = child<QTableView>(name);
            const QJsonArray at = c.value(QLatin1String("cell")).toArray();
            // "cell" is a [row, column] pair. The cell is scrolled into view first so that
            // visualRect gives a point on screen.
            const QModelIndex cell = grid->model()->index(at[0].toInt(), at[1].toInt());
            grid->scrollTo(cell);
            const QPoint centre = grid->visualRect(cell).center();
            if (how == QLatin1String("double-click"))
                QTest::mouseDClick(grid->viewport(), Qt::LeftButton, {}, centre);
            else
                QTest::mouseClick(grid->viewport(), Qt::LeftButton, {}, centre);
            QTest::keyClick(grid, Qt::Key_C, Qt::ControlModifier);
        } else {
            auto* box = child<QLineEdit>(name);
            if (c.contains(QLatin1String("text")))
                box->setText(c.value(QLatin1String("text")).toString());
            // A double-click must select exactly the copied value. Otherwise the box takes the
            // focus with nothing selected, so Ctrl+C must copy the whole value by itself.
            if (how == QLatin1String("double-click")) {
                QTest::mouseDClick(box, Qt::LeftButton, {}, lastCharacter(box));
                if (!copies.isNull())
                    QCOMPARE(box->selectedText(), copies.toString());
            } else {
                box->setFocus(Qt::TabFocusReason);
                box->deselect();
            }
            QTest::keyClick(box, Qt::Key_C, Qt::ControlModifier);
        }
        QCOMPARE(QGuiApplication::clipboard()->text(),
                 copies.isNull() ? QStringLiteral("before") : copies.toString());
    }

    // An option group is one Tab stop; the arrows move to the nearest option that way and
    // choose it, and the page follows.
    void optionArrows_data() { addRows("options"); }
    // The click at x = 6, halfway down, lands on the option's indicator, which both checks the
    // option and gives it the focus.
    void optionArrows() {
        QFETCH(QJsonObject, c);
        showPage(c);
        auto* from = child<QRadioButton>(c.value(QLatin1String("from")).toString());
        QTest::mouseClick(from, Qt::LeftButton, {}, QPoint(6, from->height() / 2));
        QVERIFY(from->isChecked() && from->hasFocus());
        const Key key = keyOf(c.value(QLatin1String("key")).toString());
        // The key goes to the starting option; "to" names the option expected to have both the
        // focus and the check afterwards.
        QTest::keyClick(from, key.key, key.modifiers);
        const QString to = c.value(QLatin1String("to")).toString();
        QCOMPARE(focusName(), to);
        QVERIFY(child<QRadioButton>(to)->isChecked());
        for (const QJsonValue& v : c.value(QLatin1String("shown")).toArray())
            QVERIFY2(child(v.toString())->isVisible(), qPrintable(v.toString()));
        for (const QJsonValue& v : c.value(QLatin1String("hidden")).toArray())
            QVERIFY2(!child(v.toString())->isVisible(), qPrintable(v.toString()));
        const QJsonObject values = c.value(QLatin1String("values")).toObject();
        for (auto it = values.begin(); it != values.end(); ++it)
            QCOMPARE(child<QLineEdit>(it.key())->text(), it.value().toString());
        // Out of the group and back: the group's stop is the option now chosen.
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Backtab, Qt::ShiftModifier);
        QVERIFY(focusName() != to);
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        QCOMPARE(focusName(), to);
    }

    // Tab from the selected tab reaches the web link, EXIT and the page's controls (an option
    // group once, at its chosen option) and comes round to the tab; Shift+Tab the same
    // backwards.
    void tabWalk_data() { addRows("walks"); }
    // The backward walk starts at the row of tabs too, so only its tail is reversed. For example,
    // backward [tabs, C, B, A] becomes [tabs, A, B, C] and then equals the forward walk.
    void tabWalk() {
        QFETCH(QJsonObject, c);
        showPage(c);
        QStringList expected;
        for (const QJsonValue& v : c.value(QLatin1String("walk")).toArray())
            expected << v.toString();
        QCOMPARE(walk(Qt::Key_Tab), expected);
        QStringList backward = walk(Qt::Key_Backtab);
        std::reverse(backward.begin() + 1, backward.end());
        QCOMPARE(backward, expected);
    }

    void enterPresses_data() { addRows("enter"); }
    // The "unchanged" labels are read before the key press so that the press can be shown to leave
    // them alone. An empty "message" means the window must say nothing. Otherwise it must say
    // exactly one message beginning with that text.
    void enterPresses() {
        QFETCH(QJsonObject, c);
        showPage(c);
        const QJsonObject texts = c.value(QLatin1String("texts")).toObject();
        for (auto it = texts.begin(); it != texts.end(); ++it)
            child<QLineEdit>(it.key())->setText(it.value().toString());
        QMap<QString, QString> before;
        for (const QJsonValue& v : c.value(QLatin1String("unchanged")).toArray())
            before[v.toString()] = child<QLabel>(v.toString())->text();
        QWidget* focus = child(c.value(QLatin1String("focus")).toString());
        focus->setFocus(Qt::TabFocusReason);
        const Key key = keyOf(c.value(QLatin1String("key")).toString());
        QTest::keyClick(focus, key.key, key.modifiers);
        const QJsonObject result = c.value(QLatin1String("result")).toObject();
        for (auto it = result.begin(); it != result.end(); ++it)
            QCOMPARE(child<QLabel>(it.key())->text(), it.value().toString());
        for (auto it = before.begin(); it != before.end(); ++it)
            QCOMPARE(child<QLabel>(it.key())->text(), it.value());
        const QString message = c.value(QLatin1String("message")).toString();
        if (message.isEmpty()) {
            QCOMPARE(messages_, QStringList());
        } else {
            QCOMPARE(messages_.size(), 1);
            QVERIFY2(messages_.front().startsWith(message), qPrintable(messages_.front()));
        }
    }

    // A blank field shows a dash and says why, in the same words in both editions.
    void blankSaysWhy_data() { addRows("blank"); }
    // Choosing the list entry at "index" must leave the field empty. The field then shows an en
    // dash as its placeholder and gives the table's reason as its tooltip.
    void blankSaysWhy() {
        QFETCH(QJsonObject, c);
        showPage(c);
        auto* list = child<QComboBox>(c.value(QLatin1String("list")).toString());
        list->setCurrentIndex(c.value(QLatin1String("index")).toInt());
        auto* field = child<QLineEdit>(c.value(QLatin1String("field")).toString());
        QCOMPARE(field->text(), QString());
        QCOMPARE(field->placeholderText(), QStringLiteral("\u2013"));
        QCOMPARE(field->toolTip(), c.value(QLatin1String("tooltip")).toString());
    }
};

QTEST_MAIN(BehaviourTest)
#include "behaviour_test.moc"
