// The two readers against the Jet fixtures (Jet 4 and Jet 3) and an SQLite twin of them.

#include "fixturetables.h"
#include "refdata/core/problem.h"
#include "refdata/reader.h"

#include <QCryptographicHash>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QRandomGenerator>
#include <QTemporaryDir>

#include <gtest/gtest.h>

using namespace tk::refdata;

namespace {

QStringList allTableNames() {
    QStringList names;
    for (const auto& t : fixture::tables()) {
        names << QString::fromLatin1(t.name);
    }
    return names;
}

QByteArray fileBytes(const QString& path) {
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

void writeFile(const QString& path, const QByteArray& bytes) {
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
    f.write(bytes);
}

class Readers : public testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(dir.isValid());
        twin = dir.filePath("twin.mdb");
        fixture::writeSqliteTwin(twin);
    }
    QTemporaryDir dir;
    QString twin;
};

// The Jet 3 fixture holds the same values, written with some history (a deleted column, deleted
// and moved rows).
const char* const jetFixtures[] = {"Tolvane-Kestrix-jet4.mdb", "Tolvane-Kestrix-jet3.mdb"};

TEST_F(Readers, JetFixturesAndSqliteTwinGiveTheSameRecordSets) {
    const ReadResult sqlite = readDatabase(twin, allTableNames());
    ASSERT_TRUE(sqlite.error.empty()) << describe(sqlite.error);
    EXPECT_TRUE(sqlite.missingTables.isEmpty());
    for (const char* file : jetFixtures) {
        SCOPED_TRACE(file);
        const ReadResult jet = readDatabase(fixture::fixturePath(file), allTableNames());
        ASSERT_TRUE(jet.error.empty()) << describe(jet.error);
        EXPECT_TRUE(jet.missingTables.isEmpty());
        for (const auto& t : fixture::tables()) {
            SCOPED_TRACE(t.name);
            const QString name = QString::fromLatin1(t.name);
            ASSERT_TRUE(jet.tables.contains(name));
            ASSERT_TRUE(sqlite.tables.contains(name));
            // Every column (ID and Notes too), every row in stored order, NULLs as NULLs.
            EXPECT_EQ(jet.tables.at(name), fixture::expected(t));
            EXPECT_EQ(sqlite.tables.at(name), jet.tables.at(name));
        }
    }
}

struct CellCase {
    const char* table;
    int row;
    const char* column;
    std::optional<const char*> text; // nullopt: NULL
};

TEST_F(Readers, CellsShowAsTheirTextWithNullKeptApart) {
    const CellCase cases[] = {
        {"screw_data_mm", 8, "PanWmm", "8.002"}, // stored 8.002, never 8.002000000000001
        {"screw_data_mm", 8, "PanHmm", "8.001"}, // 8.000999999999999 in libmdb's text
        {"screw_data_mm", 9, "SicketHmm", "9.005"},
        {"screw_data_mm", 1, "FlangeHexHmm", "1.003"},
        {"screw_data_mm", 1, "OvalWmm", "1.01"},
        {"screw_data_mm", 17, "PanHmm", std::nullopt},
        {"screw_data_in", 1, "ID", "1"},
        {"screw_data_in", 1, "FlatW", "1.020"}, // text as stored, zeros kept
        {"screw_data_in", 18, "TrussW", std::nullopt},
        {"Box Wrench", 1, "WO", ".156"},
        {"Box Wrench", 1, "E", "106"},
        {"Box Wrench", 1, "Notes", "n1"},
        {"Box Wrench", 25, "C", std::nullopt},
        {"Box Wrench", 25, "WO", "1.625"},
        {"Open End Wrench", 26, "Aoew", "26.001"},
        {"Open End Wrench", 26, "Joew", "2609"},
        {"SocketDrive750", 5, "Ns4", std::nullopt},
        {"SocketDrive750", 5, "Ps4", "505"},
        {"Decimal Equivlents", 1, "TapSize", std::nullopt},
        {"Decimal Equivlents", 12, "DecimalEquiv", ".4219"},
    };
    for (const QString& path : {fixture::fixturePath("Tolvane-Kestrix-jet4.mdb"),
                                fixture::fixturePath("Tolvane-Kestrix-jet3.mdb"), twin}) {
        const ReadResult read = readDatabase(path, allTableNames());
        for (const auto& c : cases) {
            SCOPED_TRACE(QStringLiteral("%1 %2 row %3 %4")
                             .arg(path, c.table)
                             .arg(c.row)
                             .arg(c.column)
                             .toStdString());
            const RecordSet& rs = read.tables.at(QString::fromLatin1(c.table));
            const int col = rs.columnIndex(QString::fromLatin1(c.column));
            ASSERT_GE(col, 0);
            ASSERT_LE(c.row, rs.rowCount());
            const Cell cell = rs.value(c.row - 1, col);
            if (c.text) {
                ASSERT_TRUE(cell.has_value());
                EXPECT_EQ(*cell, QString::fromLatin1(*c.text));
            } else {
                EXPECT_FALSE(cell.has_value());
            }
        }
    }
}

