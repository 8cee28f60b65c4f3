// The compact record set: each cell reads back as it was added, NULL unlike empty text.

#include "refdata/recordset.h"

#include <gtest/gtest.h>

#include <string>

using namespace tk::refdata;

namespace {

RecordSet twoColumns() {
    RecordSet records;
    records.columns = QStringList{"a", "b"};
    return records;
}

TEST(RecordSetCells, ReadBackAsAdded) {
    RecordSet records = twoColumns();
    records.appendRow({QString(), std::nullopt});
    records.appendRow({"x", QStringLiteral("\u00f8 \u2300 \U0001F529")});
    records.appendRow({std::nullopt, ""});
    const Row expected[] = {{QString(), std::nullopt},
                            {"x", QStringLiteral("\u00f8 \u2300 \U0001F529")},
                            {std::nullopt, QString()}};
    ASSERT_EQ(records.rowCount(), 3);
    ASSERT_EQ(records.columnCount(), 2);
    for (int r = 0; r < 3; ++r) {
        EXPECT_EQ(records.row(r), expected[r]) << "row " << r;
        for (int c = 0; c < 2; ++c) {
            EXPECT_EQ(records.value(r, c), expected[r][std::size_t(c)]) << r << "," << c;
            EXPECT_EQ(records.isNull(r, c), !expected[r][std::size_t(c)].has_value());
        }
    }
    // Outside the table: no cell.
    for (const auto& [r, c] : {std::pair{-1, 0}, {3, 0}, {0, -1}, {0, 2}}) {
        EXPECT_EQ(records.value(r, c), std::nullopt) << r << "," << c;
        EXPECT_TRUE(records.isNull(r, c)) << r << "," << c;
    }
}

TEST(RecordSetCells, Utf8ReadsAsQStringReadsIt) {
    const std::string utf8Cases[] = {
        "",
        "plain .4219",
        "\xC3\xB8 M1.6 \xE2\x8C\x80",
        "\xEF\xBB\xBF"
        "after a BOM",
        "cut \xE2\x8C",       // a sequence cut short at the end
        "bad \xFF\xC0\x80 x", // bytes UTF-8 never has, an overlong NUL
        std::string("nul\0inside", 10),
    };
    for (const std::string& utf8 : utf8Cases) {
        RecordSet records = twoColumns();
        records.appendRow();
        const QString asQString = QString::fromUtf8(utf8.data(), qsizetype(utf8.size()));
        records.appendUtf8(utf8);
        records.appendText(asQString);
        EXPECT_EQ(records.value(0, 0), asQString) << utf8;
        EXPECT_EQ(records.value(0, 1), asQString) << utf8;
    }
}

TEST(RecordSetCells, RowsAreAlwaysAsWideAsTheColumns) {
    RecordSet shortRows = twoColumns();
    shortRows.appendRow({"1"});
    shortRows.appendRow({"2", "3", "dropped"});
    shortRows.appendRow({"4"});
    RecordSet full = twoColumns();
    full.appendRow({"1", std::nullopt});
    full.appendRow({"2", "3"});
    full.appendRow({"4", std::nullopt});
    EXPECT_EQ(shortRows, full);
    EXPECT_EQ(shortRows.value(2, 1), std::nullopt);

    RecordSet noColumns;
    noColumns.appendRow();
    noColumns.appendRow();
    EXPECT_EQ(noColumns.rowCount(), 2);
}

TEST(RecordSetCells, EqualityTellsNullFromEmptyAndSeesEveryCell) {
    const auto make = [](const Row& last) {
        RecordSet records = twoColumns();
        records.appendRow({"1", "2"});
        records.appendRow(last);
        return records;
    };
    EXPECT_EQ(make({"a", ""}), make({"a", ""}));
    EXPECT_NE(make({"a", ""}), make({"a", std::nullopt}));
    EXPECT_NE(make({"a", "b"}), make({"ab", ""})); // same text, split elsewhere
    EXPECT_NE(make({"a", "b"}), make({"a", "c"}));
    RecordSet renamed = make({"a", "b"});
    renamed.columns[1] = "B";
    EXPECT_NE(renamed, make({"a", "b"}));
    RecordSet longer = make({"a", "b"});
    longer.appendRow();
    EXPECT_NE(longer, make({"a", "b"}));
}

} // namespace
