#pragma once
// A thread's card as the size finder shows it, and what the thread tables say about a text
// (refdata/core/threads.h reads and answers; the finder carries the answer).

#include <optional>
#include <string>
#include <vector>

namespace tk::refdata {

// One line of the card: the value in the size's own unit, the other unit beside it.
struct CardLine {
    std::string name;   // "Thread", "Pitch", "Tap drill", ...
    std::string value;  // as shown ("#7 .2010", "6.8"); empty: no value, `source` says why
    std::string unit;   // "in", "mm", "in²", "mm²", "per inch" or empty
    std::string other;  // the value in the other unit ("5.105 mm"), or empty
    std::string source; // the table's provenance or the formula; for a blank line, the reason
};

struct ThreadCard {
    std::string thread; // "1/4-20 UNC", "M8 x 1.25 (coarse)"
    std::vector<CardLine> lines;
};

struct ThreadWords {
    bool designation = false;       // the text names a pitch (a thread), not only a size
    std::optional<ThreadCard> card; // a standard thread was found
    std::string message;            // the thread and its sisters, or why there is no card
};

} // namespace tk::refdata
