// The one file between the page script and the cores. Each user action is one call into
// actions/ (an option chosen, a page's button, Form_Load, the size finder, a copy) and answers in
// one JSON form: {"error": "..."} or {"writes": [{"control": NAME, "property": "text", "text": T},
// {"control": NAME, "property": "visible" | "enabled", "flag": B},
// {"control": NAME, "property": "selection", "index": I}, ...]}; a copy with what goes on the
// clipboard (kx_copy). The look-up core adds the selection step, the blank fields' words and a
// copied size's table.
//
// What the script hands in is records, one a line, fields split by tabs, each field with "%",
// tab and line feed written as %25, %09, %0A. Every answer is a string the caller frees with
// kx_free; nothing is kept between calls.

#include "actions/actions.h"
#include "calc/names/printnames.h"
#include "number/numberspan.h"
#include "refdata/core/blank.h"
#include "refdata/core/copytable.h"
#include "refdata/core/printsheet.h"
#include "refdata/core/problem.h"
#include "refdata/core/sizefinder.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>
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

using Records = std::vector<std::vector<std::string>>;

int hexDigit(char c) {
    if (c >= '0' && c <= '9')
        return c - '0';
    if (c >= 'A' && c <= 'F')
        return c - 'A' + 10;
    if (c >= 'a' && c <= 'f')
        return c - 'a' + 10;
    return -1;
}

std::string decoded(std::string_view field) {
    std::string out;
    out.reserve(field.size());
    for (std::size_t i = 0; i < field.size(); ++i) {
        const int high = field[i] == '%' && i + 2 < field.size() ? hexDigit(field[i + 1]) : -1;
        const int low = high >= 0 ? hexDigit(field[i + 2]) : -1;
        if (low >= 0) {
            out.push_back(char(high * 16 + low));
            i += 2;
        } else {
            out.push_back(field[i]);
        }
    }
    return out;
}

Records records(const char* text) {
    Records out;
    const std::string_view all(text ? text : "");
    std::size_t start = 0;
    while (start < all.size()) {
        std::size_t end = all.find('\n', start);
        if (end == std::string_view::npos)
            end = all.size();
        std::vector<std::string> fields;
        const std::string_view line = all.substr(start, end - start);
        std::size_t from = 0;
        while (true) {
            const std::size_t tab = line.find('\t', from);
            fields.push_back(decoded(line.substr(
                from, tab == std::string_view::npos ? std::string_view::npos : tab - from)));
            if (tab == std::string_view::npos)
                break;
            from = tab + 1;
        }
        out.push_back(std::move(fields));
        start = end + 1;
    }
    return out;
}

int number(const std::string& text) {
    return std::atoi(text.c_str());
}

