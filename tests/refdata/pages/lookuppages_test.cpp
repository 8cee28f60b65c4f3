// The six look-up pages and the decimal table in the real window, over the Jet fixture, whose
// values encode their row and column: a field on the wrong column or row shows at once.

#include "app/formmain.h"
#include "refdata/core/catalogue.h"
#include "refdata/core/socketdrives.h"
#include "refdata/core/startup.h"
#include "refdata/datasource.h"
#include "refdata/referencedata.h"
#include "ui/look.h"
#include "ui/messagebox.h"
#include "ui/tabcontrol.h"

#include "fixturetables.h"
#include "popupclick.h"
#include "windowfixture.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QClipboard>
#include <QComboBox>
#include <QDir>
#include <QHelpEvent>
#include <QLabel>
#include <QLineEdit>
#include <QRadioButton>
#include <QRandomGenerator>
#include <QScrollBar>
#include <QSignalSpy>
#include <QTableView>
#include <QTemporaryDir>
#include <QTest>
#include <QToolTip>

#include <map>
#include <memory>

using tk::app::FormMainTolvane_Kestrix;

namespace {

// Data source -> the 1-based row its fields must show.
using Rows = std::map<QString, int>;

const Rows kStartRows = {{"DataEnvScrewData_in", 1}, {"DataEnvScrewData_mm", 6},
                         {"DataEnvCB_in", 1},        {"DataEnvCB_mm", 1},
                         {"DataEnvBoxWrench", 1},    {"DataEnvOpenEndWrench", 1},
                         {"DataEnvSocket250", 1},    {"DataEnvSocket375", 1},
                         {"DataEnvSocket500", 1},    {"DataEnvSocket750", 1}};

// What the fixture holds at (table, column, row), as the program shows it ("" for NULL).
QString fixtureText(const QString& table, const QString& column, int row) {
    static std::map<QString, tk::refdata::RecordSet> cache;
    auto it = cache.find(table);
    if (it == cache.end())
        it = cache.emplace(table, fixture::expected(fixture::table(qPrintable(table)))).first;
    const auto& records = it->second;
    const int c = records.columnIndex(column);
    if (c < 0 || row < 1 || row > records.rowCount())
        return QStringLiteral("<no cell %1.%2 row %3>").arg(table, column).arg(row);
    return records.value(row - 1, c).value_or(QString());
}

} // namespace

class LookupPagesTest : public QObject, fixture::WindowFixture {
    Q_OBJECT

    QTemporaryDir jetDir_;

    // Picks item `index` the way a user does: opens the list and clicks the item.
    void pick(const QString& listName, int index) {
        auto* list = child<QComboBox>(listName);
        QVERIFY(list);
        showPageOf(list);
        QVERIFY(list->isVisible());
        // A click on the arrow opens the list, in an editable list too.
        QTest::mouseClick(list, Qt::LeftButton, {}, QPoint(list->width() - 6, list->height() / 2));
        QAbstractItemView* view = list->view();
        QTRY_VERIFY(view->isVisible());
        // The popup ignores a release that comes within a double-click time of its opening.
        QTest::qWait(QApplication::doubleClickInterval() + 30);
        const QModelIndex item = list->model()->index(index, 0);
        view->scrollTo(item);
        const QPoint at(view->viewport()->width() / 2, view->visualRect(item).center().y());
        QVERIFY(support::clickOpenListAt(view, at));
    }

    // Every bound field of the window shows its column at the row of its data source.
    void expectRows(const Rows& rows) {
        const auto fields = window_->findChildren<QLineEdit*>();
        int checked = 0;
        for (QLineEdit* field : fields) {
            const QString column = field->property("kxDataField").toString();
            if (column.isEmpty())
                continue;
            const QString source = field->property("kxDataSource").toString();
            const auto* spec = tk::refdata::findTableSpec(source.toStdString());
            QVERIFY2(spec, qPrintable(source));
            const auto row = rows.find(source);
            QVERIFY2(row != rows.end(), qPrintable(source));
            const QString expected =
                fixtureText(QString::fromUtf8(spec->table), column, row->second);
            if (field->text() != expected)
                QFAIL(qPrintable(QStringLiteral("%1 shows \"%2\", expected \"%3\" (row %4)")
                                     .arg(field->objectName(), field->text(), expected)
                                     .arg(row->second)));
            ++checked;
        }
        QCOMPARE(checked, 20 + 12 + 10 + 7 + 13 + 20);
    }

