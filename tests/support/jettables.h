#pragma once
// Tables of a Jet fixture as JSON: a fixture's manifest (what Access shows of it, written with
// the fixture) or another reader's dump of it. The same shape for both:
// {"tables": [{"name", "columns": [{"name", "type"}], "rows": [[cell, ...]], "mdbReader"?,
//  "orphanRows"?, "mdbReaderDiffers"?, "damaged"?, "error"?}]}.

#include "refdata/recordset.h"

#include <QJsonArray>
#include <QJsonValue>
#include <QString>
#include <QStringList>

#include <optional>
#include <vector>

namespace fixture {

struct JsonTable {
    QString name;
    QStringList columns;
    QStringList types; // lower case: text, memo, long, integer, byte, double, single, ...
    std::vector<QJsonArray> rows;
    // How mdb-reader lists it: "exact", "storage order" (a moved row where its data lies, with
    // the data of `orphanRows` moved-then-deleted rows as rows of their own), or "refuses" (it
    // cannot read the table).
    QString mdbReader = QStringLiteral("exact");
    int orphanRows = 0;
    // Rows (from 1) that mdb-reader reads otherwise than Access shows them.
    std::vector<int> mdbReaderDiffers;
    // A table that cannot be read whole: what the reader says of it; or the other reader's error.
    QString damaged;
    QString error;
    // The cells that hold a value the program cannot show: column, and its rows (from 1).
    std::vector<std::pair<QString, std::vector<long long>>> unread;
};

// nullopt when the text is not such JSON.
std::optional<std::vector<JsonTable>> parseTables(const QByteArray& json);

// Empty when the program's cell shows `value` of a column of `type`: text and dates (ISO 8601)
// exactly, integers as their digits, Double and Single by value, Decimal exactly in the plain
// form, a Replication ID as Access shows it ("{3DE92DF4-...}"), Boolean as True/False, NULL as
// NULL. A column the look-up pages cannot show as text (OLE, binary, a type no reader knows)
// must show nothing. Else what differs.
QString cellMismatch(const tk::refdata::Cell& shown, const QJsonValue& value, const QString& type);

// The first difference between the program's rows and a table's rows, in order; empty if none.
QString rowsMismatch(const tk::refdata::RecordSet& shown, const JsonTable& table);

// The same for a table listed in storage order: every row the program shows is there once, and
// `extra` rows more.
QString rowsMismatchAnyOrder(const tk::refdata::RecordSet& shown, const JsonTable& table,
                             int extra);

} // namespace fixture
