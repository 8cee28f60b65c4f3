#pragma once
// What the bound fields of a data source show: a cell of its current row.

#include "refdata/datasource.h"

#include <QStringView>

namespace fixture {

// nullopt when there is no current row or the column is unknown.
inline tk::refdata::Cell currentCell(const tk::refdata::DataSource& source, QStringView column) {
    const int c = source.columnIndex(column);
    if (source.currentRow() < 1 || c < 0)
        return std::nullopt;
    return source.recordSet()->records().value(source.currentRow() - 1, c);
}

} // namespace fixture
