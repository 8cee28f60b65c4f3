#include "refdata/datasource.h"

#include "actions/actions.h"

#include <QDir>
#include <QFileInfo>

namespace tk::refdata {

RecordSetModel::RecordSetModel(RecordSet records, QObject* parent)
    : QAbstractTableModel(parent), records_(std::move(records)) {}

int RecordSetModel::rowCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : records_.rowCount();
}

int RecordSetModel::columnCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : records_.columnCount();
}

QVariant RecordSetModel::data(const QModelIndex& index, int role) const {
    if (!checkIndex(index, CheckIndexOption::IndexIsValid | CheckIndexOption::ParentIsInvalid) ||
        (role != Qt::DisplayRole && role != Qt::EditRole)) {
        return {};
    }
    // The QString is made here, only for the cells a view asks for.
    const Cell text = records_.value(index.row(), index.column());
    return text ? QVariant(*text) : QVariant();
}

QVariant RecordSetModel::headerData(int section, Qt::Orientation orientation, int role) const {
    if (role != Qt::DisplayRole) {
        return {};
    }
    if (orientation == Qt::Horizontal) {
        return section >= 0 && section < records_.columns.size()
                   ? QVariant(records_.columns[section])
                   : QVariant();
    }
    return section + 1;
}

Qt::ItemFlags RecordSetModel::flags(const QModelIndex& index) const {
    return index.isValid() ? Qt::ItemIsEnabled | Qt::ItemIsSelectable : Qt::NoItemFlags;
}

DataSource::DataSource(const TableSpec& spec, RecordSet records, bool available,
                       QString databasePath, QObject* parent)
    : QObject(parent), spec_(spec), model_(new RecordSetModel(std::move(records), this)),
      available_(available), databasePath_(std::move(databasePath)) {
    setObjectName(QString::fromLatin1(spec.dataSource));
    currentRow_ = rowCount() > 0 ? 1 : 0;
}

int DataSource::rowCount() const {
    return model_->rowCount();
}

int DataSource::columnIndex(QStringView column) const {
    return model_->records().columnIndex(column);
}

Problem DataSource::problem(ProblemKind kind, qint64 row) const {
    const QFileInfo file(databasePath_);
    Problem p;
    p.kind = kind;
    p.file = file.fileName().toStdString();
    p.folder = QDir::toNativeSeparators(file.absolutePath()).toStdString();
    p.table = spec_.table;
    p.row = row;
    p.rows = rowCount();
    return p;
}

bool DataSource::apply(const Move& move, qint64 row) {
    const bool moved = !move.problem || *move.problem != ProblemKind::Overflow;
    if (moved) {
        currentRow_ = move.row;
        emit currentRowChanged(move.row);
    }
    if (move.problem)
        emit failed(problem(*move.problem, row));
    return moved && move.row >= 1;
}

bool DataSource::setAbsolutePosition(qint32 row) {
    return apply(moveTo(row, rowCount(), available_), row);
}

void DataSource::selectionStep(int listIndex) {
    const actions::SizePick pick =
        actions::pickSize(spec_.table, listIndex, currentRow_, rowCount(), available_);
    if (pick.moved) {
        currentRow_ = pick.row;
        emit currentRowChanged(pick.row);
    }
    if (pick.problem)
        emit failed(problem(pick.problem->kind, pick.problem->row));
}

} // namespace tk::refdata
