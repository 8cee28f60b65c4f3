// Printing in the real window: every page's sheet read back with poppler's tools (one sheet,
// every value on screen found as text, fonts embedded, no raster image), the whole drill chart,
// Ctrl+P through the print dialog's seam, and --print-pdf with its errors run as a user runs it.

#include "app/printing.h"
#include "refdata/core/printsheet.h"
#include "refdata/pages/lookuppage.h"
#include "ui/design.h"
#include "windowfixture.h"

#include "calc/names/printnames.h"

#include <QAbstractItemModel>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QPrinter>
#include <QProcess>
#include <QRadioButton>
#include <QRegularExpression>
#include <QSet>
#include <QStandardPaths>
#include <QTableView>
#include <QTemporaryDir>
#include <QTest>

namespace {

// A tool of poppler-utils on `pdf`; its standard output.
QString poppler(const QString& tool, QStringList arguments) {
    if (QStandardPaths::findExecutable(tool).isEmpty()) {
        qWarning("%s is missing: tools/install-deps.sh installs poppler-utils", qPrintable(tool));
        return {};
    }
    QProcess run;
    run.start(tool, arguments);
    if (!run.waitForFinished(30000) || run.exitCode() != 0) {
        qWarning("%s failed: %s", qPrintable(tool), run.readAllStandardError().constData());
        return {};
    }
    return QString::fromUtf8(run.readAllStandardOutput());
}

QString textOf(const QString& pdf) {
    // In the order it was written: the physical layout guesses blanks from gaps and loses
    // some ("a = 3" as "a=3").
    return poppler(QStringLiteral("pdftotext"), {QStringLiteral("-raw"), pdf, QStringLiteral("-")});
}

int pagesOf(const QString& pdf) {
    const QString info = poppler(QStringLiteral("pdfinfo"), {pdf});
    const auto match =
        QRegularExpression(QStringLiteral("^Pages:\\s+(\\d+)"), QRegularExpression::MultilineOption)
            .match(info);
    return match.hasMatch() ? match.captured(1).toInt() : -1;
}

// The rows of pdffonts' and pdfimages' tables, after their two heading lines.
QStringList tableRows(const QString& output) {
    QStringList rows = output.split(QLatin1Char('\n'), Qt::SkipEmptyParts);
    return rows.mid(2);
}

// The words of a text, as a search for a whole value finds them.
QSet<QString> wordsOf(const QString& text) {
    QSet<QString> words;
    for (QString w : text.split(QRegularExpression(QStringLiteral("\\s+")), Qt::SkipEmptyParts)) {
        while (w.endsWith(QLatin1Char(',')))
            w.chop(1);
        words.insert(w);
    }
    return words;
}

QString flat(const QString& text) {
    return text.simplified();
}

} // namespace

class PrintTest : public QObject, fixture::WindowFixture {
    Q_OBJECT

    QTemporaryDir folder_;
    QTemporaryDir out_;

    QString program() const {
        return QDir(QCoreApplication::applicationDirPath())
            .filePath(QStringLiteral("tolvane-kestrix"));
    }

    // The texts the page on show shows as values: boxes, lists, the calculators' results.
    QStringList shownValues(QWidget* page) const {
        QStringList values;
        const auto boxes = page->findChildren<QLineEdit*>();
        for (const QLineEdit* box : boxes) {
            if (box->isVisibleTo(page) && !qobject_cast<QComboBox*>(box->parentWidget()) &&
                !box->text().isEmpty())
                values.append(box->text());
        }
        const auto lists = page->findChildren<QComboBox*>();
        for (const QComboBox* list : lists) {
            if (list->isVisibleTo(page))
                values.append(list->currentText());
        }
        const auto addResults = [&](const auto& printed) {
            for (const tk::calc::PrintedControl& c : printed) {
                auto* label = page->findChild<QLabel*>(
                    QString::fromLatin1(c.value.data(), qsizetype(c.value.size())));
                if (c.result && label != nullptr && label->isVisibleTo(page) &&
                    !label->text().isEmpty())
                    values.append(label->text());
            }
        };
        addResults(tk::calc::kTrianglePrinted);
        addResults(tk::calc::kTrigPrinted);
        addResults(tk::calc::kConverterPrinted);
        return values;
    }

