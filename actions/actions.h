#pragma once
// One entry per user action, for both editions: each answers with writes to controls by name,
// or the one message for the message box, or what a copy puts on the clipboard
// (answer/answer.h). The Qt pages and the browser edition's bindings only apply what these
// answer. Standard C++ only.

#include "answer/answer.h"
#include "refdata/core/problem.h"
#include "refdata/core/sizefinder.h"

#include <functional>
#include <optional>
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

// What picking a size answers: the row its data source stands on after (1-based; 0: none), and
// the problem to report as a record, which `describe` words (the page adds the file's name and
// folder). An index with no 16-bit row number moves nothing: `moved` is false.
struct SizePick {
    int row = 0;
    bool moved = true;
    std::optional<refdata::Problem> problem;
};

// A size picked in a list (its Click, by the user or by a write): the selection step of list index
// `listIndex` on the data source of `table`, which stands on `currentRow` of its `rowCount` rows;
// `available` false when the table could not be read (reported at load).
SizePick pickSize(std::string_view table, int listIndex, int currentRow, int rowCount,
                  bool available);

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
// that holds it is shown; then the finder's words and the thread's card (shown when the text
// names a standard thread or a size that has one, hidden otherwise).
Answer findSize(std::string_view text, const FinderView& view);

// The card the finder shows for `text`, as the clipboard takes it: the text of
// refdata::cardTable, the same rows as an HTML table, and the note that confirms it; empty when
// it shows none.
Copy copyThreadCard(std::string_view text);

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
