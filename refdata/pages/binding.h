#pragma once
// Ties widgets to data sources: bound fields, size selectors and the table grid.

#include "refdata/datasource.h"

#include <QObject>

class QComboBox;
class QLineEdit;
class QTableView;

namespace tk::refdata {

// Makes `field` read-only and shows `column` of the source's current row in it, through the
// source's one QDataWidgetMapper. Several fields may show one column. NULL, no current row or
// a column the table lacks: the box is empty.
// An empty field shows a grey dash (its text stays empty) and says in its tooltip why it has
// no value; a filled one says where its value comes from (see blankNote). A double click or
// Copy takes the whole value.
void bindField(QLineEdit* field, DataSource* source, const QString& column);

// The grey dash of an empty field, for a field that has no data source to bind to.
void showBlankMark(QLineEdit* field);

namespace detail {
// Why the cell of `column` in `row` (1-based) is blank, for its tooltip: the core's blankNote
// over what the source knows of the cell and the load's problems.
QString blankNote(const DataSource* source, const QString& column, int row);
// The tooltip of the cell holding `value`: the core's fieldTip, where it comes from or why it is
// blank.
QString fieldTip(const DataSource* source, const QString& column, int row, const QString& value);
} // namespace detail

// A size list: no item selected, typed text neither inserted, completed nor selected; its Click
// is the selection step on `source` and runs when the selected index changes (a pick or a
// selection made in code, at once, inside the assignment) and when the user picks the item
// already selected. Index -1 (no item) is not a click. Returns the Click, which the page names
// after its event procedure; null when `source` is null (the list then moves nothing).
QObject* bindSizeSelector(QComboBox* list, DataSource* source);

// Shows the whole record set of `source` in `grid`, read-only, columns named as in the table;
// a cell's tooltip is its column's provenance, or for an empty cell why it is empty.
void bindGrid(QTableView* grid, DataSource* source);

} // namespace tk::refdata
