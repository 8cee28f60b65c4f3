#include "refdata/catalogue.h"

#include <array>

namespace tk::refdata {
namespace {

constexpr const char* screwIn[] = {"TrussH",      "TrussW",     "PanH",    "PanW",    "BinderH",
                                   "BinderW",     "RoundH",     "RoundW",  "HexH",    "HexW",
                                   "FillisterH",  "FillisterW", "SicketH", "SocketW", "SocketFlatH",
                                   "SocketFlatW", "OvalH",      "OvalW",   "FlatH",   "FlatW"};
constexpr const char* screwMm[] = {"PanHmm",    "PanWmm",    "FlangeHexHmm",  "FlangeHexWmm",
                                   "SicketHmm", "SocketWmm", "FlatHmm",       "FlatWmm",
                                   "OvalHmm",   "OvalWmm",   "SocketFlatHmm", "SocketFlatWmm"};
constexpr const char* cbIn[] = {"CB_dia", "CB_depth", "CS_dia", "NormalFit", "CloseFit"};
constexpr const char* cbMm[] = {"CB_dia_mm", "CB_depth_mm", "CS_dia_mm", "NormalFit_mm",
                                "CloseFit_mm"};
constexpr const char* boxWrench[] = {"WO", "A", "B", "C", "D", "E"};
constexpr const char* openEnd[] = {"Aoew", "Boew", "Coew", "Doew", "Eoew",
                                   "Foew", "Goew", "Hoew", "Joew"};
constexpr const char* socket1[] = {"Ks1", "Ls1", "Ms1", "Ns1", "Ps1"};
constexpr const char* socket2[] = {"Ks2", "Ls2", "Ms2", "Ns2", "Ps2"};
constexpr const char* socket3[] = {"Ks3", "Ls3", "Ms3", "Ns3", "Ps3"};
constexpr const char* socket4[] = {"Ks4", "Ls4", "Ms4", "Ns4", "Ps4"};

constexpr std::array<TableSpec, tableCount> specs{{
    {Table::ScrewDataIn, "DataEnvScrewData_in", "screw_data_in", screwIn},
    {Table::ScrewDataMm, "DataEnvScrewData_mm", "screw_data_mm", screwMm},
    {Table::CounterboredIn, "DataEnvCB_in", "CounterboredHole", cbIn},
    {Table::CounterboredMm, "DataEnvCB_mm", "CounterboredHole_mm", cbMm},
    {Table::BoxWrench, "DataEnvBoxWrench", "Box Wrench", boxWrench},
    {Table::OpenEndWrench, "DataEnvOpenEndWrench", "Open End Wrench", openEnd},
    {Table::Socket250, "DataEnvSocket250", "SocketDrive250", socket1},
    {Table::Socket375, "DataEnvSocket375", "SocketDrive375", socket2},
    {Table::Socket500, "DataEnvSocket500", "SocketDrive500", socket3},
    {Table::Socket750, "DataEnvSocket750", "SocketDrive750", socket4},
    {Table::DecimalEquivalents, "DataEnvDecEqu", "Decimal Equivlents", {}},
}};

} // namespace

std::span<const TableSpec> catalogue() {
    return specs;
}

const TableSpec* findTableSpec(QStringView dataSourceName) {
    for (const auto& spec : specs) {
        if (dataSourceName == QLatin1StringView(spec.dataSource)) {
            return &spec;
        }
    }
    return nullptr;
}

} // namespace tk::refdata
