// The seed corpus and every saved failing input of each fuzz target, through the same check
// the fuzzer runs: what once failed stays fixed.

#include "checks/checks.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <functional>
#include <ostream>
#include <string>

namespace {

using Check = std::function<std::string(std::string_view, const QString& scratch)>;

struct Target {
    const char* name;
    Check check;
};

const Target kTargets[] = {
    {"number", [](std::string_view in, const QString&) { return tk::fuzz::checkNumber(in); }},
    {"calculators",
     [](std::string_view in, const QString&) { return tk::fuzz::checkCalculators(in); }},
    {"sqlite",
     [](std::string_view in, const QString& dir) { return tk::fuzz::checkSqlite(in, dir); }},
    {"jet",
     [](std::string_view in, const QString& dir) {
         return tk::fuzz::checkJet(in, dir, QStringLiteral(KESTRIX_JET_READER));
     }},
    {"jetprotocol",
     [](std::string_view in, const QString&) { return tk::fuzz::checkJetProtocol(in); }},
};

void PrintTo(const Target& target, std::ostream* out) {
    *out << target.name;
}

class Replay : public testing::TestWithParam<Target> {};

TEST_P(Replay, SeedsAndRegressionsHoldTheProperty) {
    const Target& target = GetParam();
    const QDir root(QStringLiteral(KESTRIX_FUZZ_DIR));
    QTemporaryDir scratch;
    ASSERT_TRUE(scratch.isValid());
    int seeds = 0;
    for (const char* kind : {"corpus", "regressions"}) {
        const QDir dir(root.filePath(QStringLiteral("%1/%2").arg(kind, target.name)));
        const auto files = dir.entryInfoList(QDir::Files, QDir::Name);
        if (QLatin1String(kind) == QLatin1String("corpus")) {
            seeds = int(files.size());
        }
        for (const QFileInfo& info : files) {
            QFile file(info.filePath());
            ASSERT_TRUE(file.open(QIODevice::ReadOnly)) << info.filePath().toStdString();
            const QByteArray bytes = file.readAll();
            EXPECT_EQ(target.check({bytes.constData(), std::size_t(bytes.size())}, scratch.path()),
                      "")
                << kind << '/' << target.name << '/' << info.fileName().toStdString();
        }
    }
    EXPECT_GT(seeds, 0) << "no seed corpus for " << target.name;
}

INSTANTIATE_TEST_SUITE_P(Targets, Replay, testing::ValuesIn(kTargets),
                         [](const testing::TestParamInfo<Target>& info) {
                             return std::string(info.param.name);
                         });

} // namespace

// QProcess and the data sources want an application object.
int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