    QList<QWidget*> visibleOnSocketPage(const QString& prefix) const {
        QList<QWidget*> shown;
        const auto all = window_->findChildren<QWidget*>();
        for (QWidget* w : all) {
            if (w->objectName().startsWith(prefix) && w->isVisibleTo(w->parentWidget()))
                shown << w;
        }
        return shown;
    }

    // Exactly one drive set shows: its list and its five fields; the drive box names it.
    void expectOneDrive(int drive) {
        static const char* captions[] = {".250", ".375", ".500", ".750"};
        static const char* lists[] = {"ComboSDrive_250", "ComboSDrive_375", "ComboSDrive_500",
                                      "ComboSDrive_750"};
        const auto shownLists = visibleOnSocketPage(QStringLiteral("ComboSDrive_"));
        QCOMPARE(shownLists.size(), 1);
        QCOMPARE(shownLists.front()->objectName(), QString::fromLatin1(lists[drive]));
        int fields = 0;
        for (const char letter : {'K', 'L', 'M', 'N', 'P'}) {
            for (int d = 1; d <= 4; ++d) {
                auto* field = child<QLineEdit>(QStringLiteral("txt%1s%2").arg(letter).arg(d));
                QCOMPARE(field->isVisibleTo(field->parentWidget()), d == drive + 1);
                fields += field->isVisibleTo(field->parentWidget()) ? 1 : 0;
            }
        }
        QCOMPARE(fields, 5);
        QCOMPARE(child<QLineEdit>("TxtSW_SDrive")->text(), QString::fromLatin1(captions[drive]));
    }

private slots:
    void initTestCase() {
        tk::ui::applyLook(*qApp);
        QApplication::setDoubleClickInterval(60); // the popups' guard against a stray release
        QVERIFY(copyDatabase(fixture::fixturePath("Tolvane-Kestrix-jet4.mdb"), jetDir_));
    }
    void init() {
        recordMessages();
        openWindowWithEveryPage(jetDir_.path());
    }
    void cleanup() {
        window_.reset();
        stopRecordingMessages();
        QVERIFY2(messages_.isEmpty(), qPrintable(messages_.join('\n')));
    }

    void startUpSelectsEveryList() {
        expectRows(kStartRows);
        const std::pair<const char*, const char*> lists[] = {
            {"ComboScrewData", "#0"},    {"ComboScrDatMM", "M4"},     {"ComboCB_in", "#0"},
            {"ComboCB_mm", "M1.6"},      {"ComboBoxWrench", ".156"},  {"CombOpenEndWrench", ".156"},
            {"ComboSDrive_250", ".188"}, {"ComboSDrive_375", ".250"}, {"ComboSDrive_500", ".375"},
            {"ComboSDrive_750", "1.250"}};
        for (const auto& [name, text] : lists)
            QCOMPARE(child<QComboBox>(name)->currentText(), QString::fromLatin1(text));
        QCOMPARE(window_->tabs()->currentIndex(), 0);
        QVERIFY(!child<QLineEdit>("txtWO")->isVisibleTo(window_.get()));
        QCOMPARE(child<QLineEdit>("txtWO")->text(), QStringLiteral(".156"));
        expectOneDrive(0);
    }

    // A page built when its tab is first shown starts as the start-up left it.
    void aPageBuiltLaterStartsAsStartUpLeftIt() {
        window_.reset();
        window_ = std::make_unique<FormMainTolvane_Kestrix>();
        QVERIFY(!window_->findChild<QComboBox*>("ComboScrDatMM"));
        window_->tabs()->setCurrentIndex(1);
        window_->show();
        auto* list = window_->findChild<QComboBox*>("ComboScrDatMM");
        QVERIFY(list && list->isVisible());
        QVERIFY(!window_->findChild<QComboBox*>("ComboCB_in")); // not shown yet, not built
        QCOMPARE(list->currentText(), QStringLiteral("M4"));
        QCOMPARE(window_->findChild<QLineEdit*>("txtSocketFlatWmm")->text(),
                 fixtureText("screw_data_mm", "SocketFlatWmm", 6));
        window_->ensurePages();
        expectRows(kStartRows);
    }

