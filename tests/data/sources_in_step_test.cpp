// data/SOURCES.md and the web page's reference-data fragment both summarise every table: its
// standards, its derived columns and the columns that hold no value at all. These checks keep
// the two summaries in step with each other and with the CSV files they describe. SOURCES.md
// also gives every column one "Provenance COLUMN: TEXT" line, which the build copies into the
// database for the fields' tooltips; the checks keep those lines complete and truthful. Its
// "Blank COLUMN [rows LIST]: REASON" lines say why a cell is empty; every empty cell needs one.

#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <fstream>
#include <map>
#include <regex>
#include <set>
#include <sstream>
#include <stdexcept>
#include <string>
#include <vector>

namespace {

using Names = std::set<std::string>;

struct Summary {
    Names standards, derived, blank;
};

const std::vector<std::string> kTables = {
    "screw_data_in",  "screw_data_mm",   "CounterboredHole",  "CounterboredHole_mm",
    "Box Wrench",     "Open End Wrench", "SocketDrive250",    "SocketDrive375",
    "SocketDrive500", "SocketDrive750",  "Decimal Equivlents"};

// The thread card's tables, compiled into the look-up core: described in SOURCES.md as the
// database's are, but they are no tables of the database or of the web page's fragment.
const std::vector<std::string> kCompiledTables = {"threads/unified", "threads/metric",
                                                  "threads/clearance_in", "threads/clearance_mm"};

bool compiled(const std::string& table) {
    return std::find(kCompiledTables.begin(), kCompiledTables.end(), table) !=
           kCompiledTables.end();
}

std::string readFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    if (!in)
        throw std::runtime_error("cannot open " + path);
    std::stringstream ss;
    ss << in.rdbuf();
    return ss.str();
}

std::string trim(const std::string& s) {
    const auto b = s.find_first_not_of(" \t\r\n");
    const auto e = s.find_last_not_of(" \t\r\n");
    return b == std::string::npos ? std::string{} : s.substr(b, e - b + 1);
}

// "A, B, C" -> {A, B, C}; "none" -> {}.
Names nameList(const std::string& text) {
    Names out;
    if (trim(text) == "none")
        return out;
    std::stringstream ss(text);
    for (std::string item; std::getline(ss, item, ',');)
        out.insert(trim(item));
    return out;
}

struct Provenance {
    std::string column, text;
    bool belowSummary; // in the unbroken run of lines directly below the Summary line
};

// "Blank COLUMN: REASON" (every empty cell of the column that no row line names) or
// "Blank COLUMN rows 1, 4-6: REASON" ("row 5" for one).
struct Blank {
    std::string column;
    std::vector<int> rows; // 1-based data rows; empty: the whole column
    std::string reason;
};

// Each table's section is "## <table>", its first non-blank line the Summary line. A provenance
// line is any line starting "Provenance ", as the build tool reads it, wherever it stands.
struct SourcesMd {
    Names headings;
    std::map<std::string, Summary> summaries;
    std::map<std::string, std::vector<Provenance>> provenance; // by section; "" before any
    std::map<std::string, std::vector<Blank>> blanks;          // by section
};

// "1, 4-6" -> {1, 4, 5, 6}
std::vector<int> rowList(const std::string& text) {
    std::vector<int> rows;
    std::stringstream ss(text);
    for (std::string item; std::getline(ss, item, ',');) {
        const auto dash = item.find('-');
        const int first = std::stoi(item.substr(0, dash));
        const int last = dash == std::string::npos ? first : std::stoi(item.substr(dash + 1));
        for (int r = first; r <= last; ++r)
            rows.push_back(r);
    }
    return rows;
}