// The answer handed to the script, which frees it.
char* handOver(const std::string& text) {
    char* out = static_cast<char*>(std::malloc(text.size() + 1));
    if (out != nullptr)
        std::memcpy(out, text.c_str(), text.size() + 1);
    return out;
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

std::string json(const tk::Answer& answer) {
    std::string out;
    if (!answer.ok()) {
        out = "{\"error\":";
        appendQuoted(out, answer.message);
        out.push_back('}');
        return out;
    }
    using P = tk::ControlWrite::Property;
    out = "{\"writes\":[";
    for (std::size_t i = 0; i < answer.writes.size(); ++i) {
        const tk::ControlWrite& w = answer.writes[i];
        out.append(i == 0 ? "{\"control\":" : ",{\"control\":");
        appendQuoted(out, w.control);
        switch (w.property) {
        case P::Text:
            out.append(",\"property\":\"text\",\"text\":");
            appendQuoted(out, w.text);
            break;
        case P::Visible:
        case P::Enabled:
            out.append(w.property == P::Visible ? ",\"property\":\"visible\""
                                                : ",\"property\":\"enabled\"");
            out.append(w.flag ? ",\"flag\":true" : ",\"flag\":false");
            break;
        case P::Selection:
            out.append(",\"property\":\"selection\",\"index\":").append(std::to_string(w.index));
            break;
        }
        out.push_back('}');
    }
    out.append("]}");
    return out;
}

// Sizes from records: ("size", heading, size) then ("value", name, value, provenance, blank
// reason) for each of its values.
std::vector<tk::refdata::ShownSize> shownSizes(const char* sizes) {
    std::vector<tk::refdata::ShownSize> shown;
    for (auto& r : records(sizes)) {
        if (r.size() >= 3 && r[0] == "size")
            shown.push_back({r[1], r[2], {}});
        else if (r.size() >= 5 && r[0] == "value" && !shown.empty())
            shown.back().values.push_back({r[1], r[2], r[3], r[4]});
    }
    return shown;
}

// UTF-8 as the browser's UTF-16 code units, so that positions are the script's string indices.
std::u16string utf16(std::string_view text) {
    std::u16string out;
    for (std::size_t i = 0; i < text.size();) {
        const auto lead = static_cast<unsigned char>(text[i]);
        const int length = lead < 0x80    ? 1
                           : lead >= 0xF0 ? 4
                           : lead >= 0xE0 ? 3
                           : lead >= 0xC0 ? 2
                                          : 1;
        char32_t c = length == 1 ? lead : lead & (0x3F >> (length - 1));
        for (int k = 1; k < length && i + std::size_t(k) < text.size(); ++k)
            c = (c << 6) | (static_cast<unsigned char>(text[i + std::size_t(k)]) & 0x3F);
        if (c >= 0x10000) {
            out.push_back(char16_t(0xD800 + ((c - 0x10000) >> 10)));
            out.push_back(char16_t(0xDC00 + ((c - 0x10000) & 0x3FF)));
        } else {
            out.push_back(char16_t(c));
        }
        i += std::size_t(length);
    }
    return out;
}

} // namespace

KX_EXPORT void kx_free(char* answer) {
    std::free(answer);
}

// An option button becomes chosen (start-up repeats some).
KX_EXPORT char* kx_choose_option(const char* option) {
    return handOver(json(tk::actions::chooseOption(option ? option : "")));
}

// A page's button pressed, `option` the chosen option of its page ("" where it has none),
// `boxes` the page's boxes as records (name, text).
KX_EXPORT char* kx_press_button(const char* button, const char* option, const char* boxes) {
    std::map<std::string, std::string, std::less<>> texts;
    for (const auto& r : records(boxes)) {
        if (r.size() >= 2)
            texts[r[0]] = r[1];
    }
    const auto read = [&texts](std::string_view name) {
        const auto it = texts.find(name);
        return it == texts.end() ? std::string() : it->second;
    };
    return handOver(
        json(tk::actions::pressButton(button ? button : "", option ? option : "", read)));
}

// Form_Load's writes.
KX_EXPORT char* kx_start() {
    return handOver(json(tk::actions::start()));
}

// Enter in the finder: `lists` as records (control, 1 when shown, page caption, page order,
// items...), `drills` as records: first (page caption, page order), then (size, decimal) a row.
KX_EXPORT char* kx_find_size(const char* text, const char* tabs, const char* lists,
                             const char* grid, const char* drills) {
    tk::actions::FinderView view;
    view.tabs = tabs ? tabs : "";
    for (auto& r : records(lists)) {
        if (r.size() < 4)
            continue;
        tk::actions::FinderView::List list;
        list.control = r[0];
        list.shown = r[1] == "1";
        list.list.page = r[2];
        list.list.pageOrder = number(r[3]);
        list.list.items.assign(r.begin() + 4, r.end());
        view.lists.push_back(std::move(list));
    }
    view.grid = grid ? grid : "";
    const Records rows = records(drills);
    for (std::size_t i = 0; i < rows.size(); ++i) {
        const auto& r = rows[i];
        if (r.size() < 2)
            continue;
        if (i == 0) {
            view.drills.page = r[0];
            view.drills.pageOrder = number(r[1]);
        } else {
            view.drills.sizes.push_back(r[0]);
            view.drills.decimals.push_back(r[1]);
        }
    }
    return handOver(json(tk::actions::findSize(text ? text : "", view)));
}

