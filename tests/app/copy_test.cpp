// Copying what a page shows, in the real window: Ctrl+Shift+C and the fields' menu put a table on
// the clipboard as text and as HTML and confirm it with a note; a calculator copies its inputs
// and results; the fields' menu reaches the size finder too. The HTML is read back by
// LibreOffice Calc, as a paste into a spreadsheet reads it.

#include "windowfixture.h"

#include "app/formmain.h"
#include "app/sizefinder.h"
#include "refdata/core/copytable.h"
#include "ui/look.h"
#include "ui/tabcontrol.h"

#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QComboBox>
#include <QContextMenuEvent>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMimeData>
#include <QProcess>
#include <QPushButton>
#include <QRadioButton>
#include <QStandardPaths>
#include <QTableView>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

#include <map>
#include <set>

namespace {

// One line of CSV as LibreOffice writes it: cells split by commas, a quoted cell's quotes
// doubled. Each cell with whether it was quoted (LibreOffice quotes text cells only).
struct CsvCell {
    QString text;
    bool quoted = false;
};
QList<CsvCell> csvLine(const QString& line) {
    QList<CsvCell> cells;
    CsvCell cell;
    bool inQuotes = false;
    for (qsizetype i = 0; i < line.size(); ++i) {
        const QChar c = line[i];
        if (inQuotes) {
            if (c == QLatin1Char('"') && i + 1 < line.size() && line[i + 1] == QLatin1Char('"')) {
                cell.text += c;
                ++i;
            } else if (c == QLatin1Char('"')) {
                inQuotes = false;
            } else {
                cell.text += c;
            }
        } else if (c == QLatin1Char('"')) {
            inQuotes = cell.quoted = true;
        } else if (c == QLatin1Char(',')) {
            cells.append(std::exchange(cell, {}));
        } else {
            cell.text += c;
        }
    }
    cells.append(cell);
    return cells;
}

} // namespace

class CopyTest : public QObject, fixture::WindowFixture {
    Q_OBJECT
    QTemporaryDir withDatabase_;

    void copyKeys() {
        QWidget* focus = QApplication::focusWidget();
        QTest::keyClick(focus != nullptr ? focus : window_.get(), Qt::Key_C,
                        Qt::ControlModifier | Qt::ShiftModifier);
    }
    static QString clipText() { return QGuiApplication::clipboard()->mimeData()->text(); }
    static QString clipHtml() { return QGuiApplication::clipboard()->mimeData()->html(); }
    void showTab(int index) {
        tabs()->setCurrentIndex(index);
        tabs()->activeRow()->setFocus(Qt::TabFocusReason);
    }
    void choose(const char* list, const QString& item) {
        auto* combo = child<QComboBox>(QString::fromLatin1(list));
        const int index = combo->findText(item);
        QVERIFY2(index >= 0, qPrintable(item));
        combo->setCurrentIndex(index);
    }
    QMenu* openFieldMenu(QWidget* field) {
        const QPoint at = field->rect().center();
        QContextMenuEvent event(QContextMenuEvent::Mouse, at, field->mapToGlobal(at));
        QApplication::sendEvent(field, &event);
        QMenu* menu = nullptr;
        [&] { QTRY_VERIFY((menu = qobject_cast<QMenu*>(QApplication::activePopupWidget()))); }();
        return menu;
    }

private slots:
    void initTestCase() {
        tk::ui::applyLook(*qApp);
        QVERIFY(copyDatabase(QStringLiteral(KESTRIX_TEST_DATABASE), withDatabase_));
    }
    void init() {
        recordMessages();
        // Pages built as a user meets them: the first at once, the others after the first paint.
        openWindow(withDatabase_.path());
        QVERIFY(window_->startupErrors().isEmpty());
        QGuiApplication::clipboard()->clear();
    }
    void cleanup() {
        while (QWidget* popup = QApplication::activePopupWidget())
            popup->close();
        window_.reset();
        stopRecordingMessages();
    }

