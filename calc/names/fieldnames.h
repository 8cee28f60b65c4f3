#pragma once
// A page's table from a calculator's fields to the objectNames of its controls. Standard C++
// only, so a page built from the same .ui file elsewhere can share the table.

#include <array>
#include <cstddef>
#include <optional>
#include <string_view>

namespace tk::calc {

template <typename Field> struct FieldName {
    Field field;
    std::string_view name;
};

// The names indexed by field. Rows stand in the order of the enum, each field once, so a
// table that misses or misplaces a field does not compile.
template <typename Field, std::size_t N>
consteval std::array<std::string_view, N> fieldNames(const FieldName<Field> (&rows)[N]) {
    std::array<std::string_view, N> names{};
    for (std::size_t i = 0; i < N; ++i) {
        if (static_cast<std::size_t>(rows[i].field) != i || rows[i].name.empty()) {
            throw "field names out of the order of the enum";
        }
        names[i] = rows[i].name;
    }
    return names;
}

// The field (or mode) a name stands for in `names`; nullopt for a name not in the table.
template <typename Field, std::size_t N>
constexpr std::optional<Field> fieldOf(const std::array<std::string_view, N>& names,
                                       std::string_view name) {
    for (std::size_t i = 0; i < N; ++i) {
        if (names[i] == name)
            return static_cast<Field>(i);
    }
    return std::nullopt;
}

} // namespace tk::calc
