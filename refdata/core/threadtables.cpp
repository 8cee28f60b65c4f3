#include "refdata/core/threadtables.h"

namespace tk::refdata {

namespace {

#include "threads/tables.inc"

// "10, 16-18" holds `row` (counted from 1).
bool listed(std::string_view rows, std::size_t row) {
    std::size_t at = 0;
    while (at < rows.size()) {
        std::size_t first = 0;
        while (at < rows.size() && rows[at] >= '0' && rows[at] <= '9')
            first = first * 10 + std::size_t(rows[at++] - '0');
        std::size_t last = first;
        if (at < rows.size() && rows[at] == '-') {
            last = 0;
            for (++at; at < rows.size() && rows[at] >= '0' && rows[at] <= '9'; ++at)
                last = last * 10 + std::size_t(rows[at] - '0');
        }
        if (row >= first && row <= last)
            return true;
        while (at < rows.size() && (rows[at] == ',' || rows[at] == ' '))
            ++at;
    }
    return false;
}

} // namespace

std::optional<std::size_t> CompiledTable::column(std::string_view wanted) const {
    for (std::size_t c = 0; c < columns.size(); ++c) {
        if (columns[c].name == wanted)
            return c;
    }
    return std::nullopt;
}

std::string_view CompiledTable::cell(std::size_t row, std::string_view name) const {
    const auto c = column(name);
    if (!c || row >= rowCount())
        return {};
    return cells[row * columns.size() + *c];
}

std::string_view CompiledTable::provenance(std::string_view name) const {
    const auto c = column(name);
    return c ? columns[*c].provenance : std::string_view();
}

std::string_view CompiledTable::blankReason(std::string_view name,
                                            std::optional<std::size_t> row) const {
    std::string_view whole;
    for (const TableBlank& blank : blanks) {
        if (blank.column != name)
            continue;
        if (blank.rows.empty())
            whole = blank.reason;
        else if (row && listed(blank.rows, *row + 1))
            return blank.reason;
    }
    return whole;
}

namespace tables {
const CompiledTable& unified() {
    return kUnified;
}
const CompiledTable& metric() {
    return kMetric;
}
const CompiledTable& clearanceIn() {
    return kClearanceIn;
}
const CompiledTable& clearanceMm() {
    return kClearanceMm;
}
const CompiledTable& drills() {
    return kDrills;
}
} // namespace tables

} // namespace tk::refdata