    // Ctrl+Shift+C: the text and the HTML table side by side, and a note that says what was
    // copied, which a screen reader is told of and which goes away by itself.
    void copiesTextAndHtmlWithANote() {
        choose("ComboScrewData", QStringLiteral("1/4"));
        showTab(0);
        const auto* before = window_->findChild<QLabel*>(QStringLiteral("LabCopyNote"));
        QVERIFY(before == nullptr || !before->isVisible());
        copyKeys();
        const QMimeData* data = QGuiApplication::clipboard()->mimeData();
        QVERIFY(data->hasText());
        QVERIFY(data->hasHtml());
        QVERIFY(clipText().startsWith(
            QStringLiteral("Screw size\t1/4\nTruss head height\t.150\tinch\tASME B18.6.3")));
        QCOMPARE(clipText().count(QLatin1Char('\n')), 21);
        // The size as text, the value with its number; every line of the text is a row.
        QVERIFY(clipHtml().contains(QStringLiteral("sdnum=\"1033;0;@\">1/4</td>")));
        QVERIFY(clipHtml().contains(QStringLiteral("x:num=\"0.150\" sdval=\"0.150\"")));
        QCOMPARE(clipHtml().count(QStringLiteral("<tr>")), 21);

        auto* note = child<QLabel>(QStringLiteral("LabCopyNote"));
        QVERIFY(note);
        QVERIFY(note->isVisible());
        QCOMPARE(note->text(), QStringLiteral("Copied as a table: 1/4."));
        QCOMPARE(note->accessibleName(), note->text());
        QVERIFY(window_->rect().contains(note->geometry()));
        auto* timer = note->findChild<QTimer*>();
        QVERIFY(timer && timer->isActive() && timer->isSingleShot());
        QVERIFY(timer->interval() >= 2000 && timer->interval() <= 6000);
    }

    // The fields' menu: "Copy Size as Table" copies what Ctrl+Shift+C copies, with the note;
    // "Find Size..." beside it opens the finder, on the first page and on one built later.
    void fieldMenuCopiesAndFinds() {
        for (const auto& [tab, fieldName] : {std::pair{0, "txtTrussH"}, std::pair{6, "txtB"}}) {
            showTab(tab);
            auto* field = child<QLineEdit>(QString::fromLatin1(fieldName));
            QVERIFY(field && field->isVisible());
            copyKeys();
            const QString table = clipText();
            const QString html = clipHtml();
            QGuiApplication::clipboard()->clear();
            child<QLabel>(QStringLiteral("LabCopyNote"))->hide();

            QMenu* menu = openFieldMenu(field);
            QVERIFY(menu);
            QStringList entries;
            QAction* copy = nullptr;
            QAction* find = nullptr;
            const auto actions = menu->actions();
            for (QAction* action : actions) {
                entries << action->text();
                if (action->text().startsWith(QStringLiteral("Copy Size as Table")))
                    copy = action;
                if (action->text().startsWith(QStringLiteral("Find Size...")))
                    find = action;
            }
            QVERIFY2(copy && find, qPrintable(entries.join(QLatin1Char('|'))));
            // Side by side at the foot of the menu, each naming its key.
            QCOMPARE(entries.mid(entries.size() - 2),
                     QStringList({QStringLiteral("Copy Size as Table\tCtrl+Shift+C"),
                                  QStringLiteral("Find Size...\tCtrl+F")}));
            copy->trigger();
            menu->close();
            QCOMPARE(clipText(), table);
            QCOMPARE(clipHtml(), html);
            QVERIFY(child<QLabel>(QStringLiteral("LabCopyNote"))->isVisible());

            menu = openFieldMenu(field);
            const auto again = menu->actions();
            for (QAction* action : again) {
                if (action->text().startsWith(QStringLiteral("Find Size...")))
                    action->trigger();
            }
            menu->close();
            QVERIFY(window_->sizeFinder()->box()->isVisible());
            QTRY_COMPARE(QApplication::focusWidget(), window_->sizeFinder()->box());
            QTest::keyClick(window_->sizeFinder()->box(), Qt::Key_Escape);
            QVERIFY(!window_->sizeFinder()->isVisible());
        }
    }