TEST_F(Readers, MissingTableIsListed) {
    const ReadResult jet =
        readDatabase(fixture::fixturePath("missing-table-jet4.mdb"), allTableNames());
    EXPECT_TRUE(jet.error.empty()) << describe(jet.error);
    EXPECT_EQ(jet.missingTables, QStringList{"SocketDrive750"});
    EXPECT_EQ(jet.tables.size(), 10u);

    const QString sparse = dir.filePath("sparse.mdb");
    fixture::writeSqliteTwin(sparse, {"SocketDrive750"});
    const ReadResult sqlite = readDatabase(sparse, allTableNames());
    EXPECT_TRUE(sqlite.error.empty()) << describe(sqlite.error);
    EXPECT_EQ(sqlite.missingTables, QStringList{"SocketDrive750"});
}

TEST_F(Readers, NamesAreQuotedAsIdentifiers) {
    // A name that would end a quoted identifier early is still just a name.
    const ReadResult read = readDatabase(twin, {"Box Wrench\" WHERE 0 --", "x\"\"y"});
    EXPECT_TRUE(read.error.empty()) << describe(read.error);
    EXPECT_EQ(read.missingTables, (QStringList{"Box Wrench\" WHERE 0 --", "x\"\"y"}));
}

struct FormatCase {
    const char* name;
    QByteArray bytes;
    FileFormat format;
    QString errorStart;
};

