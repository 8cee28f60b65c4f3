#include "checks.h"

#include "refdata/core/catalogue.h"
#include "refdata/core/problem.h"
#include "refdata/reader.h"
#include "refdata/referencedata.h"

#include <QDir>
#include <QFile>

#include <algorithm>

namespace tk::fuzz {
namespace {

using namespace refdata;

QStringList requestedTables() {
    QStringList tables;
    for (const auto& spec : catalogue()) {
        tables << QString::fromUtf8(spec.table);
    }
    return tables << QString::fromLatin1(provenanceTable) << QString::fromLatin1(blankTable);
}

QString writeDatabase(const QString& dir, const QByteArray& bytes) {
    const QString path = QDir(dir).filePath(QString::fromLatin1(databaseFileName));
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate) ||
        file.write(bytes) != bytes.size()) {
        return {};
    }
    return path;
}

// A message, or each requested table exactly once (read, missing, or named as damaged with a
// reason).
std::string checkRead(const ReadResult& read, const QStringList& tables) {
    if (!read.error.empty()) {
        return describe(read.error).empty() ? "a blank error message" : std::string();
    }
    for (const QString& table : tables) {
        const bool found = read.tables.contains(table);
        const auto failed = std::count_if(read.failedTables.begin(), read.failedTables.end(),
                                          [&](const TableFailure& f) { return f.table == table; });
        if (int(found) + read.missingTables.count(table) + int(failed) != 1) {
            return "table \"" + table.toStdString() +
                   "\" is not exactly once read, missing or damaged";
        }
    }
    for (const TableFailure& failure : read.failedTables) {
        if (failure.detail.empty() || describe(failure.detail).empty()) {
            return "a damaged table without a reason";
        }
    }
    if (read.tables.size() + std::size_t(read.missingTables.size()) + read.failedTables.size() !=
        std::size_t(tables.size())) {
        return "tables that were not asked for";
    }
    return {};
}

std::string readAndLoad(const QString& dir, const QByteArray& bytes, const ReadOptions& options,
                        bool load) {
    const QString path = writeDatabase(dir, bytes);
    if (path.isEmpty()) {
        return "cannot write the scratch database";
    }
    const QStringList tables = requestedTables();
    if (auto failure = checkRead(readDatabase(path, tables, options), tables); !failure.empty()) {
        return failure;
    }
    if (!load) {
        return {};
    }
    // The program's own load on the same file: it must come through with a data source for
    // every table, whatever it says about the file.
    const auto data = ReferenceData::load(dir, {options, dir});
    for (const auto& spec : catalogue()) {
        if (data->source(spec.id) == nullptr) {
            return std::string("no data source for ") + spec.table;
        }
    }
    return {};
}

} // namespace

std::string checkSqlite(std::string_view input, const QString& dir) {
    static const QByteArray magic("SQLite format 3", 16);
    QByteArray bytes(input.data(), qsizetype(input.size()));
    if (!bytes.startsWith(magic)) {
        bytes.prepend(magic);
    }
    return readAndLoad(dir, bytes, {}, true);
}

std::string checkJet(std::string_view input, const QString& dir, const QString& reader) {
    // A Jet 4 header, or a Jet 3 one (2 KiB pages) when the input's version byte says so.
    const bool jet3 = input.size() > 0x14 && input[0x14] == 0;
    const QByteArray header =
        QByteArray("\x00\x01\x00\x00Standard Jet DB\x00", 0x14) + (jet3 ? '\x00' : '\x01');
    const qsizetype page = jet3 ? 2048 : 4096;
    QByteArray bytes = header + QByteArray(input.data(), qsizetype(input.size())).mid(0x15);
    // The first byte (the header replaces it) chooses the length: even, padded to whole pages as
    // a sound file is; odd, kept as it is, a file cut short anywhere.
    const bool cutShort = !input.empty() && (static_cast<unsigned char>(input[0]) & 1) != 0;
    if (!cutShort) {
        bytes.append((page - bytes.size() % page) % page, '\0');
    }
    ReadOptions options;
    options.jetReader = reader;
    options.jetTimeoutMs = 2000;
    // One child run per input: loading a second time would only repeat it.
    return readAndLoad(dir, bytes, options, false);
}

} // namespace tk::fuzz