SourcesMd readSourcesMd() {
    static const std::regex kSummary(R"(^Summary: standards (.*); derived (.*); blank (.*)$)");
    static const std::string kLead = "Provenance ";
    static const std::regex kBlank(
        R"(^Blank (.+?)(?: rows? (\d+(?:-\d+)?(?:, \d+(?:-\d+)?)*))?: (.+)$)");
    std::stringstream in(readFile(std::string(KESTRIX_DATA_DIR) + "/SOURCES.md"));
    SourcesMd md;
    std::string section;
    bool awaitingSummary = false, inBlock = false;
    for (std::string raw; std::getline(in, raw);) {
        if (!raw.empty() && raw.back() == '\r')
            raw.pop_back();
        if (raw.rfind(kLead, 0) == 0) {
            const auto colon = raw.find(": ", kLead.size());
            const std::string column = raw.substr(kLead.size(), colon - kLead.size());
            const std::string text = colon == std::string::npos ? "" : raw.substr(colon + 2);
            md.provenance[section].push_back({column, text, inBlock});
            continue;
        }
        if (std::smatch m; std::regex_match(raw, m, kBlank)) {
            md.blanks[section].push_back(
                {m[1], m[2].matched ? rowList(m[2]) : std::vector<int>{}, m[3]});
            inBlock = false;
            continue;
        }
        inBlock = false;
        const std::string line = trim(raw);
        if (line.rfind("## ", 0) == 0) {
            section = line.substr(3);
            md.headings.insert(section);
            awaitingSummary = true;
            continue;
        }
        if (line.empty() || !awaitingSummary)
            continue;
        if (std::smatch m; std::regex_match(line, m, kSummary)) {
            md.summaries[section] = {nameList(m[1]), nameList(m[2]), nameList(m[3])};
            inBlock = true;
        }
        awaitingSummary = false;
    }
    return md;
}

// The three forms a tooltip text takes.
enum class Form { Read, Derived, Blank, Malformed };

Form formOf(const std::string& text) {
    // "<standard> <table>, <dimension>; <max|min|nominal|reference>; <unit>"
    static const std::regex kRead(R"(^[^;]+, [^;]+; (max|min|nominal|reference); [^;]+$)");
    static const std::regex kDerived(R"(^derived: .+; [^;]+$)"); // formula and inputs; unit
    // The unit its values would have, as a filled column's.
    static const std::regex kBlank(
        R"(^no public source: left blank( \(.+\))?; (inch|mm|inch-pounds|no unit)$)");
    if (std::regex_match(text, kDerived))
        return Form::Derived;
    if (std::regex_match(text, kBlank))
        return Form::Blank;
    if (std::regex_match(text, kRead))
        return Form::Read;
    return Form::Malformed;
}

// Characters, not bytes: the texts hold "…" and "°".
size_t characters(const std::string& utf8) {
    size_t n = 0;
    for (unsigned char ch : utf8)
        n += (ch & 0xC0) != 0x80;
    return n;
}

// One <tr> per table: name, what it holds, standards, derived, blank.
std::map<std::string, std::vector<Summary>> readFragment() {
    static const std::regex kRow(R"(<tr>([\s\S]*?)</tr>)");
    static const std::regex kCell(R"(<td>([\s\S]*?)</td>)");
    static const std::regex kTag(R"(<[^>]*>)");
    const std::string html =
        readFile(std::string(KESTRIX_PRODUCT_PAGE_DIR) + "/reference-data.html");
    std::map<std::string, std::vector<Summary>> rows;
    for (std::sregex_iterator r(html.begin(), html.end(), kRow), end; r != end; ++r) {
        const std::string row = (*r)[1];
        std::vector<std::string> cells;
        for (std::sregex_iterator c(row.begin(), row.end(), kCell); c != end; ++c)
            cells.push_back(trim(std::regex_replace((*c)[1].str(), kTag, "")));
        if (cells.size() == 5)
            rows[cells[0]].push_back({nameList(cells[2]), nameList(cells[3]), nameList(cells[4])});
    }
    return rows;
}

// Header names and, per column, whether any row holds a value. Fields are separated by commas
// outside double quotes; no field spans lines.
struct CsvColumns {
    std::vector<std::string> names;
    std::vector<bool> filled;
    std::vector<std::vector<std::string>> rows; // the data rows' fields
};

CsvColumns readCsvColumns(const std::string& table) {
    std::stringstream in(readFile(std::string(KESTRIX_DATA_DIR) + "/" + table + ".csv"));
    auto split = [](const std::string& line) {
        std::vector<std::string> fields(1);
        bool quoted = false;
        for (char ch : line) {
            if (ch == '"')
                quoted = !quoted;
            else if (ch == ',' && !quoted)
                fields.emplace_back();
            else if (ch != '\r')
                fields.back() += ch;
        }
        return fields;
    };
    CsvColumns csv;
    std::string line;
    std::getline(in, line);
    csv.names = split(line);
    csv.filled.assign(csv.names.size(), false);
    while (std::getline(in, line)) {
        const auto fields = split(line);
        for (size_t i = 0; i < fields.size() && i < csv.filled.size(); ++i)
            csv.filled[i] = csv.filled[i] || !fields[i].empty();
        csv.rows.push_back(fields);
    }
    return csv;
}

