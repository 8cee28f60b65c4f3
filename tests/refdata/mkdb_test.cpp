// The database builder: CSV in, SQLite tables out, read back through the program's reader; its
// command line, its refusal of malformed tables with the place of the first fault, and its care
// never to overwrite a database or leave half a file behind.

#include "refdata/core/problem.h"
#include "refdata/reader.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>

#include <gtest/gtest.h>

using namespace tk::refdata;

namespace {

struct Outcome {
    int exitCode;
    QString out, err;
};

// Every row of a record set, for comparing with a literal.
std::vector<Row> rowsOf(const RecordSet& records) {
    std::vector<Row> rows;
    for (int r = 0; r < records.rowCount(); ++r)
        rows.push_back(records.row(r));
    return rows;
}

class Builder : public testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(dir.isValid());
        ASSERT_TRUE(QDir(dir.path()).mkdir("tables"));
    }
    // Writes tables/NAME (a table or SOURCES.md); returns its path relative to the scratch folder.
    QString write(const QString& name, const QByteArray& text) {
        const QString path = QStringLiteral("tables/") + name;
        QFile file(dir.filePath(path));
        EXPECT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(text);
        return path;
    }
    // Runs the builder in the scratch folder.
    Outcome run(const QStringList& args) {
        QProcess mkdb;
        mkdb.setWorkingDirectory(dir.path());
        mkdb.start(QStringLiteral(KESTRIX_MKDB), args);
        mkdb.waitForFinished();
        return {mkdb.exitStatus() == QProcess::NormalExit ? mkdb.exitCode() : -1,
                QString::fromUtf8(mkdb.readAllStandardOutput()),
                QString::fromUtf8(mkdb.readAllStandardError())};
    }
    QString path(const QString& relative) const { return dir.filePath(relative); }
    // Every file in `folder`, hidden ones included.
    QStringList filesIn(const QString& folder) const {
        return QDir(path(folder)).entryList(QDir::Files | QDir::Hidden);
    }
    QByteArray contents(const QString& relative) const {
        QFile file(path(relative));
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    }
    QTemporaryDir dir;
};

TEST_F(Builder, FieldsQuotingNullsAndRowOrderSurvive) {
    const QString wrench = write("Box Wrench.csv", "\xEF\xBB\xBFWO,A,\"Odd \"\"name\"\"\"\r\n"
                                                   ".156,,\"a, b\"\r\n"
                                                   ".188,\"\",\"two\nlines\"\r\n"
                                                   "1.000,.060,\"say \"\"hi\"\"\"\r\n");
    const QString empty = write("Decimal Equivlents.csv", "DrillSize,DecimalEquiv,TapSize\n");
    ASSERT_EQ(run({"out.mdb", wrench, empty}).exitCode, 0);
    const ReadResult read = readDatabase(path("out.mdb"), {"Box Wrench", "Decimal Equivlents"});
    ASSERT_TRUE(read.error.empty()) << describe(read.error);
    RecordSet expected;
    expected.columns = QStringList{"WO", "A", "Odd \"name\""};
    expected.appendRow({".156", std::nullopt, "a, b"});
    expected.appendRow({".188", QString(), "two\nlines"});
    expected.appendRow({"1.000", ".060", "say \"hi\""});
    EXPECT_EQ(read.tables.at("Box Wrench"), expected);
    EXPECT_TRUE(read.tables.at("Decimal Equivlents").isEmpty());
    EXPECT_EQ(read.tables.at("Decimal Equivlents").columns,
              (QStringList{"DrillSize", "DecimalEquiv", "TapSize"}));
    EXPECT_EQ(filesIn("."), QStringList{"out.mdb"});
}

