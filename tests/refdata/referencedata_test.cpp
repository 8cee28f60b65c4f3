// Loading the eleven data sources, the messages of every failure, and the selection step.

#include "currentcell.h"
#include "fixturetables.h"
#include "refdata/referencedata.h"

#include <QDir>
#include <QFile>
#include <QSignalSpy>
#include <QTemporaryDir>

#include <sqlite3.h>

#include <gtest/gtest.h>

using namespace tk::refdata;

namespace {

class Loading : public testing::Test {
protected:
    void SetUp() override { ASSERT_TRUE(dir.isValid()); }
    QString database() const { return dir.filePath("Tolvane-Kestrix.mdb"); }
    QString folder() const { return QDir::toNativeSeparators(dir.path()); }
    void useJet(const char* fixtureFile = "Tolvane-Kestrix-jet4.mdb") {
        ASSERT_TRUE(QFile::copy(fixture::fixturePath(fixtureFile), database()));
    }
    void useTwin(const char* sql = nullptr) {
        fixture::writeSqliteTwin(database());
        if (sql != nullptr) {
            sqlite3* db = nullptr;
            sqlite3_open(database().toUtf8().constData(), &db);
            ASSERT_EQ(sqlite3_exec(db, sql, nullptr, nullptr, nullptr), SQLITE_OK)
                << sqlite3_errmsg(db);
            sqlite3_close(db);
        }
    }
    std::unique_ptr<ReferenceData> load() {
        LoadOptions options;
        options.programDir = programDir.path();
        return ReferenceData::load(dir.path(), options);
    }
    QTemporaryDir dir;
    QTemporaryDir programDir;