    // A calculator's page: the chosen option, the inputs on show and the results read out of
    // their captions; on "Decimal Equivalents" the drill row, then the converters.
    void calculatorCopiesInputsAndResults() {
        showTab(3);
        child<QRadioButton>(QStringLiteral("OptRA_ab"))->click();
        child<QLineEdit>(QStringLiteral("TextRAside_a"))->setText(QStringLiteral("3"));
        child<QLineEdit>(QStringLiteral("TextRAside_b"))->setText(QStringLiteral("4"));
        QTest::mouseClick(child<QPushButton>(QStringLiteral("CommandRightAng")), Qt::LeftButton);
        copyKeys();
        QCOMPARE(clipText(), QStringLiteral("Inputs\tSide a and side b\n"
                                            "Side a\t3\t\n"
                                            "Side b\t4\t\n"
                                            "Results\n"
                                            "a\t3\t\n"
                                            "b\t4\t\n"
                                            "c\t5\t\n"
                                            "Angle A\t36.87\tdeg\n"
                                            "Angle B\t53.13\tdeg\n"
                                            "Area\t6\t\n"));
        QVERIFY(clipHtml().contains(QStringLiteral("sdval=\"36.87\"")));
        QCOMPARE(child<QLabel>(QStringLiteral("LabCopyNote"))->text(),
                 QStringLiteral("Copied as a table: inputs and results."));

        showTab(4);
        child<QRadioButton>(QStringLiteral("OptTangent"))->click();
        copyKeys();
        QVERIFY2(clipText().startsWith(QStringLiteral("Inputs\tTangent\n")),
                 qPrintable(clipText()));

        showTab(5);
        child<QLineEdit>(QStringLiteral("TextDecEqu_input_in"))->setText(QStringLiteral("1"));
        QTest::mouseClick(child<QPushButton>(QStringLiteral("CommandDecEqu_in")), Qt::LeftButton);
        copyKeys();
        const QStringList lines = clipText().split(QLatin1Char('\n'), Qt::SkipEmptyParts);
        QCOMPARE(lines.value(0), QStringLiteral("Drill Size\t#80"));
        QVERIFY(lines.contains(QStringLiteral("Length in inches\t1\tinch")));
        QVERIFY(lines.contains(QStringLiteral("Millimeters\t25.4\tmm")));
        QCOMPARE(child<QLabel>(QStringLiteral("LabCopyNote"))->text(),
                 QStringLiteral("Copied as a table: #80, inputs and results."));
    }

    // Every size of every look-up page: a dimension's unit is the same in every row, blank or
    // not (a column no source fills included), and a blank value gives its reason.
    void unitColumnIsTheSameForBlankAndFilledRows() {
        window_->ensurePages();
        std::map<QString, std::set<QString>> units;
        std::map<QString, int> blanks;
        QString page;
        const auto note = [&](const QString& table) {
            for (const QString& line : table.split(QLatin1Char('\n'), Qt::SkipEmptyParts)) {
                const QStringList cells = line.split(QLatin1Char('\t'));
                if (cells.size() != 4)
                    continue;
                units[page + QStringLiteral(": ") + cells[0]].insert(cells[2]);
                if (cells[1].isEmpty()) {
                    ++blanks[page + QStringLiteral(": ") + cells[0]];
                    QVERIFY2(cells[3].startsWith(QStringLiteral("No value")), qPrintable(line));
                }
            }
        };
        for (int tab = 0; tab < tabs()->count(); ++tab) {
            showTab(tab);
            page = tabs()->tabText(tab);
            const auto lists = tabs()->page(tab)->findChildren<QComboBox*>();
            const auto options = tabs()->page(tab)->findChildren<QRadioButton*>();
            for (QRadioButton* option :
                 options.isEmpty() ? QList<QRadioButton*>{nullptr} : options) {
                if (option != nullptr)
                    option->click();
                for (QComboBox* list : lists) {
                    if (!list->isVisible())
                        continue;
                    for (int i = 0; i < list->count(); ++i) {
                        list->setCurrentIndex(i);
                        copyKeys();
                        note(clipText());
                    }
                }
            }
            if (auto* grid = tabs()->page(tab)->findChild<QTableView*>()) {
                for (int row = 0; row < grid->model()->rowCount(); ++row) {
                    grid->setCurrentIndex(grid->model()->index(row, 0));
                    copyKeys();
                    note(clipText());
                }
            }
        }
        QVERIFY(units.size() > 40);
        QVERIFY(!blanks.empty());
        QStringList unitless;
        for (const auto& [name, seen] : units) {
            if (seen.contains(QString()))
                unitless << name;
        }
        // A length or a torque has its unit in every row, blank or not; a tap's designation
        // has none.
        QCOMPARE(unitless, QStringList{QStringLiteral("Decimal Equivalents: Tap Size")});
        for (const auto& [name, seen] : units)
            QVERIFY2(seen.size() == 1,
                     qPrintable(name + QStringLiteral(": ") +
                                QStringList(seen.begin(), seen.end()).join(QStringLiteral(" | "))));
    }

