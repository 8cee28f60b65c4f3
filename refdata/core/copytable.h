#pragma once
// A table copied to the clipboard, in the two forms a paste chooses from: plain text (a tab
// between cells, a line a row) and an HTML table. In the HTML every size, designation and name
// is marked as text, so that a spreadsheet keeps "1/4" and "10-32" as written instead of reading
// dates into them, and every value carries its number, so that ".150" arrives as 0.15 whatever
// the spreadsheet's locale. Standard C++ only: both editions, and every kind of copy, build
// their tables here.

#include <string>
#include <string_view>
#include <vector>

namespace tk::refdata {

struct CopyCell {
    enum class Kind {
        Text,  // kept as written: a size, a designation, a drill, a name, a unit, a source
        Value, // a number where it reads as a plain decimal (".150", "90", "-2.5E-3"), else text
    };
    std::string text;
    Kind kind = Kind::Text;
};
using CopyRow = std::vector<CopyCell>;

// Each cell on one line (tabs and line breaks become blanks, runs of blanks one, none at either
// end), the cells of a row split by tabs, each row ending in a line feed. No rows: "".
std::string copyText(const std::vector<CopyRow>& rows);

// The same rows as an HTML document holding one table; no rows: "".
std::string copyHtml(const std::vector<CopyRow>& rows);

// `text` as the number a value cell carries ("0.150" for ".150"); empty when it is no plain
// decimal.
std::string copyNumber(std::string_view text);

// The short note that confirms a copy, naming what was copied: "Copied as a table: 1/4, M1.6."
std::string copyNote(const std::vector<std::string>& what);

// What a copy names for a calculator's inputs and results.
inline constexpr std::string_view kCopiedCalculation = "inputs and results";

// What the browser edition says when the browser refuses to write the clipboard.
inline constexpr std::string_view kCopyRefused =
    "Nothing was copied: the browser did not allow it. Select a value and copy it instead.";

} // namespace tk::refdata
