#include "number/numberspan.h"

#include <algorithm>

namespace tk::number {

namespace {

bool inNumber(char16_t c) {
    return (c >= u'0' && c <= u'9') || c == u'.';
}

} // namespace

std::optional<Span> numberAround(std::u16string_view text, std::size_t start, std::size_t end) {
    if (start >= end || end > text.size() ||
        !std::all_of(text.begin() + std::ptrdiff_t(start), text.begin() + std::ptrdiff_t(end),
                     inNumber))
        return std::nullopt;
    while (start > 0 && inNumber(text[start - 1]))
        --start;
    while (end < text.size() && inNumber(text[end]))
        ++end;
    const std::u16string_view number = text.substr(start, end - start);
    if (std::none_of(number.begin(), number.end(), [](char16_t c) { return c != u'.'; }))
        return std::nullopt;
    if (start > 0 && text[start - 1] == u'-')
        --start;
    return Span{start, end};
}

} // namespace tk::number