    // An installation's folders: the program's and the share folder beside it.
    struct InstallTree {
        QTemporaryDir install;
        QDir root{install.path()};
        QString bin = QDir::toNativeSeparators(root.filePath("bin"));
        QString share = QDir::toNativeSeparators(root.filePath("share/tolvane-kestrix"));
        bool made() const {
            return install.isValid() && root.mkpath("bin") && root.mkpath("share/tolvane-kestrix");
        }
    };
};

TEST(Catalogue, ElevenTablesWithTheirNames) {
    ASSERT_EQ(catalogue().size(), 11u);
    const auto& box = catalogue()[std::size_t(Table::BoxWrench)];
    EXPECT_STREQ(box.dataSource, "DataEnvBoxWrench");
    EXPECT_STREQ(box.table, "Box Wrench");
    EXPECT_EQ(findTableSpec("DataEnvCB_mm"), &catalogue()[std::size_t(Table::CounterboredMm)]);
    EXPECT_EQ(findTableSpec("DataEnvNothing"), nullptr);
    for (std::size_t i = 0; i < catalogue().size(); ++i) {
        EXPECT_EQ(std::size_t(catalogue()[i].id), i);
    }
}

TEST_F(Loading, EveryFormatGivesTheSameDataSourcesWithUnnamedColumnsDropped) {
    useTwin();
    const auto sqlite = load();
    EXPECT_EQ(sqlite->errors(), QStringList());
    for (const char* file : {"Tolvane-Kestrix-jet4.mdb", "Tolvane-Kestrix-jet3.mdb"}) {
        SCOPED_TRACE(file);
        QFile::remove(database());
        useJet(file);
        const auto jet = load();
        EXPECT_EQ(jet->errors(), QStringList());
        for (const auto& spec : catalogue()) {
            SCOPED_TRACE(spec.table);
            DataSource* source = jet->source(spec.id);
            EXPECT_EQ(source->recordSet()->records(),
                      sqlite->source(spec.id)->recordSet()->records());
            EXPECT_EQ(source->objectName(), QString::fromLatin1(spec.dataSource));
            EXPECT_EQ(source->currentRow(), 1);
            EXPECT_TRUE(source->available());
            QStringList named;
            for (const char* c : spec.columns) {
                named << QString::fromLatin1(c);
            }
            if (!named.isEmpty()) {
                EXPECT_EQ(source->recordSet()->records().columns, named);
            }
        }
        const DataSource* box = jet->source(u"DataEnvBoxWrench");
        EXPECT_EQ(box->columnIndex(u"Notes"), -1);
        EXPECT_EQ(jet->source(Table::ScrewDataIn)->columnIndex(u"ID"), -1);
        EXPECT_EQ(jet->source(Table::OpenEndWrench)->rowCount(), 26); // extra row kept
        EXPECT_EQ(jet->source(Table::DecimalEquivalents)->recordSet()->records().columns,
                  (QStringList{"DrillSize", "DecimalEquiv", "TapSize"}));
    }
}

// Without a file in the folder the program was started in, the pages show the copy that came
// with the program (read-only), and the one message says both: what was missed where, and where
// the shown copy lies. Without a usable copy the pages stay empty.
TEST_F(Loading, WithoutAFileHereThePagesShowTheInstalledCopy) {
    const InstallTree tree;
    ASSERT_TRUE(tree.made());
    const QDir& root = tree.root;
    const QString& bin = tree.bin;
    const QString& share = tree.share;
    const QString start =
        QStringLiteral("The reference database \"Tolvane-Kestrix.mdb\" was not found in the folder "
                       "\"%1\", the folder the program was started in.")
            .arg(folder());
    struct Case {
        const char* name;
        const char* copyIn; // nullptr: none
        const char* kind;   // "twin", "jet", "cut", "text"
        QString message;
        bool shown;
    };
    const Case cases[] = {
        {"no copy", nullptr, "", start + " The look-up pages stay empty.", false},
        {"copy in the share folder", "share/tolvane-kestrix", "twin",
         start + QStringLiteral(" The look-up pages show the copy installed with the program, "
                                "from the folder \"%1\" (read-only).")
                     .arg(share),
         true},
        {"copy beside the program", "bin", "twin",
         start + QStringLiteral(" The look-up pages show the copy beside the program, from the "
                                "folder \"%1\" (read-only).")
                     .arg(bin),
         true},
        {"a Jet copy", "share/tolvane-kestrix", "jet",
         start + QStringLiteral(" The look-up pages show the copy installed with the program, "
                                "from the folder \"%1\" (read-only).")
                     .arg(share),
         true},
        {"a copy cut short", "share/tolvane-kestrix", "cut",
         start + QStringLiteral(" The look-up pages show the copy installed with the program, "
                                "from the folder \"%1\" (read-only). That copy is damaged or "
                                "incomplete. One table could not be read; its fields stay empty: "
                                "\"Decimal Equivlents\" (its usage map: page 70 lies past the "
                                "end of the file).")
                     .arg(share),
         true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        for (const char* sub : {"bin", "share/tolvane-kestrix"})
            QFile::remove(QDir(root.filePath(sub)).filePath("Tolvane-Kestrix.mdb"));
        const QString copy = c.copyIn != nullptr
                                 ? QDir(root.filePath(c.copyIn)).filePath("Tolvane-Kestrix.mdb")
                                 : QString();
        if (QByteArray(c.kind) == "twin") {
            fixture::writeSqliteTwin(copy);
        } else if (QByteArray(c.kind) != "") {
            QFile jet(fixture::fixturePath("Tolvane-Kestrix-jet4.mdb"));
            ASSERT_TRUE(jet.open(QIODevice::ReadOnly));
            QFile out(copy);
            ASSERT_TRUE(out.open(QIODevice::WriteOnly));
            const QByteArray bytes = jet.readAll();
            out.write(QByteArray(c.kind) == "cut" ? bytes.left(69 * 4096) : bytes);
        }
        LoadOptions options;
        options.programDir = root.filePath("bin");
        const auto data = ReferenceData::load(dir.path(), options);
        EXPECT_EQ(data->errors(), QStringList{c.message}) << data->errors().join("|").toStdString();
        for (const auto& spec : catalogue()) {
            SCOPED_TRACE(spec.table);
            const bool damaged =
                QByteArray(c.kind) == "cut" && spec.id == Table::DecimalEquivalents;
            EXPECT_EQ(data->source(spec.id)->available(), c.shown && !damaged);
            EXPECT_EQ(data->source(spec.id)->currentRow(), c.shown && !damaged ? 1 : 0);
        }
        // Never a file written beside the copy or here.
        EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files), QStringList());
    }
    // By default "beside the program" is the folder of the running executable, where the build
    // puts the generated database.
    EXPECT_TRUE(
        ReferenceData::load(dir.path())
            ->errors()
            .value(0)
            .contains(QStringLiteral("show the copy beside the program, from the folder "
                                     "\"%1\"")
                          .arg(QDir::toNativeSeparators(QCoreApplication::applicationDirPath()))));
    // Moves on a source that could not be read are silent: the load already said why.
    const auto none = load();
    QSignalSpy reported(none.get(), &ReferenceData::errorReported);
    none->source(Table::BoxWrench)->selectionStep(4);
    EXPECT_EQ(reported.count(), 0);
}

