#include "refdata/core/copytable.h"
#include "refdata/core/sizefinder.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace tk::refdata {
namespace {

using Kind = CopyCell::Kind;

// What a value cell carries as its number: plain decimals only, written so that any
// spreadsheet reads them; a size, a designation or a word is none.
TEST(CopyNumber, PlainDecimalsOnly) {
    const std::vector<std::pair<const char*, const char*>> cases{
        {".150", "0.150"},
        {"0.150", "0.150"},
        {"90", "90"},
        {"6.4", "6.4"},
        {"-.5", "-0.5"},
        {"+2", "2"},
        {"2.", "2"},
        {"1.5E+20", "1.5E+20"},
        {"3.2e-7", "3.2e-7"},
        {" 1.25 ", "1.25"},
        {"1/4", ""},
        {"5/16", ""},
        {"1/4-20", ""},
        {"10-32", ""},
        {"1-8", ""},
        {"M6", ""},
        {"E", ""},
        {"#10", ""},
        {"", ""},
        {".", ""},
        {"-", ""},
        {"1.2.3", ""},
        {"1e", ""},
        {"12 mm", ""},
        {"1,5", ""},
        {"&H10", ""},
    };
    for (const auto& [text, number] : cases)
        EXPECT_EQ(copyNumber(text), number) << text;
}

// Sizes and names are marked as text for both spreadsheets, values carry their number and keep
// their places, blanks stay empty, and the markup is escaped.
TEST(CopyHtml, MarksTextAndCarriesNumbers) {
    const std::vector<CopyRow> rows{
        {{"Screw size", Kind::Text}, {"1/4", Kind::Text}},
        {{"Head <H> & \"A\"", Kind::Text}, {".150", Kind::Value}, {"inch", Kind::Text}},
        {{"Tap Size", Kind::Text}, {"1/4-20", Kind::Value}, {"", Kind::Text}},
        {{"Torque", Kind::Text}, {"90", Kind::Value}},
        {{"Far", Kind::Text}, {"1.5E+20", Kind::Value}},
        {{"Blank\tline", Kind::Text}, {"", Kind::Value}},
    };
    const std::string text = "<td style='mso-number-format:\"\\@\"' sdnum=\"1033;0;@\">";
    EXPECT_EQ(copyHtml(rows),
              "<html><head><meta charset=\"utf-8\"></head><body><table>\n"
              "<tr>" +
                  text + "Screw size</td>" + text +
                  "1/4</td></tr>\n"
                  "<tr>" +
                  text +
                  "Head &lt;H&gt; &amp; &quot;A&quot;</td>"
                  "<td style='mso-number-format:\"0\\.000\"' x:num=\"0.150\" sdval=\"0.150\" "
                  "sdnum=\"1033;0;0.000\">.150</td>" +
                  text +
                  "inch</td></tr>\n"
                  "<tr>" +
                  text + "Tap Size</td>" + text +
                  "1/4-20</td><td></td></tr>\n"
                  "<tr>" +
                  text +
                  "Torque</td><td style='mso-number-format:\"0\"' x:num=\"90\" "
                  "sdval=\"90\" sdnum=\"1033;0;0\">90</td></tr>\n"
                  "<tr>" +
                  text +
                  "Far</td><td style='mso-number-format:\"General\"' "
                  "x:num=\"1.5E+20\" sdval=\"1.5E+20\" sdnum=\"1033;0;General\">1.5E+20</td></tr>\n"
                  "<tr>" +
                  text +
                  "Blank line</td><td></td></tr>\n"
                  "</table></body></html>\n");
    EXPECT_EQ(copyHtml({}), "");
}

// The text and the HTML carry the same cells: a size's table gives both from the same rows.
TEST(CopyText, SameRowsAsTheHtml) {
    const std::vector<ShownSize> sizes{
        {"Screw size",
         "5/16",
         {{"Hex head height", "", "ASME; max; inch", "No value:\nnone."},
          {"Tap Size", "5/16-18", "ASME B1.1; no unit", ""}}}};
    EXPECT_EQ(sizeTable(sizes), "Screw size\t5/16\n"
                                "Hex head height\t\tinch\tNo value: none.\n"
                                "Tap Size\t5/16-18\t\tASME B1.1\n");
    EXPECT_EQ(copyText(sizeRows(sizes)), sizeTable(sizes));
    const std::string html = copyHtml(sizeRows(sizes));
    EXPECT_NE(html.find(">5/16</td>"), std::string::npos);
    EXPECT_NE(html.find("sdnum=\"1033;0;@\">5/16-18</td>"), std::string::npos);
    EXPECT_NE(html.find(">No value: none.</td>"), std::string::npos);
}

TEST(CopyNote, NamesWhatWasCopied) {
    EXPECT_EQ(copyNote({"1/4"}), "Copied as a table: 1/4.");
    EXPECT_EQ(copyNote({"1/4", "M1.6"}), "Copied as a table: 1/4, M1.6.");
    EXPECT_EQ(copyNote({std::string(kCopiedCalculation)}),
              "Copied as a table: inputs and results.");
}

} // namespace
} // namespace tk::refdata
