#include "refdata/referencedata.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>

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

} // namespace

ReferenceData::ReferenceData(QString path) : path_(std::move(path)) {}

DataSource* ReferenceData::source(QStringView dataSourceName) const {
    const TableSpec* spec = findTableSpec(dataSourceName);
    return spec != nullptr ? source(spec->id) : nullptr;
}

void ReferenceData::addError(const QString& message) {
    errors_ << message;
    emit errorReported(message);
}

std::unique_ptr<ReferenceData> ReferenceData::load(const QString& dir, const LoadOptions& options) {
    const QString fileName = QString::fromLatin1(databaseFileName);
    const QString path = QDir(dir).absoluteFilePath(fileName);
    std::unique_ptr<ReferenceData> data(new ReferenceData(path));
    const QString folder = folderOf(path);
    const auto inDatabase = [&] {
        return QStringLiteral("the reference database \"%1\" in the folder \"%2\"")
            .arg(fileName, folder);
    };

    QStringList tables;
    for (const auto& spec : catalogue()) {
        tables << QString::fromUtf8(spec.table);
    }

    ReadResult read;
    const QString provenance = QString::fromLatin1(provenanceTable);
    if (!QFileInfo::exists(path)) {
        QString message = QStringLiteral("The reference database \"%1\" was not found in the "
                                         "folder \"%2\", the folder the program was started in.")
                              .arg(fileName, folder);
        const QString programDir = !options.programDir.isEmpty() ? options.programDir
                                   : QCoreApplication::instance() != nullptr
                                       ? QCoreApplication::applicationDirPath()
                                       : QString();
        if (!programDir.isEmpty() && QDir(programDir) != QDir(dir) &&
            QFileInfo::exists(QDir(programDir).absoluteFilePath(fileName))) {
            message += QStringLiteral(" A copy lies beside the program in \"%1\": start the "
                                      "program from that folder.")
                           .arg(QDir::toNativeSeparators(QDir(programDir).absolutePath()));
        }
        data->errors_ << message + QStringLiteral(" The look-up pages stay empty.");
    } else {
        read = readDatabase(path, QStringList(tables) << provenance, options.read);
        read.missingTables.removeAll(provenance);
        if (!read.error.isEmpty()) {
            data->errors_ << QStringLiteral("The reference database \"%1\" in the folder \"%2\" "
                                            "cannot be used: %3. The look-up pages stay empty.")
                                 .arg(fileName, folder, read.error);
            read.tables.clear();
            read.missingTables.clear();
        } else if (read.missingTables.size() == tables.size()) {
            // Not one of the tables: a different or badly damaged file, one message says it.
            data->errors_ << QStringLiteral("The reference database \"%1\" in the folder \"%2\" "
                                            "holds none of the program's tables (\"%3\"); it may "
                                            "be damaged or a different database. The look-up "
                                            "pages stay empty.")
                                 .arg(fileName, folder, tables.join(QStringLiteral("\", \"")));
            read.missingTables.clear();
        }
    }

    const auto byTable = provenanceByTable(read.tables[provenance]);
    for (const auto& spec : catalogue()) {
        const QString table = QString::fromUtf8(spec.table);
        RecordSet records;
        bool available = false;
        if (auto it = read.tables.find(table); it != read.tables.end()) {
            QStringList missing;
            records = project(spec, std::move(it->second), missing);
            available = true;
            for (const QString& column : missing) {
                data->errors_ << QStringLiteral("The table \"%1\" of %2 has no column \"%3\"; "
                                                "its fields stay empty.")
                                     .arg(table, inDatabase(), column);
            }
        } else {
            if (read.missingTables.contains(table)) {
                data->errors_ << QStringLiteral("The table \"%1\" is missing from %2; its fields "
                                                "stay empty.")
                                     .arg(table, inDatabase());
            }
            for (const char* name : spec.columns) {
                records.columns << QString::fromLatin1(name);
            }
        }
        auto* source = new DataSource(spec, std::move(records), available, path, data.get());
        if (available)
            source->setProvenance(byTable.value(table));
        connect(source, &DataSource::failed, data.get(), &ReferenceData::addError);
        data->sources_[std::size_t(spec.id)] = source;
    }
    return data;
}

} // namespace tk::refdata