// A tables folder: every .csv in it and SOURCES.md, whose Provenance lines go into
// "provenance" and whose Blank lines become one "blank" record per empty cell.
TEST_F(Builder, AFolderOfTablesGivesProvenanceAndBlankReasons) {
    write("t.csv", "a,b,c\n1,,\n2,3,\n,,\n4,5,\n");
    write("u.csv", "x\nA\n");
    write("SOURCES.md", "# Notes\n\nProse names Blank and Provenance lines.\n\n## t\n\n"
                        "Provenance a: a table, a; max; inch\n"
                        "Provenance b: a table, b; max; mm\n"
                        "Provenance c: no public source: left blank (never printed)\n"
                        "Blank a row 3: not defined: no third size\n"
                        "Blank b: no public source: not read\n"
                        "Blank b rows 3-3: not defined: as a\n"
                        "Blank c: no public source: never printed\n"
                        "## u\nProvenance x: names; nominal; no unit\n"
                        // Tables the program carries itself: not the database's, not read.
                        "\n# Own tables\n\n## v\nProvenance y: kept out; nominal; mm\n"
                        "Blank y: not defined: never a column of the database\n");
    const Outcome result = run({"own", "tables"});
    ASSERT_EQ(result.exitCode, 0) << result.err.toStdString();
    EXPECT_EQ(result.err, QString());
    EXPECT_EQ(filesIn("own"), QStringList{"Tolvane-Kestrix.mdb"});
    const ReadResult read =
        readDatabase(path("own/Tolvane-Kestrix.mdb"), {"t", "u", "provenance", "blank"});
    ASSERT_TRUE(read.error.empty()) << describe(read.error);
    EXPECT_EQ(rowsOf(read.tables.at("u")), (std::vector<Row>{{"A"}}));
    EXPECT_EQ(read.tables.at("provenance").rowCount(), 4);
    EXPECT_EQ(read.tables.at("provenance").row(2),
              (Row{"t", "c", "no public source: left blank (never printed)"}));
    const RecordSet& blank = read.tables.at("blank");
    EXPECT_EQ(blank.columns, (QStringList{"table", "column", "row", "reason"}));
    EXPECT_EQ(rowsOf(blank), (std::vector<Row>{
                                 {"t", "a", "3", "not defined: no third size"},
                                 {"t", "b", "1", "no public source: not read"},
                                 {"t", "b", "3", "not defined: as a"},
                                 {"t", "c", "1", "no public source: never printed"},
                                 {"t", "c", "2", "no public source: never printed"},
                                 {"t", "c", "3", "no public source: never printed"},
                                 {"t", "c", "4", "no public source: never printed"},
                             }));
}

struct Malformed {
    const char* name;
    QByteArray csv;     // tables/t.csv
    QByteArray sources; // tables/SOURCES.md; empty: the table alone is given
    const char* error;  // the message after "kestrix-mkdb: "
};