std::string join(const Names& names) {
    std::string out;
    for (const auto& n : names)
        out += (out.empty() ? "" : ", ") + n;
    return out.empty() ? "none" : out;
}

class SourcesInStep : public ::testing::TestWithParam<std::string> {};

TEST_P(SourcesInStep, SummariesAgreeWithEachOtherAndWithTheCsv) {
    const std::string& table = GetParam();
    const SourcesMd md = readSourcesMd();
    ASSERT_TRUE(md.headings.count(table)) << "SOURCES.md has no section \"## " << table << "\"";
    ASSERT_TRUE(md.summaries.count(table))
        << "section " << table << " does not start with a Summary line";
    const Summary& doc = md.summaries.at(table);

    const auto rows = readFragment();
    if (compiled(table)) {
        EXPECT_EQ(rows.count(table), 0u) << "the reference-data fragment describes " << table;
    } else {
        ASSERT_EQ(rows.count(table) ? rows.at(table).size() : 0u, 1u)
            << "the reference-data fragment needs exactly one row for " << table;
        const Summary& web = rows.at(table).front();
        EXPECT_EQ(join(web.standards), join(doc.standards)) << "standards of " << table;
        EXPECT_EQ(join(web.derived), join(doc.derived)) << "derived columns of " << table;
        EXPECT_EQ(join(web.blank), join(doc.blank)) << "blank columns of " << table;
    }

    const CsvColumns csv = readCsvColumns(table);
    const Names header(csv.names.begin(), csv.names.end());
    Names emptyEverywhere;
    for (size_t i = 0; i < csv.names.size(); ++i)
        if (!csv.filled[i])
            emptyEverywhere.insert(csv.names[i]);
    EXPECT_EQ(join(doc.blank), join(emptyEverywhere))
        << "blank columns listed for " << table << " vs. columns empty in every row of its CSV";
    for (const auto& column : doc.derived)
        EXPECT_TRUE(header.count(column))
            << table << ": derived column " << column << " is not in the CSV header";
}

// A tooltip for every field: one line per CSV column, in header order, directly below the
// Summary line, saying what the Summary and the CSV say about that column.
TEST_P(SourcesInStep, OneProvenanceLinePerColumnAgreeingWithSummaryAndCsv) {
    const std::string& table = GetParam();
    const SourcesMd md = readSourcesMd();
    ASSERT_TRUE(md.summaries.count(table))
        << "section " << table << " does not start with a Summary line";
    const Summary& doc = md.summaries.at(table);
    const CsvColumns csv = readCsvColumns(table);
    const std::vector<Provenance> lines =
        md.provenance.count(table) ? md.provenance.at(table) : std::vector<Provenance>{};

    std::map<std::string, int> count;
    std::vector<std::string> order;
    for (const Provenance& p : lines) {
        ++count[p.column];
        order.push_back(p.column);
        EXPECT_TRUE(p.belowSummary)
            << table << ": the line for " << p.column << " is not directly below the Summary line";
    }
    for (const auto& column : csv.names)
        EXPECT_EQ(count[column], 1) << table << ": provenance lines for column " << column;
    EXPECT_EQ(order, csv.names) << table << ": provenance lines not in the CSV's column order";

    for (const Provenance& p : lines) {
        const auto at = std::find(csv.names.begin(), csv.names.end(), p.column);
        if (at == csv.names.end()) {
            ADD_FAILURE() << table << ": provenance for " << p.column << ", which is no column";
            continue;
        }
        const bool filled = csv.filled[size_t(at - csv.names.begin())];
        const Form form = formOf(p.text);
        const std::string where = table + " " + p.column + ": \"" + p.text + "\"";
        EXPECT_NE(form, Form::Malformed) << where << " is none of the three forms";
        EXPECT_LE(characters(p.text), 160u) << where << " is too long for a tooltip";
        EXPECT_EQ(form == Form::Derived, doc.derived.count(p.column) == 1)
            << where << " vs. the Summary's derived columns";
        EXPECT_EQ(form == Form::Blank, doc.blank.count(p.column) == 1)
            << where << " vs. the Summary's blank columns";
        if (form == Form::Blank) {
            EXPECT_FALSE(filled) << where << ", yet the CSV column holds values";
        } else {
            EXPECT_TRUE(filled) << where << ", yet the CSV column is empty in every row";
        }
    }
}

