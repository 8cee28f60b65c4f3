// The Jet fixtures made by tests/fixtures/make_fixtures.py read as Access shows them: every
// table of each against the manifest written with it. They hold what files that were used for
// years look like: deleted and added columns, deleted and moved rows, long Memo values, tables
// over many pages, text beyond ASCII in both formats and in another code page, dates far from
// today; files made with "Encode Database"; and tables whose page references lead past the end
// of the file or to a page of the wrong kind, which must be named, never shown.

#include "fixturetables.h"
#include "jettables.h"
#include "refdata/core/problem.h"
#include "refdata/reader.h"

#include <QDir>
#include <QFile>

#include <gtest/gtest.h>

using namespace tk::refdata;

namespace {

const QString passwordMessage = QStringLiteral(
    "it is protected by a database password, and the program asks for none; remove the password "
    "in Access (open the file with \"Open Exclusive\", then Tools, Security, Unset Database "
    "Password) and try again");

TEST(JetFixtures, EveryTableReadsAsAccessShowsItOrIsNamedAsDamaged) {
    const QDir fixtures(QStringLiteral(KESTRIX_FIXTURES_DIR));
    const QStringList manifests = fixtures.entryList({QStringLiteral("*.json")}, QDir::Files);
    ASSERT_GE(manifests.size(), 9);
    for (const QString& name : manifests) {
        SCOPED_TRACE(name.toStdString());
        QFile file(fixtures.filePath(name));
        ASSERT_TRUE(file.open(QIODevice::ReadOnly));
        const auto manifest = fixture::parseTables(file.readAll());
        ASSERT_TRUE(manifest);
        QStringList names;
        for (const auto& table : *manifest) {
            names << table.name;
        }
        const ReadResult read =
            readDatabase(fixtures.filePath(QString(name).replace(".json", ".mdb")), names);
        if (name.startsWith("password-")) {
            EXPECT_EQ(read.error.kind, FaultKind::JetPassword);
            EXPECT_EQ(describe(read.error), passwordMessage.toStdString());
            EXPECT_TRUE(read.tables.empty());
            continue;
        }
        ASSERT_TRUE(read.error.empty()) << describe(read.error);
        EXPECT_EQ(read.missingTables, QStringList());
        EXPECT_TRUE(read.damage.empty()) << describe(read.damage);
        std::vector<std::pair<QString, QString>> damaged;
        // Every value the program cannot show is named: its table, column and rows.
        std::vector<std::pair<QString, std::vector<long long>>> unread;
        std::vector<std::pair<QString, std::vector<long long>>> expectedUnread;
        for (const UnreadCells& cells : read.unreadCells) {
            unread.emplace_back(cells.table + '.' + cells.column, cells.rows);
        }
        for (const auto& table : *manifest) {
            for (const auto& [column, rows] : table.unread) {
                expectedUnread.emplace_back(table.name + '.' + column, rows);
            }
        }
        EXPECT_EQ(unread, expectedUnread);
        for (const auto& table : *manifest) {
            SCOPED_TRACE(table.name.toStdString());
            if (!table.damaged.isEmpty()) {
                damaged.emplace_back(table.name, table.damaged);
                EXPECT_FALSE(read.tables.contains(table.name));
                continue;
            }
            ASSERT_TRUE(read.tables.contains(table.name));
            EXPECT_EQ(fixture::rowsMismatch(read.tables.at(table.name), table).toStdString(), "");
        }
        // The reader names a damaged table with a record, worded as the manifest says.
        std::vector<std::pair<QString, QString>> named;
        for (const TableFailure& failure : read.failedTables) {
            EXPECT_FALSE(failure.detail.empty());
            named.emplace_back(failure.table, QString::fromStdString(describe(failure.detail)));
        }
        EXPECT_EQ(named, damaged);
    }
}

// The record behind each damaged table's words: what it is about, and where.
TEST(JetFixtures, DamagedTablesAreNamedWithRecords) {
    const ReadResult read = readDatabase(fixture::fixturePath("damaged-jet4.mdb"),
                                         {"memo_past_end", "row_past_end", "map_wrong_kind"});
    ASSERT_TRUE(read.error.empty()) << describe(read.error);
    ASSERT_EQ(read.failedTables.size(), 3u);
    const Fault& memo = read.failedTables[0].detail;
    EXPECT_EQ(memo.kind, FaultKind::PagePastEnd);
    EXPECT_EQ(memo.subject, FaultSubject::Memo);
    EXPECT_EQ(memo.row, 2);
    EXPECT_EQ(memo.column, "Body");
    const Fault& row = read.failedTables[1].detail;
    EXPECT_EQ(row.kind, FaultKind::PagePastEnd);
    EXPECT_EQ(row.subject, FaultSubject::Row);
    EXPECT_EQ(row.row, 2);
    const Fault& map = read.failedTables[2].detail;
    EXPECT_EQ(map.kind, FaultKind::DataPageOtherKind);
    EXPECT_EQ(map.subject, FaultSubject::None);
    EXPECT_EQ(describe(map), "its data page " + std::to_string(map.page) + " holds something else");
}

} // namespace