TEST_F(Builder, MalformedInputIsRefusedAtItsFirstFaultAndWritesNothing) {
    const QByteArray ab = "## t\nProvenance a: a table, a; max; inch\nProvenance b: b; max; mm\n";
    const Malformed cases[] = {
        {"short row", "a,b\n1\n", "",
         "tables/t.csv:2: column 2 (b): the row has 1 field, the "
         "header 2"},
        {"long row", "a,b\n1,2\n1,2,3\n", "",
         "tables/t.csv:3: column 3: the row has 3 fields, the header 2"},
        {"empty line", "a,b\n1,2\n\n3,4\n", "",
         "tables/t.csv:3: column 1: an empty line; a row has 2 fields, as the header"},
        {"quote not closed", "a,b\n1,2\n3,\"4\n5,6\n", "",
         "tables/t.csv:3: column 2: the quoted field opened here is not closed"},
        {"quote inside a field", "a,b\n1,2\n3,4\"\n", "",
         "tables/t.csv:3: column 2: a double quote inside a field that does not start with one; "
         "quote the whole field and double the quote"},
        {"text after the closing quote", "a,b\n\"1\nx\"y,2\n", "",
         "tables/t.csv:3: column 1: text after the closing quote of the field"},
        {"no header", "", "", "tables/t.csv:1: no header row (the column names)"},
        {"unnamed column", "a,,c\n", "", "tables/t.csv:1: column 2: the column has no name"},
        {"repeated column", "a,b,a\n", "",
         "tables/t.csv:1: column 3: the column name \"a\" is used twice"},
        {"not a number", "a,b\n1,2\n.5,\"0,5\"\n", ab,
         "tables/t.csv:3: column 2 (b): \"0,5\" is not a decimal number (digits and at most one "
         "point, as in .060 or 12.5), which the unit \"mm\" of its provenance line asks for"},
        {"two points", "a,b\n1.2.3,2\n", ab,
         "tables/t.csv:2: column 1 (a): \"1.2.3\" is not a "
         "decimal number"},
        {"column without provenance", "a,b\n1,2\n", "## t\nProvenance a: a; max; inch\n",
         "tables/t.csv:1: column 2 (b): no line \"Provenance b: TEXT\" under \"## t\" in "
         "tables/SOURCES.md"},
        {"provenance for no column", "a,b\n1,2\n", ab + "Provenance c: c; max; inch\n",
         "tables/SOURCES.md:4: the table \"t\" (tables/t.csv) has no column \"c\""},
        {"second provenance line", "a,b\n1,2\n", ab + "Provenance a: again; max; inch\n",
         "tables/SOURCES.md:4: a second provenance line for the column \"a\" (the first is on "
         "line 2)"},
        {"provenance under no table", "a,b\n1,2\n", ab + "## v\n\nProvenance a: a; max; inch\n",
         "tables/SOURCES.md:6: a line for a column under \"## v\", which is no table given"},
        {"malformed provenance line", "a,b\n1,2\n", ab + "Provenance a\n",
         "tables/SOURCES.md:4: a provenance line is \"Provenance COLUMN: TEXT\""},
        {"filled column still left blank", "a,b\n1,\n2,3\n",
         "## t\nProvenance a: a; max; inch\nProvenance b: no public source: left blank (none)\n",
         "tables/t.csv:3: column 2 (b): the column holds a value, but its provenance line "
         "(tables/SOURCES.md:3) says it is left blank; give the source of the values there"},
        {"blank line for no column", "a,b\n1,\n", ab + "Blank c: no public source: x\n",
         "tables/SOURCES.md:4: the table \"t\" (tables/t.csv) has no column \"c\""},
        {"blank line for no row", "a,b\n1,\n", ab + "Blank b rows 1, 2: no public source: x\n",
         "tables/SOURCES.md:4: the table \"t\" has no row 2 (it has 1 data row)"},
        {"blank line for a filled cell", "a,b\n1,\n2,\n", ab + "Blank a row 2: not defined: x\n",
         "tables/SOURCES.md:4: row 2 of the column \"a\" is not blank: it holds \"2\" "
         "(tables/t.csv:3)"},
        {"blank line for a column without blanks", "a,b\n1,2\n", ab + "Blank a: not defined: x\n",
         "tables/SOURCES.md:4: the column \"a\" has no blank cell that this line would explain"},
        {"row given a reason twice", "a,b\n1,\n2,\n",
         ab + "Blank b rows 1-2: not defined: x\nBlank b row 2: not defined: y\n",
         "tables/SOURCES.md:5: row 2 of the column \"b\" already has a reason (line 4)"},
        {"column given a reason twice", "a,b\n1,\n",
         ab + "Blank b: not defined: x\nBlank b: not defined: y\n",
         "tables/SOURCES.md:5: a second blank line for the whole column \"b\" (the first is on "
         "line 4)"},
        {"rows that are no list", "a,b\n1,\n", ab + "Blank b rows 2-1: not defined: x\n",
         "tables/SOURCES.md:4: the rows of a blank line are data row numbers counted from 1, and "
         "ranges, as in \"Blank COLUMN rows 1, 4-6: REASON\""},
        {"blank line without a reason", "a,b\n1,\n", ab + "Blank b: \n",
         "tables/SOURCES.md:4: a blank line is \"Blank COLUMN: REASON\" or \"Blank COLUMN rows 1, "
         "4-6: REASON\""},
    };
    for (const Malformed& c : cases) {
        SCOPED_TRACE(c.name);
        QStringList args{"own", write("t.csv", c.csv)};
        if (!c.sources.isEmpty()) {
            args << write("SOURCES.md", c.sources);
        }
        const Outcome result = run(args);
        EXPECT_EQ(result.exitCode, 1);
        EXPECT_TRUE(result.err.startsWith(QStringLiteral("kestrix-mkdb: ") + c.error))
            << result.err.toStdString();
        EXPECT_EQ(filesIn("own"), QStringList());
        EXPECT_EQ(filesIn("."), QStringList());
    }
}