// A reason for every empty cell, and none for a cell with a value: "not defined: ..." or
// "no public source: ...", short enough for a tooltip. A column the provenance calls left blank
// for want of a source gives that reason in every row.
TEST_P(SourcesInStep, EveryEmptyCellHasOneReason) {
    const std::string& table = GetParam();
    const SourcesMd md = readSourcesMd();
    const CsvColumns csv = readCsvColumns(table);
    const std::vector<Blank> lines =
        md.blanks.count(table) ? md.blanks.at(table) : std::vector<Blank>{};
    std::map<std::string, std::string> provenance;
    if (md.provenance.count(table))
        for (const Provenance& p : md.provenance.at(table))
            provenance[p.column] = p.text;

    // (column, row) -> reason; whole-column reasons by column.
    std::map<std::pair<std::string, int>, std::string> byCell;
    std::map<std::string, std::string> byColumn;
    for (const Blank& b : lines) {
        const std::string where = table + " Blank " + b.column;
        const auto at = std::find(csv.names.begin(), csv.names.end(), b.column);
        ASSERT_NE(at, csv.names.end()) << where << ": no such column";
        const size_t c = size_t(at - csv.names.begin());
        EXPECT_TRUE(b.reason.rfind("not defined: ", 0) == 0 ||
                    b.reason.rfind("no public source: ", 0) == 0)
            << where << ": \"" << b.reason << "\" is neither \"not defined: ...\" nor \"no "
            << "public source: ...\"";
        EXPECT_LE(characters(b.reason), 160u) << where << " is too long for a tooltip";
        if (b.rows.empty()) {
            EXPECT_TRUE(byColumn.emplace(b.column, b.reason).second) << where << " twice";
            continue;
        }
        for (const int row : b.rows) {
            ASSERT_TRUE(row >= 1 && size_t(row) <= csv.rows.size()) << where << ": no row " << row;
            EXPECT_EQ(csv.rows[size_t(row) - 1][c], "")
                << where << ": row " << row << " has a value";
            EXPECT_TRUE(byCell.emplace(std::pair(b.column, row), b.reason).second)
                << where << ": row " << row << " has two reasons";
        }
    }
    for (size_t c = 0; c < csv.names.size(); ++c) {
        const std::string& column = csv.names[c];
        const bool leftBlank = provenance[column].rfind("no public source: left blank", 0) == 0;
        for (size_t r = 0; r < csv.rows.size(); ++r) {
            if (!csv.rows[r][c].empty())
                continue;
            const auto cell = byCell.find({column, int(r) + 1});
            const auto whole = byColumn.find(column);
            const std::string reason = cell != byCell.end()      ? cell->second
                                       : whole != byColumn.end() ? whole->second
                                                                 : std::string();
            EXPECT_NE(reason, "") << table << ": row " << r + 1 << " of " << column
                                  << " is empty and has no Blank line";
            if (leftBlank) {
                EXPECT_EQ(reason.rfind("no public source: ", 0), 0u)
                    << table << " " << column << " row " << r + 1 << ": \"" << reason
                    << "\", yet the provenance says no public source";
            }
        }
    }
}

std::string paramName(const ::testing::TestParamInfo<std::string>& info) {
    std::string name = info.param;
    for (char& ch : name)
        if (!std::isalnum(static_cast<unsigned char>(ch)))
            ch = '_';
    return name;
}

INSTANTIATE_TEST_SUITE_P(Tables, SourcesInStep, ::testing::ValuesIn(kTables), paramName);
INSTANTIATE_TEST_SUITE_P(CompiledTables, SourcesInStep, ::testing::ValuesIn(kCompiledTables),
                         paramName);

// Neither file may describe a table the program does not have.
TEST(SourcesSummaries, NoneForAnUnknownTable) {
    Names known(kTables.begin(), kTables.end());
    for (const auto& [table, rows] : readFragment())
        EXPECT_TRUE(known.count(table)) << "fragment has a row for unknown table " << table;
    known.insert(kCompiledTables.begin(), kCompiledTables.end());
    for (const auto& [table, summary] : readSourcesMd().summaries)
        EXPECT_TRUE(known.count(table)) << "SOURCES.md summarises unknown table " << table;
    // The build tool rejects provenance outside a table's section.
    for (const auto& [section, lines] : readSourcesMd().provenance)
        EXPECT_TRUE(known.count(section))
            << lines.size() << " provenance line(s) under \"" << section << "\", which is no table";
}

} // namespace
