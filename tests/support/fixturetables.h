#pragma once
// The contents of the Jet 4.0 test fixtures, generated from their rule: the expected record
// sets, and an SQLite file holding the same values in the same column types.

#include "refdata/recordset.h"

#include <QString>

#include <cstdint>
#include <variant>
#include <vector>

namespace fixture {

enum class Type { Text, Double, Long, AutoId, Notes };

struct Column {
    const char* name;
    Type type;
};

struct Table {
    const char* name;
    int rows;
    std::vector<Column> columns; // in stored order, ID and Notes included
};

// The eleven tables, in catalogue order of the fixture.
const std::vector<Table>& tables();
const Table& table(const char* name);

using Value = std::variant<std::monostate, QString, double, std::int64_t>;

// The stored value of row r (from 1), column c (index into Table::columns).
Value value(const Table& table, int r, int c);

// What the program must show: every column, text as stored, numbers in the plain form.
tk::refdata::RecordSet expected(const Table& table);

// Writes an SQLite database with the fixture's tables (typed TEXT / REAL / INTEGER columns),
// without the tables named in `skip`.
void writeSqliteTwin(const QString& path, const std::vector<QString>& skip = {});

QString fixturePath(const char* fileName);

} // namespace fixture
