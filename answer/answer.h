#pragma once
// What a user action answers in both editions: writes to controls by objectName, or one message
// for the message box and nothing written; a copy answers with what goes on the clipboard. The
// desktop applies a write to the widget of that name, the browser edition to the element of that
// id. Standard C++ only.

#include <string>
#include <vector>

namespace tk {

struct ControlWrite {
    enum class Property {
        Text,      // a box's text or a caption
        Visible,   // flag
        Enabled,   // flag
        Selection, // index: a list's item, a grid's row or a tab; an option button: chosen
    };
    std::string control;
    Property property = Property::Text;
    std::string text;  // Text
    bool flag = false; // Visible, Enabled
    int index = -1;    // Selection (0 chooses an option button)

    bool operator==(const ControlWrite&) const = default;
};

struct Answer {
    std::vector<ControlWrite> writes;
    std::string message; // not empty: the message box says it, and nothing is written
    bool ok() const { return message.empty(); }
};

// What a copy answers: the table for the clipboard as plain text and as HTML, and the short
// note that confirms it; all empty when there is nothing to copy (the clipboard keeps what it
// holds).
struct Copy {
    std::string text;
    std::string html;
    std::string note;
    bool empty() const { return text.empty(); }
};

} // namespace tk
