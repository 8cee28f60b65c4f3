#pragma once
// The application title, on the window and on every message box, as window.json gives it.
// Standard C++ only, so the browser edition takes the same text.

#include "window/description.h"

#include <string_view>

namespace tk::ui {

inline constexpr std::string_view kAppTitle = window::kTitle;

} // namespace tk::ui
