// A reference database cut short (an interrupted copy, a full disk, a stopped download), at
// every page boundary and in the middle of every page: each table reads as in the whole file or
// is named as damaged, never shown empty or in part; a file that cannot be read at all says it
// is damaged or incomplete. The cuts are made here from whole fixtures: the program's tables in
// Jet 4 (written by Jackcess), Jet 3, an encoded Jet 4 file, tables with Memo chains over many
// pages, and the SQLite database the program ships.

#include "fixturetables.h"
#include "jettables.h"
#include "refdata/core/problem.h"
#include "refdata/referencedata.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

using namespace tk::refdata;

namespace {

QByteArray bytesOf(const QString& path) {
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

QStringList programTables() {
    QStringList tables;
    for (const auto& spec : catalogue())
        tables << QString::fromUtf8(spec.table);
    return tables;
}

QStringList manifestTables(const char* name) {
    QStringList tables;
    const auto manifest = fixture::parseTables(bytesOf(fixture::fixturePath(name) + ".json"));
    for (const auto& table : manifest.value_or(std::vector<fixture::JsonTable>{}))
        tables << table.name;
    return tables;
}

struct CutCase {
    const char* name;
    QString file; // empty: the SQLite twin, written here
    QStringList tables;
    qsizetype pageSize;
    bool load; // also through the program's load and its one message
};

// Each table of `read` as in `whole`, or named as damaged; what else was said.
std::string checkCut(const ReadResult& read, const ReadResult& whole, const QStringList& tables,
                     bool midPage) {
    if (!read.error.empty()) {
        const std::string error = describe(read.error);
        return error.find("damaged or incomplete") != std::string::npos
                   ? std::string()
                   : "the file's error does not say it is damaged: " + error;
    }
    if (!read.missingTables.isEmpty())
        return "tables called missing: " + read.missingTables.join(", ").toStdString();
    if (midPage && read.damage.empty())
        return "a file cut inside a page is not called cut short";
    for (const QString& table : tables) {
        const bool failed = std::any_of(
            read.failedTables.begin(), read.failedTables.end(),
            [&](const TableFailure& f) { return f.table == table && !f.detail.empty(); });
        const auto it = read.tables.find(table);
        if (failed == (it != read.tables.end()))
            return QStringLiteral("\"%1\" is not either read or named as damaged")
                .arg(table)
                .toStdString();
        if (!failed && !(it->second == whole.tables.at(table)))
            return QStringLiteral("\"%1\" differs from the whole file's").arg(table).toStdString();
    }
    return {};
}

// The same through the program's load: a source shows its whole table, or the one message
// names the table and says that the file is damaged or incomplete.
std::string checkLoad(const ReferenceData& data, const ReferenceData& whole) {
    const QString said = data.errors().join('\n');
    for (const auto& spec : catalogue()) {
        const DataSource* source = data.source(spec.id);
        if (source->available()) {
            if (!(source->recordSet()->records() == whole.source(spec.id)->recordSet()->records()))
                return std::string(spec.table) + " is shown otherwise than in the whole file";
            continue;
        }
        if (!said.contains(QStringLiteral("damaged or incomplete")) ||
            (!said.contains(QStringLiteral("\"%1\"").arg(QString::fromUtf8(spec.table))) &&
             !said.contains(QStringLiteral("cannot be used"))))
            return std::string(spec.table) +
                   " is left empty without being named: " + said.toStdString();
        if (said.contains(QStringLiteral("is missing from")))
            return "a table of a cut file called missing: " + said.toStdString();
    }
    return {};
}

TEST(CutFiles, EveryTableIsWholeOrNamedAsDamaged) {
    const CutCase cases[] = {
        {"program's tables, Jet 4", fixture::fixturePath("Tolvane-Kestrix-jet4.mdb"),
         programTables(), 4096, true},
        {"program's tables, Jet 3", fixture::fixturePath("Tolvane-Kestrix-jet3.mdb"),
         programTables(), 2048, false},
        {"Memo chains, Jet 4", fixture::fixturePath("history-jet4.mdb"),
         manifestTables("history-jet4"), 4096, false},
        {"encoded, Jet 4", fixture::fixturePath("encoded-jet4.mdb"), manifestTables("encoded-jet4"),
         4096, false},
        {"program's SQLite database", QString(), programTables(), 4096, true},
    };
    QTemporaryDir scratch;
    QTemporaryDir noCopy; // the program's folder: no installed copy to point at
    ASSERT_TRUE(scratch.isValid() && noCopy.isValid());
    const QString path = QDir(scratch.path()).filePath("Tolvane-Kestrix.mdb");
    LoadOptions options;
    options.programDir = noCopy.path();
    for (const CutCase& c : cases) {
        SCOPED_TRACE(c.name);
        QFile::remove(path);
        if (c.file.isEmpty()) {
            fixture::writeSqliteTwin(path);
        } else {
            ASSERT_TRUE(QFile::copy(c.file, path));
        }
        const QByteArray bytes = bytesOf(path);
        ASSERT_EQ(bytes.size() % c.pageSize, 0);
        const ReadResult whole = readDatabase(path, c.tables);
        ASSERT_TRUE(whole.error.empty()) << describe(whole.error);
        ASSERT_EQ(whole.tables.size(), std::size_t(c.tables.size()));
        const auto wholeData = ReferenceData::load(scratch.path(), options);
        int partly = 0;
        for (qsizetype at = c.pageSize / 2; at < bytes.size(); at += c.pageSize / 2) {
            SCOPED_TRACE(at);
            const bool midPage = at % c.pageSize != 0;
            QFile::remove(path);
            QFile cut(path);
            ASSERT_TRUE(cut.open(QIODevice::WriteOnly));
            cut.write(bytes.left(at));
            cut.close();
            const ReadResult read = readDatabase(path, c.tables);
            EXPECT_EQ(checkCut(read, whole, c.tables, midPage), "");
            partly += !read.tables.empty() && !read.failedTables.empty() ? 1 : 0;
            if (c.load) {
                EXPECT_EQ(checkLoad(*ReferenceData::load(scratch.path(), options), *wholeData), "");
            }
        }
        // SQLite refuses a file shorter than its header says; a Jet file gives what it holds.
        if (!c.file.isEmpty()) {
            EXPECT_GT(partly, 0);
        }
    }
}

} // namespace
