#pragma once
// Which part of a caption a double click selects: a browser or a toolkit takes a word, and a
// point ends a word, so ".94" in "converts to .94 mm" would give "94". Both editions ask here.
// Positions count UTF-16 code units, as a QString and a browser's text do. Standard C++ only.

#include <optional>
#include <string_view>

namespace tk::number {

struct Span {
    std::size_t start = 0;
    std::size_t end = 0; // one past the last code unit

    bool operator==(const Span&) const = default;
};

// The number around [start, end) of `text`, where the pointer or the word selected stands: its
// digits and points, with a minus sign just before them. Nothing when that range is empty, passes
// the text's end, holds anything but digits and points, or the number would hold no digit.
std::optional<Span> numberAround(std::u16string_view text, std::size_t start, std::size_t end);

} // namespace tk::number
