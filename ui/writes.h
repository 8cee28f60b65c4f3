#pragma once
// The one applier of what a user action answers (answer/answer.h): each write goes to the
// control of its objectName, as the browser edition's script puts it on the element of that id;
// a copy goes on the clipboard.

#include "answer/answer.h"

class QWidget;

namespace tk::ui {

// Applies `write` to the control of its name at or below `root`; false when there is none (yet).
// A selection selects a list's item (its Click runs), chooses an option button (its Click runs),
// makes a grid's row current and shows it, or shows a tab control's page.
bool applyWrite(QWidget* root, const ControlWrite& write);

// Every write of `answer` below `root`, or its message in the input-error box and nothing
// written.
void applyAnswer(QWidget* root, const Answer& answer);

// Puts `copy` on the clipboard, its text and its HTML table side by side, and confirms it with
// its note at the foot of `root`'s window for a few seconds (the label "LabCopyNote", which a
// screen reader is told of). Nothing happens when there is nothing to copy.
void applyCopy(QWidget* root, const Copy& copy);

} // namespace tk::ui