// A copy as the script puts it on the clipboard: {"text", "html", "note", "refused"}.
static std::string copyJson(const tk::Copy& copy) {
    std::string out = "{\"text\":";
    appendQuoted(out, copy.text);
    out.append(",\"html\":");
    appendQuoted(out, copy.html);
    out.append(",\"note\":");
    appendQuoted(out, copy.note);
    out.append(",\"refused\":");
    appendQuoted(out, tk::refdata::kCopyRefused);
    out.push_back('}');
    return out;
}

#if !defined(KESTRIX_WITHOUT_CARD) // left out only to measure the card's share of the module
// The thread card the finder shows for `text`, as the clipboard takes it; "" when it shows none.
KX_EXPORT char* kx_thread_card(const char* text) {
    return handOver(copyJson(tk::actions::copyThreadCard(text ? text : "")));
}
#endif

// A size list's Click on the data source of `table`, standing on `currentRow` (1-based, 0: none)
// of its `rowCount` rows: {"row": N} with the row it stands on after, and "message" with the
// problem's words when there is one (an index with no 16-bit row number).
KX_EXPORT char* kx_selection_step(const char* table, int listIndex, int currentRow, int rowCount) {
    const tk::actions::SizePick pick =
        tk::actions::pickSize(table ? table : "", listIndex, currentRow, rowCount, true);
    std::string out = "{\"row\":" + std::to_string(pick.row);
    if (pick.problem) {
        out.append(",\"message\":");
        appendQuoted(out, tk::refdata::describe(*pick.problem));
    }
    out.push_back('}');
    return handOver(out);
}

// The sizes shown as a table for the clipboard, from records: ("size", heading, size) then
// ("value", name, value, provenance, blank reason) for each of its values.
KX_EXPORT char* kx_size_table(const char* sizes) {
    return handOver(tk::refdata::sizeTable(shownSizes(sizes)));
}

// Copying the page on show: `sizes` as for kx_size_table, `controls` the page's controls as
// records (name, 1 when on show, 1 when chosen, accessible name, text). {"text": ..., "html":
// ..., "note": ..., "refused": ...}: what goes on the clipboard (empty: nothing), the note that
// confirms it, and what to say when the browser refuses the clipboard.
KX_EXPORT char* kx_copy(const char* sizes, const char* controls) {
    std::map<std::string, tk::actions::ShownControl, std::less<>> page;
    for (auto& r : records(controls)) {
        if (r.size() >= 5)
            page[r[0]] = {r[1] == "1", r[4], r[3], r[2] == "1"};
    }
    tk::actions::CopyView view;
    view.sizes = shownSizes(sizes);
    view.control = [&page](std::string_view name) {
        const auto it = page.find(name);
        return it == page.end() ? tk::actions::ShownControl{} : it->second;
    };
    return handOver(copyJson(tk::actions::copyShown(view)));
}

// The names of the captions over the drill grid, left to right: ["...", ...].
KX_EXPORT char* kx_drill_captions() {
    std::string out = "[";
    for (const std::string_view name : tk::refdata::kDrillCaptions) {
        if (out.size() > 1)
            out.push_back(',');
        appendQuoted(out, name);
    }
    out.push_back(']');
    return handOver(out);
}

