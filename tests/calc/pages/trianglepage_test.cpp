// The triangle page: modes, "Calculate", input errors, focus order, picture.

#include "calc/names/trianglenames.h"
#include "calc/pages/pagecontrols.h"
#include "calc/pages/trianglepage.h"
#include "pagetest.h"

#include <QSvgRenderer>
#include <QSvgWidget>

#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <csignal>
#include <cstdio>

using namespace pagetest;
using tk::calc::TriangleMode;

namespace {
// Drives a TrianglePage through its mode buttons, the "Calculate" button and typed text with the
// pagetest helpers. It checks which entry boxes show, which captions are enabled, box and label
// texts, refused-input messages, tab order and the picture. Each test gets a new page from init,
// already set to mode ab as start-up leaves it, and cleanup destroys it so nothing carries between
// tests. kBoxes and kCaptions are parallel lists: caption i belongs to box i, so an enabled
// caption can be reported under its box's name and compared with the visible boxes.
const QStringList kBoxes = {"TextRAside_a", "TextRAside_b", "TextRAside_c", "TextRA_angA",
                            "TextRA_angB"};
const QStringList kCaptions = {"LabRA_inp_side_a", "LabRA_inp_side_b", "LabRA_inp_side_c",
                               "LabRA_inp_angA", "LabRA_inp_angB"};

// Lists boxes in kBoxes order, so a comparison with an expected list checks order too; isVisibleTo
// asks whether the box would show along with the page, whatever the page's own window state.
QStringList visibleBoxes(QWidget* page) {
    QStringList shown;
    for (const QString& name : kBoxes) {
        if (page->findChild<QWidget*>(name)->isVisibleTo(page))
            shown << name;
    }
    return shown;
}

// Maps each enabled caption to its box's name through the shared index, so the result compares
// directly with visibleBoxes; in mode ab both give a and b.
QStringList enabledCaptionsAsBoxes(QWidget* page) {
    QStringList on;
    for (int i = 0; i < kCaptions.size(); ++i) {
        if (page->findChild<QWidget*>(kCaptions[i])->isEnabled())
            on << kBoxes[i];
    }
    return on;
}

// Runs `body` in a child process: whether it ended by a signal, and what it printed.
template <typename Body> std::pair<bool, QByteArray> inChild(Body body) {
    // fds[0] is the read end the parent keeps, fds[1] the write end the child's output is pointed
    // into.
    int fds[2];
    if (pipe(fds) != 0)
        qFatal("no pipe");
    // Flushing before fork keeps text still buffered in the parent from being written a second
    // time by the child's copy of the buffers.
    std::fflush(stdout);
    std::fflush(stderr);
    const pid_t pid = fork();
    if (pid == 0) {
        // A zero core limit keeps the expected crash from leaving a core file behind.
        const rlimit noCore{0, 0};
        setrlimit(RLIMIT_CORE, &noCore);
        // With the default action restored, an abort ends the child by SIGABRT, which WIFSIGNALED
        // then reports to the caller.
        std::signal(SIGABRT, SIG_DFL);
        // Qt's default message handler writes fatal messages to stderr, which the next lines point
        // into the pipe.
        qInstallMessageHandler(nullptr);
        dup2(fds[1], STDOUT_FILENO);
        dup2(fds[1], STDERR_FILENO);
        // If body returns, _exit ends the child with status 0 without running exit handlers or
        // static destructors copied from the parent, so the caller sees a normal exit.
        body();
        _exit(0);
    }
    // read returns 0 only once every write end is closed, so the parent's copy must go or the loop
    // below would block forever.
    close(fds[1]);
    QByteArray said;
    char buffer[256];
    // Reading everything before waitpid lets a child that writes more than the pipe holds run to
    // its end instead of stalling on a full pipe.
    for (ssize_t n; (n = read(fds[0], buffer, sizeof buffer)) > 0;)
        said.append(buffer, n);
    close(fds[0]);
    int status = 0;
    waitpid(pid, &status, 0);
    // True with the captured text when the child died by a signal, false when it exited.
    return {WIFSIGNALED(status), said};
}

// A caption is greyed, never hidden.
bool allCaptionsOnPage(QWidget* page) {
    // Fails at the first caption that would not show along with the page.
    for (const QString& name : kCaptions) {
        if (!page->findChild<QWidget*>(name)->isVisibleTo(page))
            return false;
    }
    return true;
}
} // namespace

class TrianglePageTest : public QObject {
    Q_OBJECT

    std::unique_ptr<tk::calc::TrianglePage> page;

private slots:
    // Construction alone leaves the design state (all five boxes shown); applying mode ab
    // reproduces start-up, and show puts the page on screen before the checks.
    void init() {
        page = std::make_unique<tk::calc::TrianglePage>();
        page->applyKnownQuantities(TriangleMode::ab); // what start-up does
        page->show();
    }
    void cleanup() { page.reset(); }