    void listsHoldTheirSizes_data() {
        QTest::addColumn<QString>("list");
        QTest::addColumn<int>("count");
        QTest::addColumn<QString>("first");
        QTest::addColumn<QString>("last");
        QTest::addColumn<bool>("editable");
        QTest::newRow("inch screws") << "ComboScrewData" << 18 << "#0"
                                     << "3/4" << false;
        QTest::newRow("metric screws") << "ComboScrDatMM" << 17 << "M1.6"
                                       << "M36" << false;
        QTest::newRow("inch counterbores") << "ComboCB_in" << 20 << "#0"
                                           << "2-0" << false;
        QTest::newRow("metric counterbores") << "ComboCB_mm" << 16 << "M1.6"
                                             << "M36" << false;
        QTest::newRow("box wrench") << "ComboBoxWrench" << 25 << ".156"
                                    << "1.625" << false;
        QTest::newRow("open-end wrench") << "CombOpenEndWrench" << 25 << ".156"
                                         << "1.625" << true;
        QTest::newRow(".250 drive") << "ComboSDrive_250" << 7 << ".188"
                                    << ".500" << true;
        QTest::newRow(".375 drive") << "ComboSDrive_375" << 13 << ".250"
                                    << ".812" << true;
        QTest::newRow(".500 drive") << "ComboSDrive_500" << 16 << ".375"
                                    << "1.250" << true;
        QTest::newRow(".750 drive") << "ComboSDrive_750" << 5 << "1.250"
                                    << "1.625" << true;
    }
    void listsHoldTheirSizes() {
        QFETCH(QString, list);
        QFETCH(int, count);
        QFETCH(QString, first);
        QFETCH(QString, last);
        QFETCH(bool, editable);
        auto* combo = child<QComboBox>(list);
        QCOMPARE(combo->count(), count);
        QCOMPARE(combo->itemText(0), first);
        QCOMPARE(combo->itemText(count - 1), last);
        QCOMPARE(combo->isEditable(), editable);
        // Its Click goes by the list's event-procedure name.
        QVERIFY(combo->findChild<QObject*>(list + "_Click", Qt::FindDirectChildrenOnly));
    }

    // First, a middle and the last item of every list, each pick moving its own source only.
    void picksMoveOnlyTheirOwnSource_data() {
        QTest::addColumn<QString>("list");
        QTest::addColumn<QString>("source");
        QTest::addColumn<int>("middle");
        QTest::addColumn<int>("count");
        QTest::newRow("inch screws") << "ComboScrewData"
                                     << "DataEnvScrewData_in" << 9 << 18;
        QTest::newRow("metric screws") << "ComboScrDatMM"
                                       << "DataEnvScrewData_mm" << 8 << 17;
        QTest::newRow("inch counterbores") << "ComboCB_in"
                                           << "DataEnvCB_in" << 10 << 20;
        QTest::newRow("metric counterbores") << "ComboCB_mm"
                                             << "DataEnvCB_mm" << 7 << 16;
        QTest::newRow("box wrench") << "ComboBoxWrench"
                                    << "DataEnvBoxWrench" << 12 << 25;
        QTest::newRow("open-end wrench") << "CombOpenEndWrench"
                                         << "DataEnvOpenEndWrench" << 12 << 25;
        QTest::newRow(".250 drive") << "ComboSDrive_250"
                                    << "DataEnvSocket250" << 3 << 7;
    }
    void picksMoveOnlyTheirOwnSource() {
        QFETCH(QString, list);
        QFETCH(QString, source);
        QFETCH(int, middle);
        QFETCH(int, count);
        Rows rows = kStartRows;
        for (const int index : {count - 1, middle, 0, count - 1}) {
            pick(list, index);
            rows[source] = index + 1;
            expectRows(rows);
            QCOMPARE(child<QComboBox>(list)->currentIndex(), index);
        }
    }

    void repickingTheSelectedItemChangesNothing() {
        pick("ComboScrewData", 17);
        Rows rows = kStartRows;
        rows["DataEnvScrewData_in"] = 18;
        auto* source = window_->referenceData()->source(u"DataEnvScrewData_mm");
        QSignalSpy otherMoves(source, &tk::refdata::DataSource::currentRowChanged);
        pick("ComboScrewData", 17);
        expectRows(rows);
        QCOMPARE(otherMoves.count(), 0);
        // The null cells of row 18 show as empty boxes; the other boxes keep their values.
        QCOMPARE(child<QLineEdit>("txtTrussH")->text(), QString());
        QCOMPARE(child<QLineEdit>("txtTrussW")->text(), QString());
        QCOMPARE(child<QLineEdit>("txtPanH")->text(), QStringLiteral("18.003"));
    }

