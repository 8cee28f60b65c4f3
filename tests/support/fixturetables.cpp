#include "fixturetables.h"

#include <QFile>

#include <sqlite3.h>

#include <charconv>
#include <stdexcept>

namespace fixture {
namespace {

std::vector<Column> columnsOf(std::initializer_list<const char*> names, Type type) {
    std::vector<Column> out;
    for (const char* n : names) {
        out.push_back({n, type});
    }
    return out;
}

std::vector<Column> join(std::vector<Column> a, const std::vector<Column>& b) {
    a.insert(a.end(), b.begin(), b.end());
    return a;
}

const char* const wrenchOpenings[] = {".156",  ".188",  ".250",  ".312",  ".344",  ".375",  ".438",
                                      ".500",  ".562",  ".594",  ".625",  ".688",  ".750",  ".781",
                                      ".812",  ".875",  ".938",  "1.000", "1.062", "1.125", "1.250",
                                      "1.312", "1.438", "1.500", "1.625"};

const char* const decimalRows[12][3] = {
    {"1/16", ".0625", nullptr}, {"#50", ".0700", "2-56"},    {"#43", ".0890", "4-40"},
    {"#36", ".1065", "6-32"},   {"1/8", ".1250", nullptr},   {"#29", ".1360", "8-32"},
    {"#25", ".1495", "10-24"},  {"#21", ".1590", "10-32"},   {"#7", ".2010", "1/4-20"},
    {"F", ".2570", "5/16-18"},  {"5/16", ".3125", "3/8-16"}, {"27/64", ".4219", "1/2-13"}};

bool isNull(const Table& t, int r, const char* column) {
    const QString table = QString::fromLatin1(t.name);
    const QString col = QString::fromLatin1(column);
    return (table == "screw_data_in" && r == 18 && (col == "TrussH" || col == "TrussW")) ||
           (table == "screw_data_mm" && r == 17 && col == "PanHmm") ||
           (table == "Box Wrench" && r == 25 && col == "C") ||
           (table == "SocketDrive750" && r == 5 && col == "Ns4") ||
           (table == "Decimal Equivlents" && col == "TapSize" && (r == 1 || r == 5));
}

QString threeDecimals(int r, int j) {
    return QStringLiteral("%1.%2").arg(r).arg(j, 3, 10, QLatin1Char('0'));
}

// The decimal without trailing zeros: what a Double shows ("1.01", "26.01").
QString shortForm(QString text) {
    while (text.endsWith('0')) {
        text.chop(1);
    }
    if (text.endsWith('.')) {
        text.chop(1);
    }
    return text;
}

// j of column c: the listed columns count from 1, ID and Notes left out.
int listedNumber(const Table& t, int c) {
    int j = 0;
    for (int k = 0; k <= c; ++k) {
        const Type type = t.columns[std::size_t(k)].type;
        j += type != Type::AutoId && type != Type::Notes ? 1 : 0;
    }
    return j;
}

} // namespace

const std::vector<Table>& tables() {
    static const std::vector<Table> all = {
        {"screw_data_in", 18,
         join({{"ID", Type::AutoId}},
              columnsOf({"TrussH",      "TrussW",     "PanH",    "PanW",    "BinderH",
                         "BinderW",     "RoundH",     "RoundW",  "HexH",    "HexW",
                         "FillisterH",  "FillisterW", "SicketH", "SocketW", "SocketFlatH",
                         "SocketFlatW", "OvalH",      "OvalW",   "FlatH",   "FlatW"},
                        Type::Text))},
        {"screw_data_mm", 17,
         columnsOf({"PanHmm", "PanWmm", "FlangeHexHmm", "FlangeHexWmm", "SicketHmm", "SocketWmm",
                    "FlatHmm", "FlatWmm", "OvalHmm", "OvalWmm", "SocketFlatHmm", "SocketFlatWmm"},
                   Type::Double)},
        {"CounterboredHole", 20,
         columnsOf({"CB_dia", "CB_depth", "CS_dia", "NormalFit", "CloseFit"}, Type::Text)},
        {"CounterboredHole_mm", 16,
         join({{"ID", Type::AutoId}},
              columnsOf({"CB_dia_mm", "CB_depth_mm", "CS_dia_mm", "NormalFit_mm", "CloseFit_mm"},
                        Type::Double))},
        {"Box Wrench", 25,
         join(join({{"WO", Type::Text}}, columnsOf({"A", "B", "C", "D"}, Type::Double)),
              {{"E", Type::Long}, {"Notes", Type::Notes}})},
        {"Open End Wrench", 26,
         join(columnsOf({"Aoew", "Boew", "Coew", "Doew", "Eoew", "Foew", "Goew", "Hoew"},
                        Type::Double),
              {{"Joew", Type::Long}})},
        {"SocketDrive250", 7,
         join(columnsOf({"Ks1", "Ls1", "Ms1", "Ns1"}, Type::Text), {{"Ps1", Type::Long}})},
        {"SocketDrive375", 13,
         join(columnsOf({"Ks2", "Ls2", "Ms2", "Ns2"}, Type::Double), {{"Ps2", Type::Long}})},
        {"SocketDrive500", 16,
         join(columnsOf({"Ks3", "Ls3", "Ms3", "Ns3"}, Type::Text), {{"Ps3", Type::Long}})},
        {"SocketDrive750", 5,
         join(columnsOf({"Ks4", "Ls4", "Ms4", "Ns4"}, Type::Double), {{"Ps4", Type::Long}})},
        {"Decimal Equivlents", 12, columnsOf({"DrillSize", "DecimalEquiv", "TapSize"}, Type::Text)},
    };
    return all;
}

const Table& table(const char* name) {
    for (const auto& t : tables()) {
        if (QString::fromLatin1(t.name) == QString::fromLatin1(name)) {
            return t;
        }
    }
    throw std::invalid_argument(name);
}

Value value(const Table& t, int r, int c) {
    const Column& col = t.columns[std::size_t(c)];
    if (isNull(t, r, col.name)) {
        return std::monostate{};
    }
    const int j = listedNumber(t, c);
    const QString table = QString::fromLatin1(t.name);
    if (table == "Decimal Equivlents") {
        return QString::fromLatin1(decimalRows[r - 1][c]);
    }
    if (table == "Box Wrench" && j == 1) {
        return QString::fromLatin1(wrenchOpenings[r - 1]);
    }
    switch (col.type) {
    case Type::AutoId:
        return std::int64_t(r);
    case Type::Notes:
        return QStringLiteral("n%1").arg(r);
    case Type::Long:
        return std::int64_t(r * 100 + j);
    case Type::Text:
        return threeDecimals(r, j);
    case Type::Double: {
        // The nearest double to the decimal, as the fixture stores it.
        const QByteArray text = threeDecimals(r, j).toLatin1();
        double d = 0;
        std::from_chars(text.constData(), text.constData() + text.size(), d);
        return d;
    }
    }
    return std::monostate{};
}

tk::refdata::RecordSet expected(const Table& t) {
    tk::refdata::RecordSet records;
    for (const auto& col : t.columns) {
        records.columns << QString::fromLatin1(col.name);
    }
    for (int r = 1; r <= t.rows; ++r) {
        tk::refdata::Row row;
        for (int c = 0; c < int(t.columns.size()); ++c) {
            const Value v = value(t, r, c);
            const int j = listedNumber(t, c);
            if (std::holds_alternative<std::monostate>(v)) {
                row.emplace_back(std::nullopt);
            } else if (const auto* s = std::get_if<QString>(&v)) {
                row.emplace_back(*s);
            } else if (const auto* i = std::get_if<std::int64_t>(&v)) {
                row.emplace_back(QString::number(*i));
            } else {
                row.emplace_back(shortForm(threeDecimals(r, j)));
            }
        }
        records.appendRow(row);
    }
    return records;
}

void writeSqliteTwin(const QString& path, const std::vector<QString>& skip) {
    QFile::remove(path);
    sqlite3* db = nullptr;
    if (sqlite3_open_v2(path.toUtf8().constData(), &db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE,
                        nullptr) != SQLITE_OK) {
        throw std::runtime_error("cannot create the SQLite twin");
    }
    const auto exec = [db](const QString& sql) {
        if (sqlite3_exec(db, sql.toUtf8().constData(), nullptr, nullptr, nullptr) != SQLITE_OK) {
            throw std::runtime_error(sqlite3_errmsg(db));
        }
    };
    exec("BEGIN");
    for (const auto& t : tables()) {
        if (std::find(skip.begin(), skip.end(), QString::fromLatin1(t.name)) != skip.end()) {
            continue;
        }
        QStringList defs;
        QStringList placeholders;
        for (const auto& col : t.columns) {
            const char* type = col.type == Type::Double                             ? "REAL"
                               : col.type == Type::Long || col.type == Type::AutoId ? "INTEGER"
                                                                                    : "TEXT";
            defs << QStringLiteral("\"%1\" %2").arg(QString::fromLatin1(col.name), type);
            placeholders << "?";
        }
        const QString name = QStringLiteral("\"%1\"").arg(QString::fromLatin1(t.name));
        exec(QStringLiteral("CREATE TABLE %1 (%2)").arg(name, defs.join(", ")));
        sqlite3_stmt* stmt = nullptr;
        const QByteArray insert = QStringLiteral("INSERT INTO %1 VALUES (%2)")
                                      .arg(name, placeholders.join(", "))
                                      .toUtf8();
        sqlite3_prepare_v2(db, insert.constData(), -1, &stmt, nullptr);
        for (int r = 1; r <= t.rows; ++r) {
            sqlite3_reset(stmt);
            for (int c = 0; c < int(t.columns.size()); ++c) {
                const Value v = value(t, r, c);
                if (const auto* s = std::get_if<QString>(&v)) {
                    sqlite3_bind_text(stmt, c + 1, s->toUtf8().constData(), -1, SQLITE_TRANSIENT);
                } else if (const auto* d = std::get_if<double>(&v)) {
                    sqlite3_bind_double(stmt, c + 1, *d);
                } else if (const auto* i = std::get_if<std::int64_t>(&v)) {
                    sqlite3_bind_int64(stmt, c + 1, *i);
                } else {
                    sqlite3_bind_null(stmt, c + 1);
                }
            }
            if (sqlite3_step(stmt) != SQLITE_DONE) {
                throw std::runtime_error(sqlite3_errmsg(db));
            }
        }
        sqlite3_finalize(stmt);
    }
    exec("COMMIT");
    sqlite3_close(db);
}

QString fixturePath(const char* fileName) {
    return QStringLiteral(KESTRIX_FIXTURES_DIR "/") + QString::fromLatin1(fileName);
}

} // namespace fixture