TEST_F(Builder, NeverReplacesADatabaseWithoutForce) {
    write("t.csv", "a\n1\n");
    ASSERT_EQ(run({"own", "tables/t.csv"}).exitCode, 0);
    const QByteArray first = contents("own/Tolvane-Kestrix.mdb");
    write("t.csv", "a\n2\n");
    const Outcome refused = run({"own", "tables/t.csv"});
    EXPECT_EQ(refused.exitCode, 1);
    EXPECT_EQ(refused.err, QStringLiteral("kestrix-mkdb: own/Tolvane-Kestrix.mdb: already exists; "
                                          "give --force to replace it\n"));
    EXPECT_EQ(contents("own/Tolvane-Kestrix.mdb"), first);
    // A malformed table leaves the old database as it was, also with --force.
    write("t.csv", "a\n\"2\n");
    EXPECT_EQ(run({"--force", "own", "tables/t.csv"}).exitCode, 1);
    EXPECT_EQ(contents("own/Tolvane-Kestrix.mdb"), first);

    write("t.csv", "a\n2\n");
    ASSERT_EQ(run({"--force", "own", "tables/t.csv"}).exitCode, 0);
    EXPECT_EQ(rowsOf(readDatabase(path("own/Tolvane-Kestrix.mdb"), {"t"}).tables.at("t")),
              (std::vector<Row>{{"2"}}));
    EXPECT_EQ(filesIn("own"), QStringList{"Tolvane-Kestrix.mdb"});
    // A file target ending in .mdb is written as named, under the same rule.
    ASSERT_EQ(run({"own/other.mdb", "tables/t.csv"}).exitCode, 0);
    EXPECT_EQ(run({"own/other.mdb", "tables/t.csv"}).exitCode, 1);
    EXPECT_EQ(run({"-f", "own/other.mdb", "tables/t.csv"}).exitCode, 0);
}

struct CommandLine {
    const char* name;
    QStringList args;
    int exitCode;
    const char* out; // the start of stdout; "": nothing
    const char* err; // the start of stderr; "": nothing
};

TEST_F(Builder, CommandLine) {
    write("t.csv", "a\n1\n");
    const CommandLine cases[] = {
        {"help", {"--help"}, 0, "Usage: kestrix-mkdb [--force] TARGET [TABLES_FOLDER]\n", ""},
        {"short help", {"-h"}, 0, "Usage: kestrix-mkdb", ""},
        {"version", {"--version"}, 0, "kestrix-mkdb (Tolvane Kestrix) ", ""},
        {"nothing", {}, 2, "", "kestrix-mkdb: no target folder or database file given\nUsage: "},
        {"unknown option",
         {"--overwrite", "own"},
         2,
         "",
         "kestrix-mkdb: unknown option \"--overwrite\"\nUsage: "},
        {"no table", {"own", "tables/SOURCES.md"}, 2, "", "kestrix-mkdb: no table given\n"},
        {"folder without SOURCES.md",
         {"own", "tables"},
         1,
         "",
         "kestrix-mkdb: tables/SOURCES.md: missing; it gives the provenance of every column\n"},
        {"folder without tables",
         {"own", "own"},
         1,
         "",
         "kestrix-mkdb: own: the folder holds no .csv table\n"},
        {"target a file that is no database",
         {"--force", "tables/t.csv", "tables/t.csv"},
         1,
         "",
         "kestrix-mkdb: tables/t.csv: is a file, not a folder, and its name does not end in "
         ".mdb\n"},
        {"missing table file",
         {"own", "tables/none.csv"},
         1,
         "",
         "kestrix-mkdb: tables/none.csv: cannot be read\n"},
        // Nothing is installed beside the build's copy of the tool.
        {"no installed tables", {"own"}, 1, "", "kestrix-mkdb: "},
    };
    for (const CommandLine& c : cases) {
        SCOPED_TRACE(c.name);
        const Outcome result = run(c.args);
        EXPECT_EQ(result.exitCode, c.exitCode);
        for (const auto& [text, start] :
             {std::pair(result.out, c.out), std::pair(result.err, c.err)}) {
            if (*start == '\0')
                EXPECT_EQ(text, QString());
            else
                EXPECT_TRUE(text.startsWith(QString::fromUtf8(start))) << text.toStdString();
        }
        EXPECT_EQ(filesIn("own"), QStringList());
    }
    EXPECT_TRUE(
        run({"own"}).err.contains("no tables folder given, and the installed one cannot be read"));
}

} // namespace