    // One sheet, every value found, fonts embedded, no image.
    void checkSheet(const QString& pdf, QWidget* page, const QString& title) {
        QCOMPARE(pagesOf(pdf), 1);
        const QString text = textOf(pdf);
        QVERIFY2(flat(text).contains(title), qPrintable(title));
        const QString flatText = flat(text);
        for (const QString& value : shownValues(page))
            QVERIFY2(flatText.contains(flat(value)),
                     qPrintable(QStringLiteral("%1: \"%2\" not on the sheet").arg(title, value)));
        const QStringList fonts = tableRows(poppler(QStringLiteral("pdffonts"), {pdf}));
        QVERIFY(!fonts.isEmpty());
        for (const QString& font : fonts) {
            // name, type, encoding, then emb sub uni: the first of the three must say yes.
            const QStringList columns = font.split(QLatin1Char(' '), Qt::SkipEmptyParts);
            QVERIFY2(columns.size() >= 5 && columns[columns.size() - 5] == QLatin1String("yes"),
                     qPrintable(font));
        }
        QCOMPARE(tableRows(poppler(QStringLiteral("pdfimages"), {QStringLiteral("-list"), pdf})),
                 QStringList());
    }

    QString outFile(const QString& name) const { return out_.filePath(name); }

private slots:
    void initTestCase() {
        QVERIFY(copyDatabase(QStringLiteral(KESTRIX_TEST_DATABASE), folder_));
        recordMessages();
        openWindowWithEveryPage(folder_.path());
        QVERIFY(window_);
        QVERIFY(messages_.isEmpty());
    }

    void cleanupTestCase() {
        tk::app::setPrintDialog({});
        window_.reset();
        stopRecordingMessages();
    }

    // Every page as it stands at start-up, then after a few changes a user makes.
    void everyPage() {
        for (int i = 0; i < tabs()->count(); ++i) {
            tabs()->setCurrentIndex(i);
            const QString pdf = outFile(QStringLiteral("page%1.pdf").arg(i + 1));
            QString error;
            QVERIFY2(tk::app::writePagePdf(pdf, tabs()->page(i), tabs()->tabText(i), &error),
                     qPrintable(error));
            checkSheet(pdf, tabs()->page(i), tabs()->tabText(i));
        }
    }

    void changedPages_data() {
        QTest::addColumn<QString>("list");
        QTest::addColumn<int>("item");
        QTest::newRow("screw size with blank fields") << "ComboScrewData" << 17;
        QTest::newRow("metric screw") << "ComboScrDatMM" << 16;
        QTest::newRow("counterbore, both halves") << "ComboCB_mm" << 9;
        QTest::newRow("open-end wrench, last") << "CombOpenEndWrench" << -1;
        QTest::newRow("socket, last drive") << "ComboSDrive_750" << -1;
    }
    void changedPages() {
        QFETCH(QString, list);
        QFETCH(int, item);
        auto* combo = child<QComboBox>(list);
        QVERIFY(combo);
        showPageOf(combo);
        // A drive's list is on show once its option is chosen, as a user chooses it.
        if (list.startsWith(QLatin1String("ComboSDrive_"))) {
            auto* option = child<QRadioButton>(QStringLiteral("OptSW_SDrive_") + list.mid(12));
            QVERIFY(option);
            option->click();
        }
        combo->setCurrentIndex(item < 0 ? combo->count() - 1 : item);
        const int tab = tabs()->currentIndex();
        const QString pdf = outFile(QStringLiteral("changed.pdf"));
        QString error;
        QVERIFY2(tk::app::writePagePdf(pdf, tabs()->page(tab), tabs()->tabText(tab), &error),
                 qPrintable(error));
        checkSheet(pdf, tabs()->page(tab), tabs()->tabText(tab));
        // Blank fields are on the sheet with their reasons.
        const QString text = flat(textOf(pdf));
        const auto boxes = tabs()->page(tab)->findChildren<QLineEdit*>();
        for (const QLineEdit* box : boxes) {
            if (box->isVisibleTo(tabs()->page(tab)) && box->text().isEmpty() &&
                !tk::ui::dataFieldName(box).isEmpty()) {
                QVERIFY(text.contains(QStringLiteral("Blank fields")));
                QVERIFY2(text.contains(box->accessibleName()), qPrintable(box->accessibleName()));
            }
        }
    }