// A damaged file here is named, never silently replaced by the copy that came with the program;
// the tables it holds whole are shown.
TEST_F(Loading, ADamagedFileHereIsNamedAndItsWholeTablesShown) {
    fixture::writeSqliteTwin(QDir(programDir.path()).filePath("Tolvane-Kestrix.mdb"));
    QFile jet(fixture::fixturePath("Tolvane-Kestrix-jet4.mdb"));
    ASSERT_TRUE(jet.open(QIODevice::ReadOnly));
    QFile out(database());
    ASSERT_TRUE(out.open(QIODevice::WriteOnly));
    out.write(jet.readAll().left(49 * 4096 + 100));
    out.close();
    const auto data = load();
    EXPECT_EQ(
        data->errors(),
        QStringList{QStringLiteral(
                        "The reference database \"Tolvane-Kestrix.mdb\" in the folder \"%1\" is "
                        "damaged or incomplete: its length, 200804 bytes, is not a whole number "
                        "of 4096-byte pages: it was cut short. 6 tables could not be read; their "
                        "fields stay empty: \"Open End Wrench\" (its usage map: page 49 lies past "
                        "the end of the file), \"SocketDrive250\" (its definition: page 50 lies "
                        "past the end of the file), \"SocketDrive375\" (its definition: page 54 "
                        "lies past the end of the file), \"SocketDrive500\" (its definition: page "
                        "58 lies past the end of the file), \"SocketDrive750\" (its definition: "
                        "page 63 lies past the end of the file), \"Decimal Equivlents\" (its "
                        "definition: page 67 lies past the end of the file). A copy lies beside "
                        "the program in \"%2\": start the program from that folder, or copy the "
                        "file from there.")
                        .arg(folder(), QDir::toNativeSeparators(programDir.path()))});
    EXPECT_TRUE(data->source(Table::BoxWrench)->available());
    EXPECT_EQ(data->source(Table::BoxWrench)->rowCount(), 25);
    EXPECT_FALSE(data->source(Table::OpenEndWrench)->available());
    EXPECT_EQ(data->source(Table::OpenEndWrench)->rowCount(), 0);
}

TEST_F(Loading, AFileThatIsNoDatabaseIsNamed) {
    QFile file(database());
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write("just some text\n");
    file.close();
    EXPECT_EQ(
        load()->errors(),
        QStringList{
            QStringLiteral("The reference database \"Tolvane-Kestrix.mdb\" in the folder \"%1\" "
                           "cannot be used: it is a text file, not a database; put the reference "
                           "database (an SQLite 3 file, or an Access 97-2003 .mdb file) in its "
                           "place. The look-up pages stay empty.")
                .arg(folder())});
}

