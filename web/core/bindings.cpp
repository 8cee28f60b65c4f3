// The one file between the page script and the cores: the calculators and the look-up core.
// For a calculator the script sets the texts of the boxes, then asks for its writes; the answer
// is JSON: {"error": "..."} or
// {"writes": [{"control": NAME, "property": "text", "text": T} or
//             {"control": NAME, "property": "visible" | "enabled", "flag": B}, ...]}.
// The look-up core gives Form_Load's steps, the selection step, the drive switch's writes (in
// the same form), the blank fields' words, the size finder and a copied size's table. The script
// deals only in control names, properties and texts, so a change of a core's interface is taken up
// here alone.

#include "calc/core/angle.h"
#include "calc/core/converters.h"
#include "calc/core/triangle.h"
#include "calc/names/converternames.h"
#include "calc/names/trianglenames.h"
#include "calc/names/trignames.h"
#include "refdata/core/blank.h"
#include "refdata/core/problem.h"
#include "refdata/core/selection.h"
#include "refdata/core/sizefinder.h"
#include "refdata/core/socketdrives.h"
#include "refdata/core/startup.h"

#include <array>
#include <cstdio>
#include <map>
#include <string>
#include <string_view>
#include <vector>

#if defined(__EMSCRIPTEN__)
#include <emscripten/emscripten.h>
#define KX_EXPORT extern "C" EMSCRIPTEN_KEEPALIVE
#else
#define KX_EXPORT extern "C"
#endif

namespace {

using tk::calc::Outcome;
using tk::calc::Property;
using tk::calc::Write;

// The desktop pages' own tables from a calculator's fields to the controls that show them.
std::string_view nameOf(tk::calc::TriangleField f) {
    return tk::calc::kTriangleNames[static_cast<std::size_t>(f)];
}
std::string_view nameOf(tk::calc::AngleField f) {
    return tk::calc::kTrigNames[static_cast<std::size_t>(f)];
}
std::string_view nameOf(tk::calc::ConverterField f) {
    return tk::calc::kConverterNames[static_cast<std::size_t>(f)];
}

std::map<std::string, std::string, std::less<>>& boxes() {
    static std::map<std::string, std::string, std::less<>> texts;
    return texts;
}

std::string& answer() {
    static std::string text;
    return text;
}

void appendQuoted(std::string& out, std::string_view s) {
    out.push_back('"');
    for (const char ch : s) {
        const auto u = static_cast<unsigned char>(ch);
        if (ch == '"' || ch == '\\') {
            out.push_back('\\');
            out.push_back(ch);
        } else if (u < 0x20) {
            char escaped[8];
            std::snprintf(escaped, sizeof escaped, "\\u%04x", u);
            out.append(escaped);
        } else {
            out.push_back(ch);
        }
    }
    out.push_back('"');
}

const char* propertyName(Property p) {
    switch (p) {
    case Property::Text:
        return "text";
    case Property::Visible:
        return "visible";
    case Property::Enabled:
        return "enabled";
    }
    return "text";
}

template <typename Field> const char* writesJson(const std::vector<Write<Field>>& writes) {
    std::string& out = answer();
    out = "{\"writes\":[";
    for (std::size_t i = 0; i < writes.size(); ++i) {
        const Write<Field>& w = writes[i];
        out.append(i == 0 ? "{\"control\":" : ",{\"control\":");
        appendQuoted(out, nameOf(w.field));
        out.append(",\"property\":\"").append(propertyName(w.property)).append("\"");
        if (w.property == Property::Text) {
            out.append(",\"text\":");
            appendQuoted(out, w.text);
        } else {
            out.append(w.flag ? ",\"flag\":true" : ",\"flag\":false");
        }
        out.push_back('}');
    }
    out.append("]}");
    return out.c_str();
}

template <typename Field> const char* outcomeJson(const Outcome<Field>& outcome) {
    if (!outcome.ok()) {
        std::string& out = answer();
        out = "{\"error\":";
        appendQuoted(out, outcome.error);
        out.push_back('}');
        return out.c_str();
    }
    return writesJson(outcome.writes);
}

// The text of the box that shows field `f`, as the page script last set it.
template <typename Field> std::string readBox(Field f) {
    const auto it = boxes().find(nameOf(f));
    return it == boxes().end() ? std::string() : it->second;
}

// The mode a button of the pages' own tables stands for.
template <typename Enum, std::size_t N>
bool lookUp(const char* name, const std::array<std::string_view, N>& names, Enum& out) {
    const auto found = tk::calc::fieldOf<Enum>(names, name ? name : "");
    if (found)
        out = *found;
    return found.has_value();
}

const char* lookupWritesJson(const std::vector<tk::refdata::ControlWrite>& writes) {
    std::string& out = answer();
    out = "{\"writes\":[";
    for (std::size_t i = 0; i < writes.size(); ++i) {
        const auto& w = writes[i];
        out.append(i == 0 ? "{\"control\":" : ",{\"control\":");
        appendQuoted(out, w.control);
        if (w.property == tk::refdata::ControlWrite::Property::Text) {
            out.append(",\"property\":\"text\",\"text\":");
            appendQuoted(out, w.text);
        } else {
            out.append(",\"property\":\"visible\"");
            out.append(w.flag ? ",\"flag\":true" : ",\"flag\":false");
        }
        out.push_back('}');
    }
    out.append("]}");
    return out.c_str();
}

const char* unknown(const char* what) {
    std::string& out = answer();
    out = "{\"unknown\":";
    appendQuoted(out, what ? what : "");
    out.push_back('}');
    return out.c_str();
}

} // namespace

