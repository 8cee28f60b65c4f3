// tolvane-kestrix-mkdb: builds a reference database (SQLite) from CSV tables and their SOURCES.md.
//
//   tolvane-kestrix-mkdb [--force] TARGET [TABLES_FOLDER]
//   tolvane-kestrix-mkdb [--force] TARGET TABLE.csv... [SOURCES.md]
//
// TARGET is a folder (the database is written there as Tolvane-Kestrix.mdb) or a file ending in
// .mdb. The tables come from a folder holding *.csv and SOURCES.md (by default the folder the
// tables are installed in), or are named one by one; the build names them one by one.
//
// One table per CSV file: the file's name (without .csv) is the table name, its first record the
// column names; every column is TEXT, so values keep the notation they are written in (".060").
// Rows are inserted in file order, which is the order a plain table scan returns them in.
// Fields follow RFC 4180: commas, double quotes around a field that holds a comma, quote or
// line break, "" for a quote inside. An empty unquoted field is NULL; "" is an empty text.
//
// SOURCES.md adds two tables. Under each "## TABLE" heading, up to a second "# " heading (the
// part below it describes tables compiled into the program, not the database's):
// - "Provenance COLUMN: TEXT", one line for every column of that table, no more and no less,
//   goes into "provenance" (table, column, text). When TEXT ends in a unit ("; inch", "; mm",
//   "; inch-pounds"), every value of the column must be a decimal number; when it says the
//   column is left blank, the column must hold no value.
// - "Blank COLUMN: REASON" (every empty cell of the column that no row line names) and
//   "Blank COLUMN rows 1, 4-6: REASON" (those 1-based data rows) go into "blank" (table, column,
//   row, reason), one record per empty cell. A line for a cell that holds a value is refused.
//
// A fault stops the tool with the file, line and column where it was found. The database is
// written to a temporary file beside the target and renamed into place only when complete; an
// existing database is replaced only with --force.

#include <sqlite3.h>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <map>
#include <optional>
#include <set>
#include <sstream>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

namespace {

namespace fs = std::filesystem;

constexpr char kDatabaseName[] = "Tolvane-Kestrix.mdb";
constexpr char kSourcesName[] = "SOURCES.md";

struct Failure : std::runtime_error {
    using std::runtime_error::runtime_error;
};

// A command line the tool cannot follow: the usage line follows the message.
struct UsageError : std::runtime_error {
    using std::runtime_error::runtime_error;
};

using Field = std::optional<std::string>;

struct Record {
    std::vector<Field> fields;
    std::vector<int> lines; // the line each field starts on
};

struct Table {
    std::string name;
    fs::path file;
    std::vector<std::string> header;
    std::vector<Record> rows;

