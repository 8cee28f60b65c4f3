#pragma once
// The shipped size lists (read from the pages' .ui files), the drill table (from its CSV file)
// and the finder's shared case table, for the tests and the benchmark.

#include "refdata/core/sizefinder.h"

#include <string>
#include <vector>

namespace tk::refdata::test {

struct FinderData {
    std::vector<std::string> listNames; // objectNames, in the order of `lists`
    std::vector<SizeList> lists;
    DrillTable drills;
};

// Reads everything from the source tree at `sourceDir`; throws std::runtime_error when a file
// or a list is missing.
FinderData shippedFinderData(const std::string& sourceDir);

struct FinderCase {
    int line = 0;
    std::string text;
    bool understood = true;
    std::vector<std::pair<std::string, std::string>> selections; // list name, item
    char drillKind = '-';                                        // '=', '~', '?' or '-'
    std::string drill;
    std::vector<std::string> smaller;
    std::vector<std::string> larger;
    std::vector<std::string> pages;
};

std::vector<FinderCase> finderCases(const std::string& path);

// A case of the thread table (tests/behaviour/threads.tsv, whose head says what each column
// means): the text typed, the size it finds, the card's Thread line ("-": no card), the thread
// words ("=TEXT" exactly, "~TEXT" contained, "-" none) and the card lines a printed table gives.
struct ThreadCase {
    int line = 0;
    std::string text, size, thread, words, checks;
    std::vector<std::pair<std::string, std::string>> values; // line name, value ("": blank)
};

// Throws std::runtime_error on a line with the wrong number of cells.
std::vector<ThreadCase> threadCases(const std::string& path);

// Whether the card's `shown` value agrees with `printed`, a number printed to fewer places being
// compared at its places.
bool agrees(const std::string& shown, const std::string& printed);

} // namespace tk::refdata::test
