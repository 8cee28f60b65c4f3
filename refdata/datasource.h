#pragma once
// A data source: one table's record set, held in memory, and its current row.

#include "refdata/core/catalogue.h"
#include "refdata/core/problem.h"
#include "refdata/core/selection.h"
#include "refdata/recordset.h"

#include <QAbstractTableModel>
#include <QHash>
#include <QObject>

namespace tk::refdata {

// The record set as a read-only table model: DisplayRole and EditRole give the cell text,
// an invalid QVariant for NULL; the horizontal header gives the column names.
class RecordSetModel final : public QAbstractTableModel {
    Q_OBJECT
public:
    explicit RecordSetModel(RecordSet records, QObject* parent = nullptr);
    const RecordSet& records() const { return records_; }

    int rowCount(const QModelIndex& parent = {}) const override;
    int columnCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
    QVariant headerData(int section, Qt::Orientation orientation,
                        int role = Qt::DisplayRole) const override;
    Qt::ItemFlags flags(const QModelIndex& index) const override;

private:
    RecordSet records_;
};

class DataSource final : public QObject {
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(DataSource)
public:
    // `records` holds the catalogue's columns in catalogue order (every column for a table
    // without named columns). `available` is false when the table could not be read: the
    // record set is then empty and moves are silent (the failure was reported at load).
    // `databasePath` is named in messages.
    DataSource(const TableSpec& spec, RecordSet records, bool available, QString databasePath,
               QObject* parent = nullptr);

    const TableSpec& spec() const { return spec_; }
    bool available() const { return available_; }
    // The "rs" + command property: the record set.
    RecordSetModel* recordSet() const { return model_; }
    int rowCount() const;
    int columnIndex(QStringView column) const;

    // 1-based row the bound fields show; 0 when none (empty table, failed move).
    int currentRow() const { return currentRow_; }

    // Where the values of `column` come from, as the database itself says; empty when it says
    // nothing (a legacy file has no such record).
    QString provenance(const QString& column) const { return provenance_.value(column); }
    void setProvenance(QHash<QString, QString> byColumn) { provenance_ = std::move(byColumn); }

    // Why the cell of `column` in `row` (1-based) holds no value, as the database itself says;
    // empty when it says nothing (a legacy file has no such record).
    QString blankReason(const QString& column, int row) const {
        return blankReasons_.value(column).value(row);
    }
    void setBlankReasons(QHash<QString, QHash<int, QString>> byColumn) {
        blankReasons_ = std::move(byColumn);
    }

    // Moves to row n (1-based). A row the table lacks: reports failed() with the file, table and
    // row, and the fields go empty. A table with no rows yet, or one that could not be read,
    // moves to "no row" silently. Returns whether row n is now current.
    bool setAbsolutePosition(qint32 row);

    // A size list's Click: the core's selection step (i = 32767 reports an Overflow problem and
    // moves nothing).
    void selectionStep(int listIndex);

signals:
    // After every move, also to the same row; 0: no row.
    void currentRowChanged(int row);
    void failed(const tk::refdata::Problem& problem);

private:
    // Where a move the core decided leaves the source; reports its problem.
    bool apply(const Move& move, qint64 row);
    Problem problem(ProblemKind kind, qint64 row) const;

    const TableSpec& spec_;
    RecordSetModel* model_;
    bool available_;
    QString databasePath_;
    QHash<QString, QString> provenance_;
    QHash<QString, QHash<int, QString>> blankReasons_;
    int currentRow_ = 0;
};

} // namespace tk::refdata
