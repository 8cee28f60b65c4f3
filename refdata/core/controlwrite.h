#pragma once
// A write to a page's control by its objectName, as a page's behaviour makes it: the desktop
// applies it to the widget, the browser edition to the element of that id.

#include <string>

namespace tk::refdata {

struct ControlWrite {
    enum class Property { Text, Visible };
    std::string control;
    Property property = Property::Text;
    std::string text;  // Text
    bool flag = false; // Visible

    bool operator==(const ControlWrite&) const = default;
};

} // namespace tk::refdata