    // "FILE:LINE: column N (NAME): " for field `column` (0-based) of data row `row` (0-based).
    std::string at(std::size_t row, std::size_t column) const;
};

// "FILE:LINE: column N: " or, with a name, "FILE:LINE: column N (NAME): ".
std::string location(const fs::path& file, int line, std::size_t column,
                     const std::string& name = {}) {
    return file.string() + ":" + std::to_string(line) + ": column " + std::to_string(column) +
           (name.empty() ? "" : " (" + name + ")") + ": ";
}

std::string Table::at(std::size_t row, std::size_t column) const {
    return location(file, rows[row].lines[column], column + 1, header[column]);
}

std::string readFile(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        throw Failure(path.string() + ": cannot be read");
    }
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

std::vector<Record> parseCsv(const std::string& text, const fs::path& file) {
    std::vector<Record> records;
    std::size_t pos = text.starts_with("\xEF\xBB\xBF") ? 3 : 0;
    int line = 1;
    while (pos < text.size()) {
        Record record;
        for (;;) {
            const std::size_t column = record.fields.size() + 1;
            const int startLine = line;
            std::string value;
            bool quoted = false;
            if (pos < text.size() && text[pos] == '"') {
                quoted = true;
                ++pos;
                for (;;) {
                    if (pos >= text.size()) {
                        throw Failure(location(file, startLine, column) +
                                      "the quoted field opened here is not closed");
                    }
                    if (text[pos] == '"') {
                        if (pos + 1 < text.size() && text[pos + 1] == '"') {
                            value += '"';
                            pos += 2;
                            continue;
                        }
                        ++pos;
                        break;
                    }
                    if (text[pos] == '\n') {
                        ++line;
                    }
                    value += text[pos++];
                }
            } else {
                while (pos < text.size() && text[pos] != ',' && text[pos] != '\n' &&
                       text[pos] != '\r') {
                    if (text[pos] == '"') {
                        throw Failure(location(file, line, column) +
                                      "a double quote inside a field that does not start with "
                                      "one; quote the whole field and double the quote");
                    }
                    value += text[pos++];
                }
            }
            record.fields.push_back(quoted || !value.empty() ? Field(value) : Field());
            record.lines.push_back(startLine);
            if (pos < text.size() && text[pos] == ',') {
                ++pos;
                continue;
            }
            if (pos < text.size() && text[pos] == '\r') {
                ++pos;
            }
            if (pos < text.size()) {
                if (text[pos] != '\n') {
                    throw Failure(location(file, line, column) +
                                  "text after the closing quote of the field");
                }
                ++pos;
            }
            ++line;
            break;
        }
        records.push_back(std::move(record));
    }
    return records;
}

Table readTable(const fs::path& csv) {
    auto records = parseCsv(readFile(csv), csv);
    if (records.empty()) {
        throw Failure(csv.string() + ":1: no header row (the column names)");
    }
    Table table;
    table.name = csv.stem().string();
    table.file = csv;
    std::set<std::string> seen;
    const Record& header = records.front();
    for (std::size_t c = 0; c < header.fields.size(); ++c) {
        const Field& name = header.fields[c];
        if (!name || name->empty()) {
            throw Failure(location(csv, header.lines[c], c + 1) + "the column has no name");
        }
        if (!seen.insert(*name).second) {
            throw Failure(location(csv, header.lines[c], c + 1) + "the column name \"" + *name +
                          "\" is used twice");
        }
        table.header.push_back(*name);
    }
    records.erase(records.begin());
    const std::size_t width = table.header.size();
    for (const Record& record : records) {
        const std::size_t fields = record.fields.size();
        if (fields == 1 && !record.fields.front() && width > 1) {
            throw Failure(location(csv, record.lines.front(), 1) + "an empty line; a row has " +
                          std::to_string(width) + " fields, as the header");
        }
        if (fields != width) {
            const std::size_t column = std::min(fields, width) + 1;
            const int line = fields > width ? record.lines[width] : record.lines.back();
            throw Failure(
                location(csv, line, column, fields < width ? table.header[fields] : std::string()) +
                "the row has " + std::to_string(fields) + (fields == 1 ? " field" : " fields") +
                ", the header " + std::to_string(width));
        }
    }
    table.rows = std::move(records);
    return table;
}

// --- SOURCES.md ---------------------------------------------------------------------------

struct ProvenanceLine {
    std::string column, text;
    int line;
};

struct BlankLine {
    std::string column;
    std::vector<int> rows; // empty: every empty cell of the column that no row line names
    std::string reason;
    int line;
};

struct Section {
    int line = 0; // of the heading
    std::vector<ProvenanceLine> provenance;
    std::vector<BlankLine> blanks;
};

// "1, 4-6" -> {1, 4, 5, 6}; nullopt when it is not such a list.
std::optional<std::vector<int>> parseRows(std::string_view list) {
    std::vector<int> rows;
    std::size_t pos = 0;
    const auto number = [&]() -> std::optional<int> {
        const std::size_t start = pos;
        long value = 0;
        while (pos < list.size() && list[pos] >= '0' && list[pos] <= '9' && value < 1000000) {
            value = value * 10 + (list[pos++] - '0');
        }
        if (pos == start || value < 1 ||
            (pos < list.size() && list[pos] >= '0' && list[pos] <= '9')) {
            return std::nullopt;
        }
        return int(value);
    };
    for (;;) {
        const auto first = number();
        if (!first) {
            return std::nullopt;
        }
        int last = *first;
        if (pos < list.size() && list[pos] == '-') {
            ++pos;
            const auto end = number();
            if (!end || *end < *first) {
                return std::nullopt;
            }
            last = *end;
        }
        for (int r = *first; r <= last; ++r) {
            rows.push_back(r);
        }
        if (pos == list.size()) {
            return rows;
        }
        if (list.substr(pos, 2) != ", ") {
            return std::nullopt;
        }
        pos += 2;
    }
}

std::map<std::string, Section> readSources(const fs::path& md) {
    std::istringstream in(readFile(md));
    std::map<std::string, Section> sections;
    std::string line;
    std::string heading;
    int number = 0;
    const auto fail = [&](const std::string& what) {
        throw Failure(md.string() + ":" + std::to_string(number) + ": " + what);
    };
    static const std::string kHeading = "## ";
    static const std::string kPart = "# ";
    static const std::string kProvenance = "Provenance ";
    static const std::string kBlank = "Blank ";
    bool titled = false;
    while (std::getline(in, line)) {
        ++number;
        if (!line.empty() && line.back() == '\r') {
            line.pop_back();
        }
        // The file's title opens the database's part; a second one opens the part on tables the
        // program carries itself, which are no tables of the database.
        if (line.starts_with(kPart)) {
            if (titled) {
                break;
            }
            titled = true;
            continue;
        }
        if (line.starts_with(kHeading)) {
            heading = line.substr(kHeading.size());
            if (sections.contains(heading)) {
                fail("a second section \"## " + heading + "\"");
            }
            sections[heading].line = number;
            continue;
        }
        const bool provenance = line.starts_with(kProvenance);
        if (!provenance && !line.starts_with(kBlank)) {
            continue;
        }
        const std::size_t lead = provenance ? kProvenance.size() : kBlank.size();
        const auto colon = line.find(": ", lead);
        if (colon == std::string::npos || colon == lead || colon + 2 == line.size()) {
            fail(provenance ? "a provenance line is \"Provenance COLUMN: TEXT\""
                            : "a blank line is \"Blank COLUMN: REASON\" or \"Blank COLUMN rows "
                              "1, 4-6: REASON\"");
        }
        if (heading.empty()) {
            fail("a line for a table's column stands before the first \"## TABLE\" heading");
        }
        std::string key = line.substr(lead, colon - lead);
        const std::string text = line.substr(colon + 2);
        Section& section = sections[heading];
        if (provenance) {
            section.provenance.push_back({key, text, number});
            continue;
        }
        BlankLine blank{key, {}, text, number};
        for (const char* word : {" rows ", " row "}) {
            const auto at = key.rfind(word);
            if (at == std::string::npos) {
                continue;
            }
            const auto rows = parseRows(std::string_view(key).substr(at + std::strlen(word)));
            if (!rows) {
                fail("the rows of a blank line are data row numbers counted from 1, and ranges, "
                     "as in \"Blank COLUMN rows 1, 4-6: REASON\"");
            }
            blank.column = key.substr(0, at);
            blank.rows = *rows;
            break;
        }
        section.blanks.push_back(std::move(blank));
    }
    return sections;
}

std::string unitOf(const std::string& provenance) {
    const auto semicolon = provenance.rfind("; ");
    return semicolon == std::string::npos ? std::string() : provenance.substr(semicolon + 2);
}

bool isDecimalNumber(const std::string& text) {
    std::size_t digits = 0, points = 0;
    for (const char c : text) {
        if (c >= '0' && c <= '9') {
            ++digits;
        } else if (c == '.') {
            ++points;
        } else {
            return false;
        }
    }
    return digits > 0 && points <= 1;
}

struct BlankCell {
    std::string table, column;
    int row;
    std::string reason;
};

struct ProvenanceRecord {
    std::string table, column, text;
};

// Checks the tables against SOURCES.md; returns what goes into "provenance" and "blank".
void checkSources(const fs::path& md, const std::vector<Table>& tables,
                  std::vector<ProvenanceRecord>& provenance, std::vector<BlankCell>& blanks) {
    const auto sections = readSources(md);
    const auto fail = [&](int line, const std::string& what) {
        throw Failure(md.string() + ":" + std::to_string(line) + ": " + what);
    };
    std::map<std::string, const Table*> byName;
    for (const Table& table : tables) {
        byName[table.name] = &table;
    }
    for (const auto& [name, section] : sections) {
        if (!byName.contains(name) && (!section.provenance.empty() || !section.blanks.empty())) {
            const int line = !section.provenance.empty() ? section.provenance.front().line
                                                         : section.blanks.front().line;
            fail(line, "a line for a column under \"## " + name + "\", which is no table given");
        }
    }
    static const std::set<std::string> kNumberUnits = {"inch", "mm", "inch-pounds"};
    static const std::string kLeftBlank = "no public source: left blank";
    for (const Table& table : tables) {
        const auto it = sections.find(table.name);
        static const Section kNone;
        const Section& section = it != sections.end() ? it->second : kNone;
        const auto columnIndex = [&](const std::string& column) -> std::optional<std::size_t> {
            const auto at = std::find(table.header.begin(), table.header.end(), column);
            if (at == table.header.end()) {
                return std::nullopt;
            }
            return std::size_t(at - table.header.begin());
        };

        std::map<std::string, const ProvenanceLine*> lines;
        for (const ProvenanceLine& p : section.provenance) {
            if (!columnIndex(p.column)) {
                fail(p.line, "the table \"" + table.name + "\" (" + table.file.string() +
                                 ") has no column \"" + p.column + "\"");
            }
            if (!lines.emplace(p.column, &p).second) {
                fail(p.line, "a second provenance line for the column \"" + p.column +
                                 "\" (the first is on line " +
                                 std::to_string(lines.at(p.column)->line) + ")");
            }
        }
        for (std::size_t c = 0; c < table.header.size(); ++c) {
            const std::string& column = table.header[c];
            const auto found = lines.find(column);
            if (found == lines.end()) {
                throw Failure(location(table.file, 1, c + 1, column) + "no line \"Provenance " +
                              column + ": TEXT\" under \"## " + table.name + "\" in " +
                              md.string());
            }
            const ProvenanceLine& p = *found->second;
            const bool leftBlank = p.text.starts_with(kLeftBlank);
            const bool numbers = kNumberUnits.contains(unitOf(p.text));
            for (std::size_t r = 0; r < table.rows.size(); ++r) {
                const Field& value = table.rows[r].fields[c];
                if (!value) {
                    continue;
                }
                if (leftBlank) {
                    throw Failure(table.at(r, c) +
                                  "the column holds a value, but its provenance "
                                  "line (" +
                                  md.string() + ":" + std::to_string(p.line) +
                                  ") says it is left blank; give the source of the values there");
                }
                if (numbers && !isDecimalNumber(*value)) {
                    throw Failure(table.at(r, c) + "\"" + *value +
                                  "\" is not a decimal number (digits and at most one point, as "
                                  "in .060 or 12.5), which the unit \"" +
                                  unitOf(p.text) + "\" of its provenance line asks for");
                }
            }
            provenance.push_back({table.name, column, p.text});
        }

        // column -> row (1-based) -> line that gives its reason
        std::map<std::string, std::map<int, const BlankLine*>> byRow;
        std::map<std::string, const BlankLine*> wholeColumn;
        for (const BlankLine& b : section.blanks) {
            const auto c = columnIndex(b.column);
            if (!c) {
                fail(b.line, "the table \"" + table.name + "\" (" + table.file.string() +
                                 ") has no column \"" + b.column + "\"");
            }
            if (b.rows.empty()) {
                if (!wholeColumn.emplace(b.column, &b).second) {
                    fail(b.line, "a second blank line for the whole column \"" + b.column +
                                     "\" (the first is on line " +
                                     std::to_string(wholeColumn.at(b.column)->line) + ")");
                }
                continue;
            }
            for (const int row : b.rows) {
                if (std::size_t(row) > table.rows.size()) {
                    const std::size_t count = table.rows.size();
                    fail(b.line, "the table \"" + table.name + "\" has no row " +
                                     std::to_string(row) + " (it has " + std::to_string(count) +
                                     (count == 1 ? " data row)" : " data rows)"));
                }
                const Field& value = table.rows[std::size_t(row) - 1].fields[*c];
                if (value) {
                    fail(b.line, "row " + std::to_string(row) + " of the column \"" + b.column +
                                     "\" is not blank: it holds \"" + *value + "\" (" +
                                     table.file.string() + ":" +
                                     std::to_string(table.rows[std::size_t(row) - 1].lines[*c]) +
                                     ")");
                }
                const auto [at, added] = byRow[b.column].emplace(row, &b);
                if (!added) {
                    fail(b.line, "row " + std::to_string(row) + " of the column \"" + b.column +
                                     "\" already has a reason (line " +
                                     std::to_string(at->second->line) + ")");
                }
            }
        }
        for (const auto& [column, b] : wholeColumn) {
            const std::size_t c = *columnIndex(column);
            bool explains = false;
            for (std::size_t r = 0; r < table.rows.size() && !explains; ++r) {
                explains = !table.rows[r].fields[c] && !byRow[column].contains(int(r) + 1);
            }
            if (!explains) {
                fail(b->line, "the column \"" + column +
                                  "\" has no blank cell that this line would explain");
            }
        }
        for (std::size_t c = 0; c < table.header.size(); ++c) {
            const std::string& column = table.header[c];
            for (std::size_t r = 0; r < table.rows.size(); ++r) {
                if (table.rows[r].fields[c]) {
                    continue;
                }
                const int row = int(r) + 1;
                const BlankLine* b = nullptr;
                if (const auto rows = byRow.find(column); rows != byRow.end()) {
                    if (const auto at = rows->second.find(row); at != rows->second.end()) {
                        b = at->second;
                    }
                }
                if (b == nullptr) {
                    if (const auto at = wholeColumn.find(column); at != wholeColumn.end()) {
                        b = at->second;
                    }
                }
                if (b != nullptr) {
                    blanks.push_back({table.name, column, row, b->reason});
                }
            }
        }
    }
}

// --- The database -------------------------------------------------------------------------

std::string quotedIdentifier(const std::string& name) {
    std::string out = "\"";
    for (const char c : name) {
        out += c;
        if (c == '"') {
            out += '"';
        }
    }
    return out + '"';
}

class Database {
public:
    explicit Database(const fs::path& path) {
        if (sqlite3_open_v2(path.c_str(), &db_, SQLITE_OPEN_READWRITE, nullptr) != SQLITE_OK) {
            throw Failure(path.string() + ": " + sqlite3_errmsg(db_));
        }
    }
    Database(const Database&) = delete;
    Database& operator=(const Database&) = delete;
    ~Database() { sqlite3_close_v2(db_); }

