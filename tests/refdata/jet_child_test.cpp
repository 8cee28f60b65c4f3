// The parent's side of the Jet reader: a child that hangs, crashes, babbles or is missing
// becomes a message; the record stream is checked before it is trusted.

#include "fixturetables.h"
#include "refdata/core/problem.h"
#include "refdata/jetprotocol.h"
#include "refdata/reader.h"

#include <QElapsedTimer>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

using namespace tk::refdata;

namespace {

struct ChildCase {
    const char* name;
    const char* script; // body of a /bin/sh script standing in for the reader
    FaultKind kind;
    const char* error;
};

TEST(JetChild, EveryFailureOfTheReaderBecomesAMessage) {
    const ChildCase cases[] = {
        {"hangs", "exec sleep 30", FaultKind::JetReaderTimeout,
         "the Jet reader did not finish within 1.5 seconds (the file may be damaged)"},
        {"crashes", "kill -SEGV $$", FaultKind::JetReaderCrashed,
         "the Jet reader stopped abnormally (the file may be damaged)"},
        {"fails", "exit 3", FaultKind::JetReaderCrashed,
         "the Jet reader stopped abnormally (the file may be damaged)"},
        {"writes garbage", "echo garbage", FaultKind::JetReaderGarbled,
         "the Jet reader's output is incomplete or malformed"},
        {"writes nothing", "exit 0", FaultKind::JetReaderGarbled,
         "the Jet reader's output is incomplete or malformed"},
        {"writes too much", "exec yes", FaultKind::JetReaderTooMuch,
         "the Jet reader wrote more than 1 MiB (the file may be damaged)"},
    };
    QTemporaryDir dir;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const QString reader =
            dir.filePath(QStringLiteral("reader-%1").arg(c.name).replace(' ', '-'));
        QFile script(reader);
        ASSERT_TRUE(script.open(QIODevice::WriteOnly));
        script.write(QByteArray("#!/bin/sh\n") + c.script + "\n");
        script.close();
        script.setPermissions(QFileDevice::ReadOwner | QFileDevice::ExeOwner);

        QElapsedTimer clock;
        clock.start();
        const ReadResult read = readDatabase(fixture::fixturePath("Tolvane-Kestrix-jet4.mdb"),
                                             {"Box Wrench"}, {reader, 1500, 1 << 20});
        EXPECT_LT(clock.elapsed(), 4000);
        EXPECT_EQ(read.error.kind, c.kind);
        EXPECT_EQ(describe(read.error), c.error);
        EXPECT_TRUE(read.tables.empty());
    }
}

TEST(JetChild, AReaderThatCannotStartIsNamed) {
    const ReadResult read = readDatabase(fixture::fixturePath("Tolvane-Kestrix-jet4.mdb"),
                                         {"Box Wrench"}, {"/nonexistent/reader", 1500, 1 << 20});
    EXPECT_EQ(read.error.kind, FaultKind::JetReaderNotStarted);
    EXPECT_EQ(read.error.name, "/nonexistent/reader");
    EXPECT_TRUE(describe(read.error)
                    .starts_with("the Jet reader \"/nonexistent/reader\" could not be started"))
        << describe(read.error);
}

// The real reader, turned by a library preloaded as code brought in by a crafted file: killed
// by its filter, or refused and ending there, it is reported as any crash is, with nothing
// of the file shown.
TEST(JetChild, AnAttackTheConfinementStopsIsReportedAsACrash) {
    const bool hadAsanOptions = qEnvironmentVariableIsSet("ASAN_OPTIONS");
    const QByteArray asanOptions = qgetenv("ASAN_OPTIONS");
    qputenv("LD_PRELOAD", KESTRIX_ATTACK_PRELOAD);
    qputenv("ASAN_OPTIONS", "verify_asan_link_order=0:detect_leaks=0");
    for (const char* attack : {"execve", "create-file"}) {
        SCOPED_TRACE(attack);
        qputenv("KESTRIX_ATTACK", attack);
        const ReadResult read =
            readDatabase(fixture::fixturePath("Tolvane-Kestrix-jet4.mdb"), {"Box Wrench"});
        EXPECT_EQ(read.error.kind, FaultKind::JetReaderCrashed);
        EXPECT_EQ(describe(read.error),
                  "the Jet reader stopped abnormally (the file may be damaged)");
        EXPECT_TRUE(read.tables.empty());
        EXPECT_TRUE(read.failedTables.empty());
    }
    qunsetenv("LD_PRELOAD");
    qunsetenv("KESTRIX_ATTACK");
    hadAsanOptions ? qputenv("ASAN_OPTIONS", asanOptions) : qunsetenv("ASAN_OPTIONS");
}

TEST(JetChild, TheInstalledReaderIsFoundBesideTheProgram) {
    EXPECT_TRUE(jetReaderPath().endsWith("/tolvane-kestrix-jet")) << jetReaderPath().toStdString();
}

std::string stream(std::initializer_list<std::pair<char, std::string>> records) {
    std::string out;
    for (const auto& [tag, payload] : records) {
        jet::appendRecord(out, tag, payload);
    }
    return out;
}

