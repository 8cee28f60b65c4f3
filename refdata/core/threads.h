#pragma once
// Threads for the size finder: reading a thread designation as designers write it ("1/4-20",
// "#10-32 UNF", "3/8-24 UNF-2B", "1 1/2-6", "M8x1.25", "M8 × 1"), finding it in the series
// tables, and the thread's card: its pitch, basic diameters, tensile stress area, tap drill
// and clearance holes, each with its source. Standard C++ only, for both editions.

#include "refdata/core/sizefinder.h"
#include "refdata/core/threadcard.h"

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace tk::refdata {

// What the thread tables say about a text, and the size the size lists look for.
struct ThreadAnswer : ThreadWords {
    std::optional<Size> size;
};

// A thread designation or a bare size: its card, if a series lists the thread. A bare size
// gives its coarse thread (or the first series the size has); a pitch the series do not list
// for the size gives no card and says so.
ThreadAnswer findThread(std::string_view text) noexcept;

// The card for the clipboard: one line a row, name, value, unit and source separated by tabs.
std::string cardTable(const ThreadCard& card) noexcept;

// The card as the finder shows it: a line a row, "Name: value unit (other unit)", and under it
// the row's source (for a blank row, why it is blank), indented.
std::string cardText(const ThreadCard& card) noexcept;

// Names of the card's lines, in order, for an inch and a metric thread.
inline constexpr const char* kCardLinesInch[] = {"Thread",
                                                 "Threads per inch",
                                                 "Basic major diameter",
                                                 "Basic pitch diameter",
                                                 "Basic minor diameter (internal)",
                                                 "Tensile stress area",
                                                 "Tap drill",
                                                 "Clearance hole, close",
                                                 "Clearance hole, normal",
                                                 "Clearance hole, loose"};
inline constexpr const char* kCardLinesMetric[] = {"Thread",
                                                   "Pitch",
                                                   "Basic major diameter",
                                                   "Basic pitch diameter",
                                                   "Basic minor diameter (internal)",
                                                   "Tensile stress area",
                                                   "Tap drill",
                                                   "Clearance hole, close",
                                                   "Clearance hole, normal",
                                                   "Clearance hole, loose"};

// The 75 % tap drill rule for an inch thread of major diameter `major` and `tpi` threads per
// inch: the nearest drill of the drill table (up to 1/2) or 1/64 fraction above it, by name and
// decimal as written.
struct TapDrill {
    std::string name;
    std::string decimal;
    double inches = 0;
};
TapDrill nearestTapDrill(double major, double tpi) noexcept;

} // namespace tk::refdata