    void counterboreHalvesAreIndependent() {
        pick("ComboCB_in", 19);
        pick("ComboCB_mm", 15);
        Rows rows = kStartRows;
        rows["DataEnvCB_in"] = 20;
        rows["DataEnvCB_mm"] = 16;
        expectRows(rows);
        pick("ComboCB_in", 4);
        rows["DataEnvCB_in"] = 5;
        expectRows(rows); // the metric half still shows row 16
        QCOMPARE(child<QComboBox>("ComboCB_mm")->currentText(), QStringLiteral("M36"));
    }

    void fieldsAreReadOnlyButCopyable() {
        auto* field = child<QLineEdit>("txtSicketH");
        QVERIFY(field->isReadOnly());
        const QString before = field->text();
        field->setFocus();
        QTest::keyClicks(field, "999");
        QTest::keyClick(field, Qt::Key_Backspace);
        QCOMPARE(field->text(), before);
        QTest::keyClick(field, Qt::Key_A, Qt::ControlModifier);
        QTest::keyClick(field, Qt::Key_C, Qt::ControlModifier);
        QCOMPARE(QGuiApplication::clipboard()->text(), before);
    }

    void typingIntoAnEditableListMovesNothing() {
        pick("CombOpenEndWrench", 3);
        Rows rows = kStartRows;
        rows["DataEnvOpenEndWrench"] = 4;
        auto* list = child<QComboBox>("CombOpenEndWrench");
        for (const char* typed : {"2.000", ".500", "1.625"}) {
            list->lineEdit()->selectAll();
            QTest::keyClicks(list->lineEdit(), typed);
            QTest::keyClick(list->lineEdit(), Qt::Key_Return);
            QCOMPARE(list->currentText(), QString::fromLatin1(typed));
            QCOMPARE(list->count(), 25);
            expectRows(rows);
        }
        // Picking the item still selected replaces the typed text and shows its row again.
        pick("CombOpenEndWrench", 3);
        QCOMPARE(list->currentText(), QStringLiteral(".312"));
        expectRows(rows);
        pick("CombOpenEndWrench", 24);
        QCOMPARE(list->currentText(), QStringLiteral("1.625"));
        rows["DataEnvOpenEndWrench"] = 25;
        expectRows(rows);
    }

    void eachDriveKeepsItsOwnSize() {
        auto choose = [this](const char* option) {
            auto* button = child<QRadioButton>(option);
            showPageOf(button);
            QTest::mouseClick(button, Qt::LeftButton, {}, QPoint(6, button->height() / 2));
            QVERIFY(button->isChecked());
        };
        Rows rows = kStartRows;
        choose("OptSW_SDrive_500");
        expectOneDrive(2);
        pick("ComboSDrive_500", 7);
        rows["DataEnvSocket500"] = 8;
        choose("OptSW_250");
        expectOneDrive(0);
        choose("OptSW_SDrive_500");
        expectOneDrive(2);
        QCOMPARE(child<QComboBox>("ComboSDrive_500")->currentText(), QStringLiteral(".750"));
        expectRows(rows);
        // Text typed into the drive box stays until the next choice; re-choosing is no choice.
        auto* driveBox = child<QLineEdit>("TxtSW_SDrive");
        driveBox->setText(QStringLiteral("typed"));
        choose("OptSW_SDrive_500");
        QCOMPARE(driveBox->text(), QStringLiteral("typed"));
        choose("OptSW_SDrive_750");
        expectOneDrive(3);
        pick("ComboSDrive_750", 4);
        rows["DataEnvSocket750"] = 5;
        expectRows(rows); // Ns4 of row 5 is NULL: an empty box
        QCOMPARE(child<QLineEdit>("txtNs4")->text(), QString());

        // Any sequence of choices leaves exactly one drive set on show.
        const char* options[] = {"OptSW_250", "OptSW_SDrive_375", "OptSW_SDrive_500",
                                 "OptSW_SDrive_750"};
        QRandomGenerator random(7);
        for (int i = 0; i < 40; ++i) {
            const int drive = int(random.bounded(4));
            choose(options[drive]);
            expectOneDrive(drive);
        }
        expectRows(rows);
    }

