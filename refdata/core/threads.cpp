#include "refdata/core/threads.h"

#include "number/number.h"
#include "refdata/core/blank.h"
#include "refdata/core/threadtables.h"

#include <cmath>
#include <numbers>

// Nothing here throws but a failed allocation, which ends the program anyway; the functions say
// noexcept, which spares the WebAssembly module their unwinding code.

namespace tk::refdata {

namespace {

constexpr double kMmPerInch = 25.4;
constexpr double kSlack = 1e-9;
// Basic profile (ASME B1.1, ISO 68-1): pitch diameter D - 3/8 H x 2 and minor diameter of the
// internal thread D - 5/8 H x 2, with H = sqrt(3)/2 P.
constexpr double kPitchDepth = 0.649519;
constexpr double kMinorDepth = 1.082532;
// The tap charts' full thread: 100 % is D - 1.299038 P (3/4 H on each side).
constexpr double kFullThread = 1.299038;
constexpr double kTapPercent = 0.75;

char upper(char c) noexcept {
    return c >= 'a' && c <= 'z' ? char(c - 'a' + 'A') : c;
}

bool isDigit(char c) noexcept {
    return c >= '0' && c <= '9';
}

std::string_view trim(std::string_view s) noexcept {
    while (!s.empty() && (s.front() == ' ' || s.front() == '\t'))
        s.remove_prefix(1);
    while (!s.empty() && (s.back() == ' ' || s.back() == '\t'))
        s.remove_suffix(1);
    return s;
}

// Upper case, the multiplication sign as X.
std::string normalized(std::string_view text) noexcept {
    std::string out;
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (text.substr(i, 2) == "\xC3\x97") { // U+00D7
            out.push_back('X');
            ++i;
            continue;
        }
        out.push_back(upper(text[i]));
    }
    return std::string(trim(out));
}

// x rounded to `places` (ties to even) and written with exactly that many.
std::string fixed(double x, int places) noexcept {
    std::string text = number::numberToText(number::roundDecimal(x, places));
    if (places == 0)
        return text;
    std::size_t point = text.find('.');
    if (point == std::string::npos) {
        text += '.';
        point = text.size() - 1;
    }
    text.append(std::size_t(places) - (text.size() - point - 1), '0');
    return text;
}

// Inches as the program writes them: no leading zero below one (".2500").
std::string inchText(double inches, int places = 4) noexcept {
    std::string text = fixed(inches, places);
    if (text.rfind("0.", 0) == 0)
        text.erase(0, 1);
    return text;
}

std::string mmText(double mm, int places = 3) noexcept {
    return fixed(mm, places);
}

// "ASME ... threads per inch; nominal; no unit" without its unit, as the page copy shows it.
std::string sourceText(std::string_view provenance) noexcept {
    for (const std::string_view tail : {"; no unit", "; inch", "; mm"}) {
        if (provenance.size() >= tail.size() &&
            provenance.substr(provenance.size() - tail.size()) == tail) {
            provenance.remove_suffix(tail.size());
            break;
        }
    }
    return std::string(provenance);
}

std::string blankText(std::string_view reason) noexcept {
    BlankCell cell;
    cell.row = 1;
    cell.reason = reason;
    std::string note = blankNote(cell);
    for (char& c : note) {
        if (c == '\n')
            c = ' ';
    }
    return note;
}

double numberIn(std::string_view text) noexcept {
    return number::textToNumber(text);
}

// The parts one after the other: one routine for every sentence and value the card builds, so
// the WebAssembly module carries the joining once.
std::string cat(std::initializer_list<std::string_view> parts) noexcept {
    std::string out;
    for (const std::string_view part : parts)
        out.append(part);
    return out;
}

// --- sizes of the tables ---------------------------------------------------------------

// A row's size: "#10" a number size, "1-1/8" or "1" inches, "M8" millimetres.
std::optional<Size> rowSize(std::string_view cell) noexcept {
    if (!cell.empty() && cell.front() == '#')
        return readSize(cell);
    if (!cell.empty() && cell.front() == 'M')
        return readSize(cell);
    return readSize(cat({cell, " in"}));
}

bool sameSize(const Size& a, const Size& b) noexcept {
    const bool numberA = a.notation == Notation::Number;
    const bool numberB = b.notation == Notation::Number;
    const bool metricA = a.notation == Notation::Metric;
    const bool metricB = b.notation == Notation::Metric;
    if (numberA != numberB || metricA != metricB || a.notation == Notation::Letter ||
        b.notation == Notation::Letter)
        return false;
    return std::abs(a.value - b.value) <= a.tolerance + b.tolerance + kSlack;
}

std::optional<std::size_t> rowOf(const CompiledTable& table, const Size& size) noexcept {
    for (std::size_t r = 0; r < table.rowCount(); ++r) {
        const auto at = rowSize(table.cell(r, "Size"));
        if (at && sameSize(*at, size))
            return r;
    }
    return std::nullopt;
}

// "1-1/2" as designations write it: "1 1/2"; "#10" as "10".
std::string designationSize(std::string_view cell) noexcept {
    std::string text(cell);
    if (!text.empty() && text.front() == '#')
        return text.substr(1);
    const std::size_t dash = text.find('-');
    if (dash != std::string::npos)
        text[dash] = ' ';
    return text;
}

// --- drills ------------------------------------------------------------------------------

struct Drill {
    std::string name;
    std::string decimal;
    double inches = 0;
};

// "1-1/32" for 66/64; "1" for 64/64.
std::string fractionName(int sixtyFourths) noexcept {
    const int whole = sixtyFourths / 64;
    int top = sixtyFourths % 64;
    int bottom = 64;
    while (top != 0 && top % 2 == 0) {
        top /= 2;
        bottom /= 2;
    }
    const std::string part =
        top == 0 ? "" : cat({number::numberToText(top), "/", number::numberToText(bottom)});
    if (whole == 0)
        return part;
    const std::string wholeText = number::numberToText(whole);
    return part.empty() ? wholeText : cat({wholeText, "-", part});
}

// A drill by name: from the drill table, else a fraction's own decimal.
std::optional<Drill> drillNamed(std::string_view name) noexcept {
    const CompiledTable& drills = tables::drills();
    for (std::size_t r = 0; r < drills.rowCount(); ++r) {
        if (drills.cell(r, "DrillSize") == name) {
            const std::string_view decimal = drills.cell(r, "DecimalEquiv");
            return Drill{std::string(name), std::string(decimal), numberIn(decimal)};
        }
    }
    const auto size = readSize(cat({name, " in"}));
    if (!size || size->notation != Notation::Fraction)
        return std::nullopt;
    return Drill{std::string(name), inchText(size->value), size->value};
}

double percentOfThread(double major, double tpi, double drill) noexcept {
    return 100.0 * (major - drill) * tpi / kFullThread;
}

// --- reading a designation -----------------------------------------------------------------

enum class Series { Unc, Unf, Unef, Un8 };
constexpr const char* kSeriesColumn[] = {"UNC", "UNF", "UNEF", "UN8"};
constexpr const char* kSeriesName[] = {"UNC", "UNF", "UNEF", "UN"};
constexpr const char* kSeriesWords[] = {"coarse", "fine", "extra-fine", "8-thread"};

struct Designation {
    bool metric = false;
    std::string sizeText;     // as typed, upper case
    std::optional<Size> size; // the size part
    bool bareNumber = false;  // "10-32": a number size or whole inches
    double pitch = 0;         // threads per inch, or millimetres
    std::string series;       // as typed: "UNC", "UNRF", "UN", "8UN"; empty: none
    std::string threadClass;  // "2B", "6H"; empty: none
};

// A whole number, a decimal, or "4 1/2": threads per inch.
std::optional<double> readCount(std::string_view s) noexcept {
    s = trim(s);
    if (s.empty())
        return std::nullopt;
    if (const auto size = readSize(cat({s, " in"}));
        size && (size->notation == Notation::Fraction || size->notation == Notation::Decimal))
        return size->value;
    return std::nullopt;
}

bool isClass(std::string_view s, bool metric) noexcept {
    if (metric) // "6H", "6G", "6g", "4H5H"
        return s.size() >= 2 && isDigit(s[0]) && (s[1] == 'H' || s[1] == 'G');
    return s.size() == 2 && s[0] >= '1' && s[0] <= '3' && (s[1] == 'A' || s[1] == 'B');
}

// Drops a trailing class ("-2B", " 2B", "-6H") into `cls`.
void takeClass(std::string& s, std::string& cls, bool metric) noexcept {
    const std::size_t cut = s.find_last_of("- ");
    if (cut == std::string::npos)
        return;
    const std::string tail = s.substr(cut + 1);
    if (!isClass(tail, metric))
        return;
    // "1/4-20-2B" or "... UNC-2B" or "... UNC 2B": not the pitch itself.
    const std::string head(trim(std::string_view(s).substr(0, cut)));
    if (head.empty())
        return;
    cls = tail;
    s = head;
}

std::optional<Designation> readMetric(const std::string& s) noexcept {
    if (s.size() < 2 || s[0] != 'M' || !(isDigit(s[1]) || s[1] == '.' || s[1] == ' '))
        return std::nullopt;
    Designation d;
    d.metric = true;
    std::string body = s;
    takeClass(body, d.threadClass, true);
    const std::size_t x = body.find('X');
    const std::string sizePart(trim(std::string_view(body).substr(0, x)));
    d.sizeText = sizePart;
    d.size = readSize(sizePart);
    if (!d.size || d.size->notation != Notation::Metric)
        return std::nullopt;
    if (x == std::string::npos)
        return d.threadClass.empty() ? std::nullopt : std::optional<Designation>(d);
    const std::string_view pitch = trim(std::string_view(body).substr(x + 1));
    const auto value = readSize(cat({pitch, " in"})); // a plain decimal or whole number
    if (pitch.empty() || !value ||
        (value->notation != Notation::Decimal && value->notation != Notation::Fraction) ||
        pitch.find('/') != std::string_view::npos)
        return std::nullopt;
    d.pitch = value->value;
    return d;
}

std::optional<Designation> readInch(const std::string& s) noexcept {
    Designation d;
    std::string body = s;
    takeClass(body, d.threadClass, false);
    // The series, written with or without a blank or dash before it.
    for (const char* series : {"UNREF", "UNRC", "UNRF", "UNEF", "UNC", "UNF", "UNR", "UN"}) {
        const std::string tail = series;
        if (body.size() > tail.size() &&
            body.compare(body.size() - tail.size(), tail.size(), tail) == 0) {
            const std::string head = body.substr(0, body.size() - tail.size());
            d.series = tail;
            body = std::string(trim(head));
            while (!body.empty() && body.back() == '-')
                body = std::string(trim(std::string_view(body).substr(0, body.size() - 1)));
            break;
        }
    }
    // SIZE-TPI: the last dash whose right side is a count.
    for (std::size_t dash = body.rfind('-'); dash != std::string::npos && dash > 0;
         dash = body.rfind('-', dash - 1)) {
        const auto count = readCount(std::string_view(body).substr(dash + 1));
        const std::string sizePart(trim(std::string_view(body).substr(0, dash)));
        // Below one thread per inch it is the fraction of a size: "1-1/4" is 1 1/4 in.
        if (!count || *count < 1 || sizePart.empty())
            continue;
        const bool marked = sizePart.front() == '#' || sizePart.rfind("NO", 0) == 0;
        auto size = readSize(sizePart);
        if (!size)
            continue;
        if (size->notation == Notation::Metric || size->notation == Notation::Letter)
            return std::nullopt;
        d.sizeText = sizePart;
        d.size = size;
        d.bareNumber = size->notation == Notation::Number && !marked;
        d.pitch = *count;
        return d;
    }
    return std::nullopt;
}

// --- the card ------------------------------------------------------------------------------

void addLine(ThreadCard& card, std::string_view name, std::string value, std::string_view unit,
             std::string other, std::string_view source) noexcept {
    card.lines.push_back({std::string(name), std::move(value), std::string(unit), std::move(other),
                          std::string(source)});
}

void addBlank(ThreadCard& card, std::string_view name, std::string_view reason) noexcept {
    addLine(card, name, "", "", "", blankText(reason));
}

// A length in inches: ".2500 in", "6.350 mm" beside.
void addInches(ThreadCard& card, std::string_view name, double inches,
               std::string_view source) noexcept {
    addLine(card, name, inchText(inches), "in", cat({mmText(inches * kMmPerInch), " mm"}), source);
}

void addMm(ThreadCard& card, std::string_view name, double mm, std::string_view source) noexcept {
    addLine(card, name, mmText(mm), "mm", cat({inchText(mm / kMmPerInch), " in"}), source);
}

void clearanceLines(ThreadCard& card, const CompiledTable& table, const Size& size,
                    bool inch) noexcept {
    const auto row = rowOf(table, size);
    const char* names[] = {"Clearance hole, close", "Clearance hole, normal",
                           "Clearance hole, loose"};
    const char* columnsIn[] = {"Close", "Normal", "Loose"};
    const char* columnsMm[] = {"Fine", "Medium", "Coarse"};
    for (int i = 0; i < 3; ++i) {
        const char* column = inch ? columnsIn[i] : columnsMm[i];
        const std::string_view cell = row ? table.cell(*row, column) : std::string_view();
        const std::string source = sourceText(table.provenance(column));
        if (cell.empty()) {
            addBlank(card, names[i], table.blankReason(column, row));
            continue;
        }
        if (!inch) {
            addLine(card, names[i], std::string(cell), "mm",
                    cat({inchText(numberIn(cell) / kMmPerInch), " in"}), source);
            continue;
        }
        const auto drill = drillNamed(cell);
        if (!drill) {
            addBlank(card, names[i], "not defined: no drill of that name");
            continue;
        }
        addLine(card, names[i], cat({drill->name, " ", drill->decimal}), "in",
                cat({mmText(drill->inches * kMmPerInch), " mm"}), source);
    }
}

// Threads per inch as designations write them: "20", "4 1/2".
std::string tpiText(double tpi) noexcept {
    const double whole = std::floor(tpi);
    if (std::abs(tpi - whole - 0.5) < kSlack)
        return cat({number::numberToText(whole), " 1/2"});
    return number::numberToText(tpi);
}

std::string seriesDesignation(std::string_view sizeCell, double tpi, Series series) noexcept {
    return cat({designationSize(sizeCell), "-", tpiText(tpi), " ", kSeriesName[int(series)]});
}

ThreadCard inchCard(std::size_t row, Series series, const std::string& threadClass) noexcept {
    const CompiledTable& table = tables::unified();
    const std::string_view sizeCell = table.cell(row, "Size");
    const double major = numberIn(table.cell(row, "Major"));
    const double tpi = numberIn(table.cell(row, kSeriesColumn[int(series)]));
    const double pitch = 1.0 / tpi;
    ThreadCard card;
    card.thread = seriesDesignation(sizeCell, tpi, series);
    if (!threadClass.empty())
        card.thread = cat({card.thread, "-", threadClass});
    const std::string seriesSource = sourceText(table.provenance(kSeriesColumn[int(series)]));
    addLine(card, "Thread", card.thread, "", "", seriesSource);
    addLine(card, "Threads per inch", tpiText(tpi), "per inch",
            cat({mmText(pitch * kMmPerInch), " mm pitch"}), seriesSource);
    addInches(card, "Basic major diameter", major, sourceText(table.provenance("Major")));
    addInches(card, "Basic pitch diameter", major - kPitchDepth * pitch,
              "derived: E = D - 0.649519 P, P = 1/n (ASME B1.1 basic profile)");
    addInches(card, "Basic minor diameter (internal)", major - kMinorDepth * pitch,
              "derived: D1 = D - 1.082532 P (ASME B1.1 basic profile)");
    const double root = major - 0.9743 / tpi;
    const double area = 0.7854 * root * root;
    addLine(card, "Tensile stress area", inchText(area), "in²",
            cat({mmText(area * kMmPerInch * kMmPerInch, 1), " mm²"}),
            "derived: As = 0.7854 (D - 0.9743/n)² (ASME B1.1)");
    // The 75 % rule; for the taps the drill table names (#0 ... 1/2) it gives the same drills.
    const TapDrill drill = nearestTapDrill(major, tpi);
    addLine(card, "Tap drill", cat({drill.name, " ", drill.decimal}), "in",
            cat({mmText(drill.inches * kMmPerInch), " mm, ",
                 fixed(percentOfThread(major, tpi, drill.inches), 0), " % of thread"}),
            "derived: the drill nearest D - 0.75 x 1.299038 P (about 75 % of thread), from the "
            "drill table, 1/64 drills above 1/2; % thread = n (D - drill) / 0.01299");
    if (const auto size = rowSize(sizeCell))
        clearanceLines(card, tables::clearanceIn(), *size, true);
    return card;
}

ThreadCard metricCard(std::size_t row, const std::string& threadClass) noexcept {
    const CompiledTable& table = tables::metric();
    const std::string_view sizeCell = table.cell(row, "Size");
    const std::string_view pitchCell = table.cell(row, "Pitch");
    const std::string_view series = table.cell(row, "Series");
    const auto size = readSize(sizeCell);
    const double d = size ? size->value : 0;
    const double p = numberIn(pitchCell);
    ThreadCard card;
    card.thread = cat({sizeCell, " x ", pitchCell, threadClass.empty() ? "" : "-", threadClass,
                       " (", series, ")"});
    addLine(card, "Thread", card.thread, "", "", sourceText(table.provenance("Series")));
    addLine(card, "Pitch", std::string(pitchCell), "mm",
            cat({fixed(kMmPerInch / p, 2), " threads per inch"}),
            sourceText(table.provenance("Pitch")));
    addMm(card, "Basic major diameter", d, sourceText(table.provenance("Size")));
    addMm(card, "Basic pitch diameter", d - kPitchDepth * p,
          "derived: d2 = d - 0.649519 P (ISO 68-1 basic profile, ISO 724)");
    addMm(card, "Basic minor diameter (internal)", d - kMinorDepth * p,
          "derived: D1 = d - 1.082532 P (ISO 68-1 basic profile, ISO 724)");
    const double root = d - 0.938194 * p;
    const double area = std::numbers::pi / 4 * root * root;
    addLine(card, "Tensile stress area", mmText(area, 1), "mm²",
            cat({inchText(area / (kMmPerInch * kMmPerInch)), " in²"}),
            "derived: As = π/4 (d - 0.938194 P)² (ISO 898-1)");
    const std::string_view tap = table.cell(row, "TapDrill");
    addLine(card, "Tap drill", std::string(tap), "mm",
            cat({inchText(numberIn(tap) / kMmPerInch), " in"}),
            sourceText(table.provenance("TapDrill")));
    if (size)
        clearanceLines(card, tables::clearanceMm(), *size, false);
    return card;
}

// The threads of an inch row: series that give it a pitch, in table order.
std::vector<Series> seriesOf(std::size_t row) noexcept {
    std::vector<Series> out;
    for (int s = 0; s < 4; ++s) {
        if (!tables::unified().cell(row, kSeriesColumn[s]).empty())
            out.push_back(Series(s));
    }
    return out;
}

std::string inchThreads(std::size_t row, std::optional<Series> except) noexcept {
    std::string out;
    const std::string_view sizeCell = tables::unified().cell(row, "Size");
    for (const Series s : seriesOf(row)) {
        if (except && s == *except)
            continue;
        const double tpi = numberIn(tables::unified().cell(row, kSeriesColumn[int(s)]));
        out = cat({out, out.empty() ? "" : ", ", seriesDesignation(sizeCell, tpi, s)});
    }
    return out;
}

std::vector<std::size_t> metricRows(const Size& size) noexcept {
    std::vector<std::size_t> rows;
    const CompiledTable& table = tables::metric();
    for (std::size_t r = 0; r < table.rowCount(); ++r) {
        const auto at = readSize(table.cell(r, "Size"));
        if (at && sameSize(*at, size))
            rows.push_back(r);
    }
    return rows;
}

std::string metricName(std::size_t row) noexcept {
    const CompiledTable& table = tables::metric();
    return cat({table.cell(row, "Size"), " x ", table.cell(row, "Pitch")});
}

std::string metricThreads(const std::vector<std::size_t>& rows,
                          std::optional<std::size_t> except) noexcept {
    std::string coarse, fine;
    for (const std::size_t r : rows) {
        if (except && r == *except)
            continue;
        std::string& list = tables::metric().cell(r, "Series") == "coarse" ? coarse : fine;
        list = cat({list, list.empty() ? "" : ", ", metricName(r)});
    }
    std::string out;
    if (!coarse.empty())
        out = cat({coarse, " (coarse)"});
    if (!fine.empty())
        out = cat({out, out.empty() ? "" : "; ", fine, " (fine)"});
    return out;
}

// "1/4-20 UNC; also 1/4-28 UNF, 1/4-32 UNEF."
std::string sentence(std::string_view thread, std::string_view note,
                     std::string_view others) noexcept {
    return cat({thread, note, others.empty() ? "" : "; also ", others, "."});
}

std::string typedThread(const Designation& d) noexcept {
    if (d.metric)
        return cat({d.sizeText, " x ", number::numberToText(d.pitch)});
    return cat({d.sizeText, "-", tpiText(d.pitch)});
}

ThreadAnswer metricAnswer(const Designation& d) noexcept {
    ThreadAnswer answer;
    answer.designation = d.pitch > 0;
    answer.size = d.size;
    const auto rows = metricRows(*d.size);
    const std::string sizeName = cat({"M", number::numberToText(d.size->value)});
    if (rows.empty()) {
        answer.message = cat({"No thread series lists ", sizeName,
                              " (ISO metric first and second choice sizes M1 to M64)."});
        return answer;
    }
    std::optional<std::size_t> chosen;
    for (const std::size_t r : rows) {
        const double p = numberIn(tables::metric().cell(r, "Pitch"));
        if (d.pitch > 0 ? std::abs(p - d.pitch) < kSlack
                        : tables::metric().cell(r, "Series") == "coarse") {
            chosen = r;
            break;
        }
    }
    if (!chosen) {
        answer.message = cat({sizeName, " x ", number::numberToText(d.pitch),
                              " is no standard thread: ", sizeName, " is ",
                              metricThreads(rows, std::nullopt), "."});
        return answer;
    }
    answer.card = metricCard(*chosen, d.threadClass);
    answer.message = sentence(answer.card->thread, "", metricThreads(rows, chosen));
    return answer;
}

ThreadAnswer inchAnswer(const Designation& d) noexcept {
    ThreadAnswer answer;
    answer.designation = d.pitch > 0;
    const CompiledTable& table = tables::unified();
    // "10-32" is #10; "1-8" is one inch: whichever size the series give that pitch.
    auto rowWithPitch = [&](const Size& size) -> std::pair<std::optional<std::size_t>, bool> {
        const auto row = rowOf(table, size);
        if (!row)
            return {std::nullopt, false};
        for (const Series s : seriesOf(*row)) {
            if (std::abs(numberIn(table.cell(*row, kSeriesColumn[int(s)])) - d.pitch) < kSlack)
                return {row, true};
        }
        return {row, false};
    };
    Size size = *d.size;
    auto [row, standard] = rowWithPitch(size);
    if (d.bareNumber && d.pitch > 0) {
        Size inches;
        inches.notation = Notation::Fraction;
        inches.value = size.value;
        const auto [inchRow, inchStandard] = rowWithPitch(inches);
        if ((inchStandard && !standard) || (!row && inchRow)) {
            size = inches;
            row = inchRow;
            standard = inchStandard;
        }
    }
    answer.size = size;
    const bool screwSize = size.notation == Notation::Fraction ||
                           (size.notation == Notation::Number && size.value <= 12);
    if (!row) {
        if (answer.designation || screwSize)
            answer.message =
                cat({"No thread series lists ", d.sizeText, answer.designation ? " with " : "",
                     answer.designation ? number::numberToText(d.pitch) : "",
                     answer.designation ? " threads per inch" : "",
                     " (UNC, UNF, UNEF #0 to 4 in, 8-UN)."});
        return answer;
    }
    const std::string_view sizeCell = table.cell(*row, "Size");
    std::optional<Series> chosen;
    for (const Series s : seriesOf(*row)) {
        const double tpi = numberIn(table.cell(*row, kSeriesColumn[int(s)]));
        if (d.pitch > 0 ? std::abs(tpi - d.pitch) < kSlack : true) {
            chosen = s;
            break;
        }
    }
    if (!chosen) {
        const std::string sizeName = designationSize(sizeCell);
        answer.message = cat({sizeName, "-", tpiText(d.pitch), " is no standard thread: ", sizeName,
                              " is ", inchThreads(*row, std::nullopt), "."});
        return answer;
    }
    answer.card = inchCard(*row, *chosen, d.threadClass);
    std::string note;
    if (!d.series.empty()) {
        const std::string typed = d.series;
        const bool generic = typed == "UN" || typed == "UNR";
        const std::string plain = typed == "UNRC"    ? "UNC"
                                  : typed == "UNRF"  ? "UNF"
                                  : typed == "UNREF" ? "UNEF"
                                                     : typed;
        if (!generic && plain != kSeriesColumn[int(*chosen)])
            note = cat(
                {" (", typedThread(d), " is ", kSeriesWords[int(*chosen)], ", not ", typed, ")"});
    }
    answer.message = sentence(answer.card->thread, note, inchThreads(*row, chosen));
    return answer;
}

} // namespace

