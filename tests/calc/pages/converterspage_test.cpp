// The converters: both directions, refused input, independence, and the empty left half.

#include "calc/pages/converterspage.h"
#include "pagetest.h"

#include <QImage>

using namespace pagetest;

class ConvertersPageTest : public QObject {
    Q_OBJECT

    std::unique_ptr<tk::calc::ConvertersPage> page;

private slots:
    void init() {
        page = std::make_unique<tk::calc::ConvertersPage>();
        page->show();
    }
    void cleanup() { page.reset(); }

    void designState() {
        QCOMPARE(page->size(), QSize(755, 409));
        QCOMPARE(box(page.get(), "TextDecEqu_input_in")->text(), QStringLiteral("0"));
        QCOMPARE(box(page.get(), "TextDecEqu_input_mm")->text(), QStringLiteral("0"));
        QCOMPARE(label(page.get(), "LabDecEqu_output_mm")->text(),
                 QStringLiteral("converts to .0 mm"));
        QCOMPARE(label(page.get(), "LabDecEqu_output_in")->text(),
                 QStringLiteral("converts to .0 in"));
        QCOMPARE(label(page.get(), "LabDecEqu_CONVERSION")->text(),
                 QStringLiteral("CONVERSION FACTORS"));
    }

    void converts_data() {
        QTest::addColumn<QString>("input");
        QTest::addColumn<QString>("button");
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("output");
        QTest::addColumn<QString>("result");
        QTest::newRow("1 in") << "TextDecEqu_input_in"
                              << "CommandDecEqu_in"
                              << "1"
                              << "LabDecEqu_output_mm"
                              << "converts to 25.4 mm";
        QTest::newRow("0.001 in") << "TextDecEqu_input_in"
                                  << "CommandDecEqu_in"
                                  << "0.001"
                                  << "LabDecEqu_output_mm"
                                  << "converts to 0 mm";
        QTest::newRow("25.4 mm") << "TextDecEqu_input_mm"
                                 << "CommandDecEqu_mm"
                                 << "25.4"
                                 << "LabDecEqu_output_in"
                                 << "converts to 1 in";
        QTest::newRow("10000 mm") << "TextDecEqu_input_mm"
                                  << "CommandDecEqu_mm"
                                  << "10000"
                                  << "LabDecEqu_output_in"
                                  << "converts to 393.7 in";
    }
    void converts() {
        QFETCH(QString, input);
        QFETCH(QString, button);
        QFETCH(QString, typed);
        QFETCH(QString, output);
        QFETCH(QString, result);
        typeInto(page.get(), qPrintable(input), typed);
        press(page.get(), qPrintable(button));
        QCOMPARE(label(page.get(), qPrintable(output))->text(), result);
        QCOMPARE(box(page.get(), qPrintable(input))->text(), typed);
    }

    void convertersAreIndependent() {
        typeInto(page.get(), "TextDecEqu_input_in", "12");
        press(page.get(), "CommandDecEqu_in");
        typeInto(page.get(), "TextDecEqu_input_mm", "abc");
        expectInputError(page.get(), "CommandDecEqu_mm",
                         "ERROR INPUT - Input can't be Less than or equal to 0  ");
        QCOMPARE(label(page.get(), "LabDecEqu_output_mm")->text(),
                 QStringLiteral("converts to 304.8 mm"));
        QCOMPARE(label(page.get(), "LabDecEqu_output_in")->text(),
                 QStringLiteral("converts to .0 in"));
        typeInto(page.get(), "TextDecEqu_input_in", "-1");
        expectInputError(page.get(), "CommandDecEqu_in",
                         "ERROR INPUT - Input can't be Less than or equal to 0  ");
    }

    void focusOrder() {
        const QStringList order = {"TextDecEqu_input_in", "CommandDecEqu_in", "TextDecEqu_input_mm",
                                   "CommandDecEqu_mm"};
        QCOMPARE(pagetest::focusOrder(box(page.get(), "TextDecEqu_input_in"), order), order);
    }

    void everyControlHasAnAccessibleName() { expectAccessibleNames(page.get()); }

    // The table goes into the left half later: the page leaves it bare and paints no
    // background, so the tab control's grey shows through.
    void leftHalfIsBareAndTransparent() {
        for (QWidget* child : page->findChildren<QWidget*>(Qt::FindDirectChildrenOnly))
            QVERIFY2(child->x() >= 360, qPrintable(child->objectName()));
        QWidget host;
        host.resize(755, 409);
        QPalette red = host.palette();
        red.setColor(QPalette::Window, Qt::red);
        host.setPalette(red);
        host.setAutoFillBackground(true);
        page->setParent(&host);
        page->move(0, 0);
        page->show();
        const QImage shot = host.grab().toImage();
        QCOMPARE(shot.pixelColor(100, 200), QColor(Qt::red));
        QCOMPARE(shot.pixelColor(360, 60), QColor(Qt::red));
        page->setParent(nullptr);
    }
};

QTEST_MAIN(ConvertersPageTest)
#include "converterspage_test.moc"
