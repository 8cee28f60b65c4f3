#pragma once
// One entry per user action, for both editions: each answers with writes to controls by name,
// or the one message for the message box, or what a copy puts on the clipboard
// (answer/answer.h). The Qt pages and the browser edition's bindings only apply what these
// answer. Standard C++ only.

#include "answer/answer.h"
#include "refdata/core/sizefinder.h"

#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace tk::actions {

// The text a page's box (or caption) holds now, by its objectName.
using ReadBox = std::function<std::string(std::string_view control)>;

// An option button becomes chosen (start-up repeats some): its Click's writes. No writes for a
// name no page knows.
Answer chooseOption(std::string_view option);

// A page's button pressed, `option` the chosen option of its page ("" where it has none): its
// calculator's writes, or its message. No writes for a name no page knows.
Answer pressButton(std::string_view button, std::string_view option, const ReadBox& read);

// Whether `button` is one pressButton answers for.
bool knowsButton(std::string_view button);

// Form_Load's steps as writes, in order: a size list's selection, an option's Click writes.
Answer start();

// The window as the finder reads it: its tab control, each size list as its page shows it (in
// tab order), and the drill grid.
struct FinderView {
    struct List {
        std::string control;
        bool shown = true;
        refdata::SizeList list;
    };
    std::string tabs;
    std::vector<List> lists;
    std::string grid; // empty: no grid
    refdata::DrillTable drills;
};

// Enter in the finder's box with `text`: each list that holds the size selects it (its Click
// runs the selection step), a page that shows one list of several (the socket drives) shows a
// drive that holds it when the one on show does not, the grid goes to the drill, the first page
// that holds it is shown; then the finder's words.
Answer findSize(std::string_view text, const FinderView& view);

// A control of the page on show, as a copy reads it.
struct ShownControl {
    bool shown = false;  // on show; false for a name the page lacks
    std::string text;    // a box's text, a caption's, an option's
    std::string name;    // its accessible name
    bool chosen = false; // an option button that is chosen
};
using ReadControl = std::function<ShownControl(std::string_view control)>;

// The page on show as a copy reads it: the sizes it shows, and its controls by name (for the
// calculators on it); no reader, no calculator.
struct CopyView {
    std::vector<refdata::ShownSize> sizes;
    ReadControl control;
};

// Copying what the page shows (Ctrl+Shift+C, a field's "Copy Size as Table", the browser's
// "Copy size"): the sizes on show, then each calculator on show with its chosen option, its
// inputs and its results, as one table, and the note that confirms it. Nothing when the page
// shows neither.
Copy copyShown(const CopyView& view);

} // namespace tk::actions