// A damaged or foreign file says where the copy that came with the program lies: beside the
// program (the build tree) or in the share folder of its installation.
TEST_F(Loading, AnUnusableFileNamesTheCopyInstalledWithTheProgram) {
    const InstallTree tree;
    ASSERT_TRUE(tree.made());
    const QDir& root = tree.root;
    const QString& bin = tree.bin;
    const QString& share = tree.share;
    const QString unusable = QStringLiteral(
        "The reference database \"Tolvane-Kestrix.mdb\" in the folder \"%1\" cannot be used: it "
        "is a text file, not a database; put the reference database (an SQLite 3 file, or an "
        "Access 97-2003 .mdb file) in its place.%2 The look-up pages stay empty.");
    const QString noTables = QStringLiteral("The reference database \"Tolvane-Kestrix.mdb\" in the "
                                            "folder \"%1\" holds none of the program's tables");
    const QString hint =
        QStringLiteral(": start the program from that folder, or copy the file from there.");
    struct Case {
        const char* name;
        const char* copyIn; // nullptr: no copy anywhere
        const char* damagedCopy;
        QString expectedHint;
    };
    const Case cases[] = {
        {"no copy", nullptr, nullptr, QString()},
        {"copy in the share folder", "share/tolvane-kestrix", nullptr,
         QStringLiteral(" The copy installed with the program lies in \"%1\"").arg(share) + hint},
        {"copy beside the program", "bin", nullptr,
         QStringLiteral(" A copy lies beside the program in \"%1\"").arg(bin) + hint},
        {"the copy is no database either", nullptr, "share/tolvane-kestrix", QString()},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        for (const char* sub : {"bin", "share/tolvane-kestrix"})
            QFile::remove(QDir(root.filePath(sub)).filePath("Tolvane-Kestrix.mdb"));
        if (c.copyIn != nullptr)
            fixture::writeSqliteTwin(QDir(root.filePath(c.copyIn)).filePath("Tolvane-Kestrix.mdb"));
        if (c.damagedCopy != nullptr) {
            QFile bad(QDir(root.filePath(c.damagedCopy)).filePath("Tolvane-Kestrix.mdb"));
            ASSERT_TRUE(bad.open(QIODevice::WriteOnly));
            bad.write("no database\n");
        }
        LoadOptions options;
        options.programDir = root.filePath("bin");

        QFile::remove(database());
        QFile file(database());
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write("just some text\n");
        file.close();
        EXPECT_EQ(ReferenceData::load(dir.path(), options)->errors(),
                  QStringList{unusable.arg(folder(), c.expectedHint)});

        QFile::remove(database());
        useTwin(R"(DROP TABLE "screw_data_in"; DROP TABLE "screw_data_mm"; )"
                R"(DROP TABLE "CounterboredHole"; DROP TABLE "CounterboredHole_mm"; )"
                R"(DROP TABLE "Box Wrench"; DROP TABLE "Open End Wrench"; )"
                R"(DROP TABLE "SocketDrive250"; DROP TABLE "SocketDrive375"; )"
                R"(DROP TABLE "SocketDrive500"; DROP TABLE "SocketDrive750"; )"
                R"(DROP TABLE "Decimal Equivlents";)");
        const QString message = ReferenceData::load(dir.path(), options)->errors().value(0);
        EXPECT_TRUE(message.startsWith(noTables.arg(folder()))) << message.toStdString();
        EXPECT_TRUE(message.endsWith("it may be damaged or a different database." + c.expectedHint +
                                     " The look-up pages stay empty."))
            << message.toStdString();
    }
    // Started in the share folder itself, the damaged file is the installed copy: no hint.
    LoadOptions options;
    options.programDir = root.filePath("bin");
    QFile bad(QDir(root.filePath("share/tolvane-kestrix")).filePath("Tolvane-Kestrix.mdb"));
    ASSERT_TRUE(bad.open(QIODevice::WriteOnly));
    bad.write("no database\n");
    bad.close();
    EXPECT_FALSE(ReferenceData::load(root.filePath("share/tolvane-kestrix"), options)
                     ->errors()
                     .value(0)
                     .contains("copy"));
}

