// Bound fields, size lists and the grid over data sources read from the Jet fixture.

#include "currentcell.h"
#include "fixturetables.h"
#include "popupclick.h"
#include "refdata/pages/binding.h"
#include "refdata/referencedata.h"

#include <sqlite3.h>

#include <QAbstractItemView>
#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QHeaderView>
#include <QLineEdit>
#include <QSignalSpy>
#include <QTableView>
#include <QTemporaryDir>
#include <QTest>
#include <QVBoxLayout>
#include <QWidget>

using namespace tk::refdata;

namespace {

QStringList wrenchOpenings() {
    return {".156",  ".188",  ".250",  ".312",  ".344",  ".375",  ".438", ".500", ".562",
            ".594",  ".625",  ".688",  ".750",  ".781",  ".812",  ".875", ".938", "1.000",
            "1.062", "1.125", "1.250", "1.312", "1.438", "1.500", "1.625"};
}

} // namespace

class BindingTest : public QObject {
    Q_OBJECT

private slots:
    void init() {
        dir = std::make_unique<QTemporaryDir>();
        QVERIFY(dir->isValid());
        QVERIFY(QFile::copy(QStringLiteral(KESTRIX_FIXTURES_DIR "/Tolvane-Kestrix-jet4.mdb"),
                            QDir(dir->path()).filePath("Tolvane-Kestrix.mdb")));
        data = ReferenceData::load(dir->path());
        QCOMPARE(data->errors(), QStringList());
        page = std::make_unique<QWidget>();
        auto* layout = new QVBoxLayout(page.get());
        list = addList(layout, "ComboBoxWrench", wrenchOpenings());
        for (const char* name : {"txtA", "TextAa", "txtC", "txtE", "txtWO"}) {
            fields[name] = addField(layout, name);
        }
        bindField(fields["txtA"], source(), "A");
        bindField(fields["TextAa"], source(), "A");
        bindField(fields["txtC"], source(), "C");
        bindField(fields["txtE"], source(), "E");
        bindField(fields["txtWO"], source(), "WO");
        bindSizeSelector(list, source());
        page->show();
        QVERIFY(QTest::qWaitForWindowExposed(page.get()));
    }

    void cleanup() {
        page.reset();
        data.reset();
        fields.clear();
        dir.reset();
    }

    void fieldsShowRowOneAtFirstAndAreReadOnly() {
        QCOMPARE(text("txtWO"), QString(".156"));
        QCOMPARE(text("txtA"), QString("1.002"));
        QCOMPARE(text("txtE"), QString("106"));
        QVERIFY(fields["txtA"]->isReadOnly());
        fields["txtA"]->setFocus();
        QTest::keyClicks(fields["txtA"], "99");
        QCOMPARE(text("txtA"), QString("1.002"));
        QCOMPARE(fixture::currentCell(*source(), u"A"), Cell("1.002"));
    }

    void selectionInCodeRunsTheStepAtOnce() {
        list->setCurrentIndex(7); // ".500"
        QCOMPARE(source()->currentRow(), 8);
        QCOMPARE(text("txtWO"), QString(".500"));
        QCOMPARE(text("txtA"), QString("8.002")); // the stored double, not 8.002000000000001
        QCOMPARE(text("txtE"), QString("806"));
    }

    void pickingWithTheKeyboardMovesEveryFieldOfTheSource() {
        list->setCurrentIndex(0);
        list->setFocus();
        QSignalSpy moved(source(), &DataSource::currentRowChanged);
        QTest::keyClick(list, Qt::Key_Down);
        QCOMPARE(list->currentIndex(), 1);
        QCOMPARE(moved.count(), 1); // one step per pick, though the list signals twice
        QCOMPARE(text("txtWO"), QString(".188"));
        QCOMPARE(text("txtA"), QString("2.002"));
        QCOMPARE(text("TextAa"), text("txtA"));
    }

    void pickingFromThePopupAndRePickingChangesNothingElse() {
        list->setCurrentIndex(3);
        QSignalSpy moved(source(), &DataSource::currentRowChanged);
        pickFromPopup(5);
        QCOMPARE(list->currentIndex(), 5);
        QCOMPARE(moved.count(), 1);
        QCOMPARE(text("txtWO"), QString(".375"));
        const QString a = text("txtA");

        // The same item again: the step runs once more and every field keeps its text.
        pickFromPopup(5);
        QCOMPARE(moved.count(), 2);
        QCOMPARE(moved.last().at(0).toInt(), 6);
        QCOMPARE(text("txtWO"), QString(".375"));
        QCOMPARE(text("txtA"), a);
        QCOMPARE(data->errors(), QStringList());
    }

    void nullShowsAnEmptyBoxAndTheLastItemTheLastRow() {
        list->setCurrentIndex(24);
        QCOMPARE(source()->currentRow(), 25);
        QCOMPARE(text("txtWO"), QString("1.625"));
        QCOMPARE(text("txtC"), QString());
        QCOMPARE(text("txtA"), QString("25.002"));
        list->setCurrentIndex(23);
        QCOMPARE(text("txtC"), QString("24.004"));
    }