    // A calculation's inputs and results, each mode's boxes only.
    void calculatorResults() {
        auto* c = child<QLineEdit>(QStringLiteral("TextRAside_a"));
        QVERIFY(c);
        showPageOf(c);
        QTest::mouseClick(child<QWidget>(QStringLiteral("OptRA_ac")), Qt::LeftButton, {},
                          QPoint(6, 8));
        c->setText(QStringLiteral("3"));
        child<QLineEdit>(QStringLiteral("TextRAside_c"))->setText(QStringLiteral("5"));
        QTest::mouseClick(child<QWidget>(QStringLiteral("CommandRightAng")), Qt::LeftButton);
        const int tab = tabs()->currentIndex();
        const QString pdf = outFile(QStringLiteral("triangle.pdf"));
        QString error;
        QVERIFY(tk::app::writePagePdf(pdf, tabs()->page(tab), tabs()->tabText(tab), &error));
        checkSheet(pdf, tabs()->page(tab), tabs()->tabText(tab));
        const QString text = flat(textOf(pdf));
        QVERIFY2(text.contains(QStringLiteral("b = 4")), qPrintable(text));
        QVERIFY(text.contains(QStringLiteral("Side a and hypotenuse c")));
    }

    // Every drill with its decimals and every tap, on one sheet, at 7 pt at least.
    void drillChart() {
        auto* grid = child<QTableView>(QStringLiteral("DataGrid1"));
        QVERIFY(grid);
        showPageOf(grid);
        const int tab = tabs()->currentIndex();
        const QString pdf = outFile(QStringLiteral("drills.pdf"));
        QString error;
        QVERIFY(tk::app::writePagePdf(pdf, tabs()->page(tab), tabs()->tabText(tab), &error));
        checkSheet(pdf, tabs()->page(tab), tabs()->tabText(tab));
        const QSet<QString> words = wordsOf(textOf(pdf));
        const QAbstractItemModel* model = grid->model();
        QCOMPARE(model->rowCount(), 138);
        int taps = 0;
        for (int row = 0; row < model->rowCount(); ++row) {
            const QString drill = model->index(row, 0).data().toString();
            const QString inch = model->index(row, 1).data().toString();
            QVERIFY2(words.contains(drill), qPrintable(drill));
            QVERIFY2(words.contains(inch), qPrintable(inch));
            QVERIFY2(words.contains(QString::fromStdString(
                         tk::refdata::inchToMillimetres(inch.toStdString()))),
                     qPrintable(inch));
            const QString tap = model->index(row, 2).data().toString();
            for (const QString& one : tap.split(QStringLiteral(", "), Qt::SkipEmptyParts)) {
                QVERIFY2(words.contains(one), qPrintable(one));
                ++taps;
            }
        }
        QVERIFY(taps > 20);
        // The sources at the foot.
        QVERIFY(flat(textOf(pdf)).contains(QStringLiteral("ASME B94.11M")));
        // No font below 7 pt: pdftotext's boxes give each word's height.
        const QString boxes = poppler(QStringLiteral("pdftotext"),
                                      {QStringLiteral("-bbox"), pdf, QStringLiteral("-")});
        const QRegularExpression word(QStringLiteral("yMin=\"([0-9.]+)\" xMax=\"[0-9.]+\" "
                                                     "yMax=\"([0-9.]+)\""));
        int checked = 0;
        for (auto it = word.globalMatch(boxes); it.hasNext();) {
            const auto m = it.next();
            // A line box is about 1.15 times the font's size.
            QVERIFY2(m.captured(2).toDouble() - m.captured(1).toDouble() >= 7 * 1.1,
                     qPrintable(m.captured(0)));
            ++checked;
        }
        QVERIFY(checked > 400);
    }