    void exec(const std::string& sql) {
        char* message = nullptr;
        if (sqlite3_exec(db_, sql.c_str(), nullptr, nullptr, &message) != SQLITE_OK) {
            std::string text = message != nullptr ? message : "unknown error";
            sqlite3_free(message);
            throw Failure(text);
        }
    }

    // One statement run once per row; `bind` fills its parameters.
    template <typename Rows, typename Bind>
    void insertAll(const std::string& sql, const Rows& rows, Bind bind) {
        sqlite3_stmt* stmt = nullptr;
        if (sqlite3_prepare_v2(db_, sql.c_str(), -1, &stmt, nullptr) != SQLITE_OK) {
            throw Failure(sqlite3_errmsg(db_));
        }
        for (const auto& row : rows) {
            sqlite3_reset(stmt);
            bind(stmt, row);
            if (sqlite3_step(stmt) != SQLITE_DONE) {
                const std::string error = sqlite3_errmsg(db_);
                sqlite3_finalize(stmt);
                throw Failure(error);
            }
        }
        sqlite3_finalize(stmt);
    }

private:
    sqlite3* db_ = nullptr;
};

void bindText(sqlite3_stmt* stmt, int slot, const Field& value) {
    if (value) {
        sqlite3_bind_text(stmt, slot, value->data(), int(value->size()), SQLITE_TRANSIENT);
    } else {
        sqlite3_bind_null(stmt, slot);
    }
}

std::string insertSql(const std::string& table, std::size_t columns) {
    std::string sql = "INSERT INTO " + quotedIdentifier(table) + " VALUES (";
    for (std::size_t c = 0; c < columns; ++c) {
        sql += c == 0 ? "?" : ", ?";
    }
    return sql + ")";
}

// `withSources`: also the tables "provenance" and "blank".
void writeDatabase(const fs::path& path, const std::vector<Table>& tables, bool withSources,
                   const std::vector<ProvenanceRecord>& provenance,
                   const std::vector<BlankCell>& blanks) {
    Database db(path);
    db.exec("PRAGMA journal_mode = OFF");
    db.exec("BEGIN");
    for (const Table& table : tables) {
        std::string columns;
        for (const auto& name : table.header) {
            columns += (columns.empty() ? "" : ", ") + quotedIdentifier(name) + " TEXT";
        }
        db.exec("CREATE TABLE " + quotedIdentifier(table.name) + " (" + columns + ")");
        db.insertAll(insertSql(table.name, table.header.size()), table.rows,
                     [](sqlite3_stmt* stmt, const Record& row) {
                         for (std::size_t c = 0; c < row.fields.size(); ++c) {
                             bindText(stmt, int(c) + 1, row.fields[c]);
                         }
                     });
    }
    if (withSources) {
        db.exec("CREATE TABLE provenance (\"table\" TEXT, \"column\" TEXT, \"text\" TEXT)");
        db.insertAll(insertSql("provenance", 3), provenance,
                     [](sqlite3_stmt* stmt, const ProvenanceRecord& p) {
                         bindText(stmt, 1, p.table);
                         bindText(stmt, 2, p.column);
                         bindText(stmt, 3, p.text);
                     });
        db.exec("CREATE TABLE blank (\"table\" TEXT, \"column\" TEXT, \"row\" INTEGER, "
                "\"reason\" TEXT)");
        db.insertAll(insertSql("blank", 4), blanks, [](sqlite3_stmt* stmt, const BlankCell& b) {
            bindText(stmt, 1, b.table);
            bindText(stmt, 2, b.column);
            sqlite3_bind_int(stmt, 3, b.row);
            bindText(stmt, 4, b.reason);
        });
    }
    db.exec("COMMIT");
}

// --- Command line -------------------------------------------------------------------------

struct Options {
    bool force = false;
    fs::path target;            // the database file
    std::vector<fs::path> csvs; // in the order given (a folder's: by name)
    std::optional<fs::path> sources;
};

std::string programName(const char* argv0) {
    const std::string name = fs::path(argv0 != nullptr ? argv0 : "").filename().string();
    return name.empty() ? "tolvane-kestrix-mkdb" : name;
}

// Where an installation keeps the tables: relative to the folder of this program.
fs::path installedTables(const char* argv0) {
    std::error_code error;
    fs::path self = fs::read_symlink("/proc/self/exe", error);
    if (error) {
        self = fs::absolute(argv0, error);
    }
    return (self.parent_path() / KESTRIX_TABLES_FROM_BIN).lexically_normal();
}

void usage(std::ostream& out, const std::string& name) {
    out << "Usage: " << name << " [--force] TARGET [TABLES_FOLDER]\n"
        << "       " << name << " [--force] TARGET TABLE.csv... [SOURCES.md]\n";
}

void help(const std::string& name, const char* argv0) {
    usage(std::cout, name);
    std::cout
        << "\nBuilds a reference database for Tolvane Kestrix from CSV tables and their\n"
        << kSourcesName << ".\n\n"
        << "TARGET is a folder, where the database is written as " << kDatabaseName << "\n"
        << "(the folder is made if need be), or a file whose name ends in .mdb. Start\n"
           "tolvane-kestrix in that folder to use the database.\n\n"
           "TABLES_FOLDER holds one .csv file per table and "
        << kSourcesName
        << ", which gives every\n"
           "column a line \"Provenance COLUMN: TEXT\" and may give blank cells a reason\n"
           "(\"Blank COLUMN: REASON\", \"Blank COLUMN rows 1, 4-6: REASON\"). Without it, the\n"
           "installed tables are used:\n  "
        << installedTables(argv0).string()
        << "\n\n"
           "Options:\n"
           "  -f, --force    replace an existing database\n"
           "  -h, --help     show this help and exit\n"
           "      --version  show the version and exit\n\n"
           "A malformed table is refused with the file, line and column of the first fault;\n"
           "nothing is written then. An existing database is never replaced without --force.\n"
           "See the manual page tolvane-kestrix-mkdb(1).\n";
}

// A folder, or a file whose name ends in .mdb: --force replaces nothing else.
bool isDirectoryTarget(const fs::path& target) {
    std::error_code error;
    if (fs::is_directory(target, error)) {
        return true;
    }
    if (target.string().ends_with('/') || target.extension() != ".mdb") {
        if (fs::exists(fs::symlink_status(target, error))) {
            throw Failure(target.string() + ": is a file, not a folder, and its name does not "
                                            "end in .mdb");
        }
        return true;
    }
    return false;
}

Options parseCommandLine(int argc, char** argv, bool& done) {
    const std::string name = programName(argc > 0 ? argv[0] : nullptr);
    Options options;
    std::vector<std::string> positional;
    bool optionsEnd = false;
    for (int i = 1; i < argc; ++i) {
        const std::string arg = argv[i];
        if (optionsEnd || arg.empty() || arg[0] != '-' || arg == "-") {
            positional.push_back(arg);
        } else if (arg == "--") {
            optionsEnd = true;
        } else if (arg == "-f" || arg == "--force") {
            options.force = true;
        } else if (arg == "-h" || arg == "--help") {
            help(name, argv[0]);
            done = true;
            return options;
        } else if (arg == "--version") {
            std::cout << name << " (Tolvane Kestrix) " << KESTRIX_VERSION << '\n';
            done = true;
            return options;
        } else {
            throw UsageError("unknown option \"" + arg + "\"");
        }
    }
    if (positional.empty()) {
        throw UsageError("no target folder or database file given");
    }
    const fs::path target = positional.front();
    if (isDirectoryTarget(target)) {
        std::error_code error;
        fs::create_directories(target, error);
        if (error) {
            throw Failure(target.string() + ": the folder cannot be made: " + error.message());
        }
        options.target = target / kDatabaseName;
    } else {
        options.target = target;
    }

    std::vector<fs::path> inputs(positional.begin() + 1, positional.end());
    const bool installed = inputs.empty();
    if (installed) {
        inputs.push_back(installedTables(argv[0]));
    }
    std::error_code error;
    if (inputs.size() == 1 && (installed || fs::is_directory(inputs.front(), error))) {
        const fs::path folder = inputs.front();
        if (!fs::is_directory(folder, error)) {
            throw Failure(folder.string() +
                          ": no tables folder given, and the installed one cannot be read; name "
                          "the folder that holds the .csv tables and " +
                          kSourcesName);
        }
        for (const auto& entry : fs::directory_iterator(folder, error)) {
            if (entry.path().extension() == ".csv" && entry.is_regular_file(error)) {
                options.csvs.push_back(entry.path());
            }
        }
        if (error) {
            throw Failure(folder.string() + ": " + error.message());
        }
        std::sort(options.csvs.begin(), options.csvs.end());
        if (options.csvs.empty()) {
            throw Failure(folder.string() + ": the folder holds no .csv table");
        }
        options.sources = folder / kSourcesName;
        if (!fs::is_regular_file(*options.sources, error)) {
            throw Failure(options.sources->string() +
                          ": missing; it gives the provenance of every column");
        }
        return options;
    }
    for (const fs::path& input : inputs) {
        if (input.extension() == ".md") {
            if (options.sources) {
                throw UsageError("two Markdown files given: \"" + options.sources->string() +
                                 "\" and \"" + input.string() + "\"");
            }
            options.sources = input;
        } else if (fs::is_directory(input, error)) {
            throw UsageError("\"" + input.string() +
                             "\" is a folder; give one tables folder or table files only");
        } else {
            options.csvs.push_back(input);
        }
    }
    if (options.csvs.empty()) {
        throw UsageError("no table given");
    }
    return options;
}

// A new file beside `target`, for the database to be written into before it takes its place.
fs::path makeTemporary(const fs::path& target) {
    const fs::path folder = target.has_parent_path() ? target.parent_path() : fs::path(".");
    std::string pattern = (folder / ("." + target.filename().string() + ".XXXXXX")).string();
    const int fd = mkstemp(pattern.data());
    if (fd < 0) {
        throw Failure(folder.string() + ": no file can be written here: " + std::strerror(errno));
    }
    // mkstemp makes the file private; the database is as readable as any new file.
    const mode_t mask = umask(0);
    umask(mask);
    fchmod(fd, 0666 & ~mask);
    close(fd);
    return pattern;
}

// Moves the finished file into place; without `force`, never over an existing file.
void install(const fs::path& temp, const fs::path& target, bool force) {
    if (force) {
        fs::rename(temp, target);
        return;
    }
    if (renameat2(AT_FDCWD, temp.c_str(), AT_FDCWD, target.c_str(), RENAME_NOREPLACE) == 0) {
        return;
    }
    if (errno == EEXIST) {
        throw Failure(target.string() + ": already exists; give --force to replace it");
    }
    if (errno != EINVAL && errno != ENOSYS) {
        throw Failure(target.string() + ": " + std::strerror(errno));
    }
    // A file system without an exclusive rename.
    if (fs::exists(fs::symlink_status(target))) {
        throw Failure(target.string() + ": already exists; give --force to replace it");
    }
    fs::rename(temp, target);
}

} // namespace