    void aRowTheTableLacksEmptiesTheFieldsAndTheListStaysUsable() {
        list->addItem("1.750"); // an item beyond the 26 rows the fixture holds
        list->addItem("2.000");
        list->setCurrentIndex(26);
        QCOMPARE(source()->currentRow(), 0);
        QCOMPARE(text("txtA"), QString());
        QCOMPARE(text("txtWO"), QString());
        QCOMPARE(data->errors().size(), 1);
        QVERIFY(data->errors().first().contains("has no row 27 (it holds 25 rows)"));
        // A field bound while there is no row stays empty too.
        auto* late = new QLineEdit(page.get());
        bindField(late, source(), "A");
        QCOMPARE(late->text(), QString());

        list->setCurrentIndex(2);
        QCOMPARE(text("txtA"), QString("3.002"));
        QCOMPARE(late->text(), QString("3.002"));
    }

    void aHugeListOverflowsWithAMessage() {
        QStringList many;
        for (int i = 0; i < 32768; ++i) {
            many << QString::number(i);
        }
        list->clear();
        list->addItems(many);
        list->setCurrentIndex(4);
        QCOMPARE(text("txtA"), QString("5.002"));
        list->setCurrentIndex(32767);
        QCOMPARE(data->errors().size(), 1);
        QVERIFY(data->errors().first().startsWith("Overflow: item 32767 "));
        QCOMPARE(source()->currentRow(), 5);
        QCOMPARE(text("txtA"), QString("5.002"));
    }

    void sourcesMoveIndependentlyOnOnePage() {
        auto* layout = static_cast<QVBoxLayout*>(page->layout());
        QComboBox* inch = addList(layout, "ComboCB_in", {"#0", "#1", "#2", "#3"});
        QComboBox* metric = addList(layout, "ComboCB_mm", {"M1.6", "M2", "M2.5"});
        QLineEdit* dia = addField(layout, "txtCB_dia");
        QLineEdit* diaMm = addField(layout, "txtCB_dia_mm");
        bindField(dia, data->source(Table::CounterboredIn), "CB_dia");
        bindField(diaMm, data->source(Table::CounterboredMm), "CB_dia_mm");
        bindSizeSelector(inch, data->source(Table::CounterboredIn));
        bindSizeSelector(metric, data->source(Table::CounterboredMm));
        inch->setCurrentIndex(0);
        metric->setCurrentIndex(0);
        inch->setFocus();
        QTest::keyClick(inch, Qt::Key_Down);
        QTest::keyClick(inch, Qt::Key_Down);
        QCOMPARE(dia->text(), QString("3.001"));
        QCOMPARE(diaMm->text(), QString("1.001"));
        QCOMPARE(text("txtA"), QString("1.002"));
    }

    void typingIntoAnEditableListMovesNothing() {
        // Made editable before it is bound, as the pages' lists are.
        auto* layout = static_cast<QVBoxLayout*>(page->layout());
        QComboBox* editable = addList(layout, "CombOpenEndWrench", wrenchOpenings());
        editable->setEditable(true);
        bindSizeSelector(editable, source());
        editable->setCurrentIndex(2);
        QSignalSpy moved(source(), &DataSource::currentRowChanged);
        for (const char* typed : {"9.999", ".500", ".250"}) {
            editable->lineEdit()->selectAll();
            QTest::keyClicks(editable, typed);
            QTest::keyClick(editable, Qt::Key_Return);
            QCOMPARE(editable->currentText(), QString::fromLatin1(typed));
            QCOMPARE(editable->count(), 25);
            QCOMPARE(editable->currentIndex(), 2);
        }
        editable->setFocus();
        QTest::keyClick(editable, Qt::Key_Tab); // editing ends: still no item chosen by its text
        QCOMPARE(editable->currentIndex(), 2);
        QCOMPARE(moved.count(), 0);
    }

    void bindingLeavesNoItemSelected() {
        auto* layout = static_cast<QVBoxLayout*>(page->layout());
        QComboBox* other = addList(layout, "ComboCB_mm", {"M1.6", "M2", "M2.5"});
        other->setCurrentIndex(1);
        QSignalSpy moved(data->source(Table::CounterboredMm), &DataSource::currentRowChanged);
        QObject* click = bindSizeSelector(other, data->source(Table::CounterboredMm));
        QCOMPARE(other->currentIndex(), -1);
        QCOMPARE(moved.count(), 0);
        QVERIFY(click && click->parent() == other);
        // Without a data source the list is prepared the same and has no Click.
        QComboBox* orphan = addList(layout, "ComboOrphan", {"a", "b"});
        orphan->setCurrentIndex(0);
        QCOMPARE(bindSizeSelector(orphan, nullptr), nullptr);
        QCOMPARE(orphan->currentIndex(), -1);
        orphan->setCurrentIndex(1);
        QCOMPARE(moved.count(), 0);
    }

