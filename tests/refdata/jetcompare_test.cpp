// Every table of every Jet fixture as the program reads it, against mdb-reader (a JavaScript
// reader that shares no code with libmdb, run by node): row counts and every cell, in plain and
// encoded files. mdb-reader lists a moved row where its data lies, and the data of a
// moved-then-deleted row as a row of its own, and reads a date before 1899-12-30 with a time
// as plain days; a fixture's manifest says where to expect that. Tables the manifest calls
// damaged or says mdb-reader cannot read, and files with a database password (which the program
// refuses), are left out.

#include "fixturetables.h"
#include "jettables.h"
#include "refdata/core/problem.h"
#include "refdata/reader.h"

#include <QDir>
#include <QFile>
#include <QProcess>

#include <gtest/gtest.h>

using namespace tk::refdata;

namespace {

QByteArray mdbReaderDump(const QString& path) {
    QProcess node;
    node.setProgram(QStringLiteral(KESTRIX_NODE));
    node.setArguments({QStringLiteral(KESTRIX_JET_COMPARE_DIR "/dump.mjs"), path});
    node.start();
    if (!node.waitForFinished(60000) || node.exitCode() != 0) {
        ADD_FAILURE() << "mdb-reader failed on " << path.toStdString() << ": "
                      << node.readAllStandardError().toStdString();
        return {};
    }
    return node.readAllStandardOutput();
}

TEST(JetCompare, EveryFixtureReadsAsMdbReaderReadsIt) {
    const QDir fixtures(QStringLiteral(KESTRIX_FIXTURES_DIR));
    const QStringList files = fixtures.entryList({QStringLiteral("*.mdb")}, QDir::Files);
    ASSERT_GE(files.size(), 6);
    for (const QString& file : files) {
        SCOPED_TRACE(file.toStdString());
        if (file.startsWith("password-")) {
            continue;
        }
        auto other = fixture::parseTables(mdbReaderDump(fixtures.filePath(file)));
        ASSERT_TRUE(other);
        std::vector<fixture::JsonTable> notes;
        if (QFile manifest(fixtures.filePath(QString(file).replace(".mdb", ".json")));
            manifest.open(QIODevice::ReadOnly)) {
            notes = fixture::parseTables(manifest.readAll()).value_or(notes);
        }
        const auto noteOf = [&](const QString& table) {
            return std::find_if(notes.begin(), notes.end(),
                                [&](const auto& n) { return n.name == table; });
        };
        // What mdb-reader reads otherwise than Access shows, as Access shows it; damaged
        // tables, and those it cannot read, out.
        std::erase_if(*other, [&](const fixture::JsonTable& table) {
            const auto note = noteOf(table.name);
            return note != notes.end() &&
                   (!note->damaged.isEmpty() || note->mdbReader == "refuses");
        });
        for (auto& table : *other) {
            if (const auto note = noteOf(table.name); note != notes.end()) {
                for (const int row : note->mdbReaderDiffers) {
                    table.rows.at(std::size_t(row - 1)) = note->rows.at(std::size_t(row - 1));
                }
            }
        }
        QStringList names;
        for (const auto& table : *other) {
            ASSERT_EQ(table.error, QString()) << table.name.toStdString();
            names << table.name;
        }
        const ReadResult read = readDatabase(fixtures.filePath(file), names);
        ASSERT_TRUE(read.error.empty()) << describe(read.error);
        EXPECT_EQ(read.missingTables, QStringList());
        for (const auto& table : *other) {
            SCOPED_TRACE(table.name.toStdString());
            ASSERT_TRUE(read.tables.contains(table.name));
            const auto note = noteOf(table.name);
            const RecordSet& shown = read.tables.at(table.name);
            if (note != notes.end() && note->mdbReader == "storage order") {
                EXPECT_EQ(
                    fixture::rowsMismatchAnyOrder(shown, table, note->orphanRows).toStdString(),
                    "");
            } else {
                EXPECT_EQ(fixture::rowsMismatch(shown, table).toStdString(), "");
            }
        }
    }
}

} // namespace
