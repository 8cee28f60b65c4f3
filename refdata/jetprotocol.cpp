#include "refdata/jetprotocol.h"

#include "number/number.h"

#include <charconv>

namespace tk::refdata::jet {

Magic classify(std::string_view head) {
    using namespace std::string_view_literals;
    if (head.starts_with("SQLite format 3\0"sv)) {
        return Magic::SQLite3;
    }
    if (head.size() < headBytes || !head.starts_with("\x00\x01\x00\x00"sv)) {
        return Magic::Unknown;
    }
    const auto engine = head.substr(4, 16);
    const auto version = static_cast<unsigned char>(head[0x14]);
    if (engine == "Standard ACE DB\0"sv) {
        return Magic::Ace;
    }
    if (engine != "Standard Jet DB\0"sv) {
        return Magic::Unknown;
    }
    switch (version) {
    case 0:
        return Magic::Jet3;
    case 1:
        return Magic::Jet4;
    default:
        return Magic::Ace; // 2 and up: the Access 2007+ engine
    }
}

std::string currencyText(std::int64_t tenThousandths) {
    const bool negative = tenThousandths < 0;
    const std::uint64_t magnitude =
        negative ? ~std::uint64_t(tenThousandths) + 1 : std::uint64_t(tenThousandths);
    std::string text = std::to_string(magnitude / 10000);
    std::string fraction = std::to_string(magnitude % 10000);
    fraction.insert(0, 4 - fraction.size(), '0');
    while (!fraction.empty() && fraction.back() == '0') {
        fraction.pop_back();
    }
    if (!fraction.empty()) {
        text += '.' + fraction;
    }
    return negative && magnitude != 0 ? '-' + text : text;
}

std::string singleText(float value) {
    // The shortest text that reads back as the same float, then read as a double.
    char buf[64];
    const auto written = std::to_chars(buf, buf + sizeof buf, value);
    double widened = 0;
    std::from_chars(buf, written.ptr, widened);
    return number::numberToText(widened);
}

void appendRecord(std::string& out, char tag, std::string_view payload) {
    const auto size = std::uint32_t(payload.size());
    out.push_back(tag);
    for (int shift = 0; shift < 32; shift += 8) {
        out.push_back(char((size >> shift) & 0xFFu));
    }
    out.append(payload);
}

std::string faultPayload(const Fault& fault) {
    std::string out;
    for (const long long n :
         {static_cast<long long>(fault.kind), static_cast<long long>(fault.subject), fault.row,
          fault.page, fault.pageRow, fault.number, fault.number2, fault.pages, fault.pageSize,
          static_cast<long long>(fault.inCatalogue)}) {
        out += std::to_string(n);
        out += '\0';
    }
    out += fault.column;
    out += '\0';
    out += fault.name;
    out += '\0';
    out += fault.text;
    return out;
}

std::string damagePayload(std::string_view table, const Fault& detail) {
    std::string out(table);
    out += '\0';
    out += faultPayload(detail);
    return out;
}

std::string unreadPayload(const UnreadCells& cells) {
    std::string out = cells.table;
    for (const std::string& field :
         {cells.column, std::to_string(cells.type), std::to_string(cells.precision),
          std::to_string(cells.scale), std::string(cells.typeUnread ? "T" : "C")}) {
        out += '\0';
        out += field;
    }
    out += '\0';
    for (std::size_t i = 0; i < cells.rows.size(); ++i) {
        if (i > 0) {
            out += ',';
        }
        out += std::to_string(cells.rows[i]);
    }
    return out;
}

std::optional<std::string_view> TableRows::cell(std::size_t row, std::size_t column) const {
    if (row >= rowCount || column >= columns.size()) {
        return std::nullopt;
    }
    const std::size_t i = row * columns.size() + column;
    if ((ends[i] & nullBit) != 0) {
        return std::nullopt;
    }
    const std::size_t begin = i > 0 ? std::size_t(ends[i - 1] & ~nullBit) : 0;
    return std::string_view(text).substr(begin, std::size_t(ends[i]) - begin);
}

namespace {

template <typename T> bool readNumber(std::string_view text, T& into) {
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), into);
    return error == std::errc() && end == text.data() + text.size() && !text.empty();
}

std::vector<std::string_view> fieldsOf(std::string_view payload) {
    std::vector<std::string_view> fields;
    for (std::size_t at = 0;;) {
        const auto split = payload.find('\0', at);
        fields.push_back(payload.substr(at, split - at));
        if (split == std::string_view::npos) {
            break;
        }
        at = split + 1;
    }
    return fields;
}

constexpr long long lastKind = static_cast<long long>(FaultKind::CutShort);
constexpr long long lastSubject = static_cast<long long>(FaultSubject::Memo);

