#pragma once
// The selection step of a size list: from the list's index to the data source's row, and where
// a move leaves a data source.

#include "refdata/core/problem.h"

#include <optional>

namespace tk::refdata {

// The list index is a signed 16-bit number, and so is index + 1.
inline constexpr int kLowestListIndex = -32768;
inline constexpr int kHighestListRow = 32767;

// Where a move to a row leaves a data source: its new current row (1-based; 0: none) and the
// problem to report, if any.
struct Move {
    int row = 0;
    std::optional<ProblemKind> problem;

    bool operator==(const Move&) const = default;
};

// A move to `row` of a table of `rowCount` rows. A row the table lacks leaves no row and is
// reported (NoRow), unless the table holds no rows yet or could not be read (`available`
// false), which was reported at load if at all.
Move moveTo(long long row, int rowCount, bool available);

// A size list's Click: list index i as a signed 16-bit number, n = i + 1 in 16 bits, then the
// move to row n. An index whose n would pass 32767 moves nothing: the row stays `currentRow`
// and the problem is Overflow.
Move selectionStep(int listIndex, int currentRow, int rowCount, bool available);

} // namespace tk::refdata
