// The page decoding of the Jet reader on rows made by hand: text in every Jet 4 form, rows
// whose bookkeeping points outside them, dates, encoded pages and the header's password.

#include "refdata/jetreader/jetpages.h"

#include <gtest/gtest.h>

#include <limits>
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