    // Ctrl+P: the dialog (here its seam, printing to a file) gets a printer and the page shown
    // is printed on it; cancelled, nothing is printed.
    void ctrlP() {
        const QString pdf = outFile(QStringLiteral("dialog.pdf"));
        int asked = 0;
        bool accept = false;
        tk::app::setPrintDialog([&](QPrinter& printer, QWidget*) {
            ++asked;
            printer.setOutputFormat(QPrinter::PdfFormat);
            printer.setOutputFileName(pdf);
            return accept;
        });
        tabs()->setCurrentIndex(6);
        QTest::keyClick(window_.get(), Qt::Key_P, Qt::ControlModifier);
        QCOMPARE(asked, 1);
        QVERIFY(!QFile::exists(pdf));
        accept = true;
        for (int i = 0; i < tabs()->count(); ++i) {
            QFile::remove(pdf);
            tabs()->setCurrentIndex(i);
            QTest::keyClick(window_.get(), Qt::Key_P, Qt::ControlModifier);
            QCOMPARE(asked, i + 2);
            QVERIFY(QFile::exists(pdf));
            checkSheet(pdf, tabs()->page(i), tabs()->tabText(i));
        }
        tk::app::setPrintDialog({});
    }

    // The program run from a script: the same sheet, no window.
    void commandLine_data() {
        QTest::addColumn<QStringList>("arguments");
        QTest::addColumn<int>("exitCode");
        QTest::addColumn<QString>("said");
        QTest::addColumn<QString>("onSheet");
        QTest::newRow("first page") << QStringList{} << 0 << ""
                                    << "Screw Data (in)";
        QTest::newRow("a size") << QStringList{"--size", "1/4"} << 0 << ""
                                << "1/4";
        QTest::newRow("a size on the socket page")
            << QStringList{"--page", "9", "--size", "7/16"} << 0 << ""
            << ".438";
        QTest::newRow("a metric size") << QStringList{"--page=2", "--size=M6"} << 0 << ""
                                       << "M6";
        QTest::newRow("a drill") << QStringList{"--page", "6", "--size", "#7"} << 0 << ""
                                 << "Decimal Equivalents";
        QTest::newRow("between two drills")
            << QStringList{"--page", "6", "--size", ".203"} << 1 << "holds the size \".203\""
            << "";
        QTest::newRow("no such page") << QStringList{"--page", "10"} << 1 << "no page 10"
                                      << "";
        QTest::newRow("page 0") << QStringList{"--page", "0"} << 1 << "no page 0"
                                << "";
        QTest::newRow("page not a number") << QStringList{"--page", "two"} << 2 << "--page"
                                           << "";
        QTest::newRow("a size no list holds")
            << QStringList{"--size", "M6"} << 1 << "holds the size \"M6\""
            << "";
        QTest::newRow("a page without sizes")
            << QStringList{"--page", "4", "--size", "1/4"} << 1 << "page 4"
            << "";
        QTest::newRow("no size at all") << QStringList{"--size", "hello"} << 1 << "hello"
                                        << "";
        QTest::newRow("an unknown option") << QStringList{"--colour"} << 2 << "--colour"
                                           << "";
        QTest::newRow("a value missing") << QStringList{"--page"} << 2 << "needs a value"
                                         << "";
    }
    void commandLine() {
        QFETCH(QStringList, arguments);
        QFETCH(int, exitCode);
        QFETCH(QString, said);
        QFETCH(QString, onSheet);
        const QString pdf = outFile(QStringLiteral("cli.pdf"));
        QFile::remove(pdf);
        QProcess run;
        run.setWorkingDirectory(folder_.path());
        run.start(program(), QStringList{QStringLiteral("--print-pdf"), pdf} + arguments);
        QVERIFY(run.waitForFinished(30000));
        const QString err = QString::fromLocal8Bit(run.readAllStandardError());
        QCOMPARE(run.exitCode(), exitCode);
        QVERIFY2(err.contains(said), qPrintable(err));
        if (exitCode != 0) {
            QVERIFY(!QFile::exists(pdf));
            return;
        }
        QCOMPARE(pagesOf(pdf), 1);
        QVERIFY2(flat(textOf(pdf)).contains(onSheet), qPrintable(flat(textOf(pdf))));
    }

