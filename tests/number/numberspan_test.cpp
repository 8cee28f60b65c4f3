#include "number/numberspan.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>

namespace tk::number {
namespace {

struct Case {
    const char* name;
    std::u16string text;
    std::size_t start, end;
    std::optional<Span> expected;
};

TEST(NumberAround, WidensToTheWholeNumberWithItsPointAndSign) {
    const Case cases[] = {
        {"digits after the point", u"converts to .94 mm", 13, 15, Span{12, 15}},
        {"one digit under the pointer", u"converts to .94 mm", 14, 15, Span{12, 15}},
        {"the point itself", u"converts to .94 mm", 12, 13, Span{12, 15}},
        {"a minus sign joins", u"x = -12.5 in", 5, 7, Span{4, 9}},
        {"a number at the text's start", u"25.4 mm", 0, 1, Span{0, 4}},
        {"a number at the text's end", u"c = 3.6056", 9, 10, Span{4, 10}},
        {"a number beside a non-ASCII sign", u"82\u00b0", 0, 1, Span{0, 2}},
        {"a word is no number", u"converts to .94 mm", 0, 8, std::nullopt},
        {"a space is no number", u"converts to .94 mm", 11, 12, std::nullopt},
        {"points without a digit", u"a ... b", 3, 4, std::nullopt},
        {"an empty range", u"12", 1, 1, std::nullopt},
        {"a range past the end", u"12", 1, 3, std::nullopt},
        {"an empty text", u"", 0, 1, std::nullopt},
    };
    for (const Case& c : cases)
        EXPECT_EQ(numberAround(c.text, c.start, c.end), c.expected) << c.name;
}

} // namespace
} // namespace tk::number
