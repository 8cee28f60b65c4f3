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
    return text.starts_with("0.") ? text.substr(1) : text;
}

std::string mmText(double mm, int places = 3) noexcept {
    return fixed(mm, places);
}

// "ASME ... threads per inch; nominal; no unit" without its unit, as the page copy shows it.
std::string_view sourceText(std::string_view provenance) noexcept {
    for (const std::string_view tail : {"; no unit", "; inch", "; mm"}) {
        if (provenance.ends_with(tail)) {
            provenance.remove_suffix(tail.size());
            break;
        }
    }
    return provenance;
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

// A drill by name into `drill`: from the drill table, else a fraction's own decimal; false
// when no drill has that name.
bool drillNamed(std::string_view name, TapDrill& drill) noexcept {
    const CompiledTable& drills = tables::drills();
    drill.name = name;
    for (std::size_t r = 0; r < drills.rowCount(); ++r) {
        if (drills.cell(r, "DrillSize") == name) {
            drill.decimal = drills.cell(r, "DecimalEquiv");
            drill.inches = numberIn(drill.decimal);
            return true;
        }
    }
    const auto size = readSize(cat({name, " in"}));
    if (!size || size->notation != Notation::Fraction)
        return false;
    drill.decimal = inchText(size->value);
    drill.inches = size->value;
    return true;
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
    const std::string_view tail = std::string_view(s).substr(cut + 1);
    if (!isClass(tail, metric))
        return;
    // "1/4-20-2B" or "... UNC-2B" or "... UNC 2B": not the pitch itself.
    const std::string_view head = trim(std::string_view(s).substr(0, cut));
    if (head.empty())
        return;
    cls = tail;
    s = std::string(head);
}

// A metric thread ("M8x1.25", "M8-6H") into `d`; false when `s` is none.
bool readMetric(const std::string& s, Designation& d) noexcept {
    if (s.size() < 2 || s[0] != 'M' || !(isDigit(s[1]) || s[1] == '.' || s[1] == ' '))
        return false;
    d.metric = true;
    std::string body = s;
    takeClass(body, d.threadClass, true);
    const std::size_t x = body.find('X');
    d.sizeText = trim(std::string_view(body).substr(0, x));
    d.size = readSize(d.sizeText);
    if (!d.size || d.size->notation != Notation::Metric)
        return false;
    if (x == std::string::npos)
        return !d.threadClass.empty();
    const std::string_view pitch = trim(std::string_view(body).substr(x + 1));
    const auto value = readSize(cat({pitch, " in"})); // a plain decimal or whole number
    if (pitch.empty() || !value ||
        (value->notation != Notation::Decimal && value->notation != Notation::Fraction) ||
        pitch.find('/') != std::string_view::npos)
        return false;
    d.pitch = value->value;
    return true;
}

// An inch thread ("1/4-20", "#10-32 UNF-2B") into `d`; false when `s` is none.
bool readInch(const std::string& s, Designation& d) noexcept {
    std::string body = s;
    takeClass(body, d.threadClass, false);
    // The series, written with or without a blank or dash before it.
    for (const std::string_view series :
         {"UNREF", "UNRC", "UNRF", "UNEF", "UNC", "UNF", "UNR", "UN"}) {
        if (body.size() > series.size() && body.ends_with(series)) {
            d.series = series;
            std::string_view head =
                trim(std::string_view(body).substr(0, body.size() - series.size()));
            while (!head.empty() && head.back() == '-')
                head = trim(head.substr(0, head.size() - 1));
            body = std::string(head);
            break;
        }
    }
    // SIZE-TPI: the last dash whose right side is a count.
    for (std::size_t dash = body.rfind('-'); dash != std::string::npos && dash > 0;
         dash = body.rfind('-', dash - 1)) {
        const auto count = readCount(std::string_view(body).substr(dash + 1));
        const std::string_view sizePart = trim(std::string_view(body).substr(0, dash));
        // Below one thread per inch it is the fraction of a size: "1-1/4" is 1 1/4 in.
        if (!count || *count < 1 || sizePart.empty())
            continue;
        const bool marked = sizePart.front() == '#' || sizePart.starts_with("NO");
        auto size = readSize(sizePart);
        if (!size)
            continue;
        if (size->notation == Notation::Metric || size->notation == Notation::Letter)
            return false;
        d.sizeText = sizePart;
        d.size = size;
        d.bareNumber = size->notation == Notation::Number && !marked;
        d.pitch = *count;
        return true;
    }
    return false;
}

// --- the card ------------------------------------------------------------------------------

// A card of its ten lines, to be written one after the other by addLine: made at its full
// length, the list of lines needs no code to grow.
ThreadCard newCard() noexcept {
    ThreadCard card;
    card.lines = std::vector<CardLine>(std::size(kCardLinesInch));
    return card;
}

// The card's next line (the first without a name), named by its place in kCardLinesInch or
// kCardLinesMetric.
void addLine(ThreadCard& card, bool metric, std::string value, std::string_view unit,
             std::string other, std::string_view source) noexcept {
    std::size_t at = 0;
    while (!card.lines[at].name.empty())
        ++at;
    CardLine& line = card.lines[at];
    line.name = (metric ? kCardLinesMetric : kCardLinesInch)[at];
    line.value = std::move(value);
    line.unit = unit;
    line.other = std::move(other);
    line.source = source;
}

// A length (power 1) or an area (power 2) in the thread's own unit, the other unit beside it:
// ".2500 in" with "6.350 mm", "0.5 mm²" with ".0008 in²". `shown` replaces the value as the
// tables write it ("6.8", "#7 .2010"); `tail` follows the other unit.
void addMeasure(ThreadCard& card, bool metric, double value, int power, std::string_view source,
                std::string shown = {}, std::string_view tail = {}) noexcept {
    const bool area = power == 2;
    double mm = value;
    double inches = value;
    if (metric) {
        inches = area ? value / (kMmPerInch * kMmPerInch) : value / kMmPerInch;
    } else {
        mm = value * kMmPerInch;
        if (area)
            mm *= kMmPerInch;
    }
    const std::string mmShown = mmText(mm, area ? 1 : 3);
    const std::string inShown = inchText(inches);
    const std::string_view mmUnit = area ? "mm²" : "mm";
    const std::string_view inUnit = area ? "in²" : "in";
    if (shown.empty())
        shown = metric ? mmShown : inShown;
    addLine(card, metric, std::move(shown), metric ? mmUnit : inUnit,
            cat({metric ? inShown : mmShown, " ", metric ? inUnit : mmUnit, tail}), source);
}

// The basic profile's sources, pitch then minor diameter, then the tensile stress area.
constexpr const char* kDerivedInch[] = {
    "derived: E = D - 0.649519 P, P = 1/n (ASME B1.1 basic profile)",
    "derived: D1 = D - 1.082532 P (ASME B1.1 basic profile)",
    "derived: As = 0.7854 (D - 0.9743/n)² (ASME B1.1)"};
constexpr const char* kDerivedMetric[] = {
    "derived: d2 = d - 0.649519 P (ISO 68-1 basic profile, ISO 724)",
    "derived: D1 = d - 1.082532 P (ISO 68-1 basic profile, ISO 724)",
    "derived: As = π/4 (d - 0.938194 P)² (ISO 898-1)"};

// The lines both cards share, from the basic major diameter on: the diameters of the basic
// profile, the stress area, the tap drill (its value as shown, in the thread's unit) and the
// clearance holes. `d` and `p` in the thread's unit; `n` threads per inch (inch threads).
void profileLines(ThreadCard& card, bool metric, double d, double p, double n,
                  std::string_view majorSource, std::string tapShown, double tap,
                  std::string_view tapTail, std::string_view tapSource,
                  const std::optional<Size>& size) noexcept {
    const auto& derived = metric ? kDerivedMetric : kDerivedInch;
    const double depth[] = {0, kPitchDepth, kMinorDepth};
    for (int i = 0; i < 3; ++i)
        addMeasure(card, metric, d - depth[i] * p, 1, i == 0 ? majorSource : derived[i - 1]);
    const double root = metric ? d - 0.938194 * p : d - 0.9743 / n;
    addMeasure(card, metric, (metric ? std::numbers::pi / 4 : 0.7854) * root * root, 2, derived[2]);
    addMeasure(card, metric, tap, 1, tapSource, std::move(tapShown), tapTail);
    if (!size) { // no clearance holes
        card.lines.pop_back();
        card.lines.pop_back();
        card.lines.pop_back();
        return;
    }
    const CompiledTable& table = metric ? tables::clearanceMm() : tables::clearanceIn();
    const auto row = rowOf(table, *size);
    constexpr const char* columns[2][3] = {{"Close", "Normal", "Loose"},
                                           {"Fine", "Medium", "Coarse"}};
    for (const char* column : columns[metric]) {
        const std::string_view cell = row ? table.cell(*row, column) : std::string_view();
        const std::string_view source = table.provenance(column);
        TapDrill drill;
        if (cell.empty() || (!metric && !drillNamed(cell, drill))) {
            addLine(card, metric, "", "", "",
                    blankText(cell.empty() ? table.blankReason(column, row)
                                           : "not defined: no drill of that name"));
        } else if (metric) {
            addMeasure(card, metric, numberIn(cell), 1, sourceText(source), std::string(cell));
        } else {
            addMeasure(card, metric, drill.inches, 1, sourceText(source),
                       cat({drill.name, " ", drill.decimal}));
        }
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

// " 1/4-20 UNC" with its class: "-2B".
std::string withClass(std::string thread, const std::string& threadClass) noexcept {
    return threadClass.empty() ? thread : cat({thread, "-", threadClass});
}

ThreadCard inchCard(std::size_t row, Series series, const std::string& threadClass) noexcept {
    const CompiledTable& table = tables::unified();
    const std::string_view sizeCell = table.cell(row, "Size");
    const double major = numberIn(table.cell(row, "Major"));
    const double tpi = numberIn(table.cell(row, kSeriesColumn[int(series)]));
    const double pitch = 1.0 / tpi;
    ThreadCard card = newCard();
    card.thread = withClass(seriesDesignation(sizeCell, tpi, series), threadClass);
    const std::string_view seriesSource = sourceText(table.provenance(kSeriesColumn[int(series)]));
    addLine(card, false, card.thread, "", "", seriesSource);
    addMeasure(card, false, pitch, 1, seriesSource, tpiText(tpi), " pitch");
    card.lines[1].unit = "per inch";
    // The 75 % rule; for the taps the drill table names (#0 ... 1/2) it gives the same drills.
    const TapDrill drill = nearestTapDrill(major, tpi);
    profileLines(card, false, major, pitch, tpi, sourceText(table.provenance("Major")),
                 cat({drill.name, " ", drill.decimal}), drill.inches,
                 cat({", ", fixed(percentOfThread(major, tpi, drill.inches), 0), " % of thread"}),
                 "derived: the drill nearest D - 0.75 x 1.299038 P (about 75 % of thread), from "
                 "the drill table, 1/64 drills above 1/2; % thread = n (D - drill) / 0.01299",
                 rowSize(sizeCell));
    return card;
}

ThreadCard metricCard(std::size_t row, const std::string& threadClass) noexcept {
    const CompiledTable& table = tables::metric();
    const std::string_view sizeCell = table.cell(row, "Size");
    const std::string_view pitchCell = table.cell(row, "Pitch");
    const auto size = readSize(sizeCell);
    const double p = numberIn(pitchCell);
    ThreadCard card = newCard();
    card.thread = cat({withClass(cat({sizeCell, " x ", pitchCell}), threadClass), " (",
                       table.cell(row, "Series"), ")"});
    addLine(card, true, card.thread, "", "", sourceText(table.provenance("Series")));
    addLine(card, true, std::string(pitchCell), "mm",
            cat({fixed(kMmPerInch / p, 2), " threads per inch"}),
            sourceText(table.provenance("Pitch")));
    const std::string_view tap = table.cell(row, "TapDrill");
    profileLines(card, true, size ? size->value : 0, p, 0, sourceText(table.provenance("Size")),
                 std::string(tap), numberIn(tap), "", sourceText(table.provenance("TapDrill")),
                 size);
    return card;
}

// Whether the inch row has a thread of `series`.
bool hasSeries(std::size_t row, int series) noexcept {
    return !tables::unified().cell(row, kSeriesColumn[series]).empty();
}

std::string inchThreads(std::size_t row, std::optional<Series> except) noexcept {
    std::string out;
    const std::string_view sizeCell = tables::unified().cell(row, "Size");
    for (int s = 0; s < 4; ++s) {
        if (!hasSeries(row, s) || (except && Series(s) == *except))
            continue;
        const double tpi = numberIn(tables::unified().cell(row, kSeriesColumn[s]));
        out = cat({out, out.empty() ? "" : ", ", seriesDesignation(sizeCell, tpi, Series(s))});
    }
    return out;
}

// The metric rows of a size: the table lists a size's pitches one after the other.
struct Rows {
    std::size_t first = 0;
    std::size_t end = 0;
};

Rows metricRows(const Size& size) noexcept {
    Rows rows;
    const CompiledTable& table = tables::metric();
    for (std::size_t r = 0; r < table.rowCount(); ++r) {
        const auto at = readSize(table.cell(r, "Size"));
        const bool same = at && sameSize(*at, size);
        if (same && rows.end == rows.first)
            rows.first = r;
        if (same)
            rows.end = r + 1;
        else if (rows.end != rows.first)
            break;
    }
    return rows;
}

std::string metricThreads(Rows rows, std::optional<std::size_t> except) noexcept {
    const CompiledTable& table = tables::metric();
    std::string coarse, fine;
    for (std::size_t r = rows.first; r < rows.end; ++r) {
        if (except && r == *except)
            continue;
        std::string& list = table.cell(r, "Series") == "coarse" ? coarse : fine;
        list = cat(
            {list, list.empty() ? "" : ", ", table.cell(r, "Size"), " x ", table.cell(r, "Pitch")});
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
    const Rows rows = metricRows(*d.size);
    const std::string sizeName = cat({"M", number::numberToText(d.size->value)});
    if (rows.first == rows.end) {
        answer.message = cat({"No thread series lists ", sizeName,
                              " (ISO metric first and second choice sizes M1 to M64)."});
        return answer;
    }
    std::optional<std::size_t> chosen;
    for (std::size_t r = rows.first; r < rows.end && !chosen; ++r) {
        const double p = numberIn(tables::metric().cell(r, "Pitch"));
        if (d.pitch > 0 ? std::abs(p - d.pitch) < kSlack
                        : tables::metric().cell(r, "Series") == "coarse")
            chosen = r;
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

// The first series of the inch row with `tpi` threads per inch (0: its first series), or -1.
int seriesWith(std::size_t row, double tpi) noexcept {
    for (int s = 0; s < 4; ++s) {
        if (hasSeries(row, s) &&
            (tpi <= 0 ||
             std::abs(numberIn(tables::unified().cell(row, kSeriesColumn[s])) - tpi) < kSlack))
            return s;
    }
    return -1;
}

ThreadAnswer inchAnswer(const Designation& d) noexcept {
    ThreadAnswer answer;
    answer.designation = d.pitch > 0;
    const CompiledTable& table = tables::unified();
    Size size = *d.size;
    auto row = rowOf(table, size);
    // "10-32" is #10; "1-8" is one inch: whichever size the series give that pitch.
    if (d.bareNumber && d.pitch > 0) {
        Size inches;
        inches.notation = Notation::Fraction;
        inches.value = size.value;
        const auto inchRow = rowOf(table, inches);
        const bool standard = row && seriesWith(*row, d.pitch) >= 0;
        if ((inchRow && seriesWith(*inchRow, d.pitch) >= 0 && !standard) || (!row && inchRow)) {
            size = inches;
            row = inchRow;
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
    const int chosen = seriesWith(*row, d.pitch);
    if (chosen < 0) {
        const std::string sizeName = designationSize(table.cell(*row, "Size"));
        answer.message = cat({sizeName, "-", tpiText(d.pitch), " is no standard thread: ", sizeName,
                              " is ", inchThreads(*row, std::nullopt), "."});
        return answer;
    }
    answer.card = inchCard(*row, Series(chosen), d.threadClass);
    std::string note;
    if (!d.series.empty()) {
        const std::string_view typed = d.series;
        const bool generic = typed == "UN" || typed == "UNR";
        const std::string_view plain = typed == "UNRC"    ? "UNC"
                                       : typed == "UNRF"  ? "UNF"
                                       : typed == "UNREF" ? "UNEF"
                                                          : typed;
        if (!generic && plain != kSeriesColumn[chosen])
            note = cat({" (", typedThread(d), " is ", kSeriesWords[chosen], ", not ", typed, ")"});
    }
    answer.message = sentence(answer.card->thread, note, inchThreads(*row, Series(chosen)));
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
    if (Designation metric; readMetric(s, metric))
        return metricAnswer(metric);
    if (Designation inch; readInch(s, inch))
        return inchAnswer(inch);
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
