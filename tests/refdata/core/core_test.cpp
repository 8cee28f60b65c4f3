// The look-up core: the selection step, the drive sets, the start-up steps, the problems'
// words and the blank fields' words.

#include "refdata/core/blank.h"
#include "refdata/core/catalogue.h"
#include "refdata/core/problem.h"
#include "refdata/core/selection.h"
#include "refdata/core/socketdrives.h"
#include "refdata/core/startup.h"

#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

using namespace tk::refdata;
using tk::ControlWrite;

namespace {

struct StepCase {
    const char* name;
    int listIndex;
    int currentRow;
    int rowCount;
    bool available;
    Move expected;
};

TEST(SelectionStep, FromListIndexToRow) {
    const StepCase cases[] = {
        {"first item, row 1", 0, 3, 25, true, {1, std::nullopt}},
        {"last item, last row", 24, 1, 25, true, {25, std::nullopt}},
        {"the same item again", 7, 8, 25, true, {8, std::nullopt}},
        {"a row the table lacks", 25, 1, 25, true, {0, ProblemKind::NoRow}},
        {"no item: row 0", -1, 4, 25, true, {0, ProblemKind::NoRow}},
        {"index 32766: row 32767, which the table lacks",
         32766,
         2,
         25,
         true,
         {0, ProblemKind::NoRow}},
        {"index 32766 of a table that holds it", 32766, 2, 32767, true, {32767, std::nullopt}},
        {"index 32767 overflows, the row stays", 32767, 7, 40000, true, {7, ProblemKind::Overflow}},
        {"beyond 16 bits overflows", 70000, 7, 25, true, {7, ProblemKind::Overflow}},
        {"below 16 bits overflows", -32769, 7, 25, true, {7, ProblemKind::Overflow}},
        {"lowest 16-bit index: row -32767", -32768, 7, 25, true, {0, ProblemKind::NoRow}},
        {"a table without rows moves silently", 3, 0, 0, true, {0, std::nullopt}},
        {"a table that could not be read moves silently", 3, 0, 0, false, {0, std::nullopt}},
        {"overflow on an unread table still overflows",
         32767,
         0,
         0,
         false,
         {0, ProblemKind::Overflow}},
    };
    for (const StepCase& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(selectionStep(c.listIndex, c.currentRow, c.rowCount, c.available), c.expected);
    }
}

TEST(SelectionStep, MovesOfTheGrid) {
    EXPECT_EQ(moveTo(1, 12, true), (Move{1, std::nullopt}));
    EXPECT_EQ(moveTo(12, 12, true), (Move{12, std::nullopt}));
    EXPECT_EQ(moveTo(13, 12, true), (Move{0, ProblemKind::NoRow}));
    EXPECT_EQ(moveTo(0, 12, true), (Move{0, ProblemKind::NoRow}));
    EXPECT_EQ(moveTo(1LL << 40, 12, true), (Move{0, ProblemKind::NoRow}));
}

TEST(SocketDrives, EachDriveShowsItsListAndItsFiveFields) {
    for (int drive = 0; drive < kDriveCount; ++drive) {
        SCOPED_TRACE(drive);
        const auto writes = driveSwitch(drive);
        ASSERT_EQ(writes.size(), 25u);
        EXPECT_EQ(writes[0], (ControlWrite{"TxtSW_SDrive", ControlWrite::Property::Text,
                                           std::string(kDriveSets[std::size_t(drive)].caption)}));
        std::vector<std::string> shown;
        std::vector<std::string> order;
        for (std::size_t i = 1; i < writes.size(); ++i) {
            EXPECT_EQ(writes[i].property, ControlWrite::Property::Visible);
            order.push_back(writes[i].control);
            if (writes[i].flag)
                shown.push_back(writes[i].control);
        }
        const char digit = char('1' + drive);
        const std::string list(kDriveSets[std::size_t(drive)].list);
        EXPECT_EQ(shown, (std::vector<std::string>{
                             list, std::string("txtNs") + digit, std::string("txtMs") + digit,
                             std::string("txtKs") + digit, std::string("txtLs") + digit,
                             std::string("txtPs") + digit}));
        // Lists in drive order, then the fields letter by letter, each in drive order.
        EXPECT_EQ(std::vector<std::string>(order.begin(), order.begin() + 5),
                  (std::vector<std::string>{"ComboSDrive_250", "ComboSDrive_375", "ComboSDrive_500",
                                            "ComboSDrive_750", "txtNs1"}));
        EXPECT_EQ(order.back(), "txtPs4");
    }
    EXPECT_TRUE(driveSwitch(-1).empty());
    EXPECT_TRUE(driveSwitch(4).empty());
}

TEST(SocketDrives, OptionsListsAndTables) {
    const struct {
        const char* option;
        int drive;
        const char* caption;
        const char* dataSource;
    } cases[] = {
        {"OptSW_250", 0, ".250", "DataEnvSocket250"},
        {"OptSW_SDrive_375", 1, ".375", "DataEnvSocket375"},
        {"OptSW_SDrive_500", 2, ".500", "DataEnvSocket500"},
        {"OptSW_SDrive_750", 3, ".750", "DataEnvSocket750"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.option);
        EXPECT_EQ(driveOfOption(c.option), c.drive);
        const DriveSet& set = kDriveSets[std::size_t(c.drive)];
        EXPECT_EQ(set.caption, c.caption);
        EXPECT_STREQ(catalogue()[std::size_t(set.table)].dataSource, c.dataSource);
        // Every field of the drive shows its own table's column of the same name.
        for (const char letter : kDriveFieldLetters) {
            const std::string field = driveField(letter, c.drive);
            bool found = false;
            for (const char* column : catalogue()[std::size_t(set.table)].columns)
                found = found || field == std::string("txt") + column;
            EXPECT_TRUE(found) << field;
        }
    }
    EXPECT_EQ(driveOfOption("OptRA_ab"), std::nullopt);
}

TEST(StartSteps, FormLoadInItsOrder) {
    std::vector<std::string> steps;
    for (const StartStep& s : startSteps())
        steps.push_back(s.list.empty() ? "option " + std::string(s.option)
                                       : std::string(s.list) + " " + std::to_string(s.index));
    EXPECT_EQ(steps, (std::vector<std::string>{
                         "ComboScrewData 0", "ComboScrDatMM 5", "ComboCB_in 0", "ComboCB_mm 0",
                         "ComboBoxWrench 0", "CombOpenEndWrench 0", "option OptRA_ab",
                         "option OptSine", "ComboSDrive_250 0", "ComboSDrive_375 0",
                         "ComboSDrive_500 0", "ComboSDrive_750 0"}));
}

TEST(Catalogue, ElevenTablesFoundByDataSourceAndTable) {
    ASSERT_EQ(catalogue().size(), std::size_t(tableCount));
    std::set<std::string> names;
    for (const TableSpec& spec : catalogue()) {
        EXPECT_EQ(findTableSpec(spec.dataSource), &spec);
        EXPECT_EQ(findTable(spec.table), &spec);
        names.insert(spec.table);
    }
    EXPECT_EQ(names.size(), catalogue().size());
    EXPECT_EQ(findTableSpec("DataEnvNothing"), nullptr);
    EXPECT_EQ(findTable("box wrench"), nullptr); // the exact name
    EXPECT_TRUE(catalogue()[std::size_t(Table::DecimalEquivalents)].columns.empty());
}

Problem problem(ProblemKind kind) {
    Problem p;
    p.kind = kind;
    p.file = "Tolvane-Kestrix.mdb";
    p.folder = "/home/u/kx";
    return p;
}

TEST(Problems, WordedForEveryKind) {
    Problem unusable = problem(ProblemKind::FileUnusable);
    unusable.detail.kind = FaultKind::NotJet;
    Problem missing = problem(ProblemKind::FileMissing);
    Problem missingWithCopy = missing;
    missingWithCopy.copy = {"/opt/kx/bin", true};
    Problem unusableWithCopy = unusable;
    unusableWithCopy.copy = {"/opt/kx/share", false};
    Problem table = problem(ProblemKind::TableMissing);
    table.table = "SocketDrive750";
    Problem damaged = problem(ProblemKind::FileDamaged);
    Fault pastEnd;
    pastEnd.kind = FaultKind::DataPagePastEnd;
    pastEnd.page = 70;
    Fault mapShort;
    mapShort.kind = FaultKind::UsageMapShort;
    Fault cut;
    cut.kind = FaultKind::NotWholePages;
    cut.number = 290000;
    cut.number2 = 4096;
    damaged.failedTables = {{"Box Wrench", pastEnd}};
    Problem damagedTwo = damaged;
    damagedTwo.damage = cut;
    damagedTwo.failedTables.push_back({"SocketDrive750", mapShort});
    damagedTwo.copy = {"/opt/kx/share", false};
    Problem cutWhole = problem(ProblemKind::FileDamaged);
    cutWhole.damage = cut;
    Problem copyShown = missingWithCopy;
    copyShown.copyShown = true;
    Problem copyDamaged = copyShown;
    copyDamaged.copy.besideProgram = false;
    copyDamaged.failedTables = damaged.failedTables;
    Problem copyUnusable = missingWithCopy;
    copyUnusable.detail.kind = FaultKind::FileEmpty;
    Problem column = problem(ProblemKind::ColumnMissing);
    column.table = "Box Wrench";
    column.column = "C";
    Problem noRow = problem(ProblemKind::NoRow);
    noRow.table = "SocketDrive375";
    noRow.row = 5;
    noRow.rows = 3;
    Problem overflow = problem(ProblemKind::Overflow);
    overflow.table = "SocketDrive375";
    overflow.row = 32767;
    Problem ole = problem(ProblemKind::TypeUnread);
    ole.table = "Decimal Equivlents";
    ole.column = "Picture";
    ole.jetType = 11;
    ole.cellRows = {4};
    Problem unknown = ole;
    unknown.column = "Strange";
    unknown.jetType = 17;
    unknown.cellRows = {1, 2, 3, 4, 5, 6, 9, 12};
    Problem decimal = problem(ProblemKind::CellsUnread);
    decimal.table = "Box Wrench";
    decimal.column = "A";
    decimal.jetType = 16;
    decimal.precision = 18;
    decimal.scale = 2;
    decimal.cellRows = {3, 7};
    Problem guid = decimal;
    guid.jetType = 15;
    guid.cellRows = {2, 5, 6, 7, 8, 9};
    const struct {
        const char* name;
        Problem problem;
        std::string words;
    } cases[] = {
        {"missing file", missing,
         "The reference database \"Tolvane-Kestrix.mdb\" was not found in the folder "
         "\"/home/u/kx\", the folder the program was started in. The look-up pages stay empty."},
        {"missing file, a copy beside the program", missingWithCopy,
         "The reference database \"Tolvane-Kestrix.mdb\" was not found in the folder "
         "\"/home/u/kx\", the folder the program was started in. A copy lies beside the program "
         "in \"/opt/kx/bin\": start the program from that folder. The look-up pages stay empty."},
        {"unusable file", unusable,
         "The reference database \"Tolvane-Kestrix.mdb\" in the folder \"/home/u/kx\" cannot be "
         "used: it is not an Access 97-2003 (Jet) database. The look-up pages stay empty."},
        {"unusable file, the installed copy", unusableWithCopy,
         "The reference database \"Tolvane-Kestrix.mdb\" in the folder \"/home/u/kx\" cannot be "
         "used: it is not an Access 97-2003 (Jet) database. The copy installed with the program "
         "lies in "
         "\"/opt/kx/share\": start the program from that folder, or copy the file from there. "
         "The look-up pages stay empty."},
        {"none of the tables", problem(ProblemKind::NoTables),
         "The reference database \"Tolvane-Kestrix.mdb\" in the folder \"/home/u/kx\" holds none "
         "of the program's tables (\"screw_data_in\", \"screw_data_mm\", \"CounterboredHole\", "
         "\"CounterboredHole_mm\", \"Box Wrench\", \"Open End Wrench\", \"SocketDrive250\", "
         "\"SocketDrive375\", \"SocketDrive500\", \"SocketDrive750\", \"Decimal Equivlents\"); it "
         "may be damaged or a different database. The look-up pages stay empty."},
        {"missing table", table,
         "The table \"SocketDrive750\" is missing from the reference database "
         "\"Tolvane-Kestrix.mdb\" in the folder \"/home/u/kx\"; its fields stay empty."},
        {"damaged file, one table", damaged,
         "The reference database \"Tolvane-Kestrix.mdb\" in the folder \"/home/u/kx\" is damaged "
         "or incomplete. One table could not be read; its fields stay empty: \"Box Wrench\" (its "
         "data page 70 lies past the end of the file)."},
        {"damaged file, two tables and a note, the installed copy", damagedTwo,
         "The reference database \"Tolvane-Kestrix.mdb\" in the folder \"/home/u/kx\" is damaged "
         "or incomplete: its length, 290000 bytes, is not a whole number of 4096-byte pages: it "
         "was cut short. 2 tables could not be read; their fields stay empty: "
         "\"Box Wrench\" (its data page 70 lies past the end of the file), \"SocketDrive750\" "
         "(its usage map is cut short). The copy installed with the program lies in "
         "\"/opt/kx/share\": start the program from that folder, or copy the file from there."},
        {"cut short, every table whole", cutWhole,
         "The reference database \"Tolvane-Kestrix.mdb\" in the folder \"/home/u/kx\" is damaged "
         "or incomplete: its length, 290000 bytes, is not a whole number of 4096-byte pages: it "
         "was cut short; every table could still be read whole."},
        {"missing file, the copy beside the program shown", copyShown,
         "The reference database \"Tolvane-Kestrix.mdb\" was not found in the folder "
         "\"/home/u/kx\", the folder the program was started in. The look-up pages show the copy "
         "beside the program, from the folder \"/opt/kx/bin\" (read-only)."},
        {"missing file, the installed copy shown and damaged", copyDamaged,
         "The reference database \"Tolvane-Kestrix.mdb\" was not found in the folder "
         "\"/home/u/kx\", the folder the program was started in. The look-up pages show the copy "
         "installed with the program, from the folder \"/opt/kx/bin\" (read-only). That copy is "
         "damaged or incomplete. One table could not be read; its fields stay empty: \"Box "
         "Wrench\" (its data page 70 lies past the end of the file)."},
        {"missing file, the copy unusable too", copyUnusable,
         "The reference database \"Tolvane-Kestrix.mdb\" was not found in the folder "
         "\"/home/u/kx\", the folder the program was started in. The copy beside the program, in "
         "the folder \"/opt/kx/bin\", cannot be used either: the file is empty (0 bytes); put the "
         "reference database (an SQLite 3 file, or an Access 97-2003 .mdb file) in its place. The "
         "look-up pages stay empty."},
        {"missing column", column,
         "The table \"Box Wrench\" of the reference database \"Tolvane-Kestrix.mdb\" in the "
         "folder \"/home/u/kx\" has no column \"C\"; its fields stay empty."},
        {"no such row", noRow,
         "The table \"SocketDrive375\" of the reference database \"Tolvane-Kestrix.mdb\" in the "
         "folder \"/home/u/kx\" has no row 5 (it holds 3 rows); its fields stay empty."},
        {"overflow", overflow,
         "Overflow: item 32767 of the size list of table \"SocketDrive375\" has no row number "
         "(the row number would pass 32767); nothing was moved."},
        {"a type not read, one value", ole,
         "The column \"Picture\" of the table \"Decimal Equivlents\" of the reference database "
         "\"Tolvane-Kestrix.mdb\" in the folder \"/home/u/kx\" is of a type the program cannot "
         "show (OLE Object); its value in row 4 stays empty."},
        {"a type no one knows, many values", unknown,
         "The column \"Strange\" of the table \"Decimal Equivlents\" of the reference database "
         "\"Tolvane-Kestrix.mdb\" in the folder \"/home/u/kx\" is of a type the program cannot "
         "show (type number 17); its values in rows 1, 2, 3, 4, 5 and 3 more stay empty."},
        {"Decimals that are not", decimal,
         "The column \"A\" (Decimal(18,2)) of the table \"Box Wrench\" of the reference "
         "database \"Tolvane-Kestrix.mdb\" in the folder \"/home/u/kx\" holds values the "
         "program cannot read in rows 3 and 7; they stay empty."},
        {"six cells, all listed", guid,
         "The column \"A\" (Replication ID) of the table \"Box Wrench\" of the reference "
         "database \"Tolvane-Kestrix.mdb\" in the folder \"/home/u/kx\" holds values the "
         "program cannot read in rows 2, 5, 6, 7, 8 and 9; they stay empty."},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(describe(c.problem), c.words);
    }
    EXPECT_EQ(startupReport({}), "");
    const Problem two[] = {table, column};
    EXPECT_EQ(startupReport(two),
              describe(table) + "\n\n" + describe(column) + "\n\nThe calculators work as usual.");
}

TEST(Problems, TheOneABlankFieldIsAbout) {
    Problem file = problem(ProblemKind::FileUnusable);
    Problem table = problem(ProblemKind::TableMissing);
    table.table = "SocketDrive750";
    Problem column = problem(ProblemKind::ColumnMissing);
    column.table = "Box Wrench";
    column.column = "C";
    Problem noRow = problem(ProblemKind::NoRow);
    noRow.table = "SocketDrive750";
    Problem damaged = problem(ProblemKind::FileDamaged);
    Fault mapShort;
    mapShort.kind = FaultKind::UsageMapShort;
    damaged.failedTables = {{"Open End Wrench", mapShort}};
    const std::vector<Problem> problems{noRow, column, table, damaged};
    EXPECT_EQ(problemFor(problems, "SocketDrive750", "Ks4", false), &problems[2]);
    EXPECT_EQ(problemFor(problems, "Box Wrench", "C", true), &problems[1]);
    EXPECT_EQ(problemFor(problems, "Box Wrench", "D", true), nullptr);
    EXPECT_EQ(problemFor(problems, "SocketDrive750", "Ks4", true), nullptr);
    // A table a damaged file could not give: the file's problem, which names it.
    EXPECT_EQ(problemFor(problems, "Open End Wrench", "Aoew", false), &problems[3]);
    // A table not read for a reason of the whole file: the first problem.
    const std::vector<Problem> whole{file};
    EXPECT_EQ(problemFor(whole, "Box Wrench", "C", false), &whole[0]);
    EXPECT_EQ(problemFor({}, "Box Wrench", "C", false), nullptr);
    // A value that could not be read: the cells of its rows, not the column's true NULLs.
    Problem unread = problem(ProblemKind::CellsUnread);
    unread.table = "Box Wrench";
    unread.column = "D";
    unread.jetType = 16;
    unread.cellRows = {2, 9};
    const std::vector<Problem> cells{unread, column};
    EXPECT_EQ(problemFor(cells, "Box Wrench", "D", true, 9), &cells[0]);
    EXPECT_EQ(problemFor(cells, "Box Wrench", "D", true, 3), nullptr);
    EXPECT_EQ(problemFor(cells, "Box Wrench", "D", true), nullptr);
    EXPECT_EQ(problemFor(cells, "Box Wrench", "C", true, 2), &cells[1]);
}

TEST(BlankNote, WordedForEveryReason) {
    Problem file = problem(ProblemKind::FileMissing);
    Problem table = problem(ProblemKind::TableMissing);
    table.table = "SocketDrive750";
    Problem column = problem(ProblemKind::ColumnMissing);
    column.table = "Box Wrench";
    column.column = "C";
    Problem ole = problem(ProblemKind::TypeUnread);
    ole.table = "Box Wrench";
    ole.column = "Picture";
    ole.jetType = 11;
    ole.cellRows = {2};
    const struct {
        const char* name;
        BlankCell cell;
        std::string note;
    } cases[] = {
        {"not defined",
         {true, true, nullptr, 1, "not defined: B18.6.3 has no #0 hex head.", ""},
         "No value: the standard does not define this size\n(B18.6.3 has no #0 hex head)."},
        {"no public source",
         {true, true, nullptr, 2, "no public source: a figure", ""},
         "No value: no public source gives it\n(a figure)."},
        {"no public source, nothing more",
         {true, true, nullptr, 2, "no public source: ...", ""},
         "No value: no public source gives it."},
        {"the column's provenance says no public source",
         {true, true, nullptr, 3, "", "no public source: none found"},
         "No value: no public source gives it\n(none found)."},
        {"the column's provenance says no public source, in its unit",
         {true, true, nullptr, 3, "", "no public source: left blank (none found); inch-pounds"},
         "No value: no public source gives it\n(left blank (none found))."},
        {"another reason",
         {true, true, nullptr, 3, "left out on purpose", ""},
         "No value\n(left out on purpose)."},
        {"the database says nothing",
         {true, true, nullptr, 3, "", "B18.3 Table 1; inch"},
         "No value: the database has no value for this size."},
        {"no row",
         {true, true, nullptr, 0, "not defined: x", ""},
         "No value: the database has no row for this size."},
        {"missing column",
         {true, true, &column, 1, "", ""},
         "No value: the database lacks this column.\nThe table \"Box Wrench\" of the reference "
         "database \"Tolvane-Kestrix.mdb\" in the folder \"/home/u/kx\" has no column \"C\"; its "
         "fields stay empty."},
        {"a value the program cannot read",
         {true, true, &ole, 2, "not defined: x", ""},
         "No value shown: the program cannot read the value the database holds here.\nThe column "
         "\"Picture\" of the table \"Box Wrench\" of the reference database "
         "\"Tolvane-Kestrix.mdb\" in the folder \"/home/u/kx\" is of a type the program cannot "
         "show (OLE Object); its value in row 2 stays empty."},
        {"missing table",
         {false, true, &table, 0, "", ""},
         "No value: this table could not be read.\nThe table \"SocketDrive750\" is missing from "
         "the reference database \"Tolvane-Kestrix.mdb\" in the folder \"/home/u/kx\"; its fields "
         "stay empty."},
        {"no database, a sentence to a line",
         {false, false, &file, 0, "", ""},
         "No value: no reference database could be opened.\nThe reference database "
         "\"Tolvane-Kestrix.mdb\" was not found in the folder \"/home/u/kx\", the folder the "
         "program was started in.\nThe look-up pages stay empty."},
        {"no database, no word why",
         {false, false, nullptr, 0, "", ""},
         "No value: no reference database could be opened."},
        {"a table not read, no word why",
         {false, true, nullptr, 0, "", ""},
         "No value: this table could not be read."},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(blankNote(c.cell), c.note);
    }
}

} // namespace
