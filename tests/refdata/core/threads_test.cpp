#include "finder_fixture.h"
#include "number/number.h"
#include "refdata/core/sizefinder.h"
#include "refdata/core/threads.h"
#include "refdata/core/threadtables.h"

#include <gtest/gtest.h>

#include <fstream>
#include <sstream>
#include <string>
#include <vector>

namespace tk::refdata {
namespace {

const std::string kSource = KESTRIX_SOURCE_DIR;

std::vector<std::string> split(const std::string& text, const std::string& by) {
    std::vector<std::string> parts;
    std::size_t at = 0;
    for (;;) {
        const std::size_t next = text.find(by, at);
        parts.push_back(text.substr(at, next - at));
        if (next == std::string::npos)
            return parts;
        at = next + by.size();
    }
}

const CardLine* lineNamed(const ThreadCard& card, const std::string& name) {
    for (const CardLine& line : card.lines) {
        if (line.name == name)
            return &line;
    }
    return nullptr;
}

bool sameSize(const Size& a, const Size& b) {
    return a.notation == b.notation && a.value == b.value && a.tolerance == b.tolerance &&
           a.letter == b.letter;
}

// The shared table of thread cases: every notation, each series' ends, fine and extra-fine,
// pitches no series gives the size, sizes beyond the tables; values as public tables print them.
TEST(ThreadCard, SharedCases) {
    const auto cases = test::threadCases(kSource + "/tests/behaviour/threads.tsv");
    ASSERT_GT(cases.size(), 40u);
    for (const test::ThreadCase& c : cases) {
        SCOPED_TRACE("threads.tsv:" + std::to_string(c.line) + ": \"" + c.text + "\"");
        const ThreadAnswer answer = findThread(c.text);
        // The size the finder looks for: the text read as a size, else the thread's size.
        const auto bare = readSize(c.size);
        ASSERT_TRUE(bare.has_value()) << c.size;
        const auto read = readSize(c.text);
        if (answer.designation) {
            EXPECT_FALSE(read.has_value()) << "a thread read as a size";
            ASSERT_TRUE(answer.size.has_value());
            EXPECT_TRUE(sameSize(*answer.size, *bare)) << "not the size of " << c.size;
        } else {
            ASSERT_TRUE(read.has_value());
            EXPECT_TRUE(sameSize(*read, *bare)) << "not the size of " << c.size;
        }
        if (c.thread == "-") {
            EXPECT_FALSE(answer.card.has_value());
        } else {
            ASSERT_TRUE(answer.card.has_value()) << answer.message;
            EXPECT_EQ(answer.card->thread, c.thread);
            const auto* thread = lineNamed(*answer.card, "Thread");
            ASSERT_NE(thread, nullptr);
            EXPECT_EQ(thread->value, c.thread);
        }
        if (c.words == "-")
            EXPECT_EQ(answer.message, "");
        else if (c.words[0] == '=')
            EXPECT_EQ(answer.message, c.words.substr(1));
        else
            EXPECT_NE(answer.message.find(c.words.substr(1)), std::string::npos) << answer.message;
        for (const auto& [name, value] : c.values) {
            const CardLine* line = answer.card ? lineNamed(*answer.card, name) : nullptr;
            ASSERT_NE(line, nullptr) << name;
            if (value.empty()) {
                EXPECT_EQ(line->value, "") << name;
                EXPECT_EQ(line->source.rfind("No value: ", 0), 0u) << name << ": " << line->source;
            } else {
                EXPECT_TRUE(test::agrees(line->value, value))
                    << name << ": the card shows " << line->value << ", the table " << value;
            }
        }
    }
}

// Every card has the ten lines by their names, each with a source; inch and metric alike.
TEST(ThreadCard, LinesNamedInOrderEachWithASource) {
    for (const char* text : {"1/4-20", "M8", "4-4", "M1.1"}) {
        SCOPED_TRACE(text);
        const auto answer = findThread(text);
        ASSERT_TRUE(answer.card.has_value());
        const bool metric = text[0] == 'M';
        const auto& names = metric ? kCardLinesMetric : kCardLinesInch;
        ASSERT_EQ(answer.card->lines.size(), std::size(names));
        for (std::size_t i = 0; i < answer.card->lines.size(); ++i) {
            const CardLine& line = answer.card->lines[i];
            EXPECT_EQ(line.name, names[i]);
            EXPECT_FALSE(line.source.empty()) << line.name;
            if (!line.value.empty() && line.name != "Thread") {
                EXPECT_FALSE(line.other.empty()) << line.name << ": no other unit beside it";
            }
        }
    }
}

// The copy: a line a row, name, value, unit and source between tabs; a blank line's source is
// its reason.
TEST(ThreadCard, CopiedAsATable) {
    const auto answer = findThread("1-3/4-5");
    ASSERT_TRUE(answer.card.has_value());
    const std::string table = cardTable(*answer.card);
    const auto rows = split(table, "\n");
    ASSERT_EQ(rows.size(), 11u); // ten lines and the empty rest after the last line break
    EXPECT_EQ(rows[0], "Thread\t1 3/4-5 UNC\t\tASME B1.1 / FED-STD-H28/2B coarse series (UNC), "
                       "threads per inch; nominal");
    EXPECT_EQ(rows[2], "Basic major diameter\t1.7500\tin\tASME B1.1 / FED-STD-H28/2B, basic "
                       "major diameter D; nominal");
    EXPECT_EQ(rows[7], "Clearance hole, close\t\t\tNo value: the standard does not define this "
                       "size (ASME B18.2.8 covers #0 to 1 1/2 only).");
    for (const std::string& row : std::vector<std::string>(rows.begin(), rows.end() - 1))
        EXPECT_EQ(split(row, "\t").size(), 4u) << row;
}

// Where the drill table names a tap, the card's 75 % rule gives the same drill.
TEST(ThreadCard, TheDrillTablesTapsAgreeWithTheRule) {
    std::ifstream in(kSource + "/data/Decimal Equivlents.csv", std::ios::binary);
    std::string line;
    std::getline(in, line);
    int taps = 0;
    while (std::getline(in, line)) {
        if (!line.empty() && line.back() == '\r')
            line.pop_back();
        const std::size_t first = line.find(',');
        const std::size_t second = line.find(',', first + 1);
        const std::string drill = line.substr(0, first);
        const std::string decimal = line.substr(first + 1, second - first - 1);
        std::string cell = line.substr(second + 1);
        if (cell.size() >= 2 && cell.front() == '"')
            cell = cell.substr(1, cell.size() - 2);
        for (const std::string& tap : split(cell, ", ")) {
            if (tap.empty())
                continue;
            ++taps;
            SCOPED_TRACE(tap);
            const auto answer = findThread(tap);
            ASSERT_TRUE(answer.card.has_value());
            EXPECT_EQ(lineNamed(*answer.card, "Tap drill")->value, drill + " " + decimal);
        }
    }
    EXPECT_EQ(taps, 29); // on 26 drills
}

// The counterbore page's fit columns and the card never disagree: close fit = close, normal fit
// = normal, for every size of the page that has a value.
TEST(ThreadCard, AgreesWithTheCounterborePagesFits) {
    const auto data = test::shippedFinderData(kSource);
    struct Half {
        const char* list;
        const char* csv;
    };
    for (const Half half :
         {Half{"ComboCB_mm", "CounterboredHole_mm"}, Half{"ComboCB_in", "CounterboredHole"}}) {
        SCOPED_TRACE(half.csv);
        std::vector<std::string> items;
        for (std::size_t l = 0; l < data.lists.size(); ++l) {
            if (data.listNames[l] == half.list)
                items = data.lists[l].items;
        }
        ASSERT_FALSE(items.empty());
        std::ifstream in(kSource + "/data/" + half.csv + ".csv", std::ios::binary);
        std::string header;
        std::getline(in, header);
        const auto names = split(header, ",");
        int compared = 0;
        for (const std::string& item : items) {
            std::string row;
            std::getline(in, row);
            if (!row.empty() && row.back() == '\r')
                row.pop_back();
            const auto cells = split(row, ",");
            const auto answer = findThread(item);
            for (std::size_t c = 0; c < names.size() && c < cells.size(); ++c) {
                const bool close = names[c].rfind("CloseFit", 0) == 0;
                const bool normal = names[c].rfind("NormalFit", 0) == 0;
                if ((!close && !normal) || cells[c].empty())
                    continue;
                SCOPED_TRACE(item + " " + names[c]);
                ASSERT_TRUE(answer.card.has_value());
                const CardLine* line = lineNamed(*answer.card, close ? "Clearance hole, close"
                                                                     : "Clearance hole, normal");
                // The inch card names a drill before its decimal.
                const std::string value = line->value.substr(line->value.rfind(' ') + 1);
                EXPECT_TRUE(test::agrees(value, cells[c]) || test::agrees(cells[c], value))
                    << "card " << line->value << ", page " << cells[c];
                ++compared;
            }
        }
        if (std::string(half.csv) == "CounterboredHole_mm") {
            EXPECT_EQ(compared, 32);
        }
    }
}

// A thread finds its size on every page and in the drill table, as the size alone does; a pitch
// the series do not give the size still finds the size.
TEST(ThreadCard, AThreadFindsItsSize) {
    const auto data = test::shippedFinderData(kSource);
    int designations = 0;
    for (const test::ThreadCase& c : test::threadCases(kSource + "/tests/behaviour/threads.tsv")) {
        const ThreadAnswer answer = findThread(c.text);
        if (!answer.designation)
            continue;
        ++designations;
        SCOPED_TRACE("threads.tsv:" + std::to_string(c.line) + ": \"" + c.text + "\"");
        ASSERT_TRUE(answer.size.has_value());
        const auto bare = readSize(c.size);
        ASSERT_TRUE(bare.has_value());
        bool somewhere = false;
        for (const SizeList& list : data.lists) {
            const int index = findInList(*answer.size, list.items);
            EXPECT_EQ(index, findInList(*bare, list.items)) << list.page;
            somewhere = somewhere || index >= 0;
        }
        const DrillMatch byThread = findDrill(*answer.size, data.drills);
        const DrillMatch bySize = findDrill(*bare, data.drills);
        EXPECT_EQ(byThread.kind, bySize.kind);
        EXPECT_EQ(byThread.row, bySize.row);
        EXPECT_TRUE(somewhere || byThread.kind != DrillMatch::Kind::None);
    }
    ASSERT_GT(designations, 0);
}

} // namespace
} // namespace tk::refdata