// The reasons for blank cells come from the database's "blank" table, by table, column and
// 1-based row; records that name no row are skipped, and a file without the table has none.
TEST_F(Loading, BlankReasonsAreLoadedByTableColumnAndRow) {
    useTwin(R"(CREATE TABLE blank ("table" TEXT, "column" TEXT, "row" INTEGER, "reason" TEXT);)"
            R"(INSERT INTO blank VALUES ('Box Wrench', 'C', 2, 'no public source: a figure'),)"
            R"(('Box Wrench', 'C', 25, 'no public source: the last row'),)"
            R"(('screw_data_in', 'HexH', 1, 'not defined: no #0'),)"
            R"(('Box Wrench', 'B', NULL, 'skipped'), ('Box Wrench', 'B', 'x', 'skipped'),)"
            R"(('Box Wrench', NULL, 3, 'skipped'), ('No Table', 'C', 2, 'ignored');)");
    const auto data = load();
    ASSERT_EQ(data->errors(), QStringList());
    const DataSource* box = data->source(Table::BoxWrench);
    EXPECT_EQ(box->blankReason("C", 2), "no public source: a figure");
    EXPECT_EQ(box->blankReason("C", 25), "no public source: the last row");
    EXPECT_EQ(box->blankReason("C", 1), QString());
    EXPECT_EQ(box->blankReason("B", 0), QString());
    EXPECT_EQ(box->blankReason("HexH", 1), QString()); // another table's column
    EXPECT_EQ(data->source(Table::ScrewDataIn)->blankReason("HexH", 1), "not defined: no #0");

    QFile::remove(database());
    useJet();
    const auto jet = load();
    for (const auto& spec : catalogue())
        for (const char* column : spec.columns)
            for (int row = 1; row <= jet->source(spec.id)->rowCount(); ++row)
                ASSERT_EQ(jet->source(spec.id)->blankReason(column, row), QString());
}

TEST_F(Loading, ADatabaseWithNoneOfTheTablesGetsOneMessage) {
    useTwin(R"(CREATE TABLE other (x); )"
            R"(DROP TABLE "screw_data_in"; DROP TABLE "screw_data_mm"; )"
            R"(DROP TABLE "CounterboredHole"; DROP TABLE "CounterboredHole_mm"; )"
            R"(DROP TABLE "Box Wrench"; DROP TABLE "Open End Wrench"; )"
            R"(DROP TABLE "SocketDrive250"; DROP TABLE "SocketDrive375"; )"
            R"(DROP TABLE "SocketDrive500"; DROP TABLE "SocketDrive750"; )"
            R"(DROP TABLE "Decimal Equivlents";)");
    EXPECT_EQ(load()->errors(),
              QStringList{QStringLiteral(
                              "The reference database \"Tolvane-Kestrix.mdb\" in the folder \"%1\" "
                              "holds none of the program's tables (\"screw_data_in\", "
                              "\"screw_data_mm\", \"CounterboredHole\", \"CounterboredHole_mm\", "
                              "\"Box Wrench\", \"Open End Wrench\", \"SocketDrive250\", "
                              "\"SocketDrive375\", \"SocketDrive500\", \"SocketDrive750\", "
                              "\"Decimal Equivlents\"); it may be damaged or a different database. "
                              "The look-up pages stay empty.")
                              .arg(folder())});
}

TEST_F(Loading, MissingTableLeavesOnlyItsSourceEmpty) {
    useJet("missing-table-jet4.mdb");
    const auto data = load();
    EXPECT_EQ(
        data->errors(),
        QStringList{QStringLiteral("The table \"SocketDrive750\" is missing from the reference "
                                   "database \"Tolvane-Kestrix.mdb\" in the folder \"%1\"; "
                                   "its fields stay empty.")
                        .arg(folder())});
    ASSERT_EQ(data->problems().size(), 1u);
    EXPECT_EQ(data->problems().front().kind, ProblemKind::TableMissing);
    EXPECT_EQ(data->problems().front().table, "SocketDrive750");
    EXPECT_EQ(data->source(Table::Socket750)->rowCount(), 0);
    EXPECT_EQ(data->source(Table::Socket750)->recordSet()->records().columns,
              (QStringList{"Ks4", "Ls4", "Ms4", "Ns4", "Ps4"}));
    EXPECT_EQ(data->source(Table::Socket500)->rowCount(), 16);
}

