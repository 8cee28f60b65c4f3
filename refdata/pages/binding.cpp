#include "refdata/pages/binding.h"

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

namespace tk::refdata::detail {

namespace {

// The grey dash an empty field shows; its text stays empty.
const QString kBlankMark = QStringLiteral("\u2013");
// The two kinds of reason a blank cell has in the database.
constexpr QLatin1StringView kNotDefined("not defined:");
constexpr QLatin1StringView kNoPublicSource("no public source:");

// "detail" as the bracketed end of a tooltip line.
QString bracketed(QString detail) {
    detail = detail.trimmed();
    while (detail.endsWith(QLatin1Char('.')))
        detail.chop(1);
    return detail.isEmpty() ? QStringLiteral(".") : QStringLiteral("\n(%1).").arg(detail);
}

// What went wrong reading `source`'s table, as the start-up report said it.
QString loadFailure(const DataSource* source, const QString& column = {}) {
    const auto* data = qobject_cast<const ReferenceData*>(source->parent());
    // The usual case, asked for every blank field at every move: nothing went wrong.
    if (data == nullptr || data->errors().isEmpty())
        return {};
    const QString table = QStringLiteral("\"%1\"").arg(QString::fromUtf8(source->spec().table));
    const QString named = QStringLiteral("column \"%1\"").arg(column);
    const QStringList errors = data->errors();
    for (const QString& error : errors) {
        if (error.contains(table) && (column.isEmpty() || error.contains(named)))
            return error;
    }
    return column.isEmpty() && !errors.isEmpty() ? errors.front() : QString();
}

// One sentence to a line, so a long report stays a readable tooltip.
QString sentencePerLine(QString text) {
    return text.replace(QStringLiteral(". "), QStringLiteral(".\n"));
}

} // namespace

QString blankNote(const DataSource* source, const QString& column, int row) {
    if (!source->available()) {
        bool anyTable = false;
        if (const auto* data = qobject_cast<const ReferenceData*>(source->parent())) {
            for (int t = 0; t < tableCount; ++t)
                anyTable = anyTable || data->source(Table(t))->available();
        }
        const QString heading = anyTable
                                    ? QStringLiteral("No value: this table could not be read.")
                                    : QStringLiteral("No value: no reference database could be "
                                                     "opened.");
        const QString why = loadFailure(source);
        return why.isEmpty() ? heading : heading + QLatin1Char('\n') + sentencePerLine(why);
    }
    if (const QString missing = loadFailure(source, column); !missing.isEmpty())
        return QStringLiteral("No value: the database lacks this column.\n") +
               sentencePerLine(missing);
    if (row < 1)
        return QStringLiteral("No value: the database has no row for this size.");
    QString reason = source->blankReason(column, row);
    if (reason.isEmpty() && source->provenance(column).startsWith(kNoPublicSource))
        reason = source->provenance(column);
    if (reason.startsWith(kNotDefined))
        return QStringLiteral("No value: the standard does not define this size") +
               bracketed(reason.mid(kNotDefined.size()));
    if (reason.startsWith(kNoPublicSource))
        return QStringLiteral("No value: no public source gives it") +
               bracketed(reason.mid(kNoPublicSource.size()));
    if (!reason.isEmpty())
        return QStringLiteral("No value") + bracketed(reason);
    return QStringLiteral("No value: the database has no value for this size.");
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
        field->setToolTip(field->text().isEmpty()
                              ? blankNote(source_, column, source_->currentRow())
                              : source_->provenance(column));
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
        const QString tip = cell.data().toString().isEmpty()
                                ? blankNote(source_, column, cell.row() + 1)
                                : source_->provenance(column);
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
    field->setPlaceholderText(detail::kBlankMark);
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
