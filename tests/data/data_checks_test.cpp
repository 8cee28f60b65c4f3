// Plausibility checks on data/*.csv, the source of the default reference database.
// They do not restate the tables; they catch typing errors: a wrong row count, a value in
// the wrong notation or unit, a dimension that shrinks as the size grows, a counterbore
// smaller than the head it takes, a tap drill outside its thread.

#include <gtest/gtest.h>

#include <cctype>
#include <cmath>
#include <fstream>
#include <map>
#include <optional>
#include <regex>
#include <sstream>
#include <string>
#include <vector>

namespace {

using Cell = std::optional<std::string>;
// Reads each CSV table in the data directory with a small quoted-field parser and checks it
// against fixed expectations rather than its values. TableCheck covers exact headers, row counts
// and number notation per unit, and HeadStyleCheck covers head heights and widths that grow with
// size and come in pairs. CounterboreCheck requires counterbores larger than the fits and the
// socket heads they take, and standalone tests check box wrench openings and clearances and drill
// decimals that rise, match their fractions and lie within their taps' threads. readCsv turns the
// first record into the header and the rest into rows of optional cells, and number looks cells up
// by header name through Csv::column. Tables with no data rows are skipped.
struct Csv {
    std::vector<std::string> header;
    std::vector<std::vector<Cell>> rows;
    // Index of the first header equal to name, or -1 when none is, which number treats as no
    // value.
    int column(const std::string& name) const {
        for (size_t i = 0; i < header.size(); ++i)
            if (header[i] == name)
                return int(i);
        return -1;
    }
};

// Comma-separated, double quotes around a field that holds a comma or a quote; an empty
// unquoted field is no value.
Csv readCsv(const std::string& table) {
    // Binary mode hands \r\n line ends to the parser unchanged; the whole file is read into one
    // string first.
    std::ifstream in(std::string(KESTRIX_DATA_DIR) + "/" + table + ".csv", std::ios::binary);
    if (!in)
        throw std::runtime_error("cannot open data/" + table + ".csv");
    std::stringstream ss;
    ss << in.rdbuf();
    const std::string text = ss.str();

    std::vector<std::vector<Cell>> records;
    std::vector<Cell> record;
    std::string field;
    bool quoted = false, wasQuoted = false, inQuotes = false;
    // An unquoted empty field becomes an empty optional while a quoted "" keeps an empty string,
    // so a blank cell and an explicitly empty text stay apart.
    auto endField = [&] {
        record.push_back(field.empty() && !wasQuoted ? Cell{} : Cell{field});
        field.clear();
        wasQuoted = quoted = false;
    };
    for (size_t i = 0; i < text.size(); ++i) {
        const char ch = text[i];
        if (inQuotes) {
            // Inside quotes a doubled quote stands for one literal quote and consumes both
            // characters; a single quote ends the quoted part.
            if (ch == '"' && i + 1 < text.size() && text[i + 1] == '"') {
                field += '"';
                ++i;
            } else if (ch == '"') {
                inQuotes = false;
            } else {
                field += ch;
            }
        } else if (ch == '"' && field.empty()) {
            // A quote opens quoting only at the start of a field; one appearing later is kept as
            // text by the last branch.
            inQuotes = quoted = wasQuoted = true;
        } else if (ch == ',') {
            endField();
        } else if (ch == '\n' || ch == '\r') {
            // \r\n counts as one line end, and a lone \r or \n also ends a record.
            if (ch == '\r' && i + 1 < text.size() && text[i + 1] == '\n')
                ++i;
            endField();
            records.push_back(std::move(record));
            record.clear();
        } else {
            field += ch;
        }
    }
    // A last line without a line end is still stored; a file ending in a line end leaves field and
    // record empty and adds nothing.
    if (!field.empty() || !record.empty()) {
        endField();
        records.push_back(std::move(record));
    }
    Csv csv;
    // An empty file yields no header and no rows.
    if (records.empty())
        return csv;
    for (const Cell& c : records.front())
        csv.header.push_back(c.value_or(""));
    csv.rows.assign(records.begin() + 1, records.end());
    return csv;
}

// Unit picks the notation a column must follow: Millimetre uses kMm, Torque kTorque, Inch and
// Opening both fall to kInch; only Inch and Millimetre get an upper bound.
enum class Unit { Inch, Millimetre, Torque, Opening };

// Exactly three decimals and no leading zero, so "0.060" and "1.25" fail.
const std::regex kInch(R"(^([1-9][0-9]*)?\.[0-9]{3}$)");      // .060, 1.250
// No leading zero before a whole part other than 0 itself and no trailing zero after the point, so
// "05" and "10.0" fail.
const std::regex kMm(R"(^(0|[1-9][0-9]*)(\.[0-9]*[1-9])?$)"); // 5.5, 10, 0.35
const std::regex kTorque(R"(^[1-9][0-9]*$)");                 // whole inch-pounds
// Exactly four places and no whole part, so ".136" fails.
const std::regex kDrillDecimal(R"(^\.[0-9]{4}$)");            // .0135

// rows counts data rows, header excluded; columns lists each header name in file order with the
// unit its values use.
struct TableSpec {
    std::string name;
    int rows;
    std::vector<std::pair<std::string, Unit>> columns;
};

std::vector<std::pair<std::string, Unit>> allOf(std::initializer_list<const char*> names,
                                                Unit unit) {
    std::vector<std::pair<std::string, Unit>> out;
    for (const char* n : names)
        out.emplace_back(n, unit);
    return out;
}

// For digit '1' this gives Ks1, Ls1, Ms1 and Ns1 in inches, then Ps1 in torque.
std::vector<std::pair<std::string, Unit>> socketColumns(char digit) {
    std::vector<std::pair<std::string, Unit>> out;
    for (char letter : std::string("KLMN"))
        out.emplace_back(std::string{letter, 's', digit}, Unit::Inch);
    out.emplace_back(std::string{'P', 's', digit}, Unit::Torque);
    return out;
}

const std::vector<TableSpec>& tableSpecs() {
    // Built once on first call, so the returned reference stays valid for the whole run.
    static const std::vector<TableSpec> specs = [] {
        std::vector<TableSpec> s;
        s.push_back({"screw_data_in", 18,
                     allOf({"TrussH",      "TrussW",     "PanH",    "PanW",    "BinderH",
                            "BinderW",     "RoundH",     "RoundW",  "HexH",    "HexW",
                            "FillisterH",  "FillisterW", "SicketH", "SocketW", "SocketFlatH",
                            "SocketFlatW", "OvalH",      "OvalW",   "FlatH",   "FlatW"},
                           Unit::Inch)});
        s.push_back(
            {"screw_data_mm", 17,
             allOf({"PanHmm", "PanWmm", "FlangeHexHmm", "FlangeHexWmm", "SicketHmm", "SocketWmm",
                    "FlatHmm", "FlatWmm", "OvalHmm", "OvalWmm", "SocketFlatHmm", "SocketFlatWmm"},
                   Unit::Millimetre)});
        s.push_back({"CounterboredHole", 20,
                     allOf({"CB_dia", "CB_depth", "CS_dia", "NormalFit", "CloseFit"}, Unit::Inch)});
        s.push_back({"CounterboredHole_mm", 16,
                     allOf({"CB_dia_mm", "CB_depth_mm", "CS_dia_mm", "NormalFit_mm", "CloseFit_mm"},
                           Unit::Millimetre)});
        // The box wrench header is WO, the opening, in kInch notation without the inch bound, then
        // A to D in inches and E in torque.
        auto box = allOf({"WO"}, Unit::Opening);
        for (auto& c : allOf({"A", "B", "C", "D"}, Unit::Inch))
            box.push_back(c);
        box.emplace_back("E", Unit::Torque);
        s.push_back({"Box Wrench", 25, box});
        auto open =
            allOf({"Aoew", "Boew", "Coew", "Doew", "Eoew", "Foew", "Goew", "Hoew"}, Unit::Inch);
        open.emplace_back("Joew", Unit::Torque);
        s.push_back({"Open End Wrench", 25, open});
        s.push_back({"SocketDrive250", 7, socketColumns('1')});
        s.push_back({"SocketDrive375", 13, socketColumns('2')});
        s.push_back({"SocketDrive500", 16, socketColumns('3')});
        s.push_back({"SocketDrive750", 5, socketColumns('4')});
        return s;
    }();
    return specs;
}

// Entry i of each size list is the size of 1-based data row i + 1 of its table, which the dip and
// counterbore checks rely on.
const std::vector<std::string> kScrewSizesIn = {"#0",  "#1",   "#2",  "#3",   "#4",  "#5",
                                                "#6",  "#8",   "#10", "#12",  "1/4", "5/16",
                                                "3/8", "7/16", "1/2", "9/16", "5/8", "3/4"};
const std::vector<std::string> kScrewSizesMm = {"M1.6", "M2",  "M2.5", "M3",  "M3.5", "M4",
                                                "M5",   "M6",  "M8",   "M10", "M12",  "M14",
                                                "M16",  "M20", "M24",  "M30", "M36"};
const std::vector<std::string> kCounterboreSizesIn = {
    "#0",   "#2",  "#4",  "#5",  "#6",  "#8",  "#10",   "1/4",   "5/16",  "3/8",
    "7/16", "1/2", "5/8", "3/4", "7/8", "1-0", "1-1/4", "1-1/2", "1-3/4", "2-0"};
const std::vector<std::string> kCounterboreSizesMm = {"M1.6", "M2",  "M2.5", "M3",  "M4",  "M5",
                                                      "M6",   "M8",  "M10",  "M12", "M14", "M16",
                                                      "M20",  "M24", "M30",  "M36"};
const std::vector<std::string> kWrenchOpenings = {
    ".156",  ".188",  ".250",  ".312",  ".344",  ".375",  ".438", ".500", ".562",
    ".594",  ".625",  ".688",  ".750",  ".781",  ".812",  ".875", ".938", "1.000",
    "1.062", "1.125", "1.250", "1.312", "1.438", "1.500", "1.625"};

// No value for an unknown column, a row past the end, a short row or an empty cell; filled text
// goes through std::stod, which throws when the text has no leading number.
std::optional<double> number(const Csv& t, size_t row, const std::string& column) {
    const int c = t.column(column);
    if (c < 0 || row >= t.rows.size() || size_t(c) >= t.rows[row].size() || !t.rows[row][c])
        return std::nullopt;
    return std::stod(*t.rows[row][c]);
}

// Lets GoogleTest print a parameter by its table name in test output.
void PrintTo(const TableSpec& s, std::ostream* os) {
    *os << s.name;
}

class TableCheck : public ::testing::TestWithParam<TableSpec> {};

TEST_P(TableCheck, HeaderRowCountAndNotation) {
    const TableSpec& spec = GetParam();
    const Csv t = readCsv(spec.name);
    std::vector<std::string> expected;
    for (const auto& c : spec.columns)
        expected.push_back(c.first);
    EXPECT_EQ(t.header, expected);
    if (t.rows.empty())
        GTEST_SKIP() << spec.name << " holds no values yet";
    ASSERT_EQ(int(t.rows.size()), spec.rows) << spec.name;
    for (size_t r = 0; r < t.rows.size(); ++r) {
        ASSERT_EQ(t.rows[r].size(), spec.columns.size()) << spec.name << " row " << r + 2;
        for (size_t c = 0; c < spec.columns.size(); ++c) {
            const Cell& cell = t.rows[r][c];
            if (!cell)
                continue;
            const Unit unit = spec.columns[c].second;
            const std::string where =
                spec.name + " row " + std::to_string(r + 1) + " " + spec.columns[c].first;
            const std::regex& form = unit == Unit::Millimetre ? kMm
                                     : unit == Unit::Torque   ? kTorque
                                                              : kInch;
            EXPECT_TRUE(std::regex_match(*cell, form)) << where << ": '" << *cell << "'";
            const double v = std::stod(*cell);
            // Every filled cell must be positive, and lengths must stay below 6 inches or 150
            // millimetres.
            EXPECT_GT(v, 0.0) << where;
            if (unit == Unit::Inch) {
                EXPECT_LT(v, 6.0) << where << " is not a plausible length in inches";
            }
            if (unit == Unit::Millimetre) {
                EXPECT_LT(v, 150.0) << where << " is not a plausible length in millimetres";
            }
        }
    }
}

// GoogleTest names may hold only letters, digits and underscores, so "Box Wrench" becomes
// Box_Wrench while the other table names pass unchanged.
INSTANTIATE_TEST_SUITE_P(AllTables, TableCheck, ::testing::ValuesIn(tableSpecs()),
                         [](const auto& info) {
                             std::string n = info.param.name;
                             for (char& ch : n)
                                 if (!std::isalnum(static_cast<unsigned char>(ch)))
                                     ch = '_';
                             return n;
                         });

struct HeadStyle {
    std::string table, height, width;
};

void PrintTo(const HeadStyle& h, std::ostream* os) {
    *os << h.table << ' ' << h.height;
}

// Dips that the source itself prints: ASME B18.6.3 gives the 7/16 countersunk heads (a
// smaller head angle ratio) a lower head than the 3/8 ones (flat H .230 -> .223, oval
// O .347 -> .345); A-A-1346A gives the 9/16 box wrench head, the small head of its 9/16 x 5/8
// wrench, 11/32 against 3/8 for the 1/2 head (D .375 -> .344). Anything else that shrinks is a
// typing error.
struct Dip {
    std::string table, column;
    size_t row; // 1-based data row
};
// Row 14 of screw_data_in is 7/16 in kScrewSizesIn, and row 9 of Box Wrench is .562 in
// kWrenchOpenings.
const std::vector<Dip> kStandardDips = {
    {"screw_data_in", "FlatH", 14}, {"screw_data_in", "OvalH", 14}, {"Box Wrench", "D", 9}};

// True only for an exact match of table, column and 1-based row.
bool standardDip(const std::string& table, const std::string& column, size_t row) {
    for (const Dip& d : kStandardDips)
        if (d.table == table && d.column == column && d.row == row)
            return true;
    return false;
}

// The filled cells of a column never shrink from one size to the next, except at a printed
// dip, which must still be there: a dip that has gone means the list above is out of date.
void expectGrowsWithSize(const Csv& t, const std::string& table, const std::string& column) {
    // last holds the previous filled cell, so empty cells are skipped and the next value is
    // compared with the one before the gap; equal neighbours pass.
    std::optional<double> last;
    for (size_t r = 0; r < t.rows.size(); ++r) {
        const auto v = number(t, r, column);
        if (!v)
            continue;
        // A listed dip row must be strictly below its predecessor, and the row after it is
        // compared with the dipped value.
        if (last && standardDip(table, column, r + 1)) {
            EXPECT_LT(*v, *last) << table << " " << column << " row " << r + 1
                                 << " is listed as a printed dip but does not shrink";
        } else if (last) {
            EXPECT_GE(*v, *last) << table << " " << column << " shrinks at row " << r + 1;
        }
        last = v;
    }
}

class HeadStyleCheck : public ::testing::TestWithParam<HeadStyle> {};

TEST_P(HeadStyleCheck, GrowsWithSizeAndIsWiderThanHigh) {
    const HeadStyle& hs = GetParam();
    const Csv t = readCsv(hs.table);
    for (const std::string& column : {hs.height, hs.width})
        expectGrowsWithSize(t, hs.table, column);
    // In every row the width must exceed the height, and the two cells must be both filled or both
    // empty.
    for (size_t r = 0; r < t.rows.size(); ++r) {
        const auto h = number(t, r, hs.height), w = number(t, r, hs.width);
        if (h && w) {
            EXPECT_GT(*w, *h) << hs.table << " row " << r + 1 << ": " << hs.width << " not above "
                              << hs.height;
        }
        EXPECT_EQ(h.has_value(), w.has_value()) << hs.table << " row " << r + 1 << ": " << hs.height
                                                << " and " << hs.width << " must be given together";
    }
}

INSTANTIATE_TEST_SUITE_P(
    AllHeads, HeadStyleCheck,
    ::testing::Values(
        HeadStyle{"screw_data_in", "TrussH", "TrussW"}, HeadStyle{"screw_data_in", "PanH", "PanW"},
        HeadStyle{"screw_data_in", "BinderH", "BinderW"},
        HeadStyle{"screw_data_in", "RoundH", "RoundW"}, HeadStyle{"screw_data_in", "HexH", "HexW"},
        HeadStyle{"screw_data_in", "FillisterH", "FillisterW"},
        HeadStyle{"screw_data_in", "SicketH", "SocketW"},
        HeadStyle{"screw_data_in", "SocketFlatH", "SocketFlatW"},
        HeadStyle{"screw_data_in", "OvalH", "OvalW"}, HeadStyle{"screw_data_in", "FlatH", "FlatW"},
        HeadStyle{"screw_data_mm", "PanHmm", "PanWmm"},
        HeadStyle{"screw_data_mm", "FlangeHexHmm", "FlangeHexWmm"},
        HeadStyle{"screw_data_mm", "SicketHmm", "SocketWmm"},
        HeadStyle{"screw_data_mm", "FlatHmm", "FlatWmm"},
        HeadStyle{"screw_data_mm", "OvalHmm", "OvalWmm"},
        HeadStyle{"screw_data_mm", "SocketFlatHmm", "SocketFlatWmm"}),
    [](const auto& info) { return info.param.height; });

// name labels the test; suffix turns CB_dia into CB_dia_mm for the metric table; the size lists
// give each row's size so counterbore and screw rows can be matched.
struct CounterboreCase {
    std::string name, cbTable, suffix, screwTable, headColumn;
    const std::vector<std::string>* cbSizes;
    const std::vector<std::string>* screwSizes;
};

void PrintTo(const CounterboreCase& c, std::ostream* os) {
    *os << c.cbTable;
}

class CounterboreCheck : public ::testing::TestWithParam<CounterboreCase> {};

TEST_P(CounterboreCheck, TakesTheHeadAndCloseFitIsTighter) {
    const CounterboreCase& cc = GetParam();
    const Csv cb = readCsv(cc.cbTable), screws = readCsv(cc.screwTable);
    for (size_t r = 0; r < cb.rows.size(); ++r) {
        // Data row r is taken to be size cbSizes[r].
        const std::string& size = (*cc.cbSizes)[r];
        const auto close = number(cb, r, "CloseFit" + cc.suffix);
        const auto normal = number(cb, r, "NormalFit" + cc.suffix);
        const auto dia = number(cb, r, "CB_dia" + cc.suffix);
        // Close fit must be below normal fit and the counterbore above normal fit; each comparison
        // runs only when both cells are filled.
        if (close && normal) {
            EXPECT_LT(*close, *normal) << cc.cbTable << " " << size;
        }
        if (dia && normal) {
            EXPECT_GT(*dia, *normal) << cc.cbTable << " " << size;
        }
        // Screw row s is size screwSizes[s]; counterbore sizes with no screw row, such as 1-0, get
        // only the fit checks.
        for (size_t s = 0; s < cc.screwSizes->size(); ++s) {
            if ((*cc.screwSizes)[s] != size)
                continue;
            const auto head = number(screws, s, cc.headColumn);
            if (dia && head) {
                EXPECT_GT(*dia, *head) << cc.cbTable << " " << size << ": counterbore " << *dia
                                       << " does not take the head " << *head;
            }
        }
    }
}

INSTANTIATE_TEST_SUITE_P(
    BothHalves, CounterboreCheck,
    ::testing::Values(CounterboreCase{"inch", "CounterboredHole", "", "screw_data_in", "SocketW",
                                      &kCounterboreSizesIn, &kScrewSizesIn},
                      CounterboreCase{"metric", "CounterboredHole_mm", "_mm", "screw_data_mm",
                                      "SocketWmm", &kCounterboreSizesMm, &kScrewSizesMm}),
    [](const auto& info) { return info.param.name; });

// WO texts must equal kWrenchOpenings row for row, notation included, so ".5" in place of ".500"
// fails.
TEST(BoxWrench, OpeningsAreTheListsOpenings) {
    const Csv t = readCsv("Box Wrench");
    if (t.rows.empty())
        GTEST_SKIP() << "no values yet";
    ASSERT_EQ(t.rows.size(), kWrenchOpenings.size());
    for (size_t r = 0; r < t.rows.size(); ++r)
        EXPECT_EQ(t.rows[r][0].value_or(""), kWrenchOpenings[r]) << "row " << r + 1;
}

// Head thickness D and wall clearance A grow with the opening; A, measured from the bolt centre,
// must clear at least the ring around the opening, so it exceeds half the opening.
TEST(BoxWrench, HeadAndClearanceGrowWithTheOpening) {
    const Csv t = readCsv("Box Wrench");
    // Both columns use the Box Wrench dip list, so D may shrink only at row 9.
    for (const std::string column : {"D", "A"})
        expectGrowsWithSize(t, "Box Wrench", column);
    for (size_t r = 0; r < t.rows.size(); ++r) {
        const auto a = number(t, r, "A"), opening = number(t, r, "WO");
        if (a && opening) {
            // For example a .500 opening needs A above .250.
            EXPECT_GT(*a, *opening / 2) << "Box Wrench row " << r + 1 << ": A " << *a
                                        << " does not clear the opening " << *opening;
        }
    }
}

// Major diameter and basic minor diameter of the internal thread of a Unified tap such as
// "10-24" or "1/4-20", in inches.
bool threadLimits(const std::string& tap, double& major, double& minor) {
    // Matches a numbered size such as 10-24 or a fractional one such as 1/4-20; any other form,
    // including a mixed size such as 1-1/4-7, returns false.
    static const std::regex form(R"(^(?:([0-9]+)|([0-9]+)/([0-9]+))-([0-9]+)$)");
    std::smatch m;
    if (!std::regex_match(tap, m, form))
        return false;
    // A numbered size gets 0.060 + 0.013 × number, 10 giving 0.190; a fraction is divided out, 1/4
    // giving 0.250.
    major = m[1].matched ? 0.060 + 0.013 * std::stod(m[1]) : std::stod(m[2]) / std::stod(m[3]);
    // The minor diameter is the major less 1.082532 over threads per inch: 10-24 gives 0.190 -
    // 0.0451 = 0.1449, and 1/4-20 gives 0.250 - 0.0541 = 0.1959.
    minor = major - 1.082532 / std::stod(m[4]);
    return true;
}

TEST(DecimalEquivalents, IncreaseFractionsExactTapsInsideTheirThread) {
    const Csv t = readCsv("Decimal Equivlents");
    // Columns are then read by position (drill, decimal, taps), so the header must match exactly
    // first.
    ASSERT_EQ(t.header, (std::vector<std::string>{"DrillSize", "DecimalEquiv", "TapSize"}));
    if (t.rows.empty())
        GTEST_SKIP() << "no values yet";
    static const std::regex fraction(R"(([0-9]+)/([0-9]+))");
    // Each series (number, letter, fractional) is one row per drill; where two series meet at
    // the same size (E and 1/4 are both .2500) the two rows tie, nowhere else.
    auto series = [](const std::string& drill) {
        // A '/' marks a fractional drill, a leading '#' a number drill, anything else a letter
        // drill.
        return drill.find('/') != std::string::npos ? 'f' : drill[0] == '#' ? 'n' : 'l';
    };
    std::optional<double> last;
    std::string lastDrill;
    for (size_t r = 0; r < t.rows.size(); ++r) {
        const std::string drill = t.rows[r][0].value_or("");
        const std::string dec = t.rows[r][1].value_or("");
        ASSERT_FALSE(drill.empty()) << "row " << r + 1;
        ASSERT_TRUE(std::regex_match(dec, kDrillDecimal)) << drill << ": '" << dec << "'";
        const double d = std::stod(dec);
        // Equal decimals are allowed only between rows of different series; otherwise each decimal
        // must exceed the one before.
        if (last && d == *last) {
            EXPECT_NE(series(drill), series(lastDrill)) << drill << " repeats " << lastDrill;
        } else if (last) {
            EXPECT_GT(d, *last) << drill << " does not follow " << lastDrill;
        }
        last = d;
        lastDrill = drill;

        // A fractional drill's decimal is its fraction to four places; the odd 32nds end on a
        // half, which drill charts round to even (1/32 = .0312, 3/32 = .0938).
        std::smatch m;
        // Drills containing '-' are left out, since the search would find only the fraction part
        // of a mixed size.
        if (std::regex_search(drill, m, fraction) && drill.find('-') == std::string::npos) {
            const double exact = std::stod(m[1]) / std::stod(m[2]);
            // nearbyint follows the current rounding mode, ties to even by default: 1/32 × 10000 =
            // 312.5 rounds to 312, and 3/32 gives 937.5, rounded to 938.
            EXPECT_NEAR(d, std::nearbyint(exact * 10000.0) / 10000.0, 1e-9) << drill;
        }

        // The tap cell is optional; a short row or empty cell gives no taps.
        const std::string taps = t.rows[r].size() > 2 ? t.rows[r][2].value_or("") : "";
        std::stringstream list(taps);
        std::string tap;
        while (std::getline(list, tap, ',')) {
            // Leading spaces are stripped so that "10-24, 10-32" splits into two taps.
            tap.erase(0, tap.find_first_not_of(' '));
            double major = 0, minor = 0;
            ASSERT_TRUE(threadLimits(tap, major, minor)) << drill << ": tap '" << tap << "'";
            // Each drill must lie strictly between its tap's minor and major diameters, for 10-24
            // between 0.1449 and 0.190.
            EXPECT_LT(d, major) << drill << " is not smaller than the major diameter of " << tap;
            EXPECT_GT(d, minor) << drill << " is not larger than the minor diameter of " << tap;
        }
    }
}

} // namespace