TEST_F(Loading, MissingColumnIsNamedAndShowsEmpty) {
    useTwin(R"(ALTER TABLE "Box Wrench" DROP COLUMN "C")");
    const auto data = load();
    EXPECT_EQ(data->errors(),
              QStringList{QStringLiteral("The table \"Box Wrench\" of the reference database "
                                         "\"Tolvane-Kestrix.mdb\" in the folder \"%1\" has no "
                                         "column \"C\"; its fields stay empty.")
                              .arg(folder())});
    // The message is worded from a record the blank fields find again by table and column.
    ASSERT_EQ(data->problems().size(), 1u);
    const Problem& problem = data->problems().front();
    EXPECT_EQ(problem.kind, ProblemKind::ColumnMissing);
    EXPECT_EQ(problem.file, "Tolvane-Kestrix.mdb");
    EXPECT_EQ(problem.folder, folder().toStdString());
    EXPECT_EQ(problem.table, "Box Wrench");
    EXPECT_EQ(problem.column, "C");
    DataSource* box = data->source(Table::BoxWrench);
    EXPECT_EQ(fixture::currentCell(*box, u"C"), std::nullopt);
    EXPECT_EQ(fixture::currentCell(*box, u"D"), Cell("1.005"));
}

// A value the program cannot show (here a BLOB) is named with its table, column, type and rows,
// never left as a blank that looks like a NULL; columns the program does not show are not
// named.
TEST_F(Loading, AValueNoFieldCanShowIsNamedNotBlankedInSilence) {
    useTwin(R"(UPDATE "Box Wrench" SET "C" = x'0102' WHERE rowid IN (3, 5);
               ALTER TABLE "Box Wrench" ADD COLUMN "Photo";
               UPDATE "Box Wrench" SET "Photo" = x'00')");
    const auto data = load();
    EXPECT_EQ(data->errors(),
              QStringList{QStringLiteral("The column \"C\" of the table \"Box Wrench\" of the "
                                         "reference database \"Tolvane-Kestrix.mdb\" in the folder "
                                         "\"%1\" is of a type the program cannot show (Binary); "
                                         "its values in rows 3 and 5 stay empty.")
                              .arg(folder())});
    ASSERT_EQ(data->problems().size(), 1u);
    const Problem& problem = data->problems().front();
    EXPECT_EQ(problem.kind, ProblemKind::TypeUnread);
    EXPECT_EQ(problem.table, "Box Wrench");
    EXPECT_EQ(problem.column, "C");
    EXPECT_EQ(problem.cellRows, (std::vector<long long>{3, 5}));
    EXPECT_EQ(problemFor(data->problems(), "Box Wrench", "C", true, 5), &problem);
    EXPECT_EQ(problemFor(data->problems(), "Box Wrench", "C", true, 4), nullptr);
    DataSource* box = data->source(Table::BoxWrench);
    box->selectionStep(2);
    EXPECT_EQ(fixture::currentCell(*box, u"C"), std::nullopt);
    box->selectionStep(3);
    EXPECT_NE(fixture::currentCell(*box, u"C"), std::nullopt);
}

struct StepCase {
    const char* name;
    int listIndex;
    int rowAfter;        // current row after the step
    const char* message; // nullptr: none
};