TEST(JetProtocol, WellFormedStreamsDecode) {
    const auto decoded = jet::decode(stream({{'K', std::string(jet::magic)},
                                             {'T', "t"},
                                             {'C', "a"},
                                             {'C', "b"},
                                             {'R', ""},
                                             {'V', "x"},
                                             {'N', ""},
                                             {'M', "gone"},
                                             {'E', ""}}));
    ASSERT_TRUE(decoded);
    ASSERT_EQ(decoded->tables.size(), 1u);
    EXPECT_EQ(decoded->tables[0].columns, (std::vector<std::string>{"a", "b"}));
    ASSERT_EQ(decoded->tables[0].rowCount, 1u);
    EXPECT_EQ(decoded->tables[0].cell(0, 0), std::optional<std::string_view>("x"));
    EXPECT_EQ(decoded->tables[0].cell(0, 1), std::nullopt);
    EXPECT_EQ(decoded->missing, std::vector<std::string>{"gone"});
}

// The child names what is wrong with records, which the stream carries whole: every field, and
// NUL-free text of another library as it is.
TEST(JetProtocol, FaultsAndUnreadCellsTravelAsRecords) {
    Fault memo;
    memo.kind = FaultKind::PagePastEnd;
    memo.subject = FaultSubject::Memo;
    memo.row = 2;
    memo.column = "Body";
    memo.page = 20;
    Fault cut;
    cut.kind = FaultKind::NotWholePages;
    cut.number = 290000;
    cut.number2 = 4096;
    Fault catalogue;
    catalogue.kind = FaultKind::DataPagePastEnd;
    catalogue.page = 3;
    catalogue.inCatalogue = true;
    const jet::UnreadCells cells{"types", "Picture", 11, 0, 0, true, {1, 4}};
    const auto decoded = jet::decode(stream({{'K', std::string(jet::magic)},
                                             {'D', jet::damagePayload("memo_past_end", memo)},
                                             {'W', jet::faultPayload(cut)},
                                             {'U', jet::unreadPayload(cells)},
                                             {'F', jet::faultPayload(catalogue)},
                                             {'E', ""}}));
    ASSERT_TRUE(decoded);
    ASSERT_EQ(decoded->damaged.size(), 1u);
    EXPECT_EQ(decoded->damaged[0].table, "memo_past_end");
    EXPECT_EQ(decoded->damaged[0].detail, memo);
    EXPECT_EQ(describe(memo),
              "the Memo value in row 2, column \"Body\": page 20 lies past the end of the file");
    EXPECT_EQ(decoded->fileDamage, cut);
    EXPECT_EQ(decoded->fatal, catalogue);
    EXPECT_EQ(describe(catalogue), "it is damaged or incomplete: its table catalogue cannot be "
                                   "read (its data page 3 lies past the end of the file)");
    EXPECT_EQ(decoded->unread, std::vector<jet::UnreadCells>{cells});

    const std::string good = jet::faultPayload(cut);
    const std::pair<const char*, std::string> bad[] = {
        {"a field short", good.substr(0, good.rfind('\0'))},
        {"no kind", "0" + good.substr(good.find('\0'))},
        {"a kind past the last", "999" + good.substr(good.find('\0'))},
        {"a word for a number", "x" + good.substr(good.find('\0'))},
        {"a negative number", std::string(good).replace(good.find('\0') + 1, 1, "-1")},
    };
    for (const auto& [name, payload] : bad) {
        EXPECT_FALSE(
            jet::decode(stream({{'K', std::string(jet::magic)}, {'F', payload}, {'E', ""}})))
            << name;
    }
    EXPECT_FALSE(jet::decode(stream({{'K', std::string(jet::magic)},
                                     {'U', "types\0Picture\x0011\x000\x000\x00T\x000"},
                                     {'E', ""}})))
        << "row 0";
}

TEST(JetProtocol, MalformedStreamsAreRefused) {
    const std::string good = stream(
        {{'K', std::string(jet::magic)}, {'T', "t"}, {'C', "a"}, {'R', ""}, {'V', "x"}, {'E', ""}});
    const std::pair<const char*, std::string> cases[] = {
        {"empty", ""},
        {"cut short", good.substr(0, good.size() - 3)},
        {"no end", good.substr(0, good.size() - 5)},
        {"wrong magic", stream({{'K', "other"}, {'E', ""}})},
        {"bytes after the end", good + "x"},
        {"row short of cells", stream({{'K', std::string(jet::magic)},
                                       {'T', "t"},
                                       {'C', "a"},
                                       {'C', "b"},
                                       {'R', ""},
                                       {'V', "x"},
                                       {'E', ""}})},
        {"unknown tag", stream({{'K', std::string(jet::magic)}, {'Q', ""}, {'E', ""}})},
        {"length past the end", std::string("K\xff\xff\xff\x7f", 5)},
    };
    for (const auto& [name, bytes] : cases) {
        EXPECT_FALSE(jet::decode(bytes)) << name;
    }
}

} // namespace

namespace {

TEST(JetCells, CurrencyAndSingleShowTheirDecimalDigits) {
    const std::pair<std::int64_t, const char*> currency[] = {
        {0, "0"},
        {10000, "1"},
        {-12345, "-1.2345"},
        {125000, "12.5"},
        {-1, "-0.0001"},
        {INT64_MIN, "-922337203685477.5808"},
        {INT64_MAX, "922337203685477.5807"},
    };
    for (const auto& [value, text] : currency) {
        EXPECT_EQ(jet::currencyText(value), text) << value;
    }
    const std::pair<float, const char*> single[] = {
        {8.002f, "8.002"}, {0.1f, "0.1"}, {-2.25f, "-2.25"}, {1e-5f, "1E-05"}, {3e38f, "3E+38"},
    };
    for (const auto& [value, text] : single) {
        EXPECT_EQ(jet::singleText(value), text) << text;
    }
}

} // namespace
