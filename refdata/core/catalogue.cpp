#include "refdata/core/catalogue.h"

#include <algorithm>

namespace tk::refdata {
namespace {

#include "window/datasources.inc"

consteval bool inEnumOrder() {
    for (std::size_t i = 0; i < std::size(kSpecs); ++i) {
        if (kSpecs[i].id != Table(i))
            return false;
    }
    return std::size(kSpecs) == tableCount;
}
static_assert(inEnumOrder(), "window.json: the data sources in the order of the Table enum");

} // namespace

std::span<const TableSpec> catalogue() {
    return kSpecs;
}

const TableSpec* findTableSpec(std::string_view dataSourceName) {
    const auto it = std::find_if(std::begin(kSpecs), std::end(kSpecs), [&](const TableSpec& s) {
        return dataSourceName == s.dataSource;
    });
    return it != std::end(kSpecs) ? &*it : nullptr;
}

const TableSpec* findTable(std::string_view table) {
    const auto it = std::find_if(std::begin(kSpecs), std::end(kSpecs),
                                 [&](const TableSpec& s) { return table == s.table; });
    return it != std::end(kSpecs) ? &*it : nullptr;
}

} // namespace tk::refdata