TapDrill nearestTapDrill(double major, double tpi) noexcept {
    const double wanted = major - kTapPercent * kFullThread / tpi;
    TapDrill best;
    double bestApart = 0;
    auto consider = [&](std::string name, std::string decimal, double inches) {
        const double apart = std::abs(inches - wanted);
        if (best.name.empty() || apart < bestApart - kSlack) {
            best = {std::move(name), std::move(decimal), inches};
            bestApart = apart;
        }
    };
    const CompiledTable& drills = tables::drills();
    double largest = 0;
    for (std::size_t r = 0; r < drills.rowCount(); ++r) {
        const std::string_view decimal = drills.cell(r, "DecimalEquiv");
        const double inches = numberIn(decimal);
        largest = std::max(largest, inches);
        consider(std::string(drills.cell(r, "DrillSize")), std::string(decimal), inches);
    }
    for (int n = int(std::floor(largest * 64 + kSlack)) + 1; n <= 64 * 8; ++n) {
        const double inches = n / 64.0;
        if (inches > wanted + 1.0 / 64)
            break;
        consider(fractionName(n), inchText(inches), inches);
    }
    return best;
}

ThreadAnswer findThread(std::string_view text) noexcept {
    const std::string s = normalized(text);
    if (s.empty())
        return {};
    if (auto metric = readMetric(s))
        return metricAnswer(*metric);
    if (auto inch = readInch(s))
        return inchAnswer(*inch);
    // A bare size: its first thread.
    const auto size = readSize(text);
    if (!size || size->notation == Notation::Letter)
        return {};
    Designation d;
    d.size = size;
    d.sizeText = std::string(trim(text));
    if (size->notation == Notation::Metric)
        return metricAnswer(d);
    ThreadAnswer answer = inchAnswer(d);
    // A decimal names drills and openings as often as screws: no words when no thread has it.
    if (!answer.card && size->notation == Notation::Decimal)
        answer.message.clear();
    return answer;
}

std::string cardTable(const ThreadCard& card) noexcept {
    std::string out;
    auto flat = [](std::string text) {
        for (char& c : text) {
            if (c == '\t' || c == '\n' || c == '\r')
                c = ' ';
        }
        return text;
    };
    for (const CardLine& l : card.lines)
        out = cat({out, flat(l.name), "\t", flat(l.value), "\t", flat(l.unit), "\t", flat(l.source),
                   "\n"});
    return out;
}

std::string cardText(const ThreadCard& card) noexcept {
    std::string out;
    for (const CardLine& l : card.lines) {
        const bool blank = l.value.empty();
        out = cat({out, out.empty() ? "" : "\n", l.name, ": ", blank ? kBlankMark : l.value,
                   l.unit.empty() || blank ? "" : " ", blank ? "" : l.unit,
                   l.other.empty() ? "" : " (", l.other, l.other.empty() ? "" : ")", "\n    ",
                   l.source});
    }
    return out;
}

} // namespace tk::refdata