    // Without applyKnownQuantities the page keeps its design size of 755 by 409, the ab button
    // checked and every box visible.
    void designStateBeforeStartUp() {
        tk::calc::TrianglePage fresh;
        QCOMPARE(fresh.size(), QSize(755, 409));
        QVERIFY(control<QRadioButton>(&fresh, "OptRA_ab")->isChecked());
        QCOMPARE(visibleBoxes(&fresh), kBoxes);
    }

    // The start-up texts follow from a = 2 and b = 3: c = sqrt(4 + 9) = 3.6056, A = atan(2/3) =
    // 33.69 degrees, B = 90 - 33.69 = 56.31, area = 2 × 3 / 2 = 3.
    void startUpShowsSidesAAndB() {
        QCOMPARE(visibleBoxes(page.get()), QStringList({"TextRAside_a", "TextRAside_b"}));
        QCOMPARE(enabledCaptionsAsBoxes(page.get()), visibleBoxes(page.get()));
        QVERIFY(allCaptionsOnPage(page.get()));
        QVERIFY(control<QRadioButton>(page.get(), "OptRA_ab")->isChecked());
        const QStringList texts = {"2.0", "3.0", "3.6056", "33.69", "56.31"};
        for (int i = 0; i < kBoxes.size(); ++i)
            QCOMPARE(box(page.get(), qPrintable(kBoxes[i]))->text(), texts[i]);
        QCOMPARE(label(page.get(), "Labside_a")->text(), QStringLiteral("a = 2.0"));
        QCOMPARE(label(page.get(), "LabRA_area")->text(), QStringLiteral("Area = 3"));
    }

    // Each row names a mode button and the two boxes, in kBoxes order, that it alone shows.
    void eachOptionShowsItsTwoBoxes_data() {
        QTest::addColumn<QString>("option");
        QTest::addColumn<QStringList>("shown");
        const QString a = "TextRAside_a", b = "TextRAside_b", c = "TextRAside_c", A = "TextRA_angA",
                      B = "TextRA_angB";
        QTest::newRow("ac") << "OptRA_ac" << QStringList{a, c};
        QTest::newRow("bc") << "OptRA_bc" << QStringList{b, c};
        QTest::newRow("Sa_A") << "OptRA_Sa_A" << QStringList{a, A};
        QTest::newRow("Sa_B") << "OptRA_Sa_B" << QStringList{a, B};
        QTest::newRow("Sb_A") << "OptRA_Sb_A" << QStringList{b, A};
        QTest::newRow("Sb_B") << "OptRA_Sb_B" << QStringList{b, B};
        QTest::newRow("Sc_A") << "OptRA_Sc_A" << QStringList{c, A};
        QTest::newRow("Sc_B") << "OptRA_Sc_B" << QStringList{c, B};
    }
    void eachOptionShowsItsTwoBoxes() {
        QFETCH(QString, option);
        QFETCH(QStringList, shown);
        choose(page.get(), qPrintable(option));
        QVERIFY(control<QRadioButton>(page.get(), qPrintable(option))->isChecked());
        QCOMPARE(visibleBoxes(page.get()), shown);
        // Both checks use the same list, so a caption left enabled beside a hidden box fails here.
        QCOMPARE(enabledCaptionsAsBoxes(page.get()), shown);
        QVERIFY(allCaptionsOnPage(page.get()));
        // And back: the start-up mode's two boxes.
        choose(page.get(), "OptRA_ab");
        // A box that the previous mode left shown would appear in this list.
        QCOMPARE(visibleBoxes(page.get()), QStringList({"TextRAside_a", "TextRAside_b"}));
    }

    void choosingTheChosenOptionChangesNothing() {
        // The page now lays itself out for Sc_B while the ab button stays checked, so choosing ab
        // again shows whether choosing the checked button re-applies a mode.
        page->applyKnownQuantities(TriangleMode::Sc_B); // differs from the checked button's row
        const auto before = snapshot(page.get());
        choose(page.get(), "OptRA_ab");
        // Equal snapshots mean choosing the already checked ab button left the Sc_B layout in
        // place.
        QVERIFY(snapshot(page.get()) == before);
    }

