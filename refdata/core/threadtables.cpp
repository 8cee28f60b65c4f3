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

// The text before the first `separator` of `text` (all of it when there is none), taken off
// `text` with the separator.
std::string_view take(std::string_view& text, char separator) {
    const std::size_t cut = text.find(separator);
    const std::string_view head = text.substr(0, cut);
    text.remove_prefix(cut == std::string_view::npos ? text.size() : cut + 1);
    return head;
}

// The lines of `text`, as take(text, '\n') cuts them.
std::size_t lineCount(std::string_view text) {
    std::size_t lines = !text.empty() && text.back() != '\n';
    for (const char c : text)
        lines += c == '\n';
    return lines;
}

} // namespace

CompiledTable::CompiledTable(const TableText& text)
    : name_(text.name), columns_(lineCount(text.columns)), rows_(lineCount(text.rows)) {
    // Sized once: the list never grows, so no code to move it as it grows.
    texts_ =
        std::vector<std::string_view>(2 * columns_ + rows_ * columns_ + 3 * lineCount(text.blanks));
    std::size_t at = 0;
    for (std::string_view rest = text.columns; !rest.empty();) {
        std::string_view line = take(rest, '\n');
        texts_[at++] = take(line, '\t');
        texts_[at++] = line;
    }
    for (std::string_view rest = text.rows; !rest.empty();) {
        std::string_view line = take(rest, '\n');
        for (std::size_t c = 0; c < columns_; ++c)
            texts_[at++] = take(line, ',');
    }
    for (std::string_view rest = text.blanks; !rest.empty();) {
        std::string_view line = take(rest, '\n');
        texts_[at++] = take(line, '\t');
        texts_[at++] = take(line, '\t');
        texts_[at++] = line;
    }
}

std::optional<std::size_t> CompiledTable::column(std::string_view wanted) const {
    for (std::size_t c = 0; c < columns_; ++c) {
        if (texts_[2 * c] == wanted)
            return c;
    }
    return std::nullopt;
}

std::string_view CompiledTable::cell(std::size_t row, std::string_view name) const {
    const auto c = column(name);
    if (!c || row >= rows_)
        return {};
    return texts_[2 * columns_ + row * columns_ + *c];
}

std::string_view CompiledTable::provenance(std::string_view name) const {
    const auto c = column(name);
    return c ? texts_[2 * *c + 1] : std::string_view();
}

std::string_view CompiledTable::blankReason(std::string_view name,
                                            std::optional<std::size_t> row) const {
    std::string_view whole;
    for (std::size_t b = 2 * columns_ + rows_ * columns_; b + 2 < texts_.size(); b += 3) {
        if (texts_[b] != name)
            continue;
        if (texts_[b + 1].empty())
            whole = texts_[b + 2];
        else if (row && listed(texts_[b + 1], *row + 1))
            return texts_[b + 2];
    }
    return whole;
}

// Each table parsed on first use and kept for the program's life: no destructor to run at exit
// (nor its code in the WebAssembly module).
namespace tables {
const CompiledTable& unified() {
    static const CompiledTable* table = new CompiledTable(kUnifiedText);
    return *table;
}
const CompiledTable& metric() {
    static const CompiledTable* table = new CompiledTable(kMetricText);
    return *table;
}
const CompiledTable& clearanceIn() {
    static const CompiledTable* table = new CompiledTable(kClearanceInText);
    return *table;
}
const CompiledTable& clearanceMm() {
    static const CompiledTable* table = new CompiledTable(kClearanceMmText);
    return *table;
}
const CompiledTable& drills() {
    static const CompiledTable* table = new CompiledTable(kDrillsText);
    return *table;
}
} // namespace tables

} // namespace tk::refdata