    // The window runs the look-up core: its start-up steps select the lists, and after each
    // drive's option every control its drive switch names stands as the switch writes it.
    void theLookupCoreDrivesThePages() {
        for (const tk::refdata::StartStep& step : tk::refdata::startSteps()) {
            if (!step.list.empty())
                QCOMPARE(child<QComboBox>(
                             QString::fromUtf8(step.list.data(), qsizetype(step.list.size())))
                             ->currentIndex(),
                         step.index);
        }
        for (int d = tk::refdata::kDriveCount - 1; d >= 0; --d) {
            const auto option = tk::refdata::kDriveSets[std::size_t(d)].option;
            auto* button =
                child<QRadioButton>(QString::fromUtf8(option.data(), qsizetype(option.size())));
            showPageOf(button);
            button->click();
            QVERIFY(button->isChecked());
            for (const tk::ControlWrite& write : tk::refdata::driveSwitch(d)) {
                auto* control = child(QString::fromStdString(write.control));
                QVERIFY(control);
                if (write.property == tk::ControlWrite::Property::Text)
                    QCOMPARE(qobject_cast<QLineEdit*>(control)->text(),
                             QString::fromStdString(write.text));
                else
                    QCOMPARE(control->isVisibleTo(control->parentWidget()), write.flag);
            }
        }
    }

    void gridShowsTheWholeTable() {
        auto* grid = child<QTableView>("DataGrid1");
        const auto* model = grid->model();
        QCOMPARE(model->rowCount(), 12);
        QCOMPARE(model->columnCount(), 3);
        QCOMPARE(model->index(0, 0).data().toString(), QStringLiteral("1/16"));
        QCOMPARE(model->index(0, 2).data().toString(), QString()); // NULL
        QCOMPARE(model->index(11, 0).data().toString(), QStringLiteral("27/64"));
        QCOMPARE(model->index(11, 2).data().toString(), QStringLiteral("1/2-13"));
        QCOMPARE(model->headerData(1, Qt::Horizontal).toString(), QStringLiteral("DecimalEquiv"));

        // Keyboard: to the last row, try to type over a cell, copy it.
        showPageOf(grid);
        grid->setFocus();
        QTest::keyClick(grid, Qt::Key_End, Qt::ControlModifier);
        QCOMPARE(grid->currentIndex().row(), 11);
        QTest::keyClicks(grid, "XYZ");
        QTest::keyClick(grid, Qt::Key_F2);
        QTest::keyClick(grid, Qt::Key_Return);
        QCOMPARE(
            model->index(11, grid->currentIndex().column()).data().toString(),
            fixtureText("Decimal Equivlents",
                        model->headerData(grid->currentIndex().column(), Qt::Horizontal).toString(),
                        12));
        QTest::keyClick(grid, Qt::Key_C, Qt::ControlModifier);
        QCOMPARE(QGuiApplication::clipboard()->text(), grid->currentIndex().data().toString());

        // The current row and scroll position survive page visits and the converters.
        const QModelIndex current = grid->currentIndex();
        const int scroll = grid->verticalScrollBar()->value();
        window_->tabs()->setCurrentIndex(0);
        window_->tabs()->setCurrentIndex(5);
        child<QLineEdit>("TextDecEqu_input_in")->setText(QStringLiteral("2"));
        child<QLineEdit>("TextDecEqu_input_mm")->setText(QStringLiteral("25.4"));
        QTest::mouseClick(child<QWidget>("CommandDecEqu_in"), Qt::LeftButton);
        QTest::mouseClick(child<QWidget>("CommandDecEqu_mm"), Qt::LeftButton);
        QCOMPARE(grid->currentIndex(), current);
        QCOMPARE(grid->verticalScrollBar()->value(), scroll);
        expectRows(kStartRows);
    }

