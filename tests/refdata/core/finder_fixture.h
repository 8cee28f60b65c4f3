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

} // namespace tk::refdata::test