    // Where the locale measures in US units the sheet is Letter, shorter than A4: every page
    // still fits on one.
    void letterPaper() {
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(QStringLiteral("LC_ALL"), QStringLiteral("en_US.UTF-8"));
        env.insert(QStringLiteral("LANG"), QStringLiteral("en_US.UTF-8"));
        for (int page = 1; page <= 9; ++page) {
            const QString pdf = outFile(QStringLiteral("letter%1.pdf").arg(page));
            QProcess run;
            run.setProcessEnvironment(env);
            run.setWorkingDirectory(folder_.path());
            run.start(program(), {QStringLiteral("--print-pdf"), pdf, QStringLiteral("--page"),
                                  QString::number(page)});
            QVERIFY(run.waitForFinished(30000));
            QCOMPARE(run.exitCode(), 0);
            QCOMPARE(pagesOf(pdf), 1);
            QVERIFY(poppler(QStringLiteral("pdfinfo"), {pdf}).contains(QStringLiteral("(letter)")));
        }
    }

    // A failed run leaves the file that was there as it was, and no temporary file beside it.
    void failureKeepsTheFile() {
        QTemporaryDir dir;
        const QString pdf = dir.filePath(QStringLiteral("sheet.pdf"));
        QFile old(pdf);
        QVERIFY(old.open(QIODevice::WriteOnly));
        old.write("the sheet printed yesterday");
        old.close();
        QProcess run;
        run.setWorkingDirectory(folder_.path());
        run.start(program(), {QStringLiteral("--print-pdf"), pdf, QStringLiteral("--page"),
                              QStringLiteral("12")});
        QVERIFY(run.waitForFinished(30000));
        QVERIFY(run.exitCode() != 0);
        QVERIFY(old.open(QIODevice::ReadOnly));
        QCOMPARE(old.readAll(), QByteArray("the sheet printed yesterday"));
        old.close();
        QCOMPARE(QDir(dir.path()).entryList(QDir::Files), QStringList{QStringLiteral("sheet.pdf")});

        // A folder that does not exist, and one that cannot be written.
        for (const QString& where : {dir.filePath(QStringLiteral("missing/sheet.pdf")),
                                     QStringLiteral("/proc/sheet.pdf")}) {
            run.start(program(), {QStringLiteral("--print-pdf"), where});
            QVERIFY(run.waitForFinished(30000));
            QCOMPARE(run.exitCode(), 1);
            const QString err = QString::fromLocal8Bit(run.readAllStandardError());
            QVERIFY2(err.contains(QStringLiteral("cannot write")) && err.contains(where),
                     qPrintable(err));
            QVERIFY(!QFile::exists(where));
        }

        // A successful run replaces the file whole.
        run.start(program(), {QStringLiteral("--print-pdf"), pdf});
        QVERIFY(run.waitForFinished(30000));
        QCOMPARE(run.exitCode(), 0);
        QCOMPARE(pagesOf(pdf), 1);
        QCOMPARE(QDir(dir.path()).entryList(QDir::Files), QStringList{QStringLiteral("sheet.pdf")});
    }
};

QTEST_MAIN(PrintTest)
#include "print_test.moc"