int main(int argc, char** argv) {
    const std::string name = programName(argc > 0 ? argv[0] : nullptr);
    fs::path temp;
    try {
        bool done = false;
        const Options options = parseCommandLine(argc, argv, done);
        if (done) {
            return 0;
        }
        if (!options.force && fs::exists(fs::symlink_status(options.target))) {
            throw Failure(options.target.string() + ": already exists; give --force to replace it");
        }
        std::vector<Table> tables;
        std::set<std::string> names;
        for (const fs::path& csv : options.csvs) {
            if (!names.insert(csv.stem().string()).second) {
                throw UsageError("two files for the table \"" + csv.stem().string() + "\"");
            }
            tables.push_back(readTable(csv));
        }
        std::vector<ProvenanceRecord> provenance;
        std::vector<BlankCell> blanks;
        if (options.sources) {
            checkSources(*options.sources, tables, provenance, blanks);
        }
        temp = makeTemporary(options.target);
        writeDatabase(temp, tables, options.sources.has_value(), provenance, blanks);
        install(temp, options.target, options.force);
    } catch (const UsageError& e) {
        std::cerr << name << ": " << e.what() << '\n';
        usage(std::cerr, name);
        std::cerr << "Try \"" << name << " --help\" for more.\n";
        return 2;
    } catch (const std::exception& e) {
        if (!temp.empty()) {
            std::error_code ignored;
            fs::remove(temp, ignored);
        }
        std::cerr << name << ": " << e.what() << '\n';
        return 1;
    }
    return 0;
}
