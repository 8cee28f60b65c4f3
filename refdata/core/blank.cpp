#include "refdata/core/blank.h"

#include "refdata/core/printsheet.h"

namespace tk::refdata {

namespace {

// The two kinds of reason a blank cell has in the database.
constexpr std::string_view kNotDefined = "not defined:";
constexpr std::string_view kNoPublicSource = "no public source:";

bool isSpace(char c) {
    return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\f' || c == '\v';
}

// "detail" as the bracketed end of a tooltip line.
std::string bracketed(std::string_view detail) {
    while (!detail.empty() && isSpace(detail.front()))
        detail.remove_prefix(1);
    while (!detail.empty() && isSpace(detail.back()))
        detail.remove_suffix(1);
    while (!detail.empty() && detail.back() == '.')
        detail.remove_suffix(1);
    return detail.empty() ? std::string(".") : "\n(" + std::string(detail) + ").";
}

// One sentence to a line, so a long message stays a readable tooltip.
std::string sentencePerLine(std::string text) {
    for (std::size_t at = text.find(". "); at != std::string::npos; at = text.find(". ", at + 2))
        text.replace(at, 2, ".\n");
    return text;
}

} // namespace

std::string blankNote(const BlankCell& cell) {
    if (!cell.tableRead) {
        const std::string heading = cell.anyTableRead
                                        ? "No value: this table could not be read."
                                        : "No value: no reference database could be opened.";
        return cell.problem ? heading + "\n" + sentencePerLine(describe(*cell.problem)) : heading;
    }
    if (cell.problem && (cell.problem->kind == ProblemKind::TypeUnread ||
                         cell.problem->kind == ProblemKind::CellsUnread))
        return "No value shown: the program cannot read the value the database holds here.\n" +
               sentencePerLine(describe(*cell.problem));
    if (cell.problem)
        return "No value: the database lacks this column.\n" +
               sentencePerLine(describe(*cell.problem));
    if (cell.row < 1)
        return "No value: the database has no row for this size.";
    // The provenance line of a column left blank says why, before its unit.
    const std::string source = splitProvenance(cell.provenance).source;
    std::string_view reason = cell.reason;
    if (reason.empty() && source.starts_with(kNoPublicSource))
        reason = source;
    if (reason.starts_with(kNotDefined))
        return "No value: the standard does not define this size" +
               bracketed(reason.substr(kNotDefined.size()));
    if (reason.starts_with(kNoPublicSource))
        return "No value: no public source gives it" +
               bracketed(reason.substr(kNoPublicSource.size()));
    if (!reason.empty())
        return "No value" + bracketed(reason);
    return "No value: the database has no value for this size.";
}

std::string fieldTip(std::string_view value, const BlankCell& cell) {
    return value.empty() ? blankNote(cell) : std::string(cell.provenance);
}

} // namespace tk::refdata