    void pageDesign() {
        struct Control {
            const char* name;
            QRect geometry;
        };
        const Control controls[] = {
            {"ImageScrewData_in", {19, 64, 714, 319}},
            {"ComboScrewData", {477, 197, 48, 21}},
            {"Label1", {355, 193, 164, 19}},
            {"txtTrussW", {160, 144, 37, 19}},
            {"txtFlatW", {693, 332, 39, 19}},
            {"ImageScrwData_mm", {59, 73, 648, 293}},
            {"ComboScrDatMM", {48, 120, 52, 21}},
            {"txtPanWmm", {304, 152, 41, 21}},
            {"ImageCounterbored", {8, 88, 734, 299}},
            {"ComboCB_in", {16, 104, 57, 21}},
            {"ComboCB_mm", {672, 103, 57, 21}},
            {"txtCB_depth_mm", {475, 107, 35, 19}},
            {"Image3", {40, 72, 664, 297}},
            {"ShapeBWrench", {544, 56, 185, 73}},
            {"TextAa", {48, 272, 40, 19}},
            {"Image4", {56, 48, 673, 280}},
            {"CombOpenEndWrench", {48, 160, 57, 21}},
            {"ShapeOEWrench", {56, 288, 257, 105}},
            {"txtCoew", {664, 293, 38, 19}},
            {"Image5", {45, 74, 673, 317}},
            {"FrameSW_SquareDrives", {312, 72, 177, 81}},
            {"ComboSDrive_750", {664, 184, 59, 21}},
            {"txtKs4", {480, 304, 38, 19}},
            {"TxtSW_SDrive", {48, 328, 33, 19}},
            {"Shape1", {24, 72, 281, 321}},
            {"DataGrid1", {44, 119, 239, 245}},
        };
        for (const Control& c : controls) {
            QWidget* w = child(QString::fromLatin1(c.name));
            QVERIFY2(w, c.name);
            QCOMPARE(w->geometry(), c.geometry);
        }
        // Head captions: red, bold 9.75 pt, at their place.
        const std::pair<const char*, QPoint> captions[] = {
            {"LabTruss_in", {78, 71}}, {"LabFlat_in", {625, 359}}, {"LabSocketFlatmm", {544, 352}}};
        for (const auto& [name, at] : captions) {
            auto* label = child<QLabel>(name);
            QCOMPARE(label->pos(), at);
            QCOMPARE(label->palette().color(QPalette::WindowText), QColor(255, 0, 0));
            QCOMPARE(label->font().pixelSize(), 13);
            QVERIFY(label->font().bold());
            QVERIFY(label->fontMetrics().horizontalAdvance(label->text()) <= label->width());
        }
        QCOMPARE(child<QLabel>("LabSW_SocketRegLenght")->text(),
                 QStringLiteral("Socket (Regualr Length)"));
        QCOMPARE(child<QLabel>("LabWB_torque")->text(),
                 QStringLiteral("Torque that wrench will withstand in inch-pounds (Min.)"));
        QVERIFY(!child<QLabel>("LabBW_min1")->autoFillBackground());
        QCOMPARE(child("Shape1")->property("fillColor").value<QColor>(), QColor(0xFF, 0x80, 0));
        QCOMPARE(child("Line1")->property("lineWidth").toInt(), 2);
    }

    // A legacy file says nothing about where its values come from: no tooltip claims anything.
    void legacyFileFieldsHaveNoTooltip() {
        const auto fields = window_->findChildren<QLineEdit*>();
        for (QLineEdit* field : fields)
            QVERIFY2(field->toolTip().isEmpty(), qPrintable(field->objectName()));
    }

    void defaultDatabaseFieldsSayWhereValuesComeFrom() {
        QTemporaryDir dir;
        QVERIFY(copyDatabase(QStringLiteral(KESTRIX_TEST_DATABASE), dir));
        window_.reset();
        openWindowWithEveryPage(dir.path());
        auto* field = child<QLineEdit>("txtSicketH");
        QVERIFY(field->toolTip().contains(QStringLiteral("B18.3")));
        const auto fields = window_->findChildren<QLineEdit*>();
        for (QLineEdit* f : fields) {
            if (!f->property("kxDataField").toString().isEmpty())
                QVERIFY2(!f->toolTip().isEmpty(), qPrintable(f->objectName()));
        }
        // Shown as a user sees it: the tooltip event of a pointer resting on the field.
        window_->tabs()->setCurrentIndex(0);
        const QPoint at = field->rect().center();
        QHelpEvent rest(QEvent::ToolTip, at, field->mapToGlobal(at));
        QApplication::sendEvent(field, &rest);
        QTRY_VERIFY(QToolTip::isVisible());
        QCOMPARE(QToolTip::text(), field->toolTip());
        QToolTip::hideText();
    }
};

QTEST_MAIN(LookupPagesTest)
#include "lookuppages_test.moc"