// nullopt unless every field is there and in range; the kind None only for an empty payload's
// absence, never sent.
std::optional<Fault> parseFault(std::string_view payload) {
    const auto fields = fieldsOf(payload);
    if (fields.size() != 13) {
        return std::nullopt;
    }
    long long n[10] = {};
    for (std::size_t i = 0; i < 10; ++i) {
        if (!readNumber(fields[i], n[i]) || n[i] < 0) {
            return std::nullopt;
        }
    }
    if (n[0] < 1 || n[0] > lastKind || n[1] > lastSubject || n[9] > 1) {
        return std::nullopt;
    }
    Fault fault;
    fault.kind = static_cast<FaultKind>(n[0]);
    fault.subject = static_cast<FaultSubject>(n[1]);
    fault.row = n[2];
    fault.page = n[3];
    fault.pageRow = n[4];
    fault.number = n[5];
    fault.number2 = n[6];
    fault.pages = n[7];
    fault.pageSize = n[8];
    fault.inCatalogue = n[9] == 1;
    fault.column = std::string(fields[10]);
    fault.name = std::string(fields[11]);
    fault.text = std::string(fields[12]);
    return fault;
}

std::optional<UnreadCells> parseUnread(std::string_view payload) {
    const auto fields = fieldsOf(payload);
    UnreadCells cells;
    if (fields.size() != 7 || !readNumber(fields[2], cells.type) ||
        !readNumber(fields[3], cells.precision) || !readNumber(fields[4], cells.scale) ||
        (fields[5] != "T" && fields[5] != "C") || fields[6].empty()) {
        return std::nullopt;
    }
    cells.table = std::string(fields[0]);
    cells.column = std::string(fields[1]);
    cells.typeUnread = fields[5] == "T";
    for (std::string_view rest = fields[6];;) {
        const auto comma = rest.find(',');
        std::size_t row = 0;
        if (!readNumber(rest.substr(0, comma), row) || row == 0) {
            return std::nullopt;
        }
        cells.rows.push_back(row);
        if (comma == std::string_view::npos) {
            break;
        }
        rest.remove_prefix(comma + 1);
    }
    return cells;
}

struct Record {
    char tag;
    std::string_view payload;
};

class Cursor {
public:
    explicit Cursor(std::string_view s) : s_(s) {}
    bool atEnd() const { return pos_ == s_.size(); }
    // nullopt when fewer bytes remain than the record claims.
    std::optional<Record> next() {
        if (s_.size() - pos_ < 5) {
            return std::nullopt;
        }
        const char tag = s_[pos_];
        std::uint32_t size = 0;
        for (int i = 0; i < 4; ++i) {
            size |= std::uint32_t(static_cast<unsigned char>(s_[pos_ + 1 + std::size_t(i)]))
                    << (8 * i);
        }
        pos_ += 5;
        if (s_.size() - pos_ < size) {
            return std::nullopt;
        }
        Record r{tag, s_.substr(pos_, size)};
        pos_ += size;
        return r;
    }
    std::optional<char> peekTag() const {
        if (atEnd()) {
            return std::nullopt;
        }
        return s_[pos_];
    }

private:
    std::string_view s_;
    std::size_t pos_ = 0;
};

} // namespace

std::optional<Decoded> decode(std::string_view stream) {
    Cursor in(stream);
    auto first = in.next();
    if (!first || first->tag != 'K' || first->payload != magic) {
        return std::nullopt;
    }
    Decoded out;
    while (true) {
        auto rec = in.next();
        if (!rec) {
            return std::nullopt;
        }
        switch (rec->tag) {
        case 'E':
            if (!rec->payload.empty() || !in.atEnd()) {
                return std::nullopt;
            }
            return out;
        case 'F': {
            auto fault = parseFault(rec->payload);
            if (!fault) {
                return std::nullopt;
            }
            out.fatal = std::move(*fault);
            break;
        }
        case 'M':
            out.missing.emplace_back(rec->payload);
            break;
        case 'D': {
            const auto split = rec->payload.find('\0');
            if (split == std::string_view::npos) {
                return std::nullopt;
            }
            auto fault = parseFault(rec->payload.substr(split + 1));
            if (!fault) {
                return std::nullopt;
            }
            out.damaged.push_back({std::string(rec->payload.substr(0, split)), std::move(*fault)});
            break;
        }
        case 'U': {
            auto cells = parseUnread(rec->payload);
            if (!cells) {
                return std::nullopt;
            }
            out.unread.push_back(std::move(*cells));
            break;
        }
        case 'W': {
            auto fault = parseFault(rec->payload);
            if (!fault) {
                return std::nullopt;
            }
            out.fileDamage = std::move(*fault);
            break;
        }
        case 'T': {
            TableRows table;
            table.name = std::string(rec->payload);
            // A record whose tag is there may still be cut short.
            while (in.peekTag() == 'C') {
                const auto column = in.next();
                if (!column) {
                    return std::nullopt;
                }
                table.columns.emplace_back(column->payload);
            }
            while (in.peekTag() == 'R') {
                const auto marker = in.next();
                if (!marker || !marker->payload.empty()) {
                    return std::nullopt;
                }
                ++table.rowCount;
                for (std::size_t c = 0; c < table.columns.size(); ++c) {
                    auto cell = in.next();
                    if (!cell) {
                        return std::nullopt;
                    }
                    if (cell->tag == 'V') {
                        table.text.append(cell->payload);
                        table.ends.push_back(table.text.size());
                    } else if (cell->tag == 'N' && cell->payload.empty()) {
                        table.ends.push_back(table.text.size() | TableRows::nullBit);
                    } else {
                        return std::nullopt;
                    }
                }
            }
            out.tables.push_back(std::move(table));
            break;
        }
        default:
            return std::nullopt;
        }
    }
}

} // namespace tk::refdata::jet
