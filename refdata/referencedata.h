#pragma once
// The eleven data sources, read once from the reference database at start-up.

#include "refdata/catalogue.h"
#include "refdata/datasource.h"
#include "refdata/reader.h"

#include <QObject>
#include <QStringList>

#include <array>
#include <memory>

namespace tk::refdata {

struct LoadOptions {
    ReadOptions read;
    // The program's own folder, named in the message when the file is missing from the working
    // directory but lies there; empty: QCoreApplication::applicationDirPath().
    QString programDir;
};

class ReferenceData final : public QObject {
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(ReferenceData)
public:
    // Reads Tolvane-Kestrix.mdb in `dir` (the current working directory in the program), every
    // table of the catalogue, and closes the file. Never fails: what went wrong is in errors(),
    // and the data sources of tables that could not be read are empty.
    static std::unique_ptr<ReferenceData> load(const QString& dir, const LoadOptions& options = {});

    DataSource* source(Table table) const { return sources_[std::size_t(table)]; }
    // By data-source name ("DataEnvBoxWrench"); nullptr for an unknown name.
    DataSource* source(QStringView dataSourceName) const;

    // Every message so far: those of the load, then those of failed selection steps.
    QStringList errors() const { return errors_; }

signals:
    // A message raised after load (a selection step that failed).
    void errorReported(const QString& message);

private:
    ReferenceData() = default;
    void addError(const QString& message);

    std::array<DataSource*, tableCount> sources_{};
    QStringList errors_;
};

} // namespace tk::refdata
