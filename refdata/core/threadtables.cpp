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

// Each line of `text`, cut into its cells at `separator`.
template <typename Each> void forEachLine(std::string_view text, char separator, Each each) {
    while (!text.empty()) {
        const std::size_t end = text.find('\n');
        std::string_view line = text.substr(0, end);
        text = end == std::string_view::npos ? std::string_view() : text.substr(end + 1);
        std::vector<std::string_view> cells;
        for (;;) {
            const std::size_t cut = line.find(separator);
            cells.push_back(line.substr(0, cut));
            if (cut == std::string_view::npos)
                break;
            line.remove_prefix(cut + 1);
        }
        each(cells);
    }
}

} // namespace

CompiledTable::CompiledTable(const TableText& text) : name_(text.name) {
    forEachLine(text.columns, '\t', [this](const std::vector<std::string_view>& cells) {
        columns_.push_back({cells[0], cells.size() > 1 ? cells[1] : std::string_view()});
    });
    forEachLine(text.rows, ',', [this](const std::vector<std::string_view>& cells) {
        for (std::size_t c = 0; c < columns_.size(); ++c)
            cells_.push_back(c < cells.size() ? cells[c] : std::string_view());
    });
    forEachLine(text.blanks, '\t', [this](const std::vector<std::string_view>& cells) {
        if (cells.size() == 3)
            blanks_.push_back({cells[0], cells[1], cells[2]});
    });
}

std::optional<std::size_t> CompiledTable::column(std::string_view wanted) const {
    for (std::size_t c = 0; c < columns_.size(); ++c) {
        if (columns_[c].name == wanted)
            return c;
    }
    return std::nullopt;
}

std::string_view CompiledTable::cell(std::size_t row, std::string_view name) const {
    const auto c = column(name);
    if (!c || row >= rowCount())
        return {};
    return cells_[row * columns_.size() + *c];
}

std::string_view CompiledTable::provenance(std::string_view name) const {
    const auto c = column(name);
    return c ? columns_[*c].provenance : std::string_view();
}

std::string_view CompiledTable::blankReason(std::string_view name,
                                            std::optional<std::size_t> row) const {
    std::string_view whole;
    for (const TableBlank& blank : blanks_) {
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
    static const CompiledTable table(kUnifiedText);
    return table;
}
const CompiledTable& metric() {
    static const CompiledTable table(kMetricText);
    return table;
}
const CompiledTable& clearanceIn() {
    static const CompiledTable table(kClearanceInText);
    return table;
}
const CompiledTable& clearanceMm() {
    static const CompiledTable table(kClearanceMmText);
    return table;
}
const CompiledTable& drills() {
    static const CompiledTable table(kDrillsText);
    return table;
}
} // namespace tables

} // namespace tk::refdata
