#include "refdata/jetreader/jetpages.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdio>
#include <cstring>

namespace tk::refdata::jet {
namespace {

unsigned read16(Bytes b, std::size_t at) {
    return unsigned(b[at]) | unsigned(b[at + 1]) << 8;
}

std::uint32_t read32(Bytes b, std::size_t at) {
    return std::uint32_t(b[at]) | std::uint32_t(b[at + 1]) << 8 | std::uint32_t(b[at + 2]) << 16 |
           std::uint32_t(b[at + 3]) << 24;
}

void appendUtf8(std::string& out, char32_t c) {
    if (c < 0x80) {
        out += char(c);
    } else if (c < 0x800) {
        out += char(0xC0 | (c >> 6));
        out += char(0x80 | (c & 0x3F));
    } else if (c < 0x10000) {
        out += char(0xE0 | (c >> 12));
        out += char(0x80 | ((c >> 6) & 0x3F));
        out += char(0x80 | (c & 0x3F));
    } else {
        out += char(0xF0 | (c >> 18));
        out += char(0x80 | ((c >> 12) & 0x3F));
        out += char(0x80 | ((c >> 6) & 0x3F));
        out += char(0x80 | (c & 0x3F));
    }
}

// RC4, which the header page uses (with a fixed key) to hide its settings.
void rc4(std::span<const unsigned char> key, std::span<unsigned char> data) {
    std::array<unsigned char, 256> s{};
    for (unsigned i = 0; i < 256; ++i) {
        s[i] = static_cast<unsigned char>(i);
    }
    for (unsigned i = 0, j = 0; i < 256; ++i) {
        j = (j + s[i] + key[i % key.size()]) & 0xFF;
        std::swap(s[i], s[j]);
    }
    unsigned i = 0;
    unsigned j = 0;
    for (auto& byte : data) {
        i = (i + 1) & 0xFF;
        j = (j + s[i]) & 0xFF;
        std::swap(s[i], s[j]);
        byte ^= s[(s[i] + s[j]) & 0xFF];
    }
}

} // namespace

FileHeader readFileHeader(std::string_view firstBytes) {
    FileHeader header;
    header.magic = classify(firstBytes);
    const bool jet3 = header.magic == Magic::Jet3;
    if (!jet3 && header.magic != Magic::Jet4) {
        return header;
    }
    header.pageSize = jet3 ? 2048 : 4096;
    const std::size_t hidden = jet3 ? 126 : 128;
    if (firstBytes.size() < 0x18 + hidden) {
        return header;
    }
    std::vector<unsigned char> plain(firstBytes.begin() + 0x18,
                                     firstBytes.begin() + 0x18 + std::ptrdiff_t(hidden));
    static constexpr std::array<unsigned char, 4> key{0xC7, 0xDA, 0x39, 0x6B};
    rc4(key, plain);
    header.codePage = std::uint16_t(read16(plain, 0x3C - 0x18));
    header.key = read32(plain, 0x3E - 0x18);
    // The password field: plain in Jet 3; in Jet 4 UCS-2, each byte xor'ed with the creation
    // date's whole days (as four little-endian bytes), so an unset one holds just that mask.
    const std::size_t passwordAt = 0x42 - 0x18;
    std::array<unsigned char, 4> mask{};
    if (!jet3) {
        double created = 0;
        const std::uint64_t bits = std::uint64_t(read32(plain, 0x72 - 0x18)) |
                                   std::uint64_t(read32(plain, 0x76 - 0x18)) << 32;
        std::memcpy(&created, &bits, sizeof created);
        const auto whole = std::isfinite(created) && std::fabs(created) < 2e9
                               ? std::uint32_t(std::int32_t(created))
                               : std::uint32_t(0);
        for (std::size_t i = 0; i < 4; ++i) {
            mask[i] = static_cast<unsigned char>(whole >> (8 * i));
        }
    }
    for (std::size_t i = 0; i < (jet3 ? 20u : 40u); ++i) {
        header.password = header.password || (plain[passwordAt + i] ^ mask[i % 4]) != 0;
    }
    return header;
}

void decodePage(std::span<unsigned char> page, std::uint32_t number, std::uint32_t key) {
    if (key == 0 || number == 0) {
        return;
    }
    const std::uint32_t pageKey = key ^ number;
    const std::array<unsigned char, 4> bytes{
        static_cast<unsigned char>(pageKey), static_cast<unsigned char>(pageKey >> 8),
        static_cast<unsigned char>(pageKey >> 16), static_cast<unsigned char>(pageKey >> 24)};
    rc4(bytes, page);
}

std::optional<std::vector<RowSlot>> rowSlots(Bytes page, bool jet3) {
    const std::size_t countAt = jet3 ? 8 : 12;
    if (page.size() < countAt + 2) {
        return std::nullopt;
    }
    const std::size_t count = read16(page, countAt);
    const std::size_t tableEnd = countAt + 2 + 2 * count;
    if (tableEnd > page.size()) {
        return std::nullopt;
    }
    std::vector<RowSlot> slots;
    slots.reserve(count);
    std::size_t end = page.size(); // rows are stored from the end of the page down
    for (std::size_t i = 0; i < count; ++i) {
        const unsigned entry = read16(page, countAt + 2 + 2 * i);
        RowSlot slot;
        slot.flags = std::uint16_t(entry & (rowDeleted | rowMoved));
        slot.start = entry & 0x1FFF;
        if (slot.flags & rowDeleted) {
            end = slot.start <= end ? slot.start : end;
            slots.push_back(slot);
            continue;
        }
        if (slot.start < tableEnd || slot.start > end) {
            return std::nullopt;
        }
        slot.size = end - slot.start;
        end = slot.start;
        slots.push_back(slot);
    }
    return slots;
}

RowPointer rowPointer(std::uint32_t value) {
    return {value >> 8, value & 0xFF};
}

std::optional<std::vector<CellSpan>> crackRow(Bytes page, std::size_t start, std::size_t size,
                                              bool jet3, bool tableHasVariableColumns,
                                              std::span<const ColumnLayout> columns) {
    if (start > page.size() || size > page.size() - start) {
        return std::nullopt;
    }
    const Bytes row = page.subspan(start, size);
    const std::size_t countSize = jet3 ? 1 : 2;
    if (row.size() < countSize) {
        return std::nullopt;
    }
    const std::size_t cells = jet3 ? row[0] : read16(row, 0);
    const std::size_t maskSize = (cells + 7) / 8;
    if (row.size() < countSize + maskSize) {
        return std::nullopt;
    }
    const std::size_t maskAt = row.size() - maskSize;
    const auto inRow = [&](unsigned number) { return number < cells; };
    const auto notNull = [&](unsigned number) {
        return inRow(number) && (row[maskAt + number / 8] >> (number % 8) & 1) != 0;
    };

    // Where the fixed data of the columns the row has ends.
    const auto fixedEnd = [&] {
        std::size_t end = countSize;
        for (const ColumnLayout& column : columns) {
            if (column.fixed && inRow(column.number)) {
                end = std::max(end, countSize + column.fixedOffset + column.size);
            }
        }
        return end;
    };

    // The variable cells' offsets from the row's start, the end of the last one appended; false
    // when the row holds no such table. `strict`: the table must also leave room for the fixed
    // data and run forwards, for a row that may have been written without one.
    std::vector<std::size_t> offsets;
    std::size_t dataEnd = maskAt; // where cell data must stop
    const auto readOffsets = [&](bool strict) {
        offsets.clear();
        if (jet3) {
            if (maskAt < 1) {
                return false;
            }
            const std::size_t varCount = row[maskAt - 1];
            // Offsets are one byte; a jump table counts how many times 256 to add, from which
            // entry on. Its length follows from the row's size, so the last entry may be unused.
            std::size_t jumps = (row.size() - 1) / 256;
            if (maskAt < 3 + jumps + varCount) {
                return false;
            }
            const std::size_t first = maskAt - 1 - jumps - 1; // offset of variable cell 0
            if ((first - varCount) / 256 < jumps) {
                --jumps;
            }
            std::size_t used = 0;
            for (std::size_t i = 0; i <= varCount; ++i) {
                while (used < jumps && i == row[maskAt - 2 - used]) {
                    ++used;
                }
                offsets.push_back(row[first - i] + 256 * used);
            }
            dataEnd = first - varCount;
        } else {
            if (maskAt < 2) {
                return false;
            }
            const std::size_t varCount = read16(row, maskAt - 2);
            if (maskAt < 2 + 2 * (varCount + 1) + countSize) {
                return false;
            }
            for (std::size_t i = 0; i <= varCount; ++i) {
                offsets.push_back(read16(row, maskAt - 4 - 2 * i));
            }
            dataEnd = maskAt - 2 - 2 * (varCount + 1);
        }
        if (strict) {
            const std::size_t fixedData = fixedEnd();
            if (dataEnd < fixedData || offsets.front() < fixedData || offsets.back() > dataEnd) {
                return false;
            }
            for (std::size_t i = 1; i < offsets.size(); ++i) {
                if (offsets[i] < offsets[i - 1]) {
                    return false;
                }
            }
        }
        return true;
    };
    if (tableHasVariableColumns) {
        const bool variableInRow =
            std::any_of(columns.begin(), columns.end(), [&](const ColumnLayout& column) {
                return !column.fixed && inRow(column.number);
            });
        // A row written before the table's first variable column was added (or after the last
        // was deleted) ends with its fixed data and null mask, with no table of offsets. Only a
        // row none of whose columns is variable can be one; it is taken for one when its bytes
        // cannot be such a table.
        if (variableInRow) {
            if (!readOffsets(false)) {
                return std::nullopt;
            }
        } else if (!readOffsets(true)) {
            offsets.clear();
            dataEnd = maskAt;
        }
    }

    std::vector<CellSpan> out;
    out.reserve(columns.size());
    for (const ColumnLayout& column : columns) {
        CellSpan cell;
        cell.null = !notNull(column.number);
        if (column.fixed) {
            if (inRow(column.number) && column.size > 0) {
                const std::size_t at = countSize + column.fixedOffset;
                if (at > dataEnd || column.size > dataEnd - at) {
                    return std::nullopt;
                }
                cell.start = start + at;
                cell.size = column.size;
            }
        } else if (inRow(column.number) && column.varIndex + 1 < offsets.size()) {
            const std::size_t from = offsets[column.varIndex];
            const std::size_t to = offsets[column.varIndex + 1];
            if (from < countSize || from > to || to > dataEnd) {
                return std::nullopt;
            }
            cell.start = start + from;
            cell.size = to - from;
        } else {
            cell.null = true; // added after the row was written
        }
        out.push_back(cell);
    }
    return out;
}

std::string jet4Text(Bytes bytes) {
    std::vector<char16_t> units;
    units.reserve(bytes.size());
    if (bytes.size() > 2 && bytes[0] == 0xFF && bytes[1] == 0xFE) {
        bool oneByte = true;
        for (std::size_t i = 2; i < bytes.size();) {
            if (bytes[i] == 0) {
                oneByte = !oneByte;
                ++i;
            } else if (oneByte) {
                units.push_back(bytes[i++]);
            } else if (i + 1 < bytes.size()) {
                units.push_back(char16_t(bytes[i] | bytes[i + 1] << 8));
                i += 2;
            } else {
                break;
            }
        }
    } else {
        for (std::size_t i = 0; i + 1 < bytes.size(); i += 2) {
            units.push_back(char16_t(bytes[i] | bytes[i + 1] << 8));
        }
    }
    std::string out;
    out.reserve(units.size());
    for (std::size_t i = 0; i < units.size(); ++i) {
        const char16_t u = units[i];
        if (u >= 0xD800 && u < 0xDC00 && i + 1 < units.size() && units[i + 1] >= 0xDC00 &&
            units[i + 1] < 0xE000) {
            appendUtf8(out, 0x10000 + ((char32_t(u) - 0xD800) << 10) + (units[i + 1] - 0xDC00));
            ++i;
        } else if (u >= 0xD800 && u < 0xE000) {
            appendUtf8(out, 0xFFFD);
        } else {
            appendUtf8(out, u);
        }
    }
    return out;
}

std::optional<LongValue> longValue(Bytes cell) {
    if (cell.size() < 12) {
        return std::nullopt;
    }
    const std::uint32_t head = read32(cell, 0);
    LongValue value;
    value.length = head & 0x3FFFFFFF;
    value.first = rowPointer(read32(cell, 4));
    if (head & 0x80000000) {
        value.kind = LongValue::Inline;
        if (value.length > cell.size() - 12) {
            return std::nullopt;
        }
    } else if (head & 0x40000000) {
        value.kind = LongValue::OnePage;
    } else {
        value.kind = LongValue::Chain;
    }
    return value;
}

std::optional<std::string> dateText(double days) {
    // 0100-01-01 and 9999-12-31, in days from 1899-12-30.
    if (!std::isfinite(days) || days < -657434.0 || days >= 2958466.0) {
        return std::nullopt;
    }
    const double whole = std::trunc(days);
    auto day = static_cast<long long>(whole);
    auto ms = std::llround(std::fabs(days - whole) * 86400000.0);
    if (ms >= 86400000) { // rounded up to the next midnight
        ms -= 86400000;
        ++day;
    }
    // Days since 1970-01-01 to a civil date (proleptic Gregorian, as Access counts).
    const long long z = day - 25569 + 719468;
    const long long era = (z >= 0 ? z : z - 146096) / 146097;
    const long long doe = z - era * 146097;
    const long long yoe = (doe - doe / 1460 + doe / 36524 - doe / 146096) / 365;
    const long long doy = doe - (365 * yoe + yoe / 4 - yoe / 100);
    const long long mp = (5 * doy + 2) / 153;
    const long long d = doy - (153 * mp + 2) / 5 + 1;
    const long long m = mp < 10 ? mp + 3 : mp - 9;
    const long long y = yoe + era * 400 + (m <= 2 ? 1 : 0);
    char buf[40];
    int n = std::snprintf(buf, sizeof buf, "%04lld-%02lld-%02lld", y, m, d);
    if (ms != 0) {
        const long long s = ms / 1000;
        n += std::snprintf(buf + n, sizeof buf - std::size_t(n), "T%02lld:%02lld:%02lld", s / 3600,
                           s / 60 % 60, s % 60);
        if (ms % 1000 != 0) {
            n += std::snprintf(buf + n, sizeof buf - std::size_t(n), ".%03lld", ms % 1000);
            while (buf[n - 1] == '0') {
                --n;
            }
        }
    }
    return std::string(buf, std::size_t(n));
}

std::string guidText(Bytes cell) {
    if (cell.size() != 16) {
        return {};
    }
    static constexpr char digits[] = "0123456789ABCDEF";
    // Where each byte of the text's 32 digits comes from.
    static constexpr std::array<unsigned char, 16> order{3, 2, 1,  0,  5,  4,  7,  6,
                                                         8, 9, 10, 11, 12, 13, 14, 15};
    std::string out = "{";
    for (std::size_t i = 0; i < order.size(); ++i) {
        if (i == 4 || i == 6 || i == 8 || i == 10) {
            out += '-';
        }
        out += digits[cell[order[i]] >> 4];
        out += digits[cell[order[i]] & 0xF];
    }
    return out + "}";
}

std::optional<std::string> decimalText(Bytes cell, unsigned precision, unsigned scale) {
    if (cell.size() != 17 || (cell[0] != 0x00 && cell[0] != 0x80) || precision > 28 ||
        scale > precision) {
        return std::nullopt;
    }
    // The magnitude's words, most significant first, divided by ten for each digit.
    std::array<std::uint32_t, 4> words{};
    for (std::size_t w = 0; w < words.size(); ++w) {
        words[w] = read32(cell, 1 + 4 * w);
    }
    std::string digits; // least significant first
    while (words[0] != 0 || words[1] != 0 || words[2] != 0 || words[3] != 0) {
        std::uint64_t rest = 0;
        for (std::uint32_t& word : words) {
            const std::uint64_t part = rest << 32 | word;
            word = std::uint32_t(part / 10);
            rest = part % 10;
        }
        digits += char('0' + rest);
        if (digits.size() > precision) {
            return std::nullopt;
        }
    }
    // Trailing zeros of the fraction are dropped; the whole part has a digit at least.
    std::size_t from = 0;
    while (from < scale && from < digits.size() && digits[from] == '0') {
        ++from;
    }
    if (from == digits.size() || digits.size() <= from) {
        return std::string("0");
    }
    if (digits.size() < scale + 1) {
        digits.resize(scale + 1, '0');
    }
    std::string out = cell[0] == 0x80 ? "-" : "";
    for (std::size_t i = digits.size(); i-- > scale;) {
        out += digits[i];
    }
    if (from < scale) {
        out += '.';
        for (std::size_t i = scale; i-- > from;) {
            out += digits[i];
        }
    }
    return out;
}

} // namespace tk::refdata::jet
