#pragma once
// The size finder: one size typed in any of a designer's notations, looked up in every size
// list and in the drill table, each in the notation it shows. Standard C++ only, so both the
// desktop and the browser edition run it. The lists' items, the drill table and the page
// captions are data the caller hands in, as the window or the generated page holds them.

#include "refdata/core/threadcard.h"
#include "refdata/core/copytable.h"

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace tk::refdata {

// How a size is written.
enum class Notation {
    Number,   // "#10", "10": a screw number size, or a numbered drill in the drill table
    Fraction, // "1/4", "1-1/4", "1 1/4", "1-0", "1 in": inches
    Decimal,  // ".25", "0.250", "1.000": inches
    Letter,   // "F": a letter drill
    Metric,   // "M6", "6 mm", "6mm": millimetres
};

struct Size {
    Notation notation = Notation::Number;
    // Inches for Fraction and Decimal; millimetres for Metric; the number of a Number size.
    double value = 0;
    // How far a decimal written to three places or more may stand from the size it names (half
    // a unit of its last place: ".312" names 5/16); 0 for every other notation.
    double tolerance = 0;
    char letter = 0; // Letter: 'A' ... 'Z'
};

// Reads a size as a user types it or a list shows it; nothing when the text is no size.
// Blanks around it, a "#" or "No." before a number and an inch mark (", in, inch) after an
// inch size are accepted; letters may be lower case.
std::optional<Size> readSize(std::string_view text);

// The diameter of a screw number size (#0 ... #12), in inches; nothing beyond that range.
std::optional<double> numberSizeDiameter(int number);

// One size list, as its page shows it.
struct SizeList {
    std::string page;               // the caption of the page's tab
    int pageOrder = 0;              // the page's place among the tabs
    std::vector<std::string> items; // the list's items, in order
};

// The drill table: each row's drill size and its decimal equivalent in inches, as shown.
struct DrillTable {
    std::string page;
    int pageOrder = 0;
    std::vector<std::string> sizes;
    std::vector<std::string> decimals;
};

// The index of the item of `items` that names `wanted`, or -1. A size matches an item of the
// same kind: number sizes by number, millimetres by value, inches by value, where a decimal
// written to three places or more stands for anything within half a unit of its last place
// (".312" is 5/16 and 5/16 is ".312"; ".313" is both). Of several matches, the nearest, then
// the first. Letters match no list.
int findInList(const Size& wanted, const std::vector<std::string>& items);

// Where a size stands in the drill table.
struct DrillMatch {
    enum class Kind {
        None,    // the size has no diameter in inches to compare (a letter or number no drill has)
        Exact,   // a drill of that size: by its drill size, else by its decimal equivalent
        Nearest, // no drill of that size: `row` is the nearest drill
    };
    Kind kind = Kind::None;
    int row = -1;      // the row shown (0-based), or -1
    double wanted = 0; // the size in inches, for Nearest
    // For Nearest: the rows of the nearest smaller and the nearest larger decimal (several when
    // drills share one decimal, as E and 1/4); empty at either end of the table.
    std::vector<int> smaller;
    std::vector<int> larger;
};

// The drill of `wanted`: a number or letter drill by its drill size; an inch size by a drill
// size naming the same fraction, else by a decimal equivalent within half a unit of its last
// place; a millimetre size by its decimal equivalent. No drill of that size: the nearest
// smaller and larger drills by decimal equivalent, the nearer one shown (on an exact tie the
// larger: a hole a touch over size clears its part). A number size that no drill has (#0) is
// taken as its screw's diameter.
DrillMatch findDrill(const Size& wanted, const DrillTable& table);

// What a find does (a thread designation finds its size): the index to select in each list (-1:
// it keeps what it shows), the drill table's match, the pages that hold the size (in tab order),
// the finder's words and the thread's card.
struct FindResult {
    bool understood = false;
    std::vector<int> listIndex;
    DrillMatch drill;
    std::vector<std::string> pages;
    // True when some list or the drill table holds the size: the selections are made.
    bool found() const { return !pages.empty(); }
    std::string message; // one to three lines, the thread's words last
    // The thread the text names, or the size's standard thread, with its card.
    ThreadWords thread;
};

FindResult findSize(std::string_view text, const std::vector<SizeList>& lists,
                    const DrillTable& drills);

// The finder's caption that says where the size was found.
inline constexpr std::string_view kFindResult = "LabFindResult";
// The finder's thread card, under its result.
inline constexpr std::string_view kFindCard = "TextFindCard";

// The captions over the drill grid, naming its first columns left to right.
inline constexpr std::string_view kDrillCaptions[] = {"LabDecEqu_drillsize", "LabDecEqu_dec",
                                                      "LabDecEqu_tapsize"};

// A whole size as a page shows it, for the clipboard.
struct ShownValue {
    std::string name;        // the dimension as the page names it
    std::string value;       // as the field shows it; empty for a blank field
    std::string provenance;  // the column's provenance, ending in its unit ("; inch", "; no unit")
    std::string blankReason; // why a blank field is blank
};
struct ShownSize {
    std::string heading; // the page or half of it
    std::string size;    // the size its list shows
    std::vector<ShownValue> values;
};

// The sizes as a small table's rows: a heading row (heading, size), then per dimension its name,
// the value, its unit and its source, so that it pastes as rows into a spreadsheet. A blank
// value's source column gives the reason it is blank. The size and the name are text, the
// value a number where it is one.
std::vector<CopyRow> sizeRows(const std::vector<ShownSize>& sizes);

// sizeRows as copied text, one line a row, the cells split by tabs.
std::string sizeTable(const std::vector<ShownSize>& sizes);

} // namespace tk::refdata