TEST_F(Loading, SelectionStepMovesOrReportsOnce) {
    // SocketDrive375 holds 3 of the 13 rows its list needs; SocketDrive500 holds none yet.
    useTwin(R"(DELETE FROM "SocketDrive375" WHERE rowid > 3; DELETE FROM "SocketDrive500";)");
    const auto data = load();
    ASSERT_EQ(data->errors(), QStringList());
    const QString noRow = QStringLiteral("The table \"SocketDrive375\" of the reference database "
                                         "\"Tolvane-Kestrix.mdb\" in the folder \"%1\" has no row "
                                         "%2 (it holds 3 rows); its fields stay empty.");
    const StepCase cases[] = {
        {"first item", 0, 1, nullptr},
        {"last row held", 2, 3, nullptr},
        {"row the table lacks", 4, 0, "5"},
        {"back to a row held", 1, 2, nullptr},
        {"index 32766 gives row 32767", 32766, 0, "32767"},
        {"index 32767 overflows", 32767, 0, "overflow"},
        {"no item", -1, 0, "0"},
    };
    DataSource* source = data->source(Table::Socket375);
    QSignalSpy reported(data.get(), &ReferenceData::errorReported);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        reported.clear();
        source->selectionStep(c.listIndex);
        EXPECT_EQ(source->currentRow(), c.rowAfter);
        if (c.message == nullptr) {
            EXPECT_EQ(reported.count(), 0);
        } else if (QString::fromLatin1(c.message) == "overflow") {
            ASSERT_EQ(reported.count(), 1);
            EXPECT_EQ(reported[0][0].toString(),
                      "Overflow: item 32767 of the size list of table \"SocketDrive375\" has no "
                      "row number (the row number would pass 32767); nothing was moved.");
        } else {
            ASSERT_EQ(reported.count(), 1);
            EXPECT_EQ(reported[0][0].toString(), noRow.arg(folder(), c.message));
        }
    }
    EXPECT_EQ(data->errors().size(), 4);

    // A table without values yet moves to "no row" without a word.
    reported.clear();
    data->source(Table::Socket500)->selectionStep(3);
    EXPECT_EQ(data->source(Table::Socket500)->currentRow(), 0);
    EXPECT_EQ(reported.count(), 0);
}

TEST_F(Loading, OverflowKeepsTheCurrentRow) {
    useTwin();
    const auto data = load();
    DataSource* source = data->source(Table::OpenEndWrench);
    source->selectionStep(6);
    QSignalSpy moved(source, &DataSource::currentRowChanged);
    source->selectionStep(32767);
    EXPECT_EQ(source->currentRow(), 7);
    EXPECT_EQ(moved.count(), 0);
    EXPECT_EQ(fixture::currentCell(*source, u"Aoew"), Cell("7.001"));
}

TEST_F(Loading, DataSourcesMoveIndependently) {
    useJet();
    const auto data = load();
    data->source(Table::CounterboredIn)->selectionStep(4);
    EXPECT_EQ(data->source(Table::CounterboredIn)->currentRow(), 5);
    EXPECT_EQ(fixture::currentCell(*data->source(Table::CounterboredIn), u"CB_dia"), Cell("5.001"));
    for (const auto& spec : catalogue()) {
        if (spec.id != Table::CounterboredIn) {
            EXPECT_EQ(data->source(spec.id)->currentRow(), 1) << spec.table;
        }
    }
    EXPECT_EQ(fixture::currentCell(*data->source(Table::CounterboredMm), u"CB_dia_mm"),
              Cell("1.001"));
}

TEST(GeneratedDatabase, HoldsEveryTableWithItsColumnsAndLoadsWithoutError) {
    const QString bin = QCoreApplication::applicationDirPath();
    const auto data = ReferenceData::load(bin);
    EXPECT_EQ(data->errors(), QStringList());
    for (const auto& spec : catalogue()) {
        EXPECT_TRUE(data->source(spec.id)->available()) << spec.table;
    }
    // Blank cells carry their reason from data/SOURCES.md; filled cells have none.
    const DataSource* screws = data->source(Table::ScrewDataIn);
    EXPECT_TRUE(screws->blankReason("HexH", 1).startsWith("not defined: "));         // #0
    EXPECT_TRUE(screws->blankReason("RoundH", 18).startsWith("no public source: ")); // 3/4
    EXPECT_EQ(screws->blankReason("HexH", 2), QString());
    EXPECT_TRUE(data->source(Table::Socket750)->blankReason("Ps4", 5).startsWith("no public "));
}

} // namespace
