// The trigonometry page: ratio choice, "Calculate", input errors, the traced lines.

#include "calc/pages/trigpage.h"
#include "pagetest.h"
#include "ui/shapes.h"

#include <QImage>
#include <QPainter>
#include <QSvgRenderer>
#include <QSvgWidget>

using namespace pagetest;
using tk::calc::Ratio;

namespace {
// Which of side, base, hypotenuse are in use: box visible, caption enabled, line visible.
QString inUse(QWidget* page) {
    // Drives a TrigPage through its three ratio buttons, the Calculate button and typed text. It
    // checks the ratio and angle labels, which sides are in use, refused-input messages, tab
    // order, and whether the traced lines lie on the picture's edges. init leaves each test with
    // Sine selected as at start-up, and cleanup destroys the page. inUse reduces the three sides
    // to one string, and a side whose box, caption and line disagree is reported by name. Each row
    // of parts holds the display name, then the box, caption and line object names.
    const char* parts[][4] = {{"Side", "TextTrifun_side", "LabTrifun_Side", "LineSide"},
                              {"Base", "TextTriFun_base", "LabTriFun_base", "LineBase"},
                              {"Hyp", "TextTrifun_Hyp", "LabTriFun_Hyp", "LineHyp"}};
    QStringList on;
    for (const auto& p : parts) {
        const bool boxShown = page->findChild<QWidget*>(p[1])->isVisibleTo(page);
        QWidget* caption = page->findChild<QWidget*>(p[2]);
        const bool lineShown = page->findChild<QWidget*>(p[3])->isVisibleTo(page);
        // The caption must stay visible, and its enabled state and the line's visibility must
        // match the box's; the first side that breaks this returns "inconsistent" with its name.
        if (boxShown != caption->isEnabled() || boxShown != lineShown ||
            !caption->isVisibleTo(page))
            return QStringLiteral("inconsistent ") + p[0];
        if (boxShown)
            on << p[0];
    }
    // Sides in use are joined in the fixed order Side, Base, Hyp, so sine mode yields "Side+Hyp".
    return on.join(QLatin1Char('+'));
}
} // namespace

class TrigPageTest : public QObject {
    Q_OBJECT

    std::unique_ptr<tk::calc::TrigPage> page;

private slots:
    // applyRatioSelection(Sine) gives the start-up state; without it the page keeps the design
    // state, all three sides in use and an empty ratio label.
    void init() {
        page = std::make_unique<tk::calc::TrigPage>();
        page->applyRatioSelection(Ratio::Sine); // what start-up does
        page->show();
    }
    void cleanup() { page.reset(); }

    void designStateBeforeStartUp() {
        tk::calc::TrigPage fresh;
        QCOMPARE(fresh.size(), QSize(755, 409));
        QVERIFY(control<QRadioButton>(&fresh, "OptSine")->isChecked());
        QCOMPARE(inUse(&fresh), QStringLiteral("Side+Base+Hyp"));
        QCOMPARE(label(&fresh, "LabTriFun_AngA")->text(), QString());
    }

    // Every side box starts at "0", whether or not its side is in use.
    void startUpIsSineMode() {
        QCOMPARE(label(page.get(), "LabTriFun_AngA")->text(), QStringLiteral("Sin A = "));
        QCOMPARE(label(page.get(), "LabTriFun_Adeg")->text(), QStringLiteral("Angle A ="));
        QCOMPARE(inUse(page.get()), QStringLiteral("Side+Hyp"));
        for (const char* name : {"TextTrifun_side", "TextTriFun_base", "TextTrifun_Hyp"})
            QCOMPARE(box(page.get(), name)->text(), QStringLiteral("0"));
    }

    // With every box at 0 in sine mode, side 0 is not below hypotenuse 0, and the expected message
    // shows that comparison refuses the press rather than a check for zero.
    void freshPageRefusesZeroSides() {
        expectInputError(page.get(), "CommandTriFun",
                         "ERROR INPUT - Side can't be greater than or equal to Hypotenuse  ");
    }

    // Worked rows: sine 3/5 = 0.6 gives 36.87 degrees, cosine 1/2 = 0.5 gives 60 degrees, tangent
    // 2/3 = 0.66667 gives 33.69 degrees; label texts differ by ratio in spacing and case and must
    // match exactly.
    void eachRatioCalculates_data() {
        QTest::addColumn<QString>("option");
        QTest::addColumn<QString>("selected");
        QTest::addColumn<QString>("used");
        QTest::addColumn<QString>("first");
        QTest::addColumn<QString>("firstText");
        QTest::addColumn<QString>("second");
        QTest::addColumn<QString>("secondText");
        QTest::addColumn<QString>("ratio");
        QTest::addColumn<QString>("angle");
        QTest::newRow("sine") << "OptSine"
                              << "Sin A = "
                              << "Side+Hyp"
                              << "TextTrifun_side"
                              << "3"
                              << "TextTrifun_Hyp"
                              << "5"
                              << "Sin A = 0.6"
                              << "Angle A = 36.87 deg";
        QTest::newRow("cosine") << "OptCosine"
                                << "Cos A = "
                                << "Base+Hyp"
                                << "TextTriFun_base"
                                << "1"
                                << "TextTrifun_Hyp"
                                << "2"
                                << "cos A = 0.5"
                                << "Angle A = 60 deg";
        QTest::newRow("tangent") << "OptTangent"
                                 << "Tan A = "
                                 << "Side+Base"
                                 << "TextTrifun_side"
                                 << "2"
                                 << "TextTriFun_base"
                                 << "3"
                                 << "TanA = 0.66667"
                                 << "Angle A = 33.69 deg";
    }
    void eachRatioCalculates() {
        QFETCH(QString, option);
        QFETCH(QString, selected);
        QFETCH(QString, used);
        QFETCH(QString, first);
        QFETCH(QString, firstText);
        QFETCH(QString, second);
        QFETCH(QString, secondText);
        QFETCH(QString, ratio);
        QFETCH(QString, angle);
        // Start from another ratio so that choosing `option` always changes the selection.
        choose(page.get(), option == "OptTangent" ? "OptCosine" : "OptTangent");
        choose(page.get(), qPrintable(option));
        // Before any press the ratio label shows only its caption, such as "Sin A = ".
        QCOMPARE(label(page.get(), "LabTriFun_AngA")->text(), selected);
        QCOMPARE(inUse(page.get()), used);
        typeInto(page.get(), qPrintable(first), firstText);
        typeInto(page.get(), qPrintable(second), secondText);
        press(page.get(), "CommandTriFun");
        QCOMPARE(label(page.get(), "LabTriFun_AngA")->text(), ratio);
        QCOMPARE(label(page.get(), "LabTriFun_Adeg")->text(), angle);
    }

