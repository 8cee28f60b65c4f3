#include "refdata/core/socketdrives.h"

namespace tk::refdata {

std::string driveField(char letter, int drive) {
    return std::string("txt") + letter + "s" + std::to_string(drive + 1);
}

std::optional<int> driveOfOption(std::string_view option) {
    for (int d = 0; d < kDriveCount; ++d) {
        if (kDriveSets[std::size_t(d)].option == option)
            return d;
    }
    return std::nullopt;
}

std::vector<tk::ControlWrite> driveSwitch(int drive) {
    if (drive < 0 || drive >= kDriveCount)
        return {};
    using P = tk::ControlWrite::Property;
    std::vector<tk::ControlWrite> writes;
    writes.reserve(1 + kDriveSets.size() * (1 + kDriveFieldLetters.size()));
    writes.push_back({std::string(kDriveBox), P::Text,
                      std::string(kDriveSets[std::size_t(drive)].caption), false});
    for (int d = 0; d < kDriveCount; ++d)
        writes.push_back(
            {std::string(kDriveSets[std::size_t(d)].list), P::Visible, {}, d == drive});
    for (const char letter : kDriveFieldLetters) {
        for (int d = 0; d < kDriveCount; ++d)
            writes.push_back({driveField(letter, d), P::Visible, {}, d == drive});
    }
    return writes;
}

} // namespace tk::refdata
