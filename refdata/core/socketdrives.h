#pragma once
// "Socket Wrendh Clearance": four drive sets (option, caption, size list, data source, five
// fields) stacked in one place; the drive switch shows one of them.

#include "answer/answer.h"
#include "refdata/core/catalogue.h"

#include <array>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace tk::refdata {

struct DriveSet {
    std::string_view option;  // the option button that chooses the drive
    std::string_view caption; // written into kDriveBox
    std::string_view list;    // its size list
    Table table;
};

// In drive order; the drive digit of a field is the index + 1.
inline constexpr std::array<DriveSet, 4> kDriveSets{{
    {"OptSW_250", ".250", "ComboSDrive_250", Table::Socket250},
    {"OptSW_SDrive_375", ".375", "ComboSDrive_375", Table::Socket375},
    {"OptSW_SDrive_500", ".500", "ComboSDrive_500", Table::Socket500},
    {"OptSW_SDrive_750", ".750", "ComboSDrive_750", Table::Socket750},
}};
inline constexpr int kDriveCount = int(kDriveSets.size());

// The box that shows the chosen drive.
inline constexpr std::string_view kDriveBox = "TxtSW_SDrive";

// Field letters in the order the drive switch shows or hides them.
inline constexpr std::array<char, 5> kDriveFieldLetters{'N', 'M', 'K', 'L', 'P'};

// A drive's bound field of `letter`: "txtNs1" shows column "Ns1".
std::string driveField(char letter, int drive);

// The drive an option button chooses; nullopt for any other name.
std::optional<int> driveOfOption(std::string_view option);

// The writes of a drive choice, in order: the drive's caption into kDriveBox, the four lists'
// visibility in drive order, then the twenty fields' letter by letter (N, M, K, L, P), each
// letter in drive order. Selections and data sources are left alone, so every drive keeps its
// own size. An unknown drive: no writes.
std::vector<tk::ControlWrite> driveSwitch(int drive);

} // namespace tk::refdata