    // Side 1 over hypotenuse 2 gives 30 degrees; switching to cosine resets the ratio label to its
    // caption but keeps the angle, and typed text survives the later switches.
    void ratioChangeKeepsAngleAndTexts() {
        typeInto(page.get(), "TextTrifun_side", "1");
        typeInto(page.get(), "TextTrifun_Hyp", "2");
        press(page.get(), "CommandTriFun");
        choose(page.get(), "OptCosine");
        QCOMPARE(label(page.get(), "LabTriFun_AngA")->text(), QStringLiteral("Cos A = "));
        QCOMPARE(label(page.get(), "LabTriFun_Adeg")->text(), QStringLiteral("Angle A = 30 deg"));
        typeInto(page.get(), "TextTriFun_base", "4");
        choose(page.get(), "OptSine");
        choose(page.get(), "OptCosine");
        QCOMPARE(box(page.get(), "TextTriFun_base")->text(), QStringLiteral("4"));
        QCOMPARE(box(page.get(), "TextTrifun_side")->text(), QStringLiteral("1"));
    }

    // Letters in the side box get the non-positive message and leave "Sin A = 0.6" from the 3/5
    // press; in tangent mode a base of 0 gets the message naming sides a and b.
    void refusedInputKeepsTheLastResult() {
        typeInto(page.get(), "TextTrifun_side", "3");
        typeInto(page.get(), "TextTrifun_Hyp", "5");
        press(page.get(), "CommandTriFun");
        typeInto(page.get(), "TextTrifun_side", "letters");
        expectInputError(page.get(), "CommandTriFun",
                         "ERROR INPUT - Side can't be Less than or equal to 0  ");
        QCOMPARE(label(page.get(), "LabTriFun_AngA")->text(), QStringLiteral("Sin A = 0.6"));
        choose(page.get(), "OptTangent");
        typeInto(page.get(), "TextTriFun_base", "0");
        expectInputError(page.get(), "CommandTriFun",
                         "ERROR INPUT - Side a or b can't be Less than or equal to 0  ");
    }

    // The chain runs through the three ratio buttons, then the side, base and hypotenuse boxes,
    // then Calculate.
    void focusOrder() {
        const QStringList order = {"OptSine",         "OptCosine",       "OptTangent",
                                   "TextTrifun_side", "TextTriFun_base", "TextTrifun_Hyp",
                                   "CommandTriFun"};
        QCOMPARE(pagetest::focusOrder(control<QWidget>(page.get(), "OptSine"), order), order);
    }

    void everyControlHasAnAccessibleName() { expectAccessibleNames(page.get()); }

    // The picture's edges lie under the three traced lines.
    void linesLieOnThePictureEdges() {
        // The SVG's natural size is 331 by 216; it is rendered onto white at the widget's own size
        // so image pixels line up with widget coordinates.
        auto* picture = control<QSvgWidget>(page.get(), "Image2");
        QCOMPARE(picture->renderer()->defaultSize(), QSize(331, 216));
        QImage drawn(picture->size(), QImage::Format_RGB32);
        drawn.fill(Qt::white);
        {
            QPainter p(&drawn);
            picture->renderer()->render(&p, QRectF(QPointF(0, 0), picture->size()));
        }
        for (const char* name : {"LineSide", "LineBase", "LineHyp"}) {
            auto* line = control<tk::ui::LineShape>(page.get(), name);
            QCOMPARE(line->lineWidth(), 3);
            // from() and to() are taken in page coordinates; subtracting the picture's position
            // puts them into the rendered image's pixel space.
            const QPointF a = line->from() - picture->pos(), b = line->to() - picture->pos();
            // Sampling 19 interior points, from 1/20 to 19/20 of the way, skips both end points;
            // each sample must have a grey level below 128.
            for (int i = 1; i < 20; ++i) {
                const QPointF at = a + (b - a) * (i / 20.0);
                const QRgb px = drawn.pixel(at.toPoint());
                QVERIFY2(qGray(px) < 128, qPrintable(QStringLiteral("%1 at %2,%3 is %4")
                                                         .arg(name)
                                                         .arg(at.x())
                                                         .arg(at.y())
                                                         .arg(qGray(px))));
            }
        }
    }
};

QTEST_MAIN(TrigPageTest)
#include "trigpage_test.moc"
