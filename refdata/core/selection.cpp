#include "refdata/core/selection.h"

#include <cstdint>

namespace tk::refdata {

Move moveTo(long long row, int rowCount, bool available) {
    if (row >= 1 && row <= rowCount)
        return {int(row), std::nullopt};
    if (available && rowCount > 0)
        return {0, ProblemKind::NoRow};
    return {0, std::nullopt};
}

Move selectionStep(int listIndex, int currentRow, int rowCount, bool available) {
    if (listIndex < kLowestListIndex || listIndex >= kHighestListRow)
        return {currentRow, ProblemKind::Overflow};
    const auto i = static_cast<std::int16_t>(listIndex);
    const auto n = static_cast<std::int16_t>(i + 1);
    return moveTo(std::int32_t(n), rowCount, available);
}

} // namespace tk::refdata
