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
    static const QString putDatabase =
        QStringLiteral("put the reference database (an SQLite 3 file, or an Access 97-2003 .mdb "
                       "file) in its place");
    ReadResult result;
    switch (detectFormat(path)) {
    case FileFormat::Missing:
        result.error = QStringLiteral("the file does not exist");
        break;
    case FileFormat::Unreadable:
        result.error = QStringLiteral("the file cannot be opened for reading");
        break;
    case FileFormat::Empty:
        result.error = QStringLiteral("the file is empty (0 bytes); %1").arg(putDatabase);
        break;
    case FileFormat::SQLite3:
        return detail::readSqlite(path, tables);
    case FileFormat::Jet4:
    case FileFormat::Jet3:
        return detail::readJet(path, tables, options);
    case FileFormat::Ace:
        result.error = QStringLiteral(
            "it is an Access 2007 or later database (.accdb format), which the program cannot "
            "read; open it in Access and save it as an Access 2002-2003 database (.mdb)");
        break;
    case FileFormat::Text:
        result.error = QStringLiteral("it is a text file, not a database; %1").arg(putDatabase);
        break;
    case FileFormat::Unknown:
        result.error = QStringLiteral("it is not a database (neither SQLite 3 nor Access "
                                      "97-2003); %1")
                           .arg(putDatabase);
        break;
    }
    return result;
}

namespace detail {

ReadResult readJet(const QString& path, const QStringList& tables, const ReadOptions& options) {
    ReadResult result;
    const QString reader = options.jetReader.isEmpty() ? jetReaderPath() : options.jetReader;
    if (reader.isEmpty()) {
        result.error =
            QStringLiteral("it is an Access (Jet) database, and the Jet reader \"%1\" is "
                           "neither beside the program nor in \"%2\"")
                .arg(QStringLiteral(KESTRIX_JET_READER_NAME),
                     QDir::toNativeSeparators(QStringLiteral(KESTRIX_LIBEXEC_DIR)));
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
    const double seconds = options.jetTimeoutMs / 1000.0;
    process.start(QIODevice::ReadOnly);
    if (!process.waitForStarted(options.jetTimeoutMs)) {
        result.error = QStringLiteral("the Jet reader \"%1\" could not be started (%2)")
                           .arg(QDir::toNativeSeparators(reader), process.errorString());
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
            result.error = QStringLiteral("the Jet reader wrote more than %1 MiB (the file may "
                                          "be damaged)")
                               .arg(options.jetMaxOutputBytes >> 20);
            return result;
        }
        if (process.state() == QProcess::NotRunning) {
            break;
        }
        if (deadline.hasExpired()) {
            stop();
            result.error = QStringLiteral("the Jet reader did not finish within %1 seconds "
                                          "(the file may be damaged)")
                               .arg(seconds);
            return result;
        }
        // Returns early when output arrives or the process ends.
        process.waitForReadyRead(int(qMin<qint64>(deadline.remainingTime(), 100)));
    }
    output += process.readAllStandardOutput();

    if (process.exitStatus() != QProcess::NormalExit || process.exitCode() != 0) {
        result.error = QStringLiteral("the Jet reader stopped abnormally (the file may be "
                                      "damaged)");
        return result;
    }
    const auto decoded =
        jet::decode(std::string_view(output.constData(), std::size_t(output.size())));
    if (!decoded) {
        result.error = QStringLiteral("the Jet reader's output is incomplete or malformed");
        return result;
    }
    if (!decoded->fatal.empty()) {
        result.error = QString::fromStdString(decoded->fatal);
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
            result.failedTables.push_back({*requested, QString::fromStdString(damaged.detail)});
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
    result.damage = QString::fromStdString(decoded->fileDamage);
    return result;
}

} // namespace detail
} // namespace tk::refdata
