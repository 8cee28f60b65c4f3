#pragma once
// The two readers behind readDatabase().

#include "refdata/reader.h"

struct sqlite3;

namespace tk::refdata::detail {

// An SQLite file that may come from anywhere, opened as SQLite's makers advise for such files:
// read-only and immutable, defensive, its schema not trusted (its views call only harmless
// functions), cell sizes checked, no memory mapping, and limits no larger than the program's
// own tables need. Null (with `error`) when it cannot be; the caller closes it
// (sqlite3_close_v2).
sqlite3* openSqlite(const QString& path, Fault& error);

ReadResult readSqlite(const QString& path, const QStringList& tables);
ReadResult readJet(const QString& path, const QStringList& tables, const ReadOptions& options);

} // namespace tk::refdata::detail