    // A table the database lacks: its fields say so in the words of the load's problem, which
    // they find by the table's name; a table that was read is not concerned.
    void aMissingTablesFieldsSayWhy() {
        QTemporaryDir twin;
        QVERIFY(twin.isValid());
        fixture::writeSqliteTwin(QDir(twin.path()).filePath("Tolvane-Kestrix.mdb"),
                                 {QStringLiteral("SocketDrive750")});
        const auto partial = ReferenceData::load(twin.path());
        QCOMPARE(partial->errors().size(), 1);
        auto* missing = new QLineEdit(page.get());
        bindField(missing, partial->source(Table::Socket750), "Ks4");
        QCOMPARE(missing->toolTip(),
                 "No value: this table could not be read.\n" + partial->errors().front());
        auto* read = new QLineEdit(page.get());
        bindField(read, partial->source(Table::Socket500), "Ks3");
        QVERIFY(!read->text().isEmpty());
        QVERIFY2(!read->toolTip().startsWith("No value"), qPrintable(read->toolTip()));
    }

    // A value the database holds but the program cannot show: its field says so, in the words
    // of the load's problem; the column's other rows show their values.
    void aValueThatCannotBeShownSaysWhy() {
        QTemporaryDir twin;
        QVERIFY(twin.isValid());
        const QString file = QDir(twin.path()).filePath("Tolvane-Kestrix.mdb");
        fixture::writeSqliteTwin(file);
        sqlite3* db = nullptr;
        QCOMPARE(sqlite3_open(file.toUtf8().constData(), &db), SQLITE_OK);
        QCOMPARE(sqlite3_exec(db, R"(UPDATE "Box Wrench" SET "C" = x'00' WHERE rowid = 2)", nullptr,
                              nullptr, nullptr),
                 SQLITE_OK);
        sqlite3_close(db);
        const auto loaded = ReferenceData::load(twin.path());
        QCOMPARE(loaded->errors().size(), 1);
        auto* field = new QLineEdit(page.get());
        DataSource* box = loaded->source(Table::BoxWrench);
        bindField(field, box, "C");
        QVERIFY(!field->text().isEmpty());
        box->selectionStep(1);
        QCOMPARE(field->text(), QString());
        QCOMPARE(field->toolTip(),
                 "No value shown: the program cannot read the value the database holds here.\n" +
                     loaded->errors().front());
        box->selectionStep(2);
        QVERIFY(!field->text().isEmpty());
    }

    void gridShowsTheWholeTableReadOnly() {
        QTableView grid;
        bindGrid(&grid, data->source(Table::DecimalEquivalents));
        auto* model = grid.model();
        QCOMPARE(model->rowCount(), 12);
        QCOMPARE(model->columnCount(), 3);
        QCOMPARE(model->headerData(0, Qt::Horizontal).toString(), QString("DrillSize"));
        QCOMPARE(model->headerData(2, Qt::Horizontal).toString(), QString("TapSize"));
        QCOMPARE(model->index(0, 0).data().toString(), QString("1/16"));
        QVERIFY(!model->index(0, 2).data().isValid()); // NULL
        QCOMPARE(model->index(11, 1).data().toString(), QString(".4219"));
        QVERIFY(!(model->flags(model->index(3, 1)) & Qt::ItemIsEditable));
        QCOMPARE(grid.editTriggers(), QAbstractItemView::NoEditTriggers);
        grid.show();
        QVERIFY(QTest::qWaitForWindowExposed(&grid));
        grid.setCurrentIndex(model->index(6, 0));
        QCOMPARE(data->source(Table::DecimalEquivalents)->currentRow(), 7);
        QCOMPARE(source()->currentRow(), 1);
    }

private:
    DataSource* source() const { return data->source(Table::BoxWrench); }
    QString text(const char* field) { return fields[field]->text(); }

    QComboBox* addList(QVBoxLayout* layout, const char* name, const QStringList& items) {
        auto* combo = new QComboBox(page.get());
        combo->setObjectName(name);
        combo->addItems(items);
        combo->setCurrentIndex(-1);
        layout->addWidget(combo);
        return combo;
    }

    QLineEdit* addField(QVBoxLayout* layout, const char* name) {
        auto* field = new QLineEdit(page.get());
        field->setObjectName(name);
        layout->addWidget(field);
        return field;
    }

    void pickFromPopup(int row) {
        QTest::mouseClick(list, Qt::LeftButton);
        QAbstractItemView* view = list->view();
        QTRY_VERIFY(view->isVisible());
        // The popup ignores a release that comes within a double-click time of its opening.
        QTest::qWait(QApplication::doubleClickInterval() + 50);
        const QRect rect = view->visualRect(view->model()->index(row, 0));
        QVERIFY(rect.isValid());
        view->scrollTo(view->model()->index(row, 0));
        const QPoint at = view->visualRect(view->model()->index(row, 0)).center();
        QVERIFY(support::clickOpenListAt(view, at));
    }

    std::unique_ptr<QTemporaryDir> dir;
    std::unique_ptr<ReferenceData> data;
    std::unique_ptr<QWidget> page;
    QComboBox* list = nullptr;
    std::map<QString, QLineEdit*> fields;
};

QTEST_MAIN(BindingTest)
#include "binding_test.moc"