KX_EXPORT void kx_clear_boxes() {
    boxes().clear();
}

KX_EXPORT void kx_set_box(const char* control, const char* text) {
    boxes()[control] = text;
}

// The writes an option button's Click makes (and start-up repeats): the triangle's and the
// trigonometry page's option buttons, and the socket drives'.
KX_EXPORT const char* kx_option_writes(const char* option) {
    tk::calc::TriangleMode mode{};
    if (lookUp(option, tk::calc::kTriangleOptions, mode)) {
        return writesJson(tk::calc::knownQuantityWrites(mode));
    }
    tk::calc::Ratio ratio{};
    if (lookUp(option, tk::calc::kRatioOptions, ratio)) {
        return writesJson(tk::calc::ratioSelectionWrites(ratio));
    }
    if (const auto drive = tk::refdata::driveOfOption(option ? option : "")) {
        return lookupWritesJson(tk::refdata::driveSwitch(*drive));
    }
    return unknown(option);
}

// A Calculate button pressed with `option` the chosen option of its page ("" for a converter).
KX_EXPORT const char* kx_calculate(const char* button, const char* option) {
    const std::string_view pressed(button ? button : "");
    if (pressed == "CommandRightAng") {
        tk::calc::TriangleMode mode{};
        return lookUp(option, tk::calc::kTriangleOptions, mode)
                   ? outcomeJson(tk::calc::solveTriangle(mode, readBox<tk::calc::TriangleField>))
                   : unknown(option);
    }
    if (pressed == "CommandTriFun") {
        tk::calc::Ratio ratio{};
        return lookUp(option, tk::calc::kRatioOptions, ratio)
                   ? outcomeJson(tk::calc::angleFromSides(ratio, readBox<tk::calc::AngleField>))
                   : unknown(option);
    }
    tk::calc::Conversion conversion{};
    if (lookUp(button, tk::calc::kConverterButtons, conversion)) {
        return outcomeJson(tk::calc::convert(conversion, readBox<tk::calc::ConverterField>));
    }
    return unknown(button);
}

// ---------------------------------------------------------------------------------------------
// The size finder. The script hands in the size lists as the page shows them (items one a line)
// and the drill table, then a typed text; the answer is JSON:
// {"understood": B, "found": B, "lists": [index or -1, ...], "drill": {"kind": "none" | "exact"
//  | "nearest", "row": R, "smaller": [...], "larger": [...]}, "pages": [...], "message": T}.

namespace {

struct FinderInput {
    std::vector<tk::refdata::SizeList> lists;
    tk::refdata::DrillTable drills;
};

FinderInput& finderInput() {
    static FinderInput input;
    return input;
}

std::vector<std::string> lines(const char* text) {
    std::vector<std::string> out;
    std::string line;
    for (const char* c = text ? text : ""; *c != 0; ++c) {
        if (*c == '\n') {
            out.push_back(line);
            line.clear();
        } else {
            line.push_back(*c);
        }
    }
    if (!line.empty())
        out.push_back(line);
    return out;
}

void appendRows(std::string& out, const std::vector<int>& rows) {
    out.push_back('[');
    for (std::size_t i = 0; i < rows.size(); ++i)
        out.append(i == 0 ? "" : ",").append(std::to_string(rows[i]));
    out.push_back(']');
}

std::vector<tk::refdata::ShownSize>& shownSizes() {
    static std::vector<tk::refdata::ShownSize> sizes;
    return sizes;
}

} // namespace

KX_EXPORT void kx_finder_clear() {
    finderInput() = FinderInput{};
}

// A size list of the page `page` (the caption of its tab, at place `order`), its items one a line.
KX_EXPORT void kx_finder_add_list(const char* page, int order, const char* items) {
    finderInput().lists.push_back({page ? page : "", order, lines(items)});
}

