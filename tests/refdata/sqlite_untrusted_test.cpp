// An SQLite file may come from anywhere: the connection the reader opens, read back, has
// SQLite's settings for such files, and crafted files that need more than the program's own
// tables end in a message.

#include "fixturetables.h"
#include "refdata/reader.h"
#include "refdata/reader_p.h"
#include "refdata/core/problem.h"

#include <QTemporaryDir>

#include <sqlite3.h>

#include <gtest/gtest.h>

using namespace tk::refdata;

namespace {

long long pragma(sqlite3* db, const char* sql) {
    sqlite3_stmt* stmt = nullptr;
    long long value = -1;
    if (sqlite3_prepare_v2(db, sql, -1, &stmt, nullptr) == SQLITE_OK &&
        sqlite3_step(stmt) == SQLITE_ROW) {
        value = sqlite3_column_int64(stmt, 0);
    }
    sqlite3_finalize(stmt);
    return value;
}

int dbConfig(sqlite3* db, int option) {
    int value = -1;
    sqlite3_db_config(db, option, -1, &value);
    return value;
}

TEST(SqliteUntrusted, TheConnectionHasTheSettingsForFilesFromElsewhere) {
    QTemporaryDir dir;
    const QString twin = dir.filePath("twin.mdb");
    fixture::writeSqliteTwin(twin);
    Fault error;
    sqlite3* db = detail::openSqlite(twin, error);
    ASSERT_NE(db, nullptr) << error.text;
    EXPECT_EQ(dbConfig(db, SQLITE_DBCONFIG_DEFENSIVE), 1);
    EXPECT_EQ(dbConfig(db, SQLITE_DBCONFIG_TRUSTED_SCHEMA), 0);
    EXPECT_EQ(pragma(db, "PRAGMA trusted_schema"), 0);
    EXPECT_EQ(pragma(db, "PRAGMA cell_size_check"), 1);
    EXPECT_EQ(pragma(db, "PRAGMA mmap_size"), 0);
    EXPECT_EQ(sqlite3_db_readonly(db, "main"), 1);
    const struct {
        const char* name;
        int id;
        int most;
    } limits[] = {
        {"length", SQLITE_LIMIT_LENGTH, 1 << 16},
        {"SQL length", SQLITE_LIMIT_SQL_LENGTH, 1 << 14},
        {"columns", SQLITE_LIMIT_COLUMN, 100},
        {"expression depth", SQLITE_LIMIT_EXPR_DEPTH, 10},
        {"compound select", SQLITE_LIMIT_COMPOUND_SELECT, 3},
        {"program steps", SQLITE_LIMIT_VDBE_OP, 1000},
        {"function arguments", SQLITE_LIMIT_FUNCTION_ARG, 8},
        {"attached", SQLITE_LIMIT_ATTACHED, 0},
        {"LIKE pattern", SQLITE_LIMIT_LIKE_PATTERN_LENGTH, 50},
        {"variables", SQLITE_LIMIT_VARIABLE_NUMBER, 1},
        {"trigger depth", SQLITE_LIMIT_TRIGGER_DEPTH, 1},
    };
    for (const auto& limit : limits) {
        EXPECT_LE(sqlite3_limit(db, limit.id, -1), limit.most) << limit.name;
    }
    sqlite3_close_v2(db);
    // And the program's own tables read whole under them.
    const ReadResult read = readDatabase(twin, {"Box Wrench", "SocketDrive750"});
    EXPECT_TRUE(read.error.empty()) << describe(read.error);
    EXPECT_EQ(read.tables.size(), 2u);
}

struct CraftedCase {
    const char* name;
    const char* view; // the body of a view standing in for the table "Box Wrench"
    const char* error;
};

TEST(SqliteUntrusted, CraftedViewsEndInAMessage) {
    const CraftedCase cases[] = {
        // Hands out a pointer of the reading process, and with a second argument takes one.
        {"a function no schema may call", "SELECT hex(fts3_tokenizer('simple')) AS WO",
         "table \"Box Wrench\" cannot be read (unsafe use of fts3_tokenizer())"},
        {"a value longer than any of the program's", "SELECT hex(zeroblob(40000)) AS WO",
         "table \"Box Wrench\" cannot be read (string or blob too big)"},
        {"an expression deeper than any of the program's",
         "SELECT 1+(1+(1+(1+(1+(1+(1+(1+(1+(1+(1+(1+1))))))))))) AS WO",
         "it is damaged or not an SQLite database (malformed database schema (Box Wrench) - "
         "Expression tree is too large (maximum depth 10))"},
    };
    QTemporaryDir dir;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const QString path = dir.filePath("crafted.mdb");
        fixture::writeSqliteTwin(path, {"Box Wrench"});
        sqlite3* db = nullptr;
        ASSERT_EQ(sqlite3_open(path.toUtf8().constData(), &db), SQLITE_OK);
        const std::string sql = std::string("CREATE VIEW \"Box Wrench\" AS ") + c.view;
        ASSERT_EQ(sqlite3_exec(db, sql.c_str(), nullptr, nullptr, nullptr), SQLITE_OK)
            << sqlite3_errmsg(db);
        sqlite3_close(db);

        const ReadResult read = readDatabase(path, {"Box Wrench"});
        EXPECT_EQ(describe(read.error), c.error);
        EXPECT_TRUE(read.tables.empty());
    }
}

} // namespace
