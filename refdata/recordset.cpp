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

std::optional<QStringView> RecordSet::cell(int row, int column) const {
    const qsizetype i = cellIndex(row, column);
    if (i < 0 || (ends_[i] & nullBit) != 0) {
        return std::nullopt;
    }
    const qsizetype begin = i > 0 ? qsizetype(ends_[i - 1] & ~nullBit) : 0;
    return QStringView(text_).sliced(begin, qsizetype(ends_[i]) - begin);
}

Cell RecordSet::value(int row, int column) const {
    const auto text = cell(row, column);
    return text ? Cell(text->toString()) : Cell();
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
            if (a.cell(r, c) != b.cell(r, c)) {
                return false;
            }
        }
    }
    return true;
}

void RecordSet::reserve(qsizetype rows, qsizetype chars) {
    ends_.reserve(ends_.size() + rows * columnCount());
    if (used_ + chars > text_.size()) {
        text_.resize(used_ + chars);
    }
}

char16_t* RecordSet::room(qsizetype n) {
    if (used_ + n > text_.size()) {
        // Doubling keeps the appends linear; the slack is never written, so never touched.
        text_.resize(std::max(used_ + n, 2 * text_.size()));
    }
    return reinterpret_cast<char16_t*>(text_.data()) + used_;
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

void RecordSet::appendText(QStringView text) {
    if (pending_ > 0) {
        std::copy(text.utf16(), text.utf16() + text.size(), room(text.size()));
        used_ += text.size();
        endCell(false);
    }
}

void RecordSet::appendLatin1(std::string_view text) {
    if (pending_ > 0) {
        // Latin-1 is the first 256 code points.
        char16_t* out = room(qsizetype(text.size()));
        for (const char c : text) {
            *out++ = static_cast<unsigned char>(c);
        }
        used_ += qsizetype(text.size());
        endCell(false);
    }
}

void RecordSet::appendUtf8(std::string_view text) {
    if (pending_ <= 0) {
        return;
    }
    // Nearly every value is short ASCII: widened straight into the buffer. Anything else is
    // written over by QString's own conversion.
    char16_t* out = room(qsizetype(text.size()));
    unsigned char seen = 0;
    for (const char c : text) {
        const auto byte = static_cast<unsigned char>(c);
        seen |= byte;
        *out++ = byte;
    }
    if (seen < 0x80) {
        used_ += qsizetype(text.size());
    } else {
        const QString converted = QString::fromUtf8(text.data(), qsizetype(text.size()));
        std::copy(converted.utf16(), converted.utf16() + converted.size(), room(converted.size()));
        used_ += converted.size();
    }
    endCell(false);
}

void RecordSet::appendNull() {
    if (pending_ > 0) {
        endCell(true);
    }
}

} // namespace tk::refdata
