#pragma once
// The eleven data sources, read once from the reference database at start-up.

#include "refdata/core/catalogue.h"
#include "refdata/datasource.h"
#include "refdata/reader.h"

#include <QObject>
#include <QStringList>

#include <array>
#include <memory>
#include <vector>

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
    // table of the catalogue, and closes the file. Never fails: what went wrong is in problems(),
    // and the data sources of tables that could not be read are empty.
    static std::unique_ptr<ReferenceData> load(const QString& dir, const LoadOptions& options = {});

    DataSource* source(Table table) const { return sources_[std::size_t(table)]; }
    // By data-source name ("DataEnvBoxWrench"); nullptr for an unknown name.
    DataSource* source(QStringView dataSourceName) const;

    // Every problem so far: those of the load, then those of failed moves.
    const std::vector<Problem>& problems() const { return problems_; }
    // The problems in the user's words.
    QStringList errors() const;

signals:
    // A problem raised after load (a move that failed), in the user's words.
    void errorReported(const QString& message);

private:
    ReferenceData() = default;
    void addProblem(const Problem& problem);

    std::array<DataSource*, tableCount> sources_{};
    std::vector<Problem> problems_;
};

} // namespace tk::refdata
