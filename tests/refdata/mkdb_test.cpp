// The database generator: CSV in, SQLite tables out, read back through the program's reader.

#include "refdata/reader.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>

#include <gtest/gtest.h>

using namespace tk::refdata;

namespace {

class Generator : public testing::Test {
protected:
    void SetUp() override { ASSERT_TRUE(dir.isValid()); }
    QString csv(const QString& table, const QByteArray& text) {
        const QString path = dir.filePath(table + ".csv");
        QFile file(path);
        file.open(QIODevice::WriteOnly);
        file.write(text);
        return path;
    }
    int run(const QStringList& csvs) {
        QProcess mkdb;
        mkdb.start(QStringLiteral(KESTRIX_MKDB), QStringList{output()} + csvs);
        mkdb.waitForFinished();
        return mkdb.exitStatus() == QProcess::NormalExit ? mkdb.exitCode() : -1;
    }
    QString output() const { return dir.filePath("out.mdb"); }
    QTemporaryDir dir;
};

TEST_F(Generator, FieldsQuotingNullsAndRowOrderSurvive) {
    const QString wrench = csv("Box Wrench", "\xEF\xBB\xBFWO,A,\"Odd \"\"name\"\"\"\r\n"
                                             ".156,,\"a, b\"\r\n"
                                             ".188,\"\",\"two\nlines\"\r\n"
                                             "1.000,.060,\"say \"\"hi\"\"\"\r\n");
    const QString empty = csv("Decimal Equivlents", "DrillSize,DecimalEquiv,TapSize\n");
    ASSERT_EQ(run({wrench, empty}), 0);
    const ReadResult read = readDatabase(output(), {"Box Wrench", "Decimal Equivlents"});
    ASSERT_EQ(read.error, QString());
    RecordSet expected;
    expected.columns = QStringList{"WO", "A", "Odd \"name\""};
    expected.appendRow({".156", std::nullopt, "a, b"});
    expected.appendRow({".188", QString(), "two\nlines"});
    expected.appendRow({"1.000", ".060", "say \"hi\""});
    EXPECT_EQ(read.tables.at("Box Wrench"), expected);
    EXPECT_TRUE(read.tables.at("Decimal Equivlents").isEmpty());
    EXPECT_EQ(read.tables.at("Decimal Equivlents").columns,
              (QStringList{"DrillSize", "DecimalEquiv", "TapSize"}));
    EXPECT_EQ(QDir(dir.path()).entryList({"out.mdb*"}, QDir::Files), QStringList{"out.mdb"});
}

TEST_F(Generator, BadInputWritesNoDatabase) {
    const std::pair<const char*, QByteArray> cases[] = {
        {"short row", "a,b\n1\n"},         {"long row", "a,b\n1,2,3\n"},
        {"open quote", "a,b\n\"1,2\n"},    {"text after quote", "a,b\n\"1\"x,2\n"},
        {"repeated column", "a,a\n1,2\n"}, {"no header", ""},
    };
    for (const auto& [name, text] : cases) {
        SCOPED_TRACE(name);
        EXPECT_EQ(run({csv("t", text)}), 1);
        EXPECT_FALSE(QFile::exists(output()));
        EXPECT_FALSE(QFile::exists(output() + ".new"));
    }
}

} // namespace
