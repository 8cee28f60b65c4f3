#include "refdata/referencedata.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>

#include <algorithm>
#include <charconv>
#include <string_view>
#include <unordered_map>

namespace tk::refdata {
namespace {

QString folderOf(const QString& path) {
    return QDir::toNativeSeparators(QFileInfo(path).absolutePath());
}

// The columns the program names, in catalogue order, taken from `raw` by name (names compare
// as the databases compare them, without case). Columns it does not name are dropped; a named
// column the table lacks is left NULL and listed in `missing`.
RecordSet project(const TableSpec& spec, RecordSet raw, QStringList& missing) {
    if (spec.columns.empty()) {
        return raw;
    }
    RecordSet out;
    std::vector<int> from;
    for (const char* name : spec.columns) {
        const QString column = QString::fromLatin1(name);
        out.columns << column;
        int found = -1;
        for (int c = 0; c < raw.columns.size(); ++c) {
            if (raw.columns[c].compare(column, Qt::CaseInsensitive) == 0) {
                found = c;
                break;
            }
        }
        if (found < 0) {
            missing << column;
        }
        from.push_back(found);
    }
    out.reserve(raw.rowCount());
    for (int r = 0; r < raw.rowCount(); ++r) {
        out.appendRow();
        for (const int c : from) {
            // A column the table lacks (c < 0) reads as NULL.
            const auto text = raw.utf8(r, c);
            text ? out.appendUtf8(*text) : out.appendNull();
        }
    }
    return out;
}

// table -> column -> text, from the provenance table's rows; rows with a NULL are skipped.
QHash<QString, QHash<QString, QString>> provenanceByTable(const RecordSet& records) {
    QHash<QString, QHash<QString, QString>> out;
    const int table = records.columnIndex(u"table");
    const int column = records.columnIndex(u"column");
    const int text = records.columnIndex(u"text");
    if (table < 0 || column < 0 || text < 0)
        return out;
    for (int r = 0; r < records.rowCount(); ++r) {
        const Cell t = records.value(r, table);
        const Cell c = records.value(r, column);
        const Cell x = records.value(r, text);
        if (t && c && x)
            out[*t].insert(*c, *x);
    }
    return out;
}

// table -> column -> row -> reason, from the blank table's rows; rows with a NULL or a row that
// is no number are skipped. A reason usually stands for many cells: each distinct text is made
// once and shared, which keeps this off the start-up bill.
QHash<QString, QHash<QString, QHash<int, QString>>> blankReasonsByTable(const RecordSet& records) {
    QHash<QString, QHash<QString, QHash<int, QString>>> out;
    const int table = records.columnIndex(u"table");
    const int column = records.columnIndex(u"column");
    const int row = records.columnIndex(u"row");
    const int reason = records.columnIndex(u"reason");
    if (table < 0 || column < 0 || row < 0 || reason < 0)
        return out;
    std::unordered_map<std::string_view, QString> texts; // views into `records`
    const auto shared = [&texts](std::string_view utf8) -> const QString& {
        auto it = texts.find(utf8);
        if (it == texts.end())
            it = texts.emplace(utf8, QString::fromUtf8(utf8.data(), qsizetype(utf8.size()))).first;
        return it->second;
    };
    for (int r = 0; r < records.rowCount(); ++r) {
        const auto t = records.utf8(r, table);
        const auto c = records.utf8(r, column);
        const auto n = records.utf8(r, row);
        const auto x = records.utf8(r, reason);
        if (!t || !c || !n || !x)
            continue;
        int at = 0;
        const auto [end, error] = std::from_chars(n->data(), n->data() + n->size(), at);
        if (error != std::errc() || end != n->data() + n->size())
            continue;
        out[shared(*t)][shared(*c)].insert(at, shared(*x));
    }
    return out;
}

// A readable copy of the database that came with the program, in a folder other than `dir`:
// beside the program (where the build puts one) or in its installation's share folder.
CopyHint installedCopy(const QString& dir, const QString& programDir) {
    if (programDir.isEmpty())
        return {};
    const QString fileName = QString::fromLatin1(databaseFileName);
    const QString here = QFileInfo(QDir(dir).absoluteFilePath(fileName)).canonicalFilePath();
    const QString candidates[] = {
        programDir, QDir(programDir).filePath(QStringLiteral(KESTRIX_SHARE_FROM_BIN))};
    for (const QString& candidate : candidates) {
        const QDir folder(QDir::cleanPath(QDir(candidate).absolutePath()));
        const QString path = folder.absoluteFilePath(fileName);
        const FileFormat format = detectFormat(path);
        if (folder == QDir(dir) || (format != FileFormat::SQLite3 && format != FileFormat::Jet4) ||
            (!here.isEmpty() && QFileInfo(path).canonicalFilePath() == here))
            continue;
        return {QDir::toNativeSeparators(folder.path()).toStdString(),
                &candidate == &candidates[0]};
    }
    return {};
}

} // namespace

DataSource* ReferenceData::source(QStringView dataSourceName) const {
    const TableSpec* spec = findTableSpec(dataSourceName.toUtf8().toStdString());
    return spec != nullptr ? source(spec->id) : nullptr;
}

QStringList ReferenceData::errors() const {
    QStringList out;
    for (const Problem& p : problems_)
        out << QString::fromStdString(describe(p));
    return out;
}

void ReferenceData::addProblem(const Problem& problem) {
    problems_.push_back(problem);
    emit errorReported(QString::fromStdString(describe(problem)));
}

std::unique_ptr<ReferenceData> ReferenceData::load(const QString& dir, const LoadOptions& options) {
    const QString fileName = QString::fromLatin1(databaseFileName);
    const QString path = QDir(dir).absoluteFilePath(fileName);
    std::unique_ptr<ReferenceData> data(new ReferenceData());
    QString readFrom = path; // the file the data came from: the one here, or the installed copy
    // Every problem of the load names the file and the folder it was looked for or read in.
    const auto problem = [&](ProblemKind kind) {
        Problem p;
        p.kind = kind;
        p.file = fileName.toStdString();
        p.folder = folderOf(readFrom).toStdString();
        return p;
    };
    const auto takeDamage = [](ReadResult& read, Problem& p) {
        p.damage = read.damage;
        for (const TableFailure& failure : read.failedTables)
            p.failedTables.push_back({failure.table.toStdString(), failure.detail});
        read.failedTables.clear();
        read.damage = {};
    };

    QStringList tables;
    for (const auto& spec : catalogue()) {
        tables << QString::fromUtf8(spec.table);
    }

    const QString programDir = !options.programDir.isEmpty() ? options.programDir
                               : QCoreApplication::instance() != nullptr
                                   ? QCoreApplication::applicationDirPath()
                                   : QString();

    ReadResult read;
    const QString provenance = QString::fromLatin1(provenanceTable);
    const QString blank = QString::fromLatin1(blankTable);
    const auto readTables = [&](const QString& file) {
        ReadResult result =
            readDatabase(file, QStringList(tables) << provenance << blank, options.read);
        result.missingTables.removeAll(provenance);
        result.missingTables.removeAll(blank);
        return result;
    };
    if (!QFileInfo::exists(path)) {
        // Not here: the copy that came with the program, read-only as always, and the one
        // message says so and where it lies. A file here, even a damaged one, always wins.
        Problem p = problem(ProblemKind::FileMissing);
        p.copy = installedCopy(dir, programDir);
        if (!p.copy.folder.empty()) {
            const QString copyPath =
                QDir(QDir::fromNativeSeparators(QString::fromStdString(p.copy.folder)))
                    .absoluteFilePath(fileName);
            read = readTables(copyPath);
            if (!read.error.empty()) {
                p.detail = read.error;
                read = {};
            } else {
                readFrom = copyPath;
                p.copyShown = true;
                takeDamage(read, p);
            }
        }
        data->problems_.push_back(std::move(p));
    } else {
        read = readTables(path);
        if (!read.error.empty()) {
            Problem p = problem(ProblemKind::FileUnusable);
            p.detail = read.error;
            p.copy = installedCopy(dir, programDir);
            data->problems_.push_back(std::move(p));
            read.tables.clear();
            read.missingTables.clear();
        } else if (read.missingTables.size() == tables.size()) {
            // Not one of the tables: a different or badly damaged file, one message says it.
            Problem p = problem(ProblemKind::NoTables);
            p.copy = installedCopy(dir, programDir);
            data->problems_.push_back(std::move(p));
            read.missingTables.clear();
        } else if (!read.failedTables.empty() || !read.damage.empty()) {
            Problem p = problem(ProblemKind::FileDamaged);
            p.copy = installedCopy(dir, programDir);
            takeDamage(read, p);
            data->problems_.push_back(std::move(p));
        }
    }

    const auto byTable = provenanceByTable(read.tables[provenance]);
    const auto blanksByTable = blankReasonsByTable(read.tables[blank]);
    for (const auto& spec : catalogue()) {
        const QString table = QString::fromUtf8(spec.table);
        RecordSet records;
        bool available = false;
        if (auto it = read.tables.find(table); it != read.tables.end()) {
            QStringList missing;
            records = project(spec, std::move(it->second), missing);
            available = true;
            for (const QString& column : missing) {
                Problem p = problem(ProblemKind::ColumnMissing);
                p.table = spec.table;
                p.column = column.toStdString();
                data->problems_.push_back(std::move(p));
            }
            // Values the reader could not turn into text, in the columns the program shows:
            // they show empty, and say why.
            for (const UnreadCells& unread : read.unreadCells) {
                if (unread.table != table)
                    continue;
                const auto shown = std::find_if(
                    records.columns.begin(), records.columns.end(), [&](const QString& c) {
                        return c.compare(unread.column, Qt::CaseInsensitive) == 0;
                    });
                if (shown == records.columns.end())
                    continue;
                Problem p =
                    problem(unread.typeUnread ? ProblemKind::TypeUnread : ProblemKind::CellsUnread);
                p.table = spec.table;
                p.column = shown->toStdString();
                p.jetType = unread.jetType;
                p.precision = unread.precision;
                p.scale = unread.scale;
                p.cellRows = unread.rows;
                data->problems_.push_back(std::move(p));
            }
        } else {
            if (read.missingTables.contains(table)) {
                Problem p = problem(ProblemKind::TableMissing);
                p.table = spec.table;
                data->problems_.push_back(std::move(p));
            }
            for (const char* name : spec.columns) {
                records.columns << QString::fromLatin1(name);
            }
        }
        auto* source = new DataSource(spec, std::move(records), available, readFrom, data.get());
        if (available) {
            source->setProvenance(byTable.value(table));
            source->setBlankReasons(blanksByTable.value(table));
        }
        connect(source, &DataSource::failed, data.get(), &ReferenceData::addProblem);
        data->sources_[std::size_t(spec.id)] = source;
    }
    return data;
}

} // namespace tk::refdata
