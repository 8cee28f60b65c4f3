#pragma once
// Form_Load: the start-up steps, in order, as window.json gives them. A step selects an item of
// a size list (which runs the list's Click at once) or repeats the writes of an option button's
// Click without touching the button.

#include "window/description.h"

#include <span>

namespace tk::refdata {

// `list` and `index`, or (list empty) `option`.
using StartStep = window::FormLoadStep;

inline std::span<const StartStep> startSteps() {
    return window::kFormLoad;
}

} // namespace tk::refdata
