#include "refdata/core/sizefinder.h"

#include "refdata/core/threads.h"

#include "refdata/core/printsheet.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

namespace tk::refdata {

namespace {

constexpr double kMmPerInch = 25.4;
// Room for the rounding of values that are equal as written.
constexpr double kSlack = 1e-9;

bool isDigit(char c) {
    return c >= '0' && c <= '9';
}

char upper(char c) {
    return c >= 'a' && c <= 'z' ? char(c - 'a' + 'A') : c;
}

std::string_view trim(std::string_view s) {
    while (!s.empty() && (s.front() == ' ' || s.front() == '\t'))
        s.remove_prefix(1);
    while (!s.empty() && (s.back() == ' ' || s.back() == '\t'))
        s.remove_suffix(1);
    return s;
}

bool endsWithNoCase(std::string_view s, std::string_view tail) {
    if (s.size() < tail.size())
        return false;
    for (std::size_t i = 0; i < tail.size(); ++i) {
        if (upper(s[s.size() - tail.size() + i]) != upper(tail[i]))
            return false;
    }
    return true;
}

// Drops `tail` (any case) and the blanks before it; false when `s` does not end in it.
bool dropSuffix(std::string_view& s, std::string_view tail) {
    if (!endsWithNoCase(s, tail))
        return false;
    s = trim(s.substr(0, s.size() - tail.size()));
    return true;
}

// A whole number of at most six digits.
std::optional<int> readWhole(std::string_view s) {
    if (s.empty() || s.size() > 6)
        return std::nullopt;
    int n = 0;
    for (const char c : s) {
        if (!isDigit(c))
            return std::nullopt;
        n = n * 10 + (c - '0');
    }
    return n;
}

// Digits with one point ("1.5", ".25", "2."), at most twelve digits; its value and the number
// of places after the point.
struct Decimal {
    double value;
    int places;
};
std::optional<Decimal> readDecimal(std::string_view s) {
    const std::size_t point = s.find('.');
    if (point == std::string_view::npos || s.find('.', point + 1) != std::string_view::npos)
        return std::nullopt;
    const std::string_view whole = s.substr(0, point);
    const std::string_view part = s.substr(point + 1);
    if (whole.size() + part.size() == 0 || whole.size() + part.size() > 12)
        return std::nullopt;
    long long digits = 0;
    for (const char c : whole) {
        if (!isDigit(c))
            return std::nullopt;
        digits = digits * 10 + (c - '0');
    }
    long long scale = 1;
    for (const char c : part) {
        if (!isDigit(c))
            return std::nullopt;
        digits = digits * 10 + (c - '0');
        scale *= 10;
    }
    return Decimal{double(digits) / double(scale), int(part.size())};
}

// "a/b" with a whole numerator and a positive denominator.
std::optional<double> readFraction(std::string_view s) {
    const std::size_t slash = s.find('/');
    if (slash == std::string_view::npos)
        return std::nullopt;
    const auto top = readWhole(trim(s.substr(0, slash)));
    const auto bottom = readWhole(trim(s.substr(slash + 1)));
    if (!top || !bottom || *bottom == 0)
        return std::nullopt;
    return double(*top) / double(*bottom);
}

// Inches as fractions are written: "7/16", "1-1/4", "1 1/4", and "1-0" for a whole inch.
std::optional<double> readInchFraction(std::string_view s) {
    if (const auto simple = readFraction(s))
        return simple;
    const std::size_t gap = s.find_first_of("- ");
    if (gap == std::string_view::npos)
        return std::nullopt;
    const auto whole = readWhole(s.substr(0, gap));
    const std::string_view rest = trim(s.substr(gap + 1));
    if (!whole)
        return std::nullopt;
    if (rest == "0")
        return double(*whole);
    const auto part = readFraction(rest);
    if (!part || *part >= 1)
        return std::nullopt;
    return *whole + *part;
}

double tolerance(const Decimal& d) {
    return d.places >= 3 ? 0.5 * std::pow(10.0, -d.places) : 0.0;
}

Size inchSize(Notation notation, double value, double tol = 0) {
    Size size;
    size.notation = notation;
    size.value = value;
    size.tolerance = tol;
    return size;
}

bool isInch(const Size& s) {
    return s.notation == Notation::Fraction || s.notation == Notation::Decimal;
}

// A size's inch diameter where it has one: inches as they are, millimetres converted, a screw
// number size by its diameter.
std::optional<double> inches(const Size& s) {
    switch (s.notation) {
    case Notation::Fraction:
    case Notation::Decimal:
        return s.value;
    case Notation::Metric:
        return s.value / kMmPerInch;
    case Notation::Number:
        return numberSizeDiameter(int(s.value));
    case Notation::Letter:
        return std::nullopt;
    }
    return std::nullopt;
}

// How far `item` stands from `wanted`, when it names the same size.
std::optional<double> distance(const Size& wanted, const Size& item) {
    if (wanted.notation == Notation::Number || item.notation == Notation::Number) {
        if (wanted.notation == item.notation && wanted.value == item.value)
            return 0.0;
        return std::nullopt;
    }
    if (wanted.notation == Notation::Letter || item.notation == Notation::Letter) {
        if (wanted.notation == item.notation && wanted.letter == item.letter)
            return 0.0;
        return std::nullopt;
    }
    if ((wanted.notation == Notation::Metric) != (item.notation == Notation::Metric))
        return std::nullopt;
    const double apart = std::abs(wanted.value - item.value);
    if (apart > wanted.tolerance + item.tolerance + kSlack)
        return std::nullopt;
    return apart;
}

// ".2362" for 0.23622, as the drill table writes its decimals; "1.2500" from one inch up.
std::string inchText(double value) {
    char buffer[32];
    std::snprintf(buffer, sizeof buffer, "%.4f", value);
    std::string text = buffer;
    if (text.rfind("0.", 0) == 0)
        text.erase(0, 1);
    return text;
}

std::string fixed(double value, int places) {
    char buffer[32];
    std::snprintf(buffer, sizeof buffer, "%.*f", places, value);
    return buffer;
}

std::string joined(const std::vector<std::string>& parts, std::string_view separator) {
    std::string out;
    for (std::size_t i = 0; i < parts.size(); ++i) {
        if (i > 0)
            out.append(separator);
        out.append(parts[i]);
    }
    return out;
}

const std::string& cell(const std::vector<std::string>& column, int row) {
    static const std::string none;
    return row >= 0 && std::size_t(row) < column.size() ? column[std::size_t(row)] : none;
}

// "E and 1/4 (.2500 in), 0.0030 in / 0.076 mm under".
std::string drillGroup(const DrillTable& table, const std::vector<int>& rows, double wanted) {
    std::vector<std::string> names;
    for (const int row : rows)
        names.push_back(cell(table.sizes, row));
    const auto decimal = readSize(cell(table.decimals, rows.front()));
    const double at = decimal ? decimal->value : wanted;
    const double apart = std::abs(at - wanted);
    std::string text =
        names.size() == 1 ? names.front()
                          : joined({names.begin(), names.end() - 1}, ", ") + " and " + names.back();
    text += " (" + cell(table.decimals, rows.front()) + " in), " + fixed(apart, 4) + " in / " +
            fixed(apart * kMmPerInch, 3) + " mm " + (at < wanted ? "under" : "over");
    return text;
}

// The drill lines: the drill of that size, or the nearest smaller and larger, a line each.
std::string drillWords(const DrillMatch& drill, const DrillTable& table, std::string_view typed,
                       bool metric, bool selected) {
    switch (drill.kind) {
    case DrillMatch::Kind::None:
        return "No drill is " + std::string(typed) + ".";
    case DrillMatch::Kind::Exact:
        return "Drill: " + cell(table.sizes, drill.row) + " (" + cell(table.decimals, drill.row) +
               " in).";
    case DrillMatch::Kind::Nearest:
        break;
    }
    // The table holds inch drills only: a millimetre size is no drill of it by nature.
    std::string text =
        metric ? "The drill table has no metric drills: " + std::string(typed) + " is " +
                     inchText(drill.wanted) + " in."
               : "No drill is " + std::string(typed) + " (" + inchText(drill.wanted) + " in).";
    if (drill.smaller.empty())
        text += "\nSmallest drill: " + drillGroup(table, drill.larger, drill.wanted) + ".";
    else if (drill.larger.empty())
        text += "\nLargest drill: " + drillGroup(table, drill.smaller, drill.wanted) + ".";
    else
        text += "\nNearest smaller: " + drillGroup(table, drill.smaller, drill.wanted) +
                ".\nNearest larger: " + drillGroup(table, drill.larger, drill.wanted) + ".";
    if (selected)
        text += " " + cell(table.sizes, drill.row) + " is shown.";
    return text;
}

} // namespace

std::optional<double> numberSizeDiameter(int number) {
    if (number < 0 || number > 12)
        return std::nullopt;
    // The machine-screw series: .060 for #0, and .013 more for each number.
    return (60 + 13 * number) / 1000.0;
}

std::optional<Size> readSize(std::string_view text) {
    std::string_view s = trim(text);
    if (s.empty())
        return std::nullopt;
    // A letter drill.
    if (s.size() == 1 && upper(s[0]) >= 'A' && upper(s[0]) <= 'Z') {
        Size size;
        size.notation = Notation::Letter;
        size.letter = upper(s[0]);
        return size;
    }
    // A number size: "#10", "# 10", "No. 10", "No 10", or the number alone.
    {
        std::string_view body = s;
        bool marked = false;
        if (body.front() == '#') {
            body = trim(body.substr(1));
            marked = true;
        } else if (body.size() > 2 && upper(body[0]) == 'N' && upper(body[1]) == 'O' &&
                   (body[2] == '.' || body[2] == ' ')) {
            body = trim(body.substr(3));
            marked = true;
        }
        if (const auto number = readWhole(body)) {
            Size size;
            size.notation = Notation::Number;
            size.value = *number;
            return size;
        }
        if (marked)
            return std::nullopt;
    }
    // Millimetres: "M6", "M1.6", "6 mm", "6mm", "M6 mm".
    {
        std::string_view body = s;
        bool metric = dropSuffix(body, "mm");
        if (!body.empty() && upper(body.front()) == 'M') {
            body = trim(body.substr(1));
            metric = true;
        }
        if (metric) {
            std::optional<double> mm;
            if (const auto whole = readWhole(body))
                mm = double(*whole);
            else if (const auto decimal = readDecimal(body))
                mm = decimal->value;
            if (!mm || *mm <= 0)
                return std::nullopt;
            Size size;
            size.notation = Notation::Metric;
            size.value = *mm;
            return size;
        }
    }
    // Inches, with or without an inch mark.
    std::string_view body = s;
    const bool marked = dropSuffix(body, "\"") || dropSuffix(body, "inches") ||
                        dropSuffix(body, "inch") || dropSuffix(body, "in");
    if (const auto decimal = readDecimal(body)) {
        if (decimal->value <= 0)
            return std::nullopt;
        return inchSize(Notation::Decimal, decimal->value, tolerance(*decimal));
    }
    if (const auto fraction = readInchFraction(body)) {
        if (*fraction <= 0)
            return std::nullopt;
        return inchSize(Notation::Fraction, *fraction);
    }
    // A whole number is a number size unless an inch mark says inches.
    if (const auto whole = readWhole(body); whole && marked && *whole > 0)
        return inchSize(Notation::Fraction, *whole);
    return std::nullopt;
}

int findInList(const Size& wanted, const std::vector<std::string>& items) {
    int best = -1;
    double bestApart = 0;
    for (std::size_t i = 0; i < items.size(); ++i) {
        const auto item = readSize(items[i]);
        if (!item)
            continue;
        const auto apart = distance(wanted, *item);
        if (apart && (best < 0 || *apart < bestApart - kSlack)) {
            best = int(i);
            bestApart = *apart;
        }
    }
    return best;
}

DrillMatch findDrill(const Size& wanted, const DrillTable& table) {
    DrillMatch match;
    const int rows = int(std::min(table.sizes.size(), table.decimals.size()));
    std::vector<std::optional<Size>> sizes(std::size_t(rows > 0 ? rows : 0));
    std::vector<std::optional<Size>> decimals(sizes.size());
    for (int r = 0; r < rows; ++r) {
        sizes[std::size_t(r)] = readSize(table.sizes[std::size_t(r)]);
        const auto decimal = readSize(table.decimals[std::size_t(r)]);
        if (decimal && isInch(*decimal))
            decimals[std::size_t(r)] = decimal;
    }
    // By drill size: the same number, letter or fraction.
    for (int r = 0; r < rows; ++r) {
        const auto& size = sizes[std::size_t(r)];
        if (!size)
            continue;
        const bool same =
            (size->notation == wanted.notation &&
             (wanted.notation == Notation::Number || wanted.notation == Notation::Letter) &&
             size->value == wanted.value && size->letter == wanted.letter) ||
            (isInch(wanted) && isInch(*size) && std::abs(size->value - wanted.value) <= kSlack);
        if (same) {
            match.kind = DrillMatch::Kind::Exact;
            match.row = r;
            return match;
        }
    }
    const auto want = inches(wanted);
    if (!want)
        return match;
    match.wanted = *want;
    // By decimal equivalent, at the table's own places: the nearest of those within half a
    // unit of the last place.
    double bestApart = 0;
    for (int r = 0; r < rows; ++r) {
        const auto& decimal = decimals[std::size_t(r)];
        if (!decimal)
            continue;
        const double apart = std::abs(decimal->value - *want);
        if (apart <= decimal->tolerance + kSlack && (match.row < 0 || apart < bestApart - kSlack)) {
            match.kind = DrillMatch::Kind::Exact;
            match.row = r;
            bestApart = apart;
        }
    }
    if (match.kind == DrillMatch::Kind::Exact)
        return match;
    // The nearest smaller and larger decimals, with every drill that shares each.
    std::optional<double> below;
    std::optional<double> above;
    for (int r = 0; r < rows; ++r) {
        const auto& decimal = decimals[std::size_t(r)];
        if (!decimal)
            continue;
        const double d = decimal->value;
        if (d < *want && (!below || d > *below))
            below = d;
        if (d > *want && (!above || d < *above))
            above = d;
    }
    for (int r = 0; r < rows; ++r) {
        const auto& decimal = decimals[std::size_t(r)];
        if (!decimal)
            continue;
        if (below && decimal->value == *below)
            match.smaller.push_back(r);
        if (above && decimal->value == *above)
            match.larger.push_back(r);
    }
    if (!below && !above)
        return match;
    match.kind = DrillMatch::Kind::Nearest;
    const bool larger = !below || (above && *above - *want <= *want - *below + kSlack);
    match.row = larger ? match.larger.front() : match.smaller.front();
    return match;
}

FindResult findSize(std::string_view text, const std::vector<SizeList>& lists,
                    const DrillTable& drills) {
    FindResult result;
    result.listIndex.assign(lists.size(), -1);
    const std::string typed(trim(text));
    ThreadAnswer thread = findThread(text);
    result.thread = static_cast<ThreadWords&&>(thread);
    auto wanted = readSize(text);
    if (!wanted)
        wanted = thread.size;
    if (!wanted) {
        result.message =
            (typed.empty() ? std::string("Type a size") : "\"" + typed + "\" is not a size") +
            ", written as #10, 10, 1/4, 1-1/4, .250, F, #29, M6 or 6 mm.";
        return result;
    }
    result.understood = true;
    std::vector<std::pair<int, std::string>> pages;
    for (std::size_t l = 0; l < lists.size(); ++l) {
        result.listIndex[l] = findInList(*wanted, lists[l].items);
        if (result.listIndex[l] >= 0)
            pages.emplace_back(lists[l].pageOrder, lists[l].page);
    }
    result.drill = findDrill(*wanted, drills);
    if (result.drill.kind == DrillMatch::Kind::Exact)
        pages.emplace_back(drills.pageOrder, drills.page);
    std::stable_sort(pages.begin(), pages.end(),
                     [](const auto& a, const auto& b) { return a.first < b.first; });
    for (const auto& [order, page] : pages) {
        if (std::find(result.pages.begin(), result.pages.end(), page) == result.pages.end())
            result.pages.push_back(page);
    }
    if (result.found()) {
        result.message = "Found " + typed + " on " + joined(result.pages, ", ") + ".";
    } else {
        // Nothing moves, the drill table included; the nearest drills are still named.
        result.message = "No list holds " + typed + "; nothing was changed.";
    }
    result.message.append(1, '\n').append(drillWords(
        result.drill, drills, typed, wanted->notation == Notation::Metric, result.found()));
    if (!result.thread.message.empty())
        result.message.append(1, '\n').append(result.thread.message);
    return result;
}

std::vector<CopyRow> sizeRows(const std::vector<ShownSize>& sizes) {
    using Kind = CopyCell::Kind;
    std::vector<CopyRow> rows;
    for (const ShownSize& shown : sizes) {
        rows.push_back({{shown.heading, Kind::Text}, {shown.size, Kind::Text}});
        for (const ShownValue& v : shown.values) {
            // The provenance line ends in its unit.
            const auto [source, unit] = splitProvenance(v.provenance);
            const bool blank = v.value.empty();
            rows.push_back({{v.name, Kind::Text},
                            {v.value, Kind::Value},
                            {unit, Kind::Text},
                            {blank ? v.blankReason : source, Kind::Text}});
        }
    }
    return rows;
}

std::string sizeTable(const std::vector<ShownSize>& sizes) {
    return copyText(sizeRows(sizes));
}

} // namespace tk::refdata
