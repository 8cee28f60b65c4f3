// The page decoding of the Jet reader on rows made by hand: text in every Jet 4 form, rows
// whose bookkeeping points outside them, dates, encoded pages and the header's password.

#include "refdata/jetreader/jetpages.h"

#include <gtest/gtest.h>

#include <array>
#include <cstdint>
#include <limits>
#include <optional>
#include <string>
#include <vector>

using namespace tk::refdata::jet;

namespace {

using ByteList = std::vector<unsigned char>;

TEST(JetPages, Jet4TextInEveryForm) {
    const struct {
        const char* name;
        ByteList bytes;
        const char* text;
    } cases[] = {
        {"UCS-2", {'M', 0, '6', 0}, "M6"},
        {"compressed", {0xFF, 0xFE, 'M', '6'}, "M6"},
        {"compressed, then two-byte, then compressed",
         {0xFF, 0xFE, 'a', 0, 0x13, 0x20, 0, 'b'},
         "a\u2013b"},
        {"Latin-1 compressed", {0xFF, 0xFE, 'G', 'r', 0xF6, 0xDF, 'e'}, "Gr\u00f6\u00dfe"},
        {"surrogate pair", {0x3D, 0xD8, 0x29, 0xDD}, "\U0001F529"},
        {"lone surrogate", {'a', 0, 0x3D, 0xD8}, "a\uFFFD"},
        {"odd last byte", {'a', 0, 'b'}, "a"},
        {"FF FE alone is a character", {0xFF, 0xFE}, "\uFEFF"},
        {"empty", {}, ""},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(jet4Text(c.bytes), c.text) << c.name;
    }
}

// A Jet 4 row of one Long (fixed, column 0) and one Text (variable, column 1) holding "ab".
ByteList jet4Row() {
    return {2,   0,         // two cells
            7,   0, 0,   0, // the Long: 7
            'a', 0, 'b', 0, // the Text
            10,  0,         // end of the variable data
            6,   0,         // the Text starts at 6
            1,   0,         // one variable cell
            0x03};          // neither is NULL
}

TEST(JetPages, RowsWithMoreOrFewerCellsThanTheTable) {
    const ByteList row = jet4Row();
    const ColumnLayout longColumn{0, 0, 0, 4, true};
    const ColumnLayout textColumn{1, 0, 0, 0, false};
    const ColumnLayout added{2, 1, 0, 0, false}; // a column the row predates
    const std::vector<ColumnLayout> table{textColumn, added};
    const auto cells = crackRow(row, 0, row.size(), false, true, table);
    ASSERT_TRUE(cells);
    ASSERT_EQ(cells->size(), 2u);
    EXPECT_FALSE((*cells)[0].null);
    EXPECT_EQ((*cells)[0].start, 6u);
    EXPECT_EQ((*cells)[0].size, 4u);
    EXPECT_TRUE((*cells)[1].null);
    const std::vector<ColumnLayout> both{longColumn, textColumn};
    EXPECT_TRUE(crackRow(row, 0, row.size(), false, true, both));
}

// Rows written while the table had no variable column end with their fixed data and null mask:
// the 64-byte row of 16 cells that Access leaves (ID, a Boolean, 14 Longs), in both formats,
// with the Text column added after it and a Long after that. Its last fixed bytes must not be
// taken for a count of variable cells.
TEST(JetPages, RowsOlderThanTheFirstVariableColumnHaveNoOffsets) {
    for (const bool jet3 : {false, true}) {
        SCOPED_TRACE(jet3 ? "Jet 3" : "Jet 4");
        const std::size_t countSize = jet3 ? 1 : 2;
        ByteList row{16};
        if (!jet3) {
            row.push_back(0);
        }
        std::vector<ColumnLayout> table{{0, 0, 0, 4, true}, {1, 0, 0, 0, true}};
        for (unsigned k = 0; k < 15; ++k) {
            const unsigned value = k == 14 ? 0x0101 : 100 + k; // ends in bytes a count could be
            for (int b = 0; b < 4; ++b) {
                row.push_back(static_cast<unsigned char>(value >> (8 * b)));
            }
            if (k > 0) {
                table.push_back({k + 1, 0, 4 * k, 4, true});
            }
        }
        row.push_back(0xFD); // every cell but the Boolean (False) holds a value
        row.push_back(0xFF);
        table.push_back({16, 0, 0, 0, false}); // the Text added later
        table.push_back({17, 0, 60, 4, true}); // and a Long after it
        ASSERT_EQ(row.size(), countSize + 60 + 2);
        const auto cells = crackRow(row, 0, row.size(), jet3, true, table);
        ASSERT_TRUE(cells);
        ASSERT_EQ(cells->size(), table.size());
        EXPECT_FALSE((*cells)[0].null);
        EXPECT_EQ((*cells)[0].start, countSize);
        EXPECT_TRUE((*cells)[1].null); // the Boolean's bit is clear
        EXPECT_FALSE((*cells)[15].null);
        EXPECT_EQ((*cells)[15].start, countSize + 56);
        EXPECT_TRUE((*cells)[16].null);
        EXPECT_TRUE((*cells)[17].null);
        // Fixed data past the row is still damage.
        table.push_back({3, 0, 62, 4, true});
        EXPECT_FALSE(crackRow(row, 0, row.size(), jet3, true, table));
    }
    // A row that has a variable cell keeps reading through its offsets.
    const std::vector<ColumnLayout> textFirst{{1, 0, 0, 0, false}, {0, 0, 0, 4, true}};
    const ByteList row = jet4Row();
    const auto cells = crackRow(row, 0, row.size(), false, true, textFirst);
    ASSERT_TRUE(cells);
    EXPECT_EQ((*cells)[0].start, 6u);
    EXPECT_EQ((*cells)[0].size, 4u);
}

// A row written while the table's only Text column existed keeps its offsets after the column
// was deleted: the Long still reads, wherever the offsets say the data ends.
TEST(JetPages, RowsOfADeletedVariableColumnKeepTheirOffsets) {
    const ByteList row = jet4Row();
    const std::vector<ColumnLayout> table{{0, 0, 0, 4, true}, {2, 0, 0, 0, false}};
    const auto cells = crackRow(row, 0, row.size(), false, true, table);
    ASSERT_TRUE(cells);
    EXPECT_EQ((*cells)[0].start, 2u);
    EXPECT_FALSE((*cells)[0].null);
    EXPECT_TRUE((*cells)[1].null);
}

TEST(JetPages, ReplicationIdsAsAccessShowsThem) {
    const ByteList guid{0xF4, 0x2D, 0xE9, 0x3D, 0x8A, 0x37, 0x52, 0x4B,
                        0x8F, 0xFF, 0xF1, 0xD2, 0x04, 0x55, 0x8D, 0x79};
    EXPECT_EQ(guidText(guid), "{3DE92DF4-378A-4B52-8FFF-F1D204558D79}");
    EXPECT_EQ(guidText(ByteList(16)), "{00000000-0000-0000-0000-000000000000}");
    EXPECT_EQ(guidText(ByteList(15)), "");
}

// A sign byte, then four 32-bit little-endian words, the most significant first.
ByteList decimalCell(bool negative, std::array<std::uint32_t, 4> words) {
    ByteList cell{static_cast<unsigned char>(negative ? 0x80 : 0x00)};
    for (const std::uint32_t w : words) {
        for (int b = 0; b < 4; ++b) {
            cell.push_back(static_cast<unsigned char>(w >> (8 * b)));
        }
    }
    return cell;
}

TEST(JetPages, DecimalsAtTheirScaleExactly) {
    const struct {
        bool negative;
        std::array<std::uint32_t, 4> words;
        unsigned precision;
        unsigned scale;
        std::optional<std::string> text;
    } cases[] = {
        {false, {0, 0, 0, 15300}, 18, 2, "153"},
        {true, {0, 0, 0, 15325}, 18, 2, "-153.25"},
        {false, {0, 0, 0, 125}, 18, 3, "0.125"},
        {true, {0, 0, 0, 1}, 18, 3, "-0.001"},
        {true, {0, 0, 0, 0}, 18, 2, "0"},
        {false, {0, 0, 0, 1}, 28, 10, "0.0000000001"},
        {false, {0, 0, 0, 50}, 5, 5, "0.0005"},
        {false, {0, 0, 0, 7}, 28, 0, "7"},
        // 10^28 - 1, the most 28 digits hold, as a whole number and as a fraction.
        {false, {0, 0x204FCE5E, 0x3E250261, 0x0FFFFFFF}, 28, 0, "9999999999999999999999999999"},
        {true, {0, 0x204FCE5E, 0x3E250261, 0x0FFFFFFF}, 28, 28, "-0.9999999999999999999999999999"},
        // 2^64 at scale 4: the middle words carry.
        {false, {0, 1, 0, 0}, 28, 4, "1844674407370955.1616"},
        // More digits than the precision, and signs and scales no Decimal has.
        {false, {0, 0, 0, 100000}, 5, 5, std::nullopt},
        {false, {1, 0, 0, 0}, 28, 0, std::nullopt},
        {false, {0, 0, 0, 1}, 29, 0, std::nullopt},
        {false, {0, 0, 0, 1}, 4, 5, std::nullopt},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(decimalText(decimalCell(c.negative, c.words), c.precision, c.scale), c.text)
            << c.text.value_or("(none)");
    }
    ByteList sign = decimalCell(false, {0, 0, 0, 1});
    sign[0] = 0x01;
    EXPECT_EQ(decimalText(sign, 18, 0), std::nullopt);
    EXPECT_EQ(decimalText(ByteList(16), 18, 0), std::nullopt);
}

TEST(JetPages, RowsThatPointOutsideThemselvesAreRefused) {
    const std::vector<ColumnLayout> table{{0, 0, 0, 4, true}, {1, 0, 0, 0, false}};
    const struct {
        const char* name;
        std::size_t at;
        unsigned char value;
    } damage[] = {
        {"text ends past the row", 10, 40},
        {"text starts after it ends", 12, 11},
        {"more variable cells than fit", 14, 9},
        {"cell count needs a larger null mask", 0, 200},
    };
    for (const auto& d : damage) {
        ByteList row = jet4Row();
        row[d.at] = d.value;
        EXPECT_FALSE(crackRow(row, 0, row.size(), false, true, table)) << d.name;
    }
    const ByteList row = jet4Row();
    EXPECT_FALSE(crackRow(row, 4, row.size(), false, true, table)) << "row past the page";
    // Fixed data past the row: a Long at offset 20.
    const std::vector<ColumnLayout> wide{{0, 0, 20, 4, true}};
    EXPECT_FALSE(crackRow(row, 0, row.size(), false, true, wide));
}

TEST(JetPages, RowOffsetTablesThatDoNotFitThePageAreRefused) {
    ByteList page(2048);
    page[8] = 2;     // two rows
    page[10] = 0xF0; // row 0 at 0x7F0
    page[11] = 0x07;
    page[12] = 0x00; // row 1 at 0x800: past row 0's start
    page[13] = 0x08;
    EXPECT_FALSE(rowSlots(page, true));
    page[12] = 0xE0;        // row 1 at 0x7E0
    page[13] = 0x07 | 0xC0; // deleted
    const auto slots = rowSlots(page, true);
    ASSERT_TRUE(slots);
    EXPECT_EQ((*slots)[0].size, 16u);
    EXPECT_EQ((*slots)[1].flags, rowDeleted | rowMoved);
    page[8] = 0xFF; // more entries than the page holds
    page[9] = 0x07;
    EXPECT_FALSE(rowSlots(page, true));
}

TEST(JetPages, DatesKeepTheirCenturyInIso8601) {
    const struct {
        double days;
        const char* text;
    } cases[] = {
        {2184.0, "1905-12-23"},
        {38709.0, "2005-12-23"},
        {10652.999988425925, "1929-02-28T23:59:59"},
        {47668.354166666664, "2030-07-04T08:30:00"},
        {73050.5, "2099-12-31T12:00:00"},
        {0.25, "1899-12-30T06:00:00"},
        {-1.25, "1899-12-29T06:00:00"}, // before day 0 the time still counts forward
        {-657434.0, "0100-01-01"},
        {2958465.999988426, "9999-12-31T23:59:59"},
        {38046.42743055556 + 0.25 / 86400, "2004-02-29T10:15:30.25"},
        {38046.999999999, "2004-03-01"}, // rounds up to the next midnight
        {0.0, "1899-12-30"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(dateText(c.days), std::optional<std::string>(c.text)) << c.text;
    }
    for (const double outside :
         {-657435.0, 2958466.0, 1e300, std::numeric_limits<double>::quiet_NaN()}) {
        EXPECT_EQ(dateText(outside), std::nullopt) << outside;
    }
}

// RC4 is its own inverse: encoding a page with its key and page number and decoding it again
// gives the page back; another page number or key gives something else; the header page and
// a file without key are left as they are.
TEST(JetPages, EncodedPagesDecodeWithTheKeyAndThePageNumber) {
    ByteList page(4096);
    for (std::size_t i = 0; i < page.size(); ++i) {
        page[i] = static_cast<unsigned char>(i * 7);
    }
    ByteList coded = page;
    decodePage(coded, 5, 0x12345678);
    EXPECT_NE(coded, page);
    ByteList wrong = coded;
    decodePage(wrong, 6, 0x12345678);
    EXPECT_NE(wrong, page);
    decodePage(coded, 5, 0x12345678);
    EXPECT_EQ(coded, page);
    decodePage(coded, 0, 0x12345678);
    decodePage(coded, 5, 0);
    EXPECT_EQ(coded, page);
}

} // namespace
