#include "refdata/datasource.h"

#include <QDir>
#include <QFileInfo>

#include <limits>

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

bool DataSource::setAbsolutePosition(qint32 row) {
    if (row >= 1 && row <= rowCount()) {
        currentRow_ = row;
        emit currentRowChanged(row);
        return true;
    }
    currentRow_ = 0;
    emit currentRowChanged(0);
    // An empty table holds no values yet, and one that could not be read was reported at load.
    if (available_ && rowCount() > 0) {
        const QFileInfo file(databasePath_);
        emit failed(QStringLiteral("The table \"%1\" of the reference database \"%2\" in the "
                                   "folder \"%3\" has no row %4 (it holds %5 rows); its fields "
                                   "stay empty.")
                        .arg(QString::fromUtf8(spec_.table), file.fileName(),
                             QDir::toNativeSeparators(file.absolutePath()))
                        .arg(row)
                        .arg(rowCount()));
    }
    return false;
}

void DataSource::selectionStep(int listIndex) {
    // The list index is a signed 16-bit number, and so is index + 1.
    constexpr int lowest = std::numeric_limits<qint16>::min();
    constexpr int highest = std::numeric_limits<qint16>::max();
    if (listIndex < lowest || listIndex >= highest) {
        emit failed(QStringLiteral("Overflow: item %1 of the size list of table \"%2\" has no "
                                   "row number (the row number would pass %3); nothing was "
                                   "moved.")
                        .arg(listIndex)
                        .arg(QString::fromUtf8(spec_.table))
                        .arg(highest));
        return;
    }
    const auto i = static_cast<qint16>(listIndex);
    const auto n = static_cast<qint16>(i + 1);
    setAbsolutePosition(qint32(n));
}

} // namespace tk::refdata
