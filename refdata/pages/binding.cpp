#include "refdata/pages/binding.h"

#include "refdata/core/blank.h"
#include "refdata/referencedata.h"
#include "ui/controls.h"

#include <QAbstractItemView>
#include <QAction>
#include <QClipboard>
#include <QComboBox>
#include <QDataWidgetMapper>
#include <QEvent>
#include <QGuiApplication>
#include <QHelpEvent>
#include <QItemSelectionModel>
#include <QLineEdit>
#include <QList>
#include <QPointer>
#include <QTableView>
#include <QToolTip>

#include <algorithm>
#include <span>
#include <string>

namespace tk::refdata::detail {

QString fieldTip(const DataSource* source, const QString& column, int row, const QString& value) {
    const auto* data = qobject_cast<const ReferenceData*>(source->parent());
    const std::span<const Problem> problems =
        data != nullptr ? std::span<const Problem>(data->problems()) : std::span<const Problem>();
    BlankCell cell;
    cell.tableRead = source->available();
    if (!cell.tableRead) {
        cell.anyTableRead = false;
        for (int t = 0; data != nullptr && t < tableCount; ++t)
            cell.anyTableRead = cell.anyTableRead || data->source(Table(t))->available();
    }
    const std::string columnName = column.toStdString();
    // The usual case, asked for every blank field at every move: nothing went wrong.
    if (!problems.empty())
        cell.problem = problemFor(problems, source->spec().table, columnName, cell.tableRead, row);
    cell.row = row;
    const std::string reason = source->blankReason(column, row).toStdString();
    const std::string provenance = source->provenance(column).toStdString();
    cell.reason = reason;
    cell.provenance = provenance;
    return QString::fromStdString(refdata::fieldTip(value.toStdString(), cell));
}

QString blankNote(const DataSource* source, const QString& column, int row) {
    return fieldTip(source, column, row, QString());
}

// The bound fields of one data source: one mapper follows the source's current row.
class FieldGroup final : public QObject {
    Q_OBJECT
public:
    explicit FieldGroup(DataSource* source) : QObject(source), source_(source) {
        mapper_.setModel(source->recordSet());
        mapper_.setSubmitPolicy(QDataWidgetMapper::ManualSubmit);
        connect(source, &DataSource::currentRowChanged, this, &FieldGroup::show);
        show(source->currentRow());
    }

    static FieldGroup* of(DataSource* source) {
        auto* group = source->findChild<FieldGroup*>(QString(), Qt::FindDirectChildrenOnly);
        return group != nullptr ? group : new FieldGroup(source);
    }

    void add(QLineEdit* field, const QString& column) {
        field->setReadOnly(true);
        fields_.append({field, column});
        const int section = source_->columnIndex(column);
        if (section >= 0) {
            mapper_.addMapping(field, section);
        }
        if (section >= 0 && source_->currentRow() >= 1) {
            mapper_.revert(); // addMapping alone leaves the new field blank
        } else {
            field->clear();
        }
        explain(field, column);
    }

private:
    struct Bound {
        QPointer<QLineEdit> field;
        QString column;
    };

    void show(int row) {
        if (row >= 1) {
            mapper_.setCurrentIndex(row - 1);
        }
        for (const Bound& bound : std::as_const(fields_)) {
            if (!bound.field) {
                continue;
            }
            if (row < 1) {
                bound.field->clear();
            }
            explain(bound.field, bound.column);
        }
    }

    // A value says where it comes from, a blank why there is none.
    void explain(QLineEdit* field, const QString& column) const {
        field->setToolTip(fieldTip(source_, column, source_->currentRow(), field->text()));
    }

    DataSource* source_;
    QDataWidgetMapper mapper_;
    QList<Bound> fields_;
};

// A size list's Click: the selection step on its data source. currentIndexChanged covers picks
// and selections made in code; activated adds the re-pick of the selected item. A pick raises
// both, so activated is skipped when a change came first in the same user action (a user
// action starts with a press, a key or a wheel turn on the list).
class SizeListClick final : public QObject {
    Q_OBJECT
public:
    SizeListClick(QComboBox* list, DataSource* source) : QObject(list), source_(source) {
        list->installEventFilter(this);
        connect(list, &QComboBox::currentIndexChanged, this, [this](int index) {
            if (index >= 0) {
                changed_ = true;
                source_->selectionStep(index);
            }
        });
        connect(list, &QComboBox::activated, this, [this](int index) {
            if (changed_) {
                changed_ = false;
                return;
            }
            if (index >= 0) {
                source_->selectionStep(index);
            }
        });
    }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        switch (event->type()) {
        case QEvent::MouseButtonPress:
        case QEvent::KeyPress:
        case QEvent::Wheel:
            changed_ = false;
            break;
        default:
            break;
        }
        return QObject::eventFilter(watched, event);
    }

private:
    DataSource* source_;
    bool changed_ = false;
};

