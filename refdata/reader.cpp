#include "refdata/reader.h"

#include "refdata/jetprotocol.h"
#include "refdata/reader_p.h"

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>

#include <algorithm>

namespace tk::refdata {

namespace {

// Text as people keep it (UTF-8, a legacy 8-bit code page, UTF-16 with its byte-order mark):
// no control characters but line and page breaks and tabs.
bool looksLikeText(const QByteArray& head) {
    if (head.startsWith("\xFF\xFE") || head.startsWith("\xFE\xFF")) {
        return true;
    }
    return std::all_of(head.begin(), head.end(), [](char c) {
        const auto u = static_cast<unsigned char>(c);
        return u >= 0x20 || u == '\t' || u == '\n' || u == '\r' || u == '\f';
    });
}

} // namespace

FileFormat detectFormat(const QString& path) {
    QFile file(path);
    if (!file.exists()) {
        return FileFormat::Missing;
    }
    if (!file.open(QIODevice::ReadOnly)) {
        return FileFormat::Unreadable;
    }
    const QByteArray head = file.read(4096);
    if (head.isEmpty()) {
        return FileFormat::Empty;
    }
    switch (jet::classify(std::string_view(head.constData(), std::size_t(head.size())))) {
    case jet::Magic::SQLite3:
        return FileFormat::SQLite3;
    case jet::Magic::Jet4:
        return FileFormat::Jet4;
    case jet::Magic::Jet3:
        return FileFormat::Jet3;
    case jet::Magic::Ace:
        return FileFormat::Ace;
    case jet::Magic::Unknown:
        break;
    }
    return looksLikeText(head) ? FileFormat::Text : FileFormat::Unknown;
}

QString jetReaderPath() {
    const QString name = QStringLiteral(KESTRIX_JET_READER_NAME);
    QStringList folders;
    if (QCoreApplication::instance() != nullptr) {
        const QString own = QCoreApplication::applicationDirPath();
        folders << own << QDir(own).filePath(QStringLiteral(KESTRIX_LIBEXEC_FROM_BIN));
    }
    folders << QStringLiteral(KESTRIX_LIBEXEC_DIR);
    for (const QString& folder : folders) {
        const QFileInfo candidate(QDir(folder), name);
        if (candidate.isFile() && candidate.isExecutable()) {
            return candidate.absoluteFilePath();
        }
    }
    return {};
}

ReadResult readDatabase(const QString& path, const QStringList& tables,
                        const ReadOptions& options) {
    ReadResult result;
    switch (detectFormat(path)) {
    case FileFormat::Missing:
        result.error.kind = FaultKind::FileGone;
        break;
    case FileFormat::Unreadable:
        result.error.kind = FaultKind::FileUnreadable;
        break;
    case FileFormat::Empty:
        result.error.kind = FaultKind::FileEmpty;
        break;
    case FileFormat::SQLite3:
        return detail::readSqlite(path, tables);
    case FileFormat::Jet4:
    case FileFormat::Jet3:
        return detail::readJet(path, tables, options);
    case FileFormat::Ace:
        result.error.kind = FaultKind::AccessLater;
        break;
    case FileFormat::Text:
        result.error.kind = FaultKind::TextFile;
        break;
    case FileFormat::Unknown:
        result.error.kind = FaultKind::NotADatabase;
        break;
    }
    return result;
}

namespace detail {

ReadResult readJet(const QString& path, const QStringList& tables, const ReadOptions& options) {
    ReadResult result;
    const QString reader = options.jetReader.isEmpty() ? jetReaderPath() : options.jetReader;
    if (reader.isEmpty()) {
        result.error.kind = FaultKind::JetReaderAbsent;
        result.error.name = KESTRIX_JET_READER_NAME;
        result.error.text =
            QDir::toNativeSeparators(QStringLiteral(KESTRIX_LIBEXEC_DIR)).toStdString();
        return result;
    }

    QProcess process;
    process.setProgram(reader);
    process.setArguments(QStringList{path} + tables);
    process.setStandardErrorFile(QProcess::nullDevice());
    process.setStandardInputFile(QProcess::nullDevice());
    auto environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QStringLiteral("LC_ALL"), QStringLiteral("C.UTF-8"));
    process.setProcessEnvironment(environment);