    // Pressing with the start-up inputs 2 and 3 repeats the start-up figures, but the a and b
    // labels now read "a = 2" and "b = 3" where start-up showed "a = 2.0", while box a keeps
    // "2.0".
    void calculateWritesBoxesAndLabels() {
        press(page.get(), "CommandRightAng");
        QCOMPARE(box(page.get(), "TextRA_angA")->text(), QStringLiteral("33.69"));
        QCOMPARE(box(page.get(), "TextRA_angB")->text(), QStringLiteral("56.31"));
        QCOMPARE(box(page.get(), "TextRAside_c")->text(), QStringLiteral("3.6056"));
        QCOMPARE(box(page.get(), "TextRAside_a")->text(), QStringLiteral("2.0"));
        QCOMPARE(label(page.get(), "LabangA")->text(), QStringLiteral("33.69"));
        QCOMPARE(label(page.get(), "LabangB")->text(), QStringLiteral("56.31"));
        QCOMPARE(label(page.get(), "Labside_c")->text(), QStringLiteral("c = 3.6056"));
        QCOMPARE(label(page.get(), "LabRA_area")->text(), QStringLiteral("Area = 3"));
        QCOMPARE(label(page.get(), "Labside_a")->text(), QStringLiteral("a = 2"));
        QCOMPARE(label(page.get(), "Labside_b")->text(), QStringLiteral("b = 3"));
    }

    // Solving 3 and 4 gives c = 5, A = atan(3/4) = 36.87, B = 53.13 and area 6; switching modes
    // then fills the newly shown boxes from that solution, not from their old texts.
    void modeSwitchShowsTheLastSolution() {
        typeInto(page.get(), "TextRAside_a", "3");
        typeInto(page.get(), "TextRAside_b", "4");
        press(page.get(), "CommandRightAng");
        choose(page.get(), "OptRA_Sa_A");
        QCOMPARE(box(page.get(), "TextRA_angA")->text(), QStringLiteral("36.87"));
        QCOMPARE(box(page.get(), "TextRAside_a")->text(), QStringLiteral("3"));
        choose(page.get(), "OptRA_Sc_B");
        QCOMPARE(box(page.get(), "TextRAside_c")->text(), QStringLiteral("5"));
        QCOMPARE(box(page.get(), "TextRA_angB")->text(), QStringLiteral("53.13"));
        // Results stay until the next press.
        QCOMPARE(label(page.get(), "LabRA_area")->text(), QStringLiteral("Area = 6"));
    }

    // Text typed into a box that a mode hides must come back unchanged, even when it is not a
    // number.
    void typedTextSurvivesModeChanges() {
        typeInto(page.get(), "TextRAside_b", "7.25 typed");
        choose(page.get(), "OptRA_ac");
        QVERIFY(!box(page.get(), "TextRAside_b")->isVisibleTo(page.get()));
        choose(page.get(), "OptRA_ab");
        QCOMPARE(box(page.get(), "TextRAside_b")->text(), QStringLiteral("7.25 typed"));
    }

    // The expected b = 2.3832 equals 2 / tan 40.004°, whereas 2 / tan 40° gives 2.3835, so the
    // solution uses the typed angle although its box is rewritten as "40"; c = 2 / sin 40.004° =
    // 3.1112 and area = 2 × 2.3832 / 2.
    void anotherModeSolves() {
        choose(page.get(), "OptRA_Sa_A");
        typeInto(page.get(), "TextRAside_a", "2");
        typeInto(page.get(), "TextRA_angA", "40.004");
        press(page.get(), "CommandRightAng");
        QCOMPARE(box(page.get(), "TextRA_angA")->text(), QStringLiteral("40"));
        QCOMPARE(box(page.get(), "TextRAside_b")->text(), QStringLiteral("2.3832"));
        QCOMPARE(label(page.get(), "Labside_c")->text(), QStringLiteral("c = 3.1112"));
        QCOMPARE(label(page.get(), "LabRA_area")->text(), QStringLiteral("Area = 2.3832"));
    }

