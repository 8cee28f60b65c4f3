#pragma once
// Every input-error message, letter for letter.

#include <string_view>

namespace tk::calc {

namespace msg {
inline constexpr std::string_view InputLe0 =
    "ERROR INPUT - Input can't be Less than or equal to 0  ";
inline constexpr std::string_view SideAOrBLe0 =
    "ERROR INPUT - Side a or b can't be Less than or equal to 0  ";
inline constexpr std::string_view SideAGeC =
    "ERROR INPUT - Side a can't be greater than or equal to side c  ";
inline constexpr std::string_view SideALe0 =
    "ERROR INPUT - Side a can't be Less than or equal to 0  ";
inline constexpr std::string_view SideBGeC =
    "ERROR INPUT - Side b can't be greater than or equal to side c  ";
inline constexpr std::string_view SideBLe0 =
    "ERROR INPUT - Side b can't be Less than or equal to 0  ";
inline constexpr std::string_view SideCLe0 =
    "ERROR INPUT - Side c can't be Less than or equal to 0  ";
inline constexpr std::string_view AngleAGe90 =
    "ERROR INPUT - Angle A can't be greater than or equal to 90  ";
inline constexpr std::string_view AngleALe0 =
    "ERROR INPUT - Angle A can't be Less than or equal to 0  ";
inline constexpr std::string_view AngleBGe90 =
    "ERROR INPUT - Angle B can't be greater than or equal to 90  ";
inline constexpr std::string_view AngleBLe0 =
    "ERROR INPUT - Angle B can't be Less than or equal to 0  ";
inline constexpr std::string_view SideGeHyp =
    "ERROR INPUT - Side can't be greater than or equal to Hypotenuse  ";
inline constexpr std::string_view SideLe0 = "ERROR INPUT - Side can't be Less than or equal to 0  ";
inline constexpr std::string_view BaseGeHyp =
    "ERROR INPUT - Base can't be greater than or equal to Hypotenuse  ";
inline constexpr std::string_view BaseLe0 = "ERROR INPUT - Base can't be Less than or equal to 0  ";

// Not a check of the calculators: an input or a result beyond double precision
// (1E400, overflowing squares, a division by zero). Same form, so the user reads it the same way.
inline constexpr std::string_view OutOfRange =
    "ERROR INPUT - Number too large or too small to calculate  ";
} // namespace msg

} // namespace tk::calc
