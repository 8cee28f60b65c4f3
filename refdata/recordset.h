#pragma once
// A table as read from the database: column names and rows of display texts.

#include <QByteArray>
#include <QList>
#include <QString>
#include <QStringList>
#include <QStringView>

#include <optional>
#include <string_view>
#include <vector>

namespace tk::refdata {

// A cell's display text: text columns as stored, numbers in the plain shortest form;
// std::nullopt is a NULL (shown as an empty box), distinct from an empty text.
using Cell = std::optional<QString>;
using Row = std::vector<Cell>;

// The rows are held compactly: a table of 100,000 rows would otherwise cost a heap block per
// cell. All texts sit one after another in one UTF-8 buffer, as the databases give them; each
// cell keeps only where it ends, and a cell's QString is made when it is asked for. Rows are
// added whole (appendRow, then one append... per column); a row left short is padded with
// NULLs, cells past the last column are dropped.
class RecordSet {
public:
    QStringList columns;

    int columnIndex(QStringView name) const { return int(columns.indexOf(name)); }
    int columnCount() const { return int(columns.size()); }
    // In the order the database returns a plain table scan.
    int rowCount() const { return rows_; }
    bool isEmpty() const { return rows_ == 0; }

    // Row and column from 0; nullopt for a NULL and for a cell the set lacks.
    Cell value(int row, int column) const;
    bool isNull(int row, int column) const { return !utf8(row, column); }
    // The cell's text as stored; the view lives as long as the record set is not changed.
    std::optional<std::string_view> utf8(int row, int column) const;
    Row row(int row) const;

    // Room for `rows` more rows of about `bytes` of text in all.
    void reserve(qsizetype rows, qsizetype bytes = 0);
    void appendRow();
    // Read back as QString::fromUtf8 reads `text`.
    void appendUtf8(std::string_view text);
    void appendText(QStringView text);
    void appendNull();
    void append(const Cell& cell) { cell ? appendText(*cell) : appendNull(); }
    void appendRow(const Row& cells);

    // Equal columns and equal cells, NULL unlike empty text.
    friend bool operator==(const RecordSet& a, const RecordSet& b);

private:
    // Bit 31 of an end marks a NULL: a read is capped well below 2 GiB.
    static constexpr quint32 nullBit = quint32(1) << 31;
    qsizetype cellIndex(int row, int column) const;
    // Room for n more bytes after the used ones.
    char* room(qsizetype n);
    void endCell(bool isNull) {
        --pending_;
        ends_.push_back(quint32(used_) | (isNull ? nullBit : 0));
    }

    int rows_ = 0;
    int pending_ = 0; // cells the last row still lacks
    // The texts; grown in steps, so past used_ it holds slack no cell refers to.
    QByteArray text_;
    qsizetype used_ = 0;
    // Row-major, columnCount() per row: where each cell's text ends in text_ (it begins where
    // the previous one ends), or'ed with nullBit for a NULL.
    QList<quint32> ends_;
};

} // namespace tk::refdata
