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
    text_.reserve(text_.size() + chars);
}

bool RecordSet::rowIsFull() const {
    return rows_ == 0 || ends_.size() == qsizetype(rows_) * columnCount();
}

void RecordSet::padRow() {
    while (!rowIsFull()) {
        endCell(true);
    }
}

void RecordSet::appendRow() {
    padRow();
    ++rows_;
}

void RecordSet::appendRow(const Row& cells) {
    appendRow();
    for (const Cell& cell : cells) {
        append(cell);
    }
}

void RecordSet::endCell(bool isNull) {
    ends_.push_back(quint32(text_.size()) | (isNull ? nullBit : 0));
}

void RecordSet::appendText(QStringView text) {
    if (!rowIsFull()) {
        text_.append(text);
        endCell(false);
    }
}

void RecordSet::appendLatin1(std::string_view text) {
    if (!rowIsFull()) {
        text_.append(QLatin1StringView(text.data(), qsizetype(text.size())));
        endCell(false);
    }
}

void RecordSet::appendUtf8(std::string_view text) {
    if (rowIsFull()) {
        return;
    }
    // Nearly every value is ASCII: it widens in place, with no QString of its own.
    const bool ascii = std::all_of(text.begin(), text.end(),
                                   [](char c) { return static_cast<unsigned char>(c) < 0x80; });
    if (ascii) {
        text_.append(QLatin1StringView(text.data(), qsizetype(text.size())));
    } else {
        text_.append(QString::fromUtf8(text.data(), qsizetype(text.size())));
    }
    endCell(false);
}

void RecordSet::appendNull() {
    if (!rowIsFull()) {
        endCell(true);
    }
}

} // namespace tk::refdata
