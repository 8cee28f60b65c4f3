// The Tab order of every page is the one its .ui files declare in <tabstops>: after the row of
// tabs, the web link and EXIT, the page's controls that take the focus now, in the declared
// order, whichever page was built first and in every mode of the page's options; Shift+Tab walks
// it backwards. The focus starts on the selected tab; from the size finder's stops Tab goes on
// into the same order.

#include "windowfixture.h"

#include "app/formmain.h"
#include "ui/look.h"
#include "ui/tabcontrol.h"

#include <QApplication>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QRadioButton>
#include <QTemporaryDir>
#include <QTest>
#include <QXmlStreamReader>

#include <algorithm>

namespace {

QString sourcePath(const QString& rel) {
    return QStringLiteral(KESTRIX_SOURCE_DIR "/") + rel;
}

// The <tabstops> of a .ui file, in order.
QStringList tabStops(const QString& rel) {
    QFile file(sourcePath(rel));
    if (!file.open(QIODevice::ReadOnly))
        return {};
    QXmlStreamReader xml(&file);
    QStringList stops;
    while (!xml.atEnd()) {
        if (xml.readNext() == QXmlStreamReader::StartElement &&
            xml.name() == QLatin1String("tabstop"))
            stops << xml.readElementText();
    }
    return stops;
}

// The .ui files of each tab's page, in window.json's order.
QList<QStringList> pageFiles() {
    QFile file(sourcePath(QStringLiteral("window.json")));
    if (!file.open(QIODevice::ReadOnly))
        return {};
    QList<QStringList> pages;
    const QJsonObject window = QJsonDocument::fromJson(file.readAll()).object();
    const QJsonArray tabs = window.value(QLatin1String("tabs")).toArray();
    for (const QJsonValue& tab : tabs) {
        QStringList files;
        const QJsonArray ui = tab.toObject().value(QLatin1String("ui")).toArray();
        for (const QJsonValue& file : ui)
            files << file.toString();
        pages << files;
    }
    return pages;
}

} // namespace

class TabOrderTest : public QObject, fixture::WindowFixture {
    Q_OBJECT

    QTemporaryDir folder_;

    QString nameOf(const QWidget* w) const {
        return w == tabs()->activeRow() ? QStringLiteral("tabs") : w->objectName();
    }
    // The names Tab (or Shift+Tab) reaches from the row of tabs round to it again.
    QStringList walk(Qt::Key key) {
        QWidget* start = tabs()->activeRow();
        start->setFocus(Qt::TabFocusReason);
        QStringList seen{nameOf(start)};
        for (int i = 0; i < 200; ++i) {
            QTest::keyClick(QApplication::focusWidget(), key,
                            key == Qt::Key_Backtab ? Qt::ShiftModifier : Qt::NoModifier);
            QWidget* now = QApplication::focusWidget();
            if (now == start || now == nullptr)
                break;
            seen << nameOf(now);
        }
        return seen;
    }
    // What the walk should be on `page` now: the window's stops, then the page's declared
    // stops that take the focus as the page stands.
    QStringList declaredWalk(int page, const QStringList& files) const {
        QStringList expected{QStringLiteral("tabs"), QStringLiteral("Command1"),
                             QStringLiteral("CommandExit")};
        for (const QString& rel : files) {
            for (const QString& name : tabStops(rel)) {
                const QWidget* w = tabs()->page(page)->findChild<QWidget*>(name);
                // An option group is one stop: the option Qt leaves Tab focus on.
                if (w == nullptr || !w->isVisible() || !w->isEnabled() ||
                    !(w->focusPolicy() & Qt::TabFocus))
                    continue;
                expected << name;
            }
        }
        return expected;
    }

private slots:
    void initTestCase() {
        tk::ui::applyLook(*qApp);
        QVERIFY(copyDatabase(QStringLiteral(KESTRIX_TEST_DATABASE), folder_));
        QVERIFY(QDir::setCurrent(folder_.path()));
    }
    void cleanup() {
        window_.reset();
        stopRecordingMessages();
    }

    // The window opened on each tab in turn, so that page is built before the others.
    void everyPageInEveryMode_data() {
        QTest::addColumn<int>("first");
        for (int i = 0; i < 9; ++i)
            QTest::newRow(qPrintable(QStringLiteral("opened on tab %1").arg(i))) << i;
    }
    void everyPageInEveryMode() {
        QFETCH(int, first);
        recordMessages();
        window_ = std::make_unique<tk::app::FormMainTolvane_Kestrix>();
        tabs()->setCurrentIndex(first);
        window_->show();
        QVERIFY(QTest::qWaitForWindowExposed(window_.get()));
        window_->activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(window_.get()));
        QCOMPARE(QApplication::focusWidget(), static_cast<QWidget*>(tabs()->activeRow()));

        const QList<QStringList> files = pageFiles();
        QCOMPARE(files.size(), tabs()->count());
        for (int page = 0; page < tabs()->count(); ++page) {
            tabs()->setCurrentIndex(page);
            QCoreApplication::processEvents();
            // The size finder over the page: its own stops, then out of it into the window's.
            QTest::keyClick(window_.get(), Qt::Key_F, Qt::ControlModifier);
            QStringList inFinder{nameOf(QApplication::focusWidget())};
            for (int i = 0; i < 60; ++i) {
                QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
                if (nameOf(QApplication::focusWidget()) == inFinder.first())
                    break;
                inFinder << nameOf(QApplication::focusWidget());
            }
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Escape);
            const QStringList finderStops = tabStops(QStringLiteral("app/sizefinder.ui"));
            QCOMPARE(inFinder.mid(0, 2), finderStops.mid(0, 2)); // the card is hidden
            QCOMPARE(inFinder.mid(2), declaredWalk(page, files[page]));

            // Each mode of the page's options, and the page as it opened.
            QList<QRadioButton*> modes{nullptr};
            modes += tabs()->page(page)->findChildren<QRadioButton*>();
            for (QRadioButton* mode : std::as_const(modes)) {
                if (mode != nullptr)
                    mode->click();
                const QString where = QStringLiteral("page %1, %2")
                                          .arg(page)
                                          .arg(mode ? mode->objectName() : QStringLiteral("start"));
                const QStringList forward = walk(Qt::Key_Tab);
                QVERIFY2(forward == declaredWalk(page, files[page]),
                         qPrintable(where + QStringLiteral(": ") + forward.join(' ')));
                QStringList backward = walk(Qt::Key_Backtab);
                std::reverse(backward.begin() + 1, backward.end());
                QVERIFY2(backward == forward, qPrintable(where));
            }
        }
    }
};

QTEST_MAIN(TabOrderTest)
#include "taborder_test.moc"
