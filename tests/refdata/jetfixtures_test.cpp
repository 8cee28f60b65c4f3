// The Jet fixtures made by tests/fixtures/make_fixtures.py read as Access shows them: every
// table of each against the manifest written with it. They hold what files that were used for
// years look like: deleted and added columns, deleted and moved rows, long Memo values, tables
// over many pages, text beyond ASCII in both formats and in another code page.

#include "fixturetables.h"
#include "jettables.h"
#include "refdata/reader.h"

#include <QFile>

#include <gtest/gtest.h>

using namespace tk::refdata;

namespace {

TEST(JetFixtures, EveryTableReadsAsAccessShowsIt) {
    for (const char* name :
         {"history-jet4", "history-jet3", "codepage-jet3", "Tolvane-Kestrix-jet3"}) {
        SCOPED_TRACE(name);
        QFile file(fixture::fixturePath(name) + ".json");
        ASSERT_TRUE(file.open(QIODevice::ReadOnly));
        const auto manifest = fixture::parseTables(file.readAll());
        ASSERT_TRUE(manifest);
        QStringList names;
        for (const auto& table : *manifest) {
            names << table.name;
        }
        const ReadResult read = readDatabase(fixture::fixturePath(name) + ".mdb", names);
        ASSERT_EQ(read.error, QString());
        EXPECT_EQ(read.missingTables, QStringList());
        for (const auto& table : *manifest) {
            SCOPED_TRACE(table.name.toStdString());
            ASSERT_TRUE(read.tables.contains(table.name));
            EXPECT_EQ(fixture::rowsMismatch(read.tables.at(table.name), table).toStdString(), "");
        }
    }
}

} // namespace