KX_EXPORT void kx_finder_set_drills(const char* page, int order, const char* sizes,
                                    const char* decimals) {
    finderInput().drills = {page ? page : "", order, lines(sizes), lines(decimals)};
}

KX_EXPORT const char* kx_find_size(const char* text) {
    const FinderInput& input = finderInput();
    const tk::refdata::FindResult r =
        tk::refdata::findSize(text ? text : "", input.lists, input.drills);
    std::string& out = answer();
    out = r.understood ? "{\"understood\":true" : "{\"understood\":false";
    out.append(r.found() ? ",\"found\":true,\"lists\":" : ",\"found\":false,\"lists\":");
    appendRows(out, r.listIndex);
    using Kind = tk::refdata::DrillMatch::Kind;
    const char* kind = r.drill.kind == Kind::Exact     ? "exact"
                       : r.drill.kind == Kind::Nearest ? "nearest"
                                                       : "none";
    out.append(",\"drill\":{\"kind\":\"").append(kind).append("\",\"row\":");
    out.append(std::to_string(r.drill.row)).append(",\"smaller\":");
    appendRows(out, r.drill.smaller);
    out.append(",\"larger\":");
    appendRows(out, r.drill.larger);
    out.append("},\"pages\":[");
    for (std::size_t i = 0; i < r.pages.size(); ++i) {
        if (i > 0)
            out.push_back(',');
        appendQuoted(out, r.pages[i]);
    }
    out.append("],\"message\":");
    appendQuoted(out, r.message);
    out.push_back('}');
    return out.c_str();
}

// Form_Load's steps in order: [{"list": NAME, "index": I} or {"option": NAME}, ...].
KX_EXPORT const char* kx_start_steps() {
    std::string& out = answer();
    out = "[";
    for (const tk::refdata::StartStep& step : tk::refdata::startSteps()) {
        if (out.size() > 1)
            out.push_back(',');
        if (!step.list.empty()) {
            out.append("{\"list\":");
            appendQuoted(out, step.list);
            out.append(",\"index\":").append(std::to_string(step.index)).append("}");
        } else {
            out.append("{\"option\":");
            appendQuoted(out, step.option);
            out.push_back('}');
        }
    }
    out.push_back(']');
    return out.c_str();
}

// A size list's Click on the data source of `table`, standing on `currentRow` (1-based, 0: none)
// of its `rowCount` rows: {"row": N} with the row it stands on after, and "message" when the
// step is refused (an index with no 16-bit row number).
KX_EXPORT const char* kx_selection_step(const char* table, int listIndex, int currentRow,
                                        int rowCount) {
    using tk::refdata::ProblemKind;
    const tk::refdata::Move move =
        tk::refdata::selectionStep(listIndex, currentRow, rowCount, true);
    std::string& out = answer();
    out = "{\"row\":" + std::to_string(move.row);
    if (move.problem == ProblemKind::Overflow) {
        tk::refdata::Problem problem;
        problem.kind = ProblemKind::Overflow;
        problem.table = table ? table : "";
        problem.row = listIndex;
        out.append(",\"message\":");
        appendQuoted(out, tk::refdata::describe(problem));
    }
    out.push_back('}');
    return out.c_str();
}

// A size shown, for the copied table: a size line, then its values.
KX_EXPORT void kx_table_clear() {
    shownSizes().clear();
}

KX_EXPORT void kx_table_add_size(const char* heading, const char* size) {
    shownSizes().push_back({heading ? heading : "", size ? size : "", {}});
}

KX_EXPORT void kx_table_add_value(const char* name, const char* value, const char* provenance,
                                  const char* blankReason) {
    if (shownSizes().empty())
        return;
    shownSizes().back().values.push_back({name ? name : "", value ? value : "",
                                          provenance ? provenance : "",
                                          blankReason ? blankReason : ""});
}

KX_EXPORT const char* kx_size_table() {
    answer() = tk::refdata::sizeTable(shownSizes());
    return answer().c_str();
}

// The tooltip of a blank field of a table that was read: from the database's reason for the
// cell and its column's provenance, at `row` (1-based, 0: none).
KX_EXPORT const char* kx_blank_note(int row, const char* reason, const char* provenance) {
    tk::refdata::BlankCell cell;
    cell.row = row;
    cell.reason = reason ? reason : "";
    cell.provenance = provenance ? provenance : "";
    answer() = tk::refdata::blankNote(cell);
    return answer().c_str();
}

// The grey dash of a blank field.
KX_EXPORT const char* kx_blank_mark() {
    return tk::refdata::kBlankMark.data();
}
