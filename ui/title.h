#pragma once
// The application title, on the window and on every message box. Standard C++ only, so the
// browser edition takes the same text.

#include <string_view>

namespace tk::ui {

inline constexpr std::string_view kAppTitle = "Tolvane Fastener Kestrix";

} // namespace tk::ui
