#include "refdata/recordset.h"

#include <algorithm>

namespace tk::refdata {

qsizetype RecordSet::cellIndex(int row, int column) const {
    if (row < 0 || row >= rows_ || column < 0 || column >= columnCount()) {
        return -1;
    }
    const qsizetype i = qsizetype(row) * columnCount() + column;
    return i < ends_.size() ? i : -1; // the last row may still be short
}

std::optional<std::string_view> RecordSet::utf8(int row, int column) const {
    const qsizetype i = cellIndex(row, column);
    if (i < 0 || (ends_[i] & nullBit) != 0) {
        return std::nullopt;
    }
    const qsizetype begin = i > 0 ? qsizetype(ends_[i - 1] & ~nullBit) : 0;
    return std::string_view(text_.constData() + begin, std::size_t(qsizetype(ends_[i]) - begin));
}

Cell RecordSet::value(int row, int column) const {
    const auto text = utf8(row, column);
    return text ? Cell(QString::fromUtf8(text->data(), qsizetype(text->size()))) : Cell();
}

Row RecordSet::row(int row) const {
    Row cells;
    if (row < 0 || row >= rows_) {
        return cells;
    }
    cells.reserve(std::size_t(columnCount()));
    for (int c = 0; c < columnCount(); ++c) {
        cells.push_back(value(row, c));
    }
    return cells;
}

bool operator==(const RecordSet& a, const RecordSet& b) {
    if (a.columns != b.columns || a.rows_ != b.rows_) {
        return false;
    }
    // Cell by cell: a last row still short reads as NULLs, as it would once padded.
    for (int r = 0; r < a.rows_; ++r) {
        for (int c = 0; c < a.columnCount(); ++c) {
            if (a.utf8(r, c) != b.utf8(r, c)) {
                return false;
            }
        }
    }
    return true;
}

void RecordSet::reserve(qsizetype rows, qsizetype bytes) {
    ends_.reserve(ends_.size() + rows * columnCount());
    if (used_ + bytes > text_.size()) {
        text_.resize(used_ + bytes);
    }
}

char* RecordSet::room(qsizetype n) {
    if (used_ + n > text_.size()) {
        // Doubling keeps the appends linear; the slack is never written, so never touched.
        text_.resize(std::max(used_ + n, 2 * text_.size()));
    }
    return text_.data() + used_;
}

void RecordSet::appendRow() {
    while (pending_ > 0) {
        endCell(true);
    }
    ++rows_;
    pending_ = columnCount();
}

void RecordSet::appendRow(const Row& cells) {
    appendRow();
    for (const Cell& cell : cells) {
        append(cell);
    }
}

void RecordSet::appendUtf8(std::string_view text) {
    if (pending_ > 0) {
        std::copy(text.begin(), text.end(), room(qsizetype(text.size())));
        used_ += qsizetype(text.size());
        endCell(false);
    }
}

void RecordSet::appendText(QStringView text) {
    const QByteArray utf8 = text.toUtf8();
    appendUtf8(std::string_view(utf8.constData(), std::size_t(utf8.size())));
}

void RecordSet::appendNull() {
    if (pending_ > 0) {
        endCell(true);
    }
}

} // namespace tk::refdata