    // Each row picks a mode, fills its two boxes with values the page refuses and gives the exact
    // message, trailing spaces included; letters in the angle box get the same message as a
    // non-positive angle, and so does an empty hypotenuse.
    void refusedInputShowsTheBoxAndWritesNothing_data() {
        QTest::addColumn<QString>("option");
        QTest::addColumn<QString>("first");
        QTest::addColumn<QString>("firstText");
        QTest::addColumn<QString>("second");
        QTest::addColumn<QString>("secondText");
        QTest::addColumn<QString>("message");
        QTest::newRow("both sides negative")
            << "OptRA_ab"
            << "TextRAside_a"
            << "-1"
            << "TextRAside_b"
            << "-2"
            << "ERROR INPUT - Side a or b can't be Less than or equal to 0  ";
        QTest::newRow("a equals c") << "OptRA_ac"
                                    << "TextRAside_a"
                                    << "5"
                                    << "TextRAside_c"
                                    << "5"
                                    << "ERROR INPUT - Side a can't be greater than or equal to "
                                       "side c  ";
        QTest::newRow("angle 90") << "OptRA_Sa_A"
                                  << "TextRAside_a"
                                  << "2"
                                  << "TextRA_angA"
                                  << "90"
                                  << "ERROR INPUT - Angle A can't be greater than or equal to "
                                     "90  ";
        QTest::newRow("angle letters")
            << "OptRA_Sa_A"
            << "TextRAside_a"
            << "2"
            << "TextRA_angA"
            << "abc"
            << "ERROR INPUT - Angle A can't be Less than or equal to 0  ";
        QTest::newRow("empty hypotenuse")
            << "OptRA_Sc_B"
            << "TextRAside_c"
            << ""
            << "TextRA_angB"
            << "30"
            << "ERROR INPUT - Side c can't be Less than or equal to 0  ";
    }
    void refusedInputShowsTheBoxAndWritesNothing() {
        QFETCH(QString, option);
        QFETCH(QString, first);
        QFETCH(QString, firstText);
        QFETCH(QString, second);
        QFETCH(QString, secondText);
        QFETCH(QString, message);
        press(page.get(), "CommandRightAng"); // results on show that must survive
        choose(page.get(), qPrintable(option));
        typeInto(page.get(), qPrintable(first), firstText);
        typeInto(page.get(), qPrintable(second), secondText);
        expectInputError(page.get(), "CommandRightAng", message);
        // The a label still reads "a = 2" from the first press, so a refused press writes no
        // result.
        QCOMPARE(label(page.get(), "Labside_a")->text(), QStringLiteral("a = 2"));
    }

    // 1E400 lies beyond the range of a double; the press must raise exactly one dialog starting
    // "ERROR INPUT - ", and a later valid press must still solve, a = 3 reaching its label.
    void pageStaysUsableAfterOverflow() {
        typeInto(page.get(), "TextRAside_a", "1E400");
        ModalWatcher watcher;
        press(page.get(), "CommandRightAng");
        QCOMPARE(watcher.seen.size(), 1);
        QVERIFY(watcher.seen.front().text.startsWith(QLatin1String("ERROR INPUT - ")));
        typeInto(page.get(), "TextRAside_a", "3");
        press(page.get(), "CommandRightAng");
        QCOMPARE(label(page.get(), "Labside_a")->text(), QStringLiteral("a = 3"));
    }

    // The expected chain starts at box a and puts the Calculate button before the angle A box,
    // then runs through every mode button before boxes c and B.
    void focusOrder() {
        const QStringList order = {"TextRAside_a", "TextRAside_b", "CommandRightAng", "TextRA_angA",
                                   "OptRA_ab",     "OptRA_ac",     "OptRA_bc",        "OptRA_Sa_A",
                                   "OptRA_Sa_B",   "OptRA_Sb_A",   "OptRA_Sb_B",      "OptRA_Sc_A",
                                   "OptRA_Sc_B",   "TextRAside_c", "TextRA_angB"};
        QCOMPARE(pagetest::focusOrder(box(page.get(), "TextRAside_a"), order), order);
    }

    // An empty string means every name in kTriangleNames was found; renaming the LabangA label
    // makes missingControl report exactly that name.
    void aRenamedControlIsNamed() {
        QCOMPARE(tk::calc::missingControl(page.get(), tk::calc::kTriangleNames), QString());
        label(page.get(), "LabangA")->setObjectName(QStringLiteral("LabangA_old"));
        QCOMPARE(tk::calc::missingControl(page.get(), tk::calc::kTriangleNames),
                 QStringLiteral("LabangA"));
    }

    // A page without one of its controls stops at once, naming it, rather than at the first
    // write that misses.
    void aMissingControlStopsThePage() {
        // The child builds PageControls over an empty QWidget, so the first lookup, TextRAside_a,
        // finds nothing; the child must die by a signal having printed that name.
        const auto [crashed, said] = inChild([] {
            QWidget bare;
            const tk::calc::PageControls<tk::calc::TriangleField> controls(
                &bare, tk::calc::kTriangleNames);
        });
        QVERIFY(crashed);
        QVERIFY2(said.contains("no control named TextRAside_a"), said.constData());
    }

    void everyControlHasAnAccessibleName() { expectAccessibleNames(page.get()); }

    // Natural size and widget geometry are both 436 by 305, so the picture is drawn unscaled at
    // its place on the page.
    void pictureAtNaturalSize() {
        auto* picture = control<QSvgWidget>(page.get(), "Image1");
        QVERIFY(picture->renderer()->isValid());
        QCOMPARE(picture->renderer()->defaultSize(), QSize(436, 305));
        QCOMPARE(picture->geometry(), QRect(304, 40, 436, 305));
    }
};

QTEST_MAIN(TrianglePageTest)
#include "trianglepage_test.moc"
