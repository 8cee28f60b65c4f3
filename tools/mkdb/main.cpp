// kestrix-mkdb OUT.mdb TABLE.csv... [SOURCES.md]: writes an SQLite reference database with one
// table per CSV file. The file's name (without .csv) is the table name, its first record the column
// names; every column is TEXT, so values keep the notation they are written in (".060").
// Rows are inserted in file order, which is the order a plain table scan returns them in.
// Fields follow RFC 4180: commas, double quotes around a field that holds a comma, quote or
// line break, "" for a quote inside. An empty unquoted field is NULL; "" is an empty text.
// A Markdown file adds the table "provenance" (table, column, text): under each "## TABLE"
// heading, one line "Provenance COLUMN: TEXT" for every column of that table's CSV file, no
// more and no less.

#include <sqlite3.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <map>
#include <optional>
#include <set>
#include <sstream>
#include <stdexcept>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;
using Field = std::optional<std::string>;
using Record = std::vector<Field>;

struct Failure : std::runtime_error {
    using std::runtime_error::runtime_error;
};

std::vector<Record> parseCsv(const std::string& text, const std::string& where) {
    std::vector<Record> records;
    std::size_t pos = text.starts_with("\xEF\xBB\xBF") ? 3 : 0;
    int line = 1;
    while (pos < text.size()) {
        Record record;
        for (;;) {
            std::string value;
            bool quoted = false;
            if (pos < text.size() && text[pos] == '"') {
                quoted = true;
                ++pos;
                for (;;) {
                    if (pos >= text.size()) {
                        throw Failure(where + ":" + std::to_string(line) +
                                      ": a quoted field is not closed");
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
                        throw Failure(where + ":" + std::to_string(line) +
                                      ": a quote inside an unquoted field");
                    }
                    value += text[pos++];
                }
            }
            record.push_back(quoted || !value.empty() ? Field(value) : Field());
            if (pos < text.size() && text[pos] == ',') {
                ++pos;
                continue;
            }
            if (pos < text.size() && text[pos] == '\r') {
                ++pos;
            }
            if (pos < text.size()) {
                if (text[pos] != '\n') {
                    throw Failure(where + ":" + std::to_string(line) +
                                  ": text after the closing quote of a field");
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
        if (sqlite3_open_v2(path.c_str(), &db_, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE,
                            nullptr) != SQLITE_OK) {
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

    void insertAll(const std::string& table, std::size_t columns, const std::vector<Record>& rows) {
        std::string sql = "INSERT INTO " + quotedIdentifier(table) + " VALUES (";
        for (std::size_t c = 0; c < columns; ++c) {
            sql += c == 0 ? "?" : ", ?";
        }
        sql += ")";
        sqlite3_stmt* stmt = nullptr;
        if (sqlite3_prepare_v2(db_, sql.c_str(), -1, &stmt, nullptr) != SQLITE_OK) {
            throw Failure(sqlite3_errmsg(db_));
        }
        for (const auto& row : rows) {
            sqlite3_reset(stmt);
            for (std::size_t c = 0; c < columns; ++c) {
                const int slot = int(c) + 1;
                if (row[c]) {
                    sqlite3_bind_text(stmt, slot, row[c]->data(), int(row[c]->size()),
                                      SQLITE_TRANSIENT);
                } else {
                    sqlite3_bind_null(stmt, slot);
                }
            }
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

using Columns = std::map<std::string, std::vector<std::string>>; // table -> its columns

std::string readFile(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        throw Failure(path.string() + ": cannot be read");
    }
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

void addProvenance(Database& db, const fs::path& md, const Columns& tables) {
    std::istringstream in(readFile(md));
    std::string line;
    std::string table;
    int number = 0;
    std::vector<Record> rows;
    std::set<std::pair<std::string, std::string>> seen;
    const auto fail = [&](const std::string& what) {
        throw Failure(md.string() + ":" + std::to_string(number) + ": " + what);
    };
    static const std::string heading = "## ";
    static const std::string lead = "Provenance ";
    while (std::getline(in, line)) {
        ++number;
        if (!line.empty() && line.back() == '\r') {
            line.pop_back();
        }
        if (line.starts_with(heading)) {
            table = line.substr(heading.size());
            continue;
        }
        if (!line.starts_with(lead)) {
            continue;
        }
        const auto colon = line.find(": ", lead.size());
        if (colon == std::string::npos) {
            fail("a provenance line is \"Provenance COLUMN: TEXT\"");
        }
        const std::string column = line.substr(lead.size(), colon - lead.size());
        const std::string text = line.substr(colon + 2);
        const auto it = tables.find(table);
        if (it == tables.end()) {
            fail("provenance under \"" + table + "\", which is no table");
        }
        if (std::find(it->second.begin(), it->second.end(), column) == it->second.end()) {
            fail("table \"" + table + "\" has no column \"" + column + "\"");
        }
        if (text.empty() || !seen.insert({table, column}).second) {
            fail("column \"" + column + "\" needs exactly one provenance text");
        }
        rows.push_back({table, column, text});
    }
    for (const auto& [name, columns] : tables) {
        for (const auto& column : columns) {
            if (!seen.contains({name, column})) {
                throw Failure(md.string() + ": no provenance for column \"" + column +
                              "\" of table \"" + name + "\"");
            }
        }
    }
    db.exec("CREATE TABLE provenance (\"table\" TEXT, \"column\" TEXT, \"text\" TEXT)");
    db.insertAll("provenance", 3, rows);
}

void addTable(Database& db, const fs::path& csv, Columns& tables) {
    auto records = parseCsv(readFile(csv), csv.string());
    if (records.empty()) {
        throw Failure(csv.string() + ": no header row");
    }
    const Record header = std::move(records.front());
    records.erase(records.begin());
    std::set<std::string> seen;
    std::string columns;
    for (const auto& name : header) {
        if (!name || name->empty() || !seen.insert(*name).second) {
            throw Failure(csv.string() + ": column names must be present and distinct");
        }
        columns += (columns.empty() ? "" : ", ") + quotedIdentifier(*name) + " TEXT";
    }
    for (std::size_t r = 0; r < records.size(); ++r) {
        if (records[r].size() != header.size()) {
            throw Failure(csv.string() + ": data row " + std::to_string(r + 1) + " has " +
                          std::to_string(records[r].size()) + " fields, the header " +
                          std::to_string(header.size()));
        }
    }
    const std::string table = csv.stem().string();
    db.exec("CREATE TABLE " + quotedIdentifier(table) + " (" + columns + ")");
    db.insertAll(table, header.size(), records);
    auto& names = tables[table];
    for (const auto& name : header) {
        names.push_back(*name);
    }
}

} // namespace

int main(int argc, char** argv) {
    if (argc < 2) {
        std::cerr << "usage: kestrix-mkdb OUT.mdb TABLE.csv... [SOURCES.md]\n";
        return 2;
    }
    const fs::path out = argv[1];
    fs::path temp = out;
    temp += ".new";
    try {
        fs::remove(temp);
        {
            Database db(temp);
            db.exec("PRAGMA journal_mode = OFF");
            db.exec("BEGIN");
            Columns tables;
            std::vector<fs::path> sources;
            for (int i = 2; i < argc; ++i) {
                const fs::path arg = argv[i];
                if (arg.extension() == ".md") {
                    sources.push_back(arg);
                } else {
                    addTable(db, arg, tables);
                }
            }
            for (const auto& md : sources) {
                addProvenance(db, md, tables);
            }
            db.exec("COMMIT");
        }
        // The finished file replaces the old one in one step.
        fs::rename(temp, out);
    } catch (const std::exception& e) {
        std::error_code ignored;
        fs::remove(temp, ignored);
        std::cerr << "kestrix-mkdb: " << e.what() << '\n';
        return 1;
    }
    return 0;
}