// The printed sheet's lists from the sizes added as for kx_size_table: {"groups": [{"heading",
// "size", "values": [[caption, value, unit], ...]}], "sources": [[source, [captions]]],
// "blanks": [[[captions], reason]]}.
KX_EXPORT char* kx_print_sheet(const char* sizes) {
    const tk::refdata::Sheet sheet = tk::refdata::lookupSheet({}, shownSizes(sizes));
    const auto list = [](std::string& out, const std::vector<std::string>& items) {
        out.push_back('[');
        for (std::size_t i = 0; i < items.size(); ++i) {
            if (i > 0)
                out.push_back(',');
            appendQuoted(out, items[i]);
        }
        out.push_back(']');
    };
    std::string out;
    out = "{\"groups\":[";
    for (std::size_t g = 0; g < sheet.groups.size(); ++g) {
        const auto& group = sheet.groups[g];
        out.append(g > 0 ? ",{\"heading\":" : "{\"heading\":");
        appendQuoted(out, group.heading);
        out.append(",\"size\":");
        appendQuoted(out, group.size);
        out.append(",\"values\":[");
        for (std::size_t v = 0; v < group.values.size(); ++v) {
            if (v > 0)
                out.push_back(',');
            list(out, {group.values[v].caption, group.values[v].value, group.values[v].unit});
        }
        out.append("]}");
    }
    out.append("],\"sources\":[");
    for (std::size_t i = 0; i < sheet.sources.size(); ++i) {
        out.append(i > 0 ? ",[" : "[");
        appendQuoted(out, sheet.sources[i].source);
        out.push_back(',');
        list(out, sheet.sources[i].captions);
        out.push_back(']');
    }
    out.append("],\"blanks\":[");
    for (std::size_t i = 0; i < sheet.blanks.size(); ++i) {
        out.append(i > 0 ? ",[" : "[");
        list(out, sheet.blanks[i].captions);
        out.push_back(',');
        appendQuoted(out, sheet.blanks[i].reason);
        out.push_back(']');
    }
    out.append("]}");
    return handOver(out);
}

// A drill's decimal inches as the printed chart's millimetres.
KX_EXPORT char* kx_inch_to_mm(const char* inch) {
    return handOver(tk::refdata::inchToMillimetres(inch ? inch : ""));
}

// What a printed calculator page lists: [[value control, caption control, result], ...] for
// the three calculators.
KX_EXPORT char* kx_printed_controls() {
    std::string out;
    out = "[";
    const auto add = [&out](const auto& printed) {
        for (const tk::calc::PrintedControl& c : printed) {
            if (out.size() > 1)
                out.push_back(',');
            out.push_back('[');
            appendQuoted(out, c.value);
            out.push_back(',');
            appendQuoted(out, c.caption);
            out.append(c.result ? ",true]" : ",false]");
        }
    };
    add(tk::calc::kTrianglePrinted);
    add(tk::calc::kTrigPrinted);
    add(tk::calc::kConverterPrinted);
    out.push_back(']');
    return handOver(out);
}

// The tooltip of a blank field of a table that was read: from the database's reason for the
// cell and its column's provenance, at `row` (1-based, 0: none).
KX_EXPORT char* kx_blank_note(int row, const char* reason, const char* provenance) {
    tk::refdata::BlankCell cell;
    cell.row = row;
    cell.reason = reason ? reason : "";
    cell.provenance = provenance ? provenance : "";
    return handOver(tk::refdata::blankNote(cell));
}

// A bound field's tooltip: its column's provenance, or for a blank field (empty `value`) why it is
// blank, from the database's reason for the cell at `row` (1-based, 0: none).
KX_EXPORT char* kx_field_tip(const char* value, int row, const char* reason,
                             const char* provenance) {
    tk::refdata::BlankCell cell;
    cell.row = row;
    cell.reason = reason ? reason : "";
    cell.provenance = provenance ? provenance : "";
    return handOver(tk::refdata::fieldTip(value ? value : "", cell));
}

// The grey dash of a blank field.
KX_EXPORT char* kx_blank_mark() {
    return handOver(std::string(tk::refdata::kBlankMark));
}

// A double click on a caption's text between `start` and `end` (UTF-16 positions): {"start": S,
// "end": E}, the number there with its point and sign, or {} where there is none.
KX_EXPORT char* kx_number_around(const char* text, int start, int end) {
    const auto span = start < 0 || end < 0
                          ? std::nullopt
                          : tk::number::numberAround(utf16(text ? text : ""), std::size_t(start),
                                                     std::size_t(end));
    if (!span)
        return handOver("{}");
    return handOver("{\"start\":" + std::to_string(span->start) +
                    ",\"end\":" + std::to_string(span->end) + "}");
}
