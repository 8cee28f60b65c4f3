#include "refdata/core/copytable.h"

namespace tk::refdata {

namespace {

bool isDigit(char c) {
    return c >= '0' && c <= '9';
}

std::string flat(std::string_view text) {
    std::string out;
    for (char c : text) {
        if (c == '\t' || c == '\n' || c == '\r')
            c = ' ';
        if (c == ' ' && (out.empty() || out.back() == ' '))
            continue;
        out.push_back(c);
    }
    if (!out.empty() && out.back() == ' ')
        out.pop_back();
    return out;
}

void appendEscaped(std::string& out, std::string_view text) {
    for (const char c : text) {
        switch (c) {
        case '&':
            out += "&amp;";
            break;
        case '<':
            out += "&lt;";
            break;
        case '>':
            out += "&gt;";
            break;
        case '"':
            out += "&quot;";
            break;
        default:
            out.push_back(c);
        }
    }
}

// The places after the point of a plain decimal, or -1 when it has an exponent.
int placesOf(std::string_view number) {
    if (number.find_first_of("eE") != std::string_view::npos)
        return -1;
    const std::size_t point = number.find('.');
    return point == std::string_view::npos ? 0 : int(number.size() - point - 1);
}

} // namespace

std::string copyNumber(std::string_view text) {
    const std::string cell = flat(text);
    std::string_view s = cell;
    std::string sign;
    if (!s.empty() && (s.front() == '-' || s.front() == '+')) {
        if (s.front() == '-')
            sign = "-";
        s.remove_prefix(1);
    }
    std::size_t i = 0;
    std::size_t digits = 0;
    while (i < s.size() && isDigit(s[i]))
        ++i, ++digits;
    const std::size_t whole = i;
    if (i < s.size() && s[i] == '.') {
        ++i;
        while (i < s.size() && isDigit(s[i]))
            ++i, ++digits;
    }
    if (digits == 0)
        return {};
    const std::size_t mantissa = i;
    if (i < s.size() && (s[i] == 'e' || s[i] == 'E')) {
        ++i;
        if (i < s.size() && (s[i] == '-' || s[i] == '+'))
            ++i;
        const std::size_t from = i;
        while (i < s.size() && isDigit(s[i]))
            ++i;
        if (i == from)
            return {};
    }
    if (i != s.size())
        return {};
    // ".150" is 0.150, "2." is 2.
    std::string out = sign + (whole == 0 ? "0" : "") + std::string(s.substr(0, mantissa));
    if (!out.empty() && out.back() == '.')
        out.pop_back();
    return out + std::string(s.substr(mantissa));
}

std::string copyText(const std::vector<CopyRow>& rows) {
    std::string out;
    for (const CopyRow& row : rows) {
        for (std::size_t c = 0; c < row.size(); ++c) {
            if (c > 0)
                out.push_back('\t');
            out += flat(row[c].text);
        }
        out.push_back('\n');
    }
    return out;
}

std::string copyHtml(const std::vector<CopyRow>& rows) {
    if (rows.empty())
        return {};
    // Spreadsheets read the number format of each cell: Excel from mso-number-format (and the
    // value from x:num), LibreOffice Calc from sdnum (and the value from sdval). "@" is text.
    std::string out = "<html><head><meta charset=\"utf-8\"></head><body><table>\n";
    for (const CopyRow& row : rows) {
        out += "<tr>";
        for (const CopyCell& cell : row) {
            const std::string text = flat(cell.text);
            const std::string number =
                cell.kind == CopyCell::Kind::Value ? copyNumber(text) : std::string();
            if (text.empty()) {
                out += "<td></td>";
                continue;
            }
            if (number.empty()) {
                out += "<td style='mso-number-format:\"\\@\"' sdnum=\"1033;0;@\">";
            } else {
                // The places shown stay shown: ".150" reads 0.150, not 0.15.
                const int places = placesOf(number);
                std::string format = places < 0 ? "General" : "0";
                std::string excel = format;
                if (places > 0) {
                    format.append(".").append(std::size_t(places), '0');
                    excel.append("\\.").append(std::size_t(places), '0');
                }
                out.append("<td style='mso-number-format:\"").append(excel);
                out.append("\"' x:num=\"").append(number).append("\" sdval=\"").append(number);
                out.append("\" sdnum=\"1033;0;").append(format).append("\">");
            }
            appendEscaped(out, text);
            out += "</td>";
        }
        out += "</tr>\n";
    }
    out += "</table></body></html>\n";
    return out;
}

std::string copyNote(const std::vector<std::string>& what) {
    std::string note = "Copied as a table: ";
    for (std::size_t i = 0; i < what.size(); ++i) {
        if (i > 0)
            note += ", ";
        note += flat(what[i]);
    }
    return note + ".";
}

} // namespace tk::refdata