TEST_F(Readers, FormatIsRecognisedFromTheFirstBytes) {
    const QByteArray jet4 = fileBytes(fixture::fixturePath("Tolvane-Kestrix-jet4.mdb"));
    const QByteArray jet3 = fileBytes(fixture::fixturePath("Tolvane-Kestrix-jet3.mdb"));
    // The header's settings are hidden with RC4, a stream cipher: flipping a bit of the hidden
    // text flips the same bit of the setting, here the database key (0x3E): the pages then
    // decode to nothing sound.
    QByteArray wrongKey = jet3;
    wrongKey[0x3E] = char(wrongKey[0x3E] ^ 0x01);
    QByteArray ace2007 = jet4.left(4096);
    ace2007[0x14] = 2;
    QByteArray ace = jet4.left(4096);
    ace.replace(4, 16, QByteArray("Standard ACE DB\0", 16));
    const QString putDatabase = QStringLiteral(
        "put the reference database (an SQLite 3 file, or an Access 97-2003 .mdb file) in its "
        "place");
    const QString accdb = QStringLiteral(
        "it is an Access 2007 or later database (.accdb format), which the program cannot read; "
        "open it in Access and save it as an Access 2002-2003 database (.mdb)");
    const FormatCase cases[] = {
        {"text", "hello, world\n", FileFormat::Text,
         "it is a text file, not a database; " + putDatabase},
        {"comma-separated export", "Size;A;B\r\n.156;1.002;1.003\r\n", FileFormat::Text,
         "it is a text file, not a database; " + putDatabase},
        {"UTF-16 text", QByteArray("\xFF\xFEh\0i\0", 6), FileFormat::Text,
         "it is a text file, not a database; " + putDatabase},
        {"empty", "", FileFormat::Empty, "the file is empty (0 bytes); " + putDatabase},
        {"some other binary", QByteArray("\x89PNG\r\n\x1a\n\0\0\0\rIHDR", 16), FileFormat::Unknown,
         "it is not a database (neither SQLite 3 nor Access 97-2003); " + putDatabase},
        {"ace version byte", ace2007, FileFormat::Ace, accdb},
        {"ace engine name", ace, FileFormat::Ace, accdb},
        {"sqlite header, then garbage",
         QByteArray("SQLite format 3\0", 16) + QByteArray(200, '\x5a'), FileFormat::SQLite3,
         "it is damaged or not an SQLite database"},
        {"jet 4, first page only", jet4.left(4096), FileFormat::Jet4, ""},
        {"jet 3, first page only", jet3.left(2048), FileFormat::Jet3, ""},
        {"jet 3, encoded with another key", wrongKey, FileFormat::Jet3,
         "it is damaged or incomplete: its table catalogue cannot be read"},
        {"jet 4, cut inside its catalogue", jet4.left(10000), FileFormat::Jet4,
         "it is damaged or incomplete: 10000 bytes, too short for even its table catalogue"},
        {"jet 3, cut after its catalogue's definition", jet3.left(3 * 2048), FileFormat::Jet3,
         "it is damaged or incomplete: its table catalogue cannot be read (its data page 3 lies "
         "past the end of the file)"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const QString path = dir.filePath(QStringLiteral("f.mdb"));
        writeFile(path, c.bytes);
        EXPECT_EQ(detectFormat(path), c.format);
        const ReadResult read = readDatabase(path, allTableNames(), {{}, 3000, 1 << 20});
        EXPECT_FALSE(read.error.empty());
        EXPECT_TRUE(QString::fromStdString(describe(read.error)).startsWith(c.errorStart))
            << describe(read.error);
        EXPECT_TRUE(read.tables.empty());
    }
    EXPECT_EQ(detectFormat(dir.filePath("none.mdb")), FileFormat::Missing);
    EXPECT_EQ(detectFormat(twin), FileFormat::SQLite3);
    EXPECT_EQ(detectFormat(fixture::fixturePath("Tolvane-Kestrix-jet4.mdb")), FileFormat::Jet4);
    EXPECT_EQ(detectFormat(fixture::fixturePath("Tolvane-Kestrix-jet3.mdb")), FileFormat::Jet3);
}

TEST_F(Readers, DamagedJetFilesEndInAMessageOrARecordSetWithinTheLimit) {
    const QByteArray originals[] = {fileBytes(fixture::fixturePath("Tolvane-Kestrix-jet4.mdb")),
                                    fileBytes(fixture::fixturePath("history-jet3.mdb"))};
    QRandomGenerator random(20261212);
    const int limitMs = 2000;
    int refused = 0;
    for (int copy = 0; copy < 80; ++copy) {
        QByteArray damaged = originals[copy % 4 < 2 ? 0 : 1];
        ASSERT_FALSE(damaged.isEmpty());
        // Leave the header's magic alone so that the Jet reader gets the file; every other copy
        // is hit hard.
        for (int k = 0, hits = copy % 2 == 0 ? 24 : 400; k < hits; ++k) {
            const auto at = 0x20 + random.bounded(damaged.size() - 0x20);
            damaged[at] = char(random.bounded(256));
        }
        const QString path = dir.filePath(QStringLiteral("damaged%1.mdb").arg(copy));
        writeFile(path, damaged);
        QElapsedTimer clock;
        clock.start();
        const ReadResult read = readDatabase(path, allTableNames(), {{}, limitMs, 8 << 20});
        EXPECT_LT(clock.elapsed(), limitMs + 2000) << "copy " << copy;
        if (!read.error.empty()) {
            ++refused;
            EXPECT_TRUE(read.tables.empty());
        }
    }
    EXPECT_GT(refused, 0);
}

TEST_F(Readers, ReadingChangesNothingAndLeavesNoFileBeside) {
    for (const QString& source : {fixture::fixturePath("Tolvane-Kestrix-jet4.mdb"),
                                  fixture::fixturePath("Tolvane-Kestrix-jet3.mdb"), twin}) {
        SCOPED_TRACE(source.toStdString());
        QTemporaryDir here;
        const QString path = here.filePath("Tolvane-Kestrix.mdb");
        ASSERT_TRUE(QFile::copy(source, path));
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::ReadWrite));
        const QDateTime past = QDateTime::fromSecsSinceEpoch(1'000'000'000);
        ASSERT_TRUE(file.setFileTime(past, QFileDevice::FileModificationTime));
        file.close();
        QFile::setPermissions(path, QFileDevice::ReadOwner | QFileDevice::ReadGroup);
        const QByteArray before = fileBytes(path);

        const ReadResult read = readDatabase(path, allTableNames());
        EXPECT_TRUE(read.error.empty()) << describe(read.error);
        EXPECT_EQ(read.tables.size(), 11u);

        EXPECT_EQ(fileBytes(path), before);
        EXPECT_EQ(QFileInfo(path).lastModified(), past);
        EXPECT_EQ(QDir(here.path()).entryList(QDir::Files | QDir::Hidden | QDir::System),
                  QStringList{"Tolvane-Kestrix.mdb"});
        QFile::setPermissions(path, QFileDevice::ReadOwner | QFileDevice::WriteOwner);
    }
}

TEST_F(Readers, PathsWithUriCharactersAreOpened) {
    QDir(dir.path()).mkpath("a?b#c%d e");
    const QString path = dir.filePath("a?b#c%d e/Tolvane-Kestrix.mdb");
    ASSERT_TRUE(QFile::copy(twin, path));
    const ReadResult read = readDatabase(path, {"Box Wrench"});
    EXPECT_TRUE(read.error.empty()) << describe(read.error);
    EXPECT_EQ(read.tables.size(), 1u);
}

} // namespace