    // The HTML flavour as LibreOffice Calc reads a paste, with its "Detect special numbers" on:
    // every cell arrives as what the text shows, a size, designation or name as that text
    // ("1/4" stays 1/4, not 4 January) and a value as its number (".150" is 0.15).
    void spreadsheetReadsWhatTheTableShows() {
        const QString soffice = QStandardPaths::findExecutable(QStringLiteral("soffice"));
        QVERIFY2(!soffice.isEmpty(), "LibreOffice Calc (libreoffice-calc-nogui) is needed");
        window_->ensurePages();
        QTemporaryDir folder;
        QVERIFY(folder.isValid());
        QStringList files;
        QList<QString> texts;
        const auto keep = [&] {
            copyKeys();
            const QString name = folder.filePath(QStringLiteral("copy%1.html").arg(files.size()));
            QFile file(name);
            QVERIFY(file.open(QIODevice::WriteOnly));
            file.write(clipHtml().toUtf8());
            files << name;
            texts << clipText();
        };
        for (const char* size : {"1/4", "5/16", "#10"}) {
            choose("ComboScrewData", QString::fromLatin1(size));
            showTab(0);
            keep();
        }
        choose("ComboCB_in", QStringLiteral("5/16"));
        showTab(2);
        keep();
        choose("ComboBoxWrench", QStringLiteral(".312"));
        showTab(6);
        keep();
        // Drills with their taps: #21 taps 10-32, #7 1/4-20, F is a letter.
        showTab(5);
        auto* grid = child<QTableView>(QStringLiteral("DataGrid1"));
        for (const char* drill : {"#21", "#7", "F", "1/4"}) {
            const auto found =
                grid->model()->match(grid->model()->index(0, 0), Qt::DisplayRole,
                                     QString::fromLatin1(drill), 1, Qt::MatchExactly);
            QVERIFY(!found.isEmpty());
            grid->setCurrentIndex(found.front());
            keep();
        }
        showTab(3);
        QTest::mouseClick(child<QPushButton>(QStringLiteral("CommandRightAng")), Qt::LeftButton);
        keep();

        // The HTML import with the US locale and special numbers (dates) detected; text cells
        // quoted in the CSV, numbers written as they are.
        QProcess calc;
        calc.setWorkingDirectory(folder.path());
        QStringList arguments{
            QStringLiteral("-env:UserInstallation=file://") + folder.filePath("profile"),
            QStringLiteral("--headless"),
            QStringLiteral("--infilter=HTML (StarCalc):1033 1"),
            QStringLiteral("--convert-to"),
            QStringLiteral("csv:Text - txt - csv (StarCalc):44,34,76,1,,1033,true,true,false"),
            QStringLiteral("--outdir"),
            folder.path()};
        calc.start(soffice, arguments + files);
        QVERIFY(calc.waitForFinished(180000));
        QCOMPARE(calc.exitCode(), 0);

        for (qsizetype f = 0; f < files.size(); ++f) {
            QString csvName = files[f];
            csvName.replace(QStringLiteral(".html"), QStringLiteral(".csv"));
            QFile csv(csvName);
            QVERIFY2(csv.open(QIODevice::ReadOnly), qPrintable(csvName));
            const QStringList read =
                QString::fromUtf8(csv.readAll()).split(QLatin1Char('\n'), Qt::SkipEmptyParts);
            const QStringList shown = texts[f].split(QLatin1Char('\n'), Qt::SkipEmptyParts);
            QCOMPARE(read.size(), shown.size());
            for (qsizetype r = 0; r < shown.size(); ++r) {
                const QStringList cells = shown[r].split(QLatin1Char('\t'));
                const QList<CsvCell> got = csvLine(read[r]);
                const QByteArray where = shown[r].toUtf8() + " read as " + read[r].toUtf8();
                for (qsizetype c = 0; c < cells.size(); ++c) {
                    const CsvCell cell = c < got.size() ? got[c] : CsvCell{};
                    const std::string number = tk::refdata::copyNumber(cells[c].toStdString());
                    if (cells[c].isEmpty()) {
                        QVERIFY2(cell.text.isEmpty(), where);
                    } else if (c == 1 && cells.size() >= 3 && !number.empty()) {
                        // A value: a number cell of the same value.
                        QVERIFY2(!cell.quoted, where);
                        bool ok = false;
                        QCOMPARE(cell.text.toDouble(&ok), std::stod(number));
                        QVERIFY2(ok, where);
                    } else {
                        QVERIFY2(cell.quoted && cell.text == cells[c], where);
                    }
                }
            }
        }
        // The cases as users met them.
        QFile first(files[0].chopped(int(qstrlen(".html"))) + QStringLiteral(".csv"));
        QVERIFY(first.open(QIODevice::ReadOnly));
        const QStringList rows = QString::fromUtf8(first.readAll()).split(QLatin1Char('\n'));
        QVERIFY2(rows.value(0).startsWith(QStringLiteral("\"Screw size\",\"1/4\",")),
                 qPrintable(rows.value(0)));
        QVERIFY2(rows.value(1).startsWith(QStringLiteral("\"Truss head height\",0.15,\"inch\"")),
                 qPrintable(rows.value(1)));
    }
};

QTEST_MAIN(CopyTest)
#include "copy_test.moc"