    const QDeadlineTimer deadline(options.jetTimeoutMs);
    process.start(QIODevice::ReadOnly);
    if (!process.waitForStarted(options.jetTimeoutMs)) {
        result.error.kind = FaultKind::JetReaderNotStarted;
        result.error.name = QDir::toNativeSeparators(reader).toStdString();
        result.error.text = process.errorString().toStdString();
        return result;
    }

    QByteArray output;
    const auto stop = [&process] {
        process.kill();
        process.waitForFinished(-1);
    };
    for (;;) {
        output += process.readAllStandardOutput();
        if (output.size() > options.jetMaxOutputBytes) {
            stop();
            result.error.kind = FaultKind::JetReaderTooMuch;
            result.error.number = options.jetMaxOutputBytes >> 20;
            return result;
        }
        if (process.state() == QProcess::NotRunning) {
            break;
        }
        if (deadline.hasExpired()) {
            stop();
            result.error.kind = FaultKind::JetReaderTimeout;
            result.error.number = options.jetTimeoutMs;
            return result;
        }
        // Returns early when output arrives or the process ends.
        process.waitForReadyRead(int(qMin<qint64>(deadline.remainingTime(), 100)));
    }
    output += process.readAllStandardOutput();

    if (process.exitStatus() != QProcess::NormalExit || process.exitCode() != 0) {
        result.error.kind = FaultKind::JetReaderCrashed;
        return result;
    }
    const auto decoded =
        jet::decode(std::string_view(output.constData(), std::size_t(output.size())));
    if (!decoded) {
        result.error.kind = FaultKind::JetReaderGarbled;
        return result;
    }
    if (!decoded->fatal.empty()) {
        result.error = decoded->fatal;
        return result;
    }
    for (const auto& table : decoded->tables) {
        const QString name = QString::fromStdString(table.name);
        const auto requested = std::find_if(tables.begin(), tables.end(), [&](const QString& t) {
            return t.compare(name, Qt::CaseInsensitive) == 0;
        });
        if (requested == tables.end()) {
            continue;
        }
        RecordSet records;
        for (const auto& column : table.columns) {
            records.columns << QString::fromStdString(column);
        }
        records.reserve(qsizetype(table.rowCount), qsizetype(table.text.size()));
        for (std::size_t r = 0; r < table.rowCount; ++r) {
            records.appendRow();
            for (std::size_t c = 0; c < table.columns.size(); ++c) {
                const auto cell = table.cell(r, c);
                cell ? records.appendUtf8(*cell) : records.appendNull();
            }
        }
        result.tables.emplace(*requested, std::move(records));
    }
    for (const auto& missing : decoded->missing) {
        result.missingTables << QString::fromStdString(missing);
    }
    for (const auto& damaged : decoded->damaged) {
        const QString name = QString::fromStdString(damaged.table);
        const auto requested = std::find_if(tables.begin(), tables.end(), [&](const QString& t) {
            return t.compare(name, Qt::CaseInsensitive) == 0;
        });
        if (requested != tables.end()) {
            result.failedTables.push_back({*requested, damaged.detail});
        }
    }
    for (const auto& unread : decoded->unread) {
        const QString name = QString::fromStdString(unread.table);
        const auto requested = std::find_if(tables.begin(), tables.end(), [&](const QString& t) {
            return t.compare(name, Qt::CaseInsensitive) == 0;
        });
        if (requested != tables.end()) {
            result.unreadCells.push_back(
                {*requested, QString::fromStdString(unread.column), unread.type, unread.precision,
                 unread.scale, unread.typeUnread,
                 std::vector<long long>(unread.rows.begin(), unread.rows.end())});
        }
    }
    result.damage = decoded->fileDamage;
    return result;
}

} // namespace detail
} // namespace tk::refdata