// The tooltip of the grid cell under the pointer.
class GridTips final : public QObject {
public:
    GridTips(QTableView* grid, DataSource* source) : QObject(grid), grid_(grid), source_(source) {
        grid->viewport()->installEventFilter(this);
    }

protected:
    bool eventFilter(QObject*, QEvent* event) override {
        if (event->type() != QEvent::ToolTip)
            return false;
        auto* help = static_cast<QHelpEvent*>(event);
        const QModelIndex cell = grid_->indexAt(help->pos());
        if (!cell.isValid())
            return false;
        const QString column =
            source_->recordSet()->headerData(cell.column(), Qt::Horizontal).toString();
        const QString tip = fieldTip(source_, column, cell.row() + 1, cell.data().toString());
        if (tip.isEmpty())
            QToolTip::hideText();
        else
            QToolTip::showText(help->globalPos(), tip, grid_->viewport(), grid_->visualRect(cell));
        return true;
    }

private:
    QTableView* grid_;
    DataSource* source_;
};

} // namespace tk::refdata::detail

namespace tk::refdata {
using detail::FieldGroup;
using detail::GridTips;
using detail::SizeListClick;

void bindField(QLineEdit* field, DataSource* source, const QString& column) {
    showBlankMark(field);
    ui::makeValueField(field);
    // The tooltip: where the value comes from, as far as the database says, or why it is blank.
    FieldGroup::of(source)->add(field, column);
}

void showBlankMark(QLineEdit* field) {
    field->setPlaceholderText(QString::fromUtf8(kBlankMark.data(), qsizetype(kBlankMark.size())));
    QPalette palette = field->palette();
    palette.setColor(QPalette::PlaceholderText, QColor(128, 128, 128));
    field->setPalette(palette);
}

QObject* bindSizeSelector(QComboBox* list, DataSource* source) {
    list->setCurrentIndex(-1);
    // Typing into an editable list moves nothing and adds no item.
    list->setInsertPolicy(QComboBox::NoInsert);
    // The drop-down and the text field are read out under the list's own name.
    list->view()->setAccessibleName(list->accessibleName());
    if (QLineEdit* text = list->lineEdit()) {
        text->setAccessibleName(list->accessibleName());
        list->setCompleter(nullptr);
        // The list would select an item whose text was typed once editing ends.
        QObject::disconnect(text, &QLineEdit::editingFinished, list, nullptr);
    }
    if (source == nullptr)
        return nullptr;
    return new SizeListClick(list, source);
}

void bindGrid(QTableView* grid, DataSource* source) {
    grid->setModel(source->recordSet());
    grid->setEditTriggers(QAbstractItemView::NoEditTriggers);
    // The grid's current row is the record set's current row.
    QObject::connect(grid->selectionModel(), &QItemSelectionModel::currentRowChanged, source,
                     [source](const QModelIndex& current) {
                         if (current.isValid()) {
                             source->setAbsolutePosition(current.row() + 1);
                         }
                     });
    // A cell's tooltip, as a field's: where its value comes from, or why it has none.
    new GridTips(grid, source);
    // Copy: the selected cells, a row per line and a tab between cells, as spreadsheets take
    // them; the current cell when nothing is selected.
    auto* copy = new QAction(grid);
    copy->setShortcut(QKeySequence::Copy);
    copy->setShortcutContext(Qt::WidgetWithChildrenShortcut);
    grid->addAction(copy);
    QObject::connect(copy, &QAction::triggered, grid, [grid] {
        QModelIndexList cells = grid->selectionModel()->selectedIndexes();
        if (cells.isEmpty() && grid->currentIndex().isValid())
            cells << grid->currentIndex();
        std::sort(cells.begin(), cells.end());
        QString text;
        int row = cells.isEmpty() ? 0 : cells.front().row();
        bool first = true;
        for (const QModelIndex& cell : std::as_const(cells)) {
            if (!first)
                text += cell.row() != row ? QLatin1Char('\n') : QLatin1Char('\t');
            row = cell.row();
            first = false;
            text += cell.data().toString();
        }
        if (!cells.isEmpty())
            QGuiApplication::clipboard()->setText(text);
    });
}

} // namespace tk::refdata

#include "binding.moc"
